/*
 * Tests GenreListController and GenreSongsController by scripting replies and comparing the calls
 * they log. For the tab, ScriptedGenreCategories hands out category replies in order or holds them
 * until release() answers. For the page, SongsStage joins a controller to ScriptedGenreSongs,
 * which builds song pages from a list of sizes and logs the play commands in the order they
 * arrive. Replies and verdicts are plain fields, so a test sets them before the action that reads
 * them and then waits for the state, log or signal it expects.
 */
#include "domain/library/genre_category_definition.h"
#include "fake_clock.h"
#include "presentation/screens/library/genre_list_controller.h"
#include "presentation/screens/library/genre_songs_controller.h"
#include <QAbstractItemModelTester>
#include <QCoroFuture>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The genre tab and the genre page over scripted services: which cards a
// reply gives, when the tab loads again, which pages the page asks for, and
// the play road with its guard against overtaken requests.
namespace {
using CollectPageResult = ApiResult<CollectListResponse>;
using CategoriesResult = ApiResult<GenreCategoryList>;

// Text that does not parse gives an empty object and no error, so a slip in a test's JSON behaves
// like a reply without fields.
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
// The request itself counts as successful whatever the JSON says; a bad `code` inside it is left
// for the controller to judge.
CategoriesResult categoriesOf(const QByteArray& text) { return CategoriesResult::success(GenreCategoryList::fromJson(json(text))); }

// Category replies for the tab, given at once or held back so that a test decides the order in
// which they land.
class ScriptedGenreCategories final : public LibraryPageServices {
public:
    // The page's clock; nothing here waits on it.
    FakeClock ownClock;
    ScriptedGenreCategories() : LibraryPageServices(ownClock) {}
    // Replies in order; the last one repeats. A null reply waits for `release`.
    QList<std::optional<CategoriesResult>> replies;
    // One promise per held request, in the order they were asked, so at(0) is the oldest.
    QList<std::shared_ptr<QPromise<CategoriesResult>>> held;
    int asked = 0;
    QStringList playTypes;

    QCoro::Task<CategoriesResult> genreCategories() override {
        // `asked` is both the call count and the index. With two replies, the third call reads
        // index 1 again. With no replies the index is -1, for which value() gives a null reply, so
        // the request is held.
        const auto reply = replies.value(qMin(asked++, int(replies.size()) - 1));
        if (reply) co_return *reply;
        auto promise = std::make_shared<QPromise<CategoriesResult>>();
        promise->start();
        held << promise;
        co_return co_await promise->future();
    }
    void savePlayType(const QString& type) override { playTypes << type; }
};

// The result has to go in before finish(), because a finished promise accepts no more and the
// waiting coroutine would find nothing to read.
void release(const std::shared_ptr<QPromise<CategoriesResult>>& promise, const CategoriesResult& value) {
    promise->addResult(value);
    promise->finish();
}

// The path carries the index, so a logged call names its song. The track number cycles 0, 1, 2,
// which lets the log show that it travelled with the right song.
MusicModel genreSongAt(int i) {
    MusicModel s;
    s.name = QStringLiteral("s%1.flac").arg(i);
    s.title = QStringLiteral("Song %1").arg(i);
    s.path = QStringLiteral("/m/g/%1.flac").arg(i);
    s.trackId = i % 3;
    return s;
}

// Song pages and the play commands for the genre page. Commands are written to `calls` before
// their verdict is given, so a refused command still appears there.
class ScriptedGenreSongs final : public LibraryDetailServices {
public:
    // The page's clock; nothing here waits on it.
    FakeClock ownClock;
    ScriptedGenreSongs() : LibraryDetailServices(ownClock) {}
    bool ready = true;
    QList<int> pageSizes;  // songs per page; later pages answer empty
    // Sent with each page as it stands; 0 plays the part of a device that gives no total.
    qint64 total = 0;
    int failPage = -1;     // this page answers code 500
    QStringList asked;     // "<key>:<page>:<size>"
    QStringList calls;
    // Verdicts for the list, play and wait commands in turn. With `holdWaits` set, `confirmed` is
    // not used and the answer comes from the promise in `waits`.
    bool listOk = true, playOk = true, confirmed = true, holdWaits = false;
    QList<std::shared_ptr<QPromise<bool>>> waits;
    QList<MusicModel> shown;

