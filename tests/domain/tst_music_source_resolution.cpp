/*
 * Covers the rules that tie a stored or reported track to its real source: splitting track numbers
 * off local paths, building the paths sent to the device, finding the managed app behind several
 * source fields, and resolving recent plays. Path parsing comes first because a disc image or CUE
 * sheet holds many tracks under one file. Source and recent-play rules depend on the hook set
 * passed in, so the same record can belong to a service with one set and to nobody with another.
 * The last tests combine these parts, matching recent entries to what plays and fingerprinting an
 * album's queue.
 */
#include "domain/library/album_playback_queue_matcher.h"
#include "domain/playback/local_track_path_utils.h"
#include "domain/playback/managed_music_source_policy.h"
#include "domain/recent/recent_music_source_resolver.h"
#include "domain/recent/recent_playback_selection_matcher.h"
#include "domain/recent/recent_played_display.h"
#include "app_playback_hooks.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/streaming/third_party_music_info.h"
#include <QTest>

using Id = std::optional<qint64>;
// Track ids are optional in the tables, so that a missing id and an id of zero stay
// distinguishable.
Q_DECLARE_METATYPE(Id)
Q_DECLARE_METATYPE(RecentMusicOrigin)

namespace {
// Separates a path from its track number in the play-all form, as in "/m/a.flac||3". Being a
// QString, it also makes the plus signs in the rows below join strings rather than literals.
const QString kPipes = QStringLiteral("||");
}

