#include "data/services/search/search_state.h"
#include "domain/search/search_hit_rules.h"
#include "fake_clock.h"
#include "fake_player.h"
#include "fake_apple_music_queue_hand_over.h"
#include "fake_kugou_queue_hand_over.h"
#include "fake_netease_queue_hand_over.h"
#include "fake_qq_music_queue_hand_over.h"
#include "fake_search_hand_overs.h"
#include "fake_search_routes.h"
#include "search_streaming_fakes.h"
#include "my_app.h"
#include "presentation/screens/search/search_more_results_controller.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/widgets/app_clock.h"
#include "providers/locale_provider.h"
#include "providers/search_provider.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "search_results_screen.h"
#include "search_sources.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <optional>

using QmlItemSearch::awaitTask;

namespace {
using namespace search_results_screen;

// A search state over fake lanes whose NetEase lane answers n1, n2 and n3 and whose library has no songs.
struct StreamingSearchFakes {
    explicit StreamingSearchFakes(FakeClock& clock)
        : device{clock}, streaming{clock}, netease{streaming.lane<NeteaseMusicService>().client},
          qq{streaming.lane<QqMusicService>().client},
          state{device, streaming.registry, nullptr, clock} {
        device.songCount = 0;
        netease.loginReply = QJsonObject{{"data", QJsonObject{{"accessToken", "x"}}}};
        for (const QString& id : {"n1", "n2", "n3"}) netease.cards.append(FakeSearch::neteaseCard(id));
    }
    FakeSearch::DeviceLibrary device;
    FakeSearch::Streaming streaming;
    FakeSearch::NetEase& netease;
    FakeSearch::Qq& qq;
    SearchState state;
    SearchProvider search{state};
    // The services' hits hand over through the test's hand-overs; their song actions stay
    // "not available", as the app's.
    void useHandOvers() {
        streaming.lane<AppleMusicService>().search->useResultsControls(handOvers.apple, appleActions);
        streaming.lane<NeteaseMusicService>().search->useResultsControls(handOvers.netease, neteaseActions);
        streaming.lane<KugouMusicService>().search->useResultsControls(handOvers.kugou, kugouActions);
        streaming.lane<QqMusicService>().search->useResultsControls(handOvers.qq);
    }
    struct HandOvers {
        FakeSearch::NetEaseHandOver netease;
        FakeSearch::KugouHandOver kugou;
        FakeSearch::QqHandOver qq;
        FakeSearch::AppleHandOver apple;
    } handOvers;
    AppleMusicSongActions appleActions;
    NetEaseSongActions neteaseActions;
    KugouSongActions kugouActions;
};

// A player that cannot keep its queue, so a NetEase hit goes to the service's own hand-over.
class HandOverServices final : public SearchTabServices {
public:
    int plays = 0;
    bool isPrimaryControlAvailable() const override { return true; }
    QCoro::Task<SearchPlayResult> playSearchSong(QJsonObject, QString, QString) override {
        ++plays;
        co_return SearchPlayResult::failure("unsupported", "no");
    }
};
}  // namespace

