/*
 * Drives the DAC provider against fake DACs on loopback and checks both sides: what the provider
 * shows and what the DAC was sent. init() starts the link, stores one record and loads it; a test
 * then connects and works through the link, volume, inputs and playback parts, which share one
 * connection and one error text. Commands are coroutines, so a test can start several, feed in
 * reports while they are pending and collect the results afterwards. Time limits run on the fake
 * clock, so a test that needs one to expire has to advance it.
 */
#include "core/async/async_latch.h"
#include "dac_loopback_link.h"
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kDacTunnel = QStringLiteral("netRemote.platform.tunnel.app");
const QString kDacMute = QStringLiteral("netRemote.sys.audio.mute");
const QString kDacModes = QStringLiteral("netRemote.sys.caps.validModes");
const QString kDacMode = QStringLiteral("netRemote.sys.mode");

// One entry of the input list as the DAC sends it: the values are XML fragments, and the id is the
// label in upper case.
FakeNetRemoteDac::ListItem dacInput(qint64 key, const QString& label) {
    return {key, {{"id", QStringLiteral("<c8_array>%1</c8_array>").arg(label.toUpper())},
                  {"label", QStringLiteral("<c8_array>%1</c8_array>").arg(label)},
                  {"selectable", "<u8>1</u8>"}}};
}

// The port is written to both port fields, so an entry that names no port of its own can take it
// from the record.
QJsonObject dacProviderRecord(const QString& name, const QString& address, int port = 80) {
    return {{"name", name}, {"address", address}, {"port", port}, {"netRemotePort", port}, {"fsapiPath", "/fsapi"}, {"model", "DAC-X1"}};
}

// Port 0 means the entry names none, and the connection then uses the stored record's port.
ServiceInfo dacProviderEntry(const QString& name, const QString& address, qint64 port = 0) {
    return ServiceInfo({}, name, "_vsnctrl._tcp", address, address, port, QStringLiteral("DAC-X1"));
}
}  // namespace

// The DAC provider over fake DACs on loopback, on the fake clock.
class TestDacDeviceProvider : public QObject, protected DacLoopbackLink {
    Q_OBJECT

