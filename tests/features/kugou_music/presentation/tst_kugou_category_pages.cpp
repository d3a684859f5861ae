/*
 * Checks the category pages and the free-songs zone at two levels. Plain rules (rows to play list,
 * columns, labels, markup) are called directly, mostly from tables of cases. Paging, play and
 * failure cases run a real page controller against the fake platform and player of a KugouStage.
 * Such a case starts the stage, registers its answers, and only then builds the page, because
 * building it sets the first read going. Replies that hang let a case decide which of two answers
 * lands last.
 */
#include "features/kugou_music/presentation/kugou_catalogue_lists.h"
#include "features/kugou_music/presentation/kugou_category_page_controller.h"
#include "features/kugou_music/presentation/kugou_free_songs.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "kugou_stage.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace kugou_category_pages_test {
// Ids and titles count from 1 while row indexes count from 0, so index 24 holds "c25". withoutId
// takes the 1-based numbers: {3} blanks the id at index 2 and leaves its title.
QList<StreamingRow> categoryRows(int count, const QList<int>& withoutId = {}) {
    QList<StreamingRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({.id = withoutId.contains(i) ? QString() : QStringLiteral("c%1").arg(i), .title = QStringLiteral("Song %1").arg(i)});
    return rows;
}
// The fake clock's wall second (KugouStage's start).
constexpr qint64 kFreeNow = 1'767'268'800;
// open_time is in seconds, on the same scale as kFreeNow. An empty ticket leaves the field out of
// the record altogether instead of sending a blank one.
QJsonObject freeSong(const QString& id, qint64 openTime, const QString& ticket = QStringLiteral("t")) {
    QJsonObject s = FakeKugouPlatform::songRecord(id, "Free " + id, "Free Singer");
    s.insert("open_time", openTime);
    if (!ticket.isEmpty()) s.insert("ticket", ticket);
    return s;
}
// An empty song list still makes a zone with a title, which the autoplay case relies on to tell an
// empty zone from none.
QJsonObject freeZone(const QString& title, const QJsonArray& songs) { return {{"title", title}, {"songs", songs}}; }
// A list route's page as its QML builds it: the category's full list, the free-songs zone.
std::unique_ptr<StreamingListController> listPage(Clock& clock, const QString& route, const QVariantMap& given,
                                                  KugouMineServices* services) {
    // The QML engine calls classBegin before it sets properties and componentComplete after the
    // last one; the same order here means the page has its route, services and given values by the
    // time it completes.
    auto page = std::make_unique<StreamingListController>(clock);
    page->classBegin();
    page->setRoute(route);
    page->setServices(services);
    page->setGiven(given);
    page->componentComplete();
    return page;
}
// Null when the page's aside is missing or of another type, and the callers dereference the result
// unchecked, so this is meant for pages built on the "KugouFreeSongsPage" route.
KugouFreeSongsZone* zoneOf(const StreamingListController& page) { return qobject_cast<KugouFreeSongsZone*>(page.aside()); }
// A category's full list as its page's QML builds it.
std::unique_ptr<StreamingListController> categoryList(KugouStage& stage, const QString& route, const QString& id) {
    // The id goes in exactly as given, so a blank one reaches the page's own check. The clock is
    // the app's page clock, not the stage's, as these lists are not judged by open times.
    return listPage(AppClock::forPages(), route, {{"categoryId", id}, {"categoryName", "Night"}}, &stage.service->mineServices());
}
// last() needs at least one request in the list, so a caller waits for the play request to arrive
// before reading its body.
QJsonObject freePlayBody(const KugouStage& stage) {
    return QJsonDocument::fromJson(stage.player.requests("/kugou/music/single").last().body).object();
}
}  // namespace kugou_category_pages_test
using namespace kugou_category_pages_test;