// Streaming hits on the results page in the real shell: a tap hands the hit
// to its service's hand-over, play next asks the player, and the further
// results page on; pictures of each.
class TestScreenSearchResultsStreaming : public QObject {
    Q_OBJECT
private slots:
    // A NetEase hit from the lanes, tapped in the real page: the service's
    // hand-over gets the queue, and its refusal stops the row's spinner.
    void aStreamingHitGoesToItsServicesHandOver_data() { QmlScreenStage::addWindowSizes(); }
    void aStreamingHitGoesToItsServicesHandOver() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakeClock fakeClock;
        std::optional<AppClock> served;  // the results page and its rows on the test's clock
        StreamingSearchFakes fakes(fakeClock);
        SearchProvider& search = fakes.search;
        HandOverServices services;
        fakes.useHandOvers();
        fakes.handOvers.netease.clock = &fakeClock;
        fakes.handOvers.netease.gate.close();
        fakes.handOvers.netease.answer = Failure{OutcomeKind::Unsupported, "not available"};
        fakes.streaming.lane<AppleMusicService>().client.token = "token";
        fakes.streaming.lane<AppleMusicService>().client.tracks = {FakeSearch::streamingTrack("a1"), FakeSearch::streamingTrack("a2"),
                              FakeSearch::streamingTrack("a3")};

        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QQuickWindow* window = nullptr;
        QQuickItem* page = showResultsPage(stage, size, &window, QmlScreenStage::kShellWindow, &served, &fakeClock);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(page);
        QQuickItem* content = window->contentItem();
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);
        controller->close();
        controller->setServices(&services);
        controller->setSearch(&search);
        controller->submit("blue");

        // The fake lanes wait on the test's clock.
        QVERIFY(QTest::qWaitFor([&] {
            fakeClock.advance(0);
            return controller->songsOf(SearchSources::Netease).size() == 3;
        }, 10'000));
        const QString key =
            SearchHitRules::itemKey(SearchSources::word<NeteaseMusicService>(), controller->songsOf(SearchSources::Netease).at(1));
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = find(page, "searchSongRow_" + key)), 10'000);
        // The NetEase lane is headed by the service's own app picture, not a letter.
        QQuickItem* lane = find(page, "searchResultsGroup" + QString::number(SearchSources::number(SearchSources::Netease)));
        QVERIFY(lane);
        QQuickItem* badge = find(lane, "searchResultsGroupBadge");
        QVERIFY(badge);
        QCOMPARE(badge->property("icon").toString(), QString("assets/images/third_party/app_icon_wangyicloud.svg"));
        QTRY_COMPARE(find(badge, "sourceBadgePicture")->property("status").toInt(), 1);  // Image.Ready
        QVERIFY(QTest::qWaitFor([&] {
            if (!fakes.handOvers.netease.calls.isEmpty()) return true;
            if (QQuickItem* r = find(page, "searchSongRow_" + key)) click(window, r);
            return QTest::qWaitFor([&] { return !fakes.handOvers.netease.calls.isEmpty(); }, 3000);
        }, 15'000));
        QCOMPARE(services.plays, 1);
        QCOMPARE(fakes.handOvers.netease.calls.first().songIds, (QStringList{"n2", "n3", "n1"}));
        QCOMPARE(fakes.handOvers.netease.calls.first().currentIndex, 0);
        QTRY_VERIFY_WITH_TIMEOUT(find(page, "searchSongRow_" + key)->property("isPreparing").toBool(), 10'000);
        QVERIFY(!ScreenCapture::save(window, "search_results_streaming_preparing_" + suffix).isEmpty());
        fakes.handOvers.netease.gate.open();
        QTRY_VERIFY_WITH_TIMEOUT(controller->pendingKey().isEmpty(), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!find(page, "searchSongRow_" + key)->property("isPreparing").toBool(), 10'000);

        // An Apple Music hit's more button offers the page's five entries; while the service is not
        // there, adding to the player's queue says it failed.
        QCOMPARE(controller->songsOf(SearchSources::AppleMusic).size(), 3);
        const QString appleKey =
            SearchHitRules::itemKey(SearchSources::word<AppleMusicService>(), controller->songsOf(SearchSources::AppleMusic).first());
        QSignalSpy toasts(controller, &SearchResultsController::toastRequested);
        const auto failed = [&] {
            for (const QList<QVariant>& t : toasts)
                if (t.at(1).toString() == QStringLiteral("添加到当前播放列表失败")) return true;
            return false;
        };
        const auto shown = [&](const char* name) {
            QQuickItem* item = find(content, QString::fromLatin1(name));
            return item && item->isVisible() ? item : nullptr;
        };
        QVERIFY(QTest::qWaitFor([&] {
            if (shown("searchSheetOption_album")) return true;
            if (QQuickItem* r = find(page, "searchSongRow_" + appleKey)) click(window, find(r, "song-row-more"));
            return QTest::qWaitFor([&] { return shown("searchSheetOption_album") != nullptr; }, 3000);
        }, 15'000));
        for (const char* entry : {"searchSheetOption_add_to_library", "searchSheetOption_add_to_playlist",
                                  "searchSheetOption_artist"})
            QVERIFY2(shown(entry), entry);
        QVERIFY(!ScreenCapture::save(window, "search_results_apple_sheet_" + suffix).isEmpty());
        QVERIFY(QTest::qWaitFor([&] {
            if (failed()) return true;
            if (QQuickItem* entry = shown("searchSheetOption_add_to_queue")) click(window, entry);
            else if (QQuickItem* r = find(page, "searchSongRow_" + appleKey)) click(window, find(r, "song-row-more"));
            return QTest::qWaitFor(failed, 2000);
        }, 15'000));

        // The third Apple Music hit is on the further page only; its more button offers the same
        // entries, under its own row, for that hit.
        QQuickItem* morePage = openFurtherPage(stage.app(), window, page, "searchResultsMore1");
        QVERIFY(morePage);
        const QString thirdKey =
            SearchHitRules::itemKey(SearchSources::word<AppleMusicService>(), controller->songsOf(SearchSources::AppleMusic).at(2));
        QTRY_VERIFY_WITH_TIMEOUT(find(morePage, "searchMoreSongRow_" + thirdKey), 10'000);
        QVERIFY(QTest::qWaitFor([&] {
            if (shown("searchMoreSheetOption_album")) return true;
            if (QQuickItem* r = find(morePage, "searchMoreSongRow_" + thirdKey)) click(window, find(r, "song-row-more"));
            return QTest::qWaitFor([&] { return shown("searchMoreSheetOption_album") != nullptr; }, 3000);
        }, 15'000));
        {
            QQuickItem* row = find(morePage, "searchMoreSongRow_" + thirdKey);
            QQuickItem* entry = shown("searchMoreSheetOption_add_to_library");
            const qreal rowBottom = row->mapToScene(QPointF(0, row->height())).y();
            QVERIFY2(qAbs(entry->mapToScene(QPointF(0, 0)).y() - rowBottom) < 40,
                     qPrintable(QString("entry %1, row bottom %2").arg(entry->mapToScene(QPointF(0, 0)).y()).arg(rowBottom)));
        }
        QVERIFY(!ScreenCapture::save(window, "search_more_results_apple_sheet_" + suffix).isEmpty());
        toasts.clear();
        QVERIFY(QTest::qWaitFor([&] {
            if (failed()) return true;
            if (QQuickItem* entry = shown("searchMoreSheetOption_add_to_queue")) click(window, entry);
            else if (QQuickItem* r = find(morePage, "searchMoreSongRow_" + thirdKey)) click(window, find(r, "song-row-more"));
            return QTest::qWaitFor(failed, 2000);
        }, 15'000));
        // The stage, made last, goes first: the page never outlives the fakes it was handed.
    }

    // A QQ Music hit tapped in the real page prepares while the service waits for the player;
    // when the service's own 30 s pass without a word its spinner goes, on the fake clock,
    // and the hits take taps again.
    void aQqHitsSpinnerEndsWithTheServicesWait_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void aQqHitsSpinnerEndsWithTheServicesWait() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakeClock fakeClock;
        std::optional<AppClock> served;  // the results page and its rows on the test's clock
        StreamingSearchFakes fakes(fakeClock);
        fakes.qq.page.items = {QJsonObject{{"resourceType", "song"}, {"songMid", "001xyz"}, {"title", "Q1"}, {"artist", "Band"}},
                               QJsonObject{{"resourceType", "song"}, {"songMid", "003def"}, {"title", "Q3"}, {"artist", "Band"}}};
        fakes.useHandOvers();
        fakes.handOvers.qq.markClock = &fakeClock;
        fakes.handOvers.qq.marks = &fakes.streaming.registry.playbackMarks();
        HandOverServices services;

        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        stage.app().localeProvider().setLanguageTag(language);
        QQuickWindow* window = nullptr;
        QQuickItem* page = showResultsPage(stage, size, &window,
                                           language == u"ar" ? QmlScreenStage::mirroringShellWindow(0)
                                                             : QmlScreenStage::kShellWindow, &served, &fakeClock);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(page);
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);
        controller->close();
        controller->setServices(&services);
        controller->setSearch(&fakes.search);
        controller->submit("blue");
        QVERIFY(QTest::qWaitFor([&] {
            fakeClock.advance(0);
            return controller->recordSongs(SearchSources::QqMusic).size() == 2;
        }, 10'000));
        const QString key = controller->rowsOf(0, SearchSources::QqMusic).at(0).value("key").toString();
        const auto overlay = [&] {
            QQuickItem* row = find(page, "searchSongRow_" + key);
            return row ? QuickItems::findVisible(row, "search-hit-preparing-overlay") : nullptr;
        };
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = find(page, "searchSongRow_" + key)), 10'000);
        QVERIFY(QuickItems::waitForFrame(window));
        QVERIFY(QTest::qWaitFor([&] {
            if (!fakes.handOvers.qq.calls.isEmpty()) return true;
            click(window, find(page, "searchSongRow_" + key));
            return QTest::qWaitFor([&] { return !fakes.handOvers.qq.calls.isEmpty(); }, 3000);
        }, 15'000));
        QTRY_VERIFY(overlay());
        QVERIFY(!ScreenCapture::save(window, "search_results_qq_preparing_" + suffix).isEmpty());

        // The page's own 30 s and the service's end at the same moment.
        fakeClock.advance(SearchResultsController::kPreparingGuardMs);
        QTRY_VERIFY(!overlay());
        QCOMPARE(controller->rowsOf(0, SearchSources::QqMusic).at(0).value("state").toString(), QString("idle"));
        QVERIFY(controller->rowsOf(0, SearchSources::QqMusic).at(1).value("tappable").toBool());
        QVERIFY(!ScreenCapture::save(window, "search_results_qq_after_wait_" + suffix).isEmpty());
    }

    // A Kugou hit tapped where the user scrolled to: its mark comes, and the list stays where it
    // stood (the tapped row in sight), not back at the library's group at the top.
    void aTapKeepsTheResultsWhereTheyStand_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void aTapKeepsTheResultsWhereTheyStand() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakeClock fakeClock;
        std::optional<AppClock> served;  // the results page and its rows on the test's clock
        StreamingSearchFakes fakes(fakeClock);
        // Enough hits above the Kugou lane that it lies below the first screen.
        fakes.device.songCount = 12;
        KugouSearchService::Page kugouPage;
        for (const QString& id : {"k1", "k2", "k3", "k4"}) kugouPage.songs.append(FakeSearch::streamingTrack(id));
        kugouPage.rawCount = kugouPage.total = int(kugouPage.songs.size());
        fakes.streaming.lane<KugouMusicService>().client.answers = {Outcome<KugouSearchService::Page>::success(kugouPage)};
        fakes.useHandOvers();
        HandOverServices services;

        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        stage.app().localeProvider().setLanguageTag(language);
        QQuickWindow* window = nullptr;
        QQuickItem* page = showResultsPage(stage, size, &window,
                                           language == u"ar" ? QmlScreenStage::mirroringShellWindow(0)
                                                             : QmlScreenStage::kShellWindow, &served, &fakeClock);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(page);
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);
        controller->close();
        controller->setServices(&services);
        controller->setSearch(&fakes.search);
        controller->submit("blue");
        QVERIFY(QTest::qWaitFor([&] {
            fakeClock.advance(0);
            return controller->songsOf(SearchSources::Kugou).size() == 4 && !controller->rowsOf(0, SearchSources::Local).isEmpty();
        }, 10'000));
        const QString key = controller->rowsOf(0, SearchSources::Kugou).at(1).value("key").toString();
        QQuickItem* list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = find(page, "searchResultsList")) && find(page, "searchSongRow_" + key), 10'000);
        // Scrolled on until the Kugou hit stands in the list's lower half.
        QQuickItem* row = find(page, "searchSongRow_" + key);
        const qreal rowInContent = row->mapToItem(list->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
        list->setProperty("contentY", rowInContent - list->height() / 2);
        // Where a user's scroll could rest: no further than the list's end.
        QMetaObject::invokeMethod(list, "returnToBounds");
        QVERIFY(QuickItems::waitAtRest(window));
        const qreal scrolled = list->property("contentY").toReal();
        QVERIFY2(scrolled > 100, qPrintable(QString::number(scrolled)));
        QVERIFY(QTest::qWaitFor([&] {
            if (!fakes.handOvers.kugou.calls.isEmpty()) return true;
            if (QQuickItem* r = find(page, "searchSongRow_" + key)) click(window, r);
            return QTest::qWaitFor([&] { return !fakes.handOvers.kugou.calls.isEmpty(); }, 3000);
        }, 15'000));
        QTRY_VERIFY_WITH_TIMEOUT(find(page, "searchSongRow_" + key)->property("isPreparing").toBool(), 10'000);
        fakeClock.advance(500);
        QVERIFY(QuickItems::waitAtRest(window));
        QCOMPARE(list->property("contentY").toReal(), scrolled);
        row = find(page, "searchSongRow_" + key);
        const QRectF inList = row->mapRectToItem(list, row->boundingRect());
        QVERIFY2(inList.top() >= 0 && inList.bottom() <= list->height(),
                 qPrintable(QStringLiteral("the tapped row stands at %1..%2 of %3").arg(inList.top()).arg(inList.bottom()).arg(list->height())));
        QVERIFY(!ScreenCapture::save(window, "search_results_tapped_in_place_" + suffix).isEmpty());
    }

    // The play-next buttons of streaming hits in the real page, over the
    // loopback player: the player is asked to put the hit next and keep its
    // queue; a QQ Music song the service cannot play has its button off.
    void playNextOfStreamingHitsAsksThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void playNextOfStreamingHitsAsksThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakePlayer player;
        QVERIFY(player.start());
        FakeSearchRoutes routes;
        servePlayer(player, routes);
        FakeClock fakeClock;
        std::optional<AppClock> served;  // the results page and its rows on the test's clock
        StreamingSearchFakes fakes(fakeClock);
        FakeSearch::Qq& qq = fakes.qq;
        qq.page.items = {QJsonObject{{"resourceType", "song"}, {"songMid", "001xyz"}, {"title", "Q1"}, {"artist", "Band"}},
                         QJsonObject{{"resourceType", "song"}, {"songMid", "002abc"}, {"title", "Q2"}, {"isPlayable", false}},
                         QJsonObject{{"resourceType", "song"}, {"songMid", "003def"}, {"title", "Q3"}}};
        // The service says a second page exists; it answers the same three again.
        qq.page.hasMore = true;
        qq.page.page = 1;
        qq.page.nextPage = 2;
        [[maybe_unused]] SearchState& state = fakes.state;
        SearchProvider& search = fakes.search;

        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QCOMPARE(awaitTask(app.deviceSession().connectToDeviceByIp(player.host())), std::optional<bool>(true));
        QQuickWindow* window = nullptr;
        QQuickItem* page = showResultsPage(stage, size, &window, QmlScreenStage::kShellWindow, &served, &fakeClock);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(page);
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);
        controller->close();
        controller->setSearch(&search);
        controller->submit("blue");
        QVERIFY(QTest::qWaitFor([&] {
            fakeClock.advance(0);
            return controller->songsOf(SearchSources::Netease).size() == 3 &&
                   controller->recordSongs(SearchSources::QqMusic).size() == 3;
        }, 10'000));

        const QString key =
            SearchHitRules::itemKey(SearchSources::word<NeteaseMusicService>(), controller->songsOf(SearchSources::Netease).at(1));
        QQuickItem* next = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((next = find(page, "searchSongNext_" + key)), 10'000);
        QVERIFY(QuickItems::waitForFrame(window));
        // Play next, then more, at the row's end; neither covers the other.
        {
            QQuickItem* more = find(find(page, "searchSongRow_" + key), "song-row-more");
            QVERIFY(more && more->isVisible());
            const QRectF nextBox = next->mapRectToScene(QRectF(0, 0, next->width(), next->height()));
            const QRectF moreBox = more->mapRectToScene(QRectF(0, 0, more->width(), more->height()));
            QVERIFY2(nextBox.right() <= moreBox.left() + 0.5, qPrintable(QString("next %1, more %2").arg(nextBox.right()).arg(moreBox.left())));
            QVERIFY2(qAbs(nextBox.center().y() - moreBox.center().y()) < 1, qPrintable(QString("next %1,%2 more %3,%4").arg(nextBox.top()).arg(nextBox.height()).arg(moreBox.top()).arg(moreBox.height())));
        }
        // A Spotify hit's row has no buttons at all.
        QVERIFY(!controller->songsOf(SearchSources::Spotify).isEmpty());
        {
            const QString spotify =
                SearchHitRules::itemKey(SearchSources::groupWord(SearchSources::Spotify), controller->songsOf(SearchSources::Spotify).first());
            QQuickItem* row = find(page, "searchSongRow_" + spotify);
            QVERIFY(row);
            QQuickItem* more = find(row, "song-row-more");
            QVERIFY(!more || !more->isVisible());
            QVERIFY(!find(page, "searchSongNext_" + spotify));
        }
        QVERIFY(QTest::qWaitFor([&] {
            if (!FakeSearchRoutes::plays(player).isEmpty()) return true;
            if (QQuickItem* b = find(page, "searchSongNext_" + key)) click(window, b);
            return QTest::qWaitFor([&] { return !FakeSearchRoutes::plays(player).isEmpty(); }, 3000);
        }, 15'000));
        const QJsonObject play = FakeSearchRoutes::plays(player).first();
        QCOMPARE(play.value("operation").toString(), QString("INSERT_NEXT"));
        QCOMPARE(play.value("source").toString(), QString("netease"));
        QVERIFY2(QRegularExpression("^search_next_netease_\\d+$").match(play.value("requestId").toString()).hasMatch(),
                 qPrintable(play.value("requestId").toString()));
        QCOMPARE(play.value("item").toObject().value("sourceMetadata").toObject().value("songId").toString(), QString("n2"));
        // Play next never marks the row preparing.
        QVERIFY(controller->pendingKey().isEmpty());

        const QList<QVariantMap> qqRows = controller->rowsOf(0, SearchSources::QqMusic);
        QQuickItem* qqOff = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((qqOff = find(page, "searchSongNext_" + qqRows.at(1).value("key").toString())), 10'000);
        QVERIFY(!qqOff->isEnabled());
        QQuickItem* qqOn = find(page, "searchSongNext_" + qqRows.at(0).value("key").toString());
        QVERIFY(qqOn && qqOn->isEnabled());
        QVERIFY(QuickItems::waitForFrame(window));
        QVERIFY(QTest::qWaitFor([&] {
            if (FakeSearchRoutes::plays(player).size() >= 2) return true;
            click(window, qqOn);
            return QTest::qWaitFor([&] { return FakeSearchRoutes::plays(player).size() >= 2; }, 3000);
        }, 15'000));
        const QJsonObject qqPlay = FakeSearchRoutes::plays(player).at(1);
        QCOMPARE(qqPlay.value("source").toString(), QString("qq_music"));
        QCOMPARE(qqPlay.value("item").toObject().value("id").toString(), QString("001xyz"));
        QVERIFY(!ScreenCapture::save(window, "search_results_play_next_" + suffix).isEmpty());

        // A QQ Music row's more button asks the service for its song sheet; the app's answers "not available".
        QSignalSpy toasts(controller, &SearchResultsController::toastRequested);
        const QString qqKey = qqRows.at(0).value("key").toString();
        const auto unavailableToasts = [&] {
            int n = 0;
            for (const QList<QVariant>& t : toasts) n += t.at(0).toString() == "uiSourceActionsUnavailable";
            return n;
        };
        QVERIFY(QTest::qWaitFor([&] {
            if (unavailableToasts() > 0) return true;
            if (QQuickItem* row = find(page, "searchSongRow_" + qqKey)) click(window, find(row, "song-row-more"));
            return QTest::qWaitFor([&] { return unavailableToasts() > 0; }, 3000);
        }, 15'000));
        QTRY_VERIFY(!app.toasts().messages().isEmpty());
        // So does a NetEase row's, for that service's sheet.
        QVERIFY(QTest::qWaitFor([&] {
            if (unavailableToasts() > 1) return true;
            if (QQuickItem* row = find(page, "searchSongRow_" + key)) click(window, find(row, "song-row-more"));
            return QTest::qWaitFor([&] { return unavailableToasts() > 1; }, 3000);
        }, 15'000));

        // QQ Music's "View More" opens its further results, which ask the service for the next page at
        // once (three rows do not fill the screen); the repeats are dropped and paging ends.
        qq.page.items.append(QJsonObject{{"resourceType", "song"}, {"songMid", "004ghi"}, {"title", "Q4"}});
        const int qqSearches = qq.searches;
        QTRY_VERIFY_WITH_TIMEOUT(find(page, "searchResultsMore4"), 10'000);
        QQuickItem* morePage = openFurtherPage(stage.app(), window, page, "searchResultsMore4");
        QVERIFY(morePage);
        QVERIFY(QTest::qWaitFor([&] {
            fakeClock.advance(0);
            return qq.searches > qqSearches;
        }, 10'000));
        auto* moreController = qvariant_cast<SearchMoreResultsController*>(morePage->property("controller"));
        QVERIFY(moreController);
        QTRY_VERIFY_WITH_TIMEOUT(!moreController->model()->loading() && !moreController->model()->hasMore(), 10'000);
        QCOMPARE(qq.searches, qqSearches + 1);
        QCOMPARE(moreController->model()->rowCount(), 4);
        QVERIFY(find(morePage, "searchMoreSongNext_" + qqRows.at(0).value("key").toString()));
        QVERIFY(!ScreenCapture::save(window, "search_more_results_qq_" + suffix).isEmpty());

        // A hit of that further page plays with the page's hits as its queue: the app's QQ Music
        // answers "not available", never that the hit is not among the results.
        const QString fourthKey = moreController->model()->rowAt(3).value("key").toString();
        const auto qqToasts = [&](const QString& text) {
            int n = 0;
            for (const QList<QVariant>& t : toasts) n += t.at(1).toString() == text;
            return n;
        };
        QTRY_VERIFY_WITH_TIMEOUT(find(morePage, "searchMoreSongRow_" + fourthKey), 10'000);
        QVERIFY(QuickItems::waitForFrame(window));
        QVERIFY(QTest::qWaitFor([&] {
            if (qqToasts("QQ 音乐播放失败，请检查设备状态") > 0) return true;
            if (QQuickItem* row = find(morePage, "searchMoreSongRow_" + fourthKey)) click(window, row);
            return QTest::qWaitFor([&] { return qqToasts("QQ 音乐播放失败，请检查设备状态") > 0; }, 3000);
        }, 15'000));
        QCOMPARE(qqToasts("无法播放：当前歌曲不在 QQ 音乐搜索结果中"), 0);
        QVERIFY(controller->pendingKey().isEmpty());

        // Its more button asks the service for that hit's sheet, as the results page does.
        const int sheetsBefore = unavailableToasts();
        QVERIFY(QTest::qWaitFor([&] {
            if (unavailableToasts() > sheetsBefore) return true;
            if (QQuickItem* row = find(morePage, "searchMoreSongRow_" + fourthKey)) click(window, find(row, "song-row-more"));
            return QTest::qWaitFor([&] { return unavailableToasts() > sheetsBefore; }, 3000);
        }, 15'000));
    }
};

QTEST_MAIN(TestScreenSearchResultsStreaming)
#include "tst_screen_search_results_streaming.moc"
