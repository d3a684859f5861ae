/*
 * Runs one controller against a scripted source that records each request and keeps the article
 * cache. Replies and stream records arrive as a test moves the fake clock, so a check placed
 * between two steps sees the page half way through its work. A test sets the source's replies
 * first, opens the page through Page, moves the clock, then compares the page's properties, the
 * source's records and the snack bars caught by a signal spy. Opening again on the same Page makes
 * a new controller but keeps the source, and with it the cache and the request counts.
 */
#include "fake_ai_encyclopedia_source.h"
#include "fake_clock.h"
#include "core/common/text_limits.h"
#include "presentation/screens/encyclopedia/music_ai_encyclopedia_controller.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The encyclopedia page's controller over a scripted source on a fake clock:
// what it asks the player for, what it shows for each answer, what it keeps
// in the article cache and which late answers it drops.
namespace {
// Text that doesn't parse gives an empty object and no error, so a typo in a scripted record shows
// up only as a wrong result further on.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }
const QJsonObject kNotFound{{"code", 404}};
}  // namespace

class TestMusicAiEncyclopediaController : public QObject {
    Q_OBJECT

    struct Page {
        // The order of the members matters: the source is built from the clock, and the page holds
        // a pointer to the source. Destruction runs backwards, so the page goes before the source
        // and the clock it depends on.
        FakeClock clock;
        FakeAiEncyclopediaSource source{clock};
        std::unique_ptr<MusicAiEncyclopediaController> page;
        std::unique_ptr<QSignalSpy> snacks;

        // Puts a new controller on the same source, as if the user had left the page and come
        // back. The properties are set and the spy attached before page->open(), so the first
        // requests carry the right song and a snack bar raised while opening is counted. The new
        // spy starts again from zero.
        void open(const QString& title, const QString& artist = QStringLiteral("Artist")) {
            page = std::make_unique<MusicAiEncyclopediaController>();
            page->setSource(&source);
            // Fixed because the tests compare exact English messages.
            page->setProperty("localeName", QStringLiteral("en_US"));
            page->setProperty("title", title);
            page->setProperty("artist", artist);
            page->setProperty("deviceKey", QStringLiteral("sn:abc"));
            page->setProperty("language", QStringLiteral("en"));
            snacks = std::make_unique<QSignalSpy>(page.get(), &MusicAiEncyclopediaController::snackBar);
            page->open();
        }
        // One step far longer than the 100 and 250 used to stop between answers, so everything
        // scripted has arrived when it returns.
        void settle() { clock.advance(10'000); }
        // Titles in the order they were asked for, so one comparison checks the order and the
        // number of requests.
        QStringList askedTitles() const {
            QStringList out;
            for (const auto& a : source.gets) out << a.title;
            return out;
        }
    };

private slots:
    void cleanTitle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        // Three parts go: the track number "03 - ", the copy mark " (1)" and the extension.
        QTest::newRow("file name") << "03 - Song Name (1).flac" << "Song Name";
        // Everything up to the last slash goes, then "01." and ".MP3" whatever its case. Only one
        // extension is taken off, so ".lrc" stays as part of the name.
        QTest::newRow("path, one extension") << R"(/music\a/01.Intro.lrc.MP3)" << "Intro.lrc";
        // A track number is shorter than this: four digits are read as a year that belongs to the
        // title.
        QTest::newRow("four digits stay") << "1999 - Party" << "1999 - Party";
        QTest::newRow("chinese separator") << "12、晴天" << "晴天";
        QTest::newRow("plain") << "  Blue in Green " << "Blue in Green";
    }
    void cleanTitle() {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(MusicAiEncyclopediaController::cleanSongTitleForQuery(text), cleaned);
    }

    // An empty result means the request names no artist. The second argument is the placeholder in
    // the page's language; the English and Chinese rows below it match although a different text
    // is passed in.
    void queryArtist_data() {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("sent");
        QTest::newRow("catalogue text") << "Unknown Singer" << "";
        QTest::newRow("placeholder, any case") << " UNKNOWN artist " << "";
        QTest::newRow("chinese placeholder") << "未知歌手" << "";
        QTest::newRow("real name trimmed") << " Miles Davis " << "Miles Davis";
    }
    void queryArtist() {
        QFETCH(QString, artist);
        QFETCH(QString, sent);
        QCOMPARE(MusicAiEncyclopediaController::queryArtistOf(artist, "Unknown Singer"), sent);
    }

