// The global shortcut: a key as each mechanism names it, and the desktop's
// global-shortcuts portal played by a small service of the test's own on a
// private session bus: the session, the binding with its preferred trigger,
// an activation, a refusal, and a bus without the portal.
#include "ui_common/global_shortcut.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>

#include "tests/support/widget_test_main.h"
#include "ui_common/portal_shortcut.h"
#include "ui_common/shortcut_keys.h"

using namespace Qt::Literals::StringLiterals;

// The portal of a desktop, reduced to the global shortcuts: each call answers
// with a request path at once and its Response a moment later, as portals do.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ Version)
public:
    // A QDBusConnection is a handle to a shared connection, so this copy sends the Response
    // signals over the same connection that the portal object is registered on.
    explicit FakePortal(QDBusConnection bus) : bus_(bus) {}
    uint Version() const { return 1; }

    // Filled only by a BindShortcuts call that names the current session. The test reads the id
    // and the properties from here.
    QList<PortalShortcutEntry> bound;
    QString session;
    // The response code the next binding gets: 0 grants it, 1 is the portal's code for a request
    // the user cancelled.
    uint bindResponse = 0;

public Q_SLOTS:
    // The session path ends in the token the caller chose. It goes back as a plain string under
    // session_handle, not as an object path.
    QDBusObjectPath CreateSession(const QVariantMap& options) {
        session = u"/org/freedesktop/portal/desktop/session/test/"_s +
                  options.value(u"session_handle_token"_s).toString();
        return Answer(options, 0, {{u"session_handle"_s, session}});
    }
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& sessionPath,
                                  const QList<PortalShortcutEntry>& shortcuts, const QString&,
                                  const QVariantMap& options) {
        // A binding for a session this portal did not hand out gets response 2, and the shortcuts
        // bound before stay as they were.
        if (sessionPath.path() != session) return Answer(options, 2, {});
        bound = shortcuts;
        return Answer(options, bindResponse, {});
    }

private:
    // The request path is built from the caller's unique bus name and its token, so the caller can
    // work it out beforehand and listen before the answer comes. A caller named ":1.5" with token
    // "t" gets ".../request/1_5/t".
    QDBusObjectPath Answer(const QVariantMap& options, uint response, const QVariantMap& results) {
        QString sender = message().service().mid(1).replace(u'.', u'_');
        const QString path = u"/org/freedesktop/portal/desktop/request/"_s + sender + u"/"_s +
                             options.value(u"handle_token"_s).toString();
        // The delay lets the method's reply, which carries the path, leave before the Response.
        // The message belongs to the running call, so the path is worked out before and captured
        // by value.
        QTimer::singleShot(10, this, [this, path, response, results] {
            QDBusMessage signal = QDBusMessage::createSignal(
                path, u"org.freedesktop.portal.Request"_s, u"Response"_s);
            signal << response << results;
            bus_.send(signal);
        });
        return QDBusObjectPath(path);
    }

    QDBusConnection bus_;
};

class GlobalShortcutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // With --nofork the daemon stays this process's child, so terminate() in cleanupTestCase
        // reaches it. With --print-address it writes its address to the output read below.
        bus_.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address"_s});
        QVERIFY(bus_.waitForStarted());
        QVERIFY(bus_.waitForReadyRead(10000));
        address_ = QString::fromLatin1(bus_.readLine().trimmed());
        // This must come before the first use of sessionBus(): Qt opens that connection once and
        // keeps it, so a later change of the variable would have no effect.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toLatin1());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // Qt D-Bus can export BindShortcuts only if it knows how to marshal its parameter types,
        // so the entry and its list are both registered before any portal object is.
        qDBusRegisterMetaType<PortalShortcutEntry>();
        qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
    }
    void cleanupTestCase() {
        bus_.terminate();
        bus_.waitForFinished();
    }

    void keysAsEachMechanismNamesThem_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("usable");
        // A keysym of 0 in a row means that no X11 key is expected at all.
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<QString>("trigger");
        // The modifiers are the X11 mask bits: Control 4 plus Mod1 8 makes 12. The keysym is the
        // small letter's, 0x7a.
        QTest::newRow("the default") << "Ctrl+Alt+Z" << true << 0x7au << 12u << "CTRL+ALT+z";
        // Shift 1 plus Mod4 64 makes 65. The trigger has its own order of modifiers, SHIFT before
        // LOGO, however the key was written.
        QTest::newRow("a function key")
            << "Meta+Shift+F5" << true << 0xffc2u << 65u << "SHIFT+LOGO+F5";
        QTest::newRow("a digit") << "Alt+1" << true << 0x31u << 8u << "ALT+1";
        QTest::newRow("a named key") << "Ctrl+PgDown" << true << 0xff56u << 4u << "CTRL+Next";
        // A comma can be grabbed on X11 but has no trigger text, and the shortcut still counts as
        // usable.
        QTest::newRow("a sign") << "Ctrl+," << true << 0x2cu << 4u << "";
        QTest::newRow("no modifier") << "Z" << false << 0x7au << 0u << "z";
        // Whether a shortcut is usable is judged apart from its translation: this key is refused,
        // yet its keysym and trigger are still given.
        QTest::newRow("shift alone") << "Shift+Z" << false << 0x7au << 1u << "SHIFT+z";
        // Ctrl alone does not make a key usable: without a keysym it is refused.
        QTest::newRow("a key without keysym") << "Ctrl+VolumeUp" << false << 0u << 0u << "";
    }
    void keysAsEachMechanismNamesThem() {
        QFETCH(QString, key);
        const QKeySequence sequence(key, QKeySequence::PortableText);
        QFETCH(bool, usable);
        QCOMPARE(UsableShortcut(sequence).has_value(), usable);
        QFETCH(uint, keysym);
        QFETCH(uint, modifiers);
        const std::optional<X11Key> x11 = X11KeyOf(sequence[0]);
        QCOMPARE(x11.has_value(), keysym != 0);
        if (x11) {
            QCOMPARE(x11->keysym, keysym);
            QCOMPARE(uint(x11->modifiers), modifiers);
        }
        QFETCH(QString, trigger);
        QCOMPARE(PortalTriggerOf(sequence[0]), trigger);
    }

    // QtTest runs the slots in the order they are declared, so the bus has no portal yet.
    void withoutAPortalOnlyTheTrayIsLeft() {
        GlobalShortcut shortcut;
        QCOMPARE(GlobalShortcut::DescribeProgramShortcut(), shortcut.Describe());
        shortcut.SetKey(QKeySequence(u"Ctrl+Alt+Z"_s), u"hide"_s);
        // The lack of a portal may show only once the event loop has run, hence the waiting
        // comparison.
        QTRY_COMPARE(shortcut.InUse(), GlobalShortcut::Mechanism::kNone);
        QCOMPARE(shortcut.Describe(), u"仅托盘菜单(桌面不提供全局快捷键)"_s);
        // A key without a modifier is refused inside SetKey, so the new reason is there without
        // waiting.
        shortcut.SetKey(QKeySequence(u"Z"_s), u"hide"_s);
        QCOMPARE(shortcut.Describe(), u"仅托盘菜单(须含 Ctrl、Alt 或 Win 键)"_s);
    }

    void thePortalBindsTheKeyAndActivatesIt() {
        // The portal gets a connection of its own, apart from sessionBus(), so that its calls and
        // signals really travel over the bus.
        QDBusConnection service = QDBusConnection::connectToBus(address_, u"portal"_s);
        FakePortal portal(service);
        QVERIFY(service.registerObject(
            u"/org/freedesktop/portal/desktop"_s, &portal,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        QVERIFY(service.registerService(u"org.freedesktop.portal.Desktop"_s));

        GlobalShortcut shortcut;
        QSignalSpy activated(&shortcut, &GlobalShortcut::Activated);
        shortcut.SetKey(QKeySequence(u"Ctrl+Alt+Z"_s), u"隐藏全部窗口"_s);
        // The portal's answers need the event loop, which has not run since SetKey, so the state
        // is still the asking one.
        QCOMPARE(shortcut.InUse(), GlobalShortcut::Mechanism::kAsking);
        QTRY_COMPARE(shortcut.InUse(), GlobalShortcut::Mechanism::kPortal);
        QCOMPARE(shortcut.Describe(), u"桌面全局快捷键服务"_s);
        QCOMPARE(portal.bound.size(), 1);
        QCOMPARE(portal.bound[0].properties.value(u"description"_s).toString(), u"隐藏全部窗口"_s);
        QCOMPARE(portal.bound[0].properties.value(u"preferred_trigger"_s).toString(),
                 u"CTRL+ALT+z"_s);

        // Another session's shortcut or another id is not ours.
        Activate(service, u"/org/freedesktop/portal/desktop/session/test/other"_s,
                 portal.bound[0].id);
        Activate(service, portal.session, u"other"_s);
        Activate(service, portal.session, portal.bound[0].id);
        QTRY_COMPARE(activated.count(), 1);
        // The two foreign signals were sent first and should count for nothing. The extra wait
        // gives a late activation time to show before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(activated.count(), 1);

        // The user refused the binding: the tray alone.
        portal.bindResponse = 1;
        shortcut.SetKey(QKeySequence(u"Ctrl+Alt+X"_s), u"hide"_s);
        QTRY_COMPARE(shortcut.InUse(), GlobalShortcut::Mechanism::kNone);
        service.unregisterService(u"org.freedesktop.portal.Desktop"_s);
        service.unregisterObject(u"/org/freedesktop/portal/desktop"_s);
    }

private:
    static void Activate(QDBusConnection& service, const QString& session, const QString& id) {
        QDBusMessage signal =
            QDBusMessage::createSignal(u"/org/freedesktop/portal/desktop"_s,
                                       u"org.freedesktop.portal.GlobalShortcuts"_s, u"Activated"_s);
        // The argument types must match the portal's signature: object path, string, 64-bit
        // unsigned time, map. A plain int for the time would give the signal another signature.
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1)
               << QVariantMap();
        QVERIFY(service.send(signal));
    }

    QProcess bus_;
    QString address_;
};

QV_WIDGET_TEST_MAIN(GlobalShortcutTest)
#include "global_shortcut_test.moc"