    bool isPrimaryControlAvailable() const override { return ready; }
    // Numbers songs across pages. With sizes {200, 40}, page 1 starts at 200 and holds songs 200
    // to 239, and page 2 is past the list and comes back empty.
    QCoro::Task<CollectPageResult> genreSongsPage(QString key, int page, int size) override {
        asked << QStringLiteral("%1:%2:%3").arg(key).arg(page).arg(size);
        CollectListResponse r = CollectListResponse::defaultValue();
        // A failing page is still a delivered reply, with code 500 and no songs. The default of -1
        // matches no page.
        r.code = page == failPage ? 500 : 1;
        r.message = page == failPage ? QStringLiteral("busy") : QString();
        int first = 0;
        // Stops at the end of the size list, so asking far past the last page is harmless.
        for (int i = 0; i < page && i < pageSizes.size(); ++i) first += pageSizes.at(i);
        for (int i = 0; page != failPage && i < pageSizes.value(page); ++i) r.data << genreSongAt(first + i);
        r.total = total;
        co_return CollectPageResult::success(r);
    }
    void savePlayType(const QString& type) override { calls << "type " + type; }
    static Outcome<> of(bool ok) { return ok ? Outcome<>::success() : Outcome<>::failure(OutcomeKind::Refused); }
    // Logged as "list name|kind|path|track", which shows both the list the song plays in and the
    // song it starts with.
    QCoro::Task<Outcome<>> playMusicAll(QString name, QString kind, MusicModel song) override {
        calls << QStringLiteral("list %1|%2|%3|%4").arg(name, kind, song.path).arg(song.trackId.value_or(0));
        co_return of(listOk);
    }
    QCoro::Task<Outcome<>> playSong(MusicModel song) override {
        calls << "play " + song.path;
        co_return of(playOk);
    }
    // Logged like the others, so a queue command where none is expected breaks the exact
    // comparison of `calls`.
    QCoro::Task<Outcome<>> queueSong(MusicModel song) override {
        calls << "queue " + song.path;
        co_return of(true);
    }
    // Answers at once with `confirmed`, or parks so that two requests can be waiting together. The
    // last two arguments are not looked at.
    QCoro::Task<Outcome<>> waitForPlayback(QString path, QString, int) override {
        calls << "wait " + path;
        if (!holdWaits) co_return of(confirmed);
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        waits << promise;
        co_return of(co_await promise->future());
    }
    void showPlaying(const MusicModel& song) override { shown << song; }
};
}  // namespace

// Lets the enum be a test data column and be read back with QFETCH. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(GenreListController::ContentState)

class TestGenreControllers : public QObject {
    Q_OBJECT

