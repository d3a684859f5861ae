/*
 * Follows a DAC from joining the Wi-Fi to being stored: waiting until it answers, choosing and
 * ordering what discovery found, deriving its name and model, and writing the device record. The
 * DacSetupLan helpers are tested as pure functions over tables, while the readiness service and
 * the registrar run against fakes on a fake clock. Tests of the registrar build a fresh
 * Registration, so stored records don't leak from one to the next, but the clock is shared and
 * keeps its time within the class.
 */
#include "ble_task_probe.h"
#include "data/services/ble/dac_setup_lan.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "fake_netremote_dac.h"
#include <QNetworkAccessManager>
#include "data/services/dac/dac_undok_discovery_service.h"
#include "data/services/preferences/dac_device_state_store.h"
#include "fake_ble_central.h"
#include "fake_clock.h"
#include "fake_service_discovery_plugin.h"
#include "platform/preferences_plugin.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// A registrar over an empty preference store and a scripted DNS-SD browser.
struct Registration {
    // Members are initialised in the order they are declared, not as listed here. The environment
    // takes the address of `plugin`, which therefore has to be declared before `discovery`, and
    // `registrar` comes last because it uses the store, the discovery and the central.
    explicit Registration(FakeClock& clock)
        : discovery([&] {
              DiscoveryEnvironment env{clock};
              env.serviceDiscovery = &plugin;
              return env;
          }()),
          central(clock),
          registrar(store, discovery, central, clock) {}
    PreferencesPlugin prefs;
    const DacDeviceStateStore store{prefs};
    FakeServiceDiscoveryPlugin plugin;
    const DacUndokDiscoveryService discovery;
    FakeBleCentral central;
    const DacSetupDeviceRegistrar registrar;
};

// Type and port are the same for each entry, so table rows differ only in name, address and model.
ServiceInfo found(const QString& name, const QString& address, std::optional<QString> model = std::nullopt) {
    return ServiceInfo({}, name, "_undok._tcp", address, address, 80, std::move(model));
}
}  // namespace