    template <class T>
    T run(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }
    // Waiting runs a nested event loop, which lets the fake DAC on the same thread answer in the
    // meantime. This overload serves tasks without a result.
    void run(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

    ServiceInfo connectedEntry() {
        const ServiceInfo entry = dacProviderEntry("DAC-X1", m_dac->host());
        // QVERIFY contains a bare return, which would not compile in a function returning a value,
        // so it sits in a lambda. A failure is still recorded, but the entry is returned and the
        // caller carries on.
        [&] { QVERIFY(run(m_dacs->link.connectToDevice(entry))); }();
        return entry;
    }
    // The tunnel's volume settings (0x04 …), without the queries of the connection's playback refreshes.
    QStringList volumeWrites() const {
        QStringList out;
        // The tunnel node carries other commands as well, so the writes are picked by their first
        // byte. value(0) gives an empty string for a call without values, which the prefix test
        // then drops.
        for (const auto& call : m_dac->sets(kDacTunnel))
            if (call.values.value(0).startsWith("04")) out << call.values;
        return out;
    }
    // The connection's own reads are through the request chain once its
    // playback refresh has written its first tunnel query (it then waits for
    // the report) and the Bluetooth refresh's last read has come back.
    void waitForIdleRequestChain() {
        // Polls with the event loop running, as the reads being waited for need it. On a timeout
        // the macro returns from this helper alone, and the calling test goes on with the failure
        // recorded.
        QTRY_VERIFY(m_dac->tunnelCommands().contains(100) && m_dac->listRequestCount("netRemote.bluetooth.connectedDevices") > 0 &&
                    openReplies() == 0);
    }
    // A confirming read that answers what was asked.
    void confirmEveryVolume() {
        // Replaces the read that follows a volume write. Without it the provider waits for a
        // report that the fake DAC does not send, and the setting is rolled back once its time
        // runs out.
        m_dacs->volume.setTunnelVolumeQuery([](DacNetRemoteTarget, int expected) -> QCoro::Task<std::optional<int>> {
            co_return expected;
        });
    }

    // Connected to a DAC offering three inputs two a page, on USB and playing a track.
    void connectOnUsb() {
        // The list and the mode must be in place before connecting, because the inputs are read at
        // that point. The keys have a gap (0, 1, 3), so a key cannot be mistaken for a position in
        // the list.
        m_dac->setList(kDacModes, {dacInput(0, "USB"), dacInput(1, "Bluetooth"), dacInput(3, "Coaxial")}, 2);
        m_dac->setNodeValue(kDacMode, "<u32>0</u32>");
        connectedEntry();
        QTRY_COMPARE(m_dacs->inputs.sourceModes().size(), 3);
        // The track title is there so that a later test can see whether a switch kept or cleared
        // it.
        m_dacs->playback.applyNetRemoteNotifies({{"netremote.sys.mode", qint64(0)}, {"netremote.play.info.name", QStringLiteral("Blue in Green")}});
        QCOMPARE(m_dacs->link.playbackState().sourceLabel, std::optional<QString>("USB"));
    }

private slots:
    void init() {
        // Each test gets a new link. The record has to be saved before loadConfiguredDevices(),
        // which reads it.
        QVERIFY(startDacLink());
        saveDacRecords({dacProviderRecord("DAC-X1", m_dac->host())});
        run(m_dacs->link.loadConfiguredDevices());
    }
    void cleanup() {
        // The provider goes before the DAC it talks to, and the check for unfinished replies comes
        // after both.
        m_dacs.reset();
        m_dac.reset();
        QVERIFY(repliesUnwound());  // reads the connection started unwind before their client goes
    }

    void connectsThroughTheRecordAndReusesTheConnection() {
        QSignalSpy changed(&m_dacs->link, &DacDeviceProvider::changed);
        // No port on the entry: the record's NetRemote port is used.
        const ServiceInfo entry = dacProviderEntry("DAC-X1", m_dac->host(), 0);
        QVERIFY(run(m_dacs->link.connectToDevice(entry)));
        QVERIFY(m_dacs->link.isConnected());
        QVERIFY(!m_dacs->link.isConnecting());
        QVERIFY(m_dacs->link.hasSession());
        QCOMPARE(m_dacs->link.sessionId(), std::optional<QString>("1837462910"));
        QCOMPARE(m_dacs->link.connectedDevice()->port, 80);
        QVERIFY(m_dacs->link.isConnectedTo(entry));
        QVERIFY(!m_dacs->link.isConnectedTo(dacProviderEntry("DAC-OTHER", "10.9.9.9")));
        QVERIFY(changed.count() >= 2);
        // The number of sessions is noted after the first connection, so the second call can be
        // shown to open none. It also has to succeed without a change signal, since nothing
        // visible changes.
        const int sessions = m_dac->createSessionCount();
        changed.clear();
        QVERIFY(run(m_dacs->link.connectToDevice(entry)));
        QCOMPARE(m_dac->createSessionCount(), sessions);
        QCOMPARE(changed.count(), 0);
    }

    void failedConnectionsLeaveTheProviderIdleWithAMessage_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("message");
        QTest::newRow("DAC gone") << "stopped" << DacDeviceProvider::kUnreachableMessage;
        QTest::newRow("no address anywhere") << "noAddress" << DacDeviceProvider::kMissingHostMessage;
        QTest::newRow("session refused") << "forbidden" << "DAC CREATE_SESSION failed: HTTP 403";
    }
    void failedConnectionsLeaveTheProviderIdleWithAMessage() {
        QFETCH(QString, scenario);
        QFETCH(QString, message);
        ServiceInfo entry = dacProviderEntry("DAC-X1", m_dac->host());
        if (scenario == "stopped") m_dac->stop();
        // The name has no stored record either, so there is nowhere to take a host from.
        if (scenario == "noAddress") entry = dacProviderEntry("DAC-Z9", "");
        // Port 443: the unreachable https:443 comes first, so the 403 of http:80 is the last failure.
        if (scenario == "forbidden") {
            // The DAC now expects another PIN than the one the client sends and answers the
            // session request with 403.
            m_dac->setPin("0000");
            entry.port = 443;
        }
        // Whatever the cause, the result is the same idle state: no connection, no attempt, no
        // session and no device. The scenarios differ just in the message.
        QVERIFY(!run(m_dacs->link.connectToDevice(entry)));
        QVERIFY(!m_dacs->link.isConnected());
        QVERIFY(!m_dacs->link.isConnecting());
        QVERIFY(!m_dacs->link.hasSession());
        QVERIFY(!m_dacs->link.connectedDevice());
        QCOMPARE(m_dacs->link.errorText(), message);
    }

