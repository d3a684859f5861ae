// Every record reader fed truncated and type-swapped device replies: none may
// crash or throw; the strict ones answer with none, the lenient ones with defaults.
#include "core/json/json_reader.h"
#include "data/models/library/album_item.h"
#include "data/models/app/app_version_response.h"
#include "data/models/library/artist_item.h"
#include "data/models/device/audio_input_route_set_result.h"
#include "data/models/device/audio_route_status.h"
#include "data/models/library/collect_albums_item.h"
#include "data/models/library/collect_list_response.h"
#include "data/models/device/connection_response.h"
#include "data/models/library/cover_response.h"
#include "data/models/playback/current_playlist_response.h"
#include "data/models/device/device_settings_info.h"
#include "json_fixture.h"
#include "data/models/library/local_album_action_result.h"
#include "data/models/library/local_library_all_task_status.h"
#include "data/models/library/local_library_batch_response.h"
#include "data/models/library/music_response.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "data/models/library/recent_played_page.h"
#include "data/models/library/recent_played_remove_capability.h"
#include "data/models/library/recent_played_remove_result.h"
#include "data/models/library/recently_collected_artists_response.h"
#include "data/models/library/scan_folder_list_response.h"
#include "data/models/device/service_capabilities.h"
#include "data/models/streaming/streaming_apps_response.h"
#include "data/models/streaming/third_party_music_info.h"
#include "features/apple_music/domain/apple_music_track_identity.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "features/netease_music/domain/netease_track_identity.h"
#include "features/qq_music/domain/qq_music_track_identity.h"
#include <QTest>
#include <functional>

using Reader = std::function<void(const QJsonObject&)>;
// Makes a function usable as a table column, so each row brings its sample reply together with the
// code that reads it, and one test slot serves all record types.
Q_DECLARE_METATYPE(Reader)

namespace {

// Built once on first use and returned by reference, since swapEach walks the list for each
// member. The numbers include 1e308 and -9.9e18, both outside the range of qint64 (lowest about
// -9.22e18), where an unchecked cast would be undefined. The texts include an empty one, a padded
// number and a broken percent escape.
const QList<QJsonValue>& hostileValues() {
    static const QList<QJsonValue> values{
        QJsonValue(), QJsonValue(true), QJsonValue(0), QJsonValue(-1), QJsonValue(1e308), QJsonValue(-9.9e18),
        QJsonValue(0.5), QJsonValue(""), QJsonValue("null"), QJsonValue(" 12 "), QJsonValue("%E4%zz|id:"),
        QJsonValue(QJsonArray{1, "x", QJsonObject{}}), QJsonValue(QJsonObject{{"a", QJsonArray{}}}),
        QJsonValue(QString(10000, u'\uFFFD'))};
    return values;
}

// Every variant of `v` with one member (at any depth) swapped for a hostile value.
void swapEach(const QJsonValue& v, const std::function<void(const QJsonValue&)>& visit, int depth = 0) {
    // The outermost object is depth 0, so containers down to depth 4 are altered. The bound keeps
    // the recursion finite whatever sample is added.
    if (depth > 4) return;
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Only one member changes at a time. The others stay valid, so a reader gets past them
            // and really meets the hostile value. For example, three top-level members and one
            // nested member give 4 x 14 = 56 variants.
            for (const auto& h : hostileValues()) {
                // The change goes into a copy; the iterator belongs to the untouched original and
                // stays valid.
                QJsonObject copy = o;
                copy.insert(it.key(), h);
                visit(copy);
            }
            // The inner call sees only the nested value, so each level puts the altered value back
            // under its key before passing it on. The outermost visitor thus receives a complete
            // reply, whatever the depth of the change.
            swapEach(it.value(), [&](const QJsonValue& inner) {
                QJsonObject copy = o;
                copy.insert(it.key(), inner);
                visit(copy);
            }, depth + 1);
        }
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            // List elements are replaced whole: an object inside a list is swapped as one value
            // here.
            for (const auto& h : hostileValues()) {
                QJsonArray copy = a;
                copy[i] = h;
                visit(copy);
            }
        }
    }
}

}  // namespace

