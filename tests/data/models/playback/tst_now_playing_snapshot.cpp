/*
 * Runs whole device replies, nested and flat, through NowPlayingSnapshot::fromJson and follows the
 * result into what is built from it: the music model, the progress map, the timeline id, the
 * effective capabilities and the observation time. snap fixes the request times, host and port, so
 * the expected values are constants. The later tests hand toMusicModel a hook set and a queue
 * entry. The service registered for the snapshot's package decides whether details may be borrowed
 * from that entry; with an empty hook set the snapshot's own values stand.
 */
#include "data/models/playback/current_playlist_item.h"
#include "app_playback_hooks.h"
#include "json_fixture.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/now_playing_snapshot.h"
#include <QTest>

namespace {
// start and end are the client's clock in milliseconds around the request; the observation is
// placed halfway between them. Host and port complete cover paths that the device sends without
// them.
NowPlayingSnapshot snap(const QByteArray& json, qint64 start = 1000, qint64 end = 1100) {
    return NowPlayingSnapshot::fromJson(QJsonDocument::fromJson(json).object(), start, end,
                                        QStringLiteral("192.168.1.20"), 5080);
}
}  // namespace

class TestNowPlayingSnapshot : public QObject {
    Q_OBJECT
private slots:
    void readsNestedReply() {
        // Revision, track id and favourite come as text here and must still end up as numbers and
        // a flag.
        const auto n = snap(J({"code":1,"serviceInstanceId":"svc","controlContextId":"ctx","snapshotRevision":"17",
            "active":true,"source":{"kind":"local","packageName":"com.vessany.audioengine"},
            "track":{"mediaId":"m1","identity":"id-1","title":"So What","artist":"Miles","album":"KoB",
                     "songPath":"/mnt/usb/a.flac","trackId":"2","favorite":"1","genre":"Jazz",
                     "artwork":{"proxyPath":"/cover/1.jpg"}},
            "playback":{"positionMs":61000,"durationMs":200000,"isPlaying":true,"speed":1.0},
            "outputAudio":{"sampleRateHz":96000,"channels":2,"bitDepth":24,"format":"PCM"},
            "sourceAudio":{"format":"flac","sampleRate":44.1,"bitDepth":16,"technicalInfoVersion":1},
            "mqa":{"version":1,"mediaId":"m1","sessionId":2,"generation":1,"detectionState":2,"lightState":1,
                   "originalSampleRateHz":0},
            "capabilities":{"canPlay":true,"canSeek":true,"canBrowseQueue":true},"supportedPlayModes":[0,1],
            "playMode":4}));
        QCOMPARE(n.snapshotRevision, 17);
        QVERIFY(n.hasActivePlayback);
        QCOMPARE(n.packageName, QStringLiteral("com.vessany.audioengine"));
        QCOMPARE(n.trackId, 2);
        QCOMPARE(n.favorite, true);
        QCOMPARE(n.positionMs, 61000);
        QCOMPARE(n.speed, 1.0);
        QCOMPARE(n.outputSampleRate, 96000);
        // 44.1 is taken as kHz. The source rate stays apart from the 96000 Hz output rate, and the
        // music model further down takes the source one.
        QCOMPARE(n.sourceAudioSampleRateHz, 44100);
        QCOMPARE(n.artworkUrl, QStringLiteral("http://192.168.1.20:5080/cover/1.jpg"));
        // The record survives because the playback is active and local and its mediaId equals the
        // track's.
        QVERIFY(n.mqa);
        QCOMPARE(n.mqa->lightState, 1);
        // The capabilities object has no list of its own, so the one at the top of the reply fills
        // in.
        QCOMPARE(n.capabilities.supportedPlayModes, (QList<int>{0, 1}));
        // 4 isn't accepted as a mode. The field stays empty instead of falling to 0, which is
        // itself a mode in the list above.
        QVERIFY(!n.playMode);
        // Four parts joined by bars: service instance, control context, package and track
        // identity.
        QCOMPARE(n.timelineId(), QStringLiteral("svc|ctx|com.vessany.audioengine|id-1"));
        QCOMPARE(n.clientObservationElapsedMs(), 1050);
        const auto m = n.toMusicModel();
        QVERIFY(m);
        // A local track keeps its file path as it is; the tests below show the built form used for
        // streaming apps.
        QCOMPARE(m->path, QStringLiteral("/mnt/usb/a.flac"));
        QCOMPARE(m->isFavorite, 1);
        QCOMPARE(m->sampleRate, 44100);
        QCOMPARE(m->sourceId, QStringLiteral("m1"));
    }