    void switchingKeepsOnlyTheNewestAttempt() {
        FakeNetRemoteDac other;
        QVERIFY(other.start());
        // QCoro tasks start running when they are called, so both attempts are under way before
        // either is awaited. The second call makes the first one obsolete, and that one has to
        // finish with false instead of connecting late.
        auto first = m_dacs->link.connectToDevice(dacProviderEntry("DAC-X1", m_dac->host(), 80));
        auto second = m_dacs->link.connectToDevice(dacProviderEntry("DAC-Y2", other.host(), 80));
        QVERIFY(m_dacs->link.isConnecting());
        QVERIFY(!QCoro::waitFor(std::move(first)));
        QVERIFY(QCoro::waitFor(std::move(second)));
        QVERIFY(m_dacs->link.isConnectedTo(dacProviderEntry("DAC-Y2", other.host())));
        QVERIFY(!m_dacs->link.isConnecting());
    }

    void disconnectDuringAnAttemptWins() {
        auto attempt = m_dacs->link.connectToDevice(dacProviderEntry("DAC-X1", m_dac->host(), 80));
        // Naming another DAC changes nothing.
        run(m_dacs->link.disconnectDevice(dacProviderEntry("DAC-Y2", "10.9.9.9")));
        QVERIFY(m_dacs->link.isConnecting());
        // Without an entry the disconnect applies to whatever attempt is running. The attempt
        // itself then reports false, so its caller learns that it did not connect.
        run(m_dacs->link.disconnectDevice());
        QVERIFY(!QCoro::waitFor(std::move(attempt)));
        QVERIFY(!m_dacs->link.isConnected());
        QVERIFY(!m_dacs->link.isConnecting());
    }

