#pragma once
// One key grabbed on the X11 root window, so that it reaches this program
// whichever window has the focus. Grabbed with and without Caps Lock and
// Num Lock, which would otherwise make the key miss. Only on the xcb platform.
#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <cstdint>
#include <functional>

struct xcb_connection_t;

class X11KeyGrab : public QAbstractNativeEventFilter {
public:
    explicit X11KeyGrab(std::function<void()> pressed);
    ~X11KeyGrab() override;
    X11KeyGrab(const X11KeyGrab&) = delete;
    X11KeyGrab& operator=(const X11KeyGrab&) = delete;

    // True on the xcb platform.
    static bool Available();

    // Grabs key in place of the key held before; false when the key has no
    // keysym, the keyboard has no key for it, or another program holds it
    // (nothing is grabbed then).
    bool Grab(QKeyCombination key);
    void Release();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint8_t KeycodeOf(std::uint32_t keysym) const;

    std::function<void()> pressed_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t keycode_ = 0;  // 0: nothing grabbed
    std::uint16_t modifiers_ = 0;
    bool down_ = false;
    std::uint32_t releasedAt_ = 0;
};
