#include "app_streaming_services.h"
#include "features/kugou_music/domain/kugou_frame_identity_guards.h"
#include <QTest>

using Guards = KugouFrameIdentityGuards;
using Info = ThirdPartyMusicInfo;
using Text = std::optional<QString>;

namespace {
Info currentKugouSong() {
    Info i;
    i.metadataKeySource = QStringLiteral("com.vessany.kugouhifi");
    i.songPath = QStringLiteral("external_com.vessany.kugouhifi:123");
    i.title = QStringLiteral("Song");
    i.artist = QStringLiteral("Singer");
    i.durationMs = 200'000;
    i.format = QStringLiteral("dsd");
    i.bitDepth = 1;
    i.bitRateKbps = 5644;
    return i;
}

Info localPlayerFrame(const QString& path, qint64 durationMs) {
    Info i;
    i.metadataKeySource = QStringLiteral("com.vessany.vsnplayer");
    i.source = QStringLiteral("local");
    if (!path.isEmpty()) i.songPath = path;
    i.title = QStringLiteral("song");
    i.artist = QStringLiteral("Singer");
    i.durationMs = durationMs;
    return i;
}
}  // namespace

class TestKugouFrameIdentityGuards : public QObject {
    Q_OBJECT
private slots:
    void extractsSongIds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");  // "" for none
        QTest::newRow("provider path with query") << "external_com.vessany.kugouhifi:123?x=1" << "123";
        QTest::newRow("kg prefix") << "KG456" << "KG456";
        QTest::newRow("url query") << "https://127.0.0.1/play?songId=789&x=1" << "789";
        QTest::newRow("D2P file name") << "/cache/d2p_mx123_1.dsf" << "123";
        QTest::newRow("mx without separator") << "/cache/d2pmx123_1.dsf" << "";
        QTest::newRow("blank") << "  " << "";
    }
    void extractsSongIds() {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QCOMPARE(Guards::songIdFromD2pPath(text).value_or(QString()), id);
    }

    // The local player taking over the current Kugou HiFi song's DSD stream.
    void recognisesTheD2pHandOff_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<bool>("handOff");
        QTest::newRow("path names the song") << "/cache/x_mx123_y.dsf" << qint64(0) << true;
        QTest::newRow("path names another song") << "/cache/x_mx124_y.dsf" << qint64(0) << false;
        QTest::newRow("no id, 2.5 s apart") << "" << qint64(202'500) << true;
        QTest::newRow("no id, 4 s apart") << "" << qint64(204'000) << false;
    }
    void recognisesTheD2pHandOff() {
        QFETCH(QString, path);
        QFETCH(qint64, durationMs);
        QFETCH(bool, handOff);
        const Info frame = localPlayerFrame(path, durationMs);
        QCOMPARE(Guards::isD2pHandoffFrame(frame, currentKugouSong()), handOff);
        if (!handOff) return;
        const Info kept = Guards::keepD2pIdentity(frame, frame, currentKugouSong());
        QCOMPARE(kept.songPath, Text("external_com.vessany.kugouhifi:123"));
        QCOMPARE(kept.metadataKeySource, Text("com.vessany.kugouhifi"));
    }

    void weakFrames_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("bitDepth");
        QTest::addColumn<qint64>("bitRate");
        QTest::addColumn<bool>("weak");
        QTest::newRow("pcm placeholder") << "PCM" << qint64(0) << qint64(0) << true;
        QTest::newRow("pcm with depth") << "pcm" << qint64(16) << qint64(0) << false;
        QTest::newRow("dsd with parameters") << "dsd" << qint64(1) << qint64(5644) << false;
        QTest::newRow("dsd without bit rate") << "dsf" << qint64(1) << qint64(0) << true;
    }
    void weakFrames() {
        QFETCH(QString, format);
        QFETCH(qint64, bitDepth);
        QFETCH(qint64, bitRate);
        QFETCH(bool, weak);
        Info i = currentKugouSong();
        i.format = format;
        i.bitDepth = bitDepth;
        i.bitRateKbps = bitRate;
        QCOMPARE(Guards::isWeakVsnFrame(i), weak);
    }

    // A weak frame of an older song: dropped while the current description is
    // recent, afterwards only when its duration disagrees with fresh progress.
    void staleRollbacks_data() {
        QTest::addColumn<bool>("devicePlayer");
        QTest::addColumn<bool>("recent");
        QTest::addColumn<bool>("conflict");
        QTest::addColumn<bool>("providerPath");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("weak device frame, 3 s after") << true << true << false << false << true;
        QTest::newRow("weak device frame, 6 s after") << true << false << false << false << false;
        QTest::newRow("6 s after, duration conflict") << true << false << true << false << true;
        QTest::newRow("app frame as rich, provider path") << false << true << false << true << false;
    }
    void staleRollbacks() {
        QFETCH(bool, devicePlayer);
        QFETCH(bool, recent);
        QFETCH(bool, conflict);
        QFETCH(bool, providerPath);
        QFETCH(bool, dropped);
        Info old = currentKugouSong();
        old.songPath = providerPath ? QStringLiteral("external_com.vessany.kugouhifi:99") : QStringLiteral("kg99");
        old.title = QStringLiteral("Old");
        if (devicePlayer) old.bitRateKbps = 0;  // weak
        Guards::RollbackInputs in;
        in.frameIdentifier = QStringLiteral("third:com.vessany.kugouhifi|kugou:99");
        in.currentIdentifier = QStringLiteral("third:com.vessany.kugouhifi|kugou:123");
        in.recentDescription = recent;
        in.durationConflict = conflict;
        in.isDevicePlayerFrame = devicePlayer;
        QString line;
        QCOMPARE(Guards::isStaleRollback(old, currentKugouSong(), in, appPlaybackHookSet(), &line), dropped);
        QCOMPARE(line.startsWith("[MusicProvider] 忽略酷狗HiFi旧元数据回滚包: Old -> 当前 Song"), dropped);
    }
};

QTEST_GUILESS_MAIN(TestKugouFrameIdentityGuards)
#include "tst_kugou_frame_identity_guards.moc"
