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
#include "quick_items.h"
#include "screen_capture.h"
#include "search_sources.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include "presentation/widgets/library/tap_feedback_hold.h"
#include <QTest>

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
QQuickItem* find(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }

void click(QQuickWindow* window, QQuickItem* item) {
    QVERIFY2(item, "no such control");
    QTest::mouseClick(window, Qt::LeftButton, {}, pointIn(item, 0.5));
}

// Replaces the field's text as a user does: select all, then type.
void retype(QQuickWindow* window, QQuickItem* field, const QString& text) {
    click(window, field);
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar c : text) QTest::keyClick(window, c.toLatin1());
}

// The Search tab's results page for "blue", once it has slid in; none when it never came.
QQuickItem* openResultsPage(QQuickItem* content) {
    auto* tabs = qvariant_cast<MainTabController*>(find(content, "shell")->property("controller"));
    tabs->tabTap(3);
    QQuickItem* screen = nullptr;
    if (!QTest::qWaitFor([&] { return (screen = find(content, "searchScreen")) != nullptr; }, 10'000)) return nullptr;
    QMetaObject::invokeMethod(screen, "openResults", Q_ARG(QVariant, QVariant(QStringLiteral("blue"))));
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = find(content, "searchResultsPage")) != nullptr; }, 10'000)) return nullptr;
    const bool pushedIn = QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000);
    return pushedIn ? page : nullptr;
}

// Whether `item`'s page takes a press: its navigator takes pushes, the page
// has come in and nothing in the window slides or fades.
bool takesPresses(const AppNavigator& navigation, QQuickWindow* window, QQuickItem* item) {
    QQuickItem* navigator = item ? AppNavigator::nearestNavigator(item) : nullptr;
    if (!navigator || navigation.isTransitionLocked(navigator)) return false;
    for (QQuickItem* p = item; p; p = p->parentItem())
        if (p->property("isAppPageRoute").toBool() && (p->property("opening").toBool() || p->opacity() != 1.0)) return false;
    return QuickItems::moving(window).isEmpty();
}

// Presses `button` (looked up inside `scope` each time: rows rebuild) until
// the further results page is there and has slid in; none when it never came.
// Each press waits until the page can take it.
QQuickItem* openFurtherPage(MyApp& app, QQuickWindow* window, QQuickItem* scope, const QString& button) {
    QQuickItem* content = window->contentItem();
    QQuickItem* more = nullptr;
    const bool opened = QTest::qWaitFor([&] {
        if ((more = find(content, "searchMoreResultsPage"))) return true;
        if (!QTest::qWaitFor([&] { return takesPresses(app.appNavigator(), window, find(scope, button)); }, 3000)) return false;
        if (QQuickItem* b = find(scope, button)) QTest::mouseClick(window, Qt::LeftButton, {}, pointIn(b, 0.5));
        return QTest::qWaitFor([&] { return (more = find(content, "searchMoreResultsPage")) != nullptr; }, 3000);
    }, 20'000);
    if (!opened) return nullptr;
    return QTest::qWaitFor([&] { return qAbs(more->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000) ? more : nullptr;
}

MusicModel localSong(int n) {
    return MusicModel{.name = QStringLiteral("Local %1").arg(n), .path = QStringLiteral("/music/local/%1.flac").arg(n)};
}
QString localKey(int n) { return SearchHitRules::itemKey(SearchSources::word(SearchSources::Local), localSong(n)); }

// A loopback player that is connected to and answers the search routes.
void servePlayer(FakePlayer& player, FakeSearchRoutes& routes) {
    player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-R","deviceName":"Den"})"));
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(R"({"code":200,"sn":"SN-R","phoneIp":"127.0.0.1","features":{}})"));
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
    routes.install(player);
}

