#include "data/services/search/search_state.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/session/device_session.h"
#include "domain/search/search_hit_rules.h"
#include "fake_clock.h"
#include "fake_library_song_routes.h"
#include "fake_player.h"
#include "fake_search_hand_overs.h"
#include "fake_search_routes.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/screens/search/search_more_results_controller.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "presentation/widgets/app_clock.h"
#include "providers/music_provider.h"
#include "providers/search_provider.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "search_results_screen.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "search_sources.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include "presentation/widgets/library/tap_feedback_hold.h"
#include <QTest>
#include <optional>

using QmlItemSearch::awaitTask;

// The filter sheet has slid in: its last tile stands still across two frames.
bool sheetSettled(QQuickWindow* window, QQuickItem* sheet) {
    return QTest::qWaitFor(
        [&] {
            QQuickItem* tile = QmlItemSearch::find(sheet, "searchSourceTile5");
            if (!tile) return false;
            const QPointF before = tile->mapToScene(QPointF(0, 0));
            QuickItems::waitForFrame(window, 2000);
            return before == tile->mapToScene(QPointF(0, 0)) && before.y() + tile->height() <= window->height();
        },
        10'000);
}
using QmlItemSearch::pointIn;

namespace {
using namespace search_results_screen;

// Replaces the field's text as a user does: select all, then type.
void retype(QQuickWindow* window, QQuickItem* field, const QString& text) {
    click(window, field);
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar c : text) QTest::keyClick(window, c.toLatin1());
}

MusicModel localSong(int n) {
    return MusicModel{.name = QStringLiteral("Local %1").arg(n), .path = QStringLiteral("/music/local/%1.flac").arg(n)};
}
QString localKey(int n) { return SearchHitRules::itemKey(SearchSources::groupWord(SearchSources::Local), localSong(n)); }

}  // namespace

// The results page in the real shell over a loopback player: the keyword's
// song, album and artist groups, a tap playing a hit with the player's queue
// kept, the debounced field, the library lane's error with Retry, and the
// source filter; pictures of each.
class TestScreenSearchResults : public QObject {
    Q_OBJECT
private slots:
    void resultsOverThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void resultsOverThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakePlayer player;
        QVERIFY(player.start());
        FakeSearchRoutes routes;
        servePlayer(player, routes);