class TestModelReadersFuzz : public QObject {
    Q_OBJECT
private slots:
    // Each sample is a well-formed reply in which swapEach can alter only the members that are
    // present. A field added to a record gets hostile values only once it is also added to its
    // sample. The readers discard their results, because survival is all that is asserted.
    void survivesHostileInput_data() {
        QTest::addColumn<QByteArray>("sample");
        QTest::addColumn<Reader>("reader");
        // The identity is computed only when the record could be read. The path suffix and the
        // text offset give both the reader and playbackIdentity something to parse.
        QTest::newRow("MusicModel") << QByteArray(J({"id":1,"name":"a","path":"/a.cue#track=2","isCue":true,
            "trackId":2,"startOffset":"5","isCurrentPlaying":"1","packageName":"p"}))
            << Reader([](const QJsonObject& o) { if (auto m = MusicModel::tryFromJson(o)) (void)m->playbackIdentity(); });
        // Both entries point at "/x", one through path with a track suffix and one through
        // musicPath, so deduplicate has closely related keys to compare.
        QTest::newRow("CurrentPlaylistResponse") << QByteArray(J({"code":1,"data":{"list":[{"path":"/x#track1",
            "trackId":1,"title":"t"},{"musicPath":"/x"}],"currentItem":[{"name":"n"}],"total":"3"}}))
            << Reader([](const QJsonObject& o) {
                   const auto r = CurrentPlaylistResponse::fromJson(o).deduplicate();
                   // Conversion runs on the entries that remain after deduplication, so odd values
                   // that survived reading are carried one step further.
                   for (const auto& e : r.data) (void)e.toMusicModel();
               });
        // Nesting matters in this sample: track.artwork.url is altered at depth 2, with the
        // surrounding track and snapshot still intact.
        QTest::newRow("NowPlayingSnapshot") << QByteArray(J({"active":true,"source":{"kind":"local",
            "packageName":"com.vessany.vsnplayer"},"track":{"mediaId":"m","title":"t","artwork":{"url":"/c"}},
            "playback":{"positionMs":1,"speed":1},"sourceAudio":{"sampleRate":44.1},"capabilities":{"canPlay":1},
            "supportedPlayModes":[0],"audioProcessing":{"type":"pcm_upsampling","sourceSampleRateHz":1,
            "outputSampleRateHz":2,"factor":2},"mqa":{"version":1,"mediaId":"m","sessionId":1,"generation":0,
            "detectionState":0,"lightState":0,"originalSampleRateHz":0}}))
            << Reader([](const QJsonObject& o) {
                   // The other arguments stay fixed, so the reply is the only thing that varies
                   // between calls. The derived getters run as well, since a bad value may do harm
                   // only after reading.
                   const auto n = NowPlayingSnapshot::fromJson(o, 0, 10, QStringLiteral("::1"), 5000);
                   (void)n.toMusicModel();
                   (void)n.timelineId();
                   (void)n.effectiveCapabilities();
               });
        // The escaped id, its "|id:" tail and the URL query give the identity helpers text to take
        // apart, which swapping then breaks piece by piece.
        QTest::newRow("ThirdPartyMusicInfo") << QByteArray(J({"metadata_key_source":"com.vessany.qqmusic",
            "song_path":"qqmusic:song:mid:003a","songId":"%E6%AD%8C|id:x","platformURL":"https://y/x?songMid=1&id=2",
            "sampleRate":"44.1","bitRate":320000,"collect":"y","displayDescription":"kugouAudition=1"}))
            << Reader([](const QJsonObject& o) {
                   // Every helper gets the same record whatever its source says, so each one also
                   // meets ids that belong to another service. Hashing is included because it
                   // touches the record's fields too.
                   const auto m = ThirdPartyMusicInfo::fromJson(o);
                   (void)QqMusicTrackIdentity::songIdentity(m);
                   (void)NeteaseTrackIdentity::songId(m);
                   (void)AppleMusicTrackIdentity::songId(m);
                   (void)KugouTrackIdentity::songId(m);
                   (void)qHash(m);
               });
        // The capability query runs on each result, including those where "features" is no longer
        // an object.
        QTest::newRow("ServiceCapabilities") << QByteArray(J({"code":1,"sn":"x","features":{"httpControl":true}}))
            << Reader([](const QJsonObject& o) { (void)ServiceCapabilities::fromJson(o).supportsHttpScanProgress(); });
        QTest::newRow("MusicResponse") << QByteArray(J({"code":1,"message":"","data":[{"name":"a"}],"sn":"s"}))
            << Reader([](const QJsonObject& o) { (void)MusicResponse::tryFromJson(o); });
        QTest::newRow("CollectListResponse") << QByteArray(J({"code":1,"message":"","data":[{"name":"a"}],"total":1}))
            << Reader([](const QJsonObject& o) { (void)CollectListResponse::tryFromJson(o); });
        QTest::newRow("RecentlyCollectedArtists") << QByteArray(J({"code":1,"message":"","data":[{"artist":"a",
            "singerPhoto":"p","songNum":1}]}))
            << Reader([](const QJsonObject& o) { (void)RecentlyCollectedArtistsResponse::tryFromJson(o); });
        // One sample holds the keys of several row types, so each reader also meets keys meant for
        // the others. "data" and "code" are there for the readers that expect a response envelope.
        QTest::newRow("rows") << QByteArray(J({"id":1,"name":"n","songNum":"3","isArtistFollowed":1,"coverArt":"c",
            "data":[{"songName":"s"}],"code":1}))
            << Reader([](const QJsonObject& o) {
                   (void)AlbumItem::fromLenientJson(o);
                   (void)ArtistItem::fromLenientJson(o);
                   // The strict row readers answer none for a bad shape, their explicit failure.
                   (void)CollectAlbumsItem::tryFromJson(o);
                   (void)AlbumItem::tryFromJson(o);
                   (void)ArtistItem::tryFromJson(o);
                   (void)CoverResponse::tryFromJson(o);
               });
        QTest::newRow("StreamingAppsResponse") << QByteArray(J({"stream_app":[{"app_name":"a","install":"true"}]}))
            << Reader([](const QJsonObject& o) { (void)StreamingAppsResponse::tryFromJson(o); });
        QTest::newRow("AppVersionResponse") << QByteArray(J({"code":1,"data":{"version":"1","buildNumber":1,
            "forceUpdate":false,"notes":["a"],"android":{"url":"u","size":1},"macos":{"url":"u"}}}))
            << Reader([](const QJsonObject& o) { (void)AppVersionResponse::tryFromJson(o); });
        // Swapping the port tries values no port can have, such as -1, 0.5 and 1e308.
        QTest::newRow("ConnectionResponse") << QByteArray(J({"code":1,"sn":"s","websocketPort":5100}))
            << Reader([](const QJsonObject& o) { (void)ConnectionResponse::tryFromJson(o); });
        // The sample is partial on purpose of the input: "output" has no ports and "outputGain"
        // only a lower limit, so the parser meets absent members even before anything is swapped.
        QTest::newRow("AudioRouteStatus") << QByteArray(J({"input":{"current":"a","ports":[{"id":"a","uiType":"u"}]},
            "output":{"current":"b"},"outputGain":{"minDb":1}}))
            << Reader([](const QJsonObject& o) { (void)AudioRouteStatus::tryParse(o); });
        QTest::newRow("ScanFolderListResponse") << QByteArray(J({"code":1,"syncEpoch":"e","data":[{"folderName":"a",
            "scanPath":"/a","scanProgress":5,"terminal":true}]}))
            << Reader([](const QJsonObject& o) {
                   (void)ScanFolderListResponse::tryFromJson(o);
                   // The same map is read twice and reduced against itself, like a progress
                   // message that arrives a second time unchanged.
                   const auto s = ScanProgressSnapshot::fromMap(o);
                   (void)ScanProgressSnapshot::reduce(s, ScanProgressSnapshot::fromMap(o));
               });
        QTest::newRow("RecentPlayedPage") << QByteArray(J({"code":1,"contractVersion":2,"hasMore":true,
            "nextCursor":"c","data":[{"recordId":1,"lastPlayTime":2,"name":"a","path":"/a"}]}))
            << Reader([](const QJsonObject& o) { (void)RecentPlayedPage::tryFromResponseJson(o); });
        // The settings sit in groups under "data", so the elements of input_list are altered at
        // depth 3, within the limit of swapEach.
        QTest::newRow("DeviceSettingsInfo") << QByteArray(J({"code":1,"type":"t","data":{"inout":{"input":"a",
            "output":"b","input_list":["a"]},"audio":{"jump":true,"remember":false,"balance":1},
            "about":{"device_name":"n","ram":"r","use_storage":"u"}}}))
            << Reader([](const QJsonObject& o) { (void)DeviceSettingsInfo::tryFromJson(o); });
        // "confirmed" appears twice with different types, as text at the top and as a boolean
        // inside "input", so both forms are met in the unaltered sample.
        QTest::newRow("AudioInputRouteSetResult") << QByteArray(J({"accepted":true,"confirmed":"1","target":"usb",
            "input":{"current":"usb","confirmed":true,"lastKnown":"bt","ports":[{"id":"usb","uiType":"u"}]},
            "output":{"current":"rca"}}))
            << Reader([](const QJsonObject& o) { (void)AudioInputRouteSetResult::tryParse(o); });
        // The sample joins the keys of a capability reply and a removal reply, so both readers get
        // past their first checks on the same object or refuse it without harm.
        QTest::newRow("RecentPlayedRemove") << QByteArray(J({"code":200,"complete":true,"resourceType":"recent_played",
            "resourceVersion":1,"identityCheckVersion":1,"capabilities":{"removeByRecordId":true},"deleted":true,
            "message":"ok"}))
            << Reader([](const QJsonObject& o) {
                   (void)RecentPlayedRemoveCapability::fromResponseJson(o);
                   (void)RecentPlayedRemoveResult::fromResponseJson(o);
               });
        // The keys of three replies are merged here. They share "code", so swapping that one
        // member reaches all three readers.
        QTest::newRow("LocalLibraryActions") << QByteArray(J({"code":1,"status":"OK","groupIdentity":"g","selected":true,
            "revision":3,"count":1,"taskId":"t","state":"running","total":2,"succeeded":1,"failed":0,"remaining":1,
            "playlistId":4,"revisionAfter":5,"outcomes":[{"index":0,"success":true,"reason":"r"}]}))
            << Reader([](const QJsonObject& o) {
                   (void)LocalAlbumActionResult::fromJson(o).isSuccess();
                   // Strict about counts and outcomes: none is their explicit failure.
                   (void)LocalLibraryAllTaskStatus::tryFromJson(o);
                   (void)LocalLibraryBatchResponse::tryFromJson(o);
               });
    }

