/*
 * Applies small batches of node notifications to a DacPlaybackState and checks the state, the
 * returned effects and the context afterwards. apply() changes the state and the context in place
 * and returns flags that tell what changed. The context supplies the rules as callbacks: they name
 * a source, judge a tunnel report, and accept or refuse volume and output reports. Each test
 * starts from a fully filled state and a context that accepts everything, then replaces just the
 * parts it is about.
 */
#include "data/services/dac/dac_notification_batch.h"
#include <QTest>

using Batch = QList<DacNetRemoteNotify>;

namespace {
DacNetRemoteNotify dacNotify(const QString& node, QVariant value) { return {node, value}; }
// Builds a tunnel value as a list of qint64, one per byte.
QVariant dacBytes(std::initializer_list<qint64> bytes) {
    QVariantList out;
    for (qint64 b : bytes) out << b;
    return out;
}
const QString kTunnel = QStringLiteral("netremote.platform.tunnel.app");

// Fills the fields that a source change clears or marks stale, so that a test can tell kept from
// dropped. The label is USB for any source number passed in, including 3, which the context below
// calls Bluetooth.
DacPlaybackState playingOnSource(qint64 source) {
    DacPlaybackState s;
    s.sourceId = source;
    s.sourceLabel = "USB";
    s.title = "Song";
    s.artist = "Band";
    s.positionMs = 1000;
    s.durationMs = 200000;
    // The last four bytes are the sample rate, high byte first: 0xAC44 = 44100.
    s.audioInfo = DacAudioFormatInfo::fromBytes({100, 'P', 'C', 'M', 0, 0, 0xAC, 0x44});
    return s;
}
}  // namespace

// One notification batch applied to the playback state, with the provider's rules as plain functions.
class TestDacNotificationBatch : public QObject {
    Q_OBJECT
    DacNotificationBatch::Context context() {
        // The permissive default. Since apply() writes to the context, a test keeps it in a
        // variable of its own and reads sourceRevision or pendingSource from that afterwards.
        DacNotificationBatch::Context c;
        c.baseUrl = QString("http://127.0.0.5:80");
        // Only 3 and 5 have names. The typed empty optional at the end gives the whole conditional
        // expression its type, which the two string literals could not do.
        c.sourceLabel = [](qint64 id) -> std::optional<QString> { return id == 3 ? "Bluetooth" : id == 5 ? "USB" : std::optional<QString>(); };
        c.tunnelReport = [](const DacTunnelMessage&, std::optional<qint64>, std::optional<qint64>) {
            return DacNotificationBatch::Context::Report::notification;
        };
        c.acceptVolume = [](int, bool) { return true; };
        c.acceptOutput = [](bool) { return true; };
        return c;
    }

private slots:
    void judgesAFormatReportUnderTheModeOfTheSameBatch() {
        DacPlaybackState s = playingOnSource(5);
        auto c = context();
        // The tunnel report stands first in the batch and the mode second, yet the mode must be
        // applied first. In list order, the format would be stored for source 5 and then go stale
        // with the change to 3.
        const auto e = DacNotificationBatch::apply(
            s, c, {dacNotify(kTunnel, dacBytes({100, 'D', 'S', 'D', 0x00, 0x2B, 0x11, 0x00})), dacNotify("netremote.sys.mode", qint64(3))});
        QCOMPARE(s.sourceId, std::optional<qint64>(3));
        QCOMPARE(s.sourceLabel, std::optional<QString>("Bluetooth"));
        QVERIFY(e.sourceChanged && e.bluetoothChanged && e.changed);
        // The batch holds one source change, and the counter in the caller's context moves with
        // it.
        QCOMPARE(c.sourceRevision, 1);
        // The report came after the mode: it describes source 3 and is not stale.
        QCOMPARE(s.audioInfo->compactLabel(), QString("DSD64"));
        QVERIFY(!s.audioInfo->stale);
        // The title belonged to the track on the old source, so the change clears it.
        QVERIFY(!s.title);
    }

