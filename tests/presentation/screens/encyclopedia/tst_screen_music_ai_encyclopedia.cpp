/*
 * Starts the whole app against a fake player on loopback and works the page through its named
 * items, as a user would. Stage prepares the player's routes, connects, sets the playing song and
 * opens the page; the tests then click, wait for a request to show up in the player's log and
 * compare the text on the page. Clearing the log between steps makes the later counts start from
 * zero. Replies take real time here, so most checks poll with a timeout.
 */
#include "connected_shell_stage.h"
#include "my_app.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/screens/encyclopedia/music_ai_encyclopedia_controller.h"
#include "providers/music_provider.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The encyclopedia page in the real app over a loopback player: opened from
// the now-playing page's entry, its stored-article request, the streamed
// article of Explore Now, the Auto switch and the deep web search, each
// looked for in the player's log.
namespace {
// Used both to set up the replies and to look requests up in the log, so the two can't drift
// apart.
constexpr auto kGetPath = "/music/getEncyclopedia/json";
constexpr auto kStreamPath = "/music/searchEncyclopediaByAi/stream";
constexpr auto kSettingsPath = "/music/getAiEncyclopediaSettings/json";
constexpr auto kUpdatePath = "/music/updateAiEncyclopediaSettings/json";

// Each record ends at a newline. The "\n\n" inside the raw strings below are JSON escapes, not
// real line breaks, so they don't split a record.
QByteArray line(const char* json) { return QByteArray(json) + '\n'; }

// The article arrives in three records, a second apart, the last one final.
FakeReply streamedArticle() {
    FakeReply r;
    r.contentType = "application/x-ndjson";
    // Each record repeats the text before it. Only the last one names Bill Evans, which is how the
    // test tells a running stream from a finished one.
    r.chunks = {
        {0, line(R"({"content":"So What opens Kind of Blue (1959). Its modal form rests on two scales."})")},
        {1000, line(R"({"content":"So What opens Kind of Blue (1959). Its modal form rests on two scales: sixteen bars of D Dorian, eight of E-flat Dorian, then D again.\n\nPaul Chambers states the theme on bass and the horns answer."})")},
        {1000, line(R"({"content":"So What opens Kind of Blue (1959). Its modal form rests on two scales: sixteen bars of D Dorian, eight of E-flat Dorian, then D again.\n\nPaul Chambers states the theme on bass and the horns answer; Bill Evans voiced the famous two-note reply.","done":true,"hasData":true})")},
    };
    return r;
}
}  // namespace

class TestScreenMusicAiEncyclopedia : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        // Returns false at the first step that fails. The routes are set before the app connects,
        // so that no request finds its route missing. By default the player has no stored article
        // and Auto is off.
        bool open(QSize size, const QString& title, const QString& artist,
                  const QByteArray& stored = R"({"code":404,"message":"not found"})") {
            if (!serveHandshake("SN-E")) return false;
            player.setRoute("GET", kSettingsPath, FakeReply::json(R"({"code":0,"autoParseEnabled":false})"));
            player.setRoute("GET", kGetPath, FakeReply::json(stored));
            player.setRoute("POST", kUpdatePath, FakeReply::json(R"({"code":0})"));
            player.setRoute("POST", kStreamPath, streamedArticle());
            if (!showAndConnect() || !resizeTo(size)) return false;
            MyApp& app = screen.app();
            MusicModel track;
            track.title = title;
            track.artist = artist;
            track.path = "/music/So What.flac";
            track.duration = 545'000;
            // Set before the now-playing page opens, since the encyclopedia's requests carry this
            // track's title and artist.
            app.musicProvider().setCurrentPlayingMusic(track);
            app.playerNavigator().openNowPlaying(item("shell"));
            if (!waitFor("music-screen")) return false;
            // This open() hides the base class's function of the same name, so the call has to
            // name the class.
            return ConnectedShellStage::open("player-ai-encyclopedia-icon", "music-ai-encyclopedia-screen");
        }
        // Null while the page isn't there, or if its "controller" property holds another type.
        MusicAiEncyclopediaController* controller() const {
            QQuickItem* page = item("music-ai-encyclopedia-screen");
            return page ? qobject_cast<MusicAiEncyclopediaController*>(
                              qvariant_cast<QObject*>(page->property("controller")))
                        : nullptr;
        }
        // Status messages and the article appear in the same text item. Without the item the
        // result is empty, so polling can begin before the page is ready.
        QString shown() const {
            QQuickItem* text = item("ai-encyclopedia-text");
            return text ? text->property("text").toString() : QString();
        }
    };

