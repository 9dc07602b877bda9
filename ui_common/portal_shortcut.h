#pragma once
// A global shortcut through the desktop's global-shortcuts portal
// (org.freedesktop.portal.GlobalShortcuts on the session bus), where the
// desktop offers it, as Wayland desktops do: a session, one shortcut bound to
// it with the preferred trigger, and its activations. Every call is
// asynchronous; the desktop may ask the user and may choose another trigger.
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One shortcut as BindShortcuts takes it: (sa{sv}).
struct PortalShortcutEntry {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcutEntry)
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcutEntry& entry);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcutEntry& entry);

class PortalShortcut : public QObject {
    Q_OBJECT
public:
    explicit PortalShortcut(QObject* parent = nullptr);
    ~PortalShortcut() override;

    // Asks for a session with one shortcut; description is what the desktop
    // shows, trigger the preferred key ("CTRL+ALT+z", may be empty). A bound
    // shortcut of before is given up first. Bound tells the outcome.
    void Bind(const QString& description, const QString& trigger);
    // Gives the session up: no more activations.
    void Release();

Q_SIGNALS:
    // The portal answered: true when the shortcut is bound, false when the
    // desktop has no such portal or refused.
    void Bound(bool bound);
    void Activated();

private Q_SLOTS:
    void SessionCreated(uint response, const QVariantMap& results);
    void ShortcutsBound(uint response, const QVariantMap& results);
    void ShortcutActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                           const QVariantMap& options);

private:
    void CreateSession();
    // Calls method and routes the Response of the request it starts to slot.
    void Request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                 const char* slot);
    void Listen(const QString& path, const char* slot);
    void StopListening();
    void Fail();

    QString description_;
    QString trigger_;
    QString session_;
    // The request whose Response is awaited (empty: none) and its slot.
    QString requestPath_;
    const char* requestSlot_ = nullptr;
    // Tokens of requests and sessions, unique within the connection.
    int requests_ = 0;
    // Counts Bind and Release, so an answer to a binding given up is dropped.
    int bindings_ = 0;
};
