#include "api_test_probes.h"
#include "dac_loopback_link.h"
#include <QCoroTask>
#include <QTest>

namespace {
const QString kRefreshTunnel = QStringLiteral("netRemote.platform.tunnel.app");
const QString kRefreshModes = QStringLiteral("netRemote.sys.caps.validModes");

FakeNetRemoteDac::ListItem refreshInput(qint64 key, const QString& label) {
    return {key, {{"id", QStringLiteral("<c8_array>%1</c8_array>").arg(label.toUpper())},
                  {"label", QStringLiteral("<c8_array>%1</c8_array>").arg(label)},
                  {"selectable", "<u8>1</u8>"}}};
}

QList<int> refreshAscii(int command, const QString& text) {
    QList<int> bytes{command};
    for (QChar c : text) bytes << c.unicode();
    return bytes;
}
}  // namespace

// The DAC provider's playback refresh, its polls, the undok browse at start-up
// and the identity it saves, over a fake DAC on loopback and the fake clock.
class TestDacPlaybackRefresh : public QObject, protected DacLoopbackLink {
    Q_OBJECT
    ServiceInfo m_entry;

    // GET_MULTIPLE requests, as the number of nodes each asked for.
    QList<int> multipleSizes() const {
        QList<int> sizes;
        for (const RecordedRequest& r : m_dac->http().requests("/fsapi/GET_MULTIPLE"))
            sizes << r.query.allQueryItemValues("node").size();
        return sizes;
    }
    int playbackReads() const {
        int n = 0;
        for (const RecordedRequest& r : m_dac->http().requests("/fsapi/GET_MULTIPLE"))
            n += r.query.allQueryItemValues("node").contains("netRemote.play.info.name");
        return n;
    }
    int positionReads() const {
        int n = 0;
        for (const RecordedRequest& r : m_dac->http().requests("/fsapi/GET_MULTIPLE"))
            n += r.query.allQueryItemValues("node") == QStringList{"netRemote.play.position"};
        return n;
    }
    void connectAndSettle() {
        QVERIFY(QCoro::waitFor(m_dacs->link.connectToDevice(m_entry)));
        QVERIFY(advanceUntil([&] { return m_dac->tunnelCommands().size() == 4 && !m_dacs->playback.playbackRefreshing(); }));
    }

private slots:
    void init() {
        QVERIFY(startDacLink());
        m_dac->setList(kRefreshModes, {refreshInput(0, "USB"), refreshInput(3, "Bluetooth")});
        m_dac->setNodeValue("netRemote.sys.mode", "<u32>0</u32>");
        m_dac->setNodeValue("netRemote.sys.audio.mute", "<u8>2</u8>");
        m_dac->setNodeValue("netRemote.play.status", "<u8>2</u8>");
        m_dac->setNodeValue("netRemote.play.caps", "<u32>0</u32>");
        m_dac->setNodeValue("netRemote.play.info.name", "<c8_array>Blue in Green</c8_array>");
        m_dac->setNodeValue("netRemote.play.info.duration", "<u32>215</u32>");
        m_dac->setNodeValue("netRemote.play.info.graphicURI", "<c8_array>/art/cover.jpg?id=7</c8_array>");
        m_dac->setNodeValue("netRemote.play.position", "<u32>1500</u32>");
        m_dac->setNodeValue("netRemote.sys.info.friendlyName", "<c8_array>Desk</c8_array>");
        saveDacRecords({QJsonObject{{"name", "DAC-X1"}, {"address", m_dac->host()}, {"port", 80}, {"netRemotePort", 80}, {"fsapiPath", "/fsapi"},
                        {"model", "DAC-X1"}, {"bleRemoteId", "AA:BB"}}});
        QCoro::waitFor(m_dacs->link.loadConfiguredDevices());
        m_entry = ServiceInfo({}, "DAC-X1", "_vsnctrl._tcp", m_dac->host(), m_dac->host(), 0, QStringLiteral("DAC-X1"));
    }
    void cleanup() {
        m_dacs.reset();
        QVERIFY(repliesUnwound());  // cancelled polls unwind before the DAC goes
        m_dac.reset();
    }

