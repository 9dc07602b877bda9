#pragma once
// Opens a file with the desktop's handler for its type (a text editor for a
// .txt file), as the shell's "open" does. Tests redirect it, so no test
// starts an editor.
#include <QString>
#include <functional>

using DesktopOpenHook = std::function<void(const QString& path)>;

void OpenWithDesktop(const QString& path);

// Tests: every later call goes to hook; an empty hook opens files again.
void SetDesktopOpenHook(DesktopOpenHook hook);
