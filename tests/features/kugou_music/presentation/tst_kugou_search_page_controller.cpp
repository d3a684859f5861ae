#include "features/kugou_music/presentation/kugou_search_page_controller.h"
#include "api_test_probes.h"
#include "kugou_stage.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace kugou_search_controller_test {
using P = FakeKugouPlatform;
using KgSearchPageRules = KugouSearchPageRules;

QJsonArray kugouSearchSongs(int first, int count) {
    QJsonArray out;
    for (int i = first; i < first + count; ++i) out.append(P::songRecord(QStringLiteral("k%1").arg(i), QStringLiteral("Song %1").arg(i)));
    return out;
}
QJsonArray kugouSearchPlaylists(int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i) out.append(P::playlistRecord(QStringLiteral("p%1").arg(i), QStringLiteral("List %1").arg(i)));
    return out;
}
QJsonArray kugouSearchSingers(int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(QJsonObject{{"singer_id", QStringLiteral("g%1").arg(i)}, {"singer_name", QStringLiteral("Singer %1").arg(i)}});
    return out;
}
QStringList kugouSearchKinds(const QList<StreamingRow>& rows) {
    QStringList out;
    for (const StreamingRow& r : rows) out.append(KgSearchPageRules::kindOf(r));
    return out;
}

// The page's controller over the real Kugou client, the fake platform and player,
// the fake clock and a keep-queue play that answers what the test sets.
struct SearchPageStage {
    KugouStage s;
    std::unique_ptr<KugouSearchPageController> page;
    SearchPlayResult keepQueueAnswer = SearchPlayResult::failure("unsupported", "当前设备不支持保留队列点播");
    QList<QJsonObject> keepQueueItems;
    QStringList hints;

    bool start() {
        if (!s.start()) return false;
        s.platform.answerData("/search/composite", QJsonObject{{"songs", kugouSearchSongs(1, 7)},
                                                               {"playlists", kugouSearchPlaylists(5)}});
        s.platform.answerData("/search/singer", QJsonObject{{"singers", kugouSearchSingers(2)}});
        s.platform.answerData("/search/tips", QJsonObject{{"tips", QJsonArray{"abc one", "abc two"}}});
        page = std::make_unique<KugouSearchPageController>(s.clock);
        page->setServices(&s.service->mineServices());
        page->useRootPieces(&s.preferences, [this](QJsonObject item, QString, QString) -> QCoro::Task<SearchPlayResult> {
            keepQueueItems.append(item);
            SearchPlayResult answer = keepQueueAnswer;  // the returned value is moved from
            co_return answer;
        });
        QObject::connect(page.get(), &KugouSearchPageController::hint, page.get(), [this](const QString& t) { hints.append(t); });
        page->start();
        return true;
    }
    bool settled() {
        return QTest::qWaitFor([&] { return !loading() && !page->model()->loadingMore(); }, 10'000);
    }
    bool loading() const { return page->model()->state()->loading(); }
    QList<StreamingRow> items() const { return page->model()->rows(); }
    int shown() const { return page->model()->rowCount(); }
    // Types as a user does, the fake clock moving `pauseMs` after the keys.
    void type(const QString& text, qint64 pauseMs) {
        page->inputChanged(text);
        s.clock.advance(pauseMs);
    }
    QStringList tipKeywords() const {
        QStringList out;
        for (const QJsonObject& b : s.platform.bodies("/search/tips")) out.append(b.value("keyword").toString());
        return out;
    }
    int searches() const {
        int n = 0;
        for (const char* path : {"/search/composite", "/search/song", "/search/album", "/search/singer", "/search/playlist"})
            n += s.platform.count(QString::fromLatin1(path));
        return n;
    }
};
}  // namespace kugou_search_controller_test
using namespace kugou_search_controller_test;

// The Kugou search page's controller: what a submission, a tab, paging,
// typing and the rows' actions ask of the platform and the player, and
// which answers it keeps.
class TestKugouSearchPageController : public QObject {
    Q_OBJECT
private slots:
    void blanksAreAnEmptySubmission() {
        SearchPageStage t;
        QVERIFY(t.start());
        t.page->inputChanged("  ");
        t.page->submitField();
        QVERIFY(!t.page->hasSearched());
        QCOMPARE(t.searches(), 0);
        QCOMPARE(t.page->history(), QStringList());
        QVERIFY(!t.s.preferences.contains(KgSearchPageRules::kHistoryKey));
    }

