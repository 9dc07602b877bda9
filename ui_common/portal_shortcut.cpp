/*
 * Binds one global shortcut through D-Bus in a chain of asynchronous steps: Bind checks that the
 * portal has the interface, CreateSession asks for a session, SessionCreated binds the shortcut to
 * it, and ShortcutsBound reports success. One request at a time is awaited, kept in requestPath_
 * and requestSlot_. Release cuts the chain at whatever step it has reached, and a failing step
 * goes through Fail, which also emits Bound(false). Activations come over a connection made in the
 * constructor and are matched against the current session.
 */
#include "ui_common/portal_shortcut.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// Sent when binding and compared on activation, so both must use the same id.
const QString kShortcutId = QStringLiteral("hide-all-windows");

// The path of a request's handle: the caller's unique name without its ":"
// and with "_" for ".", then the token.
QString RequestPath(const QString& token) {
    // With the unique name ":1.42" and the token "quovix2" the path ends in
    // "/request/1_42/quovix2".
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

}  // namespace

// D-Bus matches the fields of a structure by position, so the order here and in operator>> must
// stay the same.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcutEntry& entry) {
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcutEntry& entry) {
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

PortalShortcut::PortalShortcut(QObject* parent) : QObject(parent) {
    // QtDBus can marshal only registered types, and BindShortcuts sends a list of entries, so the
    // entry and the list are both registered.
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
    // The slot's types must be known by name before the connection looks
    // them up.
    qRegisterMetaType<QDBusObjectPath>();
    QDBusConnection::sessionBus().connect(
        kService, kPath, kInterface, QStringLiteral("Activated"), this,
        SLOT(ShortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalShortcut::~PortalShortcut() {
    Release();
}

void PortalShortcut::Bind(const QString& description, const QString& trigger) {
    Release();
    description_ = description;
    trigger_ = trigger;
    if (!QDBusConnection::sessionBus().isConnected()) {
        Fail();
        return;
    }
    // The property answers only where the portal offers global shortcuts.
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << kInterface << QStringLiteral("version");
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // The lambda keeps the count as it is now. A Bind or Release before the reply raises
    // bindings_, and the late answer then neither opens a session nor reports a failure for the
    // newer binding.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, binding = bindings_](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (binding != bindings_) return;  // given up since
                if (finished->isError())
                    Fail();
                else
                    CreateSession();
            });
}

void PortalShortcut::CreateSession() {
    QVariantMap options;
    // Session and request tokens share one counter: the first session of an object is "quovix1"
    // and the request that creates it "quovix2".
    options.insert(QStringLiteral("session_handle_token"),
                   QStringLiteral("quovix%1").arg(++requests_));
    Request(QStringLiteral("CreateSession"), {}, options, SLOT(SessionCreated(uint, QVariantMap)));
}

void PortalShortcut::Request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                             const char* slot) {
    // Must come before Listen overwrites requestPath_ and requestSlot_, because disconnecting
    // needs the old values.
    StopListening();
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = QStringLiteral("quovix%1").arg(++requests_);
    options.insert(QStringLiteral("handle_token"), token);
    // Listening before the call: the Response may come before the reply.
    Listen(RequestPath(token), slot);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    // The portal methods called here take their options as the last argument.
    arguments << options;
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // The path marks this request. StopListening clears it and a newer request replaces it, so a
    // reply that comes after either is ignored.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, slot, expected = requestPath_](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (requestPath_ != expected) return;  // answered, or given up
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    Fail();
                    return;
                }
                // An older portal names the request otherwise: follow its name.
                const QString path = reply.value().path();
                if (path != expected) {
                    StopListening();
                    Listen(path, slot);
                }
            });
}

void PortalShortcut::Listen(const QString& path, const char* slot) {
    requestPath_ = path;
    // Only the pointer is kept, so slot must outlive the request; the SLOT strings passed in are
    // literals.
    requestSlot_ = slot;
    QDBusConnection::sessionBus().connect(kService, path, kRequestInterface,
                                          QStringLiteral("Response"), this, slot);
}

void PortalShortcut::StopListening() {
    // An empty path means that nothing is awaited, so a repeated call does nothing.
    if (requestPath_.isEmpty()) return;
    QDBusConnection::sessionBus().disconnect(kService, requestPath_, kRequestInterface,
                                             QStringLiteral("Response"), this, requestSlot_);
    requestPath_.clear();
}

void PortalShortcut::SessionCreated(uint response, const QVariantMap& results) {
    StopListening();
    // Stored before the check, so that Fail also closes a session that came along with an error
    // response.
    session_ = results.value(QStringLiteral("session_handle")).toString();
    if (response != 0 || session_.isEmpty()) {
        Fail();
        return;
    }
    QVariantMap properties;
    properties.insert(QStringLiteral("description"), description_);
    // An empty trigger is left out, which states no preference to the desktop.
    if (!trigger_.isEmpty()) properties.insert(QStringLiteral("preferred_trigger"), trigger_);
    const QList<PortalShortcutEntry> shortcuts{{kShortcutId, properties}};
    Request(
        QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString()},
        {}, SLOT(ShortcutsBound(uint, QVariantMap)));
}

void PortalShortcut::ShortcutsBound(uint response, const QVariantMap&) {
    StopListening();
    // In the portal's protocol 0 is success; other values mean that the user cancelled or the
    // request ended some other way.
    if (response != 0) {
        Fail();
        return;
    }
    Q_EMIT Bound(true);
}

void PortalShortcut::ShortcutActivated(const QDBusObjectPath& session, const QString& id,
                                       qulonglong, const QVariantMap&) {
    // The connection covers activations of any session, so one that was already under way when its
    // session was closed can still arrive; it is dropped here.
    if (!session_.isEmpty() && session.path() == session_ && id == kShortcutId) Q_EMIT Activated();
}

void PortalShortcut::Release() {
    // Counted even when no session exists yet, since the version check of a Bind may still be
    // unanswered.
    ++bindings_;
    StopListening();
    if (session_.isEmpty()) return;
    // The reply to Close is not awaited, so the destructor does not block on the bus.
    QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        kService, session_, kSessionInterface, QStringLiteral("Close")));
    session_.clear();
}

void PortalShortcut::Fail() {
    // Released before the signal, so a slot that calls Bind again does not have its new binding
    // undone here.
    Release();
    Q_EMIT Bound(false);
}