    void reconnectsAfterTheDacComesBack() {
        const ServiceInfo entry = connectedEntry();
        run(m_dacs->link.disconnectDevice(entry));
        QVERIFY(!m_dacs->link.isConnected());
        const QString host = m_dac->host();
        m_dac->stop();
        QVERIFY(!run(m_dacs->link.connectToDevice(entry)));
        QCOMPARE(m_dacs->link.errorText(), DacDeviceProvider::kUnreachableMessage);
        m_dac = std::make_unique<FakeNetRemoteDac>();
        QVERIFY(m_dac->start(host.section('.', 3).toInt()));
        // A read that was under way when the old DAC went can be left without
        // an answer by the network stack; the client's own time limit ends it,
        // so the clock runs while the new connection waits behind it.
        auto again = m_dacs->link.connectToDevice(entry);
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            m_clock.advance(20);
            return again.isReady();
        }(), 60000);
        QVERIFY(run(std::move(again)));
        // The message left by the failed attempt is cleared by the successful one.
        QVERIFY(m_dacs->link.errorText().isEmpty());
    }

    void startUpConnectsTheNewestRecordWithAnAddress() {
        // The record without an address comes first and must be passed over, not end the search.
        // It still counts as configured, hence the 2 at the end.
        saveDacRecords({QJsonObject{{"name", "DAC-NOADDR"}}, dacProviderRecord("DAC-X1", m_dac->host())});
        // Both calls are started before either is awaited, so they overlap. The single session at
        // the end shows that they share one connection attempt.
        auto a = m_dacs->link.initialize();
        auto b = m_dacs->link.initialize();
        QCoro::waitFor(std::move(a));
        QCoro::waitFor(std::move(b));
        QVERIFY(m_dacs->link.isConnected());
        QCOMPARE(m_dacs->link.connectedDevice()->address, m_dac->host());
        QCOMPARE(m_dac->createSessionCount(), 1);
        QCOMPARE(m_dacs->link.configuredDeviceInfos().size(), 2);
    }

    void confirmedVolumeIsWrittenThroughTheTunnel_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<double>("shown");
        // The tunnel value counts down from full volume: raw = (100 - percent) × 6, sent as four
        // hex digits after 04. For 50 that is 300, or 012c.
        QTest::newRow("half") << 50.0 << "04012c" << 50.0;
        // The percentage is limited to 0 to 100 before it is converted, so 150 becomes 100 and raw
        // 0, and -5 becomes 0 and raw 600 (0258). The limited value is also the one shown.
        QTest::newRow("above range") << 150.0 << "040000" << 100.0;
        QTest::newRow("below range") << -5.0 << "040258" << 0.0;
    }
    void confirmedVolumeIsWrittenThroughTheTunnel() {
        QFETCH(double, percent);
        QFETCH(QString, hex);
        QFETCH(double, shown);
        const ServiceInfo entry = connectedEntry();
        confirmEveryVolume();
        QVERIFY(run(m_dacs->volume.setVolume(entry, percent)));
        QCOMPARE(volumeWrites().last(), hex);
        QCOMPARE(m_dacs->volume.volumePercent(), shown);
        QCOMPARE(m_dacs->volume.volumeSource(), std::optional(DacDeviceProvider::ValueSource::getUnverified));
    }

    void unconfirmedOrFailedVolumeIsRolledBack() {
        const ServiceInfo entry = connectedEntry();
        // No report answers the tunnel's confirming read: the setting is put back, without an error text.
        auto unanswered = m_dacs->volume.setVolume(entry, 80);
        // The polling moves the fake clock on by 100 at a time until the confirming read gives up;
        // in real time nothing would expire.
        QTRY_VERIFY([&] {
            m_clock.advance(100);
            return unanswered.isReady();
        }());
        QVERIFY(!run(std::move(unanswered)));
        // No volume was known before the setting, so the rollback returns to the 50 shown by
        // default and an empty raw value. The empty raw value is what tells this apart from a real
        // 50.
        QCOMPARE(m_dacs->volume.volumePercent(), 50.0);
        QVERIFY(!m_dacs->volume.volumeRaw());
        QVERIFY(m_dacs->link.errorText().isEmpty());
        // A refused write puts the display back and says why.
        confirmEveryVolume();
        // The confirming read now succeeds, so the refused write is the one possible cause of the
        // failure.
        m_dac->setSetStatuses(kDacTunnel, {"FS_FAIL"});
        QSignalSpy changed(&m_dacs->link, &DacDeviceProvider::changed);
        QVERIFY(!run(m_dacs->volume.setVolume(entry, 20)));
        QCOMPARE(m_dacs->volume.volumePercent(), 50.0);
        QVERIFY(!m_dacs->volume.volumeRaw());
        QVERIFY2(m_dacs->link.errorText().startsWith("DAC tunnel SET failed: "), qPrintable(m_dacs->link.errorText()));
        QVERIFY(changed.count() >= 2);  // shown at once, then restored
    }

    // The older volume node confirms a setting within its own rounding; anything else is the DAC's value.
    void legacyNodeReadingConfirms_data() {
        QTest::addColumn<int>("legacy");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("confirmed");
        QTest::newRow("exact") << 0 << 0 << 0;
        QTest::newRow("rounded step") << 128 << 300 << 300;   // 128 → 301.2 → 300
        QTest::newRow("one legacy step off") << 130 << 300 << 300;
        // 200 × 600 / 255 is 470.6, which comes out as 470. That is too far from 300 to be
        // rounding, so the DAC's own value is returned.
        QTest::newRow("other value") << 200 << 300 << 470;
        // 300 would convert to about 706, but the raw scale ends at 600, so the result is held
        // there.
        QTest::newRow("above range") << 300 << 600 << 600;
    }
    void legacyNodeReadingConfirms() {
        QFETCH(int, legacy);
        QFETCH(int, expected);
        QFETCH(int, confirmed);
        QCOMPARE(DacVolumeProvider::confirmedFromLegacy(legacy, expected), std::optional(confirmed));
        // With no reading there is nothing to confirm, and the expected value must not be passed
        // off as one.
        QCOMPARE(DacVolumeProvider::confirmedFromLegacy(std::nullopt, expected), std::nullopt);
    }
    void volumeIsConfirmedThroughTheOlderNode() {
        const ServiceInfo entry = connectedEntry();
        m_dacs->volume.setTunnelVolumeQuery(DacVolumeProvider::legacyNodeVolumeQuery(*m_client));
        m_dac->setNodeValue(DacVolumeProvider::kLegacyVolumeNode, "<u8>128</u8>");
        // 50 percent is raw 300, and the node's 128 converts to 301.2, close enough to confirm
        // 300. The value shown stays the exact 50.
        QVERIFY(run(m_dacs->volume.setVolume(entry, 50)));
        QCOMPARE(m_dacs->volume.volumePercent(), 50.0);
        // The DAC reports another volume: it is shown, and the setting is not confirmed.
        m_dac->setNodeValue(DacVolumeProvider::kLegacyVolumeNode, "<u8>200</u8>");
        // The call answers false although a volume is now known: the result says whether the
        // request took effect, while the raw value follows the DAC.
        QVERIFY(!run(m_dacs->volume.setVolume(entry, 50)));
        QCOMPARE(m_dacs->volume.volumeRaw(), std::optional(470));
    }

    void anOvertakenSettingKeepsNeitherItsWriteNorItsResult() {
        const ServiceInfo entry = connectedEntry();
        // The first write must be able to leave at once. Behind the connection's own reads it
        // would still be queued when the newer settings arrive, and the list of writes at the end
        // would be different.
        waitForIdleRequestChain();
        confirmEveryVolume();
        auto older = m_dacs->volume.setVolume(entry, 40);
        auto middle = m_dacs->volume.setVolume(entry, 45);
        auto newest = m_dacs->volume.setVolume(entry, 50);
        QCOMPARE(m_dacs->volume.volumePercent(), 50.0);  // the newest shows at once
        QVERIFY(!QCoro::waitFor(std::move(older)));
        QVERIFY(!QCoro::waitFor(std::move(middle)));
        QVERIFY(QCoro::waitFor(std::move(newest)));
        QCOMPARE(m_dacs->volume.volumePercent(), 50.0);
        // The first write was already on its way; the middle one was skipped at its turn.
        QCOMPARE(volumeWrites(), (QStringList{"040168", "04012c"}));
    }

    void lateEchoesOfOvertakenSettingsAreDropped() {
        const ServiceInfo entry = connectedEntry();
        waitForIdleRequestChain();
        // The confirming reads hang on this latch, which keeps the settings pending while reports
        // are fed in by hand. When it opens they return nothing, so a confirmation can come from a
        // report alone.
        auto gate = AsyncLatch::create();
        // A lambda cannot capture a member by its name, so the clock goes in through a local
        // reference.
        FakeClock& clock = m_clock;
        m_dacs->volume.setTunnelVolumeQuery([gate, &clock](DacNetRemoteTarget, int) -> QCoro::Task<std::optional<int>> {
            co_await AsyncLatch::wait(gate, clock, -1);
            co_return std::nullopt;
        });
        auto a = m_dacs->volume.setVolume(entry, 40);  // 360
        auto b = m_dacs->volume.setVolume(entry, 45);  // 330
        auto c = m_dacs->volume.setVolume(entry, 50);  // 300
        // Two writes are the most to expect, since the middle setting is skipped. By then the
        // newest one has gone out, so a report of 300 can be its answer.
        QTRY_VERIFY(volumeWrites().size() >= 2);
        m_dacs->volume.applyTunnelVolumeReport(360, false);
        m_dacs->volume.applyTunnelVolumeReport(330, false);
        QCOMPARE(m_dacs->volume.volumePercent(), 50.0);
        m_dacs->volume.applyTunnelVolumeReport(300, false);  // confirms the newest
        QCOMPARE(m_dacs->volume.volumeSource(), std::optional(DacDeviceProvider::ValueSource::notifyConfirmed));
        // The confirmation does not end the setting, because its read-back is still held at the
        // latch. Until that returns, a value from an overtaken setting is taken for an echo and
        // not for a change at the DAC.
        m_dacs->volume.applyTunnelVolumeReport(330, false);  // still a late echo
        QCOMPARE(m_dacs->volume.volumePercent(), 50.0);
        gate->open();
        QVERIFY(!QCoro::waitFor(std::move(a)));
        QVERIFY(!QCoro::waitFor(std::move(b)));
        // The read-back gave nothing, but a notification confirmed 300 meanwhile.
        QVERIFY(QCoro::waitFor(std::move(c)));
        // Once the setting is finished, 330 is the DAC's own change.
        m_dacs->volume.applyTunnelVolumeReport(330, false);
        QCOMPARE(m_dacs->volume.volumePercent(), 45.0);
    }

    void answeredQueryAlwaysWins() {
        connectedEntry();
        // No setting is pending here, so the value is accepted with the flag set as well as
        // without it, even across a jump from 120 to 600.
        QVERIFY(m_dacs->volume.acceptRemoteVolumeRaw(120, true));
        QVERIFY(m_dacs->volume.acceptRemoteVolumeRaw(600, false));
    }

    void muteWritesTheNodeAndKeepsTheStateOnFailure() {
        const ServiceInfo entry = connectedEntry();
        QVERIFY(run(m_dacs->volume.setMuted(entry, true)));
        QVERIFY(m_dacs->volume.muted());
        // Muting goes to a node of its own and not through the tunnel, which is why the error
        // below reads "DAC SET failed" without the word tunnel.
        QCOMPARE(m_dac->sets(kDacMute).last().values, QStringList{"1"});
        m_dac->setSetStatuses(kDacMute, {"FS_FAIL"});
        QVERIFY(!run(m_dacs->volume.setMuted(entry, false)));
        // The refused unmute leaves the switch where the DAC still is, so the display does not
        // claim sound that is not there.
        QVERIFY(m_dacs->volume.muted());
        QVERIFY2(m_dacs->link.errorText().startsWith("DAC SET failed: "), qPrintable(m_dacs->link.errorText()));
    }

    void commandsForAnUnreachableDacAnswerFalse() {
        m_dac->stop();
        // No connection was made beforehand. A command whose DAC cannot be reached has to end in
        // false and leave the displayed volume and mute state as they were.
        QVERIFY(!run(m_dacs->volume.setVolume(dacProviderEntry("DAC-X1", m_dac->host()), 30)));
        QVERIFY(!run(m_dacs->volume.setMuted(dacProviderEntry("DAC-X1", m_dac->host()), true)));
        QVERIFY(!m_dacs->volume.muted());
        QCOMPARE(m_dacs->volume.volumePercent(), 50.0);
    }

    void configuredMeansMarkedOrStored() {
        QVERIFY(m_dacs->link.isConfiguredDevice(dacProviderEntry("DAC-X1", m_dac->host())));
        ServiceInfo marked = dacProviderEntry("DAC-NEW", "10.1.1.1");
        QVERIFY(!m_dacs->link.isConfiguredDevice(marked));
        // The mark on the entry is enough by itself; no record is stored for this DAC. For the
        // other one the record alone decides, so removing it ends its configured state.
        marked.attributes.insert("dacConfigured", "true");
        QVERIFY(m_dacs->link.isConfiguredDevice(marked));
        run(m_dacs->link.removeConfiguredDevice(dacProviderEntry("DAC-X1", m_dac->host())));
        QVERIFY(!m_dacs->link.hasConfiguredDevices());
        QVERIFY(!m_dacs->link.isConfiguredDevice(dacProviderEntry("DAC-X1", m_dac->host())));
    }

    void aConnectedDacReportsItsIdentityAndBluetooth_data() {
        QTest::addColumn<QString>("receiverXml");  // empty: the DAC does not answer the node
        QTest::addColumn<QStringList>("deviceStates");  // the connected-devices list, empty: none
        // The result has three states: connected, not connected and not reported. An empty
        // optional must not be folded into false.
        QTest::addColumn<std::optional<bool>>("bluetooth");
        QTest::newRow("a device on its receiver") << "<u8>2</u8>" << QStringList() << std::optional(true);
        QTest::newRow("connecting, nobody in the list") << "<u8>1</u8>" << QStringList{"<u8>0</u8>"} << std::optional(false);
        // The receiver reports nobody, but the list outweighs it. The second device has to be
        // found as well, with its state given as text and padded with blanks.
        QTest::newRow("the list's second device, as text") << "<u8>0</u8>" << QStringList{"<u8>0</u8>", "<c8_array> 1 </c8_array>"}
                                                           << std::optional(true);
        QTest::newRow("only the list") << "" << QStringList{"<u8>1</u8>"} << std::optional(true);
        QTest::newRow("nothing reported") << "" << QStringList() << std::optional<bool>();
    }
    void aConnectedDacReportsItsIdentityAndBluetooth() {
        QFETCH(QString, receiverXml);
        QFETCH(QStringList, deviceStates);
        QFETCH(std::optional<bool>, bluetooth);
        // The version at the end is cut off, so the model name becomes "DAC-X1 Pro".
        m_dac->setNodeValue("netRemote.sys.info.friendlyName", "<c8_array>DAC-X1 Pro V2.1.0</c8_array>");
        if (!receiverXml.isEmpty()) m_dac->setNodeValue("netRemote.bluetooth.bmr.connectStatus", receiverXml);
        QList<FakeNetRemoteDac::ListItem> devices;
        // The current size of the list serves as the key, so the devices are numbered from 0.
        for (const QString& state : deviceStates)
            devices.append({devices.size(), {{"devicestate", state}, {"devicename", "<c8_array>Phone</c8_array>"}}});
        if (!devices.isEmpty()) m_dac->setList("netRemote.bluetooth.connectedDevices", devices);
        // Negating the optional asks whether there is a value at all, not whether it is false. A
        // report of "not connected" would fail this check.
        QVERIFY(!m_dacs->inputs.isBluetoothConnected() && !m_dacs->link.playbackState().identity);
        const ServiceInfo entry = connectedEntry();
        QTRY_VERIFY(m_dacs->link.playbackState().identity);
        QCOMPARE(m_dacs->link.playbackState().identity->modelName, QString("DAC-X1 Pro"));
        // In the row where nothing is reported, the comparison below would pass before the DAC had
        // been asked, so the reads have to be finished first.
        waitForIdleRequestChain();
        QTRY_COMPARE(m_dacs->inputs.isBluetoothConnected(), bluetooth);
        // A later report of the same value is no change; another one is.
        QSignalSpy changed(&m_dacs->link, &DacDeviceProvider::changed);
        m_dacs->inputs.applyBluetoothConnected(bluetooth);
        QCOMPARE(changed.size(), 0);
        // The negation gives a different value in each row: true becomes false, while false and
        // the empty optional become true. One signal is therefore due in every row.
        m_dacs->inputs.applyBluetoothConnected(!bluetooth.value_or(false));
        QCOMPARE(changed.size(), 1);
        // They were the connected DAC's.
        run(m_dacs->link.disconnectDevice(entry));
        QVERIFY(!m_dacs->inputs.isBluetoothConnected() && !m_dacs->link.playbackState().identity);
    }

    // ---- input sources

    void readsTheListOnceAtConnectInTheDacsOrder() {
        connectOnUsb();
        QStringList shown;
        for (const DacSourceMode& m : m_dacs->inputs.sourceModes()) shown << QString::number(m.key) + u'=' + m.displayLabel();
        QCOMPARE(shown, (QStringList{"0=USB", "1=Bluetooth", "3=Coaxial"}));
        // Three inputs at two a page take two requests. A second reading of the list would bring
        // the count to four.
        QCOMPARE(m_dac->listRequestCount(kDacModes), 2);  // two pages of two
        QVERIFY(!m_dacs->inputs.sourceModesRefreshing());
        // An input the list does not name has no label; a later list names it.
        m_dacs->playback.applyNetRemoteNotifies({{"netremote.sys.mode", qint64(9)}});
        QCOMPARE(m_dacs->link.playbackState().sourceLabel, std::nullopt);
    }

    void switchesAndKeepsOnlyWhatTheDacReadsBack_data() {
        QTest::addColumn<qint64>("key");
        QTest::addColumn<bool>("held");        // the DAC stays on the input it reports
        QTest::addColumn<QString>("readBack");  // what it reports when held
        QTest::addColumn<QString>("setStatus");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("sourceAfter");
        QTest::addColumn<QString>("titleAfter");
        QTest::addColumn<bool>("errorShown");
        // Moving to another input clears the title, because the track belonged to the old one.
        // Choosing the current input again, as in the next row, keeps it.
        QTest::newRow("taken") << qint64(3) << false << "" << "FS_OK" << true << qint64(3) << "" << false;
        QTest::newRow("same input keeps the track") << qint64(0) << false << "" << "FS_OK" << true << qint64(0) << "Blue in Green" << false;
        // The DAC accepts the write but then reports input 5. The request for 3 has failed, yet
        // there is no error text, as no request was refused.
        QTest::newRow("read back as another: the state before") << qint64(3) << true << "<u32>5</u32>" << "FS_OK" << false << qint64(0)
                                                                 << "Blue in Green" << false;
        QTest::newRow("read back as none") << qint64(1) << true << "<u32>4294967295</u32>" << "FS_OK" << false << qint64(0)
                                           << "Blue in Green" << false;
        QTest::newRow("refused: the state before and the reason") << qint64(3) << false << "" << "FS_FAIL" << false << qint64(0)
                                                                  << "Blue in Green" << true;
    }
    void switchesAndKeepsOnlyWhatTheDacReadsBack() {
        QFETCH(qint64, key);
        QFETCH(bool, held);
        QFETCH(QString, readBack);
        QFETCH(QString, setStatus);
        QFETCH(bool, ok);
        QFETCH(qint64, sourceAfter);
        QFETCH(QString, titleAfter);
        QFETCH(bool, errorShown);
        connectOnUsb();
        // Taken before the switch, so a failed one can be compared with the whole earlier state
        // and not just the source and title.
        const DacPlaybackState before = m_dacs->link.playbackState();
        // Set after connecting, so the connection itself still starts on USB. From here on the DAC
        // reports the fixed value, whatever is written.
        m_dac->holdMode(held);
        if (held) m_dac->setNodeValue(kDacMode, readBack);
        m_dac->setSetStatuses(kDacMode, {setStatus});
        QCOMPARE(run(m_dacs->inputs.setSource(key)), ok);
        // One write goes out in every row, including the one that selects the input already in
        // use.
        QCOMPARE(m_dac->sets(kDacMode).size(), 1);
        QCOMPARE(m_dac->sets(kDacMode).first().values, QStringList{QString::number(key)});
        QCOMPARE(m_dacs->link.playbackState().sourceId, std::optional<qint64>(sourceAfter));
        QCOMPARE(m_dacs->link.playbackState().title.value_or(QString()), titleAfter);
        if (!ok) QVERIFY(m_dacs->link.playbackState() == before);
        QCOMPARE(m_dacs->link.errorMessage().has_value(), errorShown);
    }

    void aNewerSwitchOvertakesTheFirst() {
        connectOnUsb();
        // Both switches are under way before either is awaited. The first has to answer false even
        // though the DAC may have taken it, and the state must end on the second.
        auto first = m_dacs->inputs.setSource(3);
        auto second = m_dacs->inputs.setSource(1);
        QVERIFY(!run(std::move(first)));
        QVERIFY(run(std::move(second)));
        QCOMPARE(m_dacs->link.playbackState().sourceId, std::optional<qint64>(1));
        QCOMPARE(m_dacs->link.playbackState().sourceLabel, std::optional<QString>("Bluetooth"));
    }

    void anInputReportOfAnotherSourceIsIgnoredWhileASwitchWaits() {
        connectOnUsb();
        m_dac->holdMode(true);
        // The DAC reads back the requested input, so the switch can be confirmed after the stale
        // report has been ignored.
        m_dac->setNodeValue(kDacMode, "<u32>3</u32>");
        auto switching = m_dacs->inputs.setSource(3);
        // The DAC's report of its old input, sent before it switched, changes nothing.
        m_dacs->playback.applyNetRemoteNotifies({{"netremote.sys.mode", qint64(0)}});
        // The requested input is shown while the switch is still waiting; a report that was let
        // through would have put it back to 0.
        QCOMPARE(m_dacs->link.playbackState().sourceId, std::optional<qint64>(3));
        QVERIFY(run(std::move(switching)));
        QCOMPARE(m_dacs->link.playbackState().sourceLabel, std::optional<QString>("Coaxial"));
    }

    void noSwitchWithoutAConnection() {
        QVERIFY(!run(m_dacs->inputs.setSource(3)));
        QVERIFY(!run(m_dacs->inputs.refreshSourceModes()));
        // The fake DAC is running and reachable, so the empty list shows that a missing connection
        // stops the switch before anything is sent.
        QCOMPARE(m_dac->sets(kDacMode).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDacDeviceProvider)
#include "tst_dac_device_provider.moc"
