#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/presentation/apple_music_collection_list.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/application/apple_music_search_state.h"
#include "features/apple_music/presentation/apple_music_search_page_controller.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kCollectionCharts = QStringLiteral("/v1/catalog/cn/charts");

QJsonArray collectionSongs(int from, int count) {
    QJsonArray out;
    for (int i = from; i < from + count; ++i)
        out.append(FakeAppleMusic::song(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i)));
    return out;
}

// What a collection page shows: its rows, else its load's spinner, failure or empty words.
QString bodyOf(const StreamingListController& page) {
    const StreamingLoadState* state = page.list()->state();
    if (page.list()->rows()->rowCount() > 0) return QStringLiteral("list");
    if (state->loading()) return QStringLiteral("spinner");
    if (state->failed() || state->signedOut()) return QStringLiteral("error");
    return QStringLiteral("empty");
}

// The collection pages' list controller over a fake player and catalogue, made as their QML makes it.
struct CollectionStage : AppleMusicStage {
    std::unique_ptr<AppleMusicClients> clients;
    std::unique_ptr<AppleMusicScreens> screens;
    std::unique_ptr<StreamingListController> page;

    bool start(const QString& userToken = QStringLiteral("user-token")) {
        if (!startHosts()) return false;
        clients = makeClients();
        screens = std::make_unique<AppleMusicScreens>(clients.get(), nullptr);
        screens->useRootPieces(nullptr, &store);
        FakeAppleMusic::installRoutes(f.player, "dev-token", userToken);
        platform.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
        return QCoro::waitFor(clients->deviceControl.ensureCatalogToken(false, 5000));
    }
    StreamingListController& open(const QString& kind, const QVariantMap& inputs) {
        static const QHash<QString, QString> routes{{"home", "AppleMusicHomeCollectionPage"},
                                                    {"genre", "AppleMusicGenreCollectionPage"},
                                                    {"ranking", "AppleMusicRankingCollectionPage"},
                                                    {"library", "AppleMusicLibraryCollectionPage"},
                                                    {"songs", "AppleMusicLibrarySongsPage"}};
        page.reset();
        page = std::make_unique<StreamingListController>();
        page->classBegin();
        page->setRoute(routes.value(kind));
        page->setServices(screens.get());
        page->setGiven(inputs);
        page->setLocaleName(QLocale().name());
        page->componentComplete();
        return *page;
    }
    bool settled() const { return !page->list()->state()->loading() && !page->list()->rows()->loadingMore(); }
    // Hot songs, `sizes[i]` songs for the i-th page asked (by offset).
    void serveHotSongPages(const QList<int>& sizes) {
        platform.setRouteHandler("GET", kCollectionCharts, [sizes](const RecordedRequest& r) {
            const int page = r.queryValue("offset").toInt() / AppleMusicCollectionList::kPageSize;
            const int count = page < sizes.size() ? sizes[page] : 0;
            if (count < 0) return FakeReply::withStatus(500, "boom");
            return FakeReply::json(FakeAppleMusic::chartReply("songs", collectionSongs(page * 25, count)));
        });
    }
    QStringList offsetsAsked(const QString& path) const {
        QStringList out;
        for (const RecordedRequest& r : platform.requests(path)) out << (r.queryValue("offset").isEmpty() ? QStringLiteral("0") : r.queryValue("offset"));  // offset 0 goes unsaid
        return out;
    }
};
}  // namespace

