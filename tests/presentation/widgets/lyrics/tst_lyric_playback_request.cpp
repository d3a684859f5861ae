/*
 * Checks how a playing track becomes a lyric request, without a player, page or clock. Each row
 * gives a local track, streaming info or both, and the test compares the optional fields and the
 * key, then the service query derived from them. Absent optionals are compared as empty text or 0.
 */
#include "app_streaming_services.h"
#include "presentation/widgets/lyrics/lyric_playback_request.h"
#include "test_metatypes.h"
#include <QTest>

// QFETCH and addColumn pass values through QVariant, which needs this type to be declared.
Q_DECLARE_METATYPE(std::optional<MusicModel>)

// Which lyrics are asked for: the fields and the key of local, CUE and
// streaming tracks, and no request without a title.
class TestLyricPlaybackRequest : public QObject {
    Q_OBJECT

private slots:
    void requestOfTrack_data() {
        QTest::addColumn<std::optional<MusicModel>>("local");
        QTest::addColumn<std::optional<ThirdPartyMusicInfo>>("info");
        QTest::addColumn<QString>("identitySource");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("musicPath");
        QTest::addColumn<QString>("remoteSourceId");
        QTest::addColumn<int>("trackId");  // 0: none
        QTest::addColumn<int>("durationSec");  // 0: none

        MusicModel cue;
        // The padding and capitals show how the key is normalised: it holds the trimmed,
        // lower-case title, artist and path, while musicPath keeps its capitals.
        cue.title = QStringLiteral(" Live Track ");
        cue.artist = QStringLiteral("The Band");
        cue.path = QStringLiteral("/music/Live.cue");
        cue.trackId = 3;
        // Milliseconds are rounded up to whole seconds: 180001 ms gives 181, not 180.
        cue.duration = 180'001;
        QTest::newRow("CUE track 3") << std::optional(cue) << std::optional<ThirdPartyMusicInfo>() << QString() << true
                                     << "live track|the band|/music/live.cue|3" << "/music/Live.cue" << QString() << 3
                                     << 181;

        MusicModel plain;
        // Without a title the file name stands in, extension included. The missing artist becomes
        // a placeholder in the key, and the missing track number becomes 0.
        plain.name = QStringLiteral("So What.flac");
        plain.path = QStringLiteral("/music/So What.flac");
        plain.duration = 0;
        QTest::newRow("file name, no artist, no duration")
            << std::optional(plain) << std::optional<ThirdPartyMusicInfo>() << QString() << true
            << "so what.flac|未知艺术家|/music/so what.flac|0" << "/music/So What.flac" << QString() << 0 << 0;

        ThirdPartyMusicInfo kugou;
        kugou.title = QStringLiteral("夜曲");
        kugou.artist = QStringLiteral("周杰伦");
        kugou.metadataKeySource = QStringLiteral("com.vessany.kugouhifi");
        // The id K123 is taken from the songId parameter of this path. Together with the package
        // it forms the remote id, which also serves as musicPath.
        kugou.songPath = QStringLiteral("kugouhifi://play?songId=K123");
        // A track number on streaming info does not reach the request: the row expects none.
        kugou.trackId = 5;
        // Rounding up keeps a 1 ms duration at 1 second instead of 0, which would read as no
        // duration.
        kugou.durationMs = 1;
        const QString remote = QStringLiteral("external_com.vessany.kugouhifi:K123");
        QTest::newRow("Rodaz OvAv without remote id")
            << std::optional<MusicModel>() << std::optional(kugou) << "com.vessany.kugouhifi" << true
            << "external:com.vessany.kugouhifi:K123" << remote << remote << 0 << 1;

        // Both sources are present but neither has a usable title: one has no text at all and the
        // other only spaces.
        MusicModel untitled;
        ThirdPartyMusicInfo blank;
        blank.title = QStringLiteral("  ");
        QTest::newRow("no title") << std::optional(untitled) << std::optional(blank) << QString() << false << QString()
                                  << QString() << QString() << 0 << 0;
    }
    void requestOfTrack() {
        QFETCH(std::optional<MusicModel>, local);
        QFETCH(std::optional<ThirdPartyMusicInfo>, info);
        QFETCH(QString, identitySource);
        QFETCH(bool, expected);
        const AppStreamingServices services;
        const auto request = LyricPlaybackRequest::from(services.hooks(), local, info, identitySource);
        QCOMPARE(request.has_value(), expected);
        // There is no request to look into in this case, so the test must leave before the
        // dereferences below.
        if (!expected) return;
        QFETCH(QString, key);
        QFETCH(QString, musicPath);
        QFETCH(QString, remoteSourceId);
        QFETCH(int, trackId);
        QFETCH(int, durationSec);
        QCOMPARE(request->requestKey, key);
        QCOMPARE(request->musicPath.value_or(QString()), musicPath);
        QCOMPARE(request->remoteSourceId.value_or(QString()), remoteSourceId);
        QCOMPARE(request->trackId.value_or(0), trackId);
        QCOMPARE(request->durationSec.value_or(0), durationSec);
        QVERIFY(!request->title.isEmpty());
        // What the lyric service is asked mirrors the request.
        const LyricService::Query query = request->query();
        QCOMPARE(query.trackId.value_or(0), trackId);
        QCOMPARE(query.remoteSourceId, remoteSourceId);
    }
};

QTEST_GUILESS_MAIN(TestLyricPlaybackRequest)
#include "tst_lyric_playback_request.moc"
