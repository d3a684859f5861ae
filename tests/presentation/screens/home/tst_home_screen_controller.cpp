/*
 * Runs the Home screen's controller against scripted services, so that loading, caching, playback
 * and scroll restoring can be checked step by step. Summary and play requests are parked as
 * promises in lists; a test settles them by index, late or out of order if it likes, and watches
 * the controller's state, signals and request counts. Time comes from a fake clock that the tests
 * advance by hand. The layout tables check plain arithmetic and need no controller.
 */
#include "fake_clock.h"
#include "app_playback_hooks.h"
#include "presentation/screens/home/home_layout.h"
#include "presentation/screens/home/home_screen_controller.h"
#include "presentation/screens/home/home_screen_services.h"
#include "presentation/screens/library/library_page_services.h"
#include <QCoroFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
using SummaryResult = ApiResult<MusicHomeSummary>;
using FirstSongResult = ApiResult<std::optional<MusicModel>>;

// Name, title and path all come from the title, so two calls with the same arguments describe the
// same track. The tests rely on this when they build the playing song separately from the one in
// the summary.
MusicModel song(const QString& title, const QString& platform = {}) {
    MusicModel m;
    m.name = title;
    m.title = title;
    m.path = "/music/" + title + ".flac";
    m.sourcePlatform = platform;
    return m;
}

// The id also makes the title: record(4) is "Song 4". The order of a shelf can therefore be read
// off its titles.
RecentPlayedRecord record(int id, const QString& platform = {}) {
    RecentPlayedRecord r;
    r.recordId = id;
    r.hasAuthoritativeRecordId = true;
    r.music = song(QStringLiteral("Song %1").arg(id), platform);
    return r;
}

// Ids start at 1, so summaryOf(3) holds Song 1 to Song 3 and summaryOf(0) holds none. This leaves
// 0 free to mean that nothing plays in the display order table.
MusicHomeSummary summaryOf(int records) {
    MusicHomeSummary s;
    for (int i = 1; i <= records; ++i) s.recentPlayed << record(i);
    return s;
}

// A player whose answers the test gives, in the order it chooses.
class ScriptedHomeServices final : public HomeScreenServices {
public:
    bool ready = true;
    QString address = QStringLiteral("10.0.0.5");
    bool china = true;
    std::optional<MusicModel> playing;
    // One entry per loadSummary() call, in call order, with the token that came with it. The size
    // serves as the number of requests made so far.
    QList<std::pair<CancelToken, std::shared_ptr<QPromise<SummaryResult>>>> summaries;
    QList<std::pair<RecentPlayedRecord, std::shared_ptr<QPromise<Outcome<>>>>> plays;

    bool isDeviceReady() const override { return ready; }
    // This key and the two cache keys below are built from address, so a change of address makes
    // the player a different one for requests and caches alike.
    std::optional<QString> requestTargetKey() const override { return "endpoint:" + address + ":5000"; }
    std::optional<QString> summaryCacheKey() const override { return "sn:" + address; }
    QString songCacheKey() const override { return "SN-" + address; }
    bool isChinaMusicRegion() const override { return china; }
    const StreamingPlaybackHookSet& playbackHooks() const override { return hooks.set; }
    AppPlaybackHooks hooks;
    // The promise is put in the list before the wait begins, so the request can be counted and
    // answered as soon as the call has returned to the controller. List and coroutine share the
    // promise, which keeps it alive for both.
    QCoro::Task<SummaryResult> loadSummary(CancelToken token) override {
        auto promise = std::make_shared<QPromise<SummaryResult>>();
        promise->start();
        summaries << std::pair{token, promise};
        co_return co_await promise->future();
    }
    // The function argument is left unnamed and is not called; the outcome depends only on what
    // the test puts into the promise.
    QCoro::Task<Outcome<>> playRecent(RecentPlayedRecord r, std::function<bool()>) override {
        auto promise = std::make_shared<QPromise<Outcome<>>>();
        promise->start();
        plays << std::pair{r, promise};
        co_return co_await promise->future();
    }
    std::optional<MusicModel> currentTrack() const override { return playing; }
    QList<QVariantMap> localAlbums;
    QStringList localArtists;
    bool loadingLocalAlbums = false;
    QList<QVariantMap> localFavoriteAlbums() const override { return localAlbums; }
    QStringList localFavoriteArtists() const override { return localArtists; }
    bool isLoadingLocalFavoriteAlbums() const override { return loadingLocalAlbums; }
    // Compares playback identities, not objects. With nothing playing no track is selected.
    bool isRecentSelected(const MusicModel& m) const override {
        return playing && playing->playbackIdentity() == m.playbackIdentity();
    }
    // index counts the loadSummary() calls from 0, so a request must have been made before it can
    // be answered. finish() is needed as well as the result, since it marks the future as
    // complete.
    void answer(int index, const SummaryResult& result) {
        summaries[index].second->addResult(result);
        summaries[index].second->finish();
    }
    // Address and readiness change before the signal, because the controller reads them back while
    // it handles deviceChanged. Passing the current address with isReady false plays a player that
    // drops out without being replaced.
    void switchTo(const QString& next, bool isReady = true) {
        address = next;
        ready = isReady;
        emit deviceChanged();
    }
};

