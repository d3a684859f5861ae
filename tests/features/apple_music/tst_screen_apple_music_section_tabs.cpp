#include "apple_music_section_screen_stage.h"
#include "grid_columns.h"
#include "keyboard_reach.h"
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>


// The Apple Music section's four tabs over a loopback catalogue, signed in on
// a loopback player: what each press sends to the player or which page it opens.
class TestScreenAppleMusicSectionTabs : public QObject {
    Q_OBJECT
private slots:
    // The genres use a wide window's width: more columns of cards no larger than 140, in either
    // direction of writing, short of the floating volume button's lane at the trailing edge.
    void genresFillTheWidth_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void genresFillTheWidth() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        AppleMusicSectionScreenStage s;
        s.useLanguage(language);
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSignedIn(FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3")));
        QVERIFY(s.pressUntil("am-tab-2", [&] { return s.section()->currentTab() == 2 && s.item("am-genre-6"); }));
        QVERIFY(s.waitAtRest("am-genre-0") && s.waitAtRest("am-genre-6"));
        QQuickItem* grid = s.item("am-genre-grid");
        QCOMPARE(gridColumns(grid), size.width() >= 1440 ? 9 : 4);
        QVERIFY(s.item("am-genre-0")->width() <= 140);
        // The seven genres fill the first row or stand on it: the last of it whole in the window.
        const int last = qMin(gridColumns(grid), 7) - 1;
        QQuickItem* end = s.item("am-genre-" + QString::number(last));
        QVERIFY(end);
        QCOMPARE(end->mapToScene({0, 0}).y(), s.item("am-genre-0")->mapToScene({0, 0}).y());
        QVERIFY(insideWindowAcross(end));
        QVERIFY(!s.shot("apple_music_genres_grid_" + suffix).isEmpty());
    }