    // A streaming app that names its song by a path alone keeps that name; its title and artist
    // name it only without one.
    void aStreamingSongNamedByItsPathAloneKeepsIt() {
        const auto byPath = snap(J({"active":true,"source":{"kind":"app","packageName":"com.vessany.qqmusic"},
                                    "track":{"title":"T","artist":"A","songPath":"qq://song/2000001"}}));
        // The part after the package is percent-encoded, ":" as %3A and "/" as %2F, so the colon
        // that separates it from the package stays the only one.
        QCOMPARE(byPath.toMusicModel()->path, QStringLiteral("external_com.vessany.qqmusic:qq%3A%2F%2Fsong%2F2000001"));
        const auto byTitle = snap(J({"active":true,"source":{"kind":"app","packageName":"com.vessany.qqmusic"},
                                     "track":{"title":"T","artist":"A"}}));
        // With neither media id nor path, title and artist are joined as T|A and then encoded, the
        // bar becoming %7C.
        QCOMPARE(byTitle.toMusicModel()->path, QStringLiteral("external_com.vessany.qqmusic:T%7CA"));
    }

    void readsFlatLegacyReply() {
        const auto n = snap(J({"current":61000,"duration":200000,"isPlaying":true,"metadata_key_title":"T",
                               "metadata_key_artist":"A","hasActivePlayback":"1","playMode":"2"}));
        QCOMPARE(n.positionMs, 61000);
        QCOMPARE(n.durationMs, 200000);
        QVERIFY(n.isPlaying);
        QVERIFY(n.hasActivePlayback);
        QCOMPARE(n.playMode, 2);
        // The first three parts are empty but keep their bars. With no identity in the reply,
        // title and artist form the fourth part, T|A, which brings a bar of its own.
        QCOMPARE(n.timelineId(), QStringLiteral("|||T|A"));
        const auto map = n.toProgressMap();
        // The count pins the whole set of keys: adding or removing one in toProgressMap has to
        // change this number too.
        QCOMPARE(map.size(), 21);
        QCOMPARE(map.value("current").toInteger(), 61000);
        QCOMPARE(map.value("isNowPlayingV2").toBool(), true);
        // When both shapes are present the nested one wins, 9 over 5.
        QCOMPARE(snap(J({"current":5,"playback":{"positionMs":9}})).positionMs, 9);
        QVERIFY(!snap(J({})).hasActivePlayback);
    }

