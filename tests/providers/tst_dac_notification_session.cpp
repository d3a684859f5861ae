#include "dac_loopback_link.h"
#include <QCoroTask>
#include <QNetworkReply>
#include <QTest>

namespace {
const QString kSessionTunnel = QStringLiteral("netRemote.platform.tunnel.app");
}

// The DAC provider's notification long poll and the tunnel's confirming reads, over a fake DAC on loopback.
class TestDacNotificationSession : public QObject, protected DacLoopbackLink {
    Q_OBJECT
    ServiceInfo m_entry;

    // Every tunnel write so far; the connection's own playback refreshes write their queries among them.
    QStringList tunnelValues() const {
        QStringList out;
        for (const auto& call : m_dac->sets(kSessionTunnel)) out << call.values.join(u',');
        return out;
    }
    // Whether `first` was written and `second` right after it.
    bool writtenInTurn(const QString& first, const QString& second) const {
        const QStringList v = tunnelValues();
        const qsizetype at = v.lastIndexOf(first);
        return at >= 0 && v.value(at + 1) == second;
    }

private slots:
    void init() {
        QVERIFY(startDacLink());
        const QJsonObject record{{"name", "DAC-X1"}, {"address", m_dac->host()}, {"port", 80}, {"netRemotePort", 80},
                                 {"fsapiPath", "/fsapi"}, {"model", "DAC-X1"}};
        saveDacRecords({record});
        QCoro::waitFor(m_dacs->link.loadConfiguredDevices());
        m_entry = ServiceInfo({}, "DAC-X1", "_undok._tcp", m_dac->host(), m_dac->host(), 0, QStringLiteral("DAC-X1"));
        QVERIFY(QCoro::waitFor(m_dacs->link.connectToDevice(m_entry)));
        QVERIFY(m_dacs->notifies.isRunning());
        QTRY_COMPARE(m_dac->notifyCount(), 1);
    }
    void cleanup() {
        m_dacs.reset();
        QVERIFY(repliesUnwound());  // cancelled polls unwind before the DAC goes
        m_dac.reset();
    }

