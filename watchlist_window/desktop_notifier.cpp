/*
 * Sends an alert to the freedesktop notification service over the session bus and turns a click on
 * it into OpenRequested. Notify returns at once; the id that the service assigns arrives later in
 * the reply and is stored in codes_ with the stock's code. ActionInvoked looks the id up there to
 * learn which stock to open.
 */
#include "watchlist_window/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "base/number_format.h"
#include "quotes/shown_names.h"
#include "ui_common/gbk_qstring.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The notification standard reserves this key for a click on the notification itself.
const QString kOpenAction = QStringLiteral("default");

}  // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {
    // Connected by name at run time, so the slot's signature has to match the signal's arguments,
    // a uint and a string.
    QDBusConnection::sessionBus().connect(kService, kPath, kInterface,
                                          QStringLiteral("ActionInvoked"), this,
                                          SLOT(ActionInvoked(uint, QString)));
}

void DesktopNotifier::Notify(const AlertEvent& event, bool sound) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    const QString stock = FromGbk(ShownName(event.code, event.name)) + u'(' +
                          QString::fromStdString(event.code) + u')';
    const QString body = QStringLiteral("现价 ") +
                         QString::fromStdString(FormatFixed(event.price, 2)) +
                         QStringLiteral("  ") + FromGbk(AlertLimitText(event));
    QVariantMap hints;
    // The standard wants urgency as a byte, hence uchar and not int; 2 is the critical level.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(2));
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    if (sound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Order and D-Bus types are fixed by the Notify method: uint(0) replaces no earlier
    // notification, and int(-1) leaves the expiry time to the service.
    call << QStringLiteral("Quovix") << uint(0) << QStringLiteral("quovix")
         << QString(stock + QStringLiteral(" 股价提醒")) << body
         << QStringList{kOpenAction, QStringLiteral("打开分时图")} << hints << int(-1);
    // Asynchronous: a slow or missing service never holds the window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, code = event.code](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                // Keeps its own copy of the code, as event may be gone when the reply comes; a
                // failed call records nothing.
                if (!reply.isError()) codes_[reply.value()] = code;
                finished->deleteLater();
            });
}

void DesktopNotifier::ActionInvoked(uint id, const QString& action) {
    const auto found = codes_.find(id);
    // The signal also reports notifications of other programs, whose ids are not found in codes_.
    if (found == codes_.end() || action != kOpenAction) return;
    Q_EMIT OpenRequested(found->second);
}
