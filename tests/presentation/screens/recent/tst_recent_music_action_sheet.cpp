/*
 * Checks which of its signals the action sheet of a recently played song answers with, and what
 * reaches the streaming services behind it. A record built as a variant map is opened on the
 * sheet, which finds its service through a registry filled with real song actions over scripted
 * fakes. A fake's script is set before the step that uses it, then open and choose are called, the
 * event loop is run so that coroutines can finish, and signal spies and the fakes' logs are
 * compared. Two tests leave the sheet out and call the Apple Music entry helpers directly.
 */
#include "presentation/screens/recent/recent_music_action_sheet.h"
#include "app_playback_hooks.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_apple_music_song_actions.h"
#include "fake_netease_song_actions.h"
#include "fake_kugou_song_actions.h"
#include "features/apple_music/application/apple_music_recent_song_actions.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/netease_music/application/netease_recent_song_actions.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// Goes through MusicModel's own JSON, so the map has the keys and shapes the model writes. An
// empty artist or album becomes nullopt rather than an empty text, which is how the tests get a
// record without one.
QVariantMap record(const QString& path, const QString& title = "Blue in Green", const QString& artist = "Miles Davis",
                   const QString& album = "Kind of Blue", const QString& platformUrl = {}) {
    MusicModel m{.name = title, .path = path};
    m.artist = artist.isEmpty() ? std::nullopt : std::optional(artist);
    m.album = album.isEmpty() ? std::nullopt : std::optional(album);
    m.platformUrl = platformUrl;
    return m.toJson().toVariantMap();
}

// The services' actions as a test scripts them; every call is logged.
using Apple = FakeSongActions::Apple;

using NetEase = FakeSongActions::NetEase;

// A service of the registry that offers recent song actions over the test's backend.
template <class Hooks, class Actions>
class SongActionsService final : public StreamingService {
public:
    // The backend's type is deduced here, so one template serves the different fakes. It is passed
    // on as an lvalue, because tests change a fake's script and read its log long after its
    // service was registered.
    template <class Backend>
    SongActionsService(QString kind, Backend& backend) : m_kind(std::move(kind)), m_actions(backend) {}
    QString packageName() const override { return m_hooks.package(); }
    QString sourceKind() const override { return m_kind; }
    // Points into this object, so it is valid only while the registry keeps the service.
    StreamingSongActions* songActions() override { return &m_actions; }
    StreamingPlaybackHooks* playbackHooks() override { return &m_hooks; }

private:
    QString m_kind;
    Hooks m_hooks;
    Actions m_actions;
};

// Gives the sheet nothing but the registry, which it borrows: the registry must outlive it.
class RegistryHubServices final : public FavoriteHubServices {
public:
    explicit RegistryHubServices(StreamingServiceRegistry& registry) : m_registry(registry) {}
    StreamingServiceRegistry* streamingServices() override { return &m_registry; }

private:
    StreamingServiceRegistry& m_registry;
};

// The order of the members matters. They are built from top to bottom and destroyed in reverse:
// the spies need a finished sheet, the sheet goes before the services it points to, and the
// registry with its services goes before the fakes those were built over.
struct Sheet {
    Apple apple;
    NetEase netease;
    KugouSongActions kugou;  // not available
    StreamingServiceRegistry registry;
    RegistryHubServices services{registry};
    RecentMusicActionSheet sheet;
    QSignalSpy local{&sheet, &RecentMusicActionSheet::localRequested};
    QSignalSpy options{&sheet, &RecentMusicActionSheet::optionsRequested};
    QSignalSpy removes{&sheet, &RecentMusicActionSheet::removeRequested};
    QSignalSpy toasts{&sheet, &RecentMusicActionSheet::toast};
    Sheet() {
        registry.add(std::make_unique<SongActionsService<AppleMusicPlaybackHooks, AppleMusicRecentSongActions>>("appleMusic", apple));
        registry.add(std::make_unique<SongActionsService<NeteasePlaybackHooks, NeteaseRecentSongActions>>("netease", netease));
        registry.add(std::make_unique<SongActionsService<KugouPlaybackHooks, KugouRecentSongActions>>("kugou", kugou));
        // The cast to the base is needed because a QVariant records the exact pointer type it is
        // given. Without it the variant would hold a RegistryHubServices*, not the interface
        // pointer.
        sheet.setProperty("services", QVariant::fromValue(static_cast<FavoriteHubServices*>(&services)));
    }
    // Reads the menu of the latest optionsRequested. There must have been one, as last() on an
    // empty spy is invalid; callers count the signals first or open a record known to give a menu.
    QStringList optionKeys() const {
        QStringList keys;
        for (const QVariant& o : options.last().first().toList()) keys << o.toMap().value("key").toString();
        return keys;
    }
    // Runs the event loop five times so that queued continuations of the coroutines get their
    // turn. It doesn't wait for time to pass, so it suits fakes that answer at once, not timers or
    // real replies.
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

// The last segment of each address is the song's id: the fakes are expected to be asked for 1440
// here and for 77 with the next one.
const QString kApple = "vsnmedia://com.vessany.vsnapplemusic/apple_music/song/1440";
const QString kNetease = "vsnmedia://com.vessany.vsncloudmusic/netease/song/77";
const QString kKugou = "vsnmedia://com.vessany.kugouhifi/kugou/song/88";
}  // namespace

