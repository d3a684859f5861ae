/*
 * Runs the album and artist controllers against a scripted service object and checks what they ask
 * for, show and play. A test sets page sizes, failures and answers on the fake first, then starts
 * a controller and lets the event loop turn until the expected state appears. The fake writes page
 * requests to one list and playback commands to another, so tests compare exact order as well as
 * outcome. Playback waits can be held back as promises, which lets a test overtake a request or
 * change the connection while it is still open. Time in the fake moves by itself, so the
 * confirmation loops finish without real delay.
 */
#include "presentation/screens/library/album_songs_controller.h"
#include "fake_clock.h"
#include "presentation/screens/library/artist_detail_controller.h"
#include "presentation/screens/library/collection_menu_controller.h"
#include "fake_player_controls.h"
#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QCoroFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The album and artist pages' controllers over scripted services: which
// pages they ask for and when, what the header and the album grid show, and
// the play roads with their guards against overtaken requests.
namespace {
using CollectPageResult = ApiResult<CollectListResponse>;

// The index appears in name, title and path alike, so a row found anywhere in a list can be traced
// back to its place in the service. A year of 0 leaves the model's own default in place.
MusicModel detailSongAt(int i, qint64 year = 0) {
    MusicModel s;
    s.name = QStringLiteral("s%1.flac").arg(i);
    s.title = QStringLiteral("Song %1").arg(i);
    s.path = QStringLiteral("/m/a/%1.flac").arg(i);
    if (year) s.releaseYear = year;
    return s;
}

// Builds an accepted answer with count songs numbered from first; page(200, 3) holds Song 200 to
// Song 202. A count of 0 gives an accepted but empty page, which is different from a refused one.
CollectPageResult page(int first, int count, qint64 total = 0) {
    CollectListResponse r = CollectListResponse::defaultValue();
    r.code = 1;
    for (int i = 0; i < count; ++i) r.data << detailSongAt(first + i);
    r.total = total;
    return CollectPageResult::success(r);
}

// Stands in for the services of both controllers. Public fields are the script, and asked, calls,
// shown and modes are the record. The script is read at the moment of each call, so a test may
// change a field between two requests and the next answer follows it.
class ScriptedDetailServices final : public LibraryDetailServices {
public:
    // Can be switched in the middle of a test to act out a player that is not ready, without
    // touching requests already waiting.
    bool ready = true;
    // Names the connection. Changing it while a wait is open plays the part of a switch to another
    // connection.
    QString context = QStringLiteral("c1");
    // Songs in each page (index = page); pages beyond answer empty.
    QList<int> pageSizes;
    // The total reported with each accepted page, whatever the page holds; 0 acts as no total
    // given.
    qint64 total = 0;
    QList<qint64> years;  // release year of song i
    QStringList covers;   // cover path of song i
    QList<int> followedSongs;  // the songs that say their artist is followed
    // Pages from this index on are refused; -1 refuses none, 0 refuses the first page already.
    int failFromPage = -1;
    QStringList asked;  // "album:<name>:<page>:<size>" or "favorite:…"
    // Playback commands in the order they arrive, each with its arguments in one string, so a
    // whole road can be compared as a list.
    QStringList calls;
    // One flag per playback step. Turning one off makes that step answer Refused while the call is
    // still recorded, which shows where a road stops or takes its second way.
    bool listOk = true, queueOk = true, playOk = true, contextOk = true, queueReady = true, readyOk = true,
         shuffleOk = true;
    // While set, the playback wait answers when the test fulfils it.
    QList<std::shared_ptr<QPromise<bool>>> pendingWaits;
    // With this off, waitForPlayback answers at once from readyOk; with it on, readyOk is not
    // consulted and the test decides through the promise.
    bool holdWaits = false;
    QList<MusicModel> shown;
    QList<int> modes;
    // Stays -1 until the queue wait is called, so it cannot be mistaken for a count that was
    // passed in.
    int minimumCount = -1;
    QList<MusicModel> queueCompared;