class ScriptedLibrary final : public LibraryPageServices {
public:
    explicit ScriptedLibrary(Clock& clock) : LibraryPageServices(clock) {}
    // The library's first song, answered at once.
    std::optional<MusicModel> first;
    int firstSongAsks = 0;
    QList<std::shared_ptr<QPromise<Outcome<>>>> plays;
    QString currentDeviceKey() const override { return QStringLiteral("sn-key"); }
    // Never suspends, so the answer is there as soon as the caller awaits it. The freshness test
    // depends on this when it reads the cover title directly after start(). The key argument is
    // ignored.
    QCoro::Task<FirstSongResult> libraryFirstSong(QString) override {
        ++firstSongAsks;
        co_return FirstSongResult::success(first);
    }
    QCoro::Task<Outcome<>> playLibraryFrom(MusicModel) override {
        auto promise = std::make_shared<QPromise<Outcome<>>>();
        promise->start();
        plays << promise;
        co_return co_await promise->future();
    }
};

// T is deduced from both arguments, so the value must already have the promise's exact result
// type; nothing is converted.
template <typename T>
void settle(const std::shared_ptr<QPromise<T>>& promise, T value) {
    promise->addResult(std::move(value));
    promise->finish();
}

QStringList titlesOf(const QList<RecentPlayedRecord>& records) {
    QStringList titles;
    for (const auto& r : records) titles << r.music.displayTitle();
    return titles;
}
}  // namespace

class TestHomeScreenController : public QObject {
    Q_OBJECT