    // "abc": the composite and its singers under one request id; 7 songs, 5 playlists, 2 singers.
    void compositeAndSingersShareTheRequestId() {
        SearchPageStage t;
        QVERIFY(t.start());
        t.page->inputChanged(" abc ");
        t.page->submitField();
        QVERIFY(t.loading());
        QVERIFY(t.settled());
        QCOMPARE(kugouSearchKinds(t.items()),
                 (QStringList{"song", "song", "song", "song", "song", "more", "playlist", "playlist", "playlist", "playlist",
                              "playlist", "singer", "singer"}));
        const QString id = t.page->searchRequestId();
        QVERIFY(!id.isEmpty());
        QCOMPARE(t.s.platform.bodies("/search/composite").last().value("requestid").toString(), id);
        QCOMPARE(t.s.platform.bodies("/search/singer").last().value("requestid").toString(), id);
        QCOMPARE(t.s.platform.bodies("/search/singer").last().value("keyword").toString(), QStringLiteral("abc"));
        QCOMPARE(t.page->history(), QStringList{"abc"});
        QCOMPARE(t.s.preferences.value(KgSearchPageRules::kHistoryKey).toString(), QStringLiteral("abc"));
        QVERIFY(!t.page->hasMore());

        // "查看更多专辑"'s tab: page 1 of the albums under the same id.
        t.page->openMoreTab("album");
        QCOMPARE(t.page->tab(), int(KgSearchPageRules::Albums));
        QVERIFY(t.settled());
        QCOMPARE(t.s.platform.bodies("/search/album").last().value("requestid").toString(), id);
        QCOMPARE(t.s.platform.bodies("/search/album").last().value("page").toInt(), 1);
        QCOMPARE(t.page->emptyText(), QStringLiteral("未找到“abc”相关结果"));
    }

    // The songs tab of 45: pages 1 and 2 have more, page 3 ends it; nothing more is asked.
    void songsPageByTotal() {
        SearchPageStage t;
        QVERIFY(t.start());
        t.s.platform.answerBy("/search/song", [](const QJsonObject& body) {
            const int page = body.value("page").toInt();
            return P::success(QJsonObject{{"songs", kugouSearchSongs((page - 1) * 20 + 1, page < 3 ? 20 : 5)}, {"total", 45}});
        });
        t.page->submit("abc", KugouBiElement::search);
        QVERIFY(t.settled());
        t.page->selectTab(KgSearchPageRules::Songs);
        QVERIFY(t.settled());
        QCOMPARE(t.shown(), 20);
        QVERIFY(t.page->hasMore());
        t.page->loadMore();
        t.page->loadMore();  // refused while the page loads
        QVERIFY(t.settled());
        QCOMPARE(t.shown(), 40);
        QVERIFY(t.page->hasMore());
        t.page->loadMore();
        QVERIFY(t.settled());
        QCOMPARE(t.shown(), 45);
        QVERIFY(!t.page->hasMore());
        t.page->loadMore();
        QCOMPARE(t.s.platform.count("/search/song"), 3);
        QCOMPARE(t.s.platform.bodies("/search/song").last().value("page").toInt(), 3);
        QCOMPARE(t.s.platform.bodies("/search/song").last().value("size").toInt(), 20);
        // The selected tab again: page 1 of it.
        t.page->selectTab(KgSearchPageRules::Songs);
        QVERIFY(t.settled());
        QCOMPARE(t.s.platform.bodies("/search/song").last().value("page").toInt(), 1);
    }

    // a, ab, abc within 260 ms: one request, for abc. ab, a pause, then c: two, and the
    // answer for ab that lands after abc's request started is dropped.
    void suggestionsWaitForAPause() {
        SearchPageStage t;
        QVERIFY(t.start());
        t.type("a", 100);
        t.type("ab", 100);
        t.type("abc", 260);
        QTRY_VERIFY(t.page->showHints());
        QCOMPARE(t.tipKeywords(), QStringList{"abc"});
        QCOMPARE(t.page->hints(), (QStringList{"abc one", "abc two"}));
        QCOMPARE(t.page->highlightSpans("xABcx").size(), 3);

        t.page->clearInput();
        QVERIFY(!t.page->showHints());
        t.s.platform.queue("/search/tips", FakeReply::hang());
        t.type("ab", 300);
        QTRY_COMPARE(t.s.platform.tls.heldCount(), 1);
        t.type("abc", 260);
        QTRY_COMPARE(t.tipKeywords().size(), 3);
        QTRY_VERIFY(t.page->showHints());
        LogCapture log;
        t.s.platform.tls.releaseHeld(P::success(QJsonObject{{"tips", QJsonArray{"ab late"}}}));
        QTRY_VERIFY(log.contains("[KugouSearch] dropped older suggestions"));
        QCOMPARE(t.page->hints(), (QStringList{"abc one", "abc two"}));

        // An empty answer offers the typed text; tapping it searches it as a suggestion.
        t.s.platform.answerData("/search/tips", QJsonObject{{"tips", QJsonArray{}}});
        t.type("xyz", 260);
        QTRY_COMPARE(t.page->hints(), QStringList{"xyz"});
        t.page->submitHint(0);
        QCOMPARE(t.page->keyword(), QStringLiteral("xyz"));
        QVERIFY(!t.page->showHints());
    }

