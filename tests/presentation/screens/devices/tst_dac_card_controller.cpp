#include "dac_loopback_link.h"
#include "fake_devices_gateway.h"
#include "presentation/screens/devices/dac/dac_card_controller.h"
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

// One DAC card over the real DAC provider and a fake DAC on loopback.
class TestDacCardController : public QObject, protected DacLoopbackLink {
    Q_OBJECT
    FakeDevicesGateway m_world;  // the toasts the card shows
    std::unique_ptr<DevicesServices> m_services;
    std::unique_ptr<DacCardController> m_card;

private slots:
    void init() {
        m_world.toasts.clear();
        m_world.toastTimes.clear();
        m_prefs = std::make_unique<PreferencesPlugin>();
        // One client for the whole run: a read of the last test can still be
        // unwinding inside it when the next test starts.
        if (!m_client) m_client = std::make_unique<DacNetRemoteClient>(m_network, m_clock);
        m_dacs = std::make_unique<DacLinkParts>(DacDeviceStateStore(*m_prefs), *m_client, m_clock);
        m_dac = std::make_unique<FakeNetRemoteDac>();
        QVERIFY(m_dac->start());
        m_card = std::make_unique<DacCardController>();
        DevicesServices::Parts parts;
        parts.dacProvider = &m_dacs->link;
        parts.dacVolume = &m_dacs->volume;
        m_services = m_world.services(m_clock, parts);
        m_card->setServices(m_services.get());
        m_card->setName("Study DAC-ZOD1");
        m_card->setAddress(m_dac->host());
        m_card->setPort(80);
        m_card->setModel("DAC-ZOD1");
        m_card->setAttributes({{"dacConfigured", true}, {"dacDisplayAlias", "Study"}});
    }
    void cleanup() {
        // A test can end with an exchange still waiting on the DAC or the clock:
        // let it end before its client and provider go.
        m_dac.reset();
        for (int i = 0; i < 5; ++i) {
            m_clock.advance(10'000);
            QCoreApplication::processEvents();
        }
        m_card.reset();
        m_services.reset();
        m_dacs.reset();
        m_dac.reset();
    }

    void readsTheEntryAndTheService() {
        QCOMPARE(m_card->displayName(), QStringLiteral("Study"));
        QCOMPARE(m_card->status(), QStringLiteral("configured"));  // any attribute value by its text
        QVERIFY(!m_card->connected());
        QCOMPARE(m_card->volumeLabel(), QStringLiteral("-30 dB"));
        QVERIFY(QCoro::waitFor(m_dacs->link.connectToDevice(m_card->entry())));
        QVERIFY(m_card->connected());
    }

    void aDragSendsOnceAtItsEnd() {
        QVERIFY(QCoro::waitFor(m_dacs->link.connectToDevice(m_card->entry())));
        m_card->beginVolumeDrag(50);
        m_card->updateVolumeDrag(72.4);
        m_card->updateVolumeDrag(140);
        QCOMPARE(m_card->volume(), 100.0);
        QCOMPARE(m_card->volumeLabel(), QStringLiteral("0 dB"));
        QVERIFY(m_dac->sets().isEmpty());
        m_card->endVolumeDrag(80);
        QVERIFY(!m_card->dragging());
        // One volume write ("0400" and the level); the tunnel's confirming read ("04012c") may follow it.
        const auto volumeWrites = [this] {
            QStringList out;
            for (const auto& set : m_dac->sets("netRemote.platform.tunnel.app"))
                if (!set.values.isEmpty() && set.values.first().startsWith(u"0400")) out << set.values.first();
            return out;
        };
        QTRY_COMPARE(volumeWrites(), QStringList{"040078"});  // 80 % = 120
    }

    void failuresToastTheServiceTextOrTheFallback_data() {
        QTest::addColumn<bool>("mute");
        QTest::addColumn<bool>("dacAway");
        QTest::addColumn<QString>("toast");
        QTest::newRow("volume unconfirmed") << false << false << DacCardController::kVolumeFailed;
        // The service's reason, in the user's language (English here).
        const QString away = "DAC temporarily unreachable. Please make sure phone and device are on the same Wi-Fi and "
                             "try again";
        QTest::newRow("volume, DAC away") << false << true << away;
        QTest::newRow("mute, DAC away") << true << true << away;
    }
    void failuresToastTheServiceTextOrTheFallback() {
        QFETCH(bool, mute);
        QFETCH(bool, dacAway);
        QFETCH(QString, toast);
        if (dacAway) m_dac->stop();
        if (mute) {
            m_card->toggleMute();
        } else {
            m_card->beginVolumeDrag(50);
            m_card->endVolumeDrag(30);
        }
        // An unconfirmed setting waits out the tunnel's confirming read on the fake clock.
        QTRY_VERIFY([&] {
            m_clock.advance(100);
            return !m_world.toasts.isEmpty();
        }());
        QCOMPARE(m_world.toasts.size(), 1);
        QCOMPARE(m_world.toasts.first(), toast);
        QCOMPARE(m_world.toastTimes.first(), qint64(2000));
        QCOMPARE(m_card->volume(), 50.0);
        QVERIFY(!m_card->muted());
    }

    void nothingReactsWhileTheServiceConnects() {
        auto attempt = m_dacs->link.connectToDevice(m_card->entry());
        QVERIFY(m_card->connecting());
        m_card->beginVolumeDrag(10);
        m_card->endVolumeDrag(10);
        m_card->toggleMute();
        QVERIFY(!m_card->dragging());
        QVERIFY(QCoro::waitFor(std::move(attempt)));
        QVERIFY(repliesEnded());
        // The connection's own tunnel queries may go out by now; no volume or mute was sent.
        QVERIFY(m_dac->sets("netRemote.sys.audio.mute").isEmpty());
        for (const auto& set : m_dac->sets("netRemote.platform.tunnel.app"))
            QVERIFY2(!set.values.value(0).startsWith(u"04"), qPrintable(set.values.value(0)));
        QVERIFY(m_world.toasts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDacCardController)
#include "tst_dac_card_controller.moc"
