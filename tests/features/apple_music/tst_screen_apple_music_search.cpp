#include "apple_music_section_opener.h"
#include "apple_music_stage.h"
#include "connected_shell_stage.h"
#include "fake_favorites_routes.h"
#include "fake_player_apple_music.h"
#include "fake_search_routes.h"
#include "fake_tls_platform.h"
#include "features/apple_music/presentation/apple_music_search_page_controller.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "qml_item_search.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QSignalSpy>
#include "my_app.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/music_provider.h"
#include "quick_items.h"
#include "row_reading.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <functional>

namespace {
const QString kSearchScreenHints = QStringLiteral("/v1/catalog/cn/search/hints");

// Songs whose covers cannot load (one untitled), an album, an artist and a station.
QByteArray searchScreenCatalogue() {
    QJsonObject results;
    auto typed = [&](const QString& type, const QJsonArray& data) { results.insert(type, QJsonObject{{"data", data}}); };
    typed("songs", {FakeAppleMusic::song("s1", "Blue River", "Ann"),
                    FakeAppleMusic::resource("s2", "songs", "", {{"artistName", "Nobody"}, {"playParams", QJsonObject{{"id", "s2"}}}})});
    typed("albums", {FakeAppleMusic::album("al1", "Quiet Album", "Ann")});
    typed("artists", {FakeAppleMusic::resource("ar1", "artists", "Ann")});
    typed("stations", {FakeAppleMusic::resource("st1", "stations", "Ann Radio")});
    return QJsonDocument(QJsonObject{{"results", results}}).toJson(QJsonDocument::Compact);
}
}  // namespace

// The Apple Music search page in the real shell over a loopback player and catalogue.
class TestScreenAppleMusicSearch : public QObject {
    Q_OBJECT

    struct SearchStage : ConnectedShellStage {
        FakeTlsPlatform platform;
        FakeFavoritesRoutes favorites;
        FakeSearchRoutes search;
        ~SearchStage() { player.stop(); }

        bool start(bool withDeveloperToken = true) {
            // The player's now-playing route tells what it plays.
            if (!platform.start() || !serveHandshake("SN-AMQ", R"({"httpNowPlayingV2":true})")) return false;
            favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
            favorites.install(player);
            search.keepsQueue = false;  // this player plays a search hit only on its own
            search.install(player);
            if (withDeveloperToken) FakeAppleMusic::installRoutes(player);
            else player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":200,"data":{"musicUserToken":"u&&&1.0.3"}})"));
            if (!pointAppleMusicAt(screen.app(), platform)) return false;
            platform.setRoute("GET", "/v1/catalog/cn/search", FakeReply::json(searchScreenCatalogue()));
            QJsonArray library{FakeAppleMusic::resource("i.1", "library-songs", "Blue Library Song", {{"artistName", "Ann"}})};
            platform.setRoute("GET", "/v1/me/library/songs", FakeReply::json(FakeAppleMusic::dataReply(library)));
            platform.setRoute("GET", "/v1/me/library/albums",
                              FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource("l.al", "library-albums", "Blue Own Album")})));
            platform.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
            return showAndConnect();
        }
        // The section signed in, then its search button.
        bool openSearch() {
            return AppleMusicSectionOpener::openSignedIn(*this) && waitFor("am-search", 15'000) &&
                   open("am-search", "apple-music-search-page");
        }
        AppleMusicSearchPageController* page() const {
            QQuickItem* p = item("apple-music-search-page");
            return p ? qvariant_cast<AppleMusicSearchPageController*>(p->property("controller")) : nullptr;
        }
        QString text(const QString& name) const {
            QQuickItem* i = item(name);
            return i ? i->property("text").toString() : QString();
        }
        int rowOfTitle(const QString& title) const {
            const QList<StreamingRow>& rows = page()->list()->rows()->rows();
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i].title == title) return i;
            return -1;
        }
    };