// A category's pages and the free-songs zone: what a row's play sends, the
// columns and lines the pages draw, and the zone's plays on the app's clock.
class TestKugouCategoryPages : public QObject {
    Q_OBJECT
    using Category = KugouCategoryPageController;

private slots:
    // tapped is a 0-based row of the loaded list; start is the 0-based place of that same song in
    // the list that is sent. The two differ once a song before it is left out.
    void rowPlaysTheLoadedList_data() {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QList<int>>("withoutId");
        QTest::addColumn<int>("tapped");
        QTest::addColumn<int>("tracks");
        QTest::addColumn<int>("start");
        QTest::newRow("25th of 40") << 40 << QList<int>{} << 24 << 40 << 24;
        QTest::newRow("first") << 20 << QList<int>{} << 0 << 20 << 0;
        // A song without an id is not sent, so the start counts the songs sent before the tapped one.
        QTest::newRow("an id missing before it") << 40 << QList<int>{3} << 24 << 39 << 23;
        // Song 30 comes after the tapped one, so the list shrinks to 39 while the start stays 24.
        QTest::newRow("an id missing after it") << 40 << QList<int>{30} << 24 << 39 << 24;
    }
    // With song 3 lacking its id and row 24 tapped, 24 rows stand before the tapped one but only
    // 23 of them are sent, so the start is 23.
    void rowPlaysTheLoadedList() {
        QFETCH(int, loaded);
        QFETCH(QList<int>, withoutId);
        QFETCH(int, tapped);
        QFETCH(int, tracks);
        QFETCH(int, start);
        const KugouCatalogueLists::PlayList list = KugouCatalogueLists::playListFrom(categoryRows(loaded, withoutId), tapped);
        QCOMPARE(list.rows.size(), tracks);
        QCOMPARE(list.start, start);
        // Ties the start to the song itself: whatever was left out, the row at the start has to be
        // the tapped one, "c25" for row 24.
        QCOMPARE(list.rows.at(list.start).id, QStringLiteral("c%1").arg(tapped + 1));
    }

    // groups holds the row indexes that each column should show, filled top to bottom, then on to
    // the next column.
    void hotSongsStandInColumnsOfThree_data() {
        QTest::addColumn<int>("songs");
        QTest::addColumn<QVariantList>("groups");
        QTest::newRow("none") << 0 << QVariantList{};
        QTest::newRow("four: three and one") << 4 << QVariantList{QVariantList{0, 1, 2}, QVariantList{3}};
        QTest::newRow("six") << 6 << QVariantList{QVariantList{0, 1, 2}, QVariantList{3, 4, 5}};
    }
    void hotSongsStandInColumnsOfThree() {
        QFETCH(int, songs);
        QFETCH(QVariantList, groups);
        // The list is sized from the column count first and filled afterwards, so the two rules
        // check each other: a column counted but never filled stays an invalid value and fails the
        // final comparison.
        QVariantList shown(KugouScreenRules::songColumnCount(songs));
        for (int row = 0; row < songs; ++row) {
            const int column = KugouScreenRules::songColumnOf(row);
            // Has to come before shown.at(column), which may not be called with an index out of
            // range.
            QVERIFY(column >= 0 && column < shown.size());
            // toList() returns a copy, so the grown list must be written back into its column or
            // the added row is lost.
            QVariantList rows = shown.at(column).toList();
            rows.append(row);
            shown[column] = rows;
        }
        QCOMPARE(shown, groups);
    }