    // A file-name title with an unknown artist: the cleaned title without an
    // artist, then on a 404 the raw title; automatic writing off offers Explore Now.
    void notFoundOffersExplore() {
        Page p;
        p.open("03 - Song Name (1).flac", "Unknown Singer");
        // The clock hasn't moved yet, so the first answer is still pending.
        QVERIFY(p.page->loading());
        p.settle();
        QCOMPARE(p.askedTitles(), QStringList({"Song Name", "03 - Song Name (1).flac"}));
        QCOMPARE(p.source.gets.first().artist, QString());
        // The second title doesn't read the settings again.
        QCOMPARE(p.source.settingsReads, 1);
        QVERIFY(!p.page->loading());
        QCOMPARE(p.page->statusMessage(), QString("No encyclopedia cache found. Tap \"Explore Now\" to fetch AI content"));
        QVERIFY(p.page->showExploreButton());
        QVERIFY(p.source.streams.isEmpty());

        // Explore Now: the dialog blocks until the first text, which the next replaces.
        p.source.records = {json(R"({"content":"Part one"})"), json(R"({"content":" "})"),
                            json(R"({"content":"Part one and two","done":true,"hasData":true})")};
        // Each record holds the whole text so far, not an addition. Appending would give "Part
        // onePart one and two" instead of the third record's text.
        p.page->exploreNow();
        QVERIFY(p.page->loadingDialogVisible());
        // Far enough for the first record only; the blank one and the final one are still to come.
        p.clock.advance(100);
        QVERIFY(!p.page->loadingDialogVisible());
        QCOMPARE(p.page->content(), QString("Part one"));
        QVERIFY(!p.page->showExploreButton());
        p.settle();
        QCOMPARE(p.page->content(), QString("Part one and two"));
        // The stream asks for the cleaned title, even though the last stored-article request used
        // the raw one.
        QCOMPARE(p.source.streams.first().title, QString("Song Name"));
        QVERIFY(!p.source.streams.first().forceWebSearch);
        QCOMPARE(p.snacks->count(), 0);
    }

    // A 404 with automatic writing on streams without the dialog; the final
    // record with data is cached, so reopening asks only for the settings.
    void autoExploreCachesArticle() {
        Page p;
        // Code and flag come as strings here, and must count the same as the number 0 and a true
        // value.
        p.source.settingsReply = json(R"({"code":"0","auto_parse_enabled":"1"})");
        // The last record has no "done" field. Its event word ends the article, despite the spaces
        // and capitals, and "true" as a string counts as data.
        p.source.records = {json(R"({"content":"Draft"})"),
                            json(R"({"content":"Final text","event":" DONE ","hasData":"true"})")};
        p.open("Blue in Green");
        p.clock.advance(250);  // settings, then the stored article
        QVERIFY(p.page->autoParseEnabled());
        QCOMPARE(p.page->statusMessage(), QString("No encyclopedia cache found. Starting auto exploration..."));
        QVERIFY(!p.page->loadingDialogVisible());
        p.clock.advance(100);
        QCOMPARE(p.page->content(), QString("Draft"));
        QVERIFY(!p.page->loading());
        p.settle();
        QCOMPARE(p.page->content(), QString("Final text"));
        QVERIFY(!p.page->loadingDialogVisible());
        // This title is already clean, so the 404 isn't followed by a second request for the same
        // text.
        QCOMPARE(p.askedTitles(), QStringList({"Blue in Green"}));

        p.open("Blue in Green");
        // Checked before the clock moves: the cached article is there as soon as open() returns,
        // with no loading state in between.
        QCOMPARE(p.page->content(), QString("Final text"));
        QVERIFY(!p.page->loading());
        p.settle();
        QCOMPARE(p.source.gets.size(), 1);
        QCOMPARE(p.source.streams.size(), 1);
        // One read for each opening, so the switch is up to date even when the article comes from
        // the cache.
        QCOMPARE(p.source.settingsReads, 2);
    }