    // Feeds each reader the whole sample, an empty object, prefixes of 1, 4, 7 and more bytes, and
    // then the swapped variants. There is nothing to compare after a call: a crash or an exception
    // that escapes is the failure.
    void survivesHostileInput() {
        QFETCH(QByteArray, sample);
        QFETCH(Reader, reader);
        const QJsonObject whole = jsonObject(sample);
        // A mistyped sample could parse to an empty object, and the loops below would then pass
        // without testing anything.
        QVERIFY(!whole.isEmpty());
        reader(whole);
        reader(QJsonObject());
        // Truncated replies: whatever a lenient parse of a prefix yields.
        for (qsizetype cut = 1; cut < sample.size(); cut += 3) reader(jsonObject(sample.left(cut)));
        int variants = 0;
        swapEach(whole, [&](const QJsonValue& v) {
            // The sample is an object and swapEach rebuilds it at the outermost level, so each
            // variant arriving here is an object and toObject loses nothing.
            reader(v.toObject());
            ++variants;
        });
        // A non-empty object gives at least 14 variants, so zero would mean that the swapping
        // itself has stopped working.
        QVERIFY(variants > 0);
    }

    void lenientReadersFallBackToDefaults() {
        // The defaults differ by record: a playlist reply without a code reads as 0, while a
        // capabilities reply without one reads as -1.
        QCOMPARE(CurrentPlaylistResponse::fromJson(jsonObject("{\"data\": 5}")).code, 0);
        QCOMPARE(ServiceCapabilities::fromJson(QJsonObject()).code, -1);
        // A track of the wrong type counts as no track, so the conversion gives none instead of an
        // empty song.
        QVERIFY(!NowPlayingSnapshot::fromJson(jsonObject("{\"track\": [1]}"), 0, 0, "h", 1).toMusicModel());
    }
};

QTEST_GUILESS_MAIN(TestModelReadersFuzz)
#include "tst_model_readers_fuzz.moc"