// The collection pages and the search page: what they ask, page and show.
class TestAppleMusicCollections : public QObject {
    Q_OBJECT
private slots:
    void styleKeysGiveTheirGenre_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("genre");
        QTest::newRow("page suffix") << "home_style_21_3" << "21";
        QTest::newRow("plain") << "home_style_21" << "21";
        QTest::newRow("prefix alone") << "home_style_" << "";
        QTest::newRow("text suffix") << "home_style_abc_x" << "abc_x";
        QTest::newRow("blanks") << "home_style_ 21 " << "21";
        QTest::newRow("leading underscore") << "home_style__5" << "_5";
        QTest::newRow("another key") << "home_hot_song" << "";
    }
    void styleKeysGiveTheirGenre() {
        QFETCH(QString, key);
        QFETCH(QString, genre);
        QCOMPARE(AppleMusicCollectionList::extractStyleGenreId(key), genre);
    }

    void rowsAndCoversRead() {
        // De-duplication: the id, else type, title and subtitle; the first one stays.
        auto item = [](QString id, QString title, QString subtitle = {}) {
            AppleMusicItem i;
            i.id = id;
            i.type = "albums";
            i.title = title;
            i.subtitle = subtitle;
            return i;
        };
        const auto kept = AppleMusicCollectionList::dedupeItems(
            {item("1", "A"), item(" 1 ", "B"), item("", "C", "x"), item("", "C", "x"), item("", "C", "y")});
        QStringList titles;
        for (const auto& i : kept) titles << i.title + i.subtitle;
        QCOMPARE(titles, (QStringList{"A", "Cx", "Cy"}));

        AppleMusicTrackItem t;
        t.albumName = " A ";
        t.artistName = "B";
        QCOMPARE(AppleMusicCollectionList::trackSubtitle(t), QString("A · B"));
        t.albumName.clear();
        QCOMPARE(AppleMusicCollectionList::trackSubtitle(t), QString("B"));
        t.artistName.clear();
        t.subtitle = " S ";
        QCOMPARE(AppleMusicCollectionList::trackSubtitle(t), QString("S"));
        t.subtitle.clear();
        QCOMPARE(AppleMusicCollectionList::trackSubtitle(t), QString());
        QCOMPARE(AppleMusicCollectionList::trackLetter("  "), QString("♪"));
        QCOMPARE(AppleMusicCollectionList::trackLetter(" xy"), QString("x"));

        QCOMPARE(AppleMusicSearchPageController::coverTextOf(" Blue Sky "), QString("Bl"));
        QCOMPARE(AppleMusicSearchPageController::coverTextOf("X"), QString("X"));
        QCOMPARE(AppleMusicSearchPageController::coverTextOf("  "), QString("音"));
        QCOMPARE(AppleMusicSearchPageController::coverColorOf("a"), AppleMusicSearchPageController::coverColorOf("a"));
        const QColor c = AppleMusicSearchPageController::coverColorOf("a");
        QCOMPARE(c.hsvHue(), int(0xe40c292cu % 360));
        QVERIFY(qAbs(c.hsvSaturationF() - 0.56) < 0.01 && qAbs(c.valueF() - 0.82) < 0.01);

        AppleMusicItem artist = item("9", "Ann", "Pop");
        artist.type = "artists";
        QCOMPARE(AppleMusicSearchPageController::subtitleOf(artist), QString("艺人"));
        AppleMusicItem album = item("9", "Blue", " Ann ");
        QCOMPARE(AppleMusicSearchPageController::subtitleOf(album), QString("专辑 · Ann"));
        album.type = "library-albums";
        QCOMPARE(AppleMusicSearchPageController::subtitleOf(album), QString("内容 · Ann"));
        QCOMPARE(AppleMusicSearchPageController::typeLabelOf("Music-Videos"), QString("音乐视频"));
        QCOMPARE(AppleMusicSearchPageController::typeLabelOf("stations"), QString("电台"));
    }

    // Home: 25 a page from the last offset; a shorter page ends the paging; one request at a time.
    void homePagesUntilAShortPage() {
        CollectionStage s;
        QVERIFY(s.start());
        s.serveHotSongPages({25, 24});
        auto& page = s.open("home", {{"sectionKey", "home_hot_song"}, {"title", "热门歌曲"}});
        QTRY_VERIFY(s.settled() && page.list()->rows()->rowCount() == 25);
        QVERIFY(page.list()->rows()->hasMore());
        page.scrolled(AppleMusicCollectionList::kHomeNearEnd + 1);  // not near the end yet
        page.scrolled(AppleMusicCollectionList::kHomeNearEnd);
        page.scrolled(0);  // the first still runs
        QTRY_VERIFY(s.settled() && page.list()->rows()->rowCount() == 49);
        QVERIFY(!page.list()->rows()->hasMore());
        page.scrolled(0);
        QCOMPARE(s.offsetsAsked(kCollectionCharts), (QStringList{"0", "25"}));
        QCOMPARE(s.platform.requests(kCollectionCharts).first().queryValue("limit"), QString("25"));
        QCOMPARE(bodyOf(page), QString("list"));
    }

    // A failed further page keeps the shown items and says so; the list's end asks nothing more
    // until the footer's Retry reads that page again; a reload pages from the first.
    void homeFurtherPageFailure() {
        CollectionStage s;
        QVERIFY(s.start());
        s.serveHotSongPages({25, -1});
        auto& page = s.open("home", {{"sectionKey", "home_hot_song"}});
        QCOMPARE(page.title(), QString("二级页面"));
        QTRY_VERIFY(s.settled() && page.list()->rows()->rowCount() == 25);
        QSignalSpy snacks(&page, &StreamingListController::toast);
        page.scrolled(0);
        QTRY_COMPARE(snacks.size(), 1);
        QVERIFY(snacks.first().at(0).toString().startsWith("加载更多失败: "));
        QCOMPARE(page.list()->rows()->rowCount(), 25);
        QVERIFY(!page.list()->rows()->moreFailure().isEmpty());
        QVERIFY(page.list()->state()->loaded());
        page.scrolled(0);
        QCOMPARE(s.offsetsAsked(kCollectionCharts), (QStringList{"0", "25"}));
        s.serveHotSongPages({25, 3});
        page.list()->retryMore();
        QTRY_VERIFY(s.settled() && page.list()->rows()->rowCount() == 28);
        QVERIFY(page.list()->rows()->moreFailure().isEmpty());
        QCOMPARE(s.offsetsAsked(kCollectionCharts), (QStringList{"0", "25", "25"}));
        page.list()->reload();
        QTRY_VERIFY(s.settled() && page.list()->rows()->rowCount() == 25 && page.list()->rows()->hasMore());
        QCOMPARE(s.offsetsAsked(kCollectionCharts), (QStringList{"0", "25", "25", "0"}));
    }

    // A genre row pages through its genre; personal picks have one page only.
    void homeKeysPickTheirRequest() {
        CollectionStage s;
        QVERIFY(s.start());
        auto& genre = s.open("home", {{"sectionKey", "home_style_21_3"}, {"title", "Pop"}});
        QTRY_VERIFY(s.settled());
        const auto asked = s.platform.requests(kCollectionCharts);
        QVERIFY(!asked.isEmpty());
        for (const RecordedRequest& r : asked) QCOMPARE(r.queryValue("genre"), QString("21"));
        QCOMPARE(bodyOf(genre), QString("empty"));

        s.platform.clearLog();
        auto& none = s.open("home", {{"sectionKey", "home_style_"}});
        QTRY_VERIFY(s.settled());
        QCOMPARE(bodyOf(none), QString("empty"));
        QCOMPARE(s.platform.requests(kCollectionCharts).size(), 0);
    }

    // The library: a login first; without a user token the error asks to sign in, and the retry logs in again.
    void libraryNeedsTheUserToken() {
        CollectionStage s;
        QVERIFY(s.start(QString()));
        s.f.player.clearLog();
        auto& page = s.open("library", {{"title", "专辑"}, {"collectionType", "albums"}});
        QTRY_VERIFY(s.settled() && bodyOf(page) == u"error");
        QCOMPARE(page.errorText(), QString("加载失败: 缺少 Music-User-Token，请先完成设备登录"));
        QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kLogin), 1);
        QCOMPARE(s.platform.requests("/v1/me/library/albums").size(), 0);

        FakeAppleMusic::installRoutes(s.f.player);
        QJsonArray albums;
        for (int i = 0; i < 25; ++i) albums.append(FakeAppleMusic::resource(i == 3 ? " " : QString("l%1").arg(i), "library-albums", "A"));
        s.platform.setRoute("GET", "/v1/me/library/albums", FakeReply::json(FakeAppleMusic::dataReply(albums)));
        page.list()->reload();
        QTRY_VERIFY(s.settled() && bodyOf(page) == u"list");
        QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kLogin), 2);
        QCOMPARE(page.list()->rows()->rowCount(), 24);  // the blank id is left out
        QVERIFY(!page.list()->rows()->hasMore());
    }

    // Recently added: where the newer path has nothing, or fails, the older one is read; an empty
    // library says "暂无内容", and a newer path that could not be read shows its failure with Retry
    // unless the older one has items.
    void recentlyAddedReadsTheOlderPath_data() {
        QTest::addColumn<int>("newer");  // items the newer path answers; -1: it fails
        QTest::addColumn<int>("older");
        QTest::addColumn<bool>("olderAsked");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("shown");
        QTest::newRow("the newer has items") << 3 << 5 << false << "list" << 3;
        QTest::newRow("the newer is empty") << 0 << 4 << true << "list" << 4;
        QTest::newRow("both are empty") << 0 << 0 << true << "empty" << 0;
        QTest::newRow("the newer fails") << -1 << 2 << true << "list" << 2;
        QTest::newRow("the newer fails, the older is empty") << -1 << 0 << true << "error" << 0;
        QTest::newRow("the newer is empty, the older fails") << 0 << -1 << true << "empty" << 0;
        QTest::newRow("both fail") << -1 << -1 << true << "error" << 0;
    }
    void recentlyAddedReadsTheOlderPath() {
        QFETCH(int, newer);
        QFETCH(int, older);
        QFETCH(bool, olderAsked);
        QFETCH(QString, body);
        QFETCH(int, shown);
        CollectionStage s;
        QVERIFY(s.start());
        const auto answer = [](const QString& prefix, int count) {
            if (count < 0) return FakeReply::withStatus(500, "down");
            QJsonArray items;
            for (int i = 0; i < count; ++i) items.append(FakeAppleMusic::resource(prefix + QString::number(i), "library-albums", "A"));
            return FakeReply::json(FakeAppleMusic::dataReply(items));
        };
        s.platform.setRoute("GET", "/v1/me/library/recently-added", answer("n", newer));
        s.platform.setRoute("GET", "/v1/me/recent/added", answer("o", older));
        auto& page = s.open("library", {{"title", "最近添加"}, {"collectionType", "recentAdded"}});
        QTRY_VERIFY(s.settled() && bodyOf(page) == body);
        QCOMPARE(page.list()->rows()->rowCount(), shown);
        QCOMPARE(s.platform.requests("/v1/me/recent/added").size() > 0, olderAsked);
        // The newer path's items where it has some, else the older one's.
        if (shown > 0) QCOMPARE(page.list()->rows()->rowAt(0)->id, QString(newer > 0 ? "n0" : "o0"));
        if (body == u"empty") QCOMPARE(page.emptyKey(), QString("暂无内容"));
    }

    // Library songs: a further page adds only unseen ids; 24 fresh ones end the paging.
    void librarySongsPageByIndex_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<QStringList>("offsets");
        QTest::addColumn<int>("shown");
        QTest::newRow("24: one page") << 24 << QStringList{"0"} << 24;
        QTest::newRow("25: a second page at 25") << 25 << QStringList{"0", "25"} << 49;
    }
    void librarySongsPageByIndex() {
        QFETCH(int, first);
        QFETCH(QStringList, offsets);
        QFETCH(int, shown);
        CollectionStage s;
        QVERIFY(s.start());
        s.platform.setRouteHandler("GET", "/v1/me/library/songs", [first](const RecordedRequest& r) {
            const int offset = r.queryValue("offset").toInt();
            QJsonArray songs;
            if (offset == 0) songs = collectionSongs(0, first);
            else {
                songs = collectionSongs(offset, 24);
                songs.prepend(FakeAppleMusic::song("s0", "Again"));  // shown already
            }
            return FakeReply::json(FakeAppleMusic::dataReply(songs));
        });
        auto& page = s.open("songs", {});
        QCOMPARE(page.title(), QString("歌曲"));
        QTRY_VERIFY(s.settled() && page.list()->rows()->rowCount() == first);
        page.scrolled(0);
        QTRY_VERIFY(s.settled());
        page.scrolled(0);
        QTRY_COMPARE(page.list()->rows()->rowCount(), shown);
        QCOMPARE(s.offsetsAsked("/v1/me/library/songs"), offsets);
        QVERIFY(!page.list()->rows()->hasMore());
        const StreamingRow* row = page.list()->rows()->rowAt(1);
        QVERIFY(row);
        QCOMPARE(row->subtitle, QString("Album of Song 1 · Artist"));
        QCOMPARE(AppleMusicRowRecord::of(*row)->duration, QString("4:05"));

        // A row plays its song alone; its more button opens the sheet.
        s.f.player.clearLog();
        page.open(1);
        QTRY_COMPARE(s.f.player.requestCount(FakeAppleMusic::kPlaySingle), 1);
        QCOMPARE(s.f.player.requests(FakeAppleMusic::kPlaySingle).first().queryValue("extra_song_id"), QString("s1"));
    }

    // Ranking: the tab's items show at once; a failed reload keeps them; an unknown key asks nothing.
    void rankingKeepsTheTabsItems() {
        CollectionStage s;
        QVERIFY(s.start());
        const QVariantList initial{QVariantMap{{"id", "p1"}, {"type", "playlists"}, {"title", "Morning"}},
                                   QVariantMap{{"id", "p2"}, {"type", "playlists"}, {"title", "Evening"}}};
        s.platform.setRoute("GET", kCollectionCharts, FakeReply::withStatus(500, "down"));
        auto& page = s.open("ranking", {{"title", "热门歌单排行"}, {"items", initial}, {"sectionKey", "ranking_hot_playlists"}});
        QCOMPARE(page.list()->rows()->rowCount(), 2);
        QTRY_VERIFY(s.settled());
        // No error shows over them.
        QVERIFY(page.list()->state()->loaded());
        QCOMPARE(bodyOf(page), QString("list"));
        QCOMPARE(page.list()->rows()->rowAt(0)->title, QString("Morning"));

        s.platform.clearLog();
        auto& unknown = s.open("ranking", {{"items", initial}, {"sectionKey", "ranking_other"}});
        QVERIFY(s.settled());
        QCOMPARE(unknown.list()->rows()->rowCount(), 2);
        QCOMPARE(s.platform.requests().size(), 0);

        // A playlist card opens its page with the item.
        QSignalSpy routes(&unknown, &StreamingListController::openRoute);
        unknown.open(1);
        QCOMPARE(routes.size(), 1);
        QCOMPARE(routes.first().at(0).toString(), QString("AppleMusicPlaylistDetailPage"));
        QCOMPARE(routes.first().at(1).toMap().value("item").toMap().value("id").toString(), QString("p2"));
    }

    // Each place and type of the search is its own list: a failed one shows its failure, one
    // shown again after it failed reads again, Retry reads the shown one only, and the types of
    // a place share its pages, so a loaded page serves every type without a second read.
    void eachSearchListLoadsAndRetriesOnItsOwn() {
        CollectionStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::withStatus(503, "down"));
        AppleMusicSearchPageController search(s.f.clock);
        search.setScreens(s.screens.get());
        QTRY_VERIFY(search.state() && search.state()->configErrorMessage().isEmpty());
        search.submit("blue");
        StreamingListPage* list = search.list();
        using Type = AppleMusicSearchState::Type;
        const int best = AppleMusicSearchPageController::tabOf(AppleMusicSearchState::Domain::appleMusic, Type::bestMatch);
        const int songs = AppleMusicSearchPageController::tabOf(AppleMusicSearchState::Domain::appleMusic, Type::songs);
        QCOMPARE(list->tab(), best);
        QTRY_VERIFY(list->state()->failed());
        QCOMPARE(search.body(), QString("error"));
        const auto asked = [&] { return s.platform.requestCount(FakeAppleMusic::kSearchPath); };
        const qsizetype failedReads = asked();  // the full types, then the core types

        // The songs, shown after the first list failed, read again; they fail as well.
        search.selectType(3);
        QCOMPARE(list->tab(), songs);
        QTRY_VERIFY(list->state()->failed());
        QCOMPARE(asked(), 2 * failedReads);

        // Retry on the songs: only they read, and show.
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath,
                            FakeReply::json(FakeAppleMusic::searchReply({FakeAppleMusic::song("s1", "Blue")},
                                                                        {FakeAppleMusic::album("a1", "Blue Album")})));
        search.retry();
        QTRY_VERIFY(list->state()->loaded());
        QCOMPARE(asked(), 2 * failedReads + 1);
        QCOMPARE(list->rowsOf(songs)->rowCount(), 1);
        QVERIFY(list->rowsOf(best)->state()->failed());  // still its own failure
        QCOMPARE(search.body(), QString("results"));

        // The best matches, shown again, read their page anew: the one read serves them.
        search.selectType(0);
        QTRY_VERIFY(list->state()->loaded());
        QCOMPARE(list->rows()->rowCount(), 2);
        search.selectType(2);  // the albums
        QTRY_VERIFY(list->state()->loaded());
        QCOMPARE(list->rows()->rowAt(0)->title, QString("Blue Album"));
        QCOMPARE(asked(), 2 * failedReads + 1);
        QVERIFY(!list->rows()->hasMore());  // a page short of 25 is the last
    }

    // The search page before the player handed a developer token over: only the configuration text.
    void searchWithoutTokenShowsTheConfiguration() {
        CollectionStage s;
        QVERIFY(s.startHosts());
        s.clients = s.makeClients();
        s.screens = std::make_unique<AppleMusicScreens>(s.clients.get(), nullptr);
        s.screens->useRootPieces(nullptr, &s.store);
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":200,"data":{}})"));
        AppleMusicSearchPageController search(s.f.clock);
        search.setScreens(s.screens.get());
        QTRY_COMPARE(search.body(), QString("config"));
        search.edited("jazz");
        QCOMPARE(search.submit(" jazz "), QString("jazz"));
        QCOMPARE(search.body(), QString("config"));
        QVERIFY(!search.message().isEmpty());
        QCOMPARE(search.list()->rows()->rowCount(), 0);
    }
};

QTEST_MAIN(TestAppleMusicCollections)
#include "tst_apple_music_collections.moc"
