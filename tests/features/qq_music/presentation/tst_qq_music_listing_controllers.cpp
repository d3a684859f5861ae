/*
 * Drives the controllers of the singer, library and new-release pages against a fake player and
 * checks the requests it recorded, the rows shown and the toasts raised. ListingStage holds the
 * player, the service and the page services of one test; it must be started before a controller is
 * opened or followed, because the controllers get their services from it. Answers come in through
 * the event loop, so their effects are awaited with the QTRY macros, while a plain compare right
 * after a call checks what that call does at once. The key, merge and play-answer rules are tested
 * first as plain functions, without a stage.
 */
#include "api_test_fixture.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/presentation/qq_music_artist_detail_controller.h"
#include "features/qq_music/domain/qq_music_row_record.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "features/qq_music/presentation/qq_music_own_playlists.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include "features/qq_music/presentation/qq_music_new_content_filters.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "features/qq_music/presentation/qq_music_song_sheet_controller.h"
#include "features/qq_music/qq_music_service.h"
#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace qq_listing_test {
// The order of the members matters, since they are destroyed from last to first: the page services
// go before the service they point to, and the service before the fixture it was built on. A test
// declares its stage before its controller, so that the controller goes first of all.
struct ListingStage {
    ApiTestFixture f;
    FakePlayerQqMusic qq;
    std::unique_ptr<QqMusicService> service;
    std::unique_ptr<QqMusicPageServices> services;
    QStringList toasts;
    // The fixture comes first because the service is built on its api, clock and device, and the
    // fake answers are installed before there is a service that could ask for them. On false the
    // members may still be null, so tests wrap the call in QVERIFY.
    bool start() {
        if (!f.start()) return false;
        qq.install(f.player);
        service = std::make_unique<QqMusicService>(*f.api, f.clock, f.device);
        services = std::make_unique<QqMusicPageServices>(service.get(), nullptr);
        return service->client() != nullptr;
    }
    template <class Controller>
    void follow(Controller& c) {
        // The services have to be set before anything is loaded. The controller is both sender and
        // context of the connection below, so that ends with the controller; the lambda writes
        // into this stage, which must therefore outlive it.
        c.setServices(services.get());
        QObject::connect(&c, &Controller::toast, &c, [this](const QString& t) { toasts << t; });
    }
    // A list page as its QML makes it: its route, the page services and what the opener gave; it loads as it opens.
    void open(StreamingListController& c, const QString& route, const QVariantMap& given = {}) {
        c.setRoute(route);
        c.setLocaleName(QStringLiteral("zh_CN"));  // the words below are the Chinese ones
        follow(c);
        c.setGiven(given);
        // QML calls this itself once the properties are set; here it has to be called by hand. It
        // comes last because it starts the load, which needs the route, the language, the services
        // and the given values in place.
        c.componentComplete();
    }
    // There must already be a request for the path, as last() asserts on an empty list. Tests
    // therefore wait for the request count or for a visible effect first.
    QJsonObject lastBody(const QString& path) const {
        return QJsonDocument::fromJson(f.player.requests(path).last().body).object();
    }
    // One entry for each request in the order of arrival, so the list shows which pages were asked
    // for and also whether one was asked for twice.
    QStringList pagesAsked(const QString& path, const char* key = "page") const {
        QStringList out;
        for (const RecordedRequest& r : f.player.requests(path)) out << r.queryValue(key);
        return out;
    }
};

QStringList qqListingTitles(const StreamingListController& c) {
    QStringList out;
    for (const StreamingRow& row : c.list()->rows()->rows()) out << row.record.value<QqMusicRowRecord>().title;
    return out;
}

QqMusicItem qqListingItem(const QJsonObject& o) { return QqMusicItem::fromJson(o); }
}  // namespace qq_listing_test

using namespace qq_listing_test;