private slots:
    // Each titled result reads from its cover, in either direction of writing: a Latin
    // title in an Arabic window stands beside its cover, with a width, inside its row.
    void resultsReadFromTheirCovers_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void resultsReadFromTheirCovers() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SearchStage s;
        s.useLanguage(language);
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSearch());
        QVERIFY(s.typeText("am-search-field", "blue"));
        QVERIFY(s.waitClick("am-search-submit"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-search-result-3"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        int titled = 0;
        for (int i = 0; s.item(QStringLiteral("am-search-result-%1").arg(i)); ++i) {
            QQuickItem* row = s.item(QStringLiteral("am-search-result-%1").arg(i));
            QQuickItem* title = s.item(QStringLiteral("am-search-result-title-%1").arg(i));
            if (!title || title->property("text").toString().isEmpty()) continue;
            ++titled;
            const QString wrong = RowReading::fromItsCover(row, QuickItems::findVisible(row, "am-search-cover-fallback"), title,
                                                           language == u"ar");
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("result %1: ").arg(i) + wrong));
        }
        QVERIFY(titled >= 3);
        QVERIFY(!s.shot("apple_music_search_rows_" + suffix).isEmpty());
    }

    // Catalogue and library: results by type, a song played without the kept queue, its sheet's addition.
    void searchesBothPlaces_data() { QmlScreenStage::addWindowSizes(); }
    void searchesBothPlaces() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SearchStage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSearch());
        QTRY_COMPARE_WITH_TIMEOUT(s.page()->body(), QString("empty"), 10'000);
        QTRY_VERIFY(s.item("am-search-domain-1"));

        QVERIFY(s.typeText("am-search-field", "blue"));
        QVERIFY(s.waitClick("am-search-submit"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-search-result-0"), 10'000);
        QCOMPARE(s.platform.requests("/v1/catalog/cn/search").last().queryValue("term"), QString("blue"));
        QVERIFY(!s.item("am-search-domain-1"));  // hidden over results
        QVERIFY(s.item("am-search-type-5"));                  // six types in the catalogue

        // Covers that cannot load: the first two characters of the title (an untitled song reads as unknown).
        const int river = s.rowOfTitle("Blue River");
        const int untitled = s.rowOfTitle("未知标题");
        QStringList titles;
        for (const StreamingRow& row : s.page()->list()->rows()->rows()) titles << row.title;
        QVERIFY2(river >= 0 && untitled >= 0, qPrintable(titles.join(" | ")));
        auto coverText = [&](int row) {
            QQuickItem* text = QuickItems::findVisible(s.item(QStringLiteral("am-search-result-%1").arg(row)), "am-search-cover-text");
            return text ? text->property("text").toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(coverText(river), QString("Bl"), 10'000);
        QCOMPARE(AppleMusicRowRecord::of(*s.page()->list()->rows()->rowAt(untitled))->letter, QString("未知"));
        QVERIFY(!coverText(untitled).isEmpty());  // drawn through the UI text gate
        QVERIFY(s.item(QStringLiteral("am-search-chevron-%1").arg(s.rowOfTitle("Ann Radio"))));
        QVERIFY(!s.shot("apple_music_search_catalog_" + suffix).isEmpty());

        // A song: the player knows no kept-queue play, so it gets the song alone.
        s.player.clearLog();
        QVERIFY(s.waitClick(QStringLiteral("am-search-result-%1").arg(river)));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kPlaySingle), 1, 10'000);
        QCOMPARE(s.player.requests(FakeAppleMusic::kPlaySingle).first().queryValue("extra_song_id"), QString("s1"));
        QCOMPARE(s.player.requestCount("/music/search/play"), 0);

        // Its more button: the song sheet; adding to the library reaches the catalogue.
        QVERIFY(s.waitClick(QStringLiteral("am-search-more-%1").arg(river)));
        QVERIFY(s.waitAtRest("apple-song-option-add_to_library"));
        QCOMPARE(s.text("apple-song-sheet-title"), QString("Blue River"));
        QVERIFY(!s.shot("apple_music_search_sheet_" + suffix).isEmpty());
        QVERIFY(s.pressAtRest("apple-song-option-add_to_library"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.platform.requests("/v1/me/library").isEmpty(), 10'000);
        QCOMPARE(s.platform.requests("/v1/me/library").last().queryValue("ids[songs]"), QString("s1"));

        // The cross: the recent keywords at once; a late suggestion changes nothing.
        s.platform.setRoute("GET", kSearchScreenHints, FakeReply::hang());
        // (The sheet's dimmed backdrop may still be fading out.)
        QVERIFY(AppleMusicSectionOpener::pressUntil(s, "am-search-clear", [&] { return s.page()->body() == u"recent"; }));
        QVERIFY(s.typeText("am-search-field", "b"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.heldCount() > 0, 10'000);
        QVERIFY(s.waitClick("am-search-clear"));
        QCOMPARE(s.page()->body(), QString("recent"));
        QCOMPARE(s.text("am-search-field"), QString());
        s.platform.releaseHeld(FakeReply::json(R"({"results":{"terms":["blue late"]}})"));
        QTRY_COMPARE(s.platform.heldCount(), 0);
        QCOMPARE(s.page()->body(), QString("recent"));
        QVERIFY(s.item("am-search-keyword-0"));

        // The library: a keyword chip searches the user's own songs.
        QVERIFY(s.waitClick("am-search-domain-1"));
        QTRY_VERIFY(s.page()->domainTabs().at(1).toMap().value("selected").toBool());
        QVERIFY(s.waitClick("am-search-keyword-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.rowOfTitle("Blue Library Song") >= 0, 10'000);
        QCOMPARE(s.text("am-search-field"), QString("blue"));
        QVERIFY(s.item("am-search-type-4") && !s.item("am-search-type-5"));  // no music videos here
        QVERIFY(!s.platform.requests("/v1/me/library/songs").isEmpty());
        QVERIFY(!s.shot("apple_music_search_library_" + suffix).isEmpty());
    }

    // No developer token from the player: only the configuration text, whatever is typed.
    // Opened here by the hub's search button with the Apple Music source chosen.
    // The field has the keyboard once the page opens: the first keystrokes are the keyword.
    // The page shows a tapped song's play on its row: preparing while the player is
    // silent, for the pending window of 30 s on the page's clock, then the snack says
    // it did not start, once; its late answer adds nothing. A refusal snacks at once.
    void aSongShowsItsPlay_data() { QmlScreenStage::addDesktopSizes(); }
    void aSongShowsItsPlay() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SearchStage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSearch());
        QVERIFY(s.typeText("am-search-field", "blue"));
        QVERIFY(s.waitClick("am-search-submit"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-search-result-0"), 10'000);
        QVERIFY(s.page()->feedback());
        LiveClock& clock = s.screen.clock();
        const QString river = QString::number(s.rowOfTitle("Blue River"));
        const auto visible = [&](const QString& name) {
            QQuickItem* it = s.item(name);
            return it && it->isVisible();
        };
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, u"en"_qs);

        s.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::hold());
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.waitClick("am-search-result-" + river));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_VERIFY(visible("am-search-preparing-" + river));
        QVERIFY(!s.shot("apple_music_search_preparing_" + suffix).isEmpty());
        clock.advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QVERIFY(visible("am-search-preparing-" + river));
        clock.advance(LiveClock::kShortOfEndMs);
        // The search page's own snack bar (the section page under it has a snack bar of its own).
        const auto snack = [&](const char* name) { return QmlItemSearch::find(s.item("apple-music-search-page"), name); };
        QTRY_VERIFY_WITH_TIMEOUT(snack("am-outcome-text") && snack("am-outcome-text")->property("text").toString() == notStarted, LiveClock::kCatchUpMs);
        QTRY_VERIFY(snack("am-outcome-bar")->isVisible());
        QVERIFY(!visible("am-search-preparing-" + river));
        QVERIFY(!s.shot("apple_music_search_not_started_" + suffix).isEmpty());
        QSignalSpy said(s.page()->feedback(), &StreamingPlayFeedback::failed);
        QSignalSpy snacks(s.page(), &AppleMusicSearchPageController::snackChanged);
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"播放失败"})"));
        QTRY_COMPARE(s.player.heldCount(), 0);

        // Refused at once: the player's words in the snack, and no mark left.
        s.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::json(R"({"code":500,"message":"设备繁忙"})"));
        QVERIFY(s.waitClick("am-search-result-" + river));
        QTRY_COMPARE(said.size(), 1);  // this refusal's, none for the late answer before it
        QCOMPARE(snacks.size(), 1);
        const QString refusedText = snack("am-outcome-text")->property("text").toString();
        QVERIFY(!refusedText.isEmpty() && refusedText != notStarted);
        QVERIFY(!visible("am-search-preparing-" + river));
    }

    void theFieldTakesTheFirstKeystrokes() {
        SearchStage s;
        QVERIFY(s.start());
        QVERIFY(s.openSearch());
        QTRY_VERIFY(s.item("am-search-field")->hasActiveFocus());
        for (const char key : {'b', 'l', 'u'}) QTest::keyClick(s.window, key);
        QTRY_COMPARE(s.text("am-search-field"), QString("blu"));
    }

    void withoutADeveloperToken() {
        SearchStage s;
        QVERIFY(s.start(false));
        QVERIFY(s.open("home-feature-favorite", "favorites-screen"));
        QVERIFY(s.waitAndClick("favorites-tab-appleMusic"));
        QVERIFY(s.open("favorites-search", "apple-music-search-page"));
        QTRY_COMPARE_WITH_TIMEOUT(s.page()->body(), QString("config"), 15'000);
        QVERIFY(s.typeText("am-search-field", "blue"));
        QVERIFY(s.waitClick("am-search-submit"));
        QCOMPARE(s.page()->body(), QString("config"));
        QVERIFY(!s.text("am-search-message").isEmpty());
        QCOMPARE(s.platform.requests("/v1/catalog/cn/search").size(), 0);
        QVERIFY(!s.shot("apple_music_search_config_error").isEmpty());
    }

    // Playing from Apple Music, the player's source button shows the section over the stepped-aside
    // player; the section's own search button still opens its page there. The playing song's title
    // is red; "view album" of a song whose link names no album asks the catalogue for it.
    void searchOpensOverTheNowPlayingPage() {
        SearchStage s;
        QVERIFY(s.start());
        FakeAppleMusic::reportPlaying(s.player, "s1", "Blue River", "Ann");
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().musicProvider().isPlaying(), 15'000);
        auto* tabs = qvariant_cast<MainTabController*>(s.item("shell")->property("controller"));
        QVERIFY(tabs);
        QVERIFY(s.open("bottom-chrome-handle", "music-screen"));
        QVERIFY(AppleMusicSectionOpener::pressUntil(s, "player-source-entry-appleMusic",
                                                    [&] { return tabs->playerStreamingOverlayActive(); }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-tabs-view"), 15'000);
        QVERIFY(AppleMusicSectionOpener::pressUntil(s, "am-search", [&] { return s.item("apple-music-search-page") != nullptr; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.page() && s.page()->body() == u"empty", 10'000);
        QVERIFY(s.typeText("am-search-field", "blue"));
        QVERIFY(s.waitClick("am-search-submit"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-search-result-0"), 10'000);
        const int river = s.rowOfTitle("Blue River");
        const int untitled = s.rowOfTitle("未知标题");
        QVERIFY(river >= 0 && untitled >= 0);
        const auto titleColour = [&](int row) {
            QQuickItem* title = s.item(QStringLiteral("am-search-result-title-%1").arg(row));
            return title ? title->property("color").value<QColor>() : QColor();
        };
        QTRY_COMPARE_WITH_TIMEOUT(titleColour(river), QColor("#FB213E"), 10'000);
        QCOMPARE(titleColour(untitled), QColor("white"));
        // The search button draws its own word on no box, whatever the theme where the page stands.
        QQuickItem* submit = s.item("am-search-submit");
        QCOMPARE(submit->property("background").value<QQuickItem*>()->property("color").value<QColor>().alpha(), 0);
        QCOMPARE(submit->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>(), QColor("white"));
        QVERIFY(!s.shot("apple_music_search_over_player").isEmpty());
        // What the window shows, not only the page's own items: the titles are drawn there in their colours.
        const auto windowShows = [&](int row, const std::function<bool(QColor)>& like) {
            QQuickItem* title = s.item(QStringLiteral("am-search-result-title-%1").arg(row));
            const QRect area = title->mapRectToScene(QRectF(0, 0, title->width(), title->height())).toAlignedRect();
            const QImage shown = s.window->grabWindow();
            const qreal ratio = shown.devicePixelRatio();
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (like(shown.pixelColor(QPoint(x, y) * ratio))) return true;
            return false;
        };
        QVERIFY(windowShows(river, [](QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 110; }));
        QVERIFY(windowShows(untitled, [](QColor c) { return c.red() > 220 && c.green() > 220 && c.blue() > 220; }));

        // No link, and the catalogue knows no album of the song: a red "no album information".
        AppleMusicSongActionsController* sheet = s.page()->sheetActions();
        QVERIFY(s.waitClick(QStringLiteral("am-search-more-%1").arg(untitled)));
        QVERIFY(s.waitAtRest("apple-song-option-album"));
        QVERIFY(s.pressAtRest("apple-song-option-album"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.platform.requests("/v1/catalog/cn/songs/s2").isEmpty(), 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->snackText(), QString("暂无专辑信息"), 10'000);
        QVERIFY(!sheet->snackSuccess());
        QTRY_VERIFY(s.item("am-outcome-bar"));
        QCOMPARE(s.item("am-outcome-bar")->property("color").value<QColor>(), QColor("#B3261E"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("apple-song-sheet"), 10'000);

        // A song whose link names no album: the catalogue's album of it opens.
        const QJsonObject album = FakeAppleMusic::album("al9", "River Album", "Ann");
        s.platform.setRoute("GET", "/v1/catalog/cn/songs/s1",
                            FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{FakeAppleMusic::song("s1", "Blue River", "Ann")}},
                                                                      {"included", QJsonArray{album}}})
                                                .toJson(QJsonDocument::Compact)));
        QVERIFY(AppleMusicSectionOpener::pressUntil(s, QStringLiteral("am-search-more-%1").arg(river),
                                                    [&] { return s.item("apple-song-option-album") != nullptr; }));
        QVERIFY(s.waitAtRest("apple-song-option-album"));
        QVERIFY(s.pressAtRest("apple-song-option-album"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-album-page"), 10'000);
        QCOMPARE(s.text("am-detail-title"), QString("River Album"));
        QCOMPARE(s.platform.requests("/v1/catalog/cn/songs/s1").last().queryValue("include"), QString("albums"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.platform.requests("/v1/catalog/cn/albums/al9/tracks").isEmpty(), 10'000);
    }
};

QTEST_MAIN(TestScreenAppleMusicSearch)
#include "tst_screen_apple_music_search.moc"