    // From the keyboard the shown tab alone is walked: its press in the bar by Space, then Tab
    // through the page never stops in a tab not shown, and the first stop past the bar is the
    // shown tab's first card.
    void tabWalksTheShownTabOnly_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("first");  // the tab's first card or header, top of its reading order
        const QList<std::pair<const char*, const char*>> tabs{
            {"home", "am-row-header-home_recommend_topic"}, {"ranking", "am-rank-songs-header"}, {"genres", "am-genre-0"},
            {"library", "am-library-entry-0"}};
        for (const char* language : {"en", "ar"})
            for (int t = 0; t < int(tabs.size()); ++t)
                QTest::addRow("%s, %s", language, tabs[t].first) << QString::fromLatin1(language) << t << QString::fromLatin1(tabs[t].second);
    }
    void tabWalksTheShownTabOnly() {
        QFETCH(QString, language);
        QFETCH(int, tab);
        QFETCH(QString, first);
        AppleMusicSectionScreenStage s;
        s.useLanguage(language);
        QVERIFY(s.start());
        s.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(s.window));
        QVERIFY(s.openSignedIn(FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3")));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_hot_song-0"), 15'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* press = s.item(QStringLiteral("am-tab-%1-press").arg(tab));
        QVERIFY(press);
        QVERIFY2(KeyboardReach::tabTo(s.window, press, 80), "the tab is never a Tab stop");
        QTest::keyClick(s.window, Qt::Key_Space);
        QTRY_COMPARE(s.section()->currentTab(), tab);
        const QStringList roots{"am-home-tab", "am-ranking-tab", "am-genres-tab", "am-library-tab"};
        // The pager slides on after the window's items stand still: the tab is walked once it fills the pager.
        QQuickItem* pages = s.item("am-tab-pages");
        QVERIFY(pages);
        const auto arrived = [&] {
            QQuickItem* root = s.item(roots[tab]);
            return root && qAbs(root->mapToScene({0, 0}).x() - pages->mapToScene({0, 0}).x()) < 0.5;
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item(first), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(press->hasActiveFocus());
        const auto tabHolding = [&](const QQuickItem* item) {
            for (; item; item = item->parentItem())
                if (const qsizetype i = roots.indexOf(item->objectName()); i >= 0) return int(i);
            return -1;
        };
        const auto inside = [](const QQuickItem* item, const QQuickItem* scope) {
            for (; item; item = item->parentItem())
                if (item == scope) return true;
            return false;
        };
        // Through the page: until the focus has entered the tab's pages and left them again.
        QString firstStop;
        QStringList strays;
        bool entered = false;
        for (int i = 0; i < 300; ++i) {
            QTest::keyClick(s.window, Qt::Key_Tab);
            const QQuickItem* focused = s.window->activeFocusItem();
            const int holder = tabHolding(focused);
            if (holder < 0) {
                if (entered) break;
                continue;
            }
            if (!entered) {
                entered = true;
                firstStop = focused->objectName();
                QVERIFY2(inside(focused, s.item(first)),
                         qPrintable(QStringLiteral("the first stop is %1 in tab %2").arg(firstStop).arg(holder)));
                // Its ring, as the keyboard user sees it.
                QVERIFY(QuickItems::waitForFrame(s.window));
                QVERIFY(!s.shot(QStringLiteral("apple_music_first_stop_%1_%2").arg(language, roots[tab])).isEmpty());
            }
            if (holder != tab) strays << QStringLiteral("%1 (tab %2)").arg(focused->objectName()).arg(holder);
        }
        QVERIFY2(entered, "Tab never reaches the shown tab");
        QVERIFY2(strays.isEmpty(), qPrintable(QStringLiteral("stops in a tab not shown: ") + strays.join(u", ")));
    }

    // Signed in: the tabs over the catalogue, each press reaching the player or a page.
    void tabsPlayOnThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void tabsPlayOnThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        AppleMusicSectionScreenStage s;
        s.holdCityCharts = true;
        s.reportsNowPlaying = true;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSignedIn(FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3")));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_hot_song-0"), 15'000);

        // Home and ranking load together; the genres wait for both.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_new_publish-0"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-row-home_style_10"), 10'000);
        QVERIFY(s.platform.heldCount() > 0);
        QCOMPARE(s.platform.requestCount(kAppleMusicScreenGenres), 1);
        s.platform.releaseHeld(FakeReply::json(R"({"results":{}})"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.requestCount(kAppleMusicScreenGenres), 2, 10'000);

        // A song without play parameters is dimmed and inert.
        QQuickItem* locked = s.item("am-card-home_hot_song-2");
        QVERIFY(locked);
        // The lane stands low in the page: brought up, as a user scrolls to it, clear of the mini player.
        QuickItems::scrollIntoView(locked);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(locked->opacity(), 0.42);
        s.player.clearLog();
        QVERIFY(s.click("am-card-home_hot_song-2"));
        // A playable song goes to the player at once; its tile prepares until the player reports it.
        QVERIFY(s.pressUntil("am-card-home_hot_song-1",
                             [&] { return s.player.requestCount(FakeAppleMusic::kPlaySingle) > 0; }));
        const auto plays = s.player.requests(FakeAppleMusic::kPlaySingle);
        QCOMPARE(plays.size(), 1);  // the locked one sent nothing
        QCOMPARE(plays.first().queryValue("extra_song_id"), QString("s1"));
        QVERIFY(plays.first().queryValue("extra_request_id").startsWith("am-"));
        const auto shows = [&](const QString& tile, const char* overlay) {
            return QuickItems::findVisible(s.item(tile), overlay) != nullptr;
        };
        const auto hotMark = [&](int i) {
            StreamingRowModel* lane = s.section()->lane("home_hot_song");
            return lane->data(lane->index(i), StreamingRowModel::MarkRole).toString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(shows("am-card-home_hot_song-1", "am-preparing-overlay"), 10'000);
        QVERIFY(!shows("am-card-home_hot_song-0", "am-preparing-overlay"));
        QVERIFY(!s.shot("apple_music_home_preparing_" + suffix).isEmpty());
        // The player reports that song: its tile plays, not the other "Song 1" beside it.
        FakeAppleMusic::reportPlaying(s.player, "s1", "Song 1", "Singer 1");
        QTRY_VERIFY_WITH_TIMEOUT(shows("am-card-home_hot_song-1", "am-playing-overlay"), 15'000);
        QCOMPARE(hotMark(1), QString("playing"));
        QCOMPARE(hotMark(4), QString("idle"));
        QCOMPARE(s.section()->feedback()->pendingId(), QString());

        // Badges: an album reads "专辑" (in English here).
        QQuickItem* badge = QuickItems::findVisible(s.item("am-card-home_new_publish-0"), "am-badge");
        QVERIFY(badge);

        // Ranking: ten hot songs in pages of 4, 4 and 2; a tile plays its song.
        QVERIFY(s.waitClick("am-tab-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-rank-tile-0"), 10'000);
        QCOMPARE(s.visibleIn("am-rank-page-0", "am-rank-tile-"), 4);
        QCOMPARE(s.section()->rankPageCount(), 3);
        QCOMPARE(s.visibleIn("am-rank-page-1", "am-rank-tile-"), 4);
        QCOMPARE(s.section()->rankPage(2)->rowCount(), 2);
        QTRY_VERIFY(QuickItems::findVisible(s.item("am-rank-tile-1"), "am-playing-overlay"));
        const qreal pageWidth = s.item("am-rank-page-0")->width();
        QVERIFY(qAbs(pageWidth - s.item("am-rank-pager")->width() * 0.82) < 1);
        QCOMPARE(s.item("am-rank-tile-0")->height(), 58.0);
        QVERIFY(!s.shot("apple_music_ranking_" + suffix).isEmpty());
        // A tile's play the player never answers: preparing for 30 s on the app's clock, then said once.
        LiveClock& clock = s.screen.clock();
        QSignalSpy said(s.section(), &AppleMusicSectionController::said);
        s.player.clearLog();
        s.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::hold());
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.pressUntil("am-rank-tile-3", [&] { return s.player.heldCount() > 0; }));
        QCOMPARE(s.player.requests(FakeAppleMusic::kPlaySingle).first().queryValue("extra_song_id"), QString("s3"));
        QTRY_VERIFY(shows("am-rank-tile-3", "am-preparing-overlay"));
        clock.advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QVERIFY(shows("am-rank-tile-3", "am-preparing-overlay"));
        QCOMPARE(said.size(), 0);
        clock.advance(LiveClock::kShortOfEndMs);
        const QString notStarted =
            StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, s.section()->localeName());
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, LiveClock::kCatchUpMs);
        QCOMPARE(said.first().first().toString(), notStarted);
        const auto snack = [&] { return s.item("am-outcome-text"); };
        QTRY_VERIFY(snack() && snack()->isVisible() && snack()->property("text").toString() == notStarted);
        QVERIFY(!shows("am-rank-tile-3", "am-preparing-overlay"));
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"播放失败"})"));
        QTRY_COMPARE(s.player.heldCount(), 0);
        QCOMPARE(said.size(), 1);  // the late answer says nothing
        // The header asks for the song list page.
        QSignalSpy routes(s.section(), &AppleMusicSectionController::openRoute);
        QVERIFY(s.pressUntil("am-rank-songs-header", [&] { return !routes.isEmpty(); }));
        QCOMPARE(routes.last().at(0).toString(), QString("AppleMusicRankingSongListPage"));
        QCOMPARE(routes.last().at(1).toMap().value("songs").toList().size(), 10);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-ranking-song-9"), 10'000);
        QVERIFY(s.pressUntil("am-ranking-songs-back", [&] { return !s.item("am-ranking-songs-page"); }));

        // Genres: a grid of two columns or more, cards of at most 140.
        QVERIFY(s.pressUntil("am-tab-2", [&] { return s.section()->currentTab() == 2 && s.item("am-genre-6"); }));
        QCOMPARE(s.item("am-genre-0")->width(), s.section()->genreSide(s.item("am-genre-grid")->parentItem()->width()));
        QVERIFY(!s.shot("apple_music_genres_" + suffix).isEmpty());
        routes.clear();
        QVERIFY(s.pressUntil("am-genre-0", [&] { return !routes.isEmpty(); }));
        QCOMPARE(routes.last().at(0).toString(), QString("AppleMusicGenreCollectionPage"));
        QCOMPARE(routes.last().at(1).toMap().value("genreId").toString(), QString("10"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("apple-music-genre-collection-page"), 10'000);
        QVERIFY(s.pressUntil("am-collection-back", [&] { return !s.item("apple-music-genre-collection-page"); }));

        // Library: the profile's name, trimmed; "歌曲" opens the library songs page.
        QVERIFY(s.pressUntil("am-tab-3", [&] { return s.section()->currentTab() == 3 && s.item("am-library-entry-4"); }));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("am-profile-name") ? s.item("am-profile-name")->property("text").toString() : QString(),
                                  QString("Ann"), 10'000);
        QVERIFY(s.platform.requests("/v1/me/social-profile").value(0).header("music-user-token") == "user-token");
        QVERIFY(!s.shot("apple_music_library_" + suffix).isEmpty());
        routes.clear();
        QVERIFY(s.pressUntil("am-library-entry-3", [&] { return !routes.isEmpty(); }));
        QCOMPARE(routes.last().at(0).toString(), QString("AppleMusicLibrarySongsPage"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("apple-music-library-songs-page"), 10'000);
    }

    // A ranking row's more button opens the window's song sheet for that row's song; its
    // library entry reaches the catalogue with the song's id.
    void rankRowOpensItsSongSheet() {
        AppleMusicSectionScreenStage s;
        QVERIFY(s.start());
        QVERIFY(s.openSignedIn(FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3")));
        QVERIFY(s.waitClick("am-tab-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-rank-more-1"), 10'000);
        QVERIFY(s.pressAtRest("am-rank-more-1"));
        const auto title = [&] {
            QQuickItem* t = s.item("apple-song-sheet-title");
            return t && t->isVisible() ? t->property("text").toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(title(), QString("Song 1"), 10'000);
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)}) {
            QVERIFY(s.resizeTo(size) && QuickItems::waitAtRest(s.window));
            QVERIFY(!s.shot("apple_music_rank_song_sheet_" + QString::number(size.width())).isEmpty());
        }
        // Escape leaves the sheet; the same button opens it again.
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(title().isEmpty(), 10'000);
        QVERIFY(!s.section()->screens()->songSheet()->sheetOpen());
        QVERIFY(s.pressAtRest("am-rank-more-1"));
        QTRY_COMPARE_WITH_TIMEOUT(title(), QString("Song 1"), 10'000);
        QVERIFY(s.pressAtRest("apple-song-option-add_to_library"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.requests("/v1/me/library").size(), 1, 10'000);
        const RecordedRequest added = s.platform.requests("/v1/me/library").first();
        QCOMPARE(added.method, QByteArray("POST"));
        QCOMPARE(added.queryValue("ids[songs]"), QString("s1"));
        QTRY_VERIFY_WITH_TIMEOUT(title().isEmpty(), 10'000);
    }

    // A home lane whose list fails shows the failure with a Retry; pressed once the catalogue
    // answers again, the lane loads again and shows its cards.
    void failedLaneRetries_data() { QmlScreenStage::addWindowSizes(); }
    void failedLaneRetries() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        const QString topics = QStringLiteral("/v1/catalog/cn/playlists");
        AppleMusicSectionScreenStage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        s.platform.setRoute("GET", topics, FakeReply::withStatus(503, R"({"errors":[{"status":"503"}]})"));
        QVERIFY(s.openSignedIn(FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3")));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-row-retry-home_recommend_topic"), 10'000);
        QVERIFY(!s.item("am-card-home_recommend_topic-0"));
        QVERIFY(!s.item("am-row-state-home_recommend_topic")->property("text").toString().isEmpty());
        // The lanes beside it are not touched; the genres' lanes follow them.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_new_publish-0"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-row-home_style_10"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("apple_music_home_lane_failed_" + suffix).isEmpty());

        const int asked = s.platform.requestCount(topics);
        s.platform.setRoute("GET", topics, FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::playlist("tp1", "Topic List")})));
        QVERIFY(s.pressAtRest("am-row-retry-home_recommend_topic"));
        // At least the press's own request: on a loaded machine the failed answer's own retry may still be due.
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.requestCount(topics) > asked, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_recommend_topic-0"), 10'000);
        QVERIFY(QuickItems::visibleTexts(s.item("am-card-home_recommend_topic-0"), QRegularExpression("Topic List")).size() == 1);
        QTRY_VERIFY(!s.item("am-row-retry-home_recommend_topic"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("apple_music_home_lane_retried_" + suffix).isEmpty());
    }
};

QTEST_MAIN(TestScreenAppleMusicSectionTabs)
#include "tst_screen_apple_music_section_tabs.moc"