// A search state over fake lanes whose NetEase lane answers n1, n2 and n3 and whose library has no songs.
struct StreamingSearchFakes {
    explicit StreamingSearchFakes(FakeClock& clock)
        : device{clock}, streaming{clock}, netease{streaming.netease}, qq{streaming.qq},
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
        streaming.appleSearch->useResultsControls(handOvers.apple, appleActions);
        streaming.neteaseSearch->useResultsControls(handOvers.netease, neteaseActions);
        streaming.kugouSearch->useResultsControls(handOvers.kugou, kugouActions);
        streaming.qqSearch->useResultsControls(handOvers.qq);
    }
    FakeSearch::HandOvers handOvers;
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

        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        app.themeProvider().setTheme(ThemeProvider::AppTheme::Blue);
        QCOMPARE(awaitTask(app.deviceSession().connectToDeviceByIp(player.host())), std::optional<bool>(true));
        auto* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        QQuickItem* page = openResultsPage(content);
        QVERIFY(page);
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);
        FakeClock fakeClock;
        AppClock clock(fakeClock);
        controller->setClock(&clock);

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
        feedback->setClock(&clock);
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
        QTest::mouseRelease(window, Qt::LeftButton, {}, pointIn(preparing, 0.5));  // and no play
        QTest::qWait(50);
        QCOMPARE(FakeSearchRoutes::plays(player).size(), 2);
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
        QTest::qWait(50);
        QCOMPARE(FakeSearchRoutes::localSearches(player).size(), 1);
        fakeClock.advance(400);
        QTRY_COMPARE(FakeSearchRoutes::localSearches(player), (QStringList{"blue", "abc"}));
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

    // A library hit of the further results, over the loopback player: its more
    // button opens the library's song sheet for that hit, whose entries reach
    // the player; a removal takes the row off the page.
    void aFurtherLibraryHitsMoreActsOnIt_data() { QmlScreenStage::addWindowSizes(); }
    void aFurtherLibraryHitsMoreActsOnIt() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakePlayer player;
        QVERIFY(player.start());
        FakeSearchRoutes routes;
        routes.localSongs = 15;
        routes.albums = 3;
        servePlayer(player, routes);
        FakeLibrarySongRoutes::install(player);
        // A player that declares the library actions, so the sheet offers removal.
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"sn":"SN-R","phoneIp":"127.0.0.1","features":{"httpLocalLibraryPlayNextV1":true,"httpLocalLibraryRemoveV1":true}})"));

        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        app.themeProvider().setTheme(ThemeProvider::AppTheme::Blue);
        QCOMPARE(awaitTask(app.deviceSession().connectToDeviceByIp(player.host())), std::optional<bool>(true));
        QTRY_VERIFY_WITH_TIMEOUT(app.deviceSession().serviceCapabilities().has_value(), 10'000);
        auto* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        QQuickItem* page = openResultsPage(content);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(find(page, "searchResultsMore0"), 10'000);
        QQuickItem* more = openFurtherPage(stage.app(), window, page, "searchResultsMore0");
        QVERIFY(more);
        auto* moreController = qvariant_cast<SearchMoreResultsController*>(more->property("controller"));
        QVERIFY(moreController);
        // The ten held, then the fifteen after them (the screen is not full).
        QTRY_COMPARE_WITH_TIMEOUT(moreController->model()->rowCount(), 25, 10'000);
        QVERIFY(QTest::qWaitFor([&] { return qAbs(more->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000));
        // The row under the floating volume button keeps its buttons clear of it; its more button is the one pressed.
        const QRectF button = QuickItems::volumeButtonAtRest(window);
        QVERIFY(!button.isEmpty());
        QStringList rowNames;
        for (int i = 0; i < moreController->model()->rowCount(); ++i)
            rowNames << "searchMoreSongRow_" + moreController->model()->rowAt(i).value("key").toString();
        QQuickItem* laneRow = QuickItems::rowAcross(window, button, rowNames);
        QVERIFY2(laneRow, "no row lies under the volume button");
        const QVariantMap laneHit = moreController->model()->rowAt(int(rowNames.indexOf(laneRow->objectName())));
        const QString key = laneHit.value("key").toString();
        for (const QString& name : {QString("song-row-more"), "searchMoreSongNext_" + key}) {
            QQuickItem* control = QuickItems::findVisible(laneRow, name);
            QVERIFY2(control, qPrintable(name));
            QTRY_VERIFY2(QuickItems::clearOfAndPressable(window, control, button), qPrintable(name));
        }
        QVERIFY(!ScreenCapture::save(window, "search_more_results_lane_" + suffix).isEmpty());
        const QString lanePath = moreController->localSongRecord(key).value("path").toString();
        QVERIFY(!lanePath.isEmpty());
        // Pressed once the last sheet has faded out (a press on its overlay is lost), ready once at rest.
        const auto openSheet = [&] {
            if (!QuickItems::waitAtRest(window)) return false;
            QQuickItem* row = find(more, "searchMoreSongRow_" + key);
            if (!row) return false;
            click(window, find(row, "song-row-more"));
            return QTest::qWaitFor([&] { return QuickItems::findVisible(content, "song-option-add_to_playlist") != nullptr; }, 10'000) &&
                   QuickItems::waitAtRest(window);
        };
        QVERIFY(openSheet());
        QCOMPARE(QuickItems::findVisible(content, "music-options-title")->property("text").toString(),
                 laneHit.value("title").toString());
        QVERIFY(QuickItems::findVisible(content, "song-option-remove_from_library"));
        QVERIFY(!QuickItems::findVisible(content, "song-option-play_next"));  // the row has its own
        QVERIFY(!ScreenCapture::save(window, "search_more_results_song_sheet_" + suffix).isEmpty());
        player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(window, "song-option-add_to_playlist"));
        QTRY_VERIFY_WITH_TIMEOUT(!player.requests("/music/list/add/local").isEmpty(), 10'000);
        QCOMPARE(player.requests("/music/list/add/local").last().queryValue("song_path"), lanePath);

        QTRY_VERIFY_WITH_TIMEOUT(!QuickItems::findVisible(content, "song-option-add_to_playlist"), 10'000);
        QVERIFY(openSheet());
        player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(window, "song-option-remove_from_library"));
        QTRY_VERIFY_WITH_TIMEOUT(QuickItems::findVisible(content, "appConfirmationConfirm"), 10'000);
        QVERIFY(QuickItems::waitAtRest(window));  // the dialog has come in
        QVERIFY(QuickItems::pressWhereDrawn(window, "appConfirmationConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!player.requests("/music/library/remove").isEmpty(), 10'000);
        QCOMPARE(FakeLibrarySongRoutes::actionBodies(player, "remove").first().value("path").toString(), lanePath);
        QTRY_COMPARE_WITH_TIMEOUT(moreController->model()->rowCount(), 24, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!find(more, "searchMoreSongRow_" + key), 10'000);
        // The results page searched again.
        QTRY_VERIFY_WITH_TIMEOUT(FakeSearchRoutes::localSearches(player).size() >= 1, 10'000);

        // A library album of the further results opens the library's album page.
        click(window, find(more, "searchMoreBack"));
        QTRY_VERIFY_WITH_TIMEOUT(!find(content, "searchMoreResultsPage"), 10'000);
        click(window, find(page, "searchResultsTab1"));
        more = openFurtherPage(stage.app(), window, find(page, "searchResultsAlbums"), "searchResultsMore0");
        QVERIFY(more);
        const QString album = "searchMoreCollectionRow_album_Album 2_Miles Davis";
        QTRY_VERIFY_WITH_TIMEOUT(find(more, album), 10'000);
        player.clearLog();
        QVERIFY(QTest::qWaitFor([&] {
            if (QuickItems::findVisible(content, "album-songs-page")) return true;
            if (!QTest::qWaitFor([&] { return takesPresses(stage.app().appNavigator(), window, find(more, album)); }, 3000)) return false;
            if (QQuickItem* row = find(more, album)) click(window, row);
            return QTest::qWaitFor([&] { return QuickItems::findVisible(content, "album-songs-page") != nullptr; }, 3000);
        }, 15'000));
        QTRY_VERIFY_WITH_TIMEOUT(player.requestCount("/music/artistsagg/album") >= 1, 10'000);
        QCOMPARE(player.requests("/music/artistsagg/album").first().queryValue("albumname"), QString("Album 2"));
    }

    // A NetEase hit from the lanes, tapped in the real page: the service's
    // hand-over gets the queue, and its refusal stops the row's spinner.
    void aStreamingHitGoesToItsServicesHandOver_data() { QmlScreenStage::addWindowSizes(); }
    void aStreamingHitGoesToItsServicesHandOver() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakeClock fakeClock;
        AppClock clock(fakeClock);
        StreamingSearchFakes fakes(fakeClock);
        SearchProvider& search = fakes.search;
        HandOverServices services;
        fakes.useHandOvers();
        fakes.handOvers.netease.clock = &fakeClock;
        fakes.handOvers.netease.gate.close();
        fakes.handOvers.netease.answer = Failure{OutcomeKind::Unsupported, "not available"};
        fakes.streaming.apple.token = "token";
        fakes.streaming.apple.tracks = {FakeSearch::streamingTrack("a1"), FakeSearch::streamingTrack("a2"),
                              FakeSearch::streamingTrack("a3")};

        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        stage.app().themeProvider().setTheme(ThemeProvider::AppTheme::Blue);
        auto* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        QQuickItem* page = openResultsPage(content);
        QVERIFY(page);
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);
        controller->close();
        controller->setClock(&clock);
        controller->setServices(&services);
        controller->setSearch(&search);
        controller->submit("blue");

        // The fake lanes wait on the test's clock.
        QVERIFY(QTest::qWaitFor([&] {
            fakeClock.advance(0);
            return controller->songsOf(SearchSources::Netease).size() == 3;
        }, 10'000));
        const QString key =
            SearchHitRules::itemKey(SearchSources::word(SearchSources::Netease), controller->songsOf(SearchSources::Netease).at(1));
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = find(page, "searchSongRow_" + key)), 10'000);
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
            SearchHitRules::itemKey(SearchSources::word(SearchSources::AppleMusic), controller->songsOf(SearchSources::AppleMusic).first());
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
            SearchHitRules::itemKey(SearchSources::word(SearchSources::AppleMusic), controller->songsOf(SearchSources::AppleMusic).at(2));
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
        AppClock clock(fakeClock);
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
        app.themeProvider().setTheme(ThemeProvider::AppTheme::Blue);
        QCOMPARE(awaitTask(app.deviceSession().connectToDeviceByIp(player.host())), std::optional<bool>(true));
        auto* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* page = openResultsPage(window->contentItem());
        QVERIFY(page);
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);
        controller->close();
        controller->setClock(&clock);
        controller->setSearch(&search);
        controller->submit("blue");
        QVERIFY(QTest::qWaitFor([&] {
            fakeClock.advance(0);
            return controller->songsOf(SearchSources::Netease).size() == 3 &&
                   controller->recordSongs(SearchSources::QqMusic).size() == 3;
        }, 10'000));

        const QString key =
            SearchHitRules::itemKey(SearchSources::word(SearchSources::Netease), controller->songsOf(SearchSources::Netease).at(1));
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
                SearchHitRules::itemKey(SearchSources::word(SearchSources::Spotify), controller->songsOf(SearchSources::Spotify).first());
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

QTEST_MAIN(TestScreenSearchResults)
#include "tst_screen_search_results.moc"
