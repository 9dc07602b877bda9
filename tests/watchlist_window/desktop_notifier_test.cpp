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

using namespace Qt::Literals::StringLiterals;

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

const QString kServiceConnection = QStringLiteral("notification-service");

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

    // An alert sent while the desktop has no notification service reaches
    // nobody, not even a service that starts later, and leaves no
    // notification whose action could open a chart.
    void withoutAServiceNothingHappens() {
        DesktopNotifier notifier;
        QSignalSpy opened(&notifier, &DesktopNotifier::OpenRequested);
        AlertEvent unseen = Upper();
        unseen.code = "sz000001";
        notifier.Notify(unseen, true);

        FakeNotifications fake;
        QVERIFY(Serve(fake));
        notifier.Notify(Upper(), true);
        QTRY_COMPARE(fake.sent.size(), 1);
        QCOMPARE(fake.sent[0].summary, QString(u"浦发银行(sh600000) 股价提醒"_s));
        // An action for no notification the service gave, then for its own.
        for (const uint id : {0u, 41u}) QVERIFY(Service().send(ActionInvoked(id)));
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened[0][0].value<std::string>(), std::string("sh600000"));
        Service().unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

    void notifiesAndOpensTheChartOnItsAction() {
        FakeNotifications fake;
        QVERIFY(Serve(fake));

        DesktopNotifier notifier;
        QSignalSpy opened(&notifier, &DesktopNotifier::OpenRequested);
        notifier.Notify(Upper(), true);
        AlertEvent fall = Upper();
        fall.kind = AlertKind::kFall;
        fall.limit = 3;
        notifier.Notify(fall, false);
        QTRY_COMPARE(fake.sent.size(), 2);
        QCOMPARE(fake.sent[0].summary, QString(u"浦发银行(sh600000) 股价提醒"_s));
        QCOMPARE(fake.sent[0].body, QString(u"现价 11.20  上限 11.00"_s));
        QCOMPARE(fake.sent[0].actions.first(), QString(u"default"_s));
        QCOMPARE(fake.sent[0].hints.value(u"sound-name"_s).toString(),
                 QString(u"message-new-instant"_s));
        QCOMPARE(fake.sent[1].body, QString(u"现价 11.20  跌幅 3.00%"_s));
        QVERIFY(!fake.sent[1].hints.contains(u"sound-name"_s));

        // The id must be known first: the notifier learns it from the reply.
        QTest::qWait(0);
        QVERIFY(Service().send(ActionInvoked(41)));
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened[0][0].value<std::string>(), std::string("sh600000"));
        Service().unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

private:
    // fake answers as the desktop's notification service on the test's bus,
    // through the connection Service().
    bool Serve(FakeNotifications& fake) {
        QDBusConnection service = QDBusConnection::connectToBus(address_, kServiceConnection);
        return service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                      QDBusConnection::ExportAllSlots) &&
               service.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    static QDBusConnection Service() { return QDBusConnection(kServiceConnection); }
    static QDBusMessage ActionInvoked(uint id) {
        QDBusMessage invoked = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        invoked << id << QStringLiteral("default");
        return invoked;
    }
    static AlertEvent Upper() {
        return {"sh600000#x#9.00#11.00#", "sh600000", Gbk("浦发银行"), 11.2, 12,
                AlertKind::kUpper,        11};
    }

    QProcess bus_;
    QString address_;
};

QV_WIDGET_TEST_MAIN(DesktopNotifierTest)
#include "desktop_notifier_test.moc"
