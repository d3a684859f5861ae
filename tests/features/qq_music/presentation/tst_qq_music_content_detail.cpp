/*
 * Runs the real detail controller and its services against a fake player and judges them by rows,
 * toasts and the requests the player recorded. Each test starts a DetailStage, opens an item,
 * waits for the page to settle, acts, and waits again. Two kinds of time are in play: the stage's
 * clock moves only when a test advances it, while replies arrive through the running event loop.
 * Switches on the fake player hold back chosen replies, so that a test can look at the page while
 * a request is still out.
 */
#include "api_test_fixture.h"
#include "fake_player_controls.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/presentation/qq_music_content_detail_controller.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/qq_music_service.h"
#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

// A QQ Music list on its page against the fake player: the personal list's
// spacing on the clock, paging by cursor and by number, a refresh over a
// next page, play all by source or queue, and collecting as the player confirms.
namespace qq_detail_test {
// Members are declared in the order they depend on each other. Destruction runs backwards, so the
// model tester goes before the page, the page before its services, and the fake player and fixture
// last.
struct DetailStage {
    ApiTestFixture f;
    FakePlayerQqMusic qq;
    std::unique_ptr<QqMusicService> service;
    std::unique_ptr<QqMusicPageServices> services;
    std::unique_ptr<QqMusicContentDetailController> page;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList toasts;

