#include "json_fixture.h"
#include "data/models/streaming/third_party_music_info.h"
#include "app_playback_hooks.h"
#include "domain/streaming/streaming_frame_keys.h"
#include "features/apple_music/domain/apple_music_track_identity.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "features/netease_music/domain/netease_track_identity.h"
#include "features/qq_music/domain/qq_music_track_identity.h"
#include <QTest>

using Info = ThirdPartyMusicInfo;

namespace {
Info read(const QByteArray& json) { return Info::fromJson(jsonObject(json)); }
// Turns absence into a marker that a QString column can hold. A present value spelled exactly like
// the marker could not be told from an absent one.
QString orNone(const std::optional<QString>& v) { return v.value_or(QStringLiteral("<none>")); }

// A field of the track as text: "<none>" when absent.
template <class T>
QString shown(const std::optional<T>& v) {
    // Absence is settled first because both branches below dereference v.
    if (!v) return QStringLiteral("<none>");
    // The branch is picked at compile time. Without it a bool would go to QString::number and
    // print as 1 or 0, which would not match the true and false written in the rows.
    if constexpr (std::is_same_v<T, bool>) return *v ? QStringLiteral("true") : QStringLiteral("false");
    else return QString::number(*v);
}
// Compares the name with the known ones in turn, and whatever is left falls through to trialEndMs.
// A new field therefore needs its own branch above the last return.
QString fieldOf(const Info& m, const QString& field) {
    if (field == u"collect") return shown(m.collect);
    if (field == u"audition") return shown(m.isAudition);
    if (field == u"final") return shown(m.auditionFinal);
    if (field == u"trialBegin") return shown(m.trialBeginMs);
    return shown(m.trialEndMs);
}
}  // namespace

class TestThirdPartyMusicInfo : public QObject {
    Q_OBJECT
private slots:
    // One full message in which numbers arrive partly as text and partly as JSON numbers, under
    // prefixed and plain keys mixed together.
    void readsKugouMessage() {
        const auto m = read(J({"metadata_key_title":"Song","metadata_key_artist":"Singer","metadata_key_album":"Album",
            "metadata_key_duration":"215000","metadata_key_art":"https://img/x.jpg?size=500",
            "metadata_key_source":"com.vessany.kugouhifi","song_id":"123456","format":"FLAC","sampleRate":96000,
            "bitDepth":24,"bitRate":1411200,"quality":"SQ","com.vessany.kugouhifi.metadata.COLLECT":"Y",
            "metadataKeyDisplayDescription":"kugouAudition=1;trialBeginMs=0;trialEndMs=30000"}));
        QCOMPARE(m.title, QStringLiteral("Song"));
        QCOMPARE(m.durationMs, 215000);
        QCOMPARE(m.format, QStringLiteral("flac"));
        // 96000 is taken as hertz and divided by 1000. The bit rate goes the same way, 1411200
        // giving 1411.2, of which the whole number 1411 is kept.
        QCOMPARE(m.sampleRateKhz, 96.0);
        QCOMPARE(m.bitRateKbps, 1411);
        QCOMPARE(m.collect, true);
        // The message has no path of its own, so one is built from "external_", the service's
        // package, a colon and the song_id.
        QCOMPARE(m.songPath, QStringLiteral("external_com.vessany.kugouhifi:123456"));
        // The audition flag and both trial limits come from the semicolon-separated display
        // description, where they are written as name=value pairs.
        QCOMPARE(m.isAudition, true);
        QCOMPARE(m.trialBeginMs, 0);
        QCOMPARE(m.trialEndMs, 30000);
        QVERIFY(KugouTrackIdentity::ownsTrack(m) && KugouTrackIdentity::isAudition(m));
        QCOMPARE(KugouTrackIdentity::songId(m), QStringLiteral("123456"));
        QVERIFY(m.hasDisplayableInfo());
    }

    // For the title, a key that is present decides even when its text is empty, so the empty
    // metadata_key_title hides "Song" and the title is absent. The source behaves differently: a
    // blank one is passed over and packageName is used.
    void firstPresentKeyDecides() {
        QVERIFY(!read(J({"metadata_key_title":"","title":"Song"})).title);
        QCOMPARE(read(J({"metadata_key_source":"   ","packageName":"com.vessany.qqmusic"})).metadataKeySource,
                 QStringLiteral("com.vessany.qqmusic"));
    }