    // Typing while a first page loads: the older answer is void and no spinner stays behind.
    // A tab change leaves the other tab's page on its way: it lands in its own tab, never
    // under the one shown, and is there without a second ask when its tab shows again.
    void newerRequestsOwnTheLoadingFlags() {
        SearchPageStage t;
        QVERIFY(t.start());
        t.s.platform.queue("/search/composite", FakeReply::hang());
        t.page->inputChanged("abc");
        t.page->submitField();
        QTRY_COMPARE(t.s.platform.tls.heldCount(), 1);
        QVERIFY(t.loading());
        t.type("abcd", 260);
        QTRY_VERIFY(t.page->showHints());
        QVERIFY(!t.loading());
        LogCapture log;
        t.s.platform.tls.releaseHeld(P::success(QJsonObject{{"songs", kugouSearchSongs(1, 3)}}));
        QTRY_VERIFY(log.contains("[KugouSearch] dropped an older answer: tab=综合"));
        QVERIFY(t.items().isEmpty());
        QVERIFY(!t.loading());

        t.page->submitField();
        QVERIFY(t.settled());
        t.s.platform.queue("/search/song", FakeReply::hang());
        t.s.platform.answerData("/search/album", QJsonObject{{"albums", QJsonArray{P::albumRecord("a1", "Album One")}}});
        t.page->selectTab(KgSearchPageRules::Songs);
        QTRY_COMPARE(t.s.platform.tls.heldCount(), 1);
        t.page->selectTab(KgSearchPageRules::Albums);
        QVERIFY(t.settled());
        QCOMPARE(kugouSearchKinds(t.items()), QStringList{"album"});
        t.s.platform.tls.releaseHeld(P::success(QJsonObject{{"songs", kugouSearchSongs(1, 3)}}));
        QTRY_COMPARE(t.page->modelOf(KgSearchPageRules::Songs)->rowCount(), 3);
        QCOMPARE(kugouSearchKinds(t.items()), QStringList{"album"});
        QVERIFY(!t.loading());
        const int asked = t.s.platform.count("/search/song");
        t.page->selectTab(KgSearchPageRules::Songs);
        QCOMPARE(kugouSearchKinds(t.items()), (QStringList{"song", "song", "song"}));
        QVERIFY(!t.loading());
        QCOMPARE(t.s.platform.count("/search/song"), asked);
    }