class TestMusicSourceResolution : public QObject {
    Q_OBJECT
private slots:
    // The comparable path is a key for equality: trimmed, lower-cased and freed of its track
    // suffix, which is returned as a number instead.
    void parsesComparablePaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Id>("given");
        QTest::addColumn<QString>("comparable");
        QTest::addColumn<Id>("track");
        QTest::newRow("cue, case and blanks") << " /Music/A.cue#Track3 " << Id() << "/music/a.cue" << Id(3);
        // "%23track%3D3" decodes to "#track=3", so an encoded path and a plain one end at the same
        // key and number.
        QTest::newRow("encoded hash and equals") << "/music/a.cue%23track%3D3" << Id() << "/music/a.cue" << Id(3);
        QTest::newRow("encoded upper case") << "/m/a.iso%23TRACK7" << Id() << "/m/a.iso" << Id(7);
        QTest::newRow("play-all suffix") << "/music/a.flac" + kPipes + "5" << Id() << "/music/a.flac" << Id(5);
        // Track numbers start at 1 here. A suffix of zero is no track, so it is not cut off and no
        // number is returned; extractTrackId below does accept zero.
        QTest::newRow("track zero is kept") << "/music/a.cue#track0" << Id() << "/music/a.cue#track0" << Id();
        // The suffix is removed although its number 3 loses to the given 7, so the key stays that
        // of the file.
        QTest::newRow("given id wins") << "/music/a.cue#track3" << Id(7) << "/music/a.cue" << Id(7);
        // A given id of 0 means unknown, so the number 2 from the suffix is used.
        QTest::newRow("given zero ignored") << "/m/a.cue#2" << Id(0) << "/m/a.cue" << Id(2);
        // Cutting at index 0 would leave an empty path, so the bars have to follow at least one
        // character.
        QTest::newRow("bars at index 0 kept") << kPipes + "4" << Id() << kPipes + "4" << Id();
        // In an external id the part after the colon belongs to the service, and "#4" may be part
        // of it. Such values pass uncut.
        QTest::newRow("external not cut") << "external_com.vessany.kugouhifi:8807#4" << Id()
                                          << "external_com.vessany.kugouhifi:8807#4" << Id();
        // The address is kept whole, but the caller's id 2 is still taken over.
        QTest::newRow("external with given id") << "https://x/y#3" << Id(2) << "https://x/y#3" << Id(2);
        // Twenty digits exceed the largest qint64, 9223372036854775807. The number cannot be read,
        // so the suffix stays part of the path instead of vanishing.
        QTest::newRow("oversized digits") << "/m/a.cue#99999999999999999999" << Id()
                                          << "/m/a.cue#99999999999999999999" << Id();
        QTest::newRow("absent") << QString() << Id() << "" << Id();
    }
    void parsesComparablePaths() {
        QFETCH(QString, path);
        QFETCH(Id, given);
        QFETCH(QString, comparable);
        QFETCH(Id, track);
        const auto parsed = LocalTrackPathUtils::parseComparablePlaybackPath(path, given);
        QCOMPARE(parsed.comparablePath, comparable);
        QCOMPARE(parsed.trackId, track);
    }

    // Unlike the comparable form, stripping keeps the path's case, since the result may have to
    // name the real file.
    void extractsAndStripsTrackSuffixes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Id>("extracted");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("cue") << " /m/a.cue#track3" << Id(3) << "/m/a.cue";
        QTest::newRow("iso encoded") << "/m/a.iso%23TRACK7" << Id(7) << "/m/a.iso";
        QTest::newRow("equals form") << "/m/a.cue#track=12" << Id(12) << "/m/a.cue";
        // Here zero is extracted and stripped, while the comparable parser leaves "#track0" in
        // place. Callers that need a real track must check for a positive number.
        QTest::newRow("zero") << "/m/a.cue#0" << Id(0) << "/m/a.cue";
        QTest::newRow("plain") << "/m/a.flac" << Id() << "/m/a.flac";
        // Extraction and stripping agree on which values are not local paths: if no number is
        // taken, the suffix stays too.
        QTest::newRow("external id keeps #") << "external_com.vessany.vsncloudmusic:12#3" << Id()
                                             << "external_com.vessany.vsncloudmusic:12#3";
        QTest::newRow("player id") << "com.vessany.vsnplayer|/m/a.cue#2" << Id() << "com.vessany.vsnplayer|/m/a.cue#2";
        QTest::newRow("airplay") << "AirPlay://x#1" << Id() << "AirPlay://x#1";
    }
    void extractsAndStripsTrackSuffixes() {
        QFETCH(QString, path);
        QFETCH(Id, extracted);
        QFETCH(QString, stripped);
        QCOMPARE(LocalTrackPathUtils::extractTrackId(path), extracted);
        QCOMPARE(LocalTrackPathUtils::stripTrackSuffix(path), stripped);
    }

    // Two forms go to the device. The legacy one writes "#trackN" for CUE and ISO files, the
    // play-all one appends "||N" to whatever file has a track.
    void buildsDevicePaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Id>("trackId");
        QTest::addColumn<QString>("legacy");
        QTest::addColumn<QString>("playAll");
        // A plain audio file has no inner tracks in the legacy form, so "#track3" is dropped
        // there, while play-all still carries the 3.
        QTest::newRow("flac track suffix dropped") << "/m/a.flac#track3" << Id() << "/m/a.flac" << "/m/a.flac" + kPipes + "3";
        QTest::newRow("iso with id") << "/m/a.iso" << Id(2) << "/m/a.iso#track2" << "/m/a.iso" + kPipes + "2";
        QTest::newRow("cue suffix") << "/m/a.cue#track3" << Id() << "/m/a.cue#track3" << "/m/a.cue" + kPipes + "3";
        // The encoded, upper-case suffix is rewritten as "#track7", but the file name keeps its
        // capitals, because this path has to open a file and is no comparison key.
        QTest::newRow("encoded cue suffix") << "/m/A.CUE%23TRACK7" << Id() << "/m/A.CUE#track7" << "/m/A.CUE" + kPipes + "7";
        // A path that already has the play-all suffix passes through the legacy builder untouched,
        // even with id 5 given. The play-all builder replaces the 3 with 5 rather than appending a
        // second suffix.
        QTest::newRow("play-all unchanged for legacy, id replaces")
            << "/m/a.cue" + kPipes + "3" << Id(5) << "/m/a.cue" + kPipes + "3" << "/m/a.cue" + kPipes + "5";
        QTest::newRow("no track") << " /m/a.flac " << Id() << "/m/a.flac" << "/m/a.flac";
        // The "#2" belongs to the external id, so it survives in both forms. The legacy form
        // ignores the given id 4, and play-all adds it after the bars.
        QTest::newRow("external") << " external_com.vessany.qqmusic:9#2 " << Id(4)
                                  << "external_com.vessany.qqmusic:9#2" << "external_com.vessany.qqmusic:9#2" + kPipes + "4";
        // A blank path gives an empty result even with a track id, so no bare "||3" is ever
        // produced from it.
        QTest::newRow("empty") << "  " << Id(3) << "" << "";
    }
    void buildsDevicePaths() {
        QFETCH(QString, path);
        QFETCH(Id, trackId);
        QFETCH(QString, legacy);
        QFETCH(QString, playAll);
        QCOMPARE(LocalTrackPathUtils::buildLegacyCompatiblePlaybackPath(path, trackId), legacy);
        QCOMPARE(LocalTrackPathUtils::buildPlayMusicAllPath(path, trackId), playAll);
    }

    // The active source is looked at first. Without one, the other fields vote: any managed app
    // they name is a candidate, and a conflict leaves the track without one.
    void resolvesManagedSources_data() {
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("metadataKeySource");
        QTest::addColumn<QString>("actualSource");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("songPath");
        QTest::addColumn<QString>("expected");  // the managed app's package; empty: none
        const QString none;
        QTest::newRow("active managed decides alone") << " COM.VESSANY.KUGOUHIFI " << "com.spotify.music" << "" << ""
                                                      << "" << QString("com.vessany.kugouhifi");
        // A non-empty active source settles the question even when it is no managed app, so the
        // managed metadata key and song path beside it are ignored.
        QTest::newRow("active other app") << "com.spotify.music" << "com.vessany.kugouhifi" << "" << ""
                                          << "qqmusic:song:1" << none;
        // A package of some other app is a contradiction, not a gap: it cancels the managed app
        // that the metadata key names.
        QTest::newRow("other app package vetoes") << "" << "com.vessany.kugouhifi" << "com.tidal.app" << "" << "" << none;
        QTest::newRow("two managed disagree") << "" << "apple_music" << "qq_music" << "" << "" << none;
        // The alias and the package resolve to the same app before they are compared, so they
        // count as agreement.
        QTest::newRow("aliases agree") << "" << "apple_music" << "com.vessany.vsnapplemusic" << "" << ""
                                       << QString("com.vessany.vsnapplemusic");
        // "local" names no app and has no vote, so the search goes on to the source field.
        QTest::newRow("plain word skipped") << "" << "local" << "" << "com.vessany.vsncloudmusic" << ""
                                            << QString("com.vessany.vsncloudmusic");
        QTest::newRow("song path only") << "" << "" << "" << "" << "qqmusic:song:abc"
                                        << QString("com.vessany.qqmusic");
        // The external prefix is recognised in any case, and for this service even without a colon
        // and song id after it.
        QTest::newRow("bare qq path") << "" << "" << "" << "" << "External_com.vessany.qqmusic"
                                      << QString("com.vessany.qqmusic");
        QTest::newRow("kugou scheme path") << "" << "" << "" << "" << "kugouhifi://song/1"
                                           << QString("com.vessany.kugouhifi");
        QTest::newRow("nothing") << "" << "" << "" << "" << "/m/a.flac" << none;
    }
    void resolvesManagedSources() {
        QFETCH(QString, active);
        QFETCH(QString, metadataKeySource);
        QFETCH(QString, actualSource);
        QFETCH(QString, source);
        QFETCH(QString, songPath);
        QFETCH(QString, expected);
        const AppPlaybackHooks hooks;
        // Designated initialisers must follow the order in which the struct declares its members,
        // which is why the fields appear here in another order than the table's columns.
        QCOMPARE(ManagedMusicSourcePolicy::packageOf(
                     hooks.set, active, {.actualSource = actualSource, .metadataKeySource = metadataKeySource,
                                         .songPath = songPath, .source = source}),
                 expected);
    }

    // A single value follows the same aliases as the fields above. Rebinding then rewrites a
    // managed song path when a different, unmanaged app turns out to be the active source.
    void resolvesSingleValuesAndRebindsPaths() {
        const AppPlaybackHooks hooks;
        using M = ManagedMusicSourcePolicy;
        QCOMPARE(M::packageOfValue(hooks.set, " Apple_Music "), QString("com.vessany.vsnapplemusic"));
        QCOMPARE(M::packageOfValue(hooks.set, "applemusic://song/5"), QString("com.vessany.vsnapplemusic"));
        // The package name has to end where the service's does: the trailing "x" makes this
        // another app.
        QCOMPARE(M::packageOfValue(hooks.set, "external_com.vessany.qqmusicx"), QString());
        QCOMPARE(M::packageOfValue(hooks.set, ""), QString());
        QCOMPARE(hooks.of<QqMusicService>().package(), QStringLiteral("com.vessany.qqmusic"));

        using R = std::optional<QString>;
        const QString kugouPath = "external_com.vessany.kugouhifi:8807";
        // The active package is trimmed and lower-cased, and the id is trimmed and
        // percent-encoded: " a b/c " becomes "a%20b%2Fc", so its slash cannot be read as a path
        // separator.
        QCOMPARE(M::rebindManagedPathToActiveSource(hooks.set, " Com.Other.App ", " a b/c ", kugouPath),
                 R("external_com.other.app:a%20b%2Fc"));
        // A rebind is due here but there is no id to build the new path from. The result is empty,
        // because returning the old path would credit the song to the wrong app.
        QCOMPARE(M::rebindManagedPathToActiveSource(hooks.set, "com.other.app", "", kugouPath), R());
        // The active source is itself managed, so the path is left alone even though it names a
        // different managed service.
        QCOMPARE(M::rebindManagedPathToActiveSource(hooks.set, "com.vessany.qqmusic", "1", kugouPath),
                 R(kugouPath));
        // A path that belongs to no managed service is only trimmed, whatever app is active.
        QCOMPARE(M::rebindManagedPathToActiveSource(hooks.set, "com.other.app", "1", " /m/a.flac "),
                 R("/m/a.flac"));
        QCOMPARE(M::rebindManagedPathToActiveSource(hooks.set, "", "1", kugouPath), R(kugouPath));
        // Without a path there is nothing to rebind, and a given id does not lead to a new one.
        QCOMPARE(M::rebindManagedPathToActiveSource(hooks.set, "com.other.app", "1", QString()), R());
    }

    void resolvesRecentOrigins_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("sourceId");
        QTest::addColumn<RecentMusicOrigin>("origin");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("mediaId");
        const QString kugou = "com.vessany.kugouhifi", apple = "com.vessany.vsnapplemusic",
                      netease = "com.vessany.vsncloudmusic";
        // Host and segment together name the service, and the last part, 8807, becomes the media
        // id.
        QTest::newRow("kugou media uri") << "vsnmedia://com.vessany.kugouhifi/kugou/song/8807" << "" << ""
                                         << RecentMusicOrigin::streaming << kugou << "8807";
        // Scheme, host and segments match in any case. Everything after "song/" is the id,
        // percent-decoded with its slash kept, and the platform "netease" and source id "x" beside
        // it are ignored.
        QTest::newRow("apple, decoded id with slash") << " VSNMEDIA://Com.Vessany.VsnAppleMusic/Apple_Music/SONG/a%20b/c "
                                                      << "netease" << "x" << RecentMusicOrigin::streaming << apple
                                                      << "a b/c";
        // Each half is known, but the segment belongs to another service than the host. The origin
        // is unsupported, while the id parsed so far is still reported.
        QTest::newRow("wrong pair keeps its id") << "vsnmedia://com.vessany.vsncloudmusic/kugou/song/1" << "" << ""
                                                 << RecentMusicOrigin::unsupported << "" << "1";
        QTest::newRow("not song") << "vsnmedia://com.vessany.vsncloudmusic/netease/album/1" << "" << ""
                                  << RecentMusicOrigin::unsupported << "" << "";
        // A malformed media URI does not fall back to the platform and source id, although both
        // are filled in here; the record is unsupported instead.
        QTest::newRow("too short") << "vsnmedia://com.vessany.vsncloudmusic/netease" << "netease" << "1"
                                   << RecentMusicOrigin::unsupported << "" << "";
        QTest::newRow("unparsable media uri") << "vsnmedia://bad host/x/song/1" << "netease" << "1"
                                              << RecentMusicOrigin::unsupported << "" << "";
        // The path is an ordinary file, so the platform decides. It is trimmed and lower-cased,
        // and the source id is trimmed to "42".
        QTest::newRow("platform") << "/m/a.flac" << " NETEASE " << " 42 " << RecentMusicOrigin::streaming << netease
                                  << "42";
        QTest::newRow("kugou hifi platform") << "" << "Kugou_HiFi" << "7" << RecentMusicOrigin::streaming << kugou << "7";
        QTest::newRow("package platform") << "" << "com.vessany.vsnapplemusic" << "3" << RecentMusicOrigin::streaming
                                          << apple << "3";
        // QQ Music claims no recent plays: its records count as the library's.
        QTest::newRow("qq music platform") << "" << "com.vessany.qqmusic" << "5" << RecentMusicOrigin::local << "" << "";
        // A platform that no hook claims makes the record local, not unsupported, and its source
        // id is dropped.
        QTest::newRow("other app platform") << "" << "com.spotify.music" << "9" << RecentMusicOrigin::local << "" << "";
        QTest::newRow("nothing") << "/m/a.flac" << "" << "" << RecentMusicOrigin::local << "" << "";
    }
    void resolvesRecentOrigins() {
        QFETCH(QString, path);
        QFETCH(QString, platform);
        QFETCH(QString, sourceId);
        QFETCH(RecentMusicOrigin, origin);
        QFETCH(QString, service);
        QFETCH(QString, mediaId);
        const AppPlaybackHooks hooks;
        const auto identity = RecentMusicSourceResolver::resolve(
            MusicModel{.name = "x", .path = path, .sourcePlatform = platform, .sourceId = sourceId}, hooks.set);
        QCOMPARE(identity.origin, origin);
        QCOMPARE(identity.service, service);
        QCOMPARE(identity.mediaId, mediaId);
        // Without the service registered, nothing claims the record.
        if (origin == RecentMusicOrigin::streaming) {
            // Resolving once more with an empty set proves that the hooks made the claim. The
            // check rules out streaming only and leaves open which of the other origins comes
            // back.
            const StreamingPlaybackHookSet none;
            QVERIFY(RecentMusicSourceResolver::resolve(
                        MusicModel{.name = "x", .path = path, .sourcePlatform = platform, .sourceId = sourceId}, none)
                        .origin != RecentMusicOrigin::streaming);
        }
    }

    // Song ids decide when both sides have one. Title and artist are a fallback for a recent entry
    // without an id, and only within the same service.
    void matchesRecentEntriesToWhatPlays() {
        const AppPlaybackHooks hooks;
        const ThirdPartyMusicInfo playing{.title = "Song", .artist = "Singer", .source = "com.vessany.vsncloudmusic",
                                          .songPath = "external_com.vessany.vsncloudmusic:100"};
        // Title and artist differ from the playing track in case and blanks, so the fallback has
        // to normalise both. The name "x" must not stand in for the title.
        const MusicModel candidate{.artist = "singer ", .name = "x", .title = " SONG"};
        const auto netease = [](const QString& id) {
            return RecentMusicSourceIdentity::streaming("com.vessany.vsncloudmusic", id);
        };
        const RecentMusicSourceIdentity same = netease("100");
        const RecentMusicSourceIdentity other = netease("101");
        // This identity knows its service but no song, which makes it no match on its own and
        // sends the selection matcher to title and artist.
        const RecentMusicSourceIdentity noId = netease("");
        QVERIFY(same.matchesThirdParty(&playing, hooks.set));
        QVERIFY(!other.matchesThirdParty(&playing, hooks.set));
        QVERIFY(!noId.matchesThirdParty(&playing, hooks.set));
        // With no third-party track playing there is nothing to compare, and the null pointer has
        // to be accepted.
        QVERIFY(!same.matchesThirdParty(nullptr, hooks.set));
        QVERIFY(RecentPlaybackSelectionMatcher::matches(nullptr, &playing, candidate, same, hooks.set));
        // The ids 101 and 100 contradict each other, so the equal title and artist are not
        // consulted.
        QVERIFY(!RecentPlaybackSelectionMatcher::matches(nullptr, &playing, candidate, other, hooks.set));
        QVERIFY(RecentPlaybackSelectionMatcher::matches(nullptr, &playing, candidate, noId, hooks.set));  // title and artist
        // The same id 100 means nothing across services, and neither do title and artist.
        QVERIFY(!RecentPlaybackSelectionMatcher::matches(
            nullptr, &playing, candidate, RecentMusicSourceIdentity::streaming("com.vessany.kugouhifi", "100"), hooks.set));

        const MusicModel local{.name = "a", .path = "/m/a.flac"};
        QVERIFY(RecentPlaybackSelectionMatcher::matches(&local, nullptr, local, RecentMusicSourceIdentity::local(), hooks.set));
        // A third-party track that plays takes precedence: the local entry does not match, even
        // though the same local music is passed in.
        QVERIFY(!RecentPlaybackSelectionMatcher::matches(&local, &playing, local, RecentMusicSourceIdentity::local(), hooks.set));
        // A record of unsupported origin does not match even when its path equals that of the
        // playing file.
        QVERIFY(!RecentPlaybackSelectionMatcher::matches(&local, nullptr, local,
                                                         RecentMusicSourceIdentity::unsupported(), hooks.set));
    }

    // A service's hooks alone decide which records are its own, how its
    // tracks are matched and whether its plays show outside Greater China.
    void aRegisteredServiceClaimsItsRecentPlays() {
        // Only the hooks that this test relies on are overridden; the rest keep the base class's
        // behaviour.
        struct RadioHooks final : StreamingPlaybackHooks {
            QString package() const override { return "com.example.radio"; }
            bool ownsTrack(const ThirdPartyMusicInfo& track) const override { return track.source == package(); }
            // The song path serves directly as the id. A track of another service yields no id, so
            // it cannot match by accident.
            Text songId(const ThirdPartyMusicInfo& track) const override {
                return ownsTrack(track) ? track.songPath : std::nullopt;
            }
            // An exact comparison suffices because the resolver normalises the platform first: the
            // record below carries " RADIO ".
            bool isRecentPlaySource(const QString& platform) const override { return platform == u"radio"; }
            bool isRecentPlayMedia(const QString& host, const QString& segment) const override {
                return host == package() && segment == u"fm";
            }
            bool offersRecentPlaysOutsideChina() const override { return false; }
        } radio;
        // The set is given the address of the hooks object, which is declared before it and so
        // outlives it.
        StreamingPlaybackHookSet hooks;
        hooks.add(&radio);
        const auto recordOf = [](const QString& path, const QString& platform) {
            RecentPlayedRecord r;
            r.music = MusicModel{.name = path, .path = path, .sourcePlatform = platform, .sourceId = "s1"};
            return r;
        };
        // One record is claimed through its platform field and takes the source id "s1"; the other
        // has an empty platform and is claimed through host and segment of its media URI.
        const RecentPlayedRecord byPlatform = recordOf("/x", " RADIO "), byUri = recordOf("vsnmedia://com.example.radio/fm/song/9", "");
        const RecentPlayedRecord library = recordOf("/m/a.flac", "");
        QCOMPARE(RecentMusicSourceResolver::resolve(byPlatform.music, hooks),
                 RecentMusicSourceIdentity::streaming("com.example.radio", "s1"));
        // The id comes from the URI's last part, "9", although this record also carries the source
        // id "s1".
        QCOMPARE(RecentMusicSourceResolver::resolve(byUri.music, hooks),
                 RecentMusicSourceIdentity::streaming("com.example.radio", "9"));
        const ThirdPartyMusicInfo playing{.source = "com.example.radio", .songPath = "9"};
        QVERIFY(RecentMusicSourceResolver::resolve(byUri.music, hooks).matchesThirdParty(&playing, hooks));
        // With the region flag false, both radio records go because their service declines plays
        // outside Greater China, and one of the three remains. With true, all three stay.
        QCOMPARE(RecentPlayedDisplay::filterByRegion({byPlatform, library, byUri}, false, hooks).size(), 1);
        QCOMPARE(RecentPlayedDisplay::filterByRegion({byPlatform, library, byUri}, true, hooks).size(), 3);
    }

    // A fingerprint is given only once the queue holds exactly the album's songs, each once. Any
    // doubt gives no value, so a caller cannot mistake a partial or foreign queue for the album.
    void fingerprintsAlbumQueues() {
        // The default album ends in a blank and the matcher is built with " LIVE", so album names
        // have to be compared trimmed and without case.
        const auto entry = [](const QString& path, qint64 track, const QString& album = "Live ") {
            CurrentPlaylistItem e;
            e.album = album;
            e.musicPath = path;
            e.trackId = track;
            return e;
        };
        // One song carries its track number in the path, the other in the id field. Both reduce to
        // the pair of comparable path and number, ["/m/live.cue",1] and ["/m/live.cue",2].
        const QList<MusicModel> songs{MusicModel{.name = "1", .path = "/m/live.cue#track1"},
                                      MusicModel{.name = "2", .path = "/m/live.cue", .trackId = 2}};
        const AlbumPlaybackQueueMatcher matcher(" LIVE", songs, 2);
        // The queue lists track 2 first and mixes the two notations the other way round.
        const QList<CurrentPlaylistItem> queue{entry("/m/Live.cue", 2), entry("/m/live.cue#track1", 0)};
        // The text is a JSON array whose items are themselves JSON arrays written as strings,
        // hence the double escaping. Track 1 comes first although the queue starts with track 2,
        // so the fingerprint does not follow queue order.
        QCOMPARE(matcher.fingerprint(queue, 2),
                 std::optional<QString>("[\"[\\\"/m/live.cue\\\",1]\",\"[\\\"/m/live.cue\\\",2]\"]"));
        QCOMPARE(matcher.fingerprint(queue.mid(0, 1), 2), std::nullopt);  // still filling
        // "#1" and the track id 1 are the same song, so the count of two is reached by a repeat
        // while track 2 is missing.
        QCOMPARE(matcher.fingerprint({entry("/m/live.cue#1", 0), entry("/m/live.cue", 1)}, 2), std::nullopt);  // twice
        // Both songs belong to the album by path and number, but the second entry names another
        // album, which rejects the whole queue.
        QCOMPARE(matcher.fingerprint({entry("/m/live.cue", 1), entry("/m/live.cue", 2, "Other")}, 2), std::nullopt);
        // Track 3 is in the right file and album but is not among the matcher's songs.
        QCOMPARE(matcher.fingerprint({entry("/m/live.cue", 1), entry("/m/live.cue", 3)}, 2), std::nullopt);
        // The album is said to have three songs and only two are known, so even a fully matching
        // queue of two proves nothing.
        QCOMPARE(AlbumPlaybackQueueMatcher("Live", songs, 3).fingerprint(queue, 2), std::nullopt);

        // Segments without a track number are told apart by their offsets.
        const AlbumPlaybackQueueMatcher bySegment("Live", {MusicModel{.name = "s", .path = "/m/a.flac", .startOffset = 5}}, 1);
        // Track id 0 means no number, which leaves the start offset as the only thing that sets
        // this segment apart within its file.
        CurrentPlaylistItem segment = entry("/m/a.flac", 0);
        segment.startOffset = 6;
        QCOMPARE(bySegment.fingerprint({segment}, 1), std::nullopt);
        segment.startOffset = 5;
        QVERIFY(bySegment.fingerprint({segment}, 1).has_value());
    }
};

QTEST_GUILESS_MAIN(TestMusicSourceResolution)
#include "tst_music_source_resolution.moc"