    // Must succeed before anything else on the stage is used: service, page and tester are null
    // until then, and a fixture that fails to start leaves them so. That is why every test wraps
    // the call in QVERIFY.
    bool start() {
        if (!f.start()) return false;
        qq.install(f.player);
        service = std::make_unique<QqMusicService>(*f.api, f.clock, f.device);
        services = std::make_unique<QqMusicPageServices>(service.get(), nullptr);
        page = std::make_unique<QqMusicContentDetailController>(f.clock);
        // Watches the page's model for the stage's whole life and reports a broken model rule as a
        // test failure, so every test here also checks the row signals sent while paging,
        // refreshing and clearing.
        tester = std::make_unique<QAbstractItemModelTester>(page->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        page->setServices(services.get());
        // The lambda holds this stage's address, so the stage has to stay where it is once
        // started. Toasts pile up in order and are not cleared, which is why later checks in a
        // test count on from earlier ones.
        QObject::connect(page.get(), &QqMusicContentDetailController::toast, [this](const QString& t) { toasts.append(t); });
        return true;
    }
    // Kind and item are both in place before start() sets off the first load. On a page already
    // started, setItem() alone is enough to bring in another item, as
    // newItemReloadsOnlyWhenAnother shows.
    void open(const QJsonObject& item, const QString& kind) {
        page->setDetailKind(kind);
        page->setItem(item.toVariantMap());
        page->start();
    }
    // Waits up to ten real seconds without moving the stage's clock, so a load held back by
    // request spacing needs the clock advanced first. It returns true at once when nothing is
    // loading; it is therefore useful only after a call that raises a loading flag before
    // returning.
    bool settled() {
        return QTest::qWaitFor([&] { return !page->loading() && !page->loadingMore(); }, 10'000);
    }
    // With no request on the path, or a body that is not a JSON object, the result is an empty
    // object, so the caller's comparison fails instead of the test crashing.
    QJsonObject lastBody(const QString& path) const {
        const QList<RecordedRequest> r = f.player.requests(path);
        return r.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(r.last().body).object();
    }
    QStringList optionKeys() const {
        QStringList out;
        for (const QVariant& o : page->moreSheet()->options()) out << o.toMap().value("key").toString();
        return out;
    }
    // Reads the options afresh on each call, so it shows the sheet as it is now. An unknown key
    // gives an empty map, whose "enabled" reads as false just like a disabled entry; the label
    // check in moreSheetCollects tells the two apart.
    QVariantMap option(const QString& key) const {
        for (const QVariant& o : page->moreSheet()->options())
            if (o.toMap().value("key") == key) return o.toMap();
        return {};
    }
    QStringList rowTitles() const {
        QStringList out;
        for (int i = 0; i < page->model()->rowCount(); ++i) out.append(page->model()->rowAt(i)->title);
        return out;
    }
};
// albumId is a string even when it looks like a number; the play request is expected to carry it
// as a number. An empty albumId still leaves the item a non-empty "id", namely "a-x".
QJsonObject qqDetailAlbum(const QString& albumId, const QString& albumMid = {}) {
    return {{"resourceType", "album"}, {"id", albumId.isEmpty() ? "a-x" : albumId}, {"albumId", albumId},
            {"albumMid", albumMid}, {"title", "Album"}};
}
// "id" is fixed at "p1" and differs from folderId, so a request carrying "88" proves that the
// folder was used and not the item's id.
QJsonObject qqDetailPlaylist(const QString& folderId) {
    return {{"resourceType", "playlist"}, {"id", "p1"}, {"folderId", folderId}, {"title", "List"}};
}
}  // namespace qq_detail_test

using qq_detail_test::DetailStage;

// Every test function, and every data row, builds its own stage, so nothing carries over between
// them and their order does not matter.
class TestQqMusicContentDetail : public QObject {
    Q_OBJECT

private slots:
    // Opened at t, the first request waits until t + 550 ms; the opened song leads the list;
    // a refresh soon after a reply waits 550 ms from the previous request; three loads without
    // a new song end the paging.
    void personalListSpacing() {
        DetailStage s;
        QVERIFY(s.start());
        s.qq.detailPages = 2;  // every answer says there is more
        const qint64 opened = s.f.clock.nowMs();
        s.open(FakePlayerQqMusic::catalogue(30).at(20).toJson(), "personal");
        QVERIFY(s.page->loading());
        QCOMPARE(s.f.player.requestCount("/qq/music/recommend/personal/songs"), 0);
        // 549 ms and then 1 ms pin the wait from both sides: nothing is sent one millisecond
        // early, and the request goes out at exactly 550.
        s.f.clock.advance(549);
        QCOMPARE(s.f.player.requestCount("/qq/music/recommend/personal/songs"), 0);
        s.f.clock.advance(1);
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/recommend/personal/songs"), 1);
        QVERIFY(s.settled());
        QCOMPARE(s.rowTitles().value(0), QString("QQ Song 20"));
        // Five songs from the answer plus the opened one, which the answer did not contain.
        QCOMPARE(s.rowTitles().size(), 6);
        QVERIFY(s.f.clock.nowMs() >= opened + 550);

        // A refresh 100 ms after the reply: sent 550 ms after the request before it.
        s.f.clock.advance(100);
        s.page->load(false);
        // The clock stood still while the reply came in, so the 100 ms above count from the first
        // request: 100 + 449 = 549 is still too early, and one more makes 550.
        s.f.clock.advance(449);
        QCOMPARE(s.f.player.requestCount("/qq/music/recommend/personal/songs"), 1);
        s.f.clock.advance(1);
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/recommend/personal/songs"), 2);
        QVERIFY(s.settled());
        QCOMPARE(s.rowTitles().size(), 6);  // the same songs once, the opened one first
        // hasMore is checked before each load, so the paging has to survive the first and second
        // fruitless answer and stop only after the third, even though the player goes on reporting
        // more.
        for (int load = 0; load < 3; ++load) {
            QVERIFY(s.page->detail()->hasMore);
            s.page->load(true);
            s.f.clock.advance(550);
            QVERIFY(s.settled());
        }
        QVERIFY(!s.page->detail()->hasMore);
        const int asked = s.f.player.requestCount("/qq/music/recommend/personal/songs");
        s.page->load(true);
        // 600 ms is longer than the spacing, so a request that was merely waiting its turn would
        // be due by now.
        s.f.clock.advance(600);
        QCOMPARE(s.f.player.requestCount("/qq/music/recommend/personal/songs"), asked);
    }