    // "Unknown Song" in the page's language is no title at all.
    void unknownSongAsksNothing() {
        Page p;
        p.open("Unknown Song");
        p.settle();
        QVERIFY(p.source.gets.isEmpty());
        QCOMPARE(p.source.settingsReads, 1);
        QCOMPARE(p.page->statusMessage(), QString("Song title is empty, unable to load encyclopedia content"));
        QVERIFY(!p.page->showExploreButton());
        // With no title to search for, the deep search answers with a snack bar and starts no
        // stream.
        p.page->triggerForceWebSearch();
        QCOMPARE(p.snacks->count(), 1);
        QCOMPARE(p.snacks->first().first().toString(), QString("No song is currently available for encyclopedia generation"));
        QVERIFY(p.source.streams.isEmpty());
    }

    // What a stored-article answer shows.
    void storedAnswer_data() {
        // The "article" column says where the shown text is expected: in the content when true, in
        // the status message when false.
        QTest::addColumn<QByteArray>("reply");  // empty: no reply
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("article");
        QTest::newRow("no reply") << QByteArray() << "Failed to load encyclopedia, please try again later" << false;
        QTest::newRow("article") << QByteArray(R"({"code":0,"hasData":1,"content":"  Text  "})") << "Text" << true;
        QTest::newRow("data flag without text") << QByteArray(R"({"code":0,"hasData":true,"content":" "})")
                                                << "No encyclopedia content available" << false;
        QTest::newRow("player's msg") << QByteArray(R"({"code":500,"msg":"busy"})") << "busy" << false;
        // What a page lays out of a reply is bounded, the rest elided as a reader sees it.
        const QChar ellipsis(0x2026);
        // The ellipsis counts towards the limit: kDisplayTextUnits - 1 letters and one ellipsis
        // make exactly kDisplayTextUnits. Messages, in the next row, have their own limit,
        // kDisplayUnits.
        QTest::newRow("a million letters") << QByteArray("{\"code\":0,\"hasData\":1,\"content\":\"") + QByteArray(1'000'000, 'a') + "\"}"
                                           << QString(TextLimits::kDisplayTextUnits - 1, u'a') + ellipsis << true;
        QTest::newRow("a message of a million") << QByteArray("{\"code\":500,\"msg\":\"") + QByteArray(1'000'000, 'b') + "\"}"
                                                << QString(TextLimits::kDisplayUnits - 1, u'b') + ellipsis << false;
    }
    void storedAnswer() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        QFETCH(bool, article);
        Page p;
        // Empty bytes must become nullopt. Parsed, they would give an empty object, which is a
        // reply without fields and not a missing one.
        p.source.otherReply = reply.isEmpty() ? std::nullopt : std::optional<QJsonObject>(QJsonDocument::fromJson(reply).object());
        p.open("Title");
        p.settle();
        QCOMPARE(article ? p.page->content() : p.page->statusMessage(), shown);
        // Explore Now belongs to a 404; neither an article nor another failure offers it.
        QVERIFY(!p.page->showExploreButton());
        QCOMPARE(p.source.gets.size(), 1);
        // Only an answer with text is cached, so a failure is asked for again next time.
        QCOMPARE(p.source.cache.size(), article ? 1 : 0);
    }

    // How an exploration ends: the last record, or the failure that ended it.
    void explorationEnd_data() {
        // No row ends with a final record that has data, so nothing is cached in any of them.
        QTest::addColumn<QList<QJsonObject>>("records");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("cached");
        QTest::newRow("nothing streamed") << QList<QJsonObject>{} << false << ""
                                          << "AI exploration failed, please try again later" << 0;
        QTest::newRow("empty records, no message")
            << QList<QJsonObject>{json(R"({"content":""})"), json(R"({"done":1,"hasData":false})")} << false << ""
            << "No content found by AI exploration" << 0;
        // Text already shown stays on the page, and the last record's message becomes the status
        // beside it.
        QTest::newRow("streamed text kept without data")
            << QList<QJsonObject>{json(R"({"content":"Half"})"), json(R"({"content":"Half more","done":"true","hasData":false,"message":"quota"})")}
            << false << "Half more" << "quota" << 0;
        QTest::newRow("unfinished stream") << QList<QJsonObject>{json(R"({"content":"Half"})")} << true << "Half"
                                           << "AI exploration failed: broken stream" << 0;
    }
    void explorationEnd() {
        QFETCH(QList<QJsonObject>, records);
        QFETCH(bool, failed);
        QFETCH(QString, content);
        QFETCH(QString, status);
        QFETCH(int, cached);
        Page p;
        p.source.records = records;
        // Ends the stream with an error after its records; the text given here appears after the
        // colon in the expected status.
        if (failed) p.source.streamEnd = ApiDone::failure(ApiError::make(ApiError::Kind::Format, "broken stream"));
        p.open("Title");
        // Lets the 404 come in first, so that the records are used by exploreNow() below.
        p.settle();
        p.page->exploreNow();
        p.settle();
        QCOMPARE(p.page->content(), content);
        QCOMPARE(p.page->statusMessage(), status);
        // Offered again even when part of a text was kept, since no finished article came.
        QVERIFY(p.page->showExploreButton());
        QVERIFY(!p.page->loadingDialogVisible());
        QCOMPARE(p.source.cache.size(), cached);
        // Only a broken stream raises a snack bar. A stream that ends normally without content
        // reports it in the status alone.
        QCOMPARE(p.snacks->count(), failed ? 1 : 0);
    }