    // A player that cannot keep its queue gets the 40 loaded songs with the third as the start.
    void unsupportedKeepQueuePlaysTheList() {
        SearchPageStage t;
        QVERIFY(t.start());
        t.s.kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        t.s.platform.answerBy("/search/song", [](const QJsonObject& body) {
            return P::success(QJsonObject{{"songs", kugouSearchSongs((body.value("page").toInt() - 1) * 20 + 1, 20)}, {"total", 60}});
        });
        t.page->submit("abc", KugouBiElement::search);
        QVERIFY(t.settled());
        t.page->selectTab(KgSearchPageRules::Songs);
        QVERIFY(t.settled());
        t.page->loadMore();
        QVERIFY(t.settled());
        QCOMPARE(t.shown(), 40);
        t.page->openItem(2);
        QTRY_COMPARE(t.s.player.requests("/kugou/music/single").size(), 1);
        QCOMPARE(t.keepQueueItems.size(), 1);
        QCOMPARE(t.keepQueueItems.first().value("id").toString(), QStringLiteral("k3"));
        const QJsonObject played = QJsonDocument::fromJson(t.s.player.requests("/kugou/music/single").last().body).object();
        QCOMPARE(played.value("tracks").toArray().size(), 40);
        QCOMPARE(played.value("currentIndex").toInt(), 2);
        QCOMPARE(played.value("source").toObject().value("id").toString(), QStringLiteral("search_song_abc"));
        QCOMPARE(played.value("source").toObject().value("type").toString(), QStringLiteral("search"));
        // The tapped song waits for the player's report (none comes here).
        QTRY_COMPARE(t.page->feedback()->pendingId(), QStringLiteral("k3"));

        // A refused list play ends its wait and shows the player's words.
        t.s.kugou.playRefusal = QJsonObject{{"code", 500}, {"message", "设备忙"}};
        t.page->openItem(5);
        QTRY_COMPARE(t.keepQueueItems.size(), 2);
        QTRY_COMPARE(t.s.player.requests("/kugou/music/single").size(), 2);
        QTRY_COMPARE(t.hints, QStringList{"设备忙"});
        QVERIFY(t.page->feedback()->pendingId().isEmpty());

        // An accepted keep-queue play sends no list; a refused one shows its receipt.
        t.keepQueueAnswer = {true, "accepted", {}, {}};
        const int lists = t.s.player.requests("/kugou/music/single").size();
        t.page->openItem(7);
        QTRY_COMPARE(t.keepQueueItems.size(), 3);
        t.keepQueueAnswer = SearchPlayResult::failure("device_not_connected", "设备未连接，当前队列未修改");
        t.page->openItem(7);
        QTRY_COMPARE(t.hints.last(), QStringLiteral("设备未连接，当前队列未修改"));
        QCOMPARE(t.s.player.requests("/kugou/music/single").size(), lists);
    }

    // Two fast presses of "收藏" send one change; signed out, the data layer's "请先登录" shows.
    void favouritesOnePerPress() {
        SearchPageStage t;
        QVERIFY(t.start());
        t.s.platform.answerData("/search/composite", QJsonObject{{"albums", QJsonArray{P::albumRecord("a1", "Album One")}}});
        t.page->submit("abc", KugouBiElement::search);
        QVERIFY(t.settled());
        const StreamingRow album = t.items().first();
        QCOMPARE(KgSearchPageRules::kindOf(album), QStringLiteral("album"));

        t.s.kugou.loggedIn = false;
        t.page->toggleFavorite(album, {});
        QTRY_COMPARE(t.hints, QStringList{"请先登录"});
        QCOMPARE(t.s.platform.count("/favorite/oper/album"), 0);

        t.s.kugou.loggedIn = true;
        t.s.platform.answerData("/favorite/self/list", QJsonObject{{"list", QJsonArray{}}});
        QVERIFY(t.s.finish(t.s.service->auth()->isLoggedIn()).value_or(false));
        t.s.platform.queue("/favorite/oper/album", FakeReply::hang());
        t.page->toggleFavorite(album, {});
        QTRY_COMPARE(t.s.platform.count("/favorite/oper/album"), 1);
        t.page->toggleFavorite(album, {});
        t.s.platform.tls.releaseHeld(FakeReply::json(R"({"error_code":0,"data":{}})"));
        // The change's usage event names the search it came from; by then a second change would have gone.
        const auto favorEvent = [&] {
            for (const RecordedRequest& r : t.s.player.requests("/kugou/music/bi"))
                if (const QJsonObject b = QJsonDocument::fromJson(r.body).object(); b.value("eventId") == "Favor") return b;
            return QJsonObject();
        };
        QTRY_VERIFY(!favorEvent().isEmpty());
        QCOMPARE(favorEvent().value("api").toString(), QStringLiteral("/search/album"));
        QCOMPARE(favorEvent().value("keyword").toString(), QStringLiteral("abc"));
        QCOMPARE(t.s.platform.count("/favorite/oper/album"), 1);
        const QJsonObject sent = t.s.platform.bodies("/favorite/oper/album").first();
        QCOMPARE(sent.value("album_id").toString(), QStringLiteral("a1"));
        // The press after the change finished is a press of its own.
        QTRY_VERIFY(([&] {
            t.page->toggleFavorite(album, {true, "ax"});
            return t.s.platform.count("/favorite/oper/album") == 2;
        }()));
    }