    // Blank text counts as missing throughout: names, singer and year are trimmed first, and a
    // fixed word stands in when nothing is left.
    void namesTitlesAndLines() {
        Category detail;
        detail.setProperty("categoryName", "  ");
        QCOMPARE(detail.displayName(), QStringLiteral("分类详情"));
        // The flag chooses between the songs title (false) and the albums title (true). The
        // trimmed name goes in front, with 分类 in its place when it is blank.
        QCOMPARE(KugouCatalogueLists::categoryListTitle("  ", false), QStringLiteral("分类热门歌曲"));
        QCOMPARE(KugouCatalogueLists::categoryListTitle("  ", true), QStringLiteral("分类专辑精选"));
        QCOMPARE(KugouCatalogueLists::categoryListTitle(" Jazz ", true), QStringLiteral("Jazz专辑精选"));

        // The separator appears only between two parts that both have text, and it is used exactly
        // as passed, spaces included. With neither part the line falls back to 专辑.
        QCOMPARE(Category::albumLine(" Ann ", " 2021 ", " · "), QStringLiteral("Ann · 2021"));
        QCOMPARE(Category::albumLine("", "2021", "·"), QStringLiteral("2021"));
        QCOMPARE(Category::albumLine(" ", " ", "·"), QStringLiteral("专辑"));

        // Only http and https addresses count as a hero image; an asset path, an ftp address and
        // an empty path all give false.
        const QStringList web{"http://h/a.jpg", "https://h/a.jpg"};
        for (const QString& path : web + QStringList{"assets/images/a.png", "ftp://h/a.jpg", ""}) {
            detail.setProperty("categoryImagePath", path);
            QCOMPARE(detail.heroImage(), web.contains(path));
        }
        // The pinned bar: from the top inset plus 8 points up.
        QVERIFY(detail.pinnedBarShown(28, 20));
        // With an inset of 20 the limit is 28 and belongs to the shown side: 28 shows the bar,
        // 28.5 does not, and any lower value such as -300 still does.
        QVERIFY(detail.pinnedBarShown(-300, 20));
        QVERIFY(!detail.pinnedBarShown(28.5, 20));
    }

    void masterDescriptionMarksItsHighlight_data() {
        QTest::addColumn<QString>("intro");
        QTest::addColumn<QString>("highlight");
        QTest::addColumn<QString>("styled");
        // The intro is rich text once styled, so its own brackets have to be escaped while the
        // added font tag is not. The first "b" is the one between the brackets, which is why the
        // tag lands between &lt; and &gt;; the last "b" stays unmarked.
        QTest::newRow("first one marked") << "a <b> x b" << "b" << "a &lt;<font color=\"#F1B471\">b</font>&gt; x b";
        // Plain means without a mark, not without escaping: "&" still becomes "&amp;".
        QTest::newRow("not found: plain") << "a & c" << "z" << "a &amp; c";
        // QString finds an empty string at position 0, so an empty highlight needs its own case or
        // it would put an empty mark at the front.
        QTest::newRow("empty highlight: plain") << "a c" << "" << "a c";
    }
    void masterDescriptionMarksItsHighlight() {
        QFETCH(QString, intro);
        QFETCH(QString, highlight);
        QFETCH(QString, styled);
        QCOMPARE(KugouFreeSongs::highlighted(intro, highlight), styled);
    }

