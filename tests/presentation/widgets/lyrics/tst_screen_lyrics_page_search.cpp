/*
 * Drives the lyrics search against a fake player and checks both sides of each step: the requests
 * the fake recorded and what the page or its sheets show afterwards. A test opens a stage on one
 * track at 21 s, programs the canned replies, then clicks through the sheets. Replies have to be
 * in place before the click that asks for them, and waits use the QTRY macros because the answers
 * arrive through the event loop. Each test runs once per window size, whose suffix keeps the
 * screenshots apart.
 */
#include "lyrics_page_stage.h"
#include "screen_capture.h"
#include <QJsonDocument>
#include <QJsonObject>

// The lyrics page's search: the sheet, the candidates, nothing found and the
// player's AI lyrics in its place.
class TestScreenLyricsPageSearch : public LyricsPageCases {
    Q_OBJECT

private slots:
    // The search button: the sheet pre-filled from the track, the player's
    // candidates as cards, and a chosen card bound on the player and shown.
    void manualSearch_data() { QmlScreenStage::addWindowSizes(); }
    void manualSearch() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        // In order, these answer the seed that fills the sheet, the search and the apply. The code
        // comes once as the number 0 and once as the string "0", and both have to count as
        // success.
        s.player.lyrics->setSearchReplies(
            R"({"code":0,"title":"Blue in Green","artist":"Miles Davis","supportsSyncSongInfo":true})",
            R"json({"code":"0","candidates":[
                {"title":"Blue in Green","artist":"Miles Davis","candidateId":"c1","lyricType":"synced",
                 "lrcText":"[00:01.00]Candidate one\n[00:25.00]Candidate two"},
                {"title":"Blue in Green (take 2)","candidateId":"c2","sourceLabel":"静态","album":"Kind of Blue"}]})json",
            R"({"code":0,"applied":"1"})");
        LyricsPageController* page = s.openLyrics();
        QVERIFY(page);
        // The counts of exactly one request below hold only if nothing logged while the page
        // opened is left.
        s.player.fake.clearLog();

        click(s.window, s.item("lyrics-song-info-search-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-search-button"), 5000);
        // Opening the sheet is enough to ask for the seed; the search button has not been pressed
        // yet.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kSeedPath).size(), 1, 5000);
        QTRY_VERIFY(s.overlayItem("lyrics-search-sync"));
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_search_sheet_" + suffix, 400).isEmpty());
        click(s.window, s.overlayItem("lyrics-search-button"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kSearchPath).size(), 1, 5000);
        const RecordedRequest asked = s.player.fake.requests(FakeLyricRoutes::kSearchPath).first();
        // The test types nothing, so the title and artist sent are the pre-filled ones.
        QCOMPARE(asked.queryValue("title"), QString("Blue in Green"));
        QCOMPARE(asked.queryValue("artist"), QString("Miles Davis"));
        QCOMPARE(asked.queryValue("track_id"), QString("3"));

        // Cards count from 0, so card 1 being there means both candidates have arrived.
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-search-result-1"), 5000);
        QCOMPARE(s.overlayItem("lyrics-search-result-hint")->property("text").toString(),
                 QString("2 results found, please choose a matching one"));
        // Card 0 takes its tag from lyricType and card 1 from sourceLabel, as each candidate
        // carries just one of the two.
        QCOMPARE(s.overlayItem("lyrics-search-result-tag-0")->property("text").toString(), QString("Synced"));
        // The player's own "静态" label, in the page's language.
        QCOMPARE(s.overlayItem("lyrics-search-result-tag-1")->property("text").toString(), QString("Static"));
        QVERIFY(s.overlayItem("lyrics-search-result-tag-1")->property("grey").toBool());
        QCOMPARE(s.overlayItem("lyrics-search-result-description-1")->property("text").toString(), QString("Kind of Blue"));
        // Without an album the description falls back to the candidate's ID; the card above has an
        // album and shows that instead.
        QCOMPARE(s.overlayItem("lyrics-search-result-description-0")->property("text").toString(),
                 QString("Candidate ID: c1"));
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_search_results_" + suffix, 400).isEmpty());

        click(s.window, s.overlayItem("lyrics-search-result-0"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kApplyPath).size(), 1, 5000);
        QVERIFY(s.player.fake.requests(FakeLyricRoutes::kApplyPath)[0].body.contains("c1"));
        // The apply reply holds no lyric text: the lines expected are those of c1's lrcText with
        // the time tags taken off.
        QTRY_COMPARE_WITH_TIMEOUT(page->lines(), (QStringList{"Candidate one", "Candidate two"}), 5000);
        QTRY_VERIFY(!s.overlayItem("lyrics-search-result-0"));
    }

    // Nothing found while the player may generate lyrics: the no-result
    // sheet, whose back button opens the search again with what was typed.
    void manualSearchNothingFound_data() { QmlScreenStage::addWindowSizes(); }
    void manualSearchNothingFound() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        LyricsPageController* page = s.searchFindingNothing();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-search-not-found-title"), 5000);
        QCOMPARE(s.overlayItem("lyrics-search-not-found-title")->property("text").toString(), QString("No Search Results"));
        QVERIFY(!ScreenCapture::save(s.window, "lyrics_search_none_" + suffix, 400).isEmpty());
        click(s.window, s.overlayItem("lyrics-search-back-to-edit"));
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-search-button"), 5000);
        QTRY_VERIFY(!s.overlayItem("lyrics-search-not-found-title"));
        // A search that finds nothing leaves the lyrics already on the page in place.
        QVERIFY(page->hasLines());
    }

    // Nothing found: "Use" asks the player's AI, whose lyrics show as AI
    // lyrics with their notice.
    void aiLyricsFromNoResultSheet_data() { QmlScreenStage::addWindowSizes(); }
    void aiLyricsFromNoResultSheet() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "Blue in Green", 21'000));
        // The lyrics stand beside an empty candidates list and must be taken all the same. Only
        // the first reply has any, so the lines checked below cannot come from the second.
        s.player.lyrics->setAiReplies(
            R"({"code":0,"candidates":[],"lyrics":"[00:01.00]Written by the machine\n[00:20.00]In a quiet blue"})",
            R"({"code":1})");
        LyricsPageController* page = s.searchFindingNothing();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-search-ai-use"), 5000);
        s.player.fake.clearLog();
        click(s.window, s.overlayItem("lyrics-search-ai-use"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.fake.requests(FakeLyricRoutes::kAiSearchPath).size(), 1, 10'000);
        // This request carries its values in a JSON body, not in the query as the search does.
        // toInt() gives 0 for a JSON string, so the checks also require real numbers. The duration
        // is in whole seconds, rounded up: 180,001 ms becomes 181.
        const QJsonObject body = QJsonDocument::fromJson(s.player.fake.requests(FakeLyricRoutes::kAiSearchPath)[0].body).object();
        QCOMPARE(body.value("title").toString(), QString("Blue in Green"));
        QCOMPARE(body.value("track_id").toInt(), 3);
        QCOMPARE(body.value("duration_sec").toInt(), 181);
        QTRY_COMPARE_WITH_TIMEOUT(page->lines(), (QStringList{"Written by the machine", "In a quiet blue"}), 10'000);
        QVERIFY(page->aiLyric());
        QTRY_VERIFY(!s.overlayItem("lyrics-search-ai-use"));
        // The notice is opened and confirmed in portrait only; a window at least as wide as it is
        // high just gets its screenshot.
        if (size.width() < size.height()) {
            QTRY_VERIFY(s.item("lyrics-ai-notice-button"));
            QVERIFY(!ScreenCapture::save(s.window, "lyrics_ai_" + suffix, 400).isEmpty());
            click(s.window, s.item("lyrics-ai-notice-button"));
            QTRY_VERIFY_WITH_TIMEOUT(s.overlayItem("lyrics-ai-notice-confirm"), 5000);
            QVERIFY(!ScreenCapture::save(s.window, "lyrics_ai_notice_" + suffix, 400).isEmpty());
            click(s.window, s.overlayItem("lyrics-ai-notice-confirm"));
            QTRY_VERIFY(!s.overlayItem("lyrics-ai-notice-confirm"));
        } else {
            QVERIFY(!ScreenCapture::save(s.window, "lyrics_ai_" + suffix, 400).isEmpty());
        }
    }
};

// The macro supplies main(), and the moc file is included after it because the Q_OBJECT class is
// declared in this source file, not in a header.
QTEST_MAIN(TestScreenLyricsPageSearch)
#include "tst_screen_lyrics_page_search.moc"