    bool isPrimaryControlAvailable() const override { return ready; }
    QString connectionContext() const override { return context; }
    QString coverBaseUrl() const override { return QStringLiteral("http://127.0.0.9:5000"); }
    // A fixed wall time makes the context ids predictable: the play-all test can expect
    // album-1700000000123456-1 to the digit.
    qint64 wallMicros() const override { return 1'700'000'000'123'456; }

    // Shared by the page methods, so the album, artist and favourite lists all follow the same
    // script. The caller has already recorded the request, which means refused pages show up in
    // asked too.
    CollectPageResult answer(int pageIndex, int size) {
        if (failFromPage >= 0 && pageIndex >= failFromPage) {
            // The refusal sits in the body: the call itself succeeds, but carries code 500 and a
            // message. A controller that looked at the transport result alone would take this for
            // an empty page.
            CollectListResponse r = CollectListResponse::defaultValue();
            r.code = 500;
            r.message = QStringLiteral("busy");
            return CollectPageResult::success(r);
        }
        // The first song's number is the sum of the earlier page sizes, not index times page size.
        // With sizes 200, 200, 200, 200, 199 page 5 starts at song 999, as if one song had left
        // the list.
        int first = 0;
        for (int i = 0; i < pageIndex && i < pageSizes.size(); ++i) first += pageSizes.at(i);
        // The requested size does not shape the answer; the script alone sets the length, so a
        // short page can be acted out at will.
        Q_UNUSED(size)
        CollectPageResult r = page(first, pageIndex < pageSizes.size() ? pageSizes.at(pageIndex) : 0, total);
        // The extra lists are indexed by song number over the whole list, not by place in the
        // page. Songs past the end of years keep their default.
        for (int i = 0; i < r.value->data.size(); ++i)
            if (first + i < years.size()) r.value->data[i].releaseYear = years.at(first + i);
        // An empty entry leaves the song's cover untouched, which is how a test says that this
        // song has none.
        for (int i = 0; i < r.value->data.size(); ++i)
            if (first + i < covers.size() && !covers.at(first + i).isEmpty()) r.value->data[i].coverArt = covers.at(first + i);
        // Unlike year and cover, this is written for each song on the page, so a song missing from
        // followedSongs says 0 outright.
        for (int i = 0; i < r.value->data.size(); ++i) r.value->data[i].isArtistFollowed = followedSongs.contains(first + i) ? 1 : 0;
        return r;
    }
    // Names come by value because a coroutine keeps its parameters in its own frame; a reference
    // could dangle once the caller's string is gone.
    QCoro::Task<CollectPageResult> albumSongsPage(QString album, int p, int size) override {
        asked << QStringLiteral("album:%1:%2:%3").arg(album).arg(p).arg(size);
        co_return answer(p, size);
    }
    // This call takes no size, so the record spells out 200 to keep the same four fields as the
    // others.
    QCoro::Task<CollectPageResult> artistSongsPage(QString name, int p) override {
        asked << QStringLiteral("artist:%1:%2:200").arg(name).arg(p);
        co_return answer(p, 200);
    }
    QCoro::Task<CollectPageResult> artistFavoriteSongsPage(QString name, int p, int size) override {
        asked << QStringLiteral("artist-favorite:%1:%2:%3").arg(name).arg(p).arg(size);
        co_return answer(p, size);
    }
    // The fake clock of the confirmation: a pause moves it on at once.
    qint64 now = 0;
    // What the player claims to be playing; left empty, it reports no track at all.
    std::optional<MusicModel> track;
    QJsonObject progress;
    int trackReads = 0;
    // Reads the same counter that sleep advances, so a loop that pauses until a deadline comes to
    // its end in a few steps of the event loop.
    qint64 nowMs() const override { return now; }
    // Adds the pause to now and returns without waiting. A loop of 350 ms pauses reaches 3500
    // after ten rounds, in next to no real time.
    QCoro::Task<> sleep(qint64 ms) override {
        now += ms;
        co_return;
    }
    // Counts its reads, which lets a test tell how many confirmation rounds took place.
    QCoro::Task<std::optional<MusicModel>> currentTrack() override {
        ++trackReads;
        co_return track;
    }
    // Goes through the real JSON parsing, so tests can script the field names and value types as a
    // player would send them.
    QCoro::Task<std::optional<MusicProgress>> musicProgress() override { co_return MusicProgress::fromJson(progress); }
    QCoro::Task<CollectPageResult> favoriteSongsPage(QString name, int p, int size) override {
        asked << QStringLiteral("favorite:%1:%2:%3").arg(name).arg(p).arg(size);
        co_return answer(p, size);
    }
    void savePlayType(const QString& type) override { calls << "type " + type; }
    // Turns a script flag into an outcome; each failure has the same kind, Refused, so tests tell
    // the steps apart by the recorded calls and toasts.
    static Outcome<> of(bool ok) { return ok ? Outcome<>::success() : Outcome<>::failure(OutcomeKind::Refused); }
    QCoro::Task<Outcome<>> playMusicAll(QString name, QString kind, MusicModel song) override {
        calls << QStringLiteral("list %1 %2 %3").arg(name, kind, song.path);
        co_return of(listOk);
    }
    QCoro::Task<Outcome<>> queueSong(MusicModel song) override {
        calls << "queue " + song.path;
        co_return of(queueOk);
    }
    QCoro::Task<Outcome<>> playSong(MusicModel song) override {
        calls << "play " + song.path;
        co_return of(playOk);
    }
    // Records name, type, id, target path and track in that order. An empty target path leaves two
    // spaces in a row in the record.
    QCoro::Task<Outcome<>> playContext(QString name, QString type, QString id, PlayMusicContextOptions o) override {
        calls << QStringLiteral("context %1 %2 %3 %4 %5").arg(name, type, id, o.targetPath).arg(o.trackId);
        co_return of(contextOk);
    }
    // Keeps the songs and the minimum count it was given, so a test can check what the queue would
    // be measured against. The callback is not run here.
    QCoro::Task<Outcome<>> waitForAlbumQueue(QString, std::function<bool()>, QList<MusicModel> songs, int minimum) override {
        calls << "queue-wait";
        queueCompared = songs;
        minimumCount = minimum;
        co_return of(queueReady);
    }
    // Either answers at once or parks the caller on a new promise. Parked waits are kept in the
    // order of the calls, so index 0 belongs to the oldest request.
    QCoro::Task<Outcome<>> waitForPlayback(QString path, QString title, int trackId) override {
        calls << QStringLiteral("wait %1 %2 %3").arg(path, title).arg(trackId);
        if (!holdWaits) co_return of(readyOk);
        auto promise = std::make_shared<QPromise<bool>>();
        // The promise is started before it is handed out, so its future counts as running until
        // finish() gives it a value.
        promise->start();
        pendingWaits << promise;
        co_return of(co_await promise->future());
    }
    QCoro::Task<Outcome<>> shuffleWhenPlaying(QString, QString, int) override {
        calls << "shuffle";
        co_return of(shuffleOk);
    }
    // Keeps the songs announced as playing; the tests read an empty list as proof that an
    // unconfirmed or overtaken request stayed silent.
    void showPlaying(const MusicModel& song) override { shown << song; }
    void showPlayMode(int mode) override { modes << mode; }

    FakeClock ownClock;  // its time is scripted above
    ScriptedDetailServices() : LibraryDetailServices(ownClock) {}
};

// Lets a parked coroutine go on. The value has to be added before the promise is finished, since
// results added after that are dropped. Passing false makes the wait end as Refused.
void finish(const std::shared_ptr<QPromise<bool>>& promise, bool value) {
    promise->addResult(value);
    promise->finish();
}
}  // namespace

// Qt Test calls each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name then runs once per row, fetching the columns by name.
class TestLibraryDetailControllers : public QObject {
    Q_OBJECT