private slots:
    // No stored article: the page offers Explore Now, which streams the
    // article in; the settings sheet switches Auto and starts a deep search.
    void exploreAndSettings_data() { QmlScreenStage::addWindowSizes(); }
    void exploreAndSettings() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.open(size, "02 - So What.flac", "Unknown Singer"));
        // The cleaned title and then the raw file name, each answered with a 404.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests(kGetPath).size(), 2, 10'000);
        const QList<RecordedRequest> asked = s.player.requests(kGetPath);
        QCOMPARE(asked[0].queryValue("title"), QString("So What"));
        // For an unknown artist the parameter is left out, not sent empty.
        QVERIFY(!asked[0].query.hasQueryItem("artist"));
        QCOMPARE(asked[1].queryValue("title"), QString("02 - So What.flac"));
        QCOMPARE(s.player.requests(kSettingsPath).size(), 1);
        QVERIFY(s.waitFor("ai-encyclopedia-explore-button"));
        QTRY_COMPARE(s.shown(), QString("No encyclopedia cache found. Tap \"Explore Now\" to fetch AI content"));
        QVERIFY(!s.shot("ai_encyclopedia_explore_now_" + suffix).isEmpty());

        // The stream counts below run on from here: 1 after Explore Now, 2 after the deep search.
        s.player.clearLog();
        QVERIFY(s.click("ai-encyclopedia-explore-button"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests(kStreamPath).size(), 1, 10'000);
        const RecordedRequest stream = s.player.requests(kStreamPath).first();
        QCOMPARE(stream.queryValue("title"), QString("So What"));
        QVERIFY(!stream.query.hasQueryItem("force_web_search"));
        QTRY_VERIFY_WITH_TIMEOUT(s.shown().startsWith("So What opens Kind of Blue"), 10'000);
        // Has to be checked while the stream still runs: the last record comes about two seconds
        // after the first.
        QVERIFY(!s.shown().contains("Bill Evans"));
        QVERIFY(!s.controller()->loadingDialogVisible());
        QVERIFY(!s.shot("ai_encyclopedia_streaming_" + suffix).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(s.shown().contains("Bill Evans"), 10'000);
        // A finished article takes the Explore Now button away.
        QVERIFY(!s.item("ai-encyclopedia-explore-button"));
        QVERIFY(!s.shot("ai_encyclopedia_article_" + suffix).isEmpty());

        // Auto on, then a deep web search from the sheet.
        QVERIFY(s.click("ai-encyclopedia-settings-button"));
        QVERIFY(s.waitAndClick("ai-encyclopedia-auto-switch"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests(kUpdatePath).size(), 1, 10'000);
        QCOMPARE(s.player.requests(kUpdatePath).first().queryValue("auto_parse_enabled"), QString("true"));
        // The switch moves before the player answers, so autoParseEnabled() alone would already be
        // true during the save. Waiting for the end of the save as well shows that the value was
        // kept.
        QTRY_VERIFY(s.controller()->autoParseEnabled() && !s.controller()->updatingAutoParse());
        QVERIFY(!s.shot("ai_encyclopedia_settings_" + suffix).isEmpty());
        QVERIFY(s.click("ai-encyclopedia-deep-search-button"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests(kStreamPath).size(), 2, 10'000);
        // Only the deep search sends this parameter; the ordinary request above had none.
        QCOMPARE(s.player.requests(kStreamPath).last().queryValue("force_web_search"), QString("true"));
        // The dialog closes with the new stream's first text, so the way to the back button is
        // free again.
        QTRY_VERIFY_WITH_TIMEOUT(!s.controller()->loadingDialogVisible(), 10'000);

        QVERIFY(s.leave("ai-encyclopedia-back-button", "music-ai-encyclopedia-screen"));
        QVERIFY(s.item("music-screen"));
    }

    // A stored article shows at once on reopening: only the settings are read again.
    void storedArticleIsKept() {
        Stage s;
        QVERIFY(s.open(QSize(420, 860), "So What", "Miles Davis",
                       R"({"code":0,"hasData":true,"content":"A stored article about So What."})"));
        QTRY_COMPARE_WITH_TIMEOUT(s.shown(), QString("A stored article about So What."), 10'000);
        QCOMPARE(s.player.requests(kGetPath).first().queryValue("artist"), QString("Miles Davis"));
        QVERIFY(s.leave("ai-encyclopedia-back-button", "music-ai-encyclopedia-screen"));
        s.player.clearLog();
        // The base class's open() only clicks the entry and waits for the page. Stage's own would
        // connect and set everything up a second time.
        QVERIFY(s.ConnectedShellStage::open("player-ai-encyclopedia-icon", "music-ai-encyclopedia-screen"));
        // Compared without polling: the article must be there as soon as the page is.
        QCOMPARE(s.shown(), QString("A stored article about So What."));
        // Waiting for the settings request first gives the reopened page time to send its
        // requests, so the two empty logs below mean something.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests(kSettingsPath).size(), 1, 10'000);
        QVERIFY(s.player.requests(kGetPath).isEmpty());
        QVERIFY(s.player.requests(kStreamPath).isEmpty());
    }
};

QTEST_MAIN(TestScreenMusicAiEncyclopedia)
#include "tst_screen_music_ai_encyclopedia.moc"