    // A failed first page shows the service's words (an expired login's too) and "重试".
    void failuresShowTheServiceText() {
        SearchPageStage t;
        QVERIFY(t.start());
        t.s.platform.answer("/search/composite", P::expired());
        t.page->submit("abc", KugouBiElement::search);
        QVERIFY(t.settled());
        QVERIFY(t.items().isEmpty());
        QVERIFY(!t.page->errorText().isEmpty());
        QVERIFY(!t.page->errorText().contains("Exception"));
        QVERIFY(!t.page->errorText().contains("HttpException"));
        t.s.platform.answer("/search/composite", P::refusal("综合搜索失败"));
        t.page->retry();
        QVERIFY(t.settled());
        QCOMPARE(t.page->errorText(), QStringLiteral("综合搜索失败"));
        // The singers alone failing is silent.
        t.s.platform.answerData("/search/composite", QJsonObject{{"songs", kugouSearchSongs(1, 2)}});
        t.s.platform.answer("/search/singer", P::refusal("歌手搜索失败"));
        t.page->retry();
        QVERIFY(t.settled());
        QCOMPARE(t.page->errorText(), QString());
        QCOMPARE(kugouSearchKinds(t.items()), (QStringList{"song", "song"}));
    }

    // A later page cut off keeps the rows with its own words, not the first page's failed state;
    // the next ask loads it. A pull keeps the rows shown while it loads.
    void aLaterPageFailureKeepsTheRows() {
        SearchPageStage t;
        QVERIFY(t.start());
        t.s.platform.answerBy("/search/song", [](const QJsonObject& body) {
            const int page = body.value("page").toInt();
            return P::success(QJsonObject{{"songs", kugouSearchSongs((page - 1) * 20 + 1, 20)}, {"total", 60}});
        });
        t.page->submit("abc", KugouBiElement::search);
        QVERIFY(t.settled());
        t.page->selectTab(KgSearchPageRules::Songs);
        QVERIFY(t.settled());
        // Cut twice: a connection cut on its first request is taken for a kept one the
        // platform closed while quiet and sent again once on a new one.
        t.s.platform.queue("/search/song", FakeReply::drop());
        t.s.platform.queue("/search/song", FakeReply::drop());
        t.page->loadMore();
        QVERIFY(t.settled());
        QCOMPARE(t.shown(), 20);
        QVERIFY(t.page->model()->state()->loaded());
        QCOMPARE(t.page->errorText(), t.page->model()->moreFailure());
        QVERIFY(!t.page->errorText().isEmpty());
        // A scroll asks nothing more; the footer's Retry asks that page again.
        t.page->loadMore();
        QCOMPARE(t.s.platform.count("/search/song"), 3);
        t.page->list()->retryMore();
        QVERIFY(t.settled());
        QCOMPARE(t.shown(), 40);
        QVERIFY(t.page->errorText().isEmpty());
        QCOMPARE(t.s.platform.bodies("/search/song").last().value("page").toInt(), 2);

        t.s.platform.queue("/search/song", FakeReply::hang());
        t.page->refresh();
        QTRY_COMPARE(t.s.platform.tls.heldCount(), 1);
        QCOMPARE(t.shown(), 40);
        t.s.platform.tls.releaseHeld(P::success(QJsonObject{{"songs", kugouSearchSongs(1, 3)}, {"total", 3}}));
        QVERIFY(t.settled());
        QCOMPARE(t.shown(), 3);
        QVERIFY(!t.page->hasMore());
    }

    // The history: kept across pages, a chip searches its keyword, clearing removes the preference.
    void historyAcrossVisits() {
        SearchPageStage t;
        QVERIFY(t.start());
        t.s.preferences.setValue(KgSearchPageRules::kHistoryKey, QString("Rain") + KgSearchPageRules::kHistorySeparator + "blue sky");
        KugouSearchPageController again(t.s.clock);
        again.setServices(&t.s.service->mineServices());
        again.useRootPieces(&t.s.preferences, {});
        again.start();
        QCOMPARE(again.history(), (QStringList{"Rain", "blue sky"}));
        QSignalSpy asked(&again, &KugouSearchPageController::fieldTextAsked);
        again.submitHistory(1);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(), QStringLiteral("blue sky"));
        QCOMPARE(again.history(), (QStringList{"blue sky", "Rain"}));
        again.clearHistory();
        QVERIFY(again.history().isEmpty());
        QVERIFY(!t.s.preferences.contains(KgSearchPageRules::kHistoryKey));
    }
};

QTEST_MAIN(TestKugouSearchPageController)
#include "tst_kugou_search_page_controller.moc"