    struct Stage {
        // The order of these members matters: tester and toasts are built from album, so album has
        // to exist before them, and all go before services does when the stage is torn down.
        ScriptedDetailServices services;
        AlbumSongsController album;
        // Watches the model through each insert, reset and removal and reports a broken model
        // contract as a test failure, even where a test checks no rows itself.
        QAbstractItemModelTester tester{album.model(), QAbstractItemModelTester::FailureReportingMode::QtTest};
        QSignalSpy toasts{&album, &AlbumSongsController::toastRequested};
        // Sets the services and the album name but does not start loading, so each test can still
        // write its script before the first page is asked for.
        Stage() {
            album.setServices(&services);
            album.setAlbumName(QStringLiteral("Blue"));
        }
        // Takes the first argument of each signal, which is a message key such as playFailed or a
        // finished text.
        QStringList toastTexts() const {
            QStringList out;
            for (const auto& t : toasts) out << t.at(0).toString();
            return out;
        }
        // Cuts the page number out of each record: album:Blue:3:200 gives 3. This holds because
        // all records share the same colon-separated layout and the test's name contains no colon.
        QStringList pagesAsked() const {
            QStringList out;
            for (const QString& a : services.asked) out << a.section(u':', 2, 2);
            return out;
        }
    };

private slots:
    // The rows cover the ways paging can end: a short page, a known count, a total, or the limit
    // on background loading. The pages in after include those in before, since the record is not
    // cleared in between.
    void pagesInTheBackgroundThenNearTheEnd_data() {
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<int>("songCount");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<int>>("pageSizes");
        QTest::addColumn<QStringList>("before");  // pages asked before the user scrolls
        QTest::addColumn<QStringList>("after");   // and once the view nears its end
        QTest::addColumn<int>("loaded");
        QTest::addColumn<bool>("loadedAllLine");
        const QList<int> full(7, 200);
        // Five pages of 200 make the first 1000 songs in the background; the sixth waits for
        // nearEnd.
        QTest::newRow("full pages, nothing known") << false << 0 << qint64(0) << full
                                                   << QStringList{"0", "1", "2", "3", "4"}
                                                   << QStringList{"0", "1", "2", "3", "4", "5"} << 1200 << false;
        // 199 is less than the 200 asked for, and neither count nor total says more, so the first
        // page is also the last.
        QTest::newRow("one short page") << false << 0 << qint64(0) << QList<int>{199} << QStringList{"0"}
                                        << QStringList{"0"} << 199 << true;
        // Here 199 songs are below the known 300, so a short page alone does not end the paging.
        // Page 1 comes back empty and settles it.
        QTest::newRow("short page below the known count, then empty")
            << false << 300 << qint64(0) << QList<int>{199} << QStringList{"0", "1"} << QStringList{"0", "1"} << 199
            << true;
        // With a total of 450 the loading goes on after 200 and 400 songs and stops at 200 + 200 +
        // 50.
        QTest::newRow("total says more") << false << 0 << qint64(450) << QList<int>{200, 200, 50}
                                         << QStringList{"0", "1", "2"} << QStringList{"0", "1", "2"} << 450 << true;
        // 100 + 50 reaches the known count of 150, so no third page is asked. The line saying that
        // all is loaded stays hidden for favourites even though nothing follows.
        QTest::newRow("favourites, 100 a page") << true << 150 << qint64(0) << QList<int>{100, 50}
                                                << QStringList{"0", "1"} << QStringList{"0", "1"} << 150 << false;
        // The first thousand songs in the background: ten pages of favourites.
        QTest::newRow("favourites, full pages") << true << 0 << qint64(0) << QList<int>(12, 100)
                                                << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}
                                                << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}
                                                << 1100 << false;
    }
    // Plays the script twice: first what loads without the user, then what one nearEnd adds.
    // Count, source and script are set before start, because the first request already depends on
    // them.
    void pagesInTheBackgroundThenNearTheEnd() {
        QFETCH(bool, favorites);
        QFETCH(int, songCount);
        QFETCH(qint64, total);
        QFETCH(QList<int>, pageSizes);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, loaded);
        QFETCH(bool, loadedAllLine);
        Stage s;
        s.services.pageSizes = pageSizes;
        s.services.total = total;
        s.album.setSongCount(songCount);
        if (favorites) s.album.setDataSource(AlbumSongsController::DataSource::CollectApi);
        s.album.start();
        QTRY_COMPARE(s.pagesAsked(), before);
        QVERIFY(s.services.asked.first().startsWith(favorites ? "favorite:Blue:0:100" : "album:Blue:0:200"));
        s.album.nearEnd();
        QTRY_COMPARE(s.pagesAsked(), after);
        QCOMPARE(s.album.model()->rowCount(), s.album.loadedCount());
        // The exact count is compared in the rows where nearEnd asks for nothing new. In the
        // others the request is recorded before its songs have arrived, so the count may still be
        // moving.
        if (after.size() == before.size()) {
            QCOMPARE(s.album.loadedCount(), loaded);
            QCOMPARE(s.album.headerSongCount(), loaded);  // nothing follows: exactly what is loaded
        }
        QCOMPARE(s.album.showsLoadedAll(), loadedAllLine);
        QCOMPARE(s.album.contentState(), AlbumSongsController::ContentState::Content);
    }

    // A favourite change the player confirmed reads the loaded pages again:
    // a song no longer a favourite leaves the list, the paging stays where it
    // was, and a failed page keeps the list as it is.
    void aConfirmedFavouriteChangeReadsTheLoadedPagesAgain() {
        Stage s;
        s.services.pageSizes = QList<int>(6, 200);
        s.album.start();
        QTRY_COMPARE(s.album.loadedCount(), 1000);
        // The first load has to be at rest before the record is cleared, otherwise its requests
        // could mix with those of the reload below.
        QTRY_VERIFY(!s.album.isLoadingMore());
        s.services.asked.clear();
        // The fifth page is one song short now, so the five loaded pages hold 4 × 200 + 199 = 999
        // songs.
        s.services.pageSizes = {200, 200, 200, 200, 199, 200};
        emit s.services.favoritesConfirmed();
        QTRY_COMPARE(s.album.loadedCount(), 999);
        QCOMPARE(s.pagesAsked(), (QStringList{"0", "1", "2", "3", "4"}));
        QCOMPARE(s.album.model()->rowCount(), 999);
        QCOMPARE(s.album.model()->rowAt(998).value("title").toString(), QString("Song 998"));
        // During a reload a short page comes from a song that left and does not mean the end, so
        // paging stays open.
        QVERIFY(s.album.hasMore());

        s.services.asked.clear();
        // Page 0 still answers and page 1 is refused. The reload stops there, and the 999 songs
        // remain rather than shrinking to the 200 just read.
        s.services.failFromPage = 1;
        emit s.services.favoritesConfirmed();
        QTRY_COMPARE(s.pagesAsked(), (QStringList{"0", "1"}));
        QCOMPARE(s.album.loadedCount(), 999);

        // The next page follows what is loaded now.
        s.services.asked.clear();
        // The next request is page 5, counted in pages and not derived from 999 songs. It starts
        // at song 999, so the list grows to 1199 without a gap or a repeat.
        s.services.failFromPage = -1;
        s.album.nearEnd();
        QTRY_COMPARE(s.pagesAsked(), (QStringList{"5"}));
        QTRY_COMPARE(s.album.loadedCount(), 1199);
        QCOMPARE(s.album.model()->rowAt(999).value("title").toString(), QString("Song 999"));
    }

    void headerCountsWhatMayFollowAndTheFirstYear() {
        Stage s;
        s.services.pageSizes = {200, 200};
        s.services.failFromPage = 1;  // a failed background page keeps paging open
        s.album.setSongCount(900);
        s.album.start();
        QTRY_COMPARE(s.pagesAsked(), (QStringList{"0", "1"}));
        QCOMPARE(s.album.loadedCount(), 200);
        // While more may follow, the header shows the known 900 and not the 200 that are loaded.
        // The failure came after a good first page, so the content stays and no error takes its
        // place.
        QCOMPARE(s.album.headerSongCount(), 900);
        QVERIFY(s.album.model()->hasMore());
        QCOMPARE(s.album.contentState(), AlbumSongsController::ContentState::Content);

        // Release years 0, 2001, 1999: the first above 0 in list order.
        Stage y;
        y.services.pageSizes = {3};
        y.services.years = {0, 2001, 1999};
        y.album.start();
        QTRY_COMPARE(y.album.loadedCount(), 3);
        QCOMPARE(y.album.releaseYear(), 2001);
    }

    // The background's colours come from the caller's cover, else from the
    // first song that has one; without a cover the page keeps its own grey.
    void theBackgroundTakesTheCoversColours_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("songCovers");
        QTest::addColumn<QString>("read");
        // The blanks around the path are trimmed, and the given cover goes before the one the song
        // brings.
        QTest::newRow("the caller's cover") << " /m/a/folder.jpg " << QStringList{"/m/a/0.jpg"} << "/m/a/folder.jpg";
        // Song 0 has no cover and is passed over; song 1 supplies it, trimmed as well, and song 2
        // no longer matters.
        QTest::newRow("the first song's cover") << "" << QStringList{"", " /m/a/1.jpg", "/m/a/2.jpg"} << "/m/a/1.jpg";
        QTest::newRow("no cover") << "" << QStringList{} << "";
    }
    // Checks both which image is read and how often. The row without a cover expects no read at
    // all and an empty colour list, on which the page falls back to its grey.
    void theBackgroundTakesTheCoversColours() {
        QFETCH(QString, given);
        QFETCH(QStringList, songCovers);
        QFETCH(QString, read);
        Stage s;
        s.services.pageSizes = {3};
        s.services.covers = songCovers;
        FakeCoverArtworkSource covers;
        QStringList asked;
        // The reader is a function the test supplies; it notes the address and the cache key of
        // each read, so a second read of the same cover would show up as a second entry.
        covers.palette = [&asked](QString reference, QString key) -> QCoro::Task<std::optional<QList<QColor>>> {
            asked << reference + u' ' + key;
            co_return QList<QColor>{QColor("#2E6BD6"), QColor("#10203A")};
        };
        s.album.setCoverArt(given);
        s.album.setArtwork(&covers);
        s.album.start();
        QTRY_COMPARE(s.album.loadedCount(), 3);
        QCOMPARE(s.album.albumCoverPath(), read);
        if (read.isEmpty()) {
            QVERIFY(asked.isEmpty());
            QVERIFY(s.album.gradientColors().isEmpty());
            return;
        }
        // The colours are read through the service's address for the cover, not from the bare
        // path, and the same address is part of the key.
        const QString url = s.services.coverUrl(read);
        QVERIFY2(url.startsWith("http://127.0.0.9:5000/music/cover?path="), qPrintable(url));
        QTRY_COMPARE(s.album.gradientColors().size(), 2);
        QCOMPARE(s.album.gradientColors().first().value<QColor>(), QColor("#2E6BD6"));
        // One read per cover, kept apart per album, cover and connection.
        QCOMPARE(asked, QStringList{url + " album:Blue:" + url + ":c1"});
    }
    // A cover that changed while the colours of the older one were still read: the newer wins.
    void aNewerCoverWinsOverTheOlderColours() {
        Stage s;
        s.services.pageSizes = {1};
        FakeCoverArtworkSource covers;
        QList<std::shared_ptr<QPromise<bool>>> held;
        int answered = 0;
        // This coroutine really suspends. Its captures live in the function object held by covers,
        // not in the coroutine frame, so covers, held and answered have to outlive each open read.
        covers.palette = [&held, &answered](QString reference, QString) -> QCoro::Task<std::optional<QList<QColor>>> {
            auto promise = std::make_shared<QPromise<bool>>();
            promise->start();
            held << promise;
            co_await promise->future();
            ++answered;
            co_return QList<QColor>{reference.contains("old") ? QColor("red") : QColor("green")};
        };
        s.album.setArtwork(&covers);
        s.album.setCoverArt("/m/old.jpg");
        s.album.setCoverArt("/m/new.jpg");
        // Both reads are open without start having been called: setting a cover begins its read
        // before the setter returns.
        QCOMPARE(held.size(), 2);
        // The newer read is answered first, the older one afterwards, which is the order in which
        // a late answer could overwrite the right colours.
        finish(held.at(1), true);
        QTRY_COMPARE(s.album.gradientColors().size(), 1);
        finish(held.at(0), true);
        // Waits until the older read has run to its end. Without this the check for green could
        // pass merely because the late red answer had not arrived yet.
        QTRY_COMPARE(answered, 2);
        QCOMPARE(s.album.gradientColors().first().value<QColor>(), QColor("green"));
        // A cover taken away takes its colours too.
        s.album.setCoverArt("");
        QVERIFY(s.album.gradientColors().isEmpty());
    }

    // A refusal of page 0 leaves nothing to show, so the page turns to the error state with the
    // service's own message. After the script is mended, refresh begins at page 0 again and
    // replaces the error with five songs.
    void aFailedFirstPageShowsTheErrorAndRetryStartsAgain() {
        Stage s;
        s.services.failFromPage = 0;
        s.album.start();
        QTRY_COMPARE(s.album.contentState(), AlbumSongsController::ContentState::Error);
        QCOMPARE(s.album.errorText(), QString("busy"));
        s.services.failFromPage = -1;
        s.services.pageSizes = {5};
        s.album.refresh();
        QTRY_COMPARE(s.album.contentState(), AlbumSongsController::ContentState::Content);
        QCOMPARE(s.album.loadedCount(), 5);
    }

    // The rows show how one path can carry a track number. All have trackId 0, meaning the song
    // brings no number of its own, so the number has to come from the path.
    void playAllTarget_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("trackId");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("targetTrack");
        // The part after the two bars is split off as the number: /m/a.cue||12 becomes path
        // /m/a.cue and track 12.
        QTest::newRow("play-all number, no own id") << "/m/a.cue||12" << 0 << "/m/a.cue" << 12;
        QTest::newRow("track suffix") << "/m/a.cue#track3" << 0 << "/m/a.cue" << 3;
        // A path without a number keeps track 0 and is merely trimmed.
        QTest::newRow("plain file") << " /m/b.flac " << 0 << "/m/b.flac" << 0;
    }
    void playAllTarget() {
        QFETCH(QString, path);
        QFETCH(int, trackId);
        QFETCH(QString, target);
        QFETCH(int, targetTrack);
        MusicModel song;
        song.path = path;
        song.trackId = trackId;
        QCOMPARE(AlbumSongsController::playAllTarget(song), (AlbumSongsController::PlayTarget{target, targetTrack}));
    }

    // Each row lists the complete chain of calls, so an extra or missing command fails as surely
    // as a wrong one.
    void rowTapRoad_data() {
        QTest::addColumn<bool>("listOk");
        QTest::addColumn<bool>("playOk");
        QTest::addColumn<bool>("readyOk");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("shown");
        const QString list = "list Blue album /m/a/1.flac", play = "play /m/a/1.flac", wait = "wait /m/a/1.flac Song 1 0";
        QTest::newRow("confirmed") << true << true << true << QStringList{"type single", list, play, wait}
                                   << QStringList{} << true;
        // A refused list is no failure for the user: the song is queued by itself, then played and
        // confirmed as usual, and no toast appears.
        QTest::newRow("list refused: queued, then played")
            << false << true << true << QStringList{"type single", list, "queue /m/a/1.flac", play, wait}
            << QStringList{} << true;
        // When the play command is refused there is nothing to confirm, so the chain ends without
        // a wait.
        QTest::newRow("play refused") << true << false << true << QStringList{"type single", list, play}
                                      << QStringList{"playFailed"} << false;
        QTest::newRow("player never reports it") << true << true << false << QStringList{"type single", list, play, wait}
                                                 << QStringList{"playFailed"} << false;
    }
    // Taps the second row, whose song is /m/a/1.flac. The song is announced as playing only in the
    // rows where the player confirmed it.
    void rowTapRoad() {
        QFETCH(bool, listOk);
        QFETCH(bool, playOk);
        QFETCH(bool, readyOk);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, toasts);
        QFETCH(bool, shown);
        Stage s;
        s.services.pageSizes = {3};
        s.services.listOk = listOk;
        s.services.playOk = playOk;
        s.services.readyOk = readyOk;
        s.album.start();
        QTRY_COMPARE(s.album.loadedCount(), 3);
        s.album.playRow(1);
        QTRY_COMPARE(s.services.calls, calls);
        // The preparing mark is cleared on success and on failure alike, so an empty identity
        // tells that the road is over and that toasts and shown songs can be compared.
        QTRY_COMPARE(s.album.preparingIdentity(), QString());
        QCOMPARE(s.toastTexts(), toasts);
        QCOMPARE(s.services.shown.size(), shown ? 1 : 0);
        if (shown) QCOMPARE(s.services.shown.first().path, QString("/m/a/1.flac"));
    }

    // The two failures speak differently: a refused context reports addFailedCheckConnection,
    // while a queue that does not fill reports playFailed.
    void playAllRoad_data() {
        QTest::addColumn<bool>("contextOk");
        QTest::addColumn<bool>("queueReady");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("shown");
        QTest::newRow("confirmed") << true << true << QStringList{} << true;
        QTest::newRow("context refused") << false << true << QStringList{"addFailedCheckConnection"} << false;
        QTest::newRow("queue never holds the album") << true << false << QStringList{"playFailed"} << false;
    }
    void playAllRoad() {
        QFETCH(bool, contextOk);
        QFETCH(bool, queueReady);
        QFETCH(QStringList, toasts);
        QFETCH(bool, shown);
        Stage s;
        s.services.pageSizes = {25};
        s.services.contextOk = contextOk;
        s.services.queueReady = queueReady;
        // The known count is set above the 25 loaded songs on purpose, so the test can tell which
        // of the two reaches the queue wait.
        s.album.setSongCount(30);
        s.album.start();
        QTRY_COMPARE(s.album.loadedCount(), 25);
        s.album.playAll(false);
        QTRY_COMPARE(s.album.preparingIdentity(), QString());
        QCOMPARE(s.services.calls.at(0), QString("type album"));
        // The id joins the kind, the fixed wall time and a counter that is 1 for the first
        // request. The target is the first loaded song with track 0.
        QCOMPARE(s.services.calls.at(1),
                 QString("context Blue album album-1700000000123456-1 /m/a/0.flac 0"));
        QCOMPARE(s.toastTexts(), toasts);
        QCOMPARE(s.services.shown.size(), shown ? 1 : 0);
        if (contextOk) {
            // The queue is compared with the songs as they were, against the larger count.
            QCOMPARE(s.services.minimumCount, 30);
            QCOMPARE(s.services.queueCompared.size(), 25);
        }
    }

    void shuffleSwitchesModeOnlyAfterConfirmation() {
        Stage s;
        s.services.pageSizes = {4};
        s.services.holdWaits = true;
        s.album.start();
        QTRY_COMPARE(s.album.loadedCount(), 4);
        s.album.playAll(true);
        // The road now stands at the playback wait. Neither the shuffle command nor the new mode
        // may have gone out yet, or a failed start would leave the player in a changed mode.
        QTRY_COMPARE(s.services.pendingWaits.size(), 1);
        QVERIFY(!s.services.calls.contains("shuffle"));
        QVERIFY(s.services.modes.isEmpty());
        finish(s.services.pendingWaits.first(), true);
        // The mode is shown after the shuffle command has succeeded, so by the time it appears,
        // shuffle is already the last recorded call.
        QTRY_COMPARE(s.services.modes, QList<int>{3});
        QCOMPARE(s.services.calls.last(), QString("shuffle"));
    }

    // Walks one stage through three situations in turn: an overtaken tap, a tap that is turned
    // away, and a change of connection. The counts carry over from one part to the next, so the
    // order of the parts matters.
    void onlyTheNewestRequestOnTheSameConnectionSpeaks() {
        Stage s;
        s.services.pageSizes = {3};
        s.services.holdWaits = true;
        s.album.start();
        QTRY_COMPARE(s.album.loadedCount(), 3);
        const QString second = detailSongAt(1).playbackIdentity();
        // Both taps reach their playback wait and stay open side by side; the second does not stop
        // the first, it merely takes over the mark.
        s.album.playRow(0);
        s.album.playRow(1);
        QTRY_COMPARE(s.services.pendingWaits.size(), 2);
        QCOMPARE(s.album.preparingIdentity(), second);

        // A tap while the player is not ready draws no request: the mark of B stays.
        s.services.ready = false;
        s.album.playRow(2);
        QCOMPARE(s.toastTexts(), QStringList{"deviceNotConnectedError"});
        QCOMPARE(s.album.preparingIdentity(), second);
        s.services.ready = true;

        finish(s.services.pendingWaits.at(0), true);  // A, overtaken
        // Gives the event loop a turn, so that the overtaken request resumes and has its chance to
        // speak before the checks that it stayed silent.
        QTest::qWait(0);
        QVERIFY(s.services.shown.isEmpty());
        QCOMPARE(s.album.preparingIdentity(), second);
        finish(s.services.pendingWaits.at(1), true);
        QTRY_COMPARE(s.services.shown.size(), 1);
        QCOMPARE(s.services.shown.first().playbackIdentity(), second);
        QCOMPARE(s.album.preparingIdentity(), QString());

        // Another connection while waiting: silent, nothing shown, the mark goes.
        s.album.playRow(2);
        QTRY_COMPARE(s.services.pendingWaits.size(), 3);
        // The context changes before the wait is answered with true, so the confirmation itself is
        // good and the different connection alone keeps it from being shown.
        s.services.context = QStringLiteral("c2");
        finish(s.services.pendingWaits.at(2), true);
        QTRY_COMPARE(s.album.preparingIdentity(), QString());
        // Still the one song from before, and below still the one toast from the turned-away tap.
        QCOMPARE(s.services.shown.size(), 1);
        QCOMPARE(s.toastTexts(), QStringList{"deviceNotConnectedError"});
    }

    // With no scripted pages the first answer is accepted but empty, which gives the Empty state
    // and not an error. Play all then stops before its first command, so not even the play type is
    // saved.
    void playAllWithoutSongsSendsNothing() {
        Stage s;
        s.services.pageSizes = {};
        s.album.start();
        QTRY_COMPARE(s.album.contentState(), AlbumSongsController::ContentState::Empty);
        s.album.playAll(false);
        QCOMPARE(s.toastTexts(), QStringList{"专辑中没有歌曲"});
        QVERIFY(s.services.calls.isEmpty());
    }
    // The artist page stops at its total when there is one. Without it, loading ends at a short
    // page or after five full pages, 1000 songs, until the user scrolls.
    void artistPagesUpToItsTotal_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<int>>("pageSizes");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("total 450") << qint64(450) << QList<int>{200, 200, 50} << QStringList{"0", "1", "2"};
        QTest::newRow("no total, full pages") << qint64(0) << QList<int>(8, 200)
                                              << QStringList{"0", "1", "2", "3", "4"};
        QTest::newRow("no total, short page") << qint64(0) << QList<int>{120} << QStringList{"0"};
    }
    void artistPagesUpToItsTotal() {
        QFETCH(qint64, total);
        QFETCH(QList<int>, pageSizes);
        QFETCH(QStringList, asked);
        ScriptedDetailServices services;
        services.pageSizes = pageSizes;
        services.total = total;
        ArtistDetailController artist;
        QAbstractItemModelTester tester(artist.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        artist.setServices(&services);
        artist.setArtistName("Ann");
        artist.start();
        QStringList pages;
        // The macro evaluates its expression anew on each try, so the page numbers are collected
        // afresh from the record every time.
        QTRY_VERIFY((pages = [&] {
                         QStringList out;
                         for (const QString& a : services.asked) out << a.section(u':', 2, 2);
                         return out;
                     }()) == asked);
        QVERIFY(services.asked.first().startsWith("artist:Ann:0:"));
    }

    // Every library song or only the favourite ones, 200 a page; a refused first page says which
    // list failed: the favourites in their own words, the library in the player's.
    void artistReadsItsSource_data() {
        using Source = ArtistDetailController::DataSource;
        QTest::addColumn<Source>("source");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("error");
        QTest::newRow("library") << Source::ArtistApi << false << "artist:Ann:0:200" << QString();
        QTest::newRow("favourites") << Source::CollectApi << false << "artist-favorite:Ann:0:200" << QString();
        QTest::newRow("library refused") << Source::ArtistApi << true << "artist:Ann:0:200"
                                         << QString("加载艺人信息失败: busy");
        QTest::newRow("favourites refused") << Source::CollectApi << true << "artist-favorite:Ann:0:200"
                                            << QString("加载艺人信息失败: 获取收藏单曲失败");
    }
    // The source chooses the service call, visible in the prefix of the record. It is set before
    // start, and exactly one request is expected since three songs already make a short page.
    void artistReadsItsSource() {
        QFETCH(ArtistDetailController::DataSource, source);
        QFETCH(bool, fails);
        QFETCH(QString, asked);
        QFETCH(QString, error);
        ScriptedDetailServices services;
        services.pageSizes = {3};
        services.failFromPage = fails ? 0 : -1;
        ArtistDetailController artist;
        artist.setServices(&services);
        artist.setArtistName("Ann");
        artist.setDataSource(source);
        artist.start();
        QTRY_VERIFY(artist.contentState() != ArtistDetailController::ContentState::Loading);
        QCOMPARE(services.asked, QStringList{asked});
        QCOMPARE(artist.contentState(), fails ? ArtistDetailController::ContentState::Error
                                              : ArtistDetailController::ContentState::Content);
        QCOMPARE(artist.errorText(), error);
    }

    // The follow state the artist's menu opens with: followed when the caller knows it (Home's
    // favourite artists) or the page lists the favourite songs, else when a song of the first page
    // says so. It is read once: a reload whose songs say otherwise leaves it.
    void artistFollowStateIsReadOnce_data() {
        using Source = ArtistDetailController::DataSource;
        QTest::addColumn<bool>("favoriteArtist");
        QTest::addColumn<Source>("source");
        QTest::addColumn<QList<int>>("followedSongs");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<bool>("afterFirstPage");
        QTest::newRow("library, no song says so") << false << Source::ArtistApi << QList<int>{} << false << false;
        QTest::newRow("library, the second song says so") << false << Source::ArtistApi << QList<int>{1} << false << true;
        QTest::newRow("a favourite artist") << true << Source::ArtistApi << QList<int>{} << true << true;
        QTest::newRow("the favourite songs") << false << Source::CollectApi << QList<int>{} << true << true;
    }
    // The menu takes its favourite state from the artist list it is given, so both are checked
    // together at each step: before loading, after the first page and after a reload.
    void artistFollowStateIsReadOnce() {
        QFETCH(bool, favoriteArtist);
        QFETCH(ArtistDetailController::DataSource, source);
        QFETCH(QList<int>, followedSongs);
        QFETCH(bool, atStart);
        QFETCH(bool, afterFirstPage);
        ScriptedDetailServices services;
        services.pageSizes = {3};
        services.followedSongs = followedSongs;
        ArtistDetailController artist;
        artist.setServices(&services);
        artist.setArtistName("Ann");
        artist.setDataSource(source);
        artist.setFavoriteArtist(favoriteArtist);
        CollectionMenuController menu;
        menu.setProperty("isArtist", true);
        menu.setList(&artist);
        QCOMPARE(artist.followed(), atStart);
        QCOMPARE(menu.favorite(), atStart);
        artist.start();
        QTRY_COMPARE(artist.loadedCount(), 3);
        QCOMPARE(artist.followed(), afterFirstPage);
        QCOMPARE(menu.favorite(), afterFirstPage);
        // Every song now says the opposite of the first reading.
        services.followedSongs = afterFirstPage ? QList<int>{} : QList<int>{0, 1, 2};
        // The state is already Content before the reload, so waiting for Content alone could end
        // at once. The count of requests shows that the reload has really begun.
        const int asked = int(services.asked.size());
        artist.refresh();
        QTRY_VERIFY(services.asked.size() > asked && artist.contentState() == ArtistDetailController::ContentState::Content);
        QCOMPARE(artist.followed(), afterFirstPage);
        QCOMPARE(menu.favorite(), afterFirstPage);
        // Library actions are offered when the artist was not opened as a favourite and the page
        // reads the library; either condition alone is not enough.
        QCOMPARE(artist.offersLibraryActions(), !favoriteArtist && source == ArtistDetailController::DataSource::ArtistApi);
    }

    // Five songs give two albums. The blank and the empty name are dropped, and " alpha " joins
    // "alpha" after trimming, which makes its count 2. The first alpha song has no cover, so the
    // album takes the one from the second.
    void albumGridOfTheLoadedSongs() {
        const auto song = [](const QString& album, const QString& cover = {}) {
            MusicModel s;
            s.name = "x";
            s.album = album;
            if (!cover.isEmpty()) s.coverArt = cover;
            return s;
        };
        const QVariantList albums = ArtistDetailController::albumsOf(
            {song("alpha"), song("  "), song("Beta", "/c/b.jpg"), song(" alpha ", "/c/a.jpg"), song({})});
        QCOMPARE(albums.size(), 2);
        // Code-unit order: upper case first.
        QCOMPARE(albums.at(0).toMap().value("albumName").toString(), QString("Beta"));
        QCOMPARE(albums.at(1).toMap().value("albumName").toString(), QString("alpha"));
        QCOMPARE(albums.at(1).toMap().value("songCount").toInt(), 2);
        QCOMPARE(albums.at(1).toMap().value("coverArt").toString(), QString("/c/a.jpg"));
    }

    // The player may say that it plays under several names and as text, number or boolean. The
    // third verdict, none, matters because a missing statement must stay distinct from a plain no.
    void progressThatConfirmsPlaying_data() {
        QTest::addColumn<QByteArray>("progress");
        QTest::addColumn<int>("verdict");  // -1 none, 0 false, 1 true
        QTest::newRow("is_playing as text") << QByteArray(R"({"is_playing":"1"})") << 1;
        QTest::newRow("playing 0") << QByteArray(R"({"playing":0})") << 0;
        QTest::newRow("active playback only") << QByteArray(R"({"hasActivePlayback":true})") << 1;
        QTest::newRow("nothing said") << QByteArray(R"({"position":3})") << -1;
        // A value that cannot be read as yes or no does not settle the matter; the search goes on
        // to the next field, here playing, which says true.
        QTest::newRow("odd text skipped") << QByteArray(R"({"isPlaying":"yes","playing":true})") << 1;
    }
    void progressThatConfirmsPlaying() {
        QFETCH(QByteArray, progress);
        QFETCH(int, verdict);
        const auto v = ArtistDetailController::progressPlaying(MusicProgress::fromJson(QJsonDocument::fromJson(progress).object()));
        // Folds the optional into one number, with -1 for no value, so a single column can hold
        // all three verdicts.
        QCOMPARE(v.has_value() ? int(*v) : -1, verdict);
    }

    // A player that accepts the command but does not start playing ends without a toast, while a
    // refused command tells the user.
    void artistRowPlaysInContextAndWaitsForThePlayer_data() {
        QTest::addColumn<bool>("contextOk");
        QTest::addColumn<QByteArray>("progress");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("confirmed") << true << QByteArray(R"({"is_playing":"1"})") << true << QStringList{};
        QTest::newRow("never playing: silent") << true << QByteArray(R"({"playing":0})") << false << QStringList{};
        QTest::newRow("refused") << false << QByteArray(R"({"is_playing":"1"})") << false
                                 << QStringList{"发送播放指令失败"};
    }
    void artistRowPlaysInContextAndWaitsForThePlayer() {
        QFETCH(bool, contextOk);
        QFETCH(QByteArray, progress);
        QFETCH(bool, shown);
        QFETCH(QStringList, toasts);
        ScriptedDetailServices services;
        services.pageSizes = {3};
        services.contextOk = contextOk;
        services.progress = QJsonDocument::fromJson(progress).object();
        // The reported track is the tapped song in all rows, so in the accepted ones the progress
        // alone decides whether playing counts as confirmed.
        services.track = detailSongAt(1);
        ArtistDetailController artist;
        QSignalSpy toastSpy(&artist, &ArtistDetailController::toastRequested);
        artist.setServices(&services);
        artist.setArtistName("Ann");
        artist.start();
        QTRY_COMPARE(artist.loadedCount(), 3);
        artist.playRow(1);
        QTRY_COMPARE(artist.preparingIdentity(), QString());
        QCOMPARE(services.calls.at(0), QString("type single"));
        QCOMPARE(services.calls.at(1), QString("context Ann artist artist-1700000000123456-1 /m/a/1.flac 0"));
        QCOMPARE(services.shown.size(), shown ? 1 : 0);
        QStringList texts;
        for (const auto& t : toastSpy) texts << t.at(0).toString();
        QCOMPARE(texts, toasts);
        if (contextOk && !shown) {
            // The confirmation gives up after its window: about 4 s of 350 ms rounds.
            QVERIFY(services.now >= ArtistDetailController::kConfirmWindowMs);
            // A window of 4000 ms in rounds of 350 ms ends in the twelfth round, as 11 × 350 is
            // 3850 and 12 × 350 is 4200. One read to either side is allowed for.
            QVERIFY(services.trackReads >= 11 && services.trackReads <= 13);
        }
    }

    // Play all names no target song, so confirmation goes by the artist's name, and "ann" has to
    // match "Ann" regardless of case. Mode 3 is awaited first because it comes last; the calls and
    // the shown song are settled by then.
    void artistPlayAllConfirmsByArtistThenShuffles() {
        ScriptedDetailServices services;
        services.pageSizes = {3};
        services.progress = QJsonObject{{"isPlaying", true}};
        MusicModel playing = detailSongAt(2);
        playing.artist = "ann";  // the player's own spelling
        services.track = playing;
        ArtistDetailController artist;
        artist.setServices(&services);
        artist.setArtistName("Ann");
        artist.start();
        QTRY_COMPARE(artist.loadedCount(), 3);
        artist.playAll(true);
        QTRY_COMPARE(services.modes, QList<int>{3});
        QCOMPARE(services.calls.at(0), QString("type artist"));
        // The id carries artist-all here, where a row tap has artist, and the two spaces mark the
        // empty target path.
        QCOMPARE(services.calls.at(1), QString("context Ann artist artist-all-1700000000123456-1  0"));
        QCOMPARE(services.shown.size(), 1);
        QCOMPARE(services.shown.first().path, detailSongAt(2).path);  // the loaded song the track matches
    }
};

// Starts a core application without a window system, which still supplies the event loop that the
// waits and coroutines need. The moc include that follows is required because the class with
// Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLibraryDetailControllers)
#include "tst_library_detail_controllers.moc"