    // The zone handed over from the section comes back whole.
    void zoneKeepsItsFieldsHandedOn() {
        // Each field gets a value that differs from its default, so one dropped on the way shows
        // up in the comparisons below.
        KugouFreeSongsPayload p{.title = "Zone", .imageUrl = "http://i", .intro = "Intro", .songs = {}};
        KugouFreeSongDto f;
        f.song.songId = "f1";
        f.song.songName = "One";
        f.song.duration = 1234;
        f.ticket = "tk";
        f.openTime = 99;
        f.supportQualities = {"flac", "hires"};
        f.qualityLabel = "hires";
        p.songs = {f};
        // The whole zone travels as a single StreamingRow. A payload field has to be handled in
        // both rowOf and payloadOf, or it is lost on the way to the page.
        const KugouFreeSongsPayload back = KugouFreeSongs::payloadOf(KugouFreeSongs::rowOf(p));
        QCOMPARE(back.title, p.title);
        QCOMPARE(back.songs.size(), 1);
        QCOMPARE(back.songs.first().song.duration, 1234);
        QCOMPARE(back.songs.first().ticket, QStringLiteral("tk"));
        QCOMPARE(back.songs.first().openTime, 99);
        QCOMPARE(back.songs.first().supportQualities, f.supportQualities);
        QCOMPARE(back.songs.first().qualityLabel, QStringLiteral("hires"));
        QCOMPARE(back.imageUrl, p.imageUrl);
        QCOMPARE(back.intro, p.intro);
        // The page shows the zone it was handed before its own read lands: the song's own row.
        const auto page = listPage(AppClock::forPages(), "KugouFreeSongsPage", {{"initialPayload", QVariant::fromValue(KugouFreeSongs::rowOf(p))}}, nullptr);
        // The page was built without services, so this title can only come from the row it was
        // handed.
        QCOMPARE(zoneOf(*page)->title(), QStringLiteral("Zone"));
        StreamingRowModel* songs = page->list()->rows();
        QCOMPARE(songs->rowCount(), 1);
        QCOMPARE(songs->rowValue(0).id, QStringLiteral("f1"));
        QCOMPARE(songs->rowValue(0).title, QStringLiteral("One"));
        // The row's quality is the song's quality label, not the first entry of its supported
        // qualities, which is "flac" here.
        QCOMPARE(songs->rowValue(0).quality, QStringLiteral("hires"));
        // Nothing handed: nothing shown, no zone made up.
        const auto bare = listPage(AppClock::forPages(), "KugouFreeSongsPage", {{"initialPayload", QVariant::fromValue(StreamingRow{})}}, nullptr);
        QVERIFY(zoneOf(*bare)->title().isEmpty());
        QCOMPARE(bare->list()->rows()->rowCount(), 0);
    }

