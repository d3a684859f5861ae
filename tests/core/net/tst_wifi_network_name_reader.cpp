/*
 * Tests how the Wi-Fi name is found through NetworkManager's properties. ScriptedProperties stands
 * in for the bus, and addConnection fills it with the chain that is followed: active connections,
 * then type, state and device, then access point, then SSID. The tests call decodeSsid and
 * readFrom directly, then go through WifiNetworkNameReader, which does the reading on a pool
 * thread. A FakeClock drives that reader's time-out, so a test decides whether time passes at all.
 */
#include "core/net/network_manager_properties.h"
#include "core/net/wifi_network_name_reader.h"
#include "fake_clock.h"
#include "core/net/system_bus_network_manager_properties.h"
#include "test_metatypes.h"
#include <QCoroTask>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

namespace {
const QString kRoot = "/org/freedesktop/NetworkManager";
const QString kRootIface = "org.freedesktop.NetworkManager";
const QString kActiveIface = "org.freedesktop.NetworkManager.Connection.Active";
const QString kWirelessIface = "org.freedesktop.NetworkManager.Device.Wireless";
const QString kApIface = "org.freedesktop.NetworkManager.AccessPoint";

// NetworkManager's objects as a table of property answers.
class ScriptedProperties final : public NetworkManagerProperties {
public:
    // Keyed by path, interface and property name joined with "|". A key that was never set yields
    // an invalid QVariant, which plays the part of a bus that gives no answer.
    QHash<QString, QVariant> answers;
    QSemaphore* gate = nullptr;  // when set, every read waits for the test to release it
    // The time-out passed to each read, in order; it stays empty as long as nothing has been
    // asked.
    QList<int> timeouts;

    void set(const QString& path, const QString& iface, const QString& name, const QVariant& value) {
        answers.insert(path + '|' + iface + '|' + name, value);
    }
    QVariant get(const QString& path, const QString& iface, const QString& name, int timeoutMs) override {
        // Waits before taking the mutex, so a read held at the gate does not keep the lock.
        if (gate) gate->acquire();
        QMutexLocker lock(&mutex);
        timeouts << timeoutMs;
        return answers.value(path + '|' + iface + '|' + name);
    }

private:
    QMutex mutex;
};

// One active connection of the given type and state, on one device with one access point.
void addConnection(ScriptedProperties& bus, const QString& id, const QString& type, uint state, const QString& ap,
                   const QVariant& ssid) {
    const QString active = "/org/freedesktop/NetworkManager/ActiveConnection/" + id;
    const QString device = "/org/freedesktop/NetworkManager/Devices/" + id;
    // Appends to the list already stored, so connections appear in the order in which they were
    // added.
    QStringList all = bus.answers.value(kRoot + '|' + kRootIface + "|ActiveConnections").toStringList();
    bus.set(kRoot, kRootIface, "ActiveConnections", all << active);
    bus.set(active, kActiveIface, "Type", type);
    bus.set(active, kActiveIface, "State", state);
    bus.set(active, kActiveIface, "Devices", QStringList{device});
    bus.set(device, kWirelessIface, "ActiveAccessPoint", ap);
    // "/" is how NetworkManager says that there is no access point, so there is no object to give
    // an SSID to.
    if (ap != "/") bus.set(ap, kApIface, "Ssid", ssid);
}
}  // namespace

using Name = std::optional<QString>;

class TestWifiNetworkNameReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // No system bus whatever the machine runs: the real reader must give up at once.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/vessany-test-system-bus");
    }

    void decodesSsidBytes_data() {
        QTest::addColumn<QVariant>("bytes");
        QTest::addColumn<Name>("name");
        QTest::newRow("ascii") << QVariant(QByteArray("HomeNet")) << Name("HomeNet");
        QTest::newRow("utf-8") << QVariant(QByteArray("Caf\xc3\xa9 \xe5\xae\xb6")) << Name(QString::fromUtf8("Café 家"));
        QTest::newRow("latin-1 byte") << QVariant(QByteArray("Caf\xe9")) << Name();
        QTest::newRow("truncated utf-8") << QVariant(QByteArray("Net\xe5\xae")) << Name();
        QTest::newRow("empty: hidden") << QVariant(QByteArray()) << Name();
        QTest::newRow("zeros: hidden") << QVariant(QByteArray(8, '\0')) << Name();
        // The explicit length of 5 is needed: without it QByteArray would stop at the zero byte
        // and hold just "Ho".
        QTest::newRow("zero inside") << QVariant(QByteArray("Ho\0me", 5)) << Name();
        QTest::newRow("text, not bytes") << QVariant(QString("HomeNet")) << Name();
        QTest::newRow("no answer") << QVariant() << Name();
    }
    void decodesSsidBytes() {
        QFETCH(QVariant, bytes);
        QFETCH(Name, name);
        QCOMPARE(WifiNetworkNameReader::decodeSsid(bytes), name);
    }

    void findsTheActivatedWifiConnection_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<Name>("name");
        QTest::newRow("wifi") << "wifi" << Name("HomeNet");
        QTest::newRow("ethernet first, then wifi") << "ethernet+wifi" << Name("HomeNet");
        QTest::newRow("ethernet only") << "ethernet" << Name();
        QTest::newRow("wifi still activating") << "activating" << Name();
        QTest::newRow("wifi without access point") << "no-ap" << Name();
        QTest::newRow("no NetworkManager") << "none" << Name();
    }
    void findsTheActivatedWifiConnection() {
        QFETCH(QString, setup);
        QFETCH(Name, name);
        ScriptedProperties bus;
        const QString ap = "/org/freedesktop/NetworkManager/AccessPoint/7";
        // "ethernet+wifi" matches this line and the next, which puts the wired connection first
        // and makes the reader go past it. State 2 is activated and state 1 still activating.
        if (setup.startsWith("ethernet")) addConnection(bus, "1", "802-3-ethernet", 2, "/", {});
        if (setup.endsWith("wifi")) addConnection(bus, "2", "802-11-wireless", 2, ap, QByteArray("HomeNet"));
        if (setup == "activating") addConnection(bus, "2", "802-11-wireless", 1, ap, QByteArray("HomeNet"));
        if (setup == "no-ap") addConnection(bus, "2", "802-11-wireless", 2, "/", {});
        QCOMPARE(WifiNetworkNameReader::readFrom(bus, QDeadlineTimer(1000)), name);
        // No single read may be given more than the whole budget of 1000 ms, nor a time-out of
        // zero or less.
        for (int t : bus.timeouts) QVERIFY2(t > 0 && t <= 1000, qPrintable(QString::number(t)));
    }

    void asksNothingOnceTheBudgetIsSpent() {
        ScriptedProperties bus;
        addConnection(bus, "2", "802-11-wireless", 2, "/org/freedesktop/NetworkManager/AccessPoint/7", QByteArray("X"));
        // A deadline of 0 has expired from the start, so even the list of connections must not be
        // read.
        QCOMPARE(WifiNetworkNameReader::readFrom(bus, QDeadlineTimer(0)), Name());
        QVERIFY(bus.timeouts.isEmpty());
    }

    void answersOffTheCallingThread() {
        auto bus = std::make_shared<ScriptedProperties>();
        addConnection(*bus, "2", "802-11-wireless", 2, "/org/freedesktop/NetworkManager/AccessPoint/7",
                      QByteArray("HomeNet"));
        // This clock is never advanced, so the result can only come from the worker and not from
        // the time-out.
        FakeClock clock;
        WifiNetworkNameReader reader(bus, clock);
        // The outer optional tells whether the reader has answered, the inner one whether it found
        // a name. An answer of "unknown" is thus different from no answer yet.
        std::optional<Name> result;
        reader.read().then([&](Name n) { result = n; });
        // Turns the event loop while waiting, so that the worker's result can be delivered to this
        // thread.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, Name("HomeNet"));
    }

    // NetworkManager that never answers: unknown after one second, and the GUI thread was free meanwhile.
    void givesUpAfterOneSecond() {
        auto bus = std::make_shared<ScriptedProperties>();
        QSemaphore gate;
        bus->gate = &gate;
        FakeClock clock;
        WifiNetworkNameReader reader(bus, clock);
        std::optional<Name> result;
        reader.read().then([&](Name n) { result = n; });
        // One millisecond before the limit there must be no answer yet; the single millisecond
        // added next has to bring it.
        clock.advance(WifiNetworkNameReader::kTimeoutMs - 1);
        QVERIFY(!result.has_value());
        clock.advance(1);
        QVERIFY(result.has_value());
        QCOMPARE(*result, Name());
        // The worker may still be blocked at the gate, so the permits must come before
        // waitForDone, which would otherwise wait forever. The wait itself is needed because the
        // gate is a local variable that the worker must not use after this function returns.
        gate.release(100);
        QThreadPool::globalInstance()->waitForDone();
    }

    // Without a system bus the worker answers at once: on a clock that never moves, the reader's
    // own time-out cannot be what ended the wait.
    void realReaderWithoutSystemBusIsUnknownQuickly() {
        FakeClock clock;
        WifiNetworkNameReader reader(std::make_shared<SystemBusNetworkManagerProperties>(), clock);
        std::optional<Name> result;
        reader.read().then([&](Name n) { result = n; });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 30'000);
        QCOMPARE(*result, Name());
        // Lets the pool finish its work before the test ends, so no worker runs on into the
        // teardown.
        QThreadPool::globalInstance()->waitForDone();
    }
};

QTEST_GUILESS_MAIN(TestWifiNetworkNameReader)
#include "tst_wifi_network_name_reader.moc"