    // The tunnel report is judged with the source in force and the source
    // this batch reported; a report judged stale changes nothing.
    void aStaleFormatReportIsDropped_data() {
        QTest::addColumn<bool>("withMode");
        QTest::addColumn<bool>("drop");
        QTest::newRow("the batch reports the input, the report is taken") << true << false;
        QTest::newRow("no input in the batch, the report is dropped") << false << true;
    }
    void aStaleFormatReportIsDropped() {
        QFETCH(bool, withMode);
        QFETCH(bool, drop);
        DacPlaybackState s = playingOnSource(3);
        // Emptied so that audioInfo has a value at the end only if the report was taken.
        s.audioInfo.reset();
        auto c = context();
        QList<std::optional<qint64>> seen;
        // Records both source arguments and returns the verdict of the row. The captures are
        // references, which is fine as the callback is used only within this test.
        c.tunnelReport = [&](const DacTunnelMessage&, std::optional<qint64> sourceId, std::optional<qint64> batchSource) {
            seen << sourceId << batchSource;
            return drop ? DacNotificationBatch::Context::Report::drop : DacNotificationBatch::Context::Report::notification;
        };
        Batch batch{dacNotify(kTunnel, dacBytes({100, 'D', 'S', 'D', 0x00, 0x2B, 0x11, 0x00}))};
        if (withMode) batch << dacNotify("netremote.sys.mode", qint64(3));
        DacNotificationBatch::apply(s, c, batch);
        // Exactly two entries also prove that the callback ran once. The first is the source in
        // force, 3; the second is the source from this batch, empty if the batch had no mode.
        QCOMPARE(seen, (QList<std::optional<qint64>>{3, withMode ? std::optional<qint64>(3) : std::nullopt}));
        QCOMPARE(s.audioInfo.has_value(), !drop);
    }