    // An idle connection keeps nothing per poll: a hundred polls and many
    // refreshes later the client holds no more replies, the clock no more
    // timers and the provider no more objects than after the first few.
    void anIdleConnectionHoldsNothingPerPoll() {
        m_dac->setTunnelReport(100, {100, 'P', 'C', 'M', 0x00, 0x00, 0xAC, 0x44});
        m_dac->setTunnelReport(103, {103, 1, 44});
        const auto replies = [&] { return m_network.findChildren<QNetworkReply*>().size(); };
        const auto objects = [&] { return m_dacs->childCount(); };
        // Half a poll spacing a turn: the loopback answers between turns.
        const auto pollUntil = [&](int count) {
            return QTest::qWaitFor([&] {
                if (m_dac->notifyCount() >= count) return true;
                m_clock.advance(125);
                return false;
            }, 60'000);
        };
        QVERIFY(pollUntil(8));
        const qsizetype objectsEarly = objects();
        const int timersEarly = m_clock.activeTimerCount();
        QVERIFY(pollUntil(120));
        QVERIFY(m_dac->sets(kSessionTunnel).size() >= 8);  // the 5 s refreshes ran meanwhile
        // At most the poll and one refresh read are in flight at any moment.
        QVERIFY2(replies() <= 2, qPrintable(QString::number(replies())));
        QVERIFY2(m_clock.activeTimerCount() <= timersEarly + 2, qPrintable(QString::number(m_clock.activeTimerCount())));
        QCOMPARE(objects(), objectsEarly);
        QVERIFY(m_dacs->link.isConnected());
    }

    void recoversAtOnceOn404AfterTwoFailuresAndGivesUpTheThirdTime() {
        // Queued at once, so no good poll comes between them.
        m_dac->queueNotifyStatus(404);  // a recovery at once
        m_dac->queueNotifyStatus(500);  // one failure is not yet one
        m_dac->queueNotifyStatus(500);  // the second is
        m_dac->queueNotifyStatus(404);  // the third recovery without a good poll gives up
        QVERIFY(advanceUntil([&] { return m_dacs->notifies.recoveryFailed(); }, 400));
        QCOMPARE(m_dac->notifyCount(), 5);
        QCOMPARE(m_dac->createSessionCount(), 3);
        QCOMPARE(m_dacs->link.errorText(), DacNotifySession::kRecoveryFailedMessage);
        QVERIFY(advanceUntil([&] { return !m_dacs->notifies.isRunning(); }));
        m_clock.advance(5000);
        QCOMPARE(openReplies(), 0);  // a poll would be on its way from the step that set it off
        QCOMPARE(m_dac->notifyCount(), 5);
    }

    void aGoodPollResetsTheFailureCount() {
        m_dac->queueNotifyStatus(500);
        m_dac->queueNotifies({{"netRemote.play.status", "<u8>2</u8>"}});
        m_dac->queueNotifyStatus(500);
        QVERIFY(advanceUntil([&] { return m_dac->notifyCount() == 5; }));
        QCOMPARE(m_dac->createSessionCount(), 1);
        QVERIFY(m_dacs->link.playbackState().isPlaying());
    }

    void aVolumeSettingIsConfirmedByTheTunnelsOwnRead() {
        bool done = false, confirmed = false;
        auto body = [&]() -> QCoro::Task<> {
            confirmed = co_await m_dacs->volume.setVolume(m_entry, 50);
            done = true;
        };
        auto setting = body();
        QVERIFY(advanceUntil([&] { return tunnelValues().contains("67") && tunnelValues().contains("04012c"); }));
        QVERIFY(tunnelValues().indexOf("04012c") < tunnelValues().lastIndexOf("67"));
        m_dac->queueNotifies({{"netRemote.platform.tunnel.app", "<u8>103</u8><u8>1</u8><u8>44</u8>"}});
        QVERIFY(advanceUntil([&] { return done; }));
        QVERIFY(confirmed);
        QCOMPARE(m_dacs->link.playbackState().volumeDbLabel(), QString("-30 dB"));
        QCOMPARE(m_dacs->volume.volumeSource(), std::optional(DacDeviceProvider::ValueSource::notifyConfirmed));
    }

    void anOutputPortTheDacDoesNotConfirmIsPutBack_data() {
        QTest::addColumn<int>("answer");  // the port the DAC reports back; -1: no report
        QTest::addColumn<int>("shown");
        // The DAC says where it is now: that is shown, not the port shown before.
        QTest::newRow("another port") << int(DacOutputPort::xlrAux) << int(DacOutputPort::xlrAux);
        QTest::newRow("no report") << -1 << int(DacOutputPort::xlr);
    }
    void anOutputPortTheDacDoesNotConfirmIsPutBack() {
        QFETCH(int, answer);
        QFETCH(int, shown);
        m_dac->queueNotifies({{"netRemote.platform.tunnel.app", "<u8>101</u8><u8>0</u8>"}});
        QVERIFY(advanceUntil([&] { return m_dacs->link.playbackState().outputPort.has_value(); }));
        bool done = false, confirmed = true;
        auto body = [&]() -> QCoro::Task<> {
            confirmed = co_await m_dacs->inputs.setOutputPort(DacOutputPort::aux);
            done = true;
        };
        auto setting = body();
        QCOMPARE(m_dacs->link.playbackState().outputPort, std::optional(DacOutputPort::aux));  // shown at once
        // The setting and its confirming query are one tunnel operation: nothing between them.
        QVERIFY(advanceUntil([&] { return writtenInTurn("0201", "65"); }));
        if (answer >= 0)
            m_dac->queueNotifies({{"netRemote.platform.tunnel.app", QStringLiteral("<u8>101</u8><u8>%1</u8>").arg(answer)}});
        QVERIFY(advanceUntil([&] { return done; }));
        QVERIFY(!confirmed);
        QCOMPARE(m_dacs->link.playbackState().outputPort, std::optional(DacOutputPort(shown)));
    }

    void aBatchOfModeAndFormatReachesThePlaybackState() {
        m_dac->queueNotifies({{"netRemote.platform.tunnel.app", "<u8>100</u8><u8>80</u8><u8>67</u8><u8>77</u8><u8>0</u8><u8>0</u8><u8>172</u8><u8>68</u8>"},
                              {"netRemote.sys.mode", "<u32>3</u32>"},
                              {"netRemote.play.info.name", "<c8_array>Song</c8_array>"}});
        QVERIFY(advanceUntil([&] { return m_dacs->link.playbackState().sourceId.has_value(); }));
        const DacPlaybackState& s = m_dacs->link.playbackState();
        QCOMPARE(s.sourceId, std::optional<qint64>(3));
        QCOMPARE(s.audioInfo->compactLabel(), QString("44.1 kHz"));
        QCOMPARE(s.title, std::optional<QString>("Song"));
        m_dac->queueNotifies({{"netRemote.sys.mode", "<u32>4294967295</u32>"}});
        QVERIFY(advanceUntil([&] { return !m_dacs->link.playbackState().sourceId.has_value(); }));
        QVERIFY(!m_dacs->link.playbackState().title);
        QVERIFY(m_dacs->link.playbackState().audioInfo->stale);
    }
};

QTEST_MAIN(TestDacNotificationSession)
#include "tst_dac_notification_session.moc"
