#include "platform/desktop_motion_setting.h"
#include "presentation/widgets/motion_preference.h"
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
// The settings portal as a desktop would answer it: the keys it has, and a
// changed setting announced as the portal does.
class FakePortalSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QHash<QString, QVariant> values;  // "group key"
    int reads = 0;  // Read calls answered

    void change(const QString& group, const QString& key, const QVariant& value) {
        values.insert(group + ' ' + key, value);
        emit SettingChanged(group, key, QDBusVariant(value));
    }

public slots:
    QDBusVariant Read(const QString& group, const QString& key) {
        ++reads;
        const auto found = values.constFind(group + ' ' + key);
        if (found == values.cend()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            return {};
        }
        // Read wraps the value in one variant more than the signal does.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

// A session bus of the test's own.
struct PrivateBus {
    QProcess daemon;
    QString address;
    bool start() {
        const QString program = QStandardPaths::findExecutable("dbus-daemon");
        if (program.isEmpty()) return false;
        daemon.start(program, {"--session", "--nofork", "--print-address"});
        if (!daemon.waitForStarted(5'000)) return false;
        while (!daemon.canReadLine())
            if (!daemon.waitForReadyRead(5'000)) return false;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    ~PrivateBus() {
        daemon.kill();
        daemon.waitForFinished(5'000);
    }
};
}  // namespace

// The desktop's reduce-animations choice: how each desktop's key reads, which
// decides, and a change followed while the app runs.
class TestDesktopMotionSetting : public QObject {
    Q_OBJECT
private slots:
    void readsEachDesktopsKey_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("reduced");  // -1: decides nothing
        const QString appearance = DesktopMotionSetting::kAppearance, gnome = DesktopMotionSetting::kGnome,
                      kde = DesktopMotionSetting::kKde;
        QTest::newRow("portal: reduced") << appearance << "reduced-motion" << QVariant(1u) << 1;
        QTest::newRow("portal: no preference") << appearance << "reduced-motion" << QVariant(0u) << 0;
        QTest::newRow("portal: unknown value") << appearance << "reduced-motion" << QVariant(7u) << -1;
        QTest::newRow("gnome: animations off") << gnome << "enable-animations" << QVariant(false) << 1;
        QTest::newRow("gnome: animations on") << gnome << "enable-animations" << QVariant(true) << 0;
        QTest::newRow("gnome: not a flag") << gnome << "enable-animations" << QVariant("no") << -1;
        QTest::newRow("kde: instant") << kde << "AnimationDurationFactor" << QVariant(0.0) << 1;
        QTest::newRow("kde: slower") << kde << "AnimationDurationFactor" << QVariant(2.0) << 0;
        QTest::newRow("another key") << gnome << "color-scheme" << QVariant(false) << -1;
        QTest::newRow("wrapped") << gnome << "enable-animations" << QVariant::fromValue(QDBusVariant(false)) << 1;
    }
    void readsEachDesktopsKey() {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(int, reduced);
        const auto read = DesktopMotionSetting::reducedFrom(group, key, value);
        QCOMPARE(read.has_value(), reduced >= 0);
        if (read) QCOMPARE(*read, reduced == 1);
    }

    // Over a session bus with a portal: the portal's own key outranks GNOME's,
    // a change is followed, and a desktop without the keys leaves motion full.
    void followsThePortal() {
        PrivateBus bus;
        if (!bus.start()) QSKIP("dbus-daemon is not installed");
        QDBusConnection portalSide = QDBusConnection::connectToBus(bus.address, "portal");
        QDBusConnection appSide = QDBusConnection::connectToBus(bus.address, "app");
        QVERIFY(portalSide.isConnected() && appSide.isConnected());
        FakePortalSettings portal;
        QVERIFY(portalSide.registerService("org.freedesktop.portal.Desktop"));
        QVERIFY(portalSide.registerObject("/org/freedesktop/portal/desktop", &portal,
                                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));

        // No keys at all: nothing changes.
        MotionPreference quiet(nullptr);
        DesktopMotionSetting none([&quiet](bool reduced) { quiet.setReducedMotion(reduced); }, appSide);
        none.start();
        QTRY_COMPARE(portal.reads, 3);  // one per desktop's key, each answered "not found"

        portal.values.insert(DesktopMotionSetting::kGnome + " enable-animations", false);
        MotionPreference preference(nullptr);
        QList<bool> decided;
        DesktopMotionSetting setting([&preference, &decided](bool reduced) {
            decided << reduced;
            preference.setReducedMotion(reduced);
        }, appSide);
        setting.start();
        QTRY_VERIFY(preference.reducedMotion());
        // The bus hands one connection its answers in order: the first ones were taken before these.
        QVERIFY(!quiet.reducedMotion());
        // The portal's own key, once the desktop has it, decides over GNOME's.
        portal.change(DesktopMotionSetting::kAppearance, "reduced-motion", 0u);
        QTRY_VERIFY(!preference.reducedMotion());
        portal.change(DesktopMotionSetting::kAppearance, "reduced-motion", 1u);
        QTRY_VERIFY(preference.reducedMotion());
        // A change of a key that is outranked changes nothing.
        const qsizetype before = decided.size();
        portal.change(DesktopMotionSetting::kGnome, "enable-animations", true);
        // Announced after it, a deciding change is the next decision made.
        portal.change(DesktopMotionSetting::kAppearance, "reduced-motion", 0u);
        QTRY_VERIFY(!preference.reducedMotion());
        // Until that last one, motion stayed reduced.
        QVERIFY(!decided.mid(before, decided.size() - before - 1).contains(false));
        QDBusConnection::disconnectFromBus("portal");
        QDBusConnection::disconnectFromBus("app");
    }
};

QTEST_GUILESS_MAIN(TestDesktopMotionSetting)
#include "tst_desktop_motion_setting.moc"