    void readsTheModeNode_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("pending");  // -1: none
        QTest::addColumn<int>("expectedSource");  // -1: none
        QTest::addColumn<bool>("trackKept");
        // 4294967295 is 2^32 - 1, the highest u32 value. Like -1 in the next row it means that no
        // source is selected, so sourceId becomes empty.
        QTest::newRow("no source") << QVariant(qint64(4294967295LL)) << -1 << -1 << false;
        QTest::newRow("negative") << QVariant(qint64(-1)) << -1 << -1 << false;
        // A repeated report of the current source must not count as a change, or the track would
        // vanish with each repetition.
        QTest::newRow("same source") << QVariant(qint64(5)) << -1 << 5 << true;
        // The device still reports the old source while a switch is awaited. That is no change, so
        // the source and the track stay.
        QTest::newRow("other source while a switch to 3 waits") << QVariant(qint64(5)) << 3 << 5 << true;
        // The awaited source arrives: the source changes from 5 to 3, the old track goes and the
        // pending mark is cleared.
        QTest::newRow("the awaited source") << QVariant(qint64(3)) << 3 << 3 << false;
    }
    void readsTheModeNode() {
        QFETCH(QVariant, value);
        QFETCH(int, pending);
        QFETCH(int, expectedSource);
        QFETCH(bool, trackKept);
        DacPlaybackState s = playingOnSource(5);
        auto c = context();
        if (pending >= 0) c.pendingSource = pending;
        DacNotificationBatch::apply(s, c, {dacNotify("netremote.sys.mode", value)});
        QCOMPARE(s.sourceId, expectedSource < 0 ? std::nullopt : std::optional<qint64>(expectedSource));
        QCOMPARE(s.title.has_value(), trackKept);
        // Unlike the title, the format is kept and only marked stale, so it can still be read
        // after a source change.
        QCOMPARE(s.audioInfo->stale, !trackKept);
        // The rows without a source have -1 in both columns and come in here too; there the
        // pending source was never set, so the check holds as well.
        if (pending == expectedSource) QVERIFY(!c.pendingSource);
    }

    // The expected text is key=value; the test uses the part before the = to choose the state
    // field to print.
    void readsTheOtherNodes_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // The node delivers seconds or milliseconds and apply() tells them apart by size: 215 is
        // multiplied by 1000, 215000 is taken as it is. The rows do not fix where the boundary
        // lies.
        QTest::newRow("duration in seconds") << "netremote.play.info.duration" << QVariant(qint64(215)) << "duration=215000";
        QTest::newRow("duration in ms") << "netremote.play.info.duration" << QVariant(qint64(215000)) << "duration=215000";
        // Zero is stored as a real duration; a missing one would print as -1.
        QTest::newRow("duration 0") << "netremote.play.info.duration" << QVariant(qint64(0)) << "duration=0";
        QTest::newRow("mute 2 is not muted") << "netremote.sys.audio.mute" << QVariant(qint64(2)) << "muted=0";
        QTest::newRow("mute 1") << "netremote.sys.audio.mute" << QVariant(qint64(1)) << "muted=1";
        // A blank title does not overwrite the one already shown.
        QTest::newRow("blank title keeps it") << "netremote.play.info.name" << QVariant(QString(" ")) << "title=Song";
        // A path without a host is joined to the context's baseUrl.
        QTest::newRow("artwork path") << "netremote.play.info.graphicuri" << QVariant(QString("/art/1.jpg"))
                                      << "art=http://127.0.0.5:80/art/1.jpg";
        // The file scheme is refused, so a device cannot point the artwork at a local file; the
        // field stays empty.
        QTest::newRow("artwork of another scheme") << "netremote.play.info.graphicuri" << QVariant(QString("file:///etc/passwd"))
                                                   << "art=";
        // 1 * 256 + 44 = 300, high byte first.
        QTest::newRow("volume report") << kTunnel << dacBytes({103, 1, 44}) << "volume=300";
        QTest::newRow("port report") << kTunnel << dacBytes({101, 2}) << "port=XLR,RCA";
    }
    void readsTheOtherNodes() {
        QFETCH(QString, node);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        DacPlaybackState s = playingOnSource(5);
        auto c = context();
        DacNotificationBatch::apply(s, c, {dacNotify(node, value)});
        const QString key = expected.section('=', 0, 0);
        QString actual;
        if (key == "duration") actual = QString::number(s.durationMs.value_or(-1));
        if (key == "muted") actual = QString::number(s.muted);
        if (key == "title") actual = s.title.value_or("");
        if (key == "art") actual = s.artworkUrl.value_or("");
        if (key == "volume") actual = QString::number(s.volumeRaw.value_or(-1));
        if (key == "port") actual = s.outputPort ? DacOutputPorts::label(*s.outputPort) : "";
        QCOMPARE(key + '=' + actual, expected);
    }

    void refusedReportsAndUnknownNodesChangeNothing() {
        DacPlaybackState s = playingOnSource(5);
        // A full copy, so that the comparison covers the fields no one thought of as well.
        const DacPlaybackState before = s;
        auto c = context();
        c.acceptVolume = [](int, bool) { return false; };
        c.acceptOutput = [](bool) { return false; };
        // Both tunnel reports decode to valid values, a volume of 5 and a known port, so it is the
        // callbacks that refuse them. The first node is simply unknown to apply().
        const auto e = DacNotificationBatch::apply(s, c,
                                                   {dacNotify("netremote.sys.info.friendlyname", QString("x")),
                                                    dacNotify(kTunnel, dacBytes({103, 0, 5})), dacNotify(kTunnel, dacBytes({101, 1}))});
        QCOMPARE(s, before);
        QVERIFY(!e.changed);
    }

    void labelsVolumesInDecibels() {
        // The raw value counts tenths of a decibel below full volume: 255 gives -25.5, and a whole
        // number such as -30 is shown without a decimal.
        QCOMPARE(DacPlaybackState::dbLabel(300), QString("-30 dB"));
        QCOMPARE(DacPlaybackState::dbLabel(255), QString("-25.5 dB"));
        // A state without a reported volume behaves as raw 300, the middle of the scale.
        // volumePercent() returns a fraction: (600 - 300) / 600 = 0.5, not 50.
        QCOMPARE(DacPlaybackState().volumeDbLabel(), QString("-30 dB"));
        QCOMPARE(DacPlaybackState().volumePercent(), 0.5);
    }
};

QTEST_GUILESS_MAIN(TestDacNotificationBatch)
#include "tst_dac_notification_batch.moc"