// The QQ Music singer, library and new-release pages against the fake
// player: what each asks for, how their pages merge, and what a press sends.
class TestQqMusicListingControllers : public QObject {
    Q_OBJECT

private slots:
    // The player's answer to a play as the page says it: a call that never got its answer is
    // said as what happened to it (the kit's words for a timeout or a lost connection), not as
    // the player refusing; the player's own refusal keeps its words.
    void aPlayThatGotNoAnswerIsNotSaidAsARefusal_data() {
        QTest::addColumn<int>("error");  // ApiError::Kind; None: the player answered `code`
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("said");
        // The general sentence for a refusal without words of its own; a reply that could not be
        // read gets it too.
        const QString fixed = u"播放失败，请检查设备状态"_qs;
        QTest::newRow("taken") << int(ApiError::Kind::None) << 200 << QString() << int(OutcomeKind::None) << QString();
        QTest::newRow("refused in its words") << int(ApiError::Kind::None) << 500 << u"歌曲不可播放"_qs << int(OutcomeKind::Refused)
                                              << u"歌曲不可播放"_qs;
        QTest::newRow("refused without words") << int(ApiError::Kind::None) << 500 << QString() << int(OutcomeKind::Refused) << fixed;
        // An empty last column means that the message is not compared. For a timeout or a lost
        // connection the outcome's kind is what counts, and the words come from the kit. Both
        // timeout errors of the api end in the same kind.
        QTest::newRow("answer never came") << int(ApiError::Kind::ReceiveTimeout) << 0 << QString() << int(OutcomeKind::Timeout)
                                           << QString();
        QTest::newRow("call timed out") << int(ApiError::Kind::Timeout) << 0 << QString() << int(OutcomeKind::Timeout) << QString();
        QTest::newRow("connection lost") << int(ApiError::Kind::Connection) << 0 << QString() << int(OutcomeKind::Connection)
                                         << QString();
        // Here something did come back, so the case is treated as a refusal and not as a lost
        // connection.
        QTest::newRow("unreadable reply") << int(ApiError::Kind::Format) << 0 << QString() << int(OutcomeKind::Refused) << fixed;
    }
    void aPlayThatGotNoAnswerIsNotSaidAsARefusal() {
        QFETCH(int, error);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(int, kind);
        QFETCH(QString, said);
        QqMusicDeviceControl::Reply reply;
        // None builds a call that succeeded and whose reply carries the player's code; the other
        // kinds build a call that failed and has no code. A 500 from the player is thus a success
        // for the call and becomes a refusal only in playAnswer.
        if (error == int(ApiError::Kind::None))
            reply = QqMusicApi::Result::success(DeviceServiceReply::fromJson(QJsonObject{{"code", code}, {"message", message}}));
        else
            reply = QqMusicApi::Result::failure(ApiError::make(ApiError::Kind(error), u"no answer"_qs));
        const Outcome<> answer = QqMusicListingRules::playAnswer(reply);
        // kind() is asked only of a failed answer; a good one is entered as None so that one
        // column covers both.
        QCOMPARE(int(answer.ok() ? OutcomeKind::None : answer.kind()), kind);
        if (!said.isEmpty()) QCOMPARE(answer.message(), said);
        // What the page shows is the kit's sentence for that kind.
        if (kind == int(OutcomeKind::Timeout) || kind == int(OutcomeKind::Connection))
            QVERIFY(!StreamingFailureText::message(answer.failure(), u"en"_qs).isEmpty());
    }