    struct Fixture {
        FakeClock clock;
        ScriptedHomeServices services;
        ScriptedLibrary library{clock};
        HomeScreenController controller{clock};
        // Wires the parts together but leaves start() to the test, which can first set a playing
        // track, a cached song or a library song.
        Fixture() {
            controller.setServices(&services);
            controller.setLibrary(&library);
        }
    };

private slots:
    void layoutForWindow_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        // 2000 - 2 * 348 leaves a column of 1304, the same as 1344 - 2 * 20 in the next row.
        // Beyond that width the extra space goes to the paddings.
        QTest::newRow("2000 landscape centres the column") << QSizeF(2000, 1200) << true << 348.0 << 348.0;
        QTest::newRow("1344 landscape") << QSizeF(1344, 800) << true << 20.0 << 20.0;
        QTest::newRow("760 landscape is the first wide") << QSizeF(760, 500) << true << 20.0 << 20.0;
        QTest::newRow("700 landscape stays narrow") << QSizeF(700, 400) << false << 20.0 << 11.0;
        // Wider than the 760 that is enough in landscape, yet narrow: the height counts too.
        // Narrow layouts have uneven paddings, 20 on the left and 11 on the right.
        QTest::newRow("900 portrait stays narrow") << QSizeF(900, 1200) << false << 20.0 << 11.0;
    }
    void layoutForWindow() {
        QFETCH(QSizeF, window);
        const HomeLayout layout = HomeLayout::forWindow(window.width(), window.height());
        QTEST(layout.wide, "wide");
        QTEST(layout.leftPadding, "left");
        QTEST(layout.rightPadding, "right");
        // Sections of a wide row: half the row less the gap, at most 640.
        QCOMPARE(HomeLayout::wideSectionWidth(1304), 640.0);
        // (600 - 24) / 2 = 288, with a gap of 24. The same sum gives exactly 640 for the 1304
        // above and -7 for the 10 below, which is raised to 0.
        QCOMPARE(HomeLayout::wideSectionWidth(600), 288.0);
        QCOMPARE(HomeLayout::wideSectionWidth(10), 0.0);
    }

    void featureGrid_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tile");
        // Four tiles of 91 and three gaps of 12 make 364 + 36 = 400. In the next row six tiles of
        // 90 and five gaps make 540 + 60 = 600.
        QTest::newRow("400") << 400.0 << 4 << 91.0;
        QTest::newRow("600 caps at six") << 600.0 << 6 << 90.0;
        QTest::newRow("60") << 60.0 << 1 << 60.0;
        // Sharing out the full width would give (1000 - 60) / 6, about 157, so here the tile limit
        // of 96 decides and part of the row stays free.
        QTest::newRow("1000 caps the tile") << 1000.0 << 6 << 96.0;
    }
    void featureGrid() {
        QFETCH(double, width);
        const HomeLayout::FeatureGrid grid = HomeLayout::featureGrid(width);
        QTEST(grid.columns, "columns");
        QTEST(grid.tileWidth, "tile");
    }

    void theShelvesFallBackToTheLocalFavourites() {
        Fixture f;
        f.controller.start();
        f.services.answer(0, SummaryResult::success(summaryOf(1)));
        QTRY_VERIFY(!f.controller.isRefreshing());
        QCOMPARE(f.controller.albumsState(), QString("empty"));
        // The locally kept albums are still being read: a spinner, not the empty shelf.
        f.services.loadingLocalAlbums = true;
        emit f.services.favoritesChanged();
        QCOMPARE(f.controller.albumsState(), QString("loading"));
        QSignalSpy changes(&f.controller, &HomeScreenController::stateChanged);
        f.services.loadingLocalAlbums = false;
        f.services.localAlbums = {{{"album", "Kept"}, {"artist", "x"}, {"songCount", "3"}}};
        f.services.localArtists = {"Followed"};
        emit f.services.favoritesChanged();
        // Albums and artists arrive with one favoritesChanged, and the controller must report them
        // in one change, not one per shelf.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(f.controller.albumsState(), QString("entries"));
        // The local album carries its count as the text "3"; the shelf's value has to read as the
        // number.
        QCOMPARE(f.controller.favoriteAlbums().first().toMap().value("songCount").toLongLong(), 3);
        QCOMPARE(f.controller.artistsState(), QString("entries"));
        QCOMPARE(f.controller.favoriteArtists().first().toMap().value("name").toString(), QString("Followed"));
    }

    void scrollRestoreTarget_data() {
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("maxExtent");
        QTest::addColumn<double>("target");
        QTest::newRow("jumps back") << 300.0 << 0.0 << 900.0 << 300.0;
        QTest::newRow("past the end clamps to it") << 800.0 << 0.0 << 500.0 << 500.0;
        // The negative extent means there is nothing to scroll, so the target is 0 and not -40.
        QTest::newRow("content shorter than the page") << 200.0 << 10.0 << -40.0 << 0.0;
        // -1 means that no jump is needed: 300 and 299.6 are 0.4 apart. The next row is 0.6 apart
        // and jumps.
        QTest::newRow("within half a pixel stays") << 300.0 << 299.6 << 900.0 << -1.0;
        QTest::newRow("just over half a pixel jumps") << 300.0 << 299.4 << 900.0 << 300.0;
    }
    void scrollRestoreTarget() {
        QFETCH(double, requested);
        QFETCH(double, current);
        QFETCH(double, maxExtent);
        // Built without services, since the target is worked out from the three arguments alone.
        HomeScreenController controller;
        QTEST(controller.scrollRestoreTarget(requested, current, maxExtent), "target");
    }

    void theRestoreWaitsForTheReloadOnlyWhenThePageChangedTheLibrary() {
        Fixture f;
        f.controller.start();
        f.services.answer(0, SummaryResult::success(summaryOf(2)));
        QTRY_VERIFY(!f.controller.isRefreshing());
        QSignalSpy restores(&f.controller, &HomeScreenController::scrollRestoreRequested);
        // Nothing changed on the detail page, so the position is restored at once and no new
        // summary is asked for.
        f.controller.returnedFromDetail(false, 120);
        QCOMPARE(restores.size(), 1);
        QCOMPARE(f.services.summaries.size(), 1);

        // The library changed, so a second summary is requested and the offset 340 is kept until
        // its answer is in. Restoring earlier would scroll shelves that are about to be replaced.
        f.controller.returnedFromDetail(true, 340);
        QCOMPARE(f.services.summaries.size(), 2);
        QCOMPARE(restores.size(), 1);  // not before the shelves are read again
        f.services.answer(1, SummaryResult::success(summaryOf(1)));
        QTRY_COMPARE(restores.size(), 2);
        QCOMPARE(restores.last().at(0).toDouble(), 340.0);

        // Back while Home is still hidden: the refresh of its return carries the restore.
        f.controller.handleBecameHidden();
        f.controller.returnedFromDetail(true, 50);
        QCOMPARE(restores.size(), 2);
        f.controller.handleBecameVisible();
        // Coming back with a change and becoming visible add one request between them, not one
        // each.
        QCOMPARE(f.services.summaries.size(), 3);
        f.services.answer(2, SummaryResult::success(summaryOf(1)));
        QTRY_COMPARE(restores.size(), 3);
        QCOMPARE(restores.last().at(0).toDouble(), 50.0);
    }

    void recentShelf() {
        Fixture f;
        f.controller.start();
        f.services.answer(0, SummaryResult::success(summaryOf(5)));
        QTRY_COMPARE(f.controller.recentState(), QString("entries"));
        const QVariantList columns = f.controller.recentColumns();
        // The order runs across the columns: Song 2 heads the second column, and five records
        // leave three in the first and two in the second.
        QCOMPARE(columns.at(0).toList().size(), 3);
        QCOMPARE(columns.at(1).toList().size(), 2);
        QCOMPARE(columns.at(1).toList().at(0).toMap().value("title").toString(), QString("Song 2"));
        QCOMPARE(f.controller.recentShelfHeight(), 190);
    }

    void displayOrder_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("playing");  // 0: nothing plays
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("first six") << 8 << 0 << QStringList{"Song 1", "Song 2", "Song 3", "Song 4", "Song 5", "Song 6"};
        QTest::newRow("playing fourth moves first")
            << 8 << 4 << QStringList{"Song 4", "Song 1", "Song 2", "Song 3", "Song 5", "Song 6"};
        // The playing song is looked for among all eight records before the list is cut to six.
        // Cutting first would lose Song 8.
        QTest::newRow("playing eighth pushes the sixth out")
            << 8 << 8 << QStringList{"Song 8", "Song 1", "Song 2", "Song 3", "Song 4", "Song 5"};
    }
    void displayOrder() {
        QFETCH(int, records);
        QFETCH(int, playing);
        Fixture f;
        // Set before start(), so the first summary is already arranged around the playing track.
        // The fresh record matches the one in the summary by identity.
        if (playing) f.services.playing = record(playing).music;
        f.controller.start();
        f.services.answer(0, SummaryResult::success(summaryOf(records)));
        QFETCH(QStringList, shown);
        QTRY_COMPARE(titlesOf(f.controller.recentForDisplay()), shown);
        if (playing) QVERIFY(f.controller.recentColumns().at(0).toList().at(0).toMap().value("selected").toBool());
    }

    void regionHidesChineseServices() {
        Fixture f;
        MusicHomeSummary s;
        s.recentPlayed = {record(1, "netease"), record(2), record(3, "kugou"), record(4, "apple_music")};
        f.controller.start();
        f.services.answer(0, SummaryResult::success(s));
        QTRY_COMPARE(f.controller.recentForDisplay().size(), 4);
        // The player moves out of Greater China: hidden at once, even while one plays.
        f.services.china = false;
        f.services.playing = record(1, "netease").music;
        emit f.services.regionChanged();
        // Songs 1 and 3 go because of their platforms; Song 2 has no platform and Song 4 is from
        // apple_music, so both stay. Song 1 is playing, but that neither keeps it nor moves it to
        // the front. There is no wait, as the signal alone must bring this about.
        QCOMPARE(titlesOf(f.controller.recentForDisplay()), (QStringList{"Song 2", "Song 4"}));
    }

    void reconnectShowsTheCacheWithoutSpinner() {
        Fixture f;
        f.library.first = song("Alpha");
        f.controller.start();
        // Nothing is cached on the first start, so this is the one time the spinner is expected
        // here.
        QCOMPARE(f.controller.recentState(), QString("loading"));
        f.services.answer(0, SummaryResult::success(summaryOf(3)));
        QTRY_COMPARE(f.controller.recentState(), QString("entries"));

        // The address stays the same and only readiness drops, which makes this a lost connection
        // and not a switch to another player.
        f.services.switchTo(f.services.address, false);
        QCOMPARE(f.controller.recentForDisplay().size(), 3);  // the lists stay while away...
        QVERIFY(!f.controller.hasLibrarySongs());             // ...the library card does not

        QStringList states;
        QObject recording;  // goes first, so the recorder never outlives `states`
        connect(&f.controller, &HomeScreenController::stateChanged, &recording, [&] { states << f.controller.recentState(); });
        f.services.switchTo(f.services.address, true);
        QCOMPARE(f.services.summaries.size(), 2);  // read again, behind the cached summary
        // Looks through the states at every change, because a spinner shown briefly between two
        // other states would not be seen in the final one.
        QVERIFY2(!states.contains("loading"), qPrintable(states.join(',')));
        QCOMPARE(f.controller.recentState(), QString("entries"));
    }

    void aDeviceSwitchDropsTheOldAnswer() {
        Fixture f;
        f.controller.start();
        f.services.switchTo("10.0.0.9");
        // The switch cancels the request to the old player through the token that loadSummary()
        // was given.
        QVERIFY(f.services.summaries.at(0).first.isCancelled());
        QCOMPARE(f.controller.recentState(), QString("loading"));  // nothing cached for the new one
        QCOMPARE(f.services.summaries.size(), 2);
        // The old request is answered in spite of its cancelled token, as a real answer may
        // already be on its way. Its four songs must not appear under the new player.
        f.services.answer(0, SummaryResult::success(summaryOf(4)));
        // Lets queued events run; without this the check below could pass simply because the old
        // answer had not been handled yet.
        QTest::qWait(0);
        QCOMPARE(f.controller.recentForDisplay().size(), 0);
        f.services.answer(1, SummaryResult::success(summaryOf(2)));
        QTRY_COMPARE(f.controller.recentForDisplay().size(), 2);
    }

    void twoQuickRefreshesMakeOneRequest() {
        Fixture f;
        f.controller.start();
        f.controller.refresh(false);
        f.controller.handleBecameVisible();
        // start() left its request open, so the refresh and the return to view join it instead of
        // adding their own.
        QCOMPARE(f.services.summaries.size(), 1);
        f.services.answer(0, SummaryResult::success(summaryOf(1)));
        QTRY_VERIFY(!f.controller.isRefreshing());
        // Once the first request is done, the same call makes a new one.
        f.controller.refresh(false);
        QCOMPARE(f.services.summaries.size(), 2);
    }

    void failuresShowOnlyWithoutASummary() {
        Fixture f;
        f.controller.start();
        // There is no earlier summary to fall back on, so the failure becomes the shelf's state
        // and its message is shown.
        f.services.answer(0, SummaryResult::failure(ApiError::make(ApiError::Kind::Other, "boom")));
        QTRY_COMPARE(f.controller.recentState(), QString("error"));
        QCOMPARE(f.controller.recentError(), QString("boom"));
        f.controller.refresh(false);
        f.services.answer(1, SummaryResult::success(summaryOf(2)));
        QTRY_COMPARE(f.controller.recentState(), QString("entries"));
        // A later failure behind the cached summary says nothing.
        f.controller.refresh(false);
        f.services.answer(2, SummaryResult::failure(ApiError::make(ApiError::Kind::Other, "again")));
        QTRY_VERIFY(!f.controller.isRefreshing());
        QCOMPARE(f.controller.recentState(), QString("entries"));
        // The message "boom" of the first failure is gone as well; neither it nor "again" may
        // linger beside a filled shelf.
        QCOMPARE(f.controller.recentError(), QString());
    }

    void songCacheFreshness_data() {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("shown");
        // The limit is inclusive: at exactly 30 s the library is not asked and the cached title
        // stays. One second more gives one request, and "Player first" replaces the cached title.
        QTest::newRow("30 s is still fresh") << qint64(30'000) << 0 << "Cached first";
        QTest::newRow("31 s shows and reloads") << qint64(31'000) << 1 << "Player first";
    }
    void songCacheFreshness() {
        QFETCH(qint64, ageMs);
        Fixture f;
        f.library.first = song("Player first");
        f.library.setCachedSongs(f.services.songCacheKey(), {song("Cached first")});
        // Advanced after the song was cached and before start(), so the cache is exactly ageMs old
        // when the controller looks at it.
        f.clock.advance(ageMs);
        // Collects the cover titles in the order they appear, skipping repeats, since stateChanged
        // also fires for other changes. The 31 s row passes through the cached title, which the
        // end state no longer shows.
        QStringList seen;
        QObject recording;
        connect(&f.controller, &HomeScreenController::stateChanged, &recording,
                [&] { if (seen.isEmpty() || seen.last() != f.controller.libraryCoverTitle()) seen << f.controller.libraryCoverTitle(); });
        f.controller.start();
        QVERIFY(seen.contains("Cached first"));  // at once, either way
        QTEST(f.controller.libraryCoverTitle(), "shown");
        QTEST(f.library.firstSongAsks, "requests");
    }

    void playAllOnceAndSaysWhenItFails() {
        Fixture f;
        f.library.first = song("Alpha");
        f.controller.start();
        QCOMPARE(f.library.firstSongAsks, 1);
        QTRY_VERIFY(f.controller.hasLibrarySongs());
        QSignalSpy toasts(&f.controller, &HomeScreenController::toastRequested);
        f.controller.playAllLibrary();
        f.controller.playAllLibrary();
        // The second call comes while the first is still unanswered and must not reach the player.
        QCOMPARE(f.library.plays.size(), 1);
        QVERIFY(f.controller.isPlayingAllLibrary());
        settle(f.library.plays[0], Outcome<>::failure(OutcomeKind::Refused, "no"));
        QTRY_VERIFY(!f.controller.isPlayingAllLibrary());
        QCOMPARE(toasts.size(), 1);
        // The toast is the fixed key playFailed, not the "no" from the outcome.
        QCOMPARE(toasts.at(0).at(0).toString(), QString("playFailed"));
        // Without a ready player nothing is sent, and the user is told.
        f.services.ready = false;
        f.controller.playAllLibrary();
        QCOMPARE(f.library.plays.size(), 1);
        QCOMPARE(toasts.last().at(0).toString(), QString("deviceNotConnectedError"));
    }

    void onlyTheLatestRecentTapStaysPending() {
        Fixture f;
        f.controller.start();
        f.services.answer(0, SummaryResult::success(summaryOf(3)));
        QTRY_COMPARE(f.controller.recentState(), QString("entries"));
        // Reads the keys from the columns the controller hands out, the same values a tap would
        // pass back to playRecent().
        const auto keyOf = [&](int column, int row) {
            return f.controller.recentColumns().at(column).toList().at(row).toMap().value("key").toString();
        };
        const auto pendingOf = [&](int column, int row) {
            return f.controller.recentColumns().at(column).toList().at(row).toMap().value("pending").toBool();
        };
        f.controller.playRecent(keyOf(0, 0));
        f.controller.playRecent(keyOf(1, 0));
        QCOMPARE(f.services.plays.size(), 2);
        // The second tap takes over the pending mark at once, although the first request is still
        // open.
        QVERIFY(!pendingOf(0, 0));
        QVERIFY(pendingOf(1, 0));
        settle(f.services.plays[0].second, Outcome<>());  // the first one's late answer
        QTest::qWait(0);
        // The first request's answer belongs to a tap that has been replaced, so it must not clear
        // the mark of the second.
        QVERIFY(pendingOf(1, 0));
        QSignalSpy toasts(&f.controller, &HomeScreenController::toastRequested);
        settle(f.services.plays[1].second, Outcome<>::failure(OutcomeKind::Refused, "busy"));
        QTRY_VERIFY(!pendingOf(1, 0));
        // The failure of the latest tap ends its pending mark and is told to the user once.
        QCOMPARE(toasts.size(), 1);
    }

    void resumingRefreshesOnceAfterHalfASecond() {
        Fixture f;
        f.controller.start();
        f.services.answer(0, SummaryResult::success(summaryOf(1)));
        QTRY_VERIFY(!f.controller.isRefreshing());
        f.controller.setAppActive(false);
        f.controller.setAppActive(true);
        // 499 ms after the return to the foreground the request count is still 1; the next
        // millisecond completes the half second and makes it 2. The delay runs on the fake clock,
        // so the test does not really wait.
        f.clock.advance(499);
        QCOMPARE(f.services.summaries.size(), 1);
        f.clock.advance(1);
        QCOMPARE(f.services.summaries.size(), 2);
        QCOMPARE(f.controller.recentState(), QString("entries"));  // silent
    }
};

// Starts a core application without a GUI. Its event loop is what the QTRY checks and qWait() run
// on.
QTEST_GUILESS_MAIN(TestHomeScreenController)
#include "tst_home_screen_controller.moc"