// Which sheet a recently played song gets, and where its streaming entries go.
class TestRecentMusicActionSheet : public QObject {
    Q_OBJECT
private slots:
    void eachOriginGetsItsOwnSheet_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("offersRemove");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QStringList>("options");  // the page's menu; empty: none
        QTest::addColumn<QString>("toast");
        const QString unsupported = RecentMusicActionSheet::kUnsupported;
        // A plain file path is handed to the page through localRequested, with neither a menu nor
        // a toast.
        QTest::newRow("library") << "/music/a.flac" << true << true << QStringList{} << QString();
        // Has the address form of a streaming song, but no registered service claims it. Removal
        // is offered and still there is no menu, unlike the NetEase row below, whose service is
        // known.
        QTest::newRow("unknown service") << "vsnmedia://com.other/x/song/1" << true << false << QStringList{}
                                         << unsupported;
        QTest::newRow("apple") << kApple << false << false
                               << QStringList{"add_to_library", "add_to_playlist", "add_to_queue", "artist", "album"}
                               << QString();
        // Remove is added at the end, after the service's own entries; the order is part of what
        // is compared.
        QTest::newRow("apple with remove") << kApple << true << false
                                           << QStringList{"add_to_library", "add_to_playlist", "add_to_queue",
                                                          "artist", "album", "remove"}
                                           << QString();
        // Without the service's own sheet, only what the page can do itself.
        QTest::newRow("netease, no sheet") << kNetease << true << false << QStringList{"remove"} << QString();
        // With removal not offered either, nothing is left to list, so the toast takes the menu's
        // place.
        QTest::newRow("kugou, no sheet") << kKugou << false << false << QStringList{} << unsupported;
    }
    // Each row expects exactly one of the three signals. Comparing the counts, not just their
    // presence, also catches a sheet that answers twice or in two ways.
    void eachOriginGetsItsOwnSheet() {
        QFETCH(QString, path);
        QFETCH(bool, offersRemove);
        QFETCH(bool, local);
        QFETCH(QStringList, options);
        QFETCH(QString, toast);
        Sheet s;
        s.sheet.open(record(path), offersRemove);
        s.settle();
        QCOMPARE(s.local.size(), local ? 1 : 0);
        QCOMPARE(s.options.size(), options.isEmpty() ? 0 : 1);
        // Safe to read here because the count just compared has to be 1; a failed QCOMPARE leaves
        // the function.
        if (!options.isEmpty()) QCOMPARE(s.optionKeys(), options);
        QCOMPARE(s.toasts.size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty()) QCOMPARE(s.toasts.first().first().toString(), toast);
    }

    // Any service that claims the record decides its sheet: the page shows its
    // entries, hands the pick back with the record's id, and removes on its word.
    void aRegisteredServiceDecidesItsSongsActions() {
        struct RadioHooks final : StreamingPlaybackHooks {
            QString package() const override { return "com.example.radio"; }
            // The comparison is case-sensitive, while the record below says "Radio": the claim
            // succeeds only if the platform's name arrives in lower case.
            bool isRecentPlaySource(const QString& platform) const override { return platform == u"radio"; }
        };
        struct RadioActions final : StreamingSongActions {
            QStringList picks;
            // The song is taken by value, so the coroutine's frame owns its copy and doesn't
            // depend on the caller's. Its id is returned as the label to let the test see which id
            // the service was given.
            QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject>, StreamingRecentSong song) override {
                co_return StreamingSongActionStep::showMenu({QVariantMap{{"key", "tune"}, {"label", song.mediaId}}});
            }
            QCoro::Task<Outcome<StreamingSongActionStep>> chooseRecentEntry(QPointer<QObject>, StreamingRecentSong song,
                                                                            QString key) override {
                // Logged before the answer is chosen, so a pick that ends in removal shows up too.
                picks << key + ":" + song.mediaId;
                if (key == u"drop") co_return StreamingSongActionStep::remove();
                co_return StreamingSongActionStep::done("tuned " + song.record.displayTitle());
            }
        };
        struct Radio final : StreamingService {
            RadioHooks hooks;
            RadioActions actions;
            QString packageName() const override { return hooks.package(); }
            QString sourceKind() const override { return "radio"; }
            StreamingSongActions* songActions() override { return &actions; }
            StreamingPlaybackHooks* playbackHooks() override { return &hooks; }
        };
        Sheet s;
        auto owned = std::make_unique<Radio>();
        // The registry takes ownership below, so this plain pointer is kept to read the log
        // afterwards. It stays valid as long as the registry holds the service.
        Radio* radio = owned.get();
        QVERIFY(s.registry.add(std::move(owned)));
        // The path is an ordinary one, so it is the platform that ties this record to the service,
        // and sourceId that has to arrive as the media id "fm9".
        MusicModel song{.name = "Night", .path = "/r/1", .sourcePlatform = "Radio", .sourceId = "fm9"};
        s.sheet.open(song.toJson().toVariantMap(), false);
        s.settle();
        QCOMPARE(s.optionKeys(), QStringList{"tune"});
        QCOMPARE(s.options.last().first().toList().first().toMap().value("label").toString(), QString("fm9"));
        s.sheet.choose("tune");
        // "drop" isn't in the menu shown and removal wasn't offered on opening; the service's
        // answer alone decides. The first pick gives the one toast, "tuned Night", and this one
        // gives the one removeRequested and no text.
        s.sheet.choose("drop");
        s.settle();
        QCOMPARE(radio->actions.picks, (QStringList{"tune:fm9", "drop:fm9"}));
        QCOMPARE(s.toasts.size(), 1);
        QCOMPARE(s.toasts.first().first().toString(), QString("tuned Night"));
        QCOMPARE(s.removes.size(), 1);
    }

    // The property is set before open, when the entries are put together. The menu is read without
    // settling, so it has to be emitted before open returns.
    void withoutFavouriteActionsAppleMusicOffersNoLibraryEntry() {
        Sheet s;
        s.sheet.setProperty("showFavoriteAction", false);
        s.sheet.open(record(kApple), false);
        QCOMPARE(s.optionKeys(), (QStringList{"add_to_playlist", "add_to_queue", "artist", "album"}));
    }

    // The NetEase sheet hands back the page's own entries; each goes where it belongs.
    void neteaseSheetChoicesAreRouted() {
        Sheet s;
        // The fake's sheet returns this as the user's choice, so it must be in place before open.
        s.netease.choice = StreamingSongSheetChoice::kAlbum;
        s.sheet.open(record(kNetease), true);
        s.settle();
        QCOMPARE(s.netease.sheets.size(), 1);
        QCOMPARE(s.netease.sheets.first().songId, QString("77"));
        QVERIFY(s.netease.sheets.first().offersRemove);
        QCOMPARE(s.netease.albums.size(), 1);
        QCOMPARE(s.netease.albums.first().title, QString("Kind of Blue"));
        QCOMPARE(s.netease.albums.first().kind, QString("album"));
        // The record carries the album's name but no id, so the page receives a title to go by and
        // an empty id.
        QVERIFY(s.netease.albums.first().id.isEmpty());

        s.netease.choice = StreamingSongSheetChoice::kRemove;
        s.sheet.open(record(kNetease), true);
        s.settle();
        QCOMPARE(s.removes.size(), 1);

        // No artist to show: said so, nothing opened.
        s.netease.choice = StreamingSongSheetChoice::kArtist;
        // The empty artist becomes nullopt in record(), so the scripted choice has nothing to lead
        // to.
        s.sheet.open(record(kNetease, "x", ""), false);
        s.settle();
        QCOMPARE(s.toasts.last().first().toString(), QString("暂无艺人信息"));
    }

    // A favourite recent NetEase song: its sheet knows it; artist and album are offered even without their texts.
    void aFavouriteRecentNeteaseSongsSheetKnowsIt() {
        Sheet s;
        s.netease.choice = QString();
        QVariantMap liked = record(kNetease, "Blue in Green", "", "");
        // Added to the finished map as the number 1, not as a bool; the request must still say
        // true.
        liked.insert("isFavorite", 1);
        s.sheet.open(liked, false);
        s.settle();
        QCOMPARE(s.netease.sheets.size(), 1);
        const StreamingSongSheetRequest& sheet = s.netease.sheets.first();
        QCOMPARE(sheet.songId, QString("77"));
        QCOMPARE(sheet.title, QString("Blue in Green"));
        QVERIFY(sheet.isFavorite);
        QVERIFY(sheet.offersArtist && sheet.offersAlbum && !sheet.offersRemove);

        // The same sheet object is opened again with a record that lacks the flag: the favourite
        // state of the previous song must not carry over.
        s.sheet.open(record(kNetease), true);
        s.settle();
        QVERIFY(!s.netease.sheets.last().isFavorite);
        QCOMPARE(s.netease.sheets.last().album, QString("Kind of Blue"));
        QVERIFY(s.netease.sheets.last().offersRemove);
    }

    void appleMusicEntriesGoToTheService_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("toast");
        // The fake logs an operation with the song's id, so signing in has to come first and 1440
        // has to be taken from the record's path.
        QTest::newRow("library") << "add_to_library" << QStringList{"login", "library:1440"} << "已添加到资料库";
        QTest::newRow("queue") << "add_to_queue" << QStringList{"login", "queue:1440"} << "已添加到当前播放列表";
        // The default picker is not there yet.
        QTest::newRow("playlist") << "add_to_playlist" << QStringList{"login"} << RecentMusicActionSheet::kUnsupported;
        // Removal is the page's business: no sign-in, no service call and no toast, just
        // removeRequested.
        QTest::newRow("remove") << "remove" << QStringList{} << QString();
    }
    void appleMusicEntriesGoToTheService() {
        QFETCH(QString, key);
        QFETCH(QStringList, calls);
        QFETCH(QString, toast);
        Sheet s;
        s.sheet.open(record(kApple), true);
        s.sheet.choose(key);
        s.settle();
        // The whole log is compared, so an extra call or a different order fails as well.
        QCOMPARE(s.apple.calls, calls);
        QCOMPARE(s.removes.size(), key == u"remove" ? 1 : 0);
        QCOMPARE(s.toasts.size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty()) QCOMPARE(s.toasts.first().first().toString(), toast);
    }

    // A page left while the service signs in adds nothing and opens no picker.
    void anEntryStopsWhenItsPageIsGone_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("library") << "add_to_library";
        QTest::newRow("playlist") << "add_to_playlist";
        QTest::newRow("queue") << "add_to_queue";
    }
    void anEntryStopsWhenItsPageIsGone() {
        QFETCH(QString, key);
        Apple apple;
        // A pick is scripted beforehand, so that the playlist row doesn't stop merely for want of
        // one.
        apple.picked = "pl1";
        auto* page = new QObject;
        // The page is deleted in the middle of the sign-in, after run was handed its pointer, so
        // run has to notice by itself that the page is gone. The local pointer is cleared to avoid
        // leaving it dangling.
        apple.duringLogin = [&page] {
            delete page;
            page = nullptr;
        };
        AppleMusicQueueTrack track;
        track.id = "1440";
        // The optional tells "not finished yet" from "finished with an empty text", which is the
        // result expected here.
        std::optional<QString> text;
        // The lambda captures nothing on purpose: its closure is a temporary that dies at the end
        // of this statement, and a suspended coroutine would then read captures that no longer
        // exist. Parameters live in the coroutine's frame instead, and the two references name
        // locals of this test.
        auto task = [](QObject* p, Apple& a, QString k, AppleMusicQueueTrack t, std::optional<QString>& out) -> QCoro::Task<> {
            out = co_await AppleSongSheetEntries::run(p, a, k, t, {"missing", "missing"});
        }(page, apple, key, track, text);
        QTRY_VERIFY(text.has_value());
        QCOMPARE(apple.calls, QStringList{"login"});
        QVERIFY(text->isEmpty());
    }

    void aQueueReplyOwnMessageWins() {
        Sheet s;
        // The reply's code is 500 and it brings its own text, which has to reach the toast in
        // place of a general one.
        s.apple.queueReply = QJsonObject{{"code", 500}, {"message", "队列已满"}};
        s.sheet.open(record(kApple), false);
        s.sheet.choose("add_to_queue");
        s.settle();
        QCOMPARE(s.toasts.first().first().toString(), QString("队列已满"));
    }

    // An album address names the album; without one the catalogue is searched by the album's name.
    void appleMusicAlbumsFromTheAddressOrTheCatalogue() {
        Sheet s;
        // The segment after "album" gives the title, with hyphens turned into blanks, and the
        // number behind it gives the id 1440. The 9 in the query must not be taken for the id.
        s.sheet.open(record(kApple, "Blue in Green", "Miles Davis", "Kind of Blue",
                            "https://music.apple.com/us/album/blue-in-green/1440?i=9"),
                     false);
        s.sheet.choose("album");
        s.settle();
        QCOMPARE(s.apple.opened.value("id").toString(), QString("1440"));
        QCOMPARE(s.apple.opened.value("title").toString(), QString("blue in green"));
        QVERIFY(!s.apple.calls.join(",").contains("search"));

        // Id 2 has to win. Its title equals "Kind of Blue" once case and the trailing blank are
        // ignored, and its subtitle contains the record's artist. Id 1 matches the title exactly
        // but belongs to another artist, so the title alone isn't enough.
        s.apple.albums = {QJsonObject{{"id", "1"}, {"title", "Kind of Blue"}, {"subtitle", "Tribute Band"}},
                          QJsonObject{{"id", "2"}, {"title", "kind of blue "}, {"subtitle", "Miles Davis Quintet"}}};
        s.sheet.open(record(kApple), false);
        s.sheet.choose("album");
        s.settle();
        QCOMPARE(s.apple.calls.last(), QString("search:Kind of Blue:10"));
        QCOMPARE(s.apple.opened.value("id").toString(), QString("2"));

        // With no candidates the search finds nothing, and the sheet says so instead of opening a
        // page.
        s.apple.albums.clear();
        s.sheet.open(record(kApple), false);
        s.sheet.choose("album");
        s.settle();
        QCOMPARE(s.toasts.last().first().toString(), QString("暂无专辑信息"));
    }

    void appleMusicAddressRules_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::newRow("title and id") << "https://music.apple.com/us/album/blue-in-green/1440" << "1440"
                                      << "blue in green";
        // Of 12 and 34 the last number is the id, while the title still comes from the segment
        // right after "album".
        QTest::newRow("id nearest the end") << "https://x.com/album/a-b/12/34" << "34" << "a b";
        // Id and title are found independently: without a number the id is empty, yet the title is
        // still read.
        QTest::newRow("no digits") << "https://x.com/album/so-what" << "" << "so what";
        // Without an album segment the song's 1440 is not used as an album id, and the title falls
        // back to the name passed in, trimmed of its outer blanks.
        QTest::newRow("no album") << "https://x.com/song/1440" << "" << "Kind of Blue";
        // Percent escapes are decoded as UTF-8, so %C3%A9 becomes é in the title.
        QTest::newRow("encoded") << "https://x.com/album/caf%C3%A9-bleu/5" << "5" << "café bleu";
    }
    void appleMusicAddressRules() {
        QFETCH(QString, url);
        QFETCH(QString, id);
        QFETCH(QString, title);
        QCOMPARE(AppleSongSheetEntries::extractAlbumId(url), id);
        QCOMPARE(AppleSongSheetEntries::albumTitle(url, " Kind of Blue "), title);
        // The same check for each row, as it doesn't use the address. The name is trimmed and put
        // in lower case, each run of white space (here two blanks, then a tab) becomes one
        // underscore, and the id is appended.
        QCOMPARE(AppleSongSheetEntries::artistId(" Miles  Davis\tQuintet ", "1440"),
                 QString("artist_miles_davis_quintet_1440"));
    }
};

QTEST_MAIN(TestRecentMusicActionSheet)
#include "tst_recent_music_action_sheet.moc"