    // After connecting: the playback nodes in three requests, then the four
    // tunnel queries one at a time, each written after the report of the one before.
    void connectReadsTheNodesThenTheTunnelOneQueryAtATime() {
        m_dac->setTunnelReport(100, {100, 'P', 'C', 'M', 0x00, 0x00, 0xAC, 0x44});
        m_dac->setTunnelReport(101, {101, 2});
        m_dac->setTunnelReport(102, refreshAscii(102, "DAC-X1 Pro V2.1"));
        m_dac->setTunnelReport(103, {103, 1, 44});
        connectAndSettle();
        const QList<int> sizes = multipleSizes();
        const qsizetype first = sizes.indexOf(6);
        QVERIFY2(first >= 0 && sizes.mid(first, 3) == (QList<int>{6, 6, 5}), qPrintable(QString::number(sizes.size())));
        QCOMPARE(m_dac->tunnelCommands(), (QList<int>{100, 101, 102, 103}));
        const DacPlaybackState& s = m_dacs->link.playbackState();
        QCOMPARE(s.title, std::optional<QString>("Blue in Green"));
        QCOMPARE(s.durationMs, std::optional<qint64>(215000));
        QCOMPARE(s.sourceLabel, std::optional<QString>("USB"));
        QVERIFY(!s.muted);  // only 1 is muted
        QVERIFY(!s.can(DacPlaybackState::kCapNext));
        QCOMPARE(s.artworkUrl, std::optional<QString>("http://" + m_dac->host() + "/art/cover.jpg?id=7"));
        QCOMPARE(s.audioInfo->compactLabel(), QString("44.1 kHz"));
        QCOMPARE(s.outputPort, std::optional(DacOutputPort::xlrAux));
        QCOMPARE(s.identity->modelName, QString("DAC-X1 Pro"));
        QCOMPARE(s.volumeDbLabel(), QString("-30 dB"));
        QVERIFY(m_dacs->playback.positionPolling());  // playing
        // The reported identity went into the DAC's record, which kept its Bluetooth id.
        QTRY_COMPARE(m_dacs->link.configuredDeviceInfos().first().value("modelName").toString(), QString("DAC-X1 Pro"));
        const QJsonObject record = m_dacs->link.configuredDeviceInfos().first();
        QCOMPARE(record.value("firmwareVersion").toString(), QString("V2.1"));
        QCOMPARE(record.value("bleRemoteId").toString(), QString("AA:BB"));
        QCOMPARE(m_dacs->link.configuredDeviceInfos().size(), 1);
        QCOMPARE(m_dacs->link.connectedDevice()->attributes.value("dacModelName"), QString("DAC-X1 Pro"));
    }

    // Without reports each query waits its full 1200 ms before the next is written.
    void unansweredQueriesAreWrittenOneAfterAnother() {
        QVERIFY(QCoro::waitFor(m_dacs->link.connectToDevice(m_entry)));
        QList<qint64> writtenAt;
        QVERIFY(advanceUntil([&] {
            while (writtenAt.size() < m_dac->tunnelCommands().size()) writtenAt << m_clock.nowMs();
            return writtenAt.size() == 4;
        }));
        QCOMPARE(m_dac->tunnelCommands(), (QList<int>{100, 101, 102, 103}));
        for (int i = 1; i < 4; ++i) QVERIFY2(writtenAt[i] - writtenAt[i - 1] >= 1200, qPrintable(QString::number(writtenAt[i] - writtenAt[i - 1])));
        // The node values stay shown although no query was answered.
        QVERIFY(advanceUntil([&] { return !m_dacs->playback.playbackRefreshing(); }));
        QCOMPARE(m_dacs->link.playbackState().title, std::optional<QString>("Blue in Green"));
        QVERIFY(!m_dacs->link.playbackState().audioInfo);
    }

