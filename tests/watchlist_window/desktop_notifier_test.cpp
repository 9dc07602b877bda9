// Notifications against a private session bus with a small notification
// service of the test's own: what is sent, the sound hint, the action that
// opens the detail window, and a bus without the service.
#include "watchlist_window/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QVariantMap>

#include "base/gbk_text.h"
#include "tests/support/widget_test_main.h"

// The notification service of a desktop, reduced to what it was sent.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Sent {
        QString summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Sent> sent;

public Q_SLOTS:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int) {
        sent.append({summary, body, actions, hints});
        return static_cast<uint>(sent.size()) + 40;
    }
};

class DesktopNotifierTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
        QVERIFY(bus_.waitForStarted());
        QVERIFY(bus_.waitForReadyRead(10000));
        address_ = QString::fromLatin1(bus_.readLine().trimmed());
        // The notifier uses the session bus: this one, private to the test.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toLatin1());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }
    void cleanupTestCase() {
        bus_.terminate();
        bus_.waitForFinished();
    }

    void withoutAServiceNothingHappens() {
        DesktopNotifier notifier;
        notifier.Notify(Upper(), true);  // no error, no wait, nothing to see
    }

    void notifiesAndOpensTheChartOnItsAction() {
        QDBusConnection service =
            QDBusConnection::connectToBus(address_, QStringLiteral("notification-service"));
        FakeNotifications fake;
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

        DesktopNotifier notifier;
        QSignalSpy opened(&notifier, &DesktopNotifier::OpenRequested);
        notifier.Notify(Upper(), true);
        AlertEvent fall = Upper();
        fall.kind = AlertKind::kFall;
        fall.limit = 3;
        notifier.Notify(fall, false);
        QTRY_COMPARE(fake.sent.size(), 2);
        QCOMPARE(fake.sent[0].summary, QString("浦发银行(sh600000) 股价提醒"));
        QCOMPARE(fake.sent[0].body, QString("现价 11.20  上限 11.00"));
        QCOMPARE(fake.sent[0].actions.first(), QString("default"));
        QCOMPARE(fake.sent[0].hints.value("sound-name").toString(), QString("message-new-instant"));
        QCOMPARE(fake.sent[1].body, QString("现价 11.20  跌幅 3.00%"));
        QVERIFY(!fake.sent[1].hints.contains("sound-name"));

        QDBusMessage invoked = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        invoked << uint(41) << QStringLiteral("default");
        // The id must be known first: the notifier learns it from the reply.
        QTest::qWait(0);
        QVERIFY(service.send(invoked));
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened[0][0].value<std::string>(), std::string("sh600000"));
        service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

private:
    static AlertEvent Upper() {
        return {"sh600000#x#9.00#11.00#", "sh600000", Gbk("浦发银行"), 11.2, 12,
                AlertKind::kUpper,        11};
    }

    QProcess bus_;
    QString address_;
};

QV_WIDGET_TEST_MAIN(DesktopNotifierTest)
#include "desktop_notifier_test.moc"