    void qqItemKeysPickTheFirstIdentity_data() {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("purchased");
        // The three keys rank the same fields differently: with song id, mid and plain id all
        // present, the first two take the song id and the purchased key takes the plain id.
        QTest::newRow("song id") << QJsonObject{{"songId", "9"}, {"songMid", "m"}, {"id", "x"}} << "song:9" << "songId:9" << "x";
        QTest::newRow("mid only") << QJsonObject{{"songMid", "m1"}, {"resourceType", "song"}} << "songMid:m1" << "songMid:m1"
                                  << "m1";
        // The JSON has no id, yet two of the keys use x: the album mid serves as the item's id
        // when there is no other.
        QTest::newRow("album mid") << QJsonObject{{"albumMid", "x"}, {"title", "T"}} << "albumMid:x" << "id:x" << "x";
        QTest::newRow("album id and id") << QJsonObject{{"albumId", "3"}, {"id", "5"}} << "album:3" << "id:5" << "5";
        // With no identity each key joins names, and a missing part leaves an empty place, as the
        // album does in "A|B|". The purchased key ends empty although the artist is given, so the
        // artist is not part of it.
        QTest::newRow("nothing") << QJsonObject{{"resourceType", "song"}, {"title", "A"}, {"artist", "B"}} << "song|A|B"
                                 << "A|B|" << "song|A|";
    }
    void qqItemKeysPickTheFirstIdentity() {
        QFETCH(QJsonObject, item);
        QFETCH(QString, detail);
        QFETCH(QString, collection);
        QFETCH(QString, purchased);
        const QqMusicItem i = qqListingItem(item);
        QCOMPARE(QqMusicListingRules::artistDetailItemKey(i), detail);
        QCOMPARE(QqMusicListingRules::songCollectionItemKey(i), collection);
        QCOMPARE(QqMusicListingRules::purchasedItemKey(i), purchased);
    }