    // Every 5 s a full refresh while connected, the position every second while
    // something plays; neither after a disconnect.
    void pollsWhileConnectedOnly() {
        m_dac->setTunnelReport(100, {100, 'P', 'C', 'M', 0x00, 0x00, 0xAC, 0x44});
        m_dac->setTunnelReport(101, {101, 2});
        m_dac->setTunnelReport(102, refreshAscii(102, "DAC-X1 V1"));
        m_dac->setTunnelReport(103, {103, 1, 44});
        connectAndSettle();
        QVERIFY(m_dacs->playback.playbackPolling());
        const int reads = playbackReads(), positions = positionReads();
        QVERIFY(advanceUntil([&] { return playbackReads() >= reads + 2; }, 600));
        QVERIFY(positionReads() >= positions + 5);
        QCoro::waitFor(m_dacs->link.disconnectDevice());
        QVERIFY(!m_dacs->playback.playbackPolling());
        QVERIFY(!m_dacs->playback.positionPolling());
        QVERIFY(repliesEnded());
        const int after = playbackReads(), positionsAfter = positionReads();
        m_clock.advance(12000);
        QCOMPARE(openReplies(), 0);  // a read would be on its way from the step that set it off
        QCOMPARE(playbackReads(), after);
        QCOMPARE(positionReads(), positionsAfter);
    }

    // What the DAC says of itself is logged when it changes, not on every poll.
    void identityIsLoggedOnlyWhenItChanges() {
        m_dac->setTunnelReport(100, {100, 'P', 'C', 'M', 0x00, 0x00, 0xAC, 0x44});
        m_dac->setTunnelReport(101, {101, 2});
        m_dac->setTunnelReport(103, {103, 1, 44});
        m_dac->setNodeValue("netRemote.sys.info.version", "<c8_array>2.1</c8_array>");
        LogCapture log;
        const auto identityLines = [&log] { return log.lines().filter(QStringLiteral("DAC设备信息")); };
        connectAndSettle();
        const int reads = playbackReads();
        QVERIFY(advanceUntil([&] { return playbackReads() >= reads + 2; }, 600));
        QCOMPARE(identityLines().size(), 1);
        QVERIFY2(identityLines().at(0).endsWith("friendlyName=Desk, version=2.1, model=<未识别>, firmware=<未识别>"),
                 qPrintable(identityLines().at(0)));
        m_dac->setNodeValue("netRemote.sys.info.friendlyName", "<c8_array>DAC-X1 Pro V2.2</c8_array>");
        QVERIFY(advanceUntil([&] { return identityLines().size() == 2; }, 600));
        QVERIFY2(identityLines().at(1).contains("model=DAC-X1 Pro, firmware=V2.2"), qPrintable(identityLines().at(1)));
    }

    // A refresh asked for while one runs is refused; immediate ones asked meanwhile run once afterwards.
    void overlappingRefreshesQueueOnlyTheLatestReason() {
        QVERIFY(QCoro::waitFor(m_dacs->link.connectToDevice(m_entry)));
        QTRY_COMPARE(m_dac->tunnelCommands().size(), 1);  // the first refresh is past its node read
        QVERIFY(m_dacs->playback.playbackRefreshing());
        QVERIFY(!QCoro::waitFor(m_dacs->playback.refreshPlayback()));
        // The first refresh's read may still be on its way to the DAC on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(playbackReads(), 1, 30'000);
        const int before = playbackReads();
        m_dacs->playback.applyNetRemoteNotifies({{"netremote.sys.mode", qint64(3)}});  // asks for an immediate refresh
        m_dacs->playback.applyNetRemoteNotifies({{"netremote.sys.mode", qint64(0)}});
        QVERIFY(advanceUntil([&] { return !m_dacs->playback.playbackRefreshing() && playbackReads() > before; }));
        QVERIFY(advanceUntil([&] { return !m_dacs->playback.playbackRefreshing(); }));
        QCOMPARE(playbackReads(), before + 1);
    }