// Where a freshly joined DAC is looked for, and the record it is stored under.
class TestDacSetupLan : public QObject {
    Q_OBJECT
    FakeClock m_clock;

private slots:
    void waitsUntilTheKnownAddressAnswers() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        QNetworkAccessManager network;
        const DacNetRemoteClient client(network, m_clock);
        Registration r(m_clock);
        const DacWifiFsapiReadyService ready(client, r.discovery, m_clock);
        // Discovery finds nothing: the address read over Bluetooth is probed on port 80.
        auto found = startProbe(ready.waitUntilReady(dac.host(), "Control DAC-X1"));
        // Requests go through a real QNetworkAccessManager while time comes from m_clock, so
        // neither waiting in real time nor a single jump of the clock would do.
        QVERIFY(driveFakeTimeWithSockets(m_clock, [&] { return found->has_value(); }, 30'000));
        // There are two levels here: the probe has a value once the task has ended, and that value
        // can itself be null, which is the answer when no DAC was found.
        QVERIFY(found->value());
        QCOMPARE(found->value()->host, dac.host());
        QCOMPARE(found->value()->port, 80);
        QCOMPARE(found->value()->scheme, QString("http"));

        // Nobody there (no fake takes 127.0.1.x): null once the deadline has passed, not before.
        const qint64 start = m_clock.nowMs();
        auto none = startProbe(ready.waitUntilReady(QString("127.0.1.254"), ""));
        QVERIFY(driveFakeTimeWithSockets(m_clock, [&] { return none->has_value(); }, 60'000));
        QVERIFY(!none->value());
        // The clock has already moved during the first half of the test, so the wait is measured
        // from `start` and not from zero.
        QVERIFY(m_clock.nowMs() - start >= DacWifiFsapiReadyService::kDeadlineMs);
    }

    // "Control" is cut only where the brand or "DAC" follows, with or without a blank between
    // them, and only in this exact case. Other names lose just their outer blanks, so " Control
    // Room " keeps its first word and "Control" alone doesn't become empty.
    void normalizesNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("brand after Control") << "Control Vessany X1" << "Vessany X1";
        QTest::newRow("DAC after Control") << "ControlDAC-X1" << "DAC-X1";
        QTest::newRow("anything else after Control") << " Control Room " << "Control Room";
        QTest::newRow("just Control") << "Control" << "Control";
        QTest::newRow("lower-case control") << "control DAC-X1" << "control DAC-X1";
        QTest::newRow("blank") << "   " << "";
    }
    void normalizesNames() {
        QFETCH(QString, name);
        QFETCH(QString, normalized);
        QCOMPARE(DacSetupLan::normalizeName(name), normalized);
    }

    void picksTheDiscoveredDac_data() {
        QTest::addColumn<QList<ServiceInfo>>("entries");
        QTest::addColumn<QString>("bleName");
        QTest::addColumn<QString>("picked");
        // The model only has to occur in the name: "DAC-X1 Den" wins although "Kitchen" was found
        // first.
        QTest::newRow("model in the name") << QList<ServiceInfo>{found("Kitchen", "10.0.0.2"), found("DAC-X1 Den", "10.0.0.3")}
                                           << "" << "10.0.0.3";
        // Nothing here contains the model; the Bluetooth name alone decides.
        QTest::newRow("by Bluetooth name") << QList<ServiceInfo>{found("Study Box", "10.0.0.4")} << "Study Box" << "10.0.0.4";
        // Neither entry matches DAC-X1 and no Bluetooth name is given, so the choice falls to the
        // one entry that looks like a DAC at all, whatever the case of its name.
        QTest::newRow("the single likely DAC")
            << QList<ServiceInfo>{found("Kitchen", "10.0.0.2"), found("my dac", "10.0.0.5", "S7")} << "" << "10.0.0.5";
        // With two candidates of equal weight the answer is none, not the first, since a guess
        // could register the wrong device.
        QTest::newRow("two likely DACs: none")
            << QList<ServiceInfo>{found("dac one", "10.0.0.6"), found("Vessany WiFi", "10.0.0.7")} << "" << "";
        QTest::newRow("an unusable address is skipped")
            << QList<ServiceInfo>{found("DAC-X1", "0.0.0.0"), found("Kitchen", "10.0.0.2")} << "" << "";
    }
    void picksTheDiscoveredDac() {
        QFETCH(QList<ServiceInfo>, entries);
        QFETCH(QString, bleName);
        QFETCH(QString, picked);
        const auto entry = DacSetupLan::pickDiscovered(entries, "DAC-X1", bleName);
        // No pick is compared as an empty string, which is how the rows write it.
        QCOMPARE(entry ? entry->address : QString(), picked);
    }

    // After set-up the readiness wait tries the address read over Bluetooth first,
    // then entries named like the DAC, then the rest, each group in discovery order.
    void ordersWhatDiscoveryFound_data() {
        QTest::addColumn<QString>("knownHost");
        QTest::addColumn<QString>("bleName");
        QTest::addColumn<QStringList>("order");
        // The order is written as the last part of each address, so "3" stands for 10.0.0.3.
        QTest::newRow("nothing known: discovery order") << "" << "" << QStringList{"1", "2", "3", "4", "5", "6"};
        // 3 matches the address in spite of the blanks around it in the list; 2, 4 and 6 match
        // "dac-x1" by part of the name, by the name in another case and by the model; 1 and 5
        // remain.
        QTest::newRow("known address, then names, then the rest")
            << "10.0.0.3" << "Control DAC-X1" << QStringList{"3", "2", "4", "6", "1", "5"};
        QTest::newRow("a name alone") << "" << "ControlDAC-X1" << QStringList{"2", "4", "6", "1", "3", "5"};
        QTest::newRow("an address alone") << "10.0.0.5" << "" << QStringList{"5", "1", "2", "3", "4", "6"};
        // An address that isn't in the list moves nothing and adds no entry of its own.
        QTest::newRow("an address nobody announces") << "10.0.0.9" << "" << QStringList{"1", "2", "3", "4", "5", "6"};
    }
    void ordersWhatDiscoveryFound() {
        QFETCH(QString, knownHost);
        QFETCH(QString, bleName);
        QFETCH(QStringList, order);
        const QList<ServiceInfo> discovered{found("Kitchen", "10.0.0.1"),
                                            found("Den DAC-X1", "10.0.0.2"),
                                            found("Office", " 10.0.0.3 "),
                                            found("dac-x1", "10.0.0.4"),
                                            found("Hall", "10.0.0.5"),
                                            found("Box", "10.0.0.6", QStringLiteral("DAC-X1"))};  // by its model
        QStringList got;
        // The name is normalised and lower-cased before the call: "Control DAC-X1" goes in as
        // "dac-x1". Entries come back with their address as announced, so it is trimmed before its
        // fourth part is taken.
        for (const ServiceInfo& e : DacSetupLan::prioritize(discovered, knownHost, DacSetupLan::normalizeName(bleName).toLower()))
            got << e.address.trimmed().section(u'.', 3);
        QCOMPARE(got, order);
    }

    void resolvesTheModel() {
        // A model given explicitly wins over the name, once trimmed and put in upper case.
        QCOMPARE(DacSetupLan::resolveModel("Vessany X1 PRO", " dac-x2 "), QString("DAC-X2"));
        // The PRO variant also contains "X1", so it has to be told apart from the plain model on
        // the next line; case doesn't matter.
        QCOMPARE(DacSetupLan::resolveModel("Vessany x1 pro", ""), QString("DAC-X1 PRO"));
        QCOMPARE(DacSetupLan::resolveModel("Vessany X1", ""), QString("DAC-X1"));
        QCOMPARE(DacSetupLan::resolveModel("Unknown", ""), DacSetupLan::kDefaultModelName);
    }

    // Port 0 and an empty scheme stand for "not known" in this table and become nullopt at the
    // call. Without a port 443 is stored, with the scheme left open, whereas port 80 implies http.
    void registersWithThePortAndSchemeItKnows_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("storedPort");
        QTest::addColumn<QString>("storedScheme");
        QTest::newRow("as it answered") << "192.168.1.10" << 8443 << "https" << 8443 << "https";
        QTest::newRow("no port: 443, no scheme") << "192.168.1.10" << 0 << "" << 443 << "";
        QTest::newRow("port 80: http") << " 192.168.1.10 " << 80 << "" << 80 << "http";
    }
    void registersWithThePortAndSchemeItKnows() {
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QString, scheme);
        QFETCH(int, storedPort);
        QFETCH(QString, storedScheme);
        Registration r(m_clock);
        const BleDevice device = r.central.addPeripheral("AA:01", "Control DAC-X1").device;
        const auto entry = QCoro::waitFor(r.registrar.registerDevice(
            device, address, "", port ? std::optional<int>(port) : std::nullopt,
            scheme.isEmpty() ? std::nullopt : std::optional<QString>(scheme), "Home"));
        QVERIFY(entry);
        // The third row passes the address with blanks around it; it is stored trimmed.
        QCOMPARE(entry->address, QString("192.168.1.10"));
        QCOMPARE(entry->name, QString("DAC-X1"));
        QVERIFY(r.plugin.calls.isEmpty());  // a usable address needs no discovery
        const auto records = r.store.getConfiguredDeviceInfos();
        QVERIFY(records && records->size() == 1);
        const QJsonObject record = records->first();
        QCOMPARE(record.value("netRemotePort").toInt(), storedPort);
        // A missing key also reads as an empty string, so for the row without a scheme this holds
        // whether the key is absent or empty.
        QCOMPARE(record.value("netRemoteScheme").toString(), storedScheme);
        QCOMPARE(record.value("bleRemoteId").toString(), QString("AA:01"));
        QCOMPARE(record.value("ssid").toString(), QString("Home"));
    }