    // Records after the page closed, or after a newer exploration, change nothing.
    void lateRecordsDropped() {
        Page p;
        p.open("Title");
        p.settle();
        p.source.records = {json(R"({"content":"Old one"})"), json(R"({"content":"Old two","done":true,"hasData":true})")};
        p.page->exploreNow();
        // Stops after the first record, leaving "Old two" to arrive late.
        p.clock.advance(100);
        QCOMPARE(p.page->content(), QString("Old one"));
        p.source.records = {json(R"({"content":"Deep","done":true,"hasData":true})")};
        p.page->triggerForceWebSearch();
        // A new exploration cancels the running one at once, before the clock moves.
        QVERIFY(p.source.streams.first().token.isCancelled());
        QVERIFY(p.source.streams.last().forceWebSearch);
        p.settle();
        QCOMPARE(p.page->content(), QString("Deep"));
        QVERIFY(!p.page->loadingDialogVisible());

        p.source.records = {json(R"({"content":"After close","done":true,"hasData":true})")};
        p.page->exploreNow();
        // Closed with no clock step since exploreNow(), so the whole stream is late. The text from
        // before must still be there, which also shows that starting an exploration doesn't clear
        // it.
        p.page->close();
        QVERIFY(p.source.streams.last().token.isCancelled());
        p.settle();
        QCOMPARE(p.page->content(), QString("Deep"));
    }

    // The Auto switch moves at once; a refused save puts it back with a snack bar.
    void autoParseSwitch_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: no reply
        QTest::addColumn<bool>("after");
        QTest::addColumn<int>("snacks");
        QTest::newRow("accepted") << QByteArray(R"({"code":0})") << true << 0;
        // The save succeeded, but the value in the reply wins over the one asked for, so the
        // switch goes back without a snack bar.
        QTest::newRow("player's own value") << QByteArray(R"({"code":"0","auto_parse_enabled":false})") << false << 0;
        QTest::newRow("refused") << QByteArray(R"({"code":1})") << false << 1;
        QTest::newRow("no reply") << QByteArray() << false << 1;
    }
    void autoParseSwitch() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, after);
        QFETCH(int, snacks);
        Page p;
        p.source.updateReply = reply.isEmpty() ? std::nullopt : std::optional<QJsonObject>(QJsonDocument::fromJson(reply).object());
        p.open("Title");
        p.settle();
        p.page->toggleAutoParse();
        QVERIFY(p.page->autoParseEnabled());
        QVERIFY(p.page->updatingAutoParse());
        p.page->toggleAutoParse();  // ignored while saving
        p.settle();
        // A second toggle that got through would add another entry to this list.
        QCOMPARE(p.source.updates, QList<bool>{true});
        QCOMPARE(p.page->autoParseEnabled(), after);
        QVERIFY(!p.page->updatingAutoParse());
        QCOMPARE(p.snacks->count(), snacks);
        // The spy's list is empty when the save was accepted, and first() needs an element.
        if (snacks)
            QCOMPARE(p.snacks->first().first().toString(),
                     QString("Failed to update auto-parse setting, please try again later"));
    }
};

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// here.
QTEST_MAIN(TestMusicAiEncyclopediaController)
#include "tst_music_ai_encyclopedia_controller.moc"