    // Playlists page by cursor (none asked after an empty one), albums and ranks by number from 0.
    void paging_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("emptyCursor");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("playlist by cursor") << "playlist" << false << "/qq/music/detail/playlist" << "cursor"
                                            << QStringList{"", "c1", "c2"};
        // The answer says there is more but names no cursor. Asking again with an empty cursor
        // would fetch the first page a second time, so a single request is expected.
        QTest::newRow("playlist, more without a cursor") << "playlist" << true << "/qq/music/detail/playlist" << "cursor"
                                                         << QStringList{""};
        QTest::newRow("album by number") << "album" << false << "/qq/music/detail/album" << "page"
                                         << QStringList{"0", "1", "2"};
        QTest::newRow("rank by number") << "rank" << false << "/qq/music/detail/rank" << "page"
                                        << QStringList{"0", "1", "2"};
    }
    void paging() {
        QFETCH(QString, kind);
        QFETCH(bool, emptyCursor);
        QFETCH(QString, path);
        QFETCH(QString, param);
        QFETCH(QStringList, asked);
        DetailStage s;
        QVERIFY(s.start());
        // Three pages exist, so a full run asks for the first and two more: "0", "1", "2" by
        // number, or "", "c1", "c2" by cursor.
        s.qq.detailPages = 3;
        s.qq.detailEmptyCursor = emptyCursor;
        const QJsonObject item = kind == u"playlist" ? qq_detail_test::qqDetailPlaylist("88")
                               : kind == u"album"    ? qq_detail_test::qqDetailAlbum("7")
                                                     : QJsonObject{{"resourceType", "rank"}, {"id", "12"}, {"title", "R"}};
        s.open(item, kind);
        QVERIFY(s.settled());
        // Four scrolls for at most two further pages: the surplus ones check that nothing is asked
        // once the list has ended.
        for (int i = 0; i < 4; ++i) {
            s.page->scrolled(10'000, 10'100, 500);  // at the end
            QVERIFY(s.settled());
        }
        QStringList sent;
        for (const RecordedRequest& r : s.f.player.requests(path)) sent.append(r.queryValue(param));
        QCOMPARE(sent, asked);
        // Each page brings five songs, so three requests leave 15 rows and the row without a
        // cursor leaves 5.
        QCOMPARE(s.page->model()->rowCount(), 5 * int(asked.size()));
        if (kind == u"rank") QCOMPARE(s.f.player.requests(path).first().queryValue("rankId"), QString("12"));
    }

    // A refresh while the next page is on its way: the refreshed first page stands, the late page is dropped.
    void refreshDropsPendingNextPage() {
        DetailStage s;
        QVERIFY(s.start());
        s.qq.detailPages = 3;
        // Only next pages are held back; the refresh below still gets its first page answered
        // while the older request hangs.
        s.qq.holdDetailNextPages = true;
        s.open(qq_detail_test::qqDetailAlbum("7"), "album");
        QVERIFY(s.settled());
        s.page->load(true);
        QTRY_COMPARE(s.f.player.heldCount(), 1);
        QVERIFY(s.page->loadingMore());
        s.page->load(false);
        QVERIFY(s.settled());
        QJsonArray late;
        // Songs 25 to 29 are not among the rows expected afterwards, so "QQ Song 25" turning up
        // would show that the late page had been applied. The reply also claims page 1 and more to
        // come, which would move the paging on if it counted.
        for (const auto& song : FakePlayerQqMusic::catalogue(30).mid(25, 5)) late.append(song.toJson());
        s.f.player.releaseHeld(FakeReply::json(QJsonDocument(QJsonObject{
            {"code", 200}, {"data", QJsonObject{{"page", 1}, {"hasMore", true}, {"items", late}}}}).toJson()));
        QTRY_COMPARE(s.f.player.heldCount(), 0);
        // The refreshed list pages on from its own first page; the late songs never land.
        s.qq.holdDetailNextPages = false;
        s.page->load(true);
        QVERIFY(s.settled());
        // Ten rows are the refreshed first page and one next page of five each. The last request
        // asks for page "1" again and not "2", so the dropped reply did not advance the page
        // number either.
        QCOMPARE(s.rowTitles().size(), 10);
        QVERIFY2(!s.rowTitles().contains("QQ Song 25"), qPrintable(s.rowTitles().join(',')));
        QCOMPARE(s.f.player.requests("/qq/music/detail/album").last().queryValue("page"), QString("1"));
    }

