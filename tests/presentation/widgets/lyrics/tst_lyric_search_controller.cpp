/*
 * Tests the manual lyric search from opening the sheet to showing the chosen lyrics. Static
 * readers of player replies are checked with small JSON tables; the rest runs a search controller
 * attached to a lyrics page, with a scripted source that records what it was asked. A usual run
 * plays a song, scripts the replies, opens the sheet, searches and then applies a candidate,
 * moving the fake clock after a step so its reply arrives. Replies must be scripted before the
 * clock moves, and signal spies must exist before the action they watch. The page and the search
 * share one player, which is how a song change can overtake a reply.
 */
#include "core/common/text_limits.h"
#include "lyric_playback_fixture.h"
#include "presentation/widgets/lyrics/lyric_search_controller.h"
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include "json_fixture.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The manual lyric search over a scripted lyric source on a fake clock:
// what is sent, how the player's candidates read, and which chosen
// candidate reaches the page.
namespace {
// The shared reply mixes what a reader has to cope with: a code given as text, an element that is
// no object, and the camel and snake spellings of the same keys. Only the first candidate carries
// lyric text, so applying index 0 yields the lines first and second.
const char* const kTwoCandidates = R"json({"code":"0","candidates":[
    {"title":"So What","candidateId":"c1","lyricType":"synced","lrcText":"[00:01.00]first\n[00:05.00]second"},
    "x",
    {"name":"So What (live)","album":"Live 1961","candidate_id":"c2","source_label":"静态"}]})json";
}  // namespace

class TestLyricSearchController : public QObject {
    Q_OBJECT

    struct Search : LyricsPageFixture {
        // The controller works on the fixture's page, so an applied candidate can be checked
        // through page.lines().
        LyricSearchController search;

        Search() { search.setPage(&page); }
        // The sheet opened on `title` and a search run to its end.
        void searchFor(const QString& song, const QString& artist) {
            search.search(song, artist);
            // One clock step per request: the AI settings are read first, and the candidates
            // arrive only with the second step.
            clock.advance(100);  // settings
            clock.advance(100);  // candidates
        }
    };

private slots:
    void unknownArtists_data() {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("input");
        QTest::newRow("padded unknown") << " Unknown " << "";
        QTest::newRow("upper case") << "UNKNOWN ARTIST" << "";
        QTest::newRow("chinese placeholder") << " 未知歌手 " << "";
        QTest::newRow("blank") << "   " << "";
        // Only whole placeholders are emptied. This text begins with one but is kept, merely
        // trimmed.
        QTest::newRow("a real name") << " unknown singer " << "unknown singer";
    }
    void unknownArtists() {
        QFETCH(QString, artist);
        QFETCH(QString, input);
        QCOMPARE(LyricSearchController::normalizeArtistForSearchInput(artist), input);
    }

