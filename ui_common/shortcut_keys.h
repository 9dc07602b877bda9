#pragma once
// A global shortcut's key as each desktop mechanism names it: the X11 keysym
// and modifier mask of a key grab, and the trigger text that the desktop's
// global-shortcuts portal takes ("CTRL+ALT+z"). A shortcut must hold Ctrl,
// Alt or Meta: a global grab of a plain key would take it from every program.
#include <QKeyCombination>
#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <optional>

struct X11Key {
    std::uint32_t keysym = 0;
    std::uint16_t modifiers = 0;  // X11's Shift, Control, Mod1 (Alt) and Mod4 (Meta) bits
    bool operator==(const X11Key&) const = default;
};

// The first key of the sequence when it can be a global shortcut.
std::optional<QKeyCombination> UsableShortcut(const QKeySequence& sequence);

// None for a key that has no keysym here (letters, digits, the printable
// ASCII signs, F1-F35 and the common named keys have one).
std::optional<X11Key> X11KeyOf(QKeyCombination key);

// The portal's trigger text; empty when the key has no name here.
QString PortalTriggerOf(QKeyCombination key);