        FakeClock fakeClock;  // outlives the results page and its rows, which run on it
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QCOMPARE(awaitTask(app.deviceSession().connectToDeviceByIp(player.host())), std::optional<bool>(true));
        QQuickWindow* window = nullptr;
        std::optional<AppClock> served;
        QQuickItem* page = showResultsPage(stage, size, &window, QmlScreenStage::kShellWindow, &served, &fakeClock);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(page);
        QQuickItem* content = window->contentItem();
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);

        // The library's group and the player's Spotify group.
        QTRY_COMPARE(FakeSearchRoutes::localSearches(player), QStringList{"blue"});
        QTRY_VERIFY(find(page, "searchSongRow_" + localKey(1)));
        QTRY_VERIFY(find(page, "searchResultsGroup5"));
        QVERIFY(find(page, "searchResultsMore0"));  // three hits: two rows and "View More"
        QVERIFY(!find(page, "searchSongRow_" + localKey(2)));

        // A confirmed play clears the mark; an accepted one keeps the row preparing.
        // The pressed look outlasts the tap by 160 ms on the page's clock; the play goes at once.
        routes.playStatus = "playing";
        // (The row is built anew when the tap changes its hit; the look is the list's.)
        const QString tappedName = "searchSongRow_" + localKey(0);
        const auto down = [&] {
            QQuickItem* row = find(page, tappedName);
            return row && row->property("down").toBool();
        };
        auto* feedback = find(page, tappedName)->property("pressFeedback").value<TapFeedbackHold*>();
        QVERIFY(feedback);
        QTest::mousePress(window, Qt::LeftButton, {}, pointIn(find(page, tappedName), 0.5));
        QTRY_VERIFY(down());
        QTest::mouseRelease(window, Qt::LeftButton, {}, pointIn(find(page, tappedName), 0.5));
        QTRY_COMPARE(FakeSearchRoutes::plays(player).size(), 1);
        QTRY_VERIFY(find(page, tappedName));
        QVERIFY(down());
        fakeClock.advance(TapFeedbackHold::kHoldMs - 1);
        QVERIFY(down());
        fakeClock.advance(1);
        QVERIFY(!down());
        const QJsonObject play = FakeSearchRoutes::plays(player).first();
        QVERIFY2(QRegularExpression("^search_local_\\d+$").match(play.value("requestId").toString()).hasMatch(),
                 qPrintable(play.value("requestId").toString()));
        QCOMPARE(play.value("source").toString(), QString("local"));
        QCOMPARE(play.value("operation").toString(), QString("PLAY_NOW_KEEP_QUEUE"));
        QCOMPARE(play.value("item").toObject().value("path").toString(), QString("/music/local/0.flac"));
        QTRY_VERIFY(controller->pendingKey().isEmpty());
        app.musicProvider().setCurrentPlayingMusic(localSong(0));
        app.musicProvider().setPlayingState(true);

        routes.playStatus = "accepted";
        click(window, find(page, "searchSongRow_" + localKey(1)));
        QTRY_COMPARE(FakeSearchRoutes::plays(player).size(), 2);
        QTRY_COMPARE(controller->pendingKey(), localKey(1));
        QQuickItem* preparing = find(page, "searchSongRow_" + localKey(1));
        fakeClock.advance(TapFeedbackHold::kHoldMs);  // the look of the tap that started it has gone
        QTest::mousePress(window, Qt::LeftButton, {}, pointIn(preparing, 0.5));
        QVERIFY(preparing->property("pressed").toBool());
        QVERIFY(!preparing->property("down").toBool());  // no pressed look on a row that takes no taps
        QTest::mouseRelease(window, Qt::LeftButton, {}, pointIn(preparing, 0.5));  // and no play (checked below)
        QTRY_VERIFY(find(page, "searchSongRow_" + localKey(1))->property("isPreparing").toBool());
        QVERIFY(!ScreenCapture::save(window, "search_results_songs_" + suffix).isEmpty());
        fakeClock.advance(SearchResultsController::kPreparingGuardMs);
        QVERIFY(controller->pendingKey().isEmpty());

        // Edits within 400 ms search only the last text, 400 ms after it.
        QQuickItem* field = find(page, "searchResultsField");
        click(window, field);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Backspace);
        for (const char c : {'a', 'b', 'c'}) {
            QTest::keyClick(window, c);
            fakeClock.advance(150);
        }
        QCOMPARE(FakeSearchRoutes::localSearches(player).size(), 1);
        fakeClock.advance(400);
        // Exactly these: a search of a text typed on the way would be among them.
        QTRY_COMPARE(FakeSearchRoutes::localSearches(player), (QStringList{"blue", "abc"}));
        // Sent long after the release on the preparing row, the search is there, and no play came before it.
        QCOMPARE(FakeSearchRoutes::plays(player).size(), 2);
        // The Spotify lane asks the same route; the library's own request is the one checked.
        RecordedRequest abc;
        for (const RecordedRequest& r : player.requests("/search/music/single"))
            if (r.queryValue("source") == QLatin1String("local")) abc = r;
        QCOMPARE(abc.queryValue("keyword"), QString("abc"));
        QCOMPARE(abc.queryValue("offset"), QString("0"));
        QCOMPARE(abc.queryValue("limit"), QString("10"));

        // While the library has not answered, the songs tab shows its indicator.
        routes.holdLocal = true;
        retype(window, field, "slow");
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(controller->songsView(), int(SearchResultsController::Loading));
        QVERIFY(!ScreenCapture::save(window, "search_results_loading_" + suffix, 100).isEmpty());
        QCOMPARE(controller->songsView(), int(SearchResultsController::Loading));
        routes.holdLocal = false;
        player.releaseHeld(FakeReply::json(FakeSearchRoutes::songsBody("Local", routes.localSongs)));
        QTRY_COMPARE_WITH_TIMEOUT(controller->songsView(), int(SearchResultsController::Groups), 10'000);

        // The library lane fails: its text and Retry; Retry sends again.
        routes.localStatus = 500;
        retype(window, field, "err");
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(find(page, "searchResultsRetry"));
        QCOMPARE(find(page, "searchResultsErrorText")->property("text").toString(), QString("本地歌曲搜索失败，请重试"));
        QVERIFY(!ScreenCapture::save(window, "search_results_error_" + suffix).isEmpty());
        QTRY_VERIFY(!app.searchState().isRemoteSearching());  // a search in flight is not repeated
        routes.localStatus = 200;
        const int before = int(FakeSearchRoutes::localSearches(player).size());
        click(window, find(page, "searchResultsRetry"));
        QTRY_COMPARE(FakeSearchRoutes::localSearches(player).size(), before + 1);
        QTRY_VERIFY(find(page, "searchResultsGroup0"));

        // The albums and artists tabs search their own kinds.
        click(window, find(page, "searchResultsTab1"));
        QTRY_VERIFY(player.requestCount("/search/music/albums") >= 1);
        QTRY_VERIFY(find(page, "searchCollectionRow_album_Album 0_Miles Davis"));
        // An album without an artist reads the library's marker in the user's language.
        QVERIFY(find(page, "searchCollectionRow_album_Album 1_未知艺术家"));
        QVERIFY2(QuickItems::visibleHanTexts(page).isEmpty(), qPrintable(QuickItems::visibleHanTexts(page).join(", ")));
        QVERIFY(!ScreenCapture::save(window, "search_results_albums_" + suffix).isEmpty());
        // A library album opens the library's album page, which reads its songs from the player.
        player.clearLog();
        click(window, find(page, "searchCollectionRow_album_Album 0_Miles Davis"));
        QTRY_VERIFY_WITH_TIMEOUT(QuickItems::findVisible(window->contentItem(), "album-songs-page"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(player.requestCount("/music/artistsagg/album") >= 1, 10'000);
        QCOMPARE(player.requests("/music/artistsagg/album").first().queryValue("albumname"), QString("Album 0"));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!QuickItems::findVisible(window->contentItem(), "album-songs-page"), 10'000);
        click(window, find(page, "searchResultsTab2"));
        QTRY_VERIFY(player.requestCount("/search/music/artists") >= 1);
        QTRY_VERIFY(find(page, "searchCollectionRow_artist_Artist 1"));
        QVERIFY(!ScreenCapture::save(window, "search_results_artists_" + suffix).isEmpty());
        click(window, find(page, "searchCollectionRow_artist_Artist 1"));
        QTRY_VERIFY_WITH_TIMEOUT(QuickItems::findVisible(window->contentItem(), "artist-detail-page"), 10'000);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!QuickItems::findVisible(window->contentItem(), "artist-detail-page"), 10'000);
        click(window, find(page, "searchResultsTab0"));

        // Further results: the ten held, then the page after them at once (the
        // screen is not full); a failed page offers Retry for the same offset.
        routes.localSongs = 10;
        retype(window, field, "more");
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(find(page, "searchResultsMore0"));
        QTRY_VERIFY(!app.searchState().isRemoteSearching());  // the Spotify lane shares the route
        routes.localStatus = 500;
        player.clearLog();
        // A press while the artist page still slides away can be lost: press again.
        QQuickItem* more = openFurtherPage(stage.app(), window, page, "searchResultsMore0");
        QVERIFY(more);
        QTRY_VERIFY(find(more, "searchMoreRetry"));
        QCOMPARE(find(more, "searchMoreList")->property("count").toInt(), 10);
        const RecordedRequest failed = player.requests("/search/music/single").last();
        QCOMPARE(failed.queryValue("offset"), QString("10"));
        QCOMPARE(failed.queryValue("limit"), QString("20"));
        // Scrolling to the footer asks once more; Retry then asks for the same offset.
        QQuickItem* moreList = find(more, "searchMoreList");
        QMetaObject::invokeMethod(moreList, "positionViewAtEnd");
        QTRY_VERIFY(player.requestCount("/search/music/single") >= 2);
        QTRY_VERIFY(find(more, "searchMoreRetry"));
        QVERIFY(QuickItems::waitForFrame(window));  // the footer grew with Retry
        QMetaObject::invokeMethod(moreList, "positionViewAtEnd");
        QTRY_VERIFY(!moreList->property("moving").toBool());
        QVERIFY(!ScreenCapture::save(window, "search_results_more_retry_" + suffix).isEmpty());
        // The footer brought into view again may ask once more first: Retry is back once that fails.
        QTRY_VERIFY(find(more, "searchMoreRetry"));
        routes.localStatus = 200;
        const int asked = player.requestCount("/search/music/single");
        click(window, find(more, "searchMoreRetry"));
        QTRY_COMPARE(moreList->property("count").toInt(), 20);
        QCOMPARE(player.requestCount("/search/music/single"), asked + 1);
        for (const RecordedRequest& r : player.requests("/search/music/single"))
            QCOMPARE(r.queryValue("offset"), QString("10"));
        click(window, find(more, "searchMoreBack"));
        QTRY_VERIFY(!find(content, "searchMoreResultsPage"));

        // The filter: Cancel keeps the selection; none confirmed leaves no groups.
        click(window, find(page, "searchResultsFilter"));
        QQuickItem* sheet = nullptr;
        QTRY_VERIFY((sheet = find(content, "searchSourceFilterContent")));
        QVERIFY(sheetSettled(window, sheet));
        QVERIFY(!ScreenCapture::save(window, "search_results_filter_" + suffix).isEmpty());
        click(window, find(sheet, "searchSourceCancel"));
        QTRY_VERIFY(!find(content, "searchSourceFilterContent"));
        QCOMPARE(controller->enabledSources().size(), 6);
        click(window, find(page, "searchResultsFilter"));
        QTRY_VERIFY((sheet = find(content, "searchSourceFilterContent")));
        QVERIFY(sheetSettled(window, sheet));
        // A press rebuilds the tiles: each press waits for the new ones to be laid out and checked off.
        for (int source = 0; source < 6; ++source) {
            const QString n = QString::number(source);
            QuickItems::waitForFrame(window);
            click(window, find(sheet, "searchSourceTile" + n));
            QTRY_VERIFY(!find(sheet, "searchSourceChecked" + n));
        }
        click(window, find(sheet, "searchSourceConfirm"));
        QTRY_VERIFY(controller->enabledSources().isEmpty());
        QTRY_VERIFY(find(page, "searchResultsEmptyText"));
        QCOMPARE(find(page, "searchResultsEmptyText")->property("text").toString(), QString("No search results"));
        QVERIFY(!ScreenCapture::save(window, "search_results_none_" + suffix).isEmpty());
    }
};

QTEST_MAIN(TestScreenSearchResults)
#include "tst_screen_search_results.moc"
