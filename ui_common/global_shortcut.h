#pragma once
// The program's global shortcut, whichever way the desktop offers one: a key
// grab on X11, the desktop's global-shortcuts portal elsewhere (Wayland)
// where it has one, else none, and then the tray menu alone does its work.
// The settings page says which is in use (Describe).
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <memory>

class PortalShortcut;
class X11KeyGrab;

class GlobalShortcut : public QObject {
    Q_OBJECT
public:
    enum class Mechanism {
        kNone,     // no key: switched off, refused, or the desktop offers no way
        kX11Grab,  // a key grab on the X11 root window
        kPortal,   // bound through the portal
        kAsking,   // the portal was asked and has not answered yet
    };

    explicit GlobalShortcut(QObject* parent = nullptr);
    ~GlobalShortcut() override;

    // Registers key in place of the one before; an empty key only gives the
    // one before up. description is what a portal shows the user.
    void SetKey(const QKeySequence& key, const QString& description);
    Mechanism InUse() const { return inUse_; }
    // What the settings page says about the shortcut in use.
    QString Describe() const;
    // Describe of the program's shortcut alive now; "" when there is none.
    static QString DescribeProgramShortcut();

Q_SIGNALS:
    void Activated();
    // InUse changed (the portal answered).
    void MechanismChanged();

private:
    void Use(Mechanism mechanism);

    Mechanism inUse_ = Mechanism::kNone;
    // Why there is no key, for Describe.
    QString why_;
    std::unique_ptr<X11KeyGrab> grab_;
    PortalShortcut* portal_ = nullptr;
};