    void withoutAnAddressItLooksAndOtherwiseStoresNothing() {
        Registration r(m_clock);
        const BleDevice device = r.central.addPeripheral("AA:02", "").device;

        // A QCoro task runs from the call up to its first suspension, so the discovery time-out is
        // already pending when the clock is advanced. Waiting for the task first would hang, as
        // nothing else moves the clock.
        auto none = r.registrar.registerDevice(device, std::nullopt, "DAC-X1", std::nullopt, std::nullopt, "Home");
        m_clock.advance(DacSetupDeviceRegistrar::kDiscoveryTimeoutMs);
        QVERIFY(!QCoro::waitFor(none));
        QVERIFY(r.prefs.value("dac_configured_devices").isNull());

        auto task = r.registrar.registerDevice(device, QString("0.0.0.0"), "DAC-X1", std::nullopt, std::nullopt, "Home");
        r.plugin.resolve("DAC-X1 Den", {"10.0.0.3"}, 80, {}, "_undok._tcp");
        const auto entry = QCoro::waitFor(task);
        QVERIFY(entry);
        QCOMPARE(entry->address, QString("10.0.0.3"));
        // No port was passed in, so this one comes from the announcement.
        QCOMPARE(entry->port, qint64(80));
        QCOMPARE(entry->name, QString("DAC-X1"));  // no Bluetooth name: the model
        // One record for two calls: the first left nothing behind.
        QCOMPARE(r.store.getConfiguredDeviceInfos()->size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDacSetupLan)
#include "tst_dac_setup_lan.moc"