    struct SongsStage {
        // Order matters here: the controller points at the services, and the tester and spy are
        // built from the controller, so each is declared after what it uses and destroyed before
        // it.
        ScriptedGenreSongs services;
        GenreSongsController genre;
        // Watches the model from before the first load, so a wrong insert or reset signal fails
        // whichever song test caused it.
        QAbstractItemModelTester tester{genre.model(), QAbstractItemModelTester::FailureReportingMode::QtTest};
        QSignalSpy toasts{&genre, &GenreSongsController::toastRequested};
        // Three songs on one page unless told otherwise. The key and services are in place before
        // start(), which loaded() calls.
        explicit SongsStage(const QString& key, QList<int> pages = {3}) {
            services.pageSizes = std::move(pages);
            genre.setServices(&services);
            genre.setGenreKey(key);
        }
        // Waits for the first page to settle in any state, Error and Empty included. Background
        // pages may still be on their way afterwards.
        bool loaded() {
            genre.start();
            return QTest::qWaitFor([&] { return genre.contentState() != GenreSongsController::ContentState::Loading; });
        }
        QStringList toastTexts() const {
            QStringList out;
            for (const auto& t : toasts) out << t.at(0).toString();
            return out;
        }
    };

private slots:
    // Ten entries leave four cards. The second Rock loses to the first, and the entry that is not
    // an object is passed over. "12.5", "many" and 0 are not whole positive counts, and a blank
    // key is no genre. Spaces around a key or a count are trimmed, so "  Jazz " becomes Jazz and "
    // 4 " becomes 4.
    void cardsKeepTheFirstOfAKeyAndWholePositiveCounts() {
        const auto data = GenreCategoryList::fromJson(json(R"({"data":[
            {"jsonKey":"Rock","displayName":"摇滚乐","songCount":"12"},
            {"jsonKey":"Rock","displayName":"Rock","songCount":99},
            "not an object",
            {"jsonKey":"  Jazz ","displayName":"Device Jazz","songCount":7},
            {"jsonKey":"unknown","displayName":"","songCount":3},
            {"jsonKey":"Shoegaze","displayName":"Shoe","songCount":"12.5"},
            {"jsonKey":"Drone","songCount":"many"},
            {"jsonKey":"Noise","songCount":0},
            {"jsonKey":"","displayName":"Blank","songCount":4},
            {"jsonKey":"Dub","displayName":"Dub Music","songCount":" 4 "}
        ]})"));
        const auto cards = GenreListController::cardsFrom(data.categories);
        QStringList keys;
        for (const auto& c : cards) keys << c.jsonKey;
        QCOMPARE(keys, (QStringList{"Rock", "Jazz", "unknown", "Dub"}));
        QCOMPARE(cards.at(0).songCount, 12);
        QCOMPARE(cards.at(0).picture, QString("assets/images/icon_rock.png"));
        // Lower-case "unknown" is not the built-in genre: its own name, the unknown pictures.
        QCOMPARE(cards.at(2).displayName, QString("unknown"));
        QCOMPARE(cards.at(2).picture, QString("assets/images/icon_unknown.png"));
        // Dub is not a built-in genre, so the name in the reply is what the card shows.
        QCOMPARE(cards.at(3).displayName, QString("Dub Music"));
        QCOMPARE(cards.at(3).songCount, 4);
    }

    // The match is exact, case included: "Unknown" has a catalogue name and "unknown" has none. An
    // empty result says the catalogue has no name for the key.
    void namesBuiltInGenresFromTheCatalogueOnly_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("nameKey");
        QTest::newRow("jazz") << "Jazz" << "libraryGenreJazz";
        QTest::newRow("world") << "World" << "libraryGenreWorld";
        QTest::newRow("rap") << "Hip-Hop/Rap" << "libraryGenreRap";
        QTest::newRow("built-in unknown") << "Unknown" << "libraryGenreUnknown";
        QTest::newRow("lower-case unknown") << "unknown" << "";
        QTest::newRow("outside the table") << "Dub" << "";
    }
    void namesBuiltInGenresFromTheCatalogueOnly() {
        QFETCH(QString, key);
        QFETCH(QString, nameKey);
        QCOMPARE(GenreListController::nameKey(key), nameKey);
    }

    // The card and the page use one drawing: "_detail" is dropped, .png becomes .svg and the file
    // is looked up under genre/. A genre outside the table gets the unknown drawing.
    void drawnPicturesServeCardAndPage() {
        QCOMPARE(GenreListController::artworkUrl("assets/images/icon_rb_detail.png"),
                 QString("qrc:/Vessany/assets/images/genre/icon_rb.svg"));
        QCOMPARE(GenreListController::artworkUrl(GenreListController::detailPictureFor("Dub")),
                 QString("qrc:/Vessany/assets/images/genre/icon_unknown.svg"));
        // mid(3) cuts "qrc" off the URL and leaves ":/...", the form in which QFile finds a
        // resource. This catches a built-in genre whose drawing was not bundled.
        for (const auto& d : GenreCategoryDefinition::builtIn())
            QVERIFY2(QFile::exists(GenreListController::artworkUrl(d.iconAsset).mid(3)), qPrintable(d.iconAsset));
    }

    // Codes 1 and 200 both succeed. Code 0 is an empty list when its message is "error" and a
    // failure with another message, so the two have to be told apart by the text.
    void tabStateAndCountFollowTheReply_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<GenreListController::ContentState>("state");
        QTest::addColumn<int>("reported");  // -1: no count reported
        using S = GenreListController::ContentState;
        // The count reported is of cards, not songs: one genre with two songs reports 1.
        QTest::newRow("cards") << QByteArray(R"({"code":1,"data":[{"jsonKey":"Pop","songCount":2}]})") << S::Content << 1;
        QTest::newRow("empty list") << QByteArray(R"({"code":200,"data":[]})") << S::Empty << 0;
        QTest::newRow("only zero counts") << QByteArray(R"({"code":1,"data":[{"jsonKey":"Pop","songCount":0}]})") << S::Empty << 0;
        QTest::newRow("code 0, message error") << QByteArray(R"({"code":0,"message":"error","data":[]})") << S::Empty << 0;
        QTest::newRow("code 0, other message") << QByteArray(R"({"code":0,"message":"busy","data":[]})") << S::Error << -1;
        // A missing list is an error even with a good code, unlike a list that is present and
        // empty.
        QTest::newRow("no data") << QByteArray(R"({"code":1})") << S::Error << -1;
        QTest::newRow("other code") << QByteArray(R"({"code":500,"data":[]})") << S::Error << -1;
    }
    void tabStateAndCountFollowTheReply() {
        QFETCH(QByteArray, reply);
        QFETCH(GenreListController::ContentState, state);
        QFETCH(int, reported);
        ScriptedGenreCategories services;
        services.replies << categoriesOf(reply);
        GenreListController tab;
        tab.setServices(&services);
        // Attached before start(), so a count reported during the first load is not missed.
        QSignalSpy counts(&tab, &GenreListController::genreCountChanged);
        tab.start();
        QTRY_VERIFY(tab.contentState() != GenreListController::ContentState::Loading);
        QCOMPARE(tab.contentState(), state);
        // An error must send no count at all, which is different from sending 0 as an empty list
        // does.
        QCOMPARE(counts.size(), reported < 0 ? 0 : 1);
        if (reported >= 0) QCOMPARE(counts.first().first().toInt(), reported);
    }

    // The request itself fails here, with no reply to read a code from. refresh() serves as the
    // retry and takes the second scripted reply.
    void failedRequestShowsTheErrorAndRetryLoadsAgain() {
        ScriptedGenreCategories services;
        services.replies << CategoriesResult::failure(ApiError::make(ApiError::Kind::Connection, "down"))
                         << categoriesOf(R"({"code":1,"data":[{"jsonKey":"Rock","songCount":3}]})");
        GenreListController tab;
        tab.setServices(&services);
        tab.start();
        QTRY_COMPARE(tab.contentState(), GenreListController::ContentState::Error);
        tab.refresh();
        QTRY_COMPARE(tab.contentState(), GenreListController::ContentState::Content);
        QCOMPARE(tab.genres().first().toMap().value("nameKey").toString(), QString("libraryGenreRock"));
    }

    // Setting a serial or counter before start() only stores it. Afterwards a changed value loads
    // and an equal one does not: 3 to 4 makes the second request, SN1 to SN2 the third.
    void reloadsForAnotherSerialOrCounterOnly() {
        ScriptedGenreCategories services;
        services.replies << categoriesOf(R"({"code":1,"data":[{"jsonKey":"Pop","songCount":2}]})");
        GenreListController tab;
        tab.setServices(&services);
        tab.setDeviceSn("SN1");
        tab.setRefreshCounter(3);
        QCOMPARE(services.asked, 0);  // nothing before the tab starts
        tab.start();
        QTRY_COMPARE(tab.contentState(), GenreListController::ContentState::Content);
        tab.start();  // started once only
        tab.setDeviceSn("SN1");
        tab.setRefreshCounter(3);
        QCOMPARE(services.asked, 1);
        tab.setRefreshCounter(4);
        QTRY_COMPARE(services.asked, 2);
        tab.setDeviceSn("SN2");
        QTRY_COMPARE(services.asked, 3);
        tab.prepareOpen();
        // Opening a genre stores the play type "style"; none of the loads before it stored one.
        QCOMPARE(services.playTypes, QStringList{"style"});
    }

    void onlyTheNewestLoadLands() {
        ScriptedGenreCategories services;
        // A null reply that repeats, so both loads stay open until the test answers them.
        services.replies << std::nullopt;
        GenreListController tab;
        tab.setServices(&services);
        QSignalSpy counts(&tab, &GenreListController::genreCountChanged);
        tab.start();
        // Sent while the first load is still out. The tab does not wait for the older request, so
        // two are held, and it has to discard the older answer when it comes.
        tab.refresh();
        QTRY_COMPARE(services.held.size(), 2);
        // The overtaken load answers first: it must not land, nor report a count.
        release(services.held.at(0),
                categoriesOf(R"({"code":1,"data":[{"jsonKey":"Pop","songCount":1},{"jsonKey":"Rock","songCount":1}]})"));
        // One card against the overtaken reply's two, so a count or a list taken from the wrong
        // reply cannot pass.
        release(services.held.at(1), categoriesOf(R"({"code":1,"data":[{"jsonKey":"Jazz","songCount":1}]})"));
        QTRY_COMPARE(tab.contentState(), GenreListController::ContentState::Content);
        QTRY_COMPARE(counts.size(), 1);
        QCOMPARE(tab.cards().size(), 1);
        QCOMPARE(tab.cards().first().jsonKey, QString("Jazz"));
        QCOMPARE(counts.size(), 1);
    }

    // The different ways a list ends. 150 songs meet the total. A page of 40 is shorter than 200,
    // so none follows. Two full pages without a total need an empty third to show the end, hence
    // three requests. With a total of 5000 the background stops at five pages, and scrolling
    // brings the sixth: 6 x 200 = 1200.
    void pagesInTheBackgroundThenNearTheEnd_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<int>>("pageSizes");
        QTest::addColumn<int>("before");  // pages asked before the user scrolls
        QTest::addColumn<int>("after");   // and once the view nears its end
        QTest::addColumn<int>("loaded");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("150 of 150") << qint64(150) << QList<int>{150} << 1 << 1 << 150 << false;
        QTest::newRow("no total, 200 then 40") << qint64(0) << QList<int>{200, 40} << 2 << 2 << 240 << false;
        QTest::newRow("total 5000") << qint64(5000) << QList<int>(25, 200) << 5 << 6 << 1200 << true;
        QTest::newRow("no total, empty page 2") << qint64(0) << QList<int>{200, 200} << 3 << 3 << 400 << false;
    }
    void pagesInTheBackgroundThenNearTheEnd() {
        QFETCH(qint64, total);
        QFETCH(QList<int>, pageSizes);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, loaded);
        QFETCH(bool, hasMore);
        SongsStage s("Rock", pageSizes);
        s.services.total = total;
        QVERIFY(s.loaded());
        QTRY_COMPARE(s.services.asked.size(), before);
        QTRY_VERIFY(!s.genre.isLoadingMore());
        // Checked again once loading has stopped, because the first check would pass on the way to
        // one request too many.
        QCOMPARE(s.services.asked.size(), before);
        s.genre.nearEnd();
        QTRY_COMPARE(s.services.asked.size(), after);
        QTRY_COMPARE(s.genre.loadedCount(), loaded);
        QCOMPARE(s.genre.hasMore(), hasMore);
        QCOMPARE(s.services.asked.first(), QString("Rock:0:200"));
        // The model must hold as many rows as the controller says it loaded, so no page is added
        // twice or left out of the view.
        QCOMPARE(s.genre.model()->rowCount(), loaded);
    }

    // The failure is code 500 inside a delivered reply. Setting `failPage` back to -1 before
    // refresh() lets the same page succeed.
    void failedFirstPageOffersRetry() {
        SongsStage s("Pop", {5});
        s.services.failPage = 0;
        QVERIFY(s.loaded());
        QCOMPARE(s.genre.contentState(), GenreSongsController::ContentState::Error);
        s.services.failPage = -1;
        s.genre.refresh();
        QTRY_COMPARE(s.genre.contentState(), GenreSongsController::ContentState::Content);
        QCOMPARE(s.genre.loadedCount(), 5);
    }

    // The order is fixed: store the play type, set the list, play, then wait for the player to
    // report the song. Track 1 in the log belongs to row 1.
    void playsInTheGenresList_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("playAll");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("row of a genre") << "Hip-Hop/Rap" << false
                                        << QStringList{"type single", "list Hip-Hop/Rap|genre|/m/g/1.flac|1",
                                                       "play /m/g/1.flac", "wait /m/g/1.flac"};
        // A row under Unknown is sent as a list of its own, named by the song's title. Spaces and
        // case are ignored for this check, so " unknown " counts, although the tab treats the
        // lower-case key as a genre outside its table.
        QTest::newRow("row of Unknown plays alone") << " unknown " << false
                                                    << QStringList{"type single", "list Song 1|single|/m/g/1.flac|1",
                                                                   "play /m/g/1.flac", "wait /m/g/1.flac"};
        // Play All keeps the genre's list even for Unknown, and starts from the first song.
        QTest::newRow("Play All of Unknown") << "Unknown" << true
                                             << QStringList{"type genre", "list Unknown|genre|/m/g/0.flac|0",
                                                            "play /m/g/0.flac", "wait /m/g/0.flac"};
    }
    void playsInTheGenresList() {
        QFETCH(QString, key);
        QFETCH(bool, playAll);
        QFETCH(QStringList, calls);
        SongsStage s(key);
        QVERIFY(s.loaded());
        if (playAll)
            s.genre.playAll();
        else
            s.genre.playRow(1);
        // Showing the song as playing comes after the wait is confirmed, so by now the log of
        // commands is complete.
        QTRY_COMPARE(s.services.shown.size(), 1);
        QCOMPARE(s.services.calls, calls);
        QVERIFY(s.genre.preparingIdentity().isEmpty());
        QVERIFY(s.toasts.isEmpty());
    }

    // Each refusal ends the chain where it happens, so `commands` counts how far it got: 1 for the
    // list, 2 with play, 3 with the wait. A refused list has its own message; the later two share
    // one.
    void refusalsToastAndLeaveThePlaybackStateAlone_data() {
        QTest::addColumn<bool>("listOk");
        QTest::addColumn<bool>("playOk");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("commands");
        QTest::newRow("list refused") << false << true << true << "addFailedCheckConnection" << 1;
        QTest::newRow("play refused") << true << false << true << "playFailed" << 2;
        QTest::newRow("never reported") << true << true << false << "playFailed" << 3;
    }
    void refusalsToastAndLeaveThePlaybackStateAlone() {
        QFETCH(bool, listOk);
        QFETCH(bool, playOk);
        QFETCH(bool, confirmed);
        QFETCH(QString, toast);
        QFETCH(int, commands);
        SongsStage s("Rock");
        QVERIFY(s.loaded());
        s.services.listOk = listOk;
        s.services.playOk = playOk;
        s.services.confirmed = confirmed;
        s.genre.playRow(0);
        QTRY_COMPARE(s.toastTexts(), QStringList{toast});
        // The play type is stored before the first command and is taken off the count, even when
        // the list is then refused.
        QCOMPARE(s.services.calls.size() - 1, commands);  // after the play type
        QVERIFY(s.services.shown.isEmpty());
        // The mark on the row has to be cleared after a failure too, or the song would go on
        // looking as if it were about to play.
        QVERIFY(s.genre.preparingIdentity().isEmpty());
    }

    // Both requests reach the wait, and the second takes over the mark while the first is still
    // open.
    void anOvertakenPlayChangesNothing() {
        SongsStage s("Rock");
        QVERIFY(s.loaded());
        s.services.holdWaits = true;
        s.genre.playRow(0);
        QTRY_COMPARE(s.services.waits.size(), 1);
        s.genre.playRow(2);
        QTRY_COMPARE(s.services.waits.size(), 2);
        QCOMPARE(s.genre.preparingIdentity(), genreSongAt(2).playbackIdentity());
        // Both are confirmed, the older first. Its success must neither show song 0 nor clear the
        // mark that belongs to song 2.
        for (const auto& w : s.services.waits) {
            w->addResult(true);
            w->finish();
        }
        QTRY_COMPARE(s.services.shown.size(), 1);
        QCOMPARE(s.services.shown.first().path, QString("/m/g/2.flac"));
        QVERIFY(s.genre.preparingIdentity().isEmpty());
    }

    // A tap refused because the device is not ready must not count as a newer request. If it did,
    // the confirmation of song 0 would be thrown away and its mark would never clear.
    void notReadyKeepsTheOlderRequestsMark() {
        SongsStage s("Rock");
        QVERIFY(s.loaded());
        s.services.holdWaits = true;
        s.genre.playRow(0);
        QTRY_COMPARE(s.services.waits.size(), 1);
        s.services.ready = false;
        s.genre.playRow(1);
        QCOMPARE(s.toastTexts(), QStringList{"deviceNotConnectedError"});
        QCOMPARE(s.genre.preparingIdentity(), genreSongAt(0).playbackIdentity());
        s.services.waits.first()->addResult(true);
        s.services.waits.first()->finish();
        QTRY_COMPARE(s.services.shown.size(), 1);  // the older request is still the newest
    }

    // Nothing is sent for an empty genre, not even the play type, which a real play stores first.
    void playAllOfNoSongsToasts() {
        SongsStage s("Rock", {});
        QVERIFY(s.loaded());
        QCOMPARE(s.genre.contentState(), GenreSongsController::ContentState::Empty);
        s.genre.playAll();
        QCOMPARE(s.toastTexts(), QStringList{"该风格下没有歌曲"});
        QVERIFY(s.services.calls.isEmpty());
    }
};

// No window or GUI type is needed, so a core application is enough; it still provides the event
// loop that the waiting checks run on.
QTEST_GUILESS_MAIN(TestGenreControllers)
#include "tst_genre_controllers.moc"