    void qqMergeKeepsTheFirstPlaceWithTheNewerRecord() {
        const auto song = [](const char* id, const char* title) { return qqListingItem({{"songId", id}, {"title", title}}); };
        // The key function is an argument, so one merge serves lists with different ideas of
        // identity. Song 2 stays at index 1 and takes the title b2; song 3 is appended.
        const QList<QqMusicItem> merged = QqMusicListingRules::mergeItems(
            {song("1", "a"), song("2", "b")}, {song("2", "b2"), song("3", "c")}, QqMusicListingRules::artistDetailItemKey);
        QStringList titles;
        for (const QqMusicItem& i : merged) titles << i.title;
        QCOMPARE(titles, (QStringList{"a", "b2", "c"}));
        // In place over a kept index: only the page's own items are looked at.
        QList<QqMusicItem> items = merged;
        // The index gives the position of each key in items and must match the list on entry. Song
        // 3 is found at 2 and replaced there; song 4 is not found, goes to the end at 3 and is
        // entered in the index, which is then ready for the following page.
        QHash<QString, qsizetype> index{{"song:1", 0}, {"song:2", 1}, {"song:3", 2}};
        QList<qsizetype> replaced;
        QqMusicListingRules::mergeInto(items, index, {song("3", "c2"), song("4", "d")}, QqMusicListingRules::artistDetailItemKey,
                                       &replaced);
        QCOMPARE(replaced, QList<qsizetype>{2});
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.at(2).title, QString("c2"));
        QCOMPARE(index.value("song:4"), 3);
        // Followed singers without id or mid are one by name and portrait.
        const QqMusicItem a = QqMusicListingRules::artistAsItem(QqMusicArtist{{}, "N", {}, "u", {}});
        // With id and mid empty the key is "N|u". Singers of the same name but with different
        // portraits stay apart.
        QCOMPARE(QqMusicListingRules::followedArtistKey(a), QString("N|u"));
    }

    // A singer named by a mid alone cannot be followed, and plays by its mid.
    void qqSingerWithoutANumberPlaysByMid_data() {
        QTest::addColumn<QString>("reportedId");
        QTest::addColumn<QString>("openedId");
        QTest::addColumn<bool>("followable");
        QTest::addColumn<QJsonObject>("source");
        // The reported id is what the player's detail answer gives, the opened id what the page
        // was opened with. Without a number the play source carries the mid alone.
        QTest::newRow("mid only") << "" << "" << false << QJsonObject{{"sourceType", "artist"}, {"singerMid", "smid500"}};
        // An id that is no number counts as none: it neither allows following nor appears in the
        // play source.
        QTest::newRow("id not a number") << "" << "abc" << false
                                         << QJsonObject{{"sourceType", "artist"}, {"singerMid", "smid500"}};
        // The id arrives as text but has to be sent as a number. QJsonValue compares the type as
        // well, so the string "500" would not pass.
        QTest::newRow("reported id") << "500" << "" << true
                                     << QJsonObject{{"sourceType", "artist"}, {"singerId", 500}, {"singerMid", "smid500"}};
    }
    void qqSingerWithoutANumberPlaysByMid() {
        QFETCH(QString, reportedId);
        QFETCH(QString, openedId);
        QFETCH(bool, followable);
        QFETCH(QJsonObject, source);
        ListingStage s;
        QVERIFY(s.start());
        // Changed before refresh, so that the detail answer already carries the id under test.
        s.qq.artistHeader.insert("singerId", reportedId);
        QqMusicArtistDetailController c;
        s.follow(c);
        c.setArtist({{"id", openedId}, {"mid", "smid500"}, {"name", "Opened"}});
        c.refresh();
        QTRY_VERIFY(c.songs()->state()->loaded());
        // The name given on opening holds only until the detail answer brings the player's own.
        QCOMPARE(c.name(), QString("Singer Detail"));
        c.toggleFollow();
        // The page itself turns the press down at once, so the toast is compared without waiting
        // and no request may have gone out. A followable singer needs the player's answer first,
        // hence the wait in the other branch.
        if (!followable) {
            QCOMPARE(s.toasts, QStringList{"艺人信息不完整，暂时无法收藏"});
            QCOMPARE(s.f.player.requestCount("/qq/music/artist/favorite/set"), 0);
        } else {
            QTRY_COMPARE(s.toasts, QStringList{"已收藏艺人"});
        }
        c.playAll();
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/playlist"), 1);
        QJsonObject body = s.lastBody("/qq/music/playlist");
        // Only the expected fields are compared, so the body may hold others as well.
        for (auto it = source.begin(); it != source.end(); ++it) QCOMPARE(body.value(it.key()), it.value());
        // Playing all names the singer as the source and sends no songs; a list of tracks would
        // cover just those loaded so far.
        QVERIFY(!body.contains("tracks"));
    }

    // Follow shows only what the player confirmed; a refusal leaves it, and a second press meanwhile is ignored.
    void qqFollowShowsTheConfirmedState() {
        ListingStage s;
        QVERIFY(s.start());
        QqMusicArtistDetailController c;
        s.follow(c);
        c.setArtist({{"id", "500"}, {"name", "Opened"}});
        // The opener's flag shows at once, before anything has been asked of the player.
        c.setInitiallyFollowed(true);
        QVERIFY(c.followed());
        c.refresh();
        QTRY_VERIFY(c.songs()->state()->loaded());
        QVERIFY(!c.followed());  // the detail's report wins over the opener's flag
        s.qq.followRefusal = QStringLiteral("关注失败了");
        c.toggleFollow();
        // Busy is set within the call itself. The second press below finds it set and sends
        // nothing, which is why a single request is counted afterwards.
        QVERIFY(c.followBusy());
        c.toggleFollow();
        QTRY_VERIFY(!c.followBusy());
        QCOMPARE(s.f.player.requestCount("/qq/music/artist/favorite/set"), 1);
        QCOMPARE(s.toasts, QStringList{"关注失败了"});
        QVERIFY(!c.followed());
        s.qq.followRefusal.clear();
        // The refusal has left the button usable. Since the state is still not followed, this
        // press again asks for true.
        c.toggleFollow();
        QTRY_VERIFY(c.followed());
        QCOMPARE(s.lastBody("/qq/music/artist/favorite/set").value("isFavorite").toBool(), true);
        QCOMPARE(s.lastBody("/qq/music/artist/favorite/set").value("singerId").toInteger(), 500);
    }

    // A singer of 5,000 songs: pages of 20 appended in order; a pull while a next page runs drops it.
    void qqSingerSongsPageAndARefreshDropsTheNextPage() {
        ListingStage s;
        QVERIFY(s.start());
        s.qq.artistSongCount = 5000;
        QqMusicArtistDetailController c;
        s.follow(c);
        // The tester watches the model through the whole test, so wrong insert or remove signals
        // while paging or refreshing fail it too.
        QAbstractItemModelTester tester(c.songs(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        c.setArtist({{"id", "500"}, {"name", "Big"}});
        c.refresh();
        QTRY_COMPARE(c.songs()->rowCount(), 20);
        c.loadMore();
        c.loadMore();  // one next page at a time
        QTRY_COMPARE(c.songs()->rowCount(), 40);
        QCOMPARE(s.pagesAsked("/qq/music/detail/artist"), (QStringList{"0", "1"}));
        // Pages count from 0 and hold 20 songs, so index 39 is the last song of page 1. Finding
        // Song 39 there shows that no song was skipped or doubled before it.
        QCOMPARE(c.songs()->rowAt(39)->title, QString("Singer Song 39"));
        c.loadMore();
        QVERIFY(c.songs()->loadingMore());
        // Page 2 is still on its way when the refresh starts. Its songs must not be appended to
        // the fresh first page, so the list ends at 20 rows.
        c.refresh();
        QTRY_VERIFY(!c.songs()->state()->loading());
        QVERIFY(!c.songs()->loadingMore());
        QCOMPARE(c.songs()->rowCount(), 20);
        // Page 2 stays in the record because it was asked for, though its answer went unused; the
        // refresh begins again at page 0.
        QCOMPARE(s.pagesAsked("/qq/music/detail/artist"), (QStringList{"0", "1", "2", "0"}));
        // A row plays within the singer's source from that song.
        c.playSong(3);
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/playlist"), 1);
        const QJsonObject body = s.lastBody("/qq/music/playlist");
        QCOMPARE(body.value("sourceType").toString(), QString("artist"));
        // Rows count from 0, so this is the fourth song. The source names the singer and
        // selectedSong tells where to start.
        QCOMPARE(body.value("selectedSong").toObject().value("songMid").toString(), QString("bigmid3"));
    }

    void qqOwnPlaylistIsCreatedAndDeleted() {
        ListingStage s;
        QVERIFY(s.start());
        StreamingListController c;
        s.open(c, "QqMusicLibraryPage/playlists");
        // The object beside the list depends on the route; for another page the cast would give
        // null, which the check below catches.
        auto* own = qobject_cast<QqMusicOwnPlaylists*>(c.aside());
        QVERIFY(own);
        QAbstractItemModelTester tester(c.list()->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(qqListingTitles(c), (QStringList{"Own Playlist 0", "Own Playlist 1"}));
        // A blank name is turned down at once, with false and a toast asking for a name.
        QVERIFY(!own->createPlaylist("   "));
        QCOMPARE(s.toasts.last(), QString("输入歌单名称"));
        const QString name(30, u'x');
        // True means that the request is under way, not that the playlist exists; creating stays
        // true until the outcome is known.
        QVERIFY(own->createPlaylist(name));
        QVERIFY(own->creating());
        QTRY_VERIFY(!own->creating());
        const QJsonObject created = s.lastBody("/qq/music/mine/playlists/create");
        // keys() is sorted, so this compare also proves that the body holds no third field.
        QCOMPARE(created.keys(), (QStringList{"folderName", "requestId"}));
        QCOMPARE(created.value("folderName").toString(), name);
        // Only the beginning of the request id is compared, as the test does not set the rest.
        QVERIFY(created.value("requestId").toString().startsWith("qq_quorvex_mine_playlist_create_"));
        // The new playlist is already in the list when creating ends, so its title is compared
        // without a further wait.
        QCOMPARE(qqListingTitles(c).last(), name);
        QCOMPARE(s.toasts.last(), QString("歌单创建成功"));

        // Delete asks first; no answers nothing; yes spins the row until page 0 is back without it.
        own->askDelete(0);
        // Asking only notes the folder id of the row; no request goes out until the question is
        // answered with yes.
        QCOMPARE(own->deleteFolderId(), QString("7000"));
        own->answerDelete(false);
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/playlists/delete"), 0);
        // The list has been asked for before, so the count is noted here and exactly one more
        // request is expected after the deletion.
        const int listed = s.f.player.requestCount("/qq/music/mine/playlists");
        own->askDelete(0);
        own->answerDelete(true);
        QCOMPARE(own->deletingIds(), QStringList{"7000"});
        own->askDelete(0);  // already being deleted
        // An empty folder id means that no question is open. While 7000 is being deleted its row
        // raises none, so a second deletion can't be confirmed.
        QVERIFY(own->deleteFolderId().isEmpty());
        // The id leaves this list only when the rows are back from the player, so the titles below
        // can be compared at once.
        QTRY_VERIFY(own->deletingIds().isEmpty());
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/playlists/delete"), 1);
        QCOMPARE(s.f.player.requests("/qq/music/mine/playlists").last().queryValue("page"), QString("0"));
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/playlists"), listed + 1);
        QCOMPARE(qqListingTitles(c), (QStringList{"Own Playlist 1", name}));
        QCOMPARE(s.toasts.last(), QString("歌单\"Own Playlist 0\"已删除"));
    }

    void qqUnlikedSongLeavesTheLikedList() {
        ListingStage s;
        QVERIFY(s.start());
        // Six liked songs in pages of four: the first page gives 4 rows and the cursor c4, the
        // second the other 2 and no cursor.
        s.qq.likedPageSize = 4;
        StreamingListController c;
        s.open(c, "QqMusicLibraryPage/liked");
        QTRY_COMPARE(c.list()->rows()->rowCount(), 4);
        QCOMPARE(c.title(), QString("我喜欢(6)"));  // the player's total while one page is loaded
        c.list()->loadMore();
        QTRY_COMPARE(c.list()->rows()->rowCount(), 6);
        QCOMPARE(s.f.player.requests("/qq/music/mine/liked/songs").last().queryValue("cursor"), QString("c4"));
        c.list()->loadMore();  // the last page came without a cursor
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/liked/songs"), 2);

        // The sheet belongs to the service's screens and not to this list, so the vanishing row
        // shows that a change made elsewhere reaches the open page.
        c.list()->openMore(1);
        QqMusicSongSheetController* sheet = s.service->screens()->songSheet();
        QVERIFY(sheet);
        sheet->choose("favorite");
        QTRY_COMPARE(c.list()->rows()->rowCount(), 5);
        // The song is liked at this point, so choosing favorite asks for the opposite.
        QCOMPARE(s.lastBody("/qq/music/favorite/set").value("targetFavorite").toBool(), false);
        QVERIFY(!qqListingTitles(c).contains("QQ Song 1"));
        // The total in the title drops together with the row, from 6 to 5.
        QCOMPARE(c.title(), QString("我喜欢(5)"));
    }

    void qqRecentNeverPagesAndPlaysItsSource() {
        ListingStage s;
        QVERIFY(s.start());
        StreamingListController c;
        s.open(c, "QqMusicLibraryPage/recent");
        QTRY_COMPARE(qqListingTitles(c), (QStringList{"QQ Song 3", "QQ Song 1"}));
        c.list()->loadMore();
        c.list()->loadMore();
        // The recent songs come in a single answer, so asking for more sends nothing and the
        // opening request stays the only one.
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/recent/songs"), 1);
        c.open(1);
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/playlist"), 1);
        QCOMPARE(s.lastBody("/qq/music/playlist").value("sourceType").toString(), QString("recent"));
    }

    // A tab loads when first shown, and shows what it has when chosen again.
    void qqTabsLoadOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("collected") << "collected" << "/qq/music/mine/collected/playlists" << "/qq/music/mine/collected/albums";
        QTest::newRow("purchased") << "purchased" << "/qq/music/mine/purchased/songs" << "/qq/music/mine/purchased/albums";
    }
    void qqTabsLoadOnce() {
        QFETCH(QString, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        ListingStage s;
        QVERIFY(s.start());
        StreamingListController c;
        s.open(c, "QqMusicLibraryPage/" + kind);
        QTRY_VERIFY(c.list()->rows()->state()->loaded());
        c.list()->setTab(1);
        // rows() is the model of the tab now shown, so the same expression waits for the second
        // tab's load here.
        QTRY_VERIFY(c.list()->rows()->state()->loaded());
        c.list()->setTab(0);
        // Checked without waiting: the first tab kept its rows, and going back must not put it
        // into loading again.
        QVERIFY(c.list()->rows()->state()->loaded());
        c.list()->setTab(1);
        QCOMPARE(s.f.player.requestCount(first), 1);
        QCOMPARE(s.f.player.requestCount(second), 1);
        // The row style follows the shown tab for both kinds: cards on tab 1, small cards on tab
        // 2. The latter is there at once, before the tab's answer.
        QCOMPARE(c.shownRowStyle(), StreamingRowStyle::Card);
        c.list()->setTab(2);
        QCOMPARE(c.shownRowStyle(), StreamingRowStyle::SmallCard);
    }

    void qqCollectedTabEmptyTextAndOpeners() {
        ListingStage s;
        QVERIFY(s.start());
        // Emptied before the page opens, so its first load ends with no rows. That is a finished
        // load with a text of its own for this tab, and not a failure.
        s.qq.collectedPlaylists.clear();
        StreamingListController c;
        s.open(c, "QqMusicLibraryPage/collected");
        QTRY_VERIFY(c.list()->rows()->state()->empty());
        QCOMPARE(c.emptyText(), QString("暂无歌单收藏"));
        QSignalSpy opened(&c, &StreamingListController::openRoute);
        c.list()->setTab(2);
        QTRY_VERIFY(c.list()->rows()->state()->loaded());
        c.open(0);
        // The controller does not change pages itself. It emits the name of the page and a map of
        // the properties to open it with.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().at(0).toString(), QString("QqMusicContentDetailPage"));
        const QVariantMap props = opened.first().at(1).toMap();
        QCOMPARE(props.value("detailKind").toString(), QString("album"));  // an audiobook opens as an album
        // Whatever is opened from the collected list is already collected, and the flag tells the
        // next page so.
        QCOMPARE(props.value("initiallyCollected").toBool(), true);
    }

    void qqAudiobookListingPages_data() {
        QTest::addColumn<QString>("listingKind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("requests");
        // The rank arrives whole: 3 rows and one request, however often more is asked for. The
        // category has 30 rows in two pages, and the second loadMore finds nothing left to ask.
        QTest::newRow("rank: one page") << "rank" << "/qq/music/browse/audiobooks/rank" << 3 << 1;
        QTest::newRow("category: pages") << "category" << "/qq/music/browse/audiobooks/category" << 30 << 2;
    }
    void qqAudiobookListingPages() {
        QFETCH(QString, listingKind);
        QFETCH(QString, path);
        QFETCH(int, rows);
        QFETCH(int, requests);
        ListingStage s;
        QVERIFY(s.start());
        StreamingListController c;
        // Both ids are given in either case; the listing kind decides which path is asked.
        s.open(c, "QqMusicLibraryPage/audiobooks", {{"listingKind", listingKind}, {"rankId", 12}, {"categoryId", 1}});
        QTRY_VERIFY(c.list()->rows()->state()->loaded());
        c.list()->loadMore();
        // For the rank the count is already right and the wait ends at once; for the category it
        // lasts until page 1 is in.
        QTRY_COMPARE(c.list()->rows()->rowCount(), rows);
        c.list()->loadMore();
        QCOMPARE(s.f.player.requestCount(path), requests);
        if (listingKind == u"category") {
            QCOMPARE(s.pagesAsked(path), (QStringList{"0", "1"}));
            // No sub-category was given on opening; 0 is sent for it.
            QCOMPARE(s.f.player.requests(path).first().queryValue("subCategoryId"), QString("0"));
        }
    }

    void qqFollowedSingersOpenFollowed() {
        ListingStage s;
        QVERIFY(s.start());
        StreamingListController c;
        s.open(c, "QqMusicLibraryPage/followed");
        QTRY_VERIFY(c.list()->rows()->state()->loaded());
        QCOMPARE(c.title(), QString("关注歌手(2)"));
        QSignalSpy opened(&c, &StreamingListController::openRoute);
        c.open(1);
        QCOMPARE(opened.first().at(0).toString(), QString("QqMusicArtistDetailPage"));
        // Every singer in this list is followed, so the next page can show that before its own
        // detail answer arrives.
        QCOMPARE(opened.first().at(1).toMap().value("initiallyFollowed").toBool(), true);
    }

    // Filter B chosen while A's answer is late: B stays, and A is kept for later.
    void qqLateFilterAnswerKeepsTheChosenOne() {
        ListingStage s;
        QVERIFY(s.start());
        StreamingListController c;
        s.open(c, "QqMusicNewContentPage", {{"contentType", "songs"}});
        auto* filters = qobject_cast<QqMusicNewContentFilters*>(c.aside());
        QVERIFY(filters);
        // Gives an empty title while there are no rows, so it can be polled during a load.
        const auto firstTitle = [&c] {
            const StreamingRow* row = c.list()->rows()->rowAt(0);
            return row ? row->title : QString();
        };
        // The opening request names no filter. The player answers with its filter 1, which the
        // page takes over as the selected one.
        QTRY_COMPARE(filters->selectedFilterId(), QString("1"));
        QTRY_VERIFY(c.list()->rows()->state()->loaded());
        QCOMPARE(s.f.player.requests("/qq/music/browse/new-songs").first().queryValue("tag"), QString());
        QVERIFY(c.list()->rows()->state()->loaded());
        // The player holds back its answer for filter 2 until the test releases it, so the order
        // of the answers does not depend on timing.
        s.qq.heldNewContentFilters = {"2"};
        filters->selectFilter("2");
        QVERIFY(c.list()->rows()->state()->loading());
        QCOMPARE(c.list()->rows()->rowCount(), 0);  // another filter's rows never stand under its load
        // The request must have reached the player before the test goes on, or there would be
        // nothing to release later.
        QTRY_COMPARE(s.f.player.heldCount(), 1);
        filters->selectFilter("1");  // answered before: shown at once, no request
        QVERIFY(c.list()->rows()->state()->loaded());
        // Two requests so far: the opening one and the one for filter 2. Going back to filter 1
        // added none.
        QCOMPARE(s.f.player.requestCount("/qq/music/browse/new-songs"), 2);
        filters->selectFilter("3");
        QTRY_COMPARE(firstTitle(), QString("QQ Song 9"));
        // Set up once filter 3 is on screen, so a signal here means that the late answer was taken
        // in. Without it an unchanged selection could just as well mean that the answer had not
        // arrived yet.
        QSignalSpy changed(filters, &QqMusicNewContentFilters::changed);
        // The late answer names filter 2 and holds a single song, QQ Song 6, which sets it apart
        // from the QQ Song 9 that filter 3 shows.
        FakeReply late = FakeReply::json(
            R"({"code":200,"data":{"filters":[{"id":"2","title":"Tag 2"}],"selectedFilterId":"2","items":[{"songId":"1006","songMid":"qqmid6","title":"QQ Song 6","playable":true}]}})");
        s.f.player.releaseHeld(late);
        QTRY_VERIFY(!changed.isEmpty());
        QCOMPARE(filters->selectedFilterId(), QString("3"));
        QCOMPARE(firstTitle(), QString("QQ Song 9"));
        filters->selectFilter("2");
        // The title is right without waiting and the count below stays at three, so these rows
        // come from the answer kept earlier.
        QCOMPARE(firstTitle(), QString("QQ Song 6"));
        QCOMPARE(s.f.player.requestCount("/qq/music/browse/new-songs"), 3);
        c.open(0);
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/playlist"), 1);
        QCOMPARE(s.lastBody("/qq/music/playlist").value("currentIndex").toInt(), 0);
    }
};

QTEST_MAIN(TestQqMusicListingControllers)
#include "tst_qq_music_listing_controllers.moc"
