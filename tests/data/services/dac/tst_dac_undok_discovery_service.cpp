/*
 * Checks that one discovery run returns the first matching announcer, ends empty at its time
 * limit, or passes on a start error. A fake plugin plays the DNS-SD browser: tests feed it
 * announcements through resolve() and read the starts and stops it logged, while the fake clock
 * decides when the limit is reached.
 */
#include "data/services/dac/dac_undok_discovery_service.h"
#include "fake_clock.h"
#include "fake_service_discovery_plugin.h"
#include <QTest>

// One discovery of "_undok._tcp" over a scripted DNS-SD browser on the fake clock.
class TestDacUndokDiscoveryService : public QObject {
    Q_OBJECT
    FakeClock m_clock;
    // The environment gets just a raw pointer, so the plugin has to outlive the discovery; init()
    // replaces it before each test.
    std::unique_ptr<FakeServiceDiscoveryPlugin> m_plugin;

    // Tests call discover() on the returned temporary, which is destroyed at the end of that
    // statement while the task runs on.
    DacUndokDiscoveryService service() {
        DiscoveryEnvironment env{m_clock};
        env.serviceDiscovery = m_plugin.get();
        return DacUndokDiscoveryService(env);
    }

private slots:
    void init() { m_plugin = std::make_unique<FakeServiceDiscoveryPlugin>(); }

    void answersTheFirstAnnouncerOnly() {
        auto task = service().discover();
        m_plugin->resolve("Player", {"192.168.1.5"}, 5000);  // another service type
        m_plugin->resolve("DAC-X1 Living", {"192.168.1.30"}, 80, {"sn=D1"}, "_undok._tcp");
        m_plugin->resolve("DAC-X1 Study", {"192.168.1.31"}, 80, {"sn=D2"}, "_undok._tcp");
        const auto found = QCoro::waitFor(task);
        QVERIFY(found);
        QCOMPARE(found->size(), 1);
        QCOMPARE(found->first().name, QString("DAC-X1 Living"));
        QCOMPARE(found->first().address, QString("192.168.1.30"));
        QCOMPARE(found->first().type, QString("_undok._tcp"));
        // One start and one stop: the scan is also ended when an answer arrives early.
        QCOMPARE(m_plugin->calls, (QStringList{"start:_undok._tcp", "stop:_undok._tcp"}));
    }

    void endsEmptyAfterItsTimeOutAndStopsTheScanner() {
        auto task = service().discover(1800);
        m_clock.advance(1799);
        QVERIFY(!task.isReady());
        m_clock.advance(1);
        const auto found = QCoro::waitFor(task);
        // Finding nobody is a success with an empty list, distinct from the error of a failed
        // start.
        QVERIFY(found);
        QVERIFY(found->isEmpty());
        QCOMPARE(m_plugin->calls.last(), QString("stop:_undok._tcp"));
    }

    void passesOnAFailedStart() {
        m_plugin->failStartWith = "Daemon not running";
        const auto found = QCoro::waitFor(service().discover());
        QVERIFY(!found);
        QCOMPARE(found.error(), QString("Daemon not running"));
    }
};

QTEST_GUILESS_MAIN(TestDacUndokDiscoveryService)
#include "tst_dac_undok_discovery_service.moc"