    // A pull whose detail read fails keeps what the page shows: the songs, the header and the
    // collected state; nothing is said. Over no detail at all, the retry row.
    void aFailedRefreshKeepsWhatIsShown_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("item");
        QTest::newRow("playlist") << "playlist" << qq_detail_test::qqDetailPlaylist("88");
        QTest::newRow("album") << "album" << qq_detail_test::qqDetailAlbum("7", "amid");
        QTest::newRow("rank") << "rank" << QJsonObject{{"resourceType", "rank"}, {"id", "26"}, {"title", "Rank"}};
    }
    void aFailedRefreshKeepsWhatIsShown() {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, item);
        DetailStage s;
        QVERIFY(s.start());
        s.open(item, kind);
        QVERIFY(s.settled());
        const QStringList shown = s.rowTitles();
        QVERIFY(!shown.isEmpty());
        const QString title = s.page->title();
        QVERIFY(s.page->collectedKnown());
        const QString path = "/qq/music/detail/" + kind;
        const int asked = s.f.player.requestCount(path);
        // The failing route replaces the good one only after the first load, so the page has
        // songs, a title and a collected state to lose.
        s.f.player.setRoute("GET", path, FakeReply::withStatus(503, R"({"code":503,"message":"upstream down"})"));
        s.page->load(false);
        QVERIFY(s.settled());
        // Exactly one more request: the refresh did reach the player, and its failure was not
        // followed by another try.
        QCOMPARE(s.f.player.requestCount(path), asked + 1);
        QCOMPARE(s.rowTitles(), shown);
        QCOMPARE(s.page->songsState(), QString("rows"));
        QCOMPARE(s.page->title(), title);
        QVERIFY(s.page->collectedKnown());
        QVERIFY(s.toasts.isEmpty());
    }

    // Play all: a playlist as its source, an album by id and mid, else the playable songs as a queue.
    void playAll_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("album id 7") << "album" << qq_detail_test::qqDetailAlbum("7", "amid")
                                    << QJsonObject{{"sourceType", "album"}, {"albumId", 7}, {"albumMid", "amid"}};
        // "x7" is no number, so the mid alone identifies the album in the expected body.
        QTest::newRow("album id not a number") << "album" << qq_detail_test::qqDetailAlbum("x7", "amid")
                                               << QJsonObject{{"sourceType", "album"}, {"albumMid", "amid"}};
        QTest::newRow("playlist folder") << "playlist" << qq_detail_test::qqDetailPlaylist("88")
                                         << QJsonObject{{"sourceType", "playlist"}, {"folderId", "88"}};
        // A daily list has no source to name, so its songs travel in the request; the missing
        // sourceType is also what makes playAll() check for five tracks.
        QTest::newRow("daily as a queue") << "daily" << QJsonObject{{"resourceType", "song"}, {"title", "d"}}
                                          << QJsonObject{{"currentIndex", 0}};
    }
    void playAll() {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, item);
        QFETCH(QJsonObject, expected);
        DetailStage s;
        QVERIFY(s.start());
        s.open(item, kind);
        QVERIFY(s.settled());
        s.page->playAll();
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/playlist"), 1);
        const QJsonObject body = s.lastBody("/qq/music/playlist");
        // Only the keys named in the row are compared; the body may hold others.
        for (auto it = expected.begin(); it != expected.end(); ++it) QCOMPARE(body.value(it.key()), it.value());
        if (!expected.contains("sourceType")) QCOMPARE(body.value("tracks").toArray().size(), 5);
        QVERIFY(s.toasts.isEmpty());
    }

    // Nothing playable: play all and shuffle say so and send nothing.
    void nothingPlayable() {
        DetailStage s;
        QVERIFY(s.start());
        // The flags are changed before open(), because the page takes its songs from the player's
        // answer when it loads.
        for (auto& song : s.qq.songs) song.playable = false;
        s.open(QJsonObject{{"resourceType", "rank"}, {"id", "12"}}, "rank");
        QVERIFY(s.settled());
        s.page->shuffleAll();
        s.page->playAll();
        // Compared without waiting: both messages are out before shuffleAll() and playAll()
        // return.
        QCOMPARE(s.toasts, (QStringList{"暂无可播放歌曲", "暂无可播放歌曲"}));
        QCOMPARE(s.f.player.requestCount("/qq/music/playlist"), 0);
    }

    // Collect: inert while the request runs; refused, the state stays and the user is told;
    // accepted, the state the player confirms.
    void collectAsConfirmed() {
        DetailStage s;
        QVERIFY(s.start());
        s.open(qq_detail_test::qqDetailPlaylist("88"), "playlist");
        QVERIFY(s.settled());
        QVERIFY(!s.page->collected());
        // Holding the reply keeps the request in flight, so the busy state can be looked at before
        // the player has answered.
        s.qq.holdCollect = true;
        s.page->pressSecond();
        QTRY_COMPARE(s.f.player.heldCount(), 1);
        QVERIFY(s.page->favoriteBusy());
        QVERIFY(!s.page->collectable());
        s.page->pressSecond();  // ignored meanwhile
        QCOMPARE(s.f.player.requestCount("/qq/music/playlist/favorite/set"), 1);
        QVERIFY(!s.page->collected());
        // The refusal sits in the body's code, 1 instead of 200, not in the transport.
        s.f.player.releaseHeld(FakeReply::json(R"({"code":1,"message":"busy"})"));
        QTRY_VERIFY(!s.page->favoriteBusy());
        QCOMPARE(s.toasts, QStringList{"收藏状态更新失败"});
        QVERIFY(!s.page->collected());
        s.qq.holdCollect = false;
        // The refused press left the state uncollected, so this one asks for true again and is not
        // taken as an undo.
        s.page->pressSecond();
        QTRY_VERIFY(s.page->collected());
        QCOMPARE(s.lastBody("/qq/music/playlist/favorite/set").value("isFavorite"), QJsonValue(true));
    }

    // The same album again changes nothing; another album clears the songs and loads it.
    void newItemReloadsOnlyWhenAnother() {
        DetailStage s;
        QVERIFY(s.start());
        s.open(qq_detail_test::qqDetailAlbum("7"), "album");
        QVERIFY(s.settled());
        s.page->setItem(qq_detail_test::qqDetailAlbum("7").toVariantMap());
        // Gives a queued reload the chance to run, so that the count of 1 below means none was
        // started.
        QCoreApplication::processEvents();
        QCOMPARE(s.f.player.requestCount("/qq/music/detail/album"), 1);
        QCOMPARE(s.page->model()->rowCount(), 5);
        s.page->setItem(qq_detail_test::qqDetailAlbum("8").toVariantMap());
        // The old songs are gone as soon as setItem() returns, before the new request is answered,
        // so the former album's rows never stand under the new one.
        QCOMPARE(s.page->model()->rowCount(), 0);
        QCOMPARE(s.page->songsState(), QString("loading"));
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/detail/album"), 2);
        QVERIFY(s.settled());
        QCOMPARE(s.f.player.requests("/qq/music/detail/album").last().queryValue("albumId"), QString("8"));
    }

    // The more sheet's collect entry keeps the sheet open and stops taking taps while it runs,
    // then shows what the player confirmed, on the sheet and on the page; a refusal changes nothing.
    void moreSheetCollects_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("collected");
        QTest::addColumn<QString>("label");
        const QByteArray yes = R"({"code":200,"data":{"isFavorite":true}})";
        const QByteArray no = R"({"code":1,"message":"设备忙，请稍后再试"})";
        const QByteArray other = R"({"code":200,"data":{"isFavorite":false}})";
        const QJsonObject album = qq_detail_test::qqDetailAlbum("800");
        const QJsonObject playlist = qq_detail_test::qqDetailPlaylist("88");
        QTest::newRow("album collected") << "album" << album << "/qq/music/album/favorite/set" << yes << "已收藏专辑"
                                         << true << "取消收藏专辑";
        // An album's refusal is told in the player's own words, while the playlist row below
        // expects a fixed text for the same answer.
        QTest::newRow("album refused") << "album" << album << "/qq/music/album/favorite/set" << no << "设备忙，请稍后再试" << false
                                       << "收藏专辑";
        // Code 200 with isFavorite false counts as a failure: the confirmed value decides, not the
        // success of the call. The label names what the next tap would do, so it still offers to
        // collect.
        QTest::newRow("album confirmed otherwise") << "album" << album << "/qq/music/album/favorite/set" << other
                                                   << "收藏专辑失败" << false << "收藏专辑";
        QTest::newRow("playlist collected") << "playlist" << playlist << "/qq/music/playlist/favorite/set" << yes
                                            << "已收藏歌单" << true << "取消收藏歌单";
        QTest::newRow("playlist refused") << "playlist" << playlist << "/qq/music/playlist/favorite/set" << no
                                          << "收藏状态更新失败" << false << "收藏歌单";
    }
    void moreSheetCollects() {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, item);
        QFETCH(QString, path);
        QFETCH(QByteArray, answer);
        QFETCH(QString, said);
        QFETCH(bool, collected);
        QFETCH(QString, label);
        DetailStage s;
        QVERIFY(s.start());
        s.open(item, kind);
        QVERIFY(s.settled());
        QSignalSpy opened(s.page.get(), &QqMusicContentDetailController::moreSheetChanged);
        s.page->openMore();
        QCOMPARE(opened.count(), 1);
        QqMusicListSheet* sheet = s.page->moreSheet();
        QVERIFY(sheet);
        // Only an album has the "artist" entry; a playlist's sheet ends after "collect".
        QCOMPARE(s.optionKeys(), kind == u"album" ? (QStringList{"addAll", "collect", "artist"})
                                                  : (QStringList{"addAll", "collect"}));
        // The opened items are titled "Album" and "List", so these titles can only have come from
        // the loaded detail.
        QCOMPARE(sheet->title(), kind == u"album" ? QString("Detail album") : QString("Detail playlist"));
        QSignalSpy closes(sheet, &QqMusicListSheet::closeRequested);
        s.qq.holdCollect = true;
        sheet->choose("collect");
        QTRY_COMPARE(s.f.player.heldCount(), 1);
        QVERIFY(sheet->busy());
        QCOMPARE(s.option("collect").value("enabled").toBool(), false);
        sheet->choose("collect");  // ignored meanwhile
        QCOMPARE(s.f.player.requestCount(path), 1);
        QCOMPARE(s.lastBody(path).value("isFavorite"), QJsonValue(true));
        s.f.player.releaseHeld(FakeReply::json(answer));
        QTRY_VERIFY(!sheet->busy());
        QCOMPARE(s.toasts, QStringList{said});
        QCOMPARE(sheet->collected(), collected);
        QCOMPARE(s.page->collected(), collected);
        QCOMPARE(s.option("collect").value("label").toString(), label);
        QVERIFY(s.option("collect").value("enabled").toBool());
        // The spy was set before the first tap, so this covers the whole run, refusals included.
        QCOMPARE(closes.count(), 0);
    }

    // Add all: the sheet closes first and the playable songs go onto the player's queue;
    // with none playable the user is told and nothing is sent.
    void moreSheetAddsAll() {
        DetailStage s;
        QVERIFY(s.start());
        s.open(qq_detail_test::qqDetailPlaylist("88"), "playlist");
        QVERIFY(s.settled());
        s.page->openMore();
        QSignalSpy closes(s.page->moreSheet(), &QqMusicListSheet::closeRequested);
        s.page->moreSheet()->choose("addAll");
        // Checked without waiting, so the close request has to be sent inside choose() and not
        // after the player's answer.
        QCOMPARE(closes.count(), 1);
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/list/add"), 1);
        QCOMPARE(s.lastBody("/qq/music/list/add").value("tracks").toArray().size(), 5);
        QTRY_COMPARE(s.toasts, QStringList{"已全部添加到当前播放列表"});

        for (auto& song : s.qq.songs) song.playable = false;
        // The page still holds the songs as first loaded; without this refresh they would count as
        // playable and be sent again.
        s.page->load(false);
        QVERIFY(s.settled());
        s.page->openMore();
        s.page->moreSheet()->choose("addAll");
        QTRY_COMPARE(s.toasts.size(), 2);
        QCOMPARE(s.toasts.last(), QString("暂无可添加的歌曲"));
        QCOMPARE(s.f.player.requestCount("/qq/music/list/add"), 1);
    }

    // An album's sheet opens the album's singer page, found from its songs.
    void moreSheetOpensTheSinger() {
        DetailStage s;
        QVERIFY(s.start());
        s.open(qq_detail_test::qqDetailAlbum("800"), "album");
        QVERIFY(s.settled());
        QSignalSpy routes(s.page.get(), &QqMusicContentDetailController::openRoute);
        s.page->openMore();
        s.page->moreSheet()->choose("artist");
        // The route's arguments are the page's name and a parameter map, in which the singer sits
        // under "artist".
        QTRY_COMPARE(routes.count(), 1);
        QCOMPARE(routes.first().at(0).toString(), QString("QqMusicArtistDetailPage"));
        QVERIFY(!routes.first().at(1).toMap().value("artist").toMap().value("name").toString().isEmpty());
        QVERIFY(s.toasts.isEmpty());
    }

    // The background follows the cover: the opened item's at once, the detail's once it names another.
    void backgroundFollowsTheCover() {
        DetailStage s;
        QVERIFY(s.start());
        FakeCoverArtworkSource artwork;
        QStringList keys;
        // Every cover asked for is logged, and the first colour depends on the address: #305070
        // for b.jpg and #704030 for others, so the gradient reveals which cover it came from. The
        // parameters are taken by value because a coroutine keeps its own copies of those.
        artwork.palette = [&keys](QString, QString key) -> QCoro::Task<std::optional<QList<QColor>>> {
            keys << key;
            co_return QList<QColor>{QColor(key.endsWith(u"b.jpg") ? "#305070" : "#704030"), QColor("#101010")};
        };
        s.page->setArtwork(&artwork);
        QJsonObject album = qq_detail_test::qqDetailAlbum("800");
        album.insert("artworkUrl", "https://img/a.jpg");
        s.qq.detailExtra = QJsonObject{{"artworkUrl", "https://img/b.jpg"}};
        QSignalSpy changes(s.page.get(), &QqMusicContentDetailController::gradientChanged);
        s.open(album, "album");
        // Compared right after open(), before any waiting: the item's own cover is asked for
        // without the detail reply.
        QCOMPARE(keys.value(0), QString("qqmusic:https://img/a.jpg"));
        QVERIFY(s.settled());
        QCOMPARE(keys, (QStringList{"qqmusic:https://img/a.jpg", "qqmusic:https://img/b.jpg"}));
        QCOMPARE(QColor(s.page->gradient().value(0)), QColor("#305070"));
        // One change for each cover: a.jpg from the item, then b.jpg from the detail.
        QCOMPARE(changes.count(), 2);
        s.page->load(false);  // the same cover again: not read again
        QVERIFY(s.settled());
        QCOMPARE(keys.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestQqMusicContentDetail)
#include "tst_qq_music_content_detail.moc"