    // A switch confirmed by the DAC asks the tunnel for the new input's format, then refreshes.
    void aConfirmedSwitchQueriesTheFormatAndTheBluetoothState() {
        m_dac->setTunnelReport(100, {100, 'D', 'S', 'D', 0x00, 0x2B, 0x11, 0x00});
        m_dac->setNodeValue("netRemote.bluetooth.bmr.connectStatus", "<u8>2</u8>");
        connectAndSettle();
        QVERIFY(m_dacs->inputs.isBluetoothConnected() == std::optional(true));
        m_dac->setNodeValue("netRemote.bluetooth.bmr.connectStatus", "<u8>0</u8>");
        const int formatQueries = m_dac->tunnelCommands().count(100);
        bool done = false, switched = false;
        auto body = [&]() -> QCoro::Task<> {
            switched = co_await m_dacs->inputs.setSource(3);
            done = true;
        };
        auto task = body();
        QVERIFY(advanceUntil([&] { return done; }));
        QVERIFY(switched);
        QVERIFY(advanceUntil([&] { return m_dac->tunnelCommands().count(100) > formatQueries; }));
        QVERIFY(advanceUntil([&] { return m_dacs->inputs.isBluetoothConnected() == std::optional(false); }));
        QVERIFY(advanceUntil([&] { return m_dacs->link.playbackState().audioInfo && !m_dacs->link.playbackState().audioInfo->stale; }));
        QCOMPARE(m_dacs->link.playbackState().sourceLabel, std::optional<QString>("Bluetooth"));
        QCOMPARE(m_dacs->link.playbackState().audioInfo->compactLabel(), QString("DSD64"));
    }

    // Start-up browses "_undok._tcp" once and reaches the DAC at the address it announces.
    void startUpConnectsAtTheAnnouncedAddress() {
        saveDacRecords({QJsonObject{{"name", "DAC-X1"}, {"address", "10.255.255.1"}, {"netRemotePort", 80}, {"fsapiPath", "/fsapi"}, {"model", "DAC-X1"}}});
        int browses = 0;
        const QString host = m_dac->host();
        m_dacs->link.setUndokDiscovery([&browses, host]() -> QCoro::Task<Expected<QList<ServiceInfo>, QString>> {
            ++browses;
            co_return Expected<QList<ServiceInfo>, QString>::success(
                {ServiceInfo({{"commonIp", host}}, "DAC-X1", "_undok._tcp", host, host, 8443, std::nullopt)});
        });
        auto first = m_dacs->link.initialize();
        auto second = m_dacs->link.initialize();
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QCOMPARE(browses, 1);
        QVERIFY(m_dacs->link.isConnected());
        QCOMPARE(m_dacs->link.connectedDevice()->address, host);
        QCOMPARE(m_dacs->link.connectedDevice()->port, 80);  // the record's NetRemote port, not the announced one
        QCOMPARE(m_dacs->link.connectedDevice()->attributes.value("dacConfigured"), QString("true"));
    }

    // Back in front after being minimised, a connected DAC gets a new notification session.
    void returningToTheForegroundRecreatesTheSession() {
        QVERIFY(QCoro::waitFor(m_dacs->link.connectToDevice(m_entry)));
        const int sessions = m_dac->createSessionCount();
        const int timers = m_clock.activeTimerCount();
        const qsizetype replies = openReplies();
        m_dacs->notifies.setAppForeground(true);  // never left: nothing
        // A new session would start at once, its reachability probe timed on the clock.
        QCOMPARE(m_clock.activeTimerCount(), timers);
        QCOMPARE(openReplies(), replies);
        m_dacs->notifies.setAppForeground(false);
        m_dacs->notifies.setAppForeground(true);
        QTRY_COMPARE(m_dac->createSessionCount(), sessions + 1);
        QVERIFY(advanceUntil([&] { return m_dacs->notifies.isRunning() && !m_dacs->notifies.recoveryFailed(); }));
    }
};

QTEST_MAIN(TestDacPlaybackRefresh)
#include "tst_dac_playback_refresh.moc"
