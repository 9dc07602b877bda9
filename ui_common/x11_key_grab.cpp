/*
 * Grabs one key through Qt's own xcb connection and calls pressed_ when it goes down. Grab turns
 * the combination into a keysym and then a keycode, and asks the server for it once per lock-key
 * state. The events then reach nativeEventFilter, which matches them against keycode_ and
 * modifiers_ and filters out auto-repeat. Without an xcb connection the object stays inert and
 * Grab returns false.
 */
#include "ui_common/x11_key_grab.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <array>
#include <cstdlib>

#include "ui_common/shortcut_keys.h"

namespace {

// Caps Lock and Num Lock (Mod2 on every common keyboard map).
constexpr std::array<std::uint16_t, 4> kLockCombinations = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                            XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The modifiers that must match exactly; the lock bits are left out so that they cannot spoil the
// comparison.
constexpr std::uint16_t kHeldModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

xcb_connection_t* Connection() {
    auto* x11 =
        qApp == nullptr ? nullptr : qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

}  // namespace

X11KeyGrab::X11KeyGrab(std::function<void()> pressed)
    : pressed_(std::move(pressed)), connection_(Connection()) {
    if (connection_ == nullptr) return;
    // The root window of the first screen that the server lists.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyGrab::~X11KeyGrab() {
    Release();
    if (connection_ != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11KeyGrab::Available() {
    return Connection() != nullptr;
}

std::uint8_t X11KeyGrab::KeycodeOf(std::uint32_t keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // Both ends count: keycodes 8 to 255 make 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (mapping == nullptr) return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKeycode = mapping->keysyms_per_keycode;
    std::uint8_t found = 0;
    for (int i = 0; i < count * perKeycode && found == 0; ++i) {
        // The reply is one flat table with perKeycode entries for each keycode. With a first
        // keycode of 8 and 7 entries each, index 100 belongs to 8 + 100 / 7 = 22.
        if (keysyms[i] == keysym)
            found = static_cast<std::uint8_t>(setup->min_keycode + i / perKeycode);
    }
    // xcb hands out replies and errors from malloc, so the caller frees them.
    std::free(mapping);
    return found;
}

bool X11KeyGrab::Grab(QKeyCombination key) {
    // The old key goes first, so a failed Grab leaves nothing held.
    Release();
    const std::optional<X11Key> x11 = X11KeyOf(key);
    if (connection_ == nullptr || !x11) return false;
    const std::uint8_t keycode = KeycodeOf(x11->keysym);
    if (keycode == 0) return false;
    std::array<xcb_void_cookie_t, kLockCombinations.size()> cookies{};
    for (std::size_t i = 0; i < kLockCombinations.size(); ++i) {
        // All four requests are sent before any is checked, which saves waiting for the server
        // after each one.
        cookies[i] =
            xcb_grab_key_checked(connection_, 0, root_, x11->modifiers | kLockCombinations[i],
                                 keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool grabbed = true;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            grabbed = false;
            std::free(error);
        }
    }
    // Stored even when a grab failed, because Release needs both to undo the combinations that did
    // succeed.
    keycode_ = keycode;
    modifiers_ = x11->modifiers;
    // Another program holds one of the combinations: none of ours stays.
    if (!grabbed) Release();
    return grabbed;
}

void X11KeyGrab::Release() {
    // Keycode 0 can mean "none" because X11 keycodes start at 8.
    if (connection_ == nullptr || keycode_ == 0) return;
    for (const std::uint16_t locks : kLockCombinations)
        xcb_ungrab_key(connection_, keycode_, root_, modifiers_ | locks);
    // The ungrab requests wait for no reply, so without a flush they could linger in the output
    // buffer.
    xcb_flush(connection_);
    keycode_ = 0;
}

bool X11KeyGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (keycode_ == 0 || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client.
    const int type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    // Press and release events share their layout.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->detail != keycode_) return false;
    // Handled before the modifiers are compared: the user may let go of Ctrl before the key, and
    // down_ would then stay set and swallow the next press.
    if (type == XCB_KEY_RELEASE) {
        down_ = false;
        releasedAt_ = key->time;
        return false;
    }
    // Ctrl+Alt with Num Lock on gives state 4 + 8 + 16 = 28, and the mask leaves 12, as grabbed.
    if ((key->state & kHeldModifiers) != modifiers_) return false;
    // A key held down repeats: as presses alone, or as a release and a press
    // at the same moment. Only the first press counts.
    const bool repeat = down_ || key->time == releasedAt_;
    down_ = true;
    if (!repeat) pressed_();
    // Repeats are consumed too, so Qt does not handle them as ordinary key presses.
    return true;
}
