#pragma once
// Every window of the program out of sight at once, and back where each was:
// the main window, detail windows, pictures, dialogs and popups. A window
// that would appear on its own while they are hidden (an alert popup) is held
// back and appears with the others. GUI thread only.
class QWidget;

bool ProgramWindowsHidden();
// Hides every visible window and remembers its place. A modal dialog is
// cancelled and an open menu closes: neither comes back.
void HideProgramWindows();
// Shows the windows hidden and held back, each at its place, parents first.
void RestoreProgramWindows();
// show() of a window that comes up by itself: held back while hidden.
void ShowOrHoldBack(QWidget* window);