    // U+FFFD marks text that was decoded wrongly. The rows close in on the tolerated share: 2
    // marks out of 4 characters lose the title, while 2 out of 5 keep it.
    void dropsReplacementText_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("kept");
        QTest::newRow("two marks") << QString(2, QChar(0xFFFD)) << false;
        QTest::newRow("two letters two marks") << QStringLiteral("ab") + QString(2, QChar(0xFFFD)) << false;
        QTest::newRow("three letters two marks") << QStringLiteral("abc") + QString(2, QChar(0xFFFD)) << true;
    }
    void dropsReplacementText() {
        QFETCH(QString, title);
        QFETCH(bool, kept);
        // The title is a run-time value, so the object is built here instead of being parsed from
        // a literal.
        QCOMPARE(Info::fromJson(QJsonObject{{"title", title}}).title.has_value(), kept);
    }

    void readsNumbers_data() {
        // QTest compares the type of a streamed value with that of its column, which is why the
        // rows spell out QByteArray and the LL suffix.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("kbps");
        QTest::addColumn<double>("khz");  // -1: none
        QTest::newRow("bits per second") << QByteArray(J({"bitRate":320000,"sampleRate":44100})) << 320LL << 44.1;
        // Just below the limit where a bit rate is taken as bits per second: 9999 stays as it is,
        // while 10000 in the next row is divided by 1000 and gives 10. The sample rate may also be
        // text.
        QTest::newRow("9999 kept") << QByteArray(J({"bitRate":9999,"sampleRate":"44.1"})) << 9999LL << 44.1;
        QTest::newRow("10000") << QByteArray(J({"bitRate":10000,"sampleRate":96})) << 10LL << 96.0;
        // A zero sample rate does not end the search, so sampleRateHz is read next and 48000
        // becomes 48.0. The zero bit rate has no other key to turn to and comes out as absent.
        QTest::newRow("zero rate skipped") << QByteArray(J({"bitRate":0,"sampleRate":0,"sampleRateHz":48000})) << -1LL << 48.0;
        // With no later key to offer a better value, the zero sample rate is kept as 0.0 and not
        // turned into absence.
        QTest::newRow("zero alone") << QByteArray(J({"sampleRate":0})) << -1LL << 0.0;
    }
    void readsNumbers() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, kbps);
        QFETCH(double, khz);
        const auto m = read(json);
        QCOMPARE(m.bitRateKbps.value_or(-1), kbps);
        QCOMPARE(m.sampleRateKhz.value_or(-1.0), khz);
    }

    void readsCollectFlag() {
        QCOMPARE(read(J({"collect":"Y"})).collect, true);
        QCOMPARE(read(J({"collect":"N"})).collect, false);
        // A number need not be 1 to count as set.
        QCOMPARE(read(J({"favorite":2})).collect, true);
        // A fraction is not a flag, so the field stays absent. Reading it as false would claim
        // that the track is known not to be a favourite.
        QCOMPARE(read(J({"collect":1.5})).collect, std::nullopt);
    }

    // A service's own names of a field, in the frame or its display description, are read as the
    // shared ones: Kugou's, and those a fifth service adds of its own.
    void readsAServicesOwnFrameKeys_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("Kugou's favourite") << QByteArray(J({"com.vessany.kugouhifi.metadata.COLLECT":"N"})) << "collect"
                                           << "false";
        QTest::newRow("Kugou's audition") << QByteArray(J({"isKugouAudition":true})) << "audition" << "true";
        QTest::newRow("Kugou's audition, its app's name")
            << QByteArray(J({"com.vessany.kugouhifi.metadata.IS_AUDITION":"1"})) << "audition" << "true";
        // Kugou's two names sit on either side of the shared one. isKugouAudition is consulted
        // before isAudition, and the name with the package prefix after it, so the same false
        // loses in this row and wins in the next.
        QTest::newRow("Kugou's audition outranks the shared name")
            << QByteArray(J({"isAudition":false,"isKugouAudition":true})) << "audition" << "true";
        QTest::newRow("the shared name outranks Kugou's app's")
            << QByteArray(J({"isAudition":false,"com.vessany.kugouhifi.metadata.IS_AUDITION":true})) << "audition" << "false";
        // Here the name is found inside the description text and not as a key of the frame.
        QTest::newRow("Kugou's final audition, described")
            << QByteArray(J({"displayDescription":"kugouAuditionFinal=1"})) << "final" << "true";
        QTest::newRow("Kugou's final audition")
            << QByteArray(J({"com.vessany.kugouhifi.metadata.AUDITION_FINAL":"0"})) << "final" << "false";
        QTest::newRow("Kugou's trial start")
            << QByteArray(J({"com.vessany.kugouhifi.metadata.TRIAL_BEGIN_MS":1000})) << "trialBegin" << "1000";
        QTest::newRow("Kugou's trial end")
            << QByteArray(J({"com.vessany.kugouhifi.metadata.TRIAL_END_MS":"31000"})) << "trialEnd" << "31000";
        QTest::newRow("a fifth service's audition") << QByteArray(J({"fifth.metadata.TRIAL":"yes"})) << "audition" << "true";
        QTest::newRow("a fifth service's audition, described")
            << QByteArray(J({"displayDescription":"fifthTrial=0"})) << "audition" << "false";
        QTest::newRow("a fifth service's favourite") << QByteArray(J({"fifthLiked":1})) << "collect" << "true";
        // sixthLiked resembles the registered fifthLiked, but a name nobody has registered is
        // ignored.
        QTest::newRow("a name no service gives") << QByteArray(J({"sixthLiked":1})) << "collect" << "<none>";
    }
    void readsAServicesOwnFrameKeys() {
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QFETCH(QString, value);
        using F = StreamingFrameKeys::Field;
        // The method runs once per row, so a function-local static keeps the registration to the
        // first call, ahead of the first read. The last list of an entry holds the names looked
        // for in the display description, as the fifthTrial row shows. Nothing reads the variable,
        // hence maybe_unused.
        [[maybe_unused]] static const bool fifth =
            StreamingFrameKeys::add({F::isAudition, {}, {QStringLiteral("fifth.metadata.TRIAL")}, {QStringLiteral("fifthTrial")}}) &&
            StreamingFrameKeys::add({F::collect, {QStringLiteral("fifthLiked")}, {}, {}});
        QCOMPARE(fieldOf(read(json), field), value);
    }

    // metadata_key_source names the player here while source names the service, and ownership has
    // to follow the service.
    void actualSource() {
        const auto m = read(J({"metadata_key_source":"com.vessany.vsnplayer","source":"com.vessany.qqmusic"}));
        QCOMPARE(m.actualSource(), QStringLiteral("com.vessany.qqmusic"));
        QVERIFY(QqMusicTrackIdentity::ownsTrack(m));
        // Belonging to Kugou is not enough to be an audition; a track without the flag is not one.
        QVERIFY(!KugouTrackIdentity::isAudition(read(J({"metadata_key_source":"com.vessany.kugouhifi"}))));
    }

    void resolvesSongPath_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("songPath");
        // A reference that already carries an identity is passed through unchanged.
        QTest::newRow("qq identity") << QByteArray(J({"source":"com.vessany.qqmusic",
                                                      "song_path":"qqmusic:song:mid:003aBcD"})) << "qqmusic:song:mid:003aBcD";
        // A bare id gets the qqmusic:song: prefix but no mid or id marker, since nothing in the
        // message says which kind it is. Such a path does not count as an identity in
        // matchesQqMusicSong.
        QTest::newRow("qq bare mid") << QByteArray(J({"source":"com.vessany.qqmusic","songId":"003aBcD"}))
                                     << "qqmusic:song:003aBcD";
        // With no service named, the link is preferred to the local file path.
        QTest::newRow("no service: link") << QByteArray(J({"platformURL":"https://x/1","musicPath":"/m/a.flac"}))
                                          << "https://x/1";
        // The prefix does not repeat the package in the message: com.netease.cloudmusic.iot is
        // mapped to com.vessany.vsncloudmusic. The id 1234 is taken out of the link's query.
        QTest::newRow("cloud") << QByteArray(J({"metadata_key_source":"com.netease.cloudmusic.iot",
                                                "songId":"https://music.x/song?id=1234"}))
                               << "external_com.vessany.vsncloudmusic:1234";
        QTest::newRow("apple") << QByteArray(J({"packageName":"com.apple.android.music",
                                                "mediaId":"applemusic://song/1440?l=en"}))
                               << "external_com.vessany.vsnapplemusic:1440";
        QTest::newRow("nothing") << QByteArray(J({"title":"x"})) << "<none>";
    }
    void resolvesSongPath() {
        QFETCH(QByteArray, json);
        QFETCH(QString, songPath);
        QCOMPARE(orNone(read(json).songPath), songPath);
    }

    void extractsIds_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("id");
        QTest::newRow("apple device path") << "apple" << "external_com.vessany.vsnapplemusic:1440" << "1440";
        QTest::newRow("apple uri") << "apple" << "applemusic://song/1440?l=en" << "1440";
        QTest::newRow("apple web i=") << "apple" << "https://music.apple.com/album/x?i=1440&l=en" << "1440";
        // A blank inside the id spoils the whole reference. Cutting it to 14 or joining it to 1440
        // would name a different song.
        QTest::newRow("apple blank inside") << "apple" << "14 40" << "<none>";
        QTest::newRow("kugou cut at bar") << "kugou" << "external_com.vessany.kugouhifi:abc12|more" << "abc12";
        QTest::newRow("kugou KG") << "kugou" << "KG123" << "KG123";
        QTest::newRow("kugou path segment") << "kugou" << "https://kugou.x/song/kg98" << "kg98";
        QTest::newRow("cloud id param") << "cloud" << "https://music.x/song?id=5566" << "5566";
        QTest::newRow("cloud path segment") << "cloud" << "https://music.x/song/5566" << "5566";
        QTest::newRow("qq mid form") << "qqmid" << "qqmusic:song:mid:003aBcD" << "003aBcD";
        // %7C is an escaped bar, so the text has to be unescaped to "Title|id:003aBcD" before the
        // id marker can be found.
        QTest::newRow("qq escaped bar") << "qqmid" << "Title%7Cid:003aBcD" << "003aBcD";
        QTest::newRow("qq short path") << "qqmid" << "qq://song/2000001" << "2000001";
        // Being in lower case, songmid is not accepted as a parameter name, and the link offers no
        // other id.
        QTest::newRow("qq lower songmid") << "qqmid" << "https://y.qq.com/x?songmid=003" << "<none>";
        QTest::newRow("identity mid") << "qqid" << "qqmusic:song:mid:002MiXeDcAsE12" << "qqmusic:song:mid:002MiXeDcAsE12";
        // Numeric ids are rewritten without leading zeros, so that 007 and 7 become the same text
        // and can be compared as such.
        QTest::newRow("identity leading zeros") << "qqid" << "qqmusic:song:id:007" << "qqmusic:song:id:7";
        // Zero is not a valid song id, so no identity comes out of it.
        QTest::newRow("identity zero") << "qqid" << "qqmusic:song:id:0" << "<none>";
        QTest::newRow("identity device path") << "qqid" << "external_com.vessany.qqmusic:qqmusic:song:mid:003a"
                                              << "qqmusic:song:mid:003a";
        // The title and the bar in front of the marker are dropped, leaving the plain identity.
        QTest::newRow("identity composite") << "qqid" << "Song Title|id:qqmusic:song:mid:003a" << "qqmusic:song:mid:003a";
        QTest::newRow("identity chinese") << "qqid" << "歌|id:qqmusic:song:mid:003a" << "<none>";
        // extractMediaId accepts a mid without its kind, but an identity must say whether it is a
        // mid or an id.
        QTest::newRow("identity bare mid") << "qqid" << "003a" << "<none>";
        // %zz is not a valid escape, and the reference is refused instead of being kept with the
        // raw text.
        QTest::newRow("identity bad escape") << "qqid" << "qqmusic:song:mid:%zz" << "<none>";
    }
    void extractsIds() {
        QFETCH(QString, service);
        QFETCH(QString, reference);
        QFETCH(QString, id);
        std::optional<QString> got;
        if (service == u"apple") got = AppleMusicTrackIdentity::extractSongId(reference);
        if (service == u"kugou") got = KugouTrackIdentity::extractSongId(reference);
        if (service == u"cloud") got = NeteaseTrackIdentity::extractSongId(reference);
        if (service == u"qqmid") got = QqMusicTrackIdentity::extractMediaId(reference);
        if (service == u"qqid") got = QqMusicTrackIdentity::normalizeSongIdentity(reference);
        QCOMPARE(orNone(got), id);
    }

    void valueTests() {
        // Surrounding blanks and letter case do not matter when a value is matched against a
        // service's packages.
        QVERIFY(NeteaseTrackIdentity::isOwnValue(QStringLiteral("  COM.NETEASE.CLOUDMUSIC.IOT ")));
        QVERIFY(!QqMusicTrackIdentity::isOwnValue(QString()));
        QVERIFY(!AppleMusicTrackIdentity::isOwnValue(std::nullopt));
        QVERIFY(KugouTrackIdentity::hasProviderPath(QStringLiteral("KugouHifi://x")));
    }

    // Artwork and a source are not enough to show a track, while a mere channel count is. The
    // second half compares tracks that differ in ignored members alone, then adds a title, which
    // does count.
    void displayableInfoAndEquality() {
        Info art;
        art.artworkUrl = QStringLiteral("https://img/x.jpg");
        art.metadataKeySource = QStringLiteral("p");
        QVERIFY(!art.hasDisplayableInfo());
        Info two = art;
        two.channels = 2;
        QVERIFY(two.hasDisplayableInfo());

        Info other = art;
        other.artworkUrl = QStringLiteral("https://img/x.jpg?size=100");
        other.genre = QStringLiteral("Jazz");
        other.startOffset = 5;
        QVERIFY(other == art);
        // Equal tracks must hash alike or hashed containers would miss them, so qHash has to leave
        // out the same parts as operator==: the artwork's query, the genre and the offsets.
        QCOMPARE(qHash(other), qHash(art));
        other.title = QStringLiteral("T");
        QVERIFY(!(other == art));
        QCOMPARE(art.copyWith({.title = QStringLiteral("T")}).title, QStringLiteral("T"));
    }
    // Both services are asked about each track, so a row also shows that the other one does not
    // claim it.
    void recognisesServices_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("qq");
        QTest::addColumn<bool>("cloud");
        QTest::newRow("qq source in capitals") << QByteArray(J({"metadata_key_source":"  COM.VESSANY.QQMUSIC "})) << true << false;
        QTest::newRow("qq path only") << QByteArray(J({"song_path":"qqmusic://song/003a"})) << true << false;
        // The prefix alone is enough to recognise the service, even with no colon or song id
        // behind it.
        QTest::newRow("qq bare app path") << QByteArray(J({"song_path":"external_com.vessany.qqmusic"})) << true << false;
        QTest::newRow("qq short path") << QByteArray(J({"song_path":"qq://song/2000001"})) << true << false;
        QTest::newRow("netease iot package") << QByteArray(J({"source":"com.netease.cloudmusic.iot"})) << false << true;
        QTest::newRow("cloud path") << QByteArray(J({"song_path":"EXTERNAL_com.vessany.vsncloudmusic:9"})) << false << true;
        QTest::newRow("local player") << QByteArray(J({"metadata_key_source":"com.vessany.vsnplayer",
                                                       "song_path":"/m/a.flac"})) << false << false;
    }
    void recognisesServices() {
        QFETCH(QByteArray, json);
        QFETCH(bool, qq);
        QFETCH(bool, cloud);
        const auto m = read(json);
        QCOMPARE(QqMusicTrackIdentity::ownsTrack(m), qq);
        QCOMPARE(NeteaseTrackIdentity::ownsTrack(m), cloud);
    }

    void buildsQqMusicSongIdentity_data() {
        QTest::addColumn<QString>("songId");   // "-": absent
        QTest::addColumn<QString>("songMid");  // "-": absent
        QTest::addColumn<QString>("identity");
        // The mid is trimmed and preferred to the numeric id when both are usable.
        QTest::newRow("mid wins") << "42" << " 003aBc_- " << "qqmusic:song:mid:003aBc_-";
        // 128 characters is the longest mid accepted. One more makes it unusable, and the next row
        // falls back to the id.
        QTest::newRow("mid of 128") << "-" << QString(128, u'a') << "qqmusic:song:mid:" + QString(128, u'a');
        QTest::newRow("mid of 129 falls back") << "42" << QString(129, u'a') << "qqmusic:song:id:42";
        // Underscore and hyphen passed in the first row, but a full stop is refused, so the id is
        // used.
        QTest::newRow("mid with full stop falls back") << "42" << "003a.b" << "qqmusic:song:id:42";
        QTest::newRow("leading zeros") << "007" << "-" << "qqmusic:song:id:7";
        // The id is trimmed and parsed as a number, which drops the sign. The mid is present but
        // empty here and counts as missing.
        QTest::newRow("plus sign") << " +9 " << "" << "qqmusic:song:id:9";
        QTest::newRow("id 0") << "0" << "-" << "<none>";
        // Neither value can be used: the id is below 1 and the mid contains a blank and an
        // exclamation mark.
        QTest::newRow("negative id") << "-5" << "bad mid!" << "<none>";
        QTest::newRow("nothing") << "-" << "-" << "<none>";
    }
    void buildsQqMusicSongIdentity() {
        QFETCH(QString, songId);
        QFETCH(QString, songMid);
        QFETCH(QString, identity);
        // A hyphen stands for an absent argument because an empty string has to remain available
        // as a value of its own.
        auto opt = [](const QString& v) { return v == u"-" ? std::nullopt : std::optional<QString>(v); };
        QCOMPARE(orNone(QqMusicTrackIdentity::buildSongIdentity(opt(songId), opt(songMid))), identity);
    }

    void matchesQqMusicSong_data() {
        QTest::addColumn<QString>("songPath");
        QTest::addColumn<QString>("songId");
        QTest::addColumn<QString>("songMid");
        QTest::addColumn<bool>("matches");
        // The kind of identity in the track's path decides which argument is compared; the other
        // is ignored, so the mid has no say here.
        QTest::newRow("numeric track, same id, any mid") << "qqmusic:song:id:42" << "42" << "003a" << true;
        QTest::newRow("numeric track, other id") << "qqmusic:song:id:42" << "43" << "" << false;
        QTest::newRow("mid track, same mid") << "qqmusic:song:mid:003a" << "" << "003a" << true;
        // Mids are case-sensitive, so 003a and 003A are different songs.
        QTest::newRow("mid track, mid differs in case") << "qqmusic:song:mid:003a" << "" << "003A" << false;
        QTest::newRow("mid track, only numeric id") << "qqmusic:song:mid:003a" << "42" << "" << false;
        // The path lacks a mid or id marker, so there is no match even though 003a equals the mid
        // passed in.
        QTest::newRow("path without identity") << "qqmusic:song:003a" << "42" << "003a" << false;
        // The identity must stand at the start of the path; inside a file name it means nothing.
        QTest::newRow("not qq music") << "/m/qqmusic:song:id:42" << "42" << "" << false;
    }
    void matchesQqMusicSong() {
        QFETCH(QString, songPath);
        QFETCH(QString, songId);
        QFETCH(QString, songMid);
        QFETCH(bool, matches);
        Info m;
        m.songPath = songPath;
        QCOMPARE(QqMusicTrackIdentity::matchesSong(m, songId, songMid), matches);
    }

    void remoteSourceIdsAndPlatforms() {
        const AppPlaybackHooks hooks;
        QCOMPARE(NeteaseTrackIdentity::buildRemoteSourceId(QStringLiteral(" 123 ")),
                 QStringLiteral("external_com.vessany.vsncloudmusic:123"));
        QVERIFY(!NeteaseTrackIdentity::buildRemoteSourceId(QStringLiteral("   ")));
        QVERIFY(!NeteaseTrackIdentity::buildRemoteSourceId(std::nullopt));

        const auto iot = read(J({"metadata_key_source":"com.netease.cloudmusic.iot","songId":"5566"}));
        QCOMPARE(hooks.of<NeteaseMusicService>().remoteSourceId(iot), QStringLiteral("external_com.vessany.vsncloudmusic:5566"));
        QCOMPARE(hooks.of<NeteaseMusicService>().sourcePlatform(iot), QStringLiteral("com.vessany.vsncloudmusic"));
        // The other services give no answer for a track they do not own, even though it has a song
        // id.
        QVERIFY(!hooks.of<KugouMusicService>().sourcePlatform(iot) && !hooks.of<AppleMusicService>().remoteSourceId(iot));

        const auto kugou = read(J({"metadata_key_source":"com.vessany.kugouhifi","song_id":"kg77"}));
        QCOMPARE(hooks.of<KugouMusicService>().remoteSourceId(kugou), QStringLiteral("external_com.vessany.kugouhifi:kg77"));
        QCOMPARE(hooks.of<KugouMusicService>().sourcePlatform(kugou), QStringLiteral("com.vessany.kugouhifi"));

        Info apple;
        apple.source = QStringLiteral("com.apple.android.music");
        // The id ends at the blank, giving 1440. This differs from a bare "14 40", where the blank
        // falls inside the id itself.
        apple.songPath = QStringLiteral("applemusic:song:1440 extra");
        QCOMPARE(hooks.of<AppleMusicService>().remoteSourceId(apple), QStringLiteral("external_com.vessany.vsnapplemusic:1440"));
        QCOMPARE(hooks.of<AppleMusicService>().sourcePlatform(apple), QStringLiteral("com.vessany.vsnapplemusic"));
        // The platform follows from the source and survives the loss of the song id, so having one
        // does not imply having the other.
        apple.songPath = QStringLiteral("https://music.apple.com/album/x");
        QVERIFY(!hooks.of<AppleMusicService>().remoteSourceId(apple));  // the service, but no song id
        QVERIFY(hooks.of<AppleMusicService>().sourcePlatform(apple));
    }

    void formatsDuration_data() {
        QTest::addColumn<qint64>("ms");  // -1: absent
        QTest::addColumn<QString>("text");
        QTest::newRow("3 min 45 s") << 225000LL << "03:45";
        // Minutes are not carried into hours: 4500000 / 60000 is 75.
        QTest::newRow("75 min") << 4500000LL << "75:00";
        // Part seconds are cut off, 59.999 giving 59. Rounding would show a full minute too early.
        QTest::newRow("59999 ms") << 59999LL << "00:59";
        QTest::newRow("zero") << 0LL << "<none>";
        QTest::newRow("negative") << -1000LL << "<none>";
        QTest::newRow("absent") << -1LL << "<none>";
    }
    void formatsDuration() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        Info m;
        // -1 leaves the duration unset, which is why the row for negative values uses -1000.
        if (ms != -1) m.durationMs = ms;
        QCOMPARE(orNone(m.formattedDuration()), text);
    }

    void formatsAudioInfo_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        // The parts have a fixed order, joined by single blanks, and a whole sample rate is
        // printed without its decimal.
        QTest::newRow("all parts") << QByteArray(J({"bitDepth":24,"bitRateKbps":1411,"sampleRateKhz":96.0,"channels":2}))
                                   << "24bit 1411kbps 96kHz 2ch";
        QTest::newRow("44.1 alone") << QByteArray(J({"sampleRateKhz":44.1})) << "44.1kHz";
        // One decimal is shown, rounded: 44.06 becomes 44.1.
        QTest::newRow("44.06 rounds") << QByteArray(J({"sampleRateKhz":44.06})) << "44.1kHz";
        // A zero counts as unknown and its part is left out, with no blank left behind. If no part
        // remains the text is empty, not absent.
        QTest::newRow("zeros skipped") << QByteArray(J({"bitDepth":0,"sampleRateKhz":0.0,"channels":2})) << "2ch";
        QTest::newRow("nothing") << QByteArray("{}") << "";
    }
    void formatsAudioInfo() {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(read(json).formattedAudioInfo(), text);
    }

    void equalityIgnoresGenreOffsetsAndArtworkQuery() {
        const auto a = read(J({"title":"T","coverUrl":"https://img/x.jpg?size=500","genre":"Jazz","startOffset":1,
                               "collect":true}));
        const auto b = read(J({"title":"T","coverUrl":"https://img/x.jpg?size=100","genre":"Pop","endOffset":9,
                               "collect":true}));
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        // c has no query on its artwork, which is ignored, so the collect flag is what makes it
        // differ. The last check changes the image path itself, and that does count.
        const auto c = read(J({"title":"T","coverUrl":"https://img/x.jpg","collect":false}));
        QVERIFY(!(a == c));
        QVERIFY(!(a == read(J({"title":"T","coverUrl":"https://img/y.jpg","collect":true}))));
    }
};

// Builds a main() without a GUI application. The moc include below is needed because a class with
// Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestThirdPartyMusicInfo)
#include "tst_third_party_music_info.moc"