    void resolvesArtwork_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("url");
        // The path served by the device is preferred to the outside address and gets the host and
        // port given in snap.
        QTest::newRow("proxy path wins") << QByteArray(J({"track":{"artworkProxyPath":"/cover/1.jpg",
                                                                   "artworkUrl":"https://cdn/x.jpg"}}))
                                         << "http://192.168.1.20:5080/cover/1.jpg";
        QTest::newRow("https kept") << QByteArray(J({"metadata_key_art":"https://cdn/x.jpg"})) << "https://cdn/x.jpg";
        // A content URI can be opened only on the Android device that issued it, so the client is
        // left with no artwork.
        QTest::newRow("content uri dropped") << QByteArray(J({"track":{"coverUrl":"content://media/1"}})) << "";
    }
    void resolvesArtwork() {
        QFETCH(QByteArray, json);
        QFETCH(QString, url);
        QCOMPARE(snap(json).artworkUrl, url);
    }

    void normalisesSourceSampleRate_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("hz");  // -1: absent
        // Small values are read as kHz and multiplied, 44.1 * 1000 = 44100, while 96000 in the
        // next row is already in Hz and stays.
        QTest::newRow("kHz real") << QByteArray(J({"sourceAudio":{"sampleRate":44.1}})) << 44100LL;
        QTest::newRow("Hz text") << QByteArray(J({"sourceAudio":{"sampleRate":"96000"}})) << 96000LL;
        // A zero rate means not known, so the optional stays empty and the check sees -1.
        QTest::newRow("zero") << QByteArray(J({"sourceAudio":{"sampleRate":0}})) << -1LL;
        // sampleRateHz is used ahead of sampleRate, even as text: 48000 and not 44100.
        QTest::newRow("Hz key wins") << QByteArray(J({"sourceAudio":{"sampleRateHz":"48000","sampleRate":44.1}}))
                                     << 48000LL;
    }
    void normalisesSourceSampleRate() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, hz);
        QCOMPARE(snap(json).sourceAudioSampleRateHz.value_or(-1), hz);
    }

    void airplayRelayedByOwnPlayer() {
        const auto n = snap(J({"active":true,"source":{"kind":"local","packageName":"com.vessany.vsnplayer"},
                               "track":{"mediaId":"AIRPLAY:abc"},
                               "capabilities":{"canPlay":true,"canNext":true,"canFavorite":true,
                                               "canBrowseQueue":true,"supportedPlayModes":[0,3]}}));
        // Source kind and package both describe the local player; the AIRPLAY: prefix of the media
        // id overrides them.
        QCOMPARE(n.resolvedSourceKind(), QStringLiteral("airplay"));
        QCOMPARE(n.displaySource(), QStringLiteral("airplay"));
        const auto c = n.effectiveCapabilities();
        QVERIFY(c.canPlay && c.canNext);
        // The reply offers favourites, queue browsing and play modes, but they are withdrawn for
        // AirPlay. Play and next remain, so controls should follow effectiveCapabilities and not
        // the raw field.
        QVERIFY(!c.canFavorite && !c.canBrowseQueue);
        QVERIFY(c.supportedPlayModes.isEmpty());
    }

    void mqaOnlyForActiveLocalEngine() {
        // A bare member without outer braces, to be spliced into each object below.
        const QByteArray mqa = J("mqa":{"version":1,"mediaId":"m1","sessionId":2,"generation":1,"detectionState":2,
                                       "lightState":1,"originalSampleRateHz":0});
        QVERIFY(snap("{\"active\":true,\"source\":{\"kind\":\"local\",\"packageName\":\"com.vessany.vsnplayer\"},"
                     "\"track\":{\"mediaId\":\"m1\"}," + mqa + "}").mqa);
        // Differs from the accepted reply only in using hasActivePlayback for active. That flag
        // marks playback as active, as the flat reply shows, but doesn't admit an MQA record.
        QVERIFY(!snap("{\"hasActivePlayback\":true,\"source\":{\"kind\":\"local\",\"packageName\":"
                      "\"com.vessany.vsnplayer\"},\"track\":{\"mediaId\":\"m1\"}," + mqa + "}").mqa);
        QVERIFY(!snap("{\"active\":true,\"source\":{\"kind\":\"dlna\",\"packageName\":\"com.vessany.vsnplayer\"},"
                      "\"track\":{\"mediaId\":\"m1\"}," + mqa + "}").mqa);
    }

    void capabilitiesModesFromTopOnlyWhenMissing() {
        // A list inside capabilities replaces the top one and isn't merged with it: the result is
        // 3 alone.
        QCOMPARE(snap(J({"supportedPlayModes":[0,1],"capabilities":{"supportedPlayModes":[3]}}))
                     .capabilities.supportedPlayModes, QList<int>{3});
        // null counts as missing, so the top list is used.
        QCOMPARE(snap(J({"supportedPlayModes":[0,1],"capabilities":{"supportedPlayModes":null}}))
                     .capabilities.supportedPlayModes, (QList<int>{0, 1}));
    }

    void observationTime() {
        // Half of 101 is cut to 50, giving 1000 + 50 = 1050.
        QCOMPARE(snap("{}", 1000, 1101).clientObservationElapsedMs(), 1050);
        // An end before the start would move the midpoint back to 950, so the start is used as it
        // is.
        QCOMPARE(snap("{}", 1000, 900).clientObservationElapsedMs(), 1000);
    }

    void convertsStreamingSnapshot() {
        // An inactive snapshot yields no model, even with a title.
        QVERIFY(!snap(J({"active":false,"track":{"title":"T"}})).toMusicModel());
        const auto m = snap(J({"active":true,"source":{"kind":"app","packageName":"com.x.p"},
                               "track":{"mediaId":"12 a/b"}})).toMusicModel();
        QCOMPARE(m->path, QStringLiteral("external_com.x.p:12%20a%2Fb"));
        // The media id makes the path but never stands in for a missing name or title.
        QCOMPARE(m->name, QString());
        QVERIFY(!m->title);
    }

    void borrowsAudioFromMatchingQqEntry() {
        const auto n = snap(J({"active":true,"source":{"kind":"app","packageName":"com.vessany.qqmusic"},
                               "track":{"mediaId":"003mid","title":"Song","artist":"Singer"}}));
        const AppPlaybackHooks hooks;
        const StreamingPlaybackHookSet noServices;
        // Lets a caller find out whether a queue entry is worth having. This snapshot carries no
        // audio details, and the app's service can take them from the queue.
        QVERIFY(hooks.set.needsQueueEntryAudio(n));
        QVERIFY(!noServices.needsQueueEntryAudio(n));
        // Title and artist differ from the snapshot's only in case, which still counts as the same
        // song.
        CurrentPlaylistItem entry = CurrentPlaylistItem::fromJson(jsonObject(J(
            {"musicPath":"003mid","sourcePlatform":"com.vessany.qqmusic","title":"song","artist":"SINGER",
             "sampleRate":96000,"format":"FLAC"})));
        QCOMPARE(n.toMusicModel(hooks.set, &entry)->sampleRate, 96000);
        QCOMPARE(n.toMusicModel(hooks.set, &entry)->format, QStringLiteral("FLAC"));
        QVERIFY(!n.toMusicModel(noServices, &entry)->sampleRate);  // only the service says the entry is its sample's
        entry.artist = QStringLiteral("Other");
        // Id and title still agree, yet a different artist is enough to stop the borrowing.
        QVERIFY(!n.toMusicModel(hooks.set, &entry)->sampleRate);
    }

    void borrowsOffsetsFromMatchingKugouEntry() {
        // The snapshot has its own start offset, 5, but no end offset and no artist.
        const auto n = snap(J({"active":true,"source":{"packageName":"com.vessany.kugouhifi"},
                               "track":{"mediaId":"k1","title":"S","startOffset":5}}));
        const auto entry = CurrentPlaylistItem::fromJson(jsonObject(J(
            {"musicPath":"k1","sourcePlatform":"com.vessany.kugouhifi","title":"s","startOffset":100,
             "endOffset":900,"artist":"other"})));
        const AppPlaybackHooks hooks;
        const auto m = n.toMusicModel(hooks.set, &entry);
        // The entry's 100 replaces the snapshot's 5, so for this service the entry is preferred
        // and doesn't just fill gaps. The entry's artist doesn't prevent the match here.
        QCOMPARE(m->startOffset, 100);
        QCOMPARE(m->endOffset, 900);
        QCOMPARE(n.toMusicModel(StreamingPlaybackHookSet{}, &entry)->startOffset, 5);
    }

    void appleMusicBitDepthTrust() {
        // The sample's service decides which source bit depth it trusts.
        const AppPlaybackHooks hooks;
        // Gives an empty result both when no service handles the package and when the service
        // rejects the depth.
        auto trusted = [&](const NowPlayingSnapshot& n) {
            const auto* service = hooks.set.forValue(n.packageName);
            return service ? service->trustedSourceBitDepth(n) : std::nullopt;
        };
        // This reply and the next differ only in the package name, so the same 24 bits are trusted
        // from one app and not from the other.
        QCOMPARE(trusted(snap(J({"source":{"packageName":"com.apple.android.music"},
                                 "sourceAudio":{"bitDepth":24,"technicalInfoVersion":1}}))), 24);
        QVERIFY(!trusted(snap(J({"source":{"packageName":"com.vessany.vsnapplemusic"},
                                 "sourceAudio":{"bitDepth":24,"technicalInfoVersion":1}}))));
        const auto* classical = hooks.set.forValue(QStringLiteral("com.apple.android.music.classical"));
        // Checks that the service claims the decision for this package, not which depth it would
        // accept.
        QVERIFY(classical && classical->decidesSourceBitDepth(QStringLiteral("com.apple.android.music.classical")));
    }
};

QTEST_GUILESS_MAIN(TestNowPlayingSnapshot)
#include "tst_now_playing_snapshot.moc"
