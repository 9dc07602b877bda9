/*
 * Translates a Qt key combination into two forms: a keysym with a modifier mask for X11, and a
 * text for the portal. Both translations sort the key into letters, digits or signs, function keys
 * and the named-key table, then add the modifiers. UsableShortcut filters a recorded sequence
 * first and relies on X11KeyOf to tell whether the key is known.
 */
#include "ui_common/shortcut_keys.h"

#include <array>

namespace {

constexpr std::uint16_t kX11Shift = 1, kX11Control = 4, kX11Alt = 8, kX11Meta = 64;

struct NamedKey {
    Qt::Key key;
    std::uint32_t keysym;
    const char* name;  // the keysym's name, as the portal's trigger text takes it
};

// One table serves both translations, so a key added here gets its keysym and its portal name
// together.
constexpr std::array kNamedKeys = {
    NamedKey{Qt::Key_Space, 0x20, "space"},     NamedKey{Qt::Key_Escape, 0xff1b, "Escape"},
    NamedKey{Qt::Key_Tab, 0xff09, "Tab"},       NamedKey{Qt::Key_Backspace, 0xff08, "BackSpace"},
    NamedKey{Qt::Key_Return, 0xff0d, "Return"}, NamedKey{Qt::Key_Enter, 0xff8d, "KP_Enter"},
    NamedKey{Qt::Key_Insert, 0xff63, "Insert"}, NamedKey{Qt::Key_Delete, 0xffff, "Delete"},
    NamedKey{Qt::Key_Pause, 0xff13, "Pause"},   NamedKey{Qt::Key_Home, 0xff50, "Home"},
    NamedKey{Qt::Key_End, 0xff57, "End"},       NamedKey{Qt::Key_Left, 0xff51, "Left"},
    NamedKey{Qt::Key_Up, 0xff52, "Up"},         NamedKey{Qt::Key_Right, 0xff53, "Right"},
    NamedKey{Qt::Key_Down, 0xff54, "Down"},     NamedKey{Qt::Key_PageUp, 0xff55, "Prior"},
    NamedKey{Qt::Key_PageDown, 0xff56, "Next"},
};

// The function keysyms run on without gaps, so F5 is 0xffbe + 4 = 0xffc2.
constexpr int kFirstFunctionKeysym = 0xffbe;  // F1

const NamedKey* Named(Qt::Key key) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key) return &named;
    }
    return nullptr;
}

bool IsFunctionKey(Qt::Key key) {
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

// Qt names a letter by its capital; the keysym and the portal by the small one.
bool IsPrintableAscii(Qt::Key key) {
    // Space (0x20) is left out here and found in kNamedKeys instead, because the portal needs its
    // name.
    return key > 0x20 && key < 0x7f;
}

int SmallLetter(Qt::Key key) {
    // Key_Z is 0x5a, which becomes 25 + 'a' = 0x7a, 'z'; digits and signs pass unchanged.
    return key >= Qt::Key_A && key <= Qt::Key_Z ? key - Qt::Key_A + 'a' : key;
}

}  // namespace

std::optional<QKeyCombination> UsableShortcut(const QKeySequence& sequence) {
    if (sequence.isEmpty()) return std::nullopt;
    // Further keys of a multi-key sequence are ignored.
    const QKeyCombination key = sequence[0];
    // Shift alone does not count as holding: Shift+F5 is refused, Ctrl+Shift+F5 is accepted.
    const Qt::KeyboardModifiers holding = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!(key.keyboardModifiers() & holding)) return std::nullopt;
    if (!X11KeyOf(key)) return std::nullopt;
    return key;
}

// Ctrl+Alt+Z gives keysym 0x7a and modifiers 4 | 8 = 12. Qt modifiers other than the four tested,
// such as the keypad one, are dropped.
std::optional<X11Key> X11KeyOf(QKeyCombination key) {
    const Qt::Key code = key.key();
    std::uint32_t keysym = 0;
    if (IsPrintableAscii(code))
        keysym = static_cast<std::uint32_t>(SmallLetter(code));
    else if (IsFunctionKey(code))
        keysym = static_cast<std::uint32_t>(kFirstFunctionKeysym + (code - Qt::Key_F1));
    else if (const NamedKey* named = Named(code))
        keysym = named->keysym;
    else
        return std::nullopt;
    const Qt::KeyboardModifiers held = key.keyboardModifiers();
    std::uint16_t modifiers = 0;
    if (held & Qt::ShiftModifier) modifiers |= kX11Shift;
    if (held & Qt::ControlModifier) modifiers |= kX11Control;
    if (held & Qt::AltModifier) modifiers |= kX11Alt;
    if (held & Qt::MetaModifier) modifiers |= kX11Meta;
    return X11Key{keysym, modifiers};
}

// Narrower than X11KeyOf: a sign such as the comma has a keysym but no name here, so a key that
// passed UsableShortcut can still give an empty text.
QString PortalTriggerOf(QKeyCombination key) {
    const Qt::Key code = key.key();
    QString name;
    if (code >= Qt::Key_A && code <= Qt::Key_Z)
        name = QChar(SmallLetter(code));
    else if (code >= Qt::Key_0 && code <= Qt::Key_9)
        name = QChar(code);
    else if (IsFunctionKey(code))
        name = QStringLiteral("F%1").arg(code - Qt::Key_F1 + 1);
    else if (const NamedKey* named = Named(code))
        name = QString::fromLatin1(named->name);
    else
        return {};
    const Qt::KeyboardModifiers held = key.keyboardModifiers();
    QString trigger;
    if (held & Qt::ControlModifier) trigger += QStringLiteral("CTRL+");
    if (held & Qt::AltModifier) trigger += QStringLiteral("ALT+");
    if (held & Qt::ShiftModifier) trigger += QStringLiteral("SHIFT+");
    if (held & Qt::MetaModifier) trigger += QStringLiteral("LOGO+");
    return trigger + name;
}