    // The player's candidates: in its order, other elements skipped, none
    // for a code other than 0.
    void candidatesRead_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("code text 0, a text between") << QByteArray(kTwoCandidates) << QStringList{"So What", "So What (live)"};
        // The number 0.0 and the text 0 both count as success, so the code is compared by value
        // and not by its spelling.
        QTest::newRow("code 0.0") << QByteArray(R"({"code":0.0,"candidates":[{"title":"A"}]})") << QStringList{"A"};
        // A code that cannot be read as a number does not block the list, in contrast to a
        // readable code of 1.
        QTest::newRow("code not a number") << QByteArray(R"({"code":"ok","candidates":[{"title":"A"}]})") << QStringList{"A"};
        QTest::newRow("code 1") << QByteArray(R"({"code":1,"candidates":[{"title":"A"}]})") << QStringList{};
        // A candidates value that is not an array gives an empty list, even though the code is 0.
        QTest::newRow("no list") << QByteArray(R"({"code":0,"candidates":"A"})") << QStringList{};
    }
    void candidatesRead() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, titles);
        QStringList read;
        // Miles is the artist to fall back on for candidates that name none.
        for (const LyricCandidate& c : LyricCandidate::listFrom(jsonObject(reply.constData()), "Miles")) read << c.title;
        QCOMPARE(read, titles);
        QVERIFY(LyricCandidate::listFrom(std::nullopt, "Miles").isEmpty());
    }

    // The chip and the description row of a card.
    void cardTexts_data() {
        QTest::addColumn<QByteArray>("candidate");
        QTest::addColumn<LyricCandidate::Tag>("tag");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<LyricCandidate::Description>("description");
        QTest::addColumn<bool>("ai");
        using T = LyricCandidate::Tag;
        using D = LyricCandidate::Description;
        // A label from the player takes the chip, and this particular label makes it grey. The
        // description given in the reply is used as it is.
        QTest::newRow("static label") << QByteArray(R"({"sourceLabel":"静态","description":"d"})") << T::label << true
                                      << D::own << false;
        // Synced lyrics without a label get the general candidate chip. With no description or
        // album at hand, the candidate id fills that row.
        QTest::newRow("Synced without label") << QByteArray(R"({"lyricType":"Synced","candidateId":"7"})") << T::candidate
                                              << false << D::candidateId << false;
        // The static type alone selects the static chip but not the grey look, which in this table
        // goes with the label.
        QTest::newRow("static type") << QByteArray(R"({"lyric_type":"static"})") << T::statik << false << D::fallback
                                     << false;
        // The flag arrives as the text 1 and counts as true; it also decides the description.
        QTest::newRow("ai generated") << QByteArray(R"({"lyricType":"ai","is_ai_generated":"1"})") << T::ai << false
                                      << D::aiGenerated << true;
        // The AI check looks for the letters inside the label, so this word matches as well. The
        // chip still shows the label.
        QTest::newRow("label containing ai") << QByteArray(R"({"sourceLabel":"Maintained"})") << T::label << false
                                             << D::fallback << true;
        // The source type is matched without regard to case and marks the card as AI, while the
        // chip stays at candidate. The album takes the place of the missing description.
        QTest::newRow("album as description") << QByteArray(R"({"album":"Kind of Blue","source_type":"AI"})")
                                              << T::candidate << false << D::own << true;
    }
    void cardTexts() {
        QFETCH(QByteArray, candidate);
        QFETCH(LyricCandidate::Tag, tag);
        QFETCH(bool, grey);
        QFETCH(LyricCandidate::Description, description);
        QFETCH(bool, ai);
        const LyricCandidate c = LyricCandidate::from(jsonObject(candidate.constData()), "Miles");
        QCOMPARE(c.tag(), tag);
        QCOMPARE(c.greyTag(), grey);
        QCOMPARE(c.descriptionKind(), description);
        QCOMPARE(c.isAi(), ai);
        // None of the rows has an artist, so the fallback passed to from() must appear.
        QCOMPARE(c.artist, QString("Miles"));
    }

    // The sheet opens with the playing track and the player's seed; a restore
    // puts the seed in the inputs and unticks the sync choice.
    void openAndRestore() {
        Search s;
        s.play("So What");
        // Replaces the plain song with a CUE track, so that the seed query has a path and a track
        // number to carry.
        s.music.setCurrentPlayingMusic([] {
            MusicModel track;
            track.title = "So What";
            track.artist = "unknown";
            track.path = "/music/Kind of Blue.cue";
            track.trackId = 3;
            track.duration = 180'001;
            return track;
        }());
        s.source.seedReply = jsonObject(R"json({"title":"So What (1959)","artist":"Unknown","supportsSyncSongInfo":true})json");
        s.search.open();
        // The playing track fills the inputs right away, before the seed reply has arrived. Its
        // placeholder artist becomes empty, in the input as well as in the query below.
        QCOMPARE(s.search.initialTitle(), QString("So What"));
        QCOMPARE(s.search.initialArtist(), QString());
        QCOMPARE(s.source.seedQueries.size(), 1);
        QCOMPARE(s.source.seedQueries[0].musicPath, QString("/music/Kind of Blue.cue"));
        QCOMPARE(s.source.seedQueries[0].trackId, 3);
        QVERIFY(s.source.seedQueries[0].artist.isEmpty());
        s.clock.advance(100);
        QVERIFY(s.search.supportsSyncSongInfo());
        // Ticked on purpose, so that the later check shows the restore clearing it.
        s.search.setSyncSongInfo(true);
        QSignalSpy restored(&s.search, &LyricSearchController::inputsRestored);
        s.search.restoreSeed();
        s.clock.advance(100);
        QCOMPARE(restored.size(), 1);
        // The restored title is the seed's, which differs from the track's own title; the seed's
        // Unknown artist is emptied too.
        QCOMPARE(restored[0][0].toString(), QString("So What (1959)"));
        QCOMPARE(restored[0][1].toString(), QString());
        QVERIFY(!s.search.syncSongInfo());
    }

    // What a search sends and where it leads.
    void searchOutcome_data() {
        QTest::addColumn<QString>("song");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QByteArray>("settings");  // empty: no reply
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("searches");
        QTest::addColumn<QString>("outcome");  // results, notFound, please, noLyrics
        QTest::addColumn<int>("cards");
        // The artist is a placeholder and the title is blank, so both are empty after cleaning.
        // The search ends with a message before anything is sent, although two candidates are
        // scripted.
        QTest::newRow("both blank") << "  " << " Unknown " << QByteArray() << QByteArray(kTwoCandidates) << 0
                                    << "please" << 0;
        QTest::newRow("two cards") << " So What " << "Miles" << QByteArray() << QByteArray(kTwoCandidates) << 1
                                   << "results" << 2;
        // With AI switched off, an empty result gives the plain message and does not raise
        // notFound, the signal that leads to the AI offer.
        QTest::newRow("none, AI off") << "So What" << "" << QByteArray(R"({"ai_enabled":false})")
                                      << QByteArray(R"({"code":0,"candidates":[]})") << 1 << "noLyrics" << 0;
        // Settings that do not mention AI leave it on, so the empty result raises notFound. The
        // reply's code of 1 is treated like an empty list.
        QTest::newRow("none, no AI keys") << "So What" << "" << QByteArray(R"({"local_enabled":true})")
                                          << QByteArray(R"({"code":1})") << 1 << "notFound" << 0;
        // A present camel key is used even when it is null, and the snake key's false is not
        // looked at. Null does not switch AI off, so notFound follows. The missing search reply
        // also counts as no result.
        QTest::newRow("none, null camel key wins") << "So What" << ""
                                                   << QByteArray(R"({"aiEnabled":null,"ai_enabled":false})")
                                                   << QByteArray() << 1 << "notFound" << 0;
    }
    void searchOutcome() {
        QFETCH(QString, song);
        QFETCH(QString, artist);
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, reply);
        QFETCH(int, searches);
        QFETCH(QString, outcome);
        QFETCH(int, cards);
        Search s;
        s.play("So What");
        if (!settings.isEmpty()) s.source.settingsReply = jsonObject(settings.constData());
        if (!reply.isEmpty()) s.source.searchReply = jsonObject(reply.constData());
        s.search.open();
        // Finishes the requests made by opening the sheet, so that the spies created next see the
        // search alone.
        s.clock.advance(100);
        QSignalSpy messages(&s.search, &LyricSearchController::message);
        QSignalSpy results(&s.search, &LyricSearchController::resultsReady);
        QSignalSpy notFound(&s.search, &LyricSearchController::notFound);
        s.searchFor(song, artist);
        QCOMPARE(s.source.searches.size(), searches);
        if (searches) {
            // The source must receive cleaned inputs: the title trimmed and the artist passed
            // through the same placeholder rule as the input field.
            QCOMPARE(s.source.searches[0].title, song.trimmed());
            QCOMPARE(s.source.searches[0].artist, LyricSearchController::normalizeArtistForSearchInput(artist));
            QCOMPARE(s.source.searches[0].musicPath, QString("/music/So What.flac"));
        }
        QCOMPARE(results.size(), outcome == "results" ? 1 : 0);
        QCOMPARE(notFound.size(), outcome == "notFound" ? 1 : 0);
        // Turns the outcome into the messages expected: one for please or noLyrics, and none for
        // results or notFound, which have signals of their own.
        const QList<QVariant> expectedMessages =
            outcome == "please"     ? QList<QVariant>{QVariant::fromValue(LyricSearchController::PleaseInputSongOrArtist)}
            : outcome == "noLyrics" ? QList<QVariant>{QVariant::fromValue(LyricSearchController::NoLyrics)}
                                    : QList<QVariant>{};
        QCOMPARE(messages.size(), expectedMessages.size());
        if (!expectedMessages.isEmpty()) QCOMPARE(messages[0][0], expectedMessages[0]);
        QCOMPARE(s.search.resultCount(), cards);
        // The search flag has to be cleared on each of these outcomes, the refused one included,
        // or the next press would be ignored.
        QVERIFY(!s.search.searching());
        if (outcome == "results") QCOMPARE(s.search.resultTitle(), QString("So What"));
    }

    // The player's own chip label reads in the page's language; a label it
    // does not know stays as the player wrote it.
    void chipLabelInPageLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("label");
        QTest::newRow("English page") << "en_US" << "Static";
        QTest::newRow("German page") << "de_DE" << "Statisch";
        QTest::newRow("Chinese page") << "zh_CN" << "静态";
    }
    void chipLabelInPageLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, label);
        Search s;
        s.play("So What");
        s.source.searchReply = jsonObject(R"json({"code":0,"candidates":[{"title":"A","sourceLabel":"静态"},
                                            {"title":"B","sourceLabel":"Maintained"}]})json");
        // Set before the sheet opens and the results are built, as the label is read in this
        // language.
        s.search.setProperty("localeName", locale);
        s.search.open();
        s.clock.advance(100);
        s.searchFor("So What", "Miles");
        const QVariantList results = s.search.results();
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0].toMap().value("label").toString(), label);
        // The grey look follows the player's own label and not its translation, so it holds in all
        // three languages.
        QVERIFY(results[0].toMap().value("greyTag").toBool());
        QCOMPARE(results[1].toMap().value("label").toString(), QString("Maintained"));
    }

    // A candidate's names as its card lays them out: cut with an ellipsis past the bound.
    void cardNamesAreBounded() {
        Search s;
        s.play("So What");
        // A million characters is far past the bound, so the card text has to be cut for both
        // names.
        const QString name(1'000'000, u'n');
        s.source.searchReply = QJsonObject{
            {"code", 0}, {"candidates", QJsonArray{QJsonObject{{"title", name}, {"artist", name}, {"candidateId", "c1"}}}}};
        s.search.open();
        s.clock.advance(100);
        s.searchFor("So What", "Miles");
        const QVariantMap card = s.search.results().value(0).toMap();
        // The ellipsis counts towards the bound: one unit less of the name plus the ellipsis makes
        // exactly kDisplayUnits.
        const QString shown = QString(TextLimits::kDisplayUnits - 1, u'n') + QChar(0x2026);
        QCOMPARE(card.value("title").toString(), shown);
        QCOMPARE(card.value("artist").toString(), shown);
    }

    // A second press while the player searches sends nothing.
    void searchOnceAtATime() {
        Search s;
        s.play("So What");
        s.search.open();
        s.search.search("So What", "");
        QVERIFY(s.search.searching());
        s.search.search("So What", "");
        // These two steps carry the first search through its settings and candidates, so the third
        // press finds the controller idle.
        s.clock.advance(100);
        s.clock.advance(100);
        s.search.search("So What", "");
        s.clock.advance(200);
        // The first and third presses make the two requests; the second came while the first was
        // running and was dropped.
        QCOMPARE(s.source.searches.size(), 2);
    }

    // A chosen card: bound on the player, then shown, unless the player
    // refused or another song plays by then.
    void applyCandidate_data() {
        QTest::addColumn<QByteArray>("applyReply");  // empty: no reply
        QTest::addColumn<bool>("songChanges");
        QTest::addColumn<bool>("adopted");
        QTest::addColumn<QString>("failure");  // the toast's player text; "-" for none
        // Success is read loosely, so the text 1 is as good as true.
        QTest::newRow("applied as text 1") << QByteArray(R"({"applied":"1"})") << false << true << "-";
        // The text yes does not count as true. The player's message is trimmed before it reaches
        // the toast.
        QTest::newRow("refused with a message") << QByteArray(R"({"applied":"yes","msg":" busy "})") << false << false
                                                << "busy";
        // A missing key is a refusal even with code 0. The failure is then reported with empty
        // text, which differs from the dash for no failure at all.
        QTest::newRow("no applied key") << QByteArray(R"({"code":0})") << false << false << "";
        QTest::newRow("no reply") << QByteArray() << false << false << "";
        // The player accepts the choice, but its lyrics belong to the earlier song. They are not
        // shown and no failure is reported.
        QTest::newRow("song changed meanwhile") << QByteArray(R"({"applied":true})") << true << false << "-";
    }
    void applyCandidate() {
        QFETCH(QByteArray, applyReply);
        QFETCH(bool, songChanges);
        QFETCH(bool, adopted);
        QFETCH(QString, failure);
        Search s;
        s.play("So What", 2'000);
        s.page.start();
        s.clock.advance(100);
        // The page starts without lines, so lines found at the end can only come from the applied
        // candidate.
        QVERIFY(!s.page.hasLines());
        s.source.searchReply = jsonObject(kTwoCandidates);
        s.source.applyReply = applyReply.isEmpty() ? std::nullopt : std::optional<QJsonObject>(jsonObject(applyReply.constData()));
        s.search.open();
        s.search.setSyncSongInfo(true);
        s.searchFor("So What", "Miles");
        QCOMPARE(s.search.resultCount(), 2);
        if (songChanges) {
            // The song changes after the results are in and before one is chosen, so the cards
            // still belong to the first song.
            s.play("Freddie Freeloader");
            s.clock.advance(100);
        }
        QSignalSpy failed(&s.search, &LyricSearchController::applyFailed);
        s.search.apply(0);
        s.clock.advance(100);
        QCOMPARE(s.source.applied.size(), 1);
        const QJsonObject body = s.source.applied[0].body;
        // The body is built from the chosen card: its id, its title and the searched artist, as
        // the card names none, plus the sync choice made earlier.
        QCOMPARE(body.value("candidate_id").toString(), QString("c1"));
        QCOMPARE(body.value("title").toString(), QString("So What"));
        QCOMPARE(body.value("artist").toString(), QString("Miles"));
        QCOMPARE(body.value("sync_song_info").toBool(), true);
        // The key must be left out entirely for this track, not sent with an empty or zero value.
        QVERIFY(!body.contains("track_id"));
        // The binding goes to the track that was searched for, also in the row where another song
        // plays by now.
        QCOMPARE(s.source.applied[0].musicPath, QString("/music/So What.flac"));
        QCOMPARE(s.page.hasLines(), adopted);
        if (adopted) QCOMPARE(s.page.lines(), (QStringList{"first", "second"}));
        QCOMPARE(failed.size(), failure == "-" ? 0 : 1);
        if (failure != "-") QCOMPARE(failed[0][0].toString(), failure);
    }

    // A candidate without an id is shown but never reported to the player.
    void candidateWithoutId() {
        Search s;
        s.play("So What", 2'000);
        s.page.start();
        s.clock.advance(100);
        // The lyrics come as an array of lines here instead of one text, and the blank last entry
        // adds no line to the page.
        s.source.searchReply = jsonObject(R"({"code":0,"candidates":[{"title":"So What","lyrics":["[00:01.00]only", ""]}]})");
        s.search.open();
        s.searchFor("So What", "");
        s.search.apply(0);
        s.clock.advance(100);
        // Without an id there is nothing the player could bind, so the candidate goes straight to
        // the page.
        QVERIFY(s.source.applied.isEmpty());
        QCOMPARE(s.page.lines(), QStringList{"only"});
    }

    // The single candidate an AI answer without a list makes.
    void aiSingleAnswer_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("tag");  // sourceType/lyricType/label, or "none"
        QTest::addColumn<bool>("synced");
        QTest::addColumn<bool>("aiGenerated");
        // Without a source in the reply, source and type both default to ai. The result is not
        // marked synced even though its text has a time stamp.
        QTest::newRow("AI default") << QByteArray(R"({"code":0,"candidates":[],"lyrics":"[00:01.00]one"})") << "ai/ai/AI"
                                    << false << true;
        // A named source changes the type to synced and drops the AI-generated mark, but the AI
        // label stays.
        QTest::newRow("another source") << QByteArray(R"({"sourceType":"netease","lrcText":"[00:01.00]one"})")
                                        << "netease/synced/AI" << true << false;
        // The reply's own flag wins over the named source, so the result is both synced and AI
        // generated. The lyric array is read as text.
        QTest::newRow("says AI itself") << QByteArray(R"({"source_type":"web","is_ai_generated":true,"lyrics":["[00:01.00]one"]})")
                                        << "web/synced/AI" << true << true;
        // The claim to have data is not enough; without lyric text there is no candidate.
        QTest::newRow("no lyric text") << QByteArray(R"({"code":0,"hasData":true})") << "none" << false << false;
    }
    void aiSingleAnswer() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, tag);
        QFETCH(bool, synced);
        QFETCH(bool, aiGenerated);
        // The typed title and artist are passed along to name the candidate, since these replies
        // contain neither.
        const auto c = LyricCandidate::fromAiAnswer(jsonObject(reply.constData()), "Typed", "Miles");
        QCOMPARE(c.has_value(), tag != "none");
        if (!c) return;
        QCOMPARE(c->sourceType + u'/' + c->lyricType + u'/' + c->sourceLabel, tag);
        QCOMPARE(c->isSynced, synced);
        QCOMPARE(c->isAiGenerated, aiGenerated);
        QCOMPARE(c->title, QString("Typed"));
        QCOMPARE(c->artist, QString("Miles"));
        QCOMPARE(c->lrcText, QString("[00:01.00]one"));
    }

    // "Use" on the no-result sheet: the player's AI answer is shown as AI
    // lyrics; an answer without lyrics says "No lyrics".
    void aiSearchOutcome_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: no reply
        QTest::addColumn<QStringList>("lines");  // empty: nothing shown
        QTest::newRow("one timed line, no candidates")
            << QByteArray(R"({"code":0,"candidates":[],"lyrics":"[00:01.00]made by AI"})") << QStringList{"made by AI"};
        // The source makes this answer synced, yet the page must still mark the lyrics as AI,
        // because they came through the AI search.
        QTest::newRow("synced source, still AI") << QByteArray(R"({"sourceType":"web","lyrics":"[00:01.00]web line"})")
                                                 << QStringList{"web line"};
        // Code 1 would empty a candidate list, but lyrics at the top level are used regardless of
        // it.
        QTest::newRow("code 1 with top-level lyrics") << QByteArray(R"({"code":1,"lrc_text":"[00:01.00]kept"})")
                                                      << QStringList{"kept"};
        // When the answer does hold a list, its first candidate is shown without a further choice
        // by the user.
        QTest::newRow("a candidate list") << QByteArray(kTwoCandidates) << QStringList{"first", "second"};
        QTest::newRow("has data, no text") << QByteArray(R"({"code":0,"hasData":true})") << QStringList{};
        QTest::newRow("no reply") << QByteArray() << QStringList{};
    }
    void aiSearchOutcome() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, lines);
        Search s;
        s.play("So What", 2'000);
        s.page.start();
        s.clock.advance(100);
        // A failed ordinary search comes first, since that is what brings up the sheet from which
        // the AI search starts.
        s.source.searchReply = jsonObject(R"({"code":1})");
        s.search.open();
        s.search.setSyncSongInfo(true);
        QSignalSpy notFound(&s.search, &LyricSearchController::notFound);
        s.searchFor("So What", "Miles");
        QCOMPARE(notFound.size(), 1);
        // An empty row value means no reply at all, which is different from a reply that is an
        // empty object.
        s.source.aiSearchReply = reply.isEmpty() ? std::nullopt : std::optional<QJsonObject>(jsonObject(reply.constData()));
        QSignalSpy finished(&s.search, &LyricSearchController::aiSearchFinished);
        QSignalSpy messages(&s.search, &LyricSearchController::message);
        s.search.aiSearch(" So What ", "Miles");
        QVERIFY(s.search.aiSearching());
        // Sent while the flag is set, so it must be dropped; the single recorded request below
        // proves it.
        s.search.aiSearch("So What", "Miles");  // a second press while it runs
        s.clock.advance(100);  // the AI answer
        // A second step is needed because the page reads a display setting before the lyrics
        // appear.
        s.clock.advance(100);  // the static-display setting
        QCOMPARE(s.source.aiSearches.size(), 1);
        const QJsonObject body = s.source.aiSearches[0];
        // The padded title typed above arrives trimmed. The path and the length in seconds are
        // those of the playing song and not of the typed text.
        QCOMPARE(body.value("title").toString(), QString("So What"));
        QCOMPARE(body.value("artist").toString(), QString("Miles"));
        QCOMPARE(body.value("music_path").toString(), QString("/music/So What.flac"));
        QCOMPARE(body.value("duration_sec").toInt(), 300);
        QCOMPARE(body.value("sync_song_info").toBool(), true);
        QVERIFY(!body.contains("track_id"));
        QVERIFY(!s.search.aiSearching());
        QCOMPARE(finished.size(), 1);
        // The signal's argument tells whether lyrics were found, so it is sent on failure as well.
        QCOMPARE(finished[0][0].toBool(), !lines.isEmpty());
        QCOMPARE(s.page.lines(), lines);
        // The AI mark is expected for each answer that gave lines, including the one with an
        // ordinary candidate list.
        QCOMPARE(s.page.aiLyric(), !lines.isEmpty());
        QCOMPARE(messages.size(), lines.isEmpty() ? 1 : 0);
        if (lines.isEmpty()) QCOMPARE(messages[0][0].value<LyricSearchController::Message>(), LyricSearchController::NoLyrics);
    }

    // Nothing to search for, or nothing playing: a message and no request.
    void aiSearchRefusedInputs_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<int>("message");
        // The placeholder artist counts as empty, so nothing is left to search for. The enum is
        // stored as int to fit the column.
        QTest::newRow("blank title, unknown artist") << true << "   " << " Unknown " << int(LyricSearchController::PleaseInputSongOrArtist);
        // The inputs are fine here, but there is no track to attach lyrics to, so a different
        // message is given.
        QTest::newRow("nothing playing") << false << "So What" << "" << int(LyricSearchController::SearchFailedRetry);
    }
    void aiSearchRefusedInputs() {
        QFETCH(bool, playing);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(int, message);
        Search s;
        if (playing) s.play("So What");
        QSignalSpy messages(&s.search, &LyricSearchController::message);
        s.search.aiSearch(title, artist);
        // Checked without moving the clock: the refusal is immediate.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(int(messages[0][0].value<LyricSearchController::Message>()), message);
        QVERIFY(s.source.aiSearches.isEmpty());
        QVERIFY(!s.search.aiSearching());
    }

    // AI lyrics found for one song never land on the next; "Use" then
    // searches for the song playing now.
    void aiSearchForAnotherSongIsDropped() {
        Search s;
        s.play("So What", 2'000);
        s.page.start();
        s.clock.advance(100);
        s.source.aiSearchReply = jsonObject(R"({"code":0,"lyrics":"[00:01.00]for So What"})");
        QSignalSpy finished(&s.search, &LyricSearchController::aiSearchFinished);
        QSignalSpy messages(&s.search, &LyricSearchController::message);
        // The request is now under way, and the song changes before its reply can arrive.
        s.search.aiSearch("So What", "");
        s.play("Freddie Freeloader", 2'000);
        s.clock.advance(100);
        s.clock.advance(100);
        // Dropping the reply must still clear the flag; otherwise the second AI search below would
        // be ignored as a repeated press.
        QVERIFY(!s.search.aiSearching());
        QVERIFY(!s.page.lines().contains("for So What"));
        // Neither success nor failure is reported, as the outcome concerns a song that no longer
        // plays.
        QCOMPARE(finished.size(), 0);
        QCOMPARE(messages.size(), 0);
        s.source.aiSearchReply = jsonObject(R"({"code":0,"lyrics":"[00:01.00]for Freddie"})");
        s.search.aiSearch("Freddie Freeloader", "");
        s.clock.advance(100);
        s.clock.advance(100);
        QCOMPARE(s.page.lines(), QStringList{"for Freddie"});
    }
};

// Unlike the guiless variant, QTEST_MAIN creates a GUI or widgets application when the matching Qt
// module is linked in.
QTEST_MAIN(TestLyricSearchController)
#include "tst_lyric_search_controller.moc"