    // A refresh while a further page is out: the late page stays out of the refreshed list.
    void refreshDropsALateFurtherPage() {
        KugouStage stage;
        QVERIFY(stage.start());
        // Ids carry the page number, such as "p2-7", so rows of different pages never collide.
        // Twenty songs make a full page, which keeps further pages available.
        stage.platform.answerBy("/category/songs", [](const QJsonObject& body) {
            const int page = body.value("page").toInt();
            QJsonArray songs;
            for (int i = 1; i <= 20; ++i)
                songs.append(FakeKugouPlatform::songRecord(QStringLiteral("p%1-%2").arg(page).arg(i), QStringLiteral("Song %1").arg(i)));
            return FakeKugouPlatform::success(QJsonObject{{"songs", songs}});
        });
        const auto page = categoryList(stage, "KugouCategorySongsPage", "c9");
        StreamingListPage& c = *page->list();
        // Both conditions are needed: a further page is asked for only once the first has landed
        // and its state has settled.
        QTRY_VERIFY_WITH_TIMEOUT(c.rows()->rowCount() == 20 && c.rows()->state()->loaded(), 10'000);
        // The queued reply serves one request ahead of the standing answer, so page 2 hangs while
        // the later refresh is answered as usual.
        stage.platform.queue("/category/songs", FakeReply::hang());
        c.loadMore();
        // The page 2 request must have taken the hanging reply before the reload is sent;
        // otherwise the refresh could take it instead.
        QTRY_COMPARE_WITH_TIMEOUT(stage.platform.tls.heldCount(), 1, 10'000);
        c.loadMore();  // one further page at a time
        c.reload();
        // Three requests are the first page, the held page 2 and the refresh. A second page
        // request from the repeated loadMore would make four.
        QTRY_VERIFY_WITH_TIMEOUT(stage.platform.count("/category/songs") == 3 && !c.rows()->loadingMore(), 10'000);
        // The late answer holds one song with an id of its own, so a leak would show both as a
        // 21st row and by that id.
        stage.platform.tls.releaseHeld(FakeKugouPlatform::success(QJsonObject{{"songs", QJsonArray{FakeKugouPlatform::songRecord("late", "Late")}}}));
        QTRY_COMPARE_WITH_TIMEOUT(stage.platform.tls.heldCount(), 0, 10'000);
        // Gives an answer that was wrongly accepted the chance to reach the list before the
        // checks; without it they could pass too early.
        QCoreApplication::processEvents();
        QCOMPARE(c.rows()->rowCount(), 20);
        QCOMPARE(c.rows()->indexOfId(QStringLiteral("late")), -1);
        // Requests are kept in the order they came: index 0 is the first load, 1 the held page, 2
        // the refresh, which starts at page 1 again.
        const QList<QJsonObject> asked = stage.platform.bodies("/category/songs");
        QCOMPARE(asked.at(1).value("page").toInt(), 2);
        QCOMPARE(asked.at(2).value("page").toInt(), 1);
        // The next page after the refresh is page 2 again.
        c.loadMore();
        // Forty rows are the refreshed 20 plus the 20 of page 2, so the further page was appended
        // and nothing was replaced.
        QTRY_VERIFY_WITH_TIMEOUT(c.rows()->rowCount() == 40 && !c.rows()->loadingMore(), 10'000);
        QCOMPARE(stage.platform.bodies("/category/songs").last().value("page").toInt(), 2);
    }

    // Without a category id nothing is asked: the detail shows its error, the headers say so too,
    // and a list page shows "分类信息错误".
    void aMissingIdAsksNothing() {
        // An id of spaces is used for both pages, so it is the trimmed id that counts as missing.
        KugouStage stage;
        QVERIFY(stage.start());
        Category detail;
        // Listening begins before start(), so the single hint counted below also shows that
        // start() sent none of its own.
        QSignalSpy hints(&detail, &Category::hint);
        detail.setServices(&stage.service->mineServices());
        detail.setProperty("categoryId", "  ");
        detail.start();
        const auto songs = categoryList(stage, "KugouCategorySongsPage", "  ");
        QVERIFY(detail.missingId());
        // Opening the songs page with no id gives a hint only; the albums and songs requests are
        // counted together at the end and must be zero.
        detail.openSongsPage();
        QCOMPARE(hints.count(), 1);
        QCOMPARE(hints.first().first().toString(), QStringLiteral("分类信息错误"));
        QTRY_VERIFY_WITH_TIMEOUT(songs->list()->state()->failed(), 10'000);
        QCOMPARE(songs->list()->state()->failure().message, QStringLiteral("分类信息错误"));
        QCOMPARE(stage.platform.count("/category/songs") + stage.platform.count("/category/albums"), 0);
    }

    // On the app's clock: a song whose window opens this second is no longer free (one reload,
    // then "expired", nothing played); one a second later is, and plays with the other free songs
    // from its place among them; a song without a ticket never is.
    void freeSongsPlayOnTheAppsClock_data() {
        // sent lists the ids expected in the play request, in order, and start the tapped song's
        // place among them. Empty with -1 stands for a refused tap, where start is not looked at.
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("start");
        QTest::newRow("open time now: expired") << "f1" << QStringList{} << -1;
        QTest::newRow("a second before: free") << "f2" << QStringList{"f2", "f4"} << 0;
        QTest::newRow("the last free one") << "f4" << QStringList{"f2", "f4"} << 1;
        QTest::newRow("no ticket") << "f3" << QStringList{} << -1;
    }
    // Of the four songs, f1 opens now and f3 has no ticket, leaving f2 and f4 free. Tapping f4
    // therefore sends both with start 1, although f4 is the fourth row of the page.
    void freeSongsPlayOnTheAppsClock() {
        QFETCH(QString, tapped);
        QFETCH(QStringList, sent);
        QFETCH(int, start);
        KugouStage stage;
        QVERIFY(stage.start());
        stage.kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        // This answer stays in place for later reads too, so the reload after a refused tap brings
        // the same songs and the tap is refused for good.
        stage.platform.answerData("/recommend/freesongs",
                                  freeZone("Zone", {freeSong("f1", kFreeNow), freeSong("f2", kFreeNow + 1),
                                                    freeSong("f3", kFreeNow + 60, QString()), freeSong("f4", kFreeNow + 600)}));
        // Uses the stage's clock, because the open times are set around its start second.
        const auto page = listPage(stage.clock, "KugouFreeSongsPage", {}, &stage.service->mineServices());
        KugouFreeSongsZone& c = *zoneOf(*page);
        StreamingRowModel* songs = page->list()->rows();
        QSignalSpy messages(page.get(), &StreamingListController::toast);
        QTRY_VERIFY_WITH_TIMEOUT(!songs->state()->loading() && songs->rowCount() == 4, 10'000);
        // One read so far, so a second one later can only come from play() itself.
        QCOMPARE(stage.platform.count("/recommend/freesongs"), 1);
        c.play(tapped);
        if (sent.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 10'000);
            QCOMPARE(messages.first().first().toString(), QStringLiteral("Free access has ended. Refresh and try again."));
            QCOMPARE(stage.platform.count("/recommend/freesongs"), 2);  // one reload first
            QCOMPARE(stage.player.requests("/kugou/music/single").size(), 0);
            // A refused play has to give up its busy state as well, not just a successful one.
            QVERIFY(!c.busy());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(stage.player.requests("/kugou/music/single").size(), 1, 10'000);
        const QJsonObject body = freePlayBody(stage);
        QStringList ids;
        for (const QJsonValue& t : body.value("tracks").toArray()) ids << t.toObject().value("id").toString();
        QCOMPARE(ids, sent);
        // The card names the tapped song by id while currentIndex gives its place; both have to
        // point at the same song.
        QCOMPARE(body.value("card").toObject().value("extSongId").toString(), tapped);
        QCOMPARE(body.value("card").toObject().value("resourceType").toString(), QStringLiteral("free_songs"));
        QCOMPARE(body.value("source").toObject().value("type").toString(), QStringLiteral("free_songs"));
        QCOMPARE(body.value("source").toObject().value("name").toString(), QStringLiteral("Zone"));
        // A tap on a song that is still free plays straight from the loaded list, with no reload
        // before it.
        QCOMPARE(stage.platform.count("/recommend/freesongs"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!c.busy(), 10'000);
        // toInt(-1) keeps a missing index from passing as 0, the expected start for f2.
        QCOMPARE(body.value("currentIndex").toInt(-1), start);
        QCOMPARE(messages.count(), 0);
    }

    // A pull while a load still runs: only the newer answer shows. Autoplay on an empty zone plays
    // nothing and says nothing; on a zone with songs it plays the first once.
    void newestLoadAndAutoplay() {
        KugouStage stage;
        QVERIFY(stage.start());
        stage.kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        // The first read takes the hanging reply; the reload after it gets the standing "Empty"
        // answer.
        stage.platform.queue("/recommend/freesongs", FakeReply::hang());
        stage.platform.answerData("/recommend/freesongs", freeZone("Empty", {}));
        const auto page = listPage(stage.clock, "KugouFreeSongsPage", {{"autoplay", true}}, &stage.service->mineServices());
        KugouFreeSongsZone& c = *zoneOf(*page);
        QSignalSpy hints(page.get(), &StreamingListController::toast);
        // Waits until the first read is really being held, so that the hanging reply cannot go to
        // the reload.
        QTRY_COMPARE_WITH_TIMEOUT(stage.platform.tls.heldCount(), 1, 10'000);
        c.reload();
        QTRY_VERIFY_WITH_TIMEOUT(!page->list()->rows()->state()->loading() && c.title() == u"Empty", 10'000);
        QCOMPARE(page->list()->rows()->rowCount(), 0);
        // The stale zone holds a song that is free, so accepting it would change the title and
        // also set off autoplay. The checks below cover both.
        stage.platform.tls.releaseHeld(FakeKugouPlatform::success(freeZone("Stale", {freeSong("f9", kFreeNow + 9)})));
        QTRY_COMPARE_WITH_TIMEOUT(stage.platform.tls.heldCount(), 0, 10'000);
        QCoreApplication::processEvents();
        QCOMPARE(c.title(), QStringLiteral("Empty"));
        QCOMPARE(stage.player.requests("/kugou/music/single").size(), 0);
        QCOMPARE(hints.count(), 0);

        stage.platform.answerData("/recommend/freesongs", freeZone("Zone", {freeSong("f5", kFreeNow + 5), freeSong("f6", kFreeNow + 6)}));
        // A new page with its own autoplay, as the first one has already settled on the empty
        // zone.
        const auto laterPage = listPage(stage.clock, "KugouFreeSongsPage", {{"autoplay", true}}, &stage.service->mineServices());
        KugouFreeSongsZone& later = *zoneOf(*laterPage);
        QTRY_COMPARE_WITH_TIMEOUT(stage.player.requests("/kugou/music/single").size(), 1, 10'000);
        QCOMPARE(freePlayBody(stage).value("card").toObject().value("extSongId").toString(), QStringLiteral("f5"));
        QTRY_VERIFY_WITH_TIMEOUT(!later.busy(), 10'000);
        // The reload brings free songs again, yet the count of play requests has to stay at one.
        later.reload();
        QTRY_VERIFY_WITH_TIMEOUT(!laterPage->list()->rows()->state()->loading(), 10'000);
        QCOMPARE(stage.player.requests("/kugou/music/single").size(), 1);  // autoplay runs once
    }

    // The zone's read fails: the zone shown so far stays, its state says the fault's kind;
    // a read again that answers shows the new zone.
    void freeSongsReadFailureKeepsTheZone() {
        KugouStage stage;
        QVERIFY(stage.start());
        // f1 is already past being free but still counts as a row: the list shows the whole zone,
        // and only playing sorts out the free songs.
        stage.platform.answerData("/recommend/freesongs", freeZone("Zone", {freeSong("f1", kFreeNow), freeSong("f2", kFreeNow + 1)}));
        const auto page = listPage(stage.clock, "KugouFreeSongsPage", {}, &stage.service->mineServices());
        KugouFreeSongsZone& c = *zoneOf(*page);
        StreamingRowModel* songs = page->list()->rows();
        QTRY_VERIFY_WITH_TIMEOUT(songs->state()->loaded() && songs->rowCount() == 2, 10'000);
        stage.platform.answer("/recommend/freesongs", FakeReply::withStatus(503));
        c.reload();
        // Checked without waiting: reload() has to enter the loading state before it returns, so
        // that the waits below cannot be met by the state of the earlier load.
        QVERIFY(songs->state()->loading());
        QTRY_VERIFY_WITH_TIMEOUT(songs->state()->failed(), 10'000);
        // A 503 reply is reported as a server error, and the two rows loaded before it have to
        // remain.
        QCOMPARE(songs->state()->failure().kind, OutcomeKind::ServerError);
        QCOMPARE(songs->rowCount(), 2);
        stage.platform.answerData("/recommend/freesongs", freeZone("Later", {freeSong("f3", kFreeNow)}));
        c.reload();
        QTRY_VERIFY_WITH_TIMEOUT(songs->state()->loaded() && c.title() == u"Later", 10'000);
        // One row shows that the new zone replaced the old rows instead of adding to them.
        QCOMPARE(songs->rowCount(), 1);
    }
};

// The Q_OBJECT class is defined in a .cpp, so moc's output has to be included after it; without
// that its meta-object would be missing at link time.
QTEST_MAIN(TestKugouCategoryPages)
#include "tst_kugou_category_pages.moc"
