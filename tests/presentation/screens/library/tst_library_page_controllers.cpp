/*
 * Runs the library page's controllers against a scripted services object and checks what they ask,
 * show and signal. Many of its replies are promises that the test settles itself, so a test
 * chooses when and in which order requests are answered. Requests are recorded as they are made; a
 * test looks at the record, settles the promise, then waits on a counter or a controller state
 * that changes once the suspended coroutine has gone on. Small fixtures tie one controller to one
 * services object, and builder functions make replies with predictable names and counts. Cover
 * refreshes run on a fake clock, while promise replies need the real event loop.
 */
#include "presentation/screens/library/library_category_tab_controller.h"
#include "presentation/screens/library/library_overview_controller.h"
#include "presentation/screens/library/library_page_services.h"
#include "presentation/screens/library/library_rows.h"
#include "presentation/widgets/library/library_song_actions_controller.h"
#include "fake_library_song_actions.h"
#include "fake_clock.h"
#include <QAbstractItemModelTester>
#include "presentation/screens/library/music_management_controller.h"
#include "presentation/screens/library/recently_added_list_controller.h"
#include "presentation/screens/library/song_format_filter_controller.h"
#include "presentation/screens/library/songs_tab_controller.h"
#include <QCoroFuture>
#include <QCoroTimer>
#include <QTimer>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
using OverviewResult = ApiResult<MusicLibraryOverviewResponse>;
using FirstSongResult = ApiResult<std::optional<MusicModel>>;
using MusicPageResult = ApiResult<MusicResponse>;

// One recorded song page request: the arguments as the tab passed them, the token that later shows
// whether the tab cancelled it, and the promise its coroutine is suspended on. The promise is
// shared because this record and the coroutine both hold it.
struct PageAsk {
    int page;
    int pageSize;
    QString sortType;
    QString format;
    CancelToken token;
    std::shared_ptr<QPromise<MusicPageResult>> promise;
};

using AlbumsResult = ApiResult<AlbumListResponse>;
using ArtistsResult = ApiResult<ArtistListResponse>;

// One recorded album or artist page request. Just one of the two promises is set, the other is
// null, so the non-null one also tells which kind the tab asked for.
struct CategoryAsk {
    int page;
    int pageSize;
    bool pagingVersion;
    CancelToken token;
    std::shared_ptr<QPromise<AlbumsResult>> albums;
    std::shared_ptr<QPromise<ArtistsResult>> artists;
};

// Services whose answers the test gives, in the order it chooses.
class ScriptedLibraryServices final : public LibraryPageServices {
public:
    // The serial and the key describe the same player, the key being the serial in lower case.
    // switchDevice keeps the two in step and signals the change; a test that sets the key alone
    // gets another player without any signal.
    std::optional<QString> sn = QStringLiteral("SN-A");
    QString key = QStringLiteral("sn-a");
    // Read for each connection question, and overwritten by ensurePrimaryControl with the outcome
    // of a connection attempt.
    bool primary = true;
    // One promise per request, in the order asked. Settled promises stay in the list, so its size
    // is the number of requests made so far and last() is the newest.
    QList<std::shared_ptr<QPromise<OverviewResult>>> overviews;
    QList<std::shared_ptr<QPromise<FirstSongResult>>> firstSongs;
    QList<MusicModel> played;
    // Counts replies whose coroutine has resumed, not promises settled. A finished future wakes
    // its waiter through the event loop, so a check made right after answer() would come too
    // early; waiting for this number avoids that.
    int answeredOverviews = 0;

    std::optional<QString> currentDeviceSn() override { return sn; }
    QString currentDeviceKey() const override { return key; }
    bool isPrimaryControlAvailable() const override { return primary; }
    // While the player connects: settled by the test (true: it connected).
    std::shared_ptr<QPromise<bool>> connecting;
    // When connected it answers at once. Otherwise it publishes a fresh promise in connecting
    // before it suspends, so a test can wait for that pointer to be set and then settle it; the
    // result becomes the new connection state as well as the answer.
    QCoro::Task<bool> ensurePrimaryControl() override {
        if (primary) co_return true;
        connecting = std::make_shared<QPromise<bool>>();
        connecting->start();
        primary = co_await connecting->future();
        co_return primary;
    }
    // The promise is listed before the coroutine suspends, so the request can be seen as soon as
    // the controller's call returns, with no event loop turn in between. The same pattern serves
    // the other promise-backed requests below.
    QCoro::Task<OverviewResult> libraryOverview() override {
        auto promise = std::make_shared<QPromise<OverviewResult>>();
        promise->start();
        overviews << promise;
        OverviewResult result = co_await promise->future();
        ++answeredOverviews;
        co_return result;
    }
    // Has no counter of its own: tests that answer it wait for the controller's loading state to
    // end instead.
    QCoro::Task<FirstSongResult> libraryFirstSong(QString) override {
        auto promise = std::make_shared<QPromise<FirstSongResult>>();
        promise->start();
        firstSongs << promise;
        co_return co_await promise->future();
    }
    // Answers without suspending, with whatever playAnswer holds at that moment, so a test must
    // set a refusal before it starts the playback.
    QCoro::Task<Outcome<>> playLibraryFrom(MusicModel pageSong) override {
        played << pageSong;
        co_return playAnswer;
    }
    Outcome<> playAnswer = Outcome<>::success();
    Outcome<> shuffleAnswer = Outcome<>::success();
    QStringList shuffles;
    QList<int> modes;
    // Joins the three arguments into one string, path|title|track id, so a test compares a whole
    // call at once.
    QCoro::Task<Outcome<>> shuffleWhenPlaying(QString path, QString title, int trackId) override {
        shuffles << QStringLiteral("%1|%2|%3").arg(path, title).arg(trackId);
        co_return shuffleAnswer;
    }
    // Records the mode the controller wants shown. An empty list therefore proves that it never
    // announced one.
    void showPlayMode(int mode) override { modes << mode; }
    QList<PageAsk> pages;
    int answeredPages = 0;
    int answeredPlays = 0;
    // Each tap keeps its song together with its own promise, so two plays can be settled in the
    // reverse of the order they were started.
    QList<std::pair<MusicModel, std::shared_ptr<QPromise<Outcome<>>>>> songPlays;
    // The promise is not tied to the token: a request the tab has cancelled stays open until the
    // test answers it. That is what lets a test deliver a late reply to a request that was given
    // up.
    QCoro::Task<MusicPageResult> musicListPage(int page, int pageSize, QString sortType, QString format,
                                          CancelToken token) override {
        auto promise = std::make_shared<QPromise<MusicPageResult>>();
        promise->start();
        pages << PageAsk{page, pageSize, sortType, format, token, promise};
        MusicPageResult result = co_await promise->future();
        ++answeredPages;
        co_return result;
    }
    QCoro::Task<Outcome<>> playSong(MusicModel pageSong) override {
        auto promise = std::make_shared<QPromise<Outcome<>>>();
        promise->start();
        songPlays << std::pair{pageSong, promise};
        Outcome<> result = co_await promise->future();
        ++answeredPlays;
        co_return result;
    }
    ApiResult<QList<DeviceAudioFormatCategory>> formats;
    QCoro::Task<ApiResult<QList<DeviceAudioFormatCategory>>> audioFormatCategories() override { co_return formats; }
    // None: the capabilities probe failed.
    std::optional<bool> letterPaging = true;
    QList<CategoryAsk> categoryPages;
    int answeredCategoryPages = 0;
    QCoro::Task<std::optional<bool>> categoryPagingSupported() override { co_return letterPaging; }
    // Shares the request list and the counter with artistPage, so a test counts category requests
    // the same way for both kinds.
    QCoro::Task<AlbumsResult> albumPage(int page, int pageSize, bool pagingVersion, CancelToken token) override {
        auto promise = std::make_shared<QPromise<AlbumsResult>>();
        promise->start();
        categoryPages << CategoryAsk{page, pageSize, pagingVersion, token, promise, nullptr};
        AlbumsResult result = co_await promise->future();
        ++answeredCategoryPages;
        co_return result;
    }
    QCoro::Task<ArtistsResult> artistPage(int page, int pageSize, bool pagingVersion, CancelToken token) override {
        auto promise = std::make_shared<QPromise<ArtistsResult>>();
        promise->start();
        categoryPages << CategoryAsk{page, pageSize, pagingVersion, token, nullptr, promise};
        ArtistsResult result = co_await promise->future();
        ++answeredCategoryPages;
        co_return result;
    }
    QStringList follows;
    bool followAccepted = true;
    // Records the wish as name and flag, for example "Ann:1" to follow and "Ann:0" to unfollow.
    QCoro::Task<Outcome<>> followArtist(QString name, bool follow) override {
        follows << name + (follow ? ":1" : ":0");
        // The player answers on a later turn of the event loop.
        QTimer later;
        // Without this pause the reply would be in before toggleFollow returns, and a refused
        // follow would already have turned back when the test looks for the heart that turned at
        // once.
        later.setSingleShot(true);
        later.start(0);
        co_await later;
        co_return followAccepted ? Outcome<>::success() : Outcome<>::failure(OutcomeKind::Refused);
    }
    // The cover files the cover sync recorded, by song; the page's clock.
    QHash<QString, QString> localCovers;
    // Counts calls, not songs, so a test can tell that several cover batches were joined into one
    // read.
    int coverReads = 0;
    FakeClock clock;
    ScriptedLibraryServices() : LibraryPageServices(clock) {}
    // Fills in a cover path for songs of SN-A that have one recorded and returns the others as
    // they came, in the same order and number. The caller can thus compare old and new row by row.
    QList<MusicModel> withLocalCovers(const QString& deviceSn, const QList<MusicModel>& songs) override {
        ++coverReads;
        QList<MusicModel> out = songs;
        for (MusicModel& song : out)
            if (deviceSn == u"SN-A" && localCovers.contains(song.playbackIdentity()))
                song.localPath = localCovers.value(song.playbackIdentity());
        return out;
    }
    // Timers made here follow the fake clock, so a waiting window passes by calling advance() and
    // takes no real time.
    std::unique_ptr<ClockTimer> createTimer(QObject* parent) override { return clock.createTimer(parent); }
    // The serial and the key change before the signal goes out, so a slot that asks the services
    // during the signal already gets the new player.
    void switchDevice(const QString& serial) {
        sn = serial;
        key = serial.toLower();
        emit deviceChanged();
    }

    // The result is added first and finish() then releases the waiting coroutine, so a promise can
    // be settled once. T is deduced from both arguments and must match exactly, which is why
    // callers wrap a Failure in Outcome<> before passing it.
    template <class T>
    static void answer(const std::shared_ptr<QPromise<T>>& promise, T value) {
        promise->addResult(std::move(value));
        promise->finish();
    }
};

// The number goes into the name, title and path: 42 gives "Song 42" at "/music/42.flac". The same
// number builds an equal song every time, so tests rebuild a song to get the path or identity they
// expect.
MusicModel pageSong(int i) {
    MusicModel m;
    m.name = QStringLiteral("song %1.flac").arg(i);
    m.title = QStringLiteral("Song %1").arg(i);
    m.path = QStringLiteral("/music/%1.flac").arg(i);
    return m;
}

// Derives the other counts from the songs by integer division: 500 songs give 50 albums, 16
// artists and 2 sources, while 0 songs give 0 throughout. The request itself succeeds whatever the
// code is; a code of -1 makes it a delivered reply that reports a failure.
OverviewResult overview(qint64 songs, int recentSongs = 0, qint64 code = 200) {
    MusicLibraryOverviewResponse r;
    r.code = code;
    r.message = code == -1 ? QStringLiteral("获取音乐库概览失败") : QStringLiteral("success");
    r.data.songCount = songs;
    r.data.albumCount = songs / 10;
    r.data.artistCount = songs / 30;
    r.data.sourceCount = songs > 0 ? 2 : 0;
    for (int i = 0; i < recentSongs; ++i) r.data.recentSongs << pageSong(i);
    return OverviewResult::success(r);
}

// An artist page of the given names; `total`/`offset`/`hasMore` as the device sends them.
ArtistsResult artistPage(const QStringList& names, std::optional<qint64> total = std::nullopt,
                         std::optional<qint64> offset = std::nullopt, std::optional<bool> hasMore = std::nullopt) {
    ArtistListResponse r;
    r.code = 200;
    r.message = QStringLiteral("success");
    for (const QString& name : names) {
        ArtistItem a;
        a.name = name;
        r.data << a;
    }
    // Left out, the three figures stay unset, as from a device that sends none, and the tab has to
    // judge by the number of entries whether more follow.
    r.total = total;
    r.offset = offset;
    r.hasMore = hasMore;
    return ArtistsResult::success(r);
}
// Numbers the names from first on: ("name ", 100, 100) gives "name 100" to "name 199".
QStringList names(const QString& stem, int count, int first = 0) {
    QStringList out;
    for (int i = first; i < first + count; ++i) out << stem + QString::number(i);
    return out;
}

// The texts of the four counts while no load has succeeded yet.
const QStringList kDashes{"--", "--", "--", "--"};

// A device page of `count` songs numbered from `first`.
MusicPageResult songPage(int count, int first = 0, std::optional<QString> sortType = std::nullopt) {
    // Songs are numbered from first, so songPage(199, 200) holds songs 200 to 398 and continues a
    // full first page without overlap. The sort is what the device reports having used, not what
    // was asked.
    MusicResponse r;
    r.code = 1;
    r.message = QStringLiteral("success");
    for (int i = 0; i < count; ++i) r.data << pageSong(first + i);
    r.sortType = sortType;
    return MusicPageResult::success(r);
}
}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// ending in _data. The fixtures below are plain structs built anew inside each test, so no
// request, reply or count carries over.
class TestLibraryPageControllers : public QObject {
    Q_OBJECT

    struct Overview {
        // Declared before the controller and so destroyed after it, since the controller is handed
        // a pointer to it. The other fixtures keep the same order.
        ScriptedLibraryServices services;
        LibraryOverviewController controller;
        Overview() { controller.setServices(&services); }
        // Answers the newest load with `reply` and a first pageSong.
        void answerLoad(OverviewResult reply, FirstSongResult first = FirstSongResult::success(pageSong(0))) {
            // Needs a load that has already asked, as last() must not be called on an empty list.
            // Each load adds one entry to both lists, so the two newest promises belong to the
            // same load.
            ScriptedLibraryServices::answer(services.overviews.last(), std::move(reply));
            ScriptedLibraryServices::answer(services.firstSongs.last(), std::move(first));
        }
        // Runs the event loop until the load is over and gives false after 5 seconds, which the
        // callers turn into a test failure rather than a hang.
        bool loadEnded() { return QTest::qWaitFor([&] { return !controller.isLoading(); }, 5000); }
    };

    struct Songs {
        ScriptedLibraryServices services;
        SongsTabController tab;
        // An active tab has asked for its first page by the time this returns, so the services'
        // state must suit that request already. Pass false to change the services first and
        // activate the tab later.
        explicit Songs(bool active = true) {
            tab.setServices(&services);
            tab.setDeviceSn(QStringLiteral("SN-A"));
            tab.setActive(active);
            tab.start();
        }
        // Answers the newest page request and waits until the list has taken it.
        bool answer(MusicPageResult reply) { return answerAt(int(services.pages.size()) - 1, std::move(reply)); }
        // The counter is read before the promise is settled, so the wait ends with the reply that
        // this call delivers. Comparing with the earlier count instead of the index lets requests
        // be answered in any order.
        bool answerAt(int index, MusicPageResult reply) {
            const int answered = services.answeredPages;
            ScriptedLibraryServices::answer(services.pages.at(index).promise, std::move(reply));
            return QTest::qWaitFor([&] { return services.answeredPages > answered; }, 5000);
        }
    };

    struct Category {
        ScriptedLibraryServices services;
        LibraryCategoryTabController tab;
        // The paging answer is set before the tab starts because the tab's first request depends
        // on it. Tests wait with asked(1) before they touch that request.
        explicit Category(bool letterPaging, LibraryCategoryTabController::Kind kind = LibraryCategoryTabController::Kind::Artists) {
            services.letterPaging = letterPaging;
            tab.setKind(kind);
            tab.setServices(&services);
            tab.setDeviceSn(QStringLiteral("SN-A"));
            tab.setActive(true);
            tab.start();
        }
        // Every ask ends while the tab is still there.
        ~Category() {
            // This body runs before the members are destroyed, so the tab and the services are
            // both alive. Requests still open are failed as cancelled, and the wait below lets
            // their coroutines finish; left suspended, they would outlive the objects they work
            // on.
            const auto gone = ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("test over"));
            for (const CategoryAsk& ask : services.categoryPages) {
                // A request the test has already answered is passed over, since a finished promise
                // takes no further result.
                if (ask.albums && !ask.albums->future().isFinished())
                    ScriptedLibraryServices::answer(ask.albums, AlbumsResult::failure(gone));
                if (ask.artists && !ask.artists->future().isFinished())
                    ScriptedLibraryServices::answer(ask.artists, ArtistsResult::failure(gone));
            }
            (void)QTest::qWaitFor([&] { return services.answeredCategoryPages == services.categoryPages.size(); }, 5000);
        }
        // Waits for the exact number, so a surplus request that was already made lets it time out
        // and fail the test.
        bool asked(int pages) { return QTest::qWaitFor([&] { return services.categoryPages.size() == pages; }, 5000); }
        // Answers the newest artist page and waits until the list has taken it.
        bool answer(ArtistsResult reply) {
            // For artist tabs: on an albums tab the newest request holds a null artists promise.
            const int answered = services.answeredCategoryPages;
            ScriptedLibraryServices::answer(services.categoryPages.last().artists, std::move(reply));
            return QTest::qWaitFor([&] { return services.answeredCategoryPages > answered; }, 5000);
        }
        QStringList shownNames() const {
            QStringList out;
            for (int i = 0; i < tab.model()->rowCount(); ++i) out << tab.model()->rowAt(i).value("name").toString();
            return out;
        }
    };

private slots:
    // The overview's recent song columns: side by side when all fit; else whole ones and the
    // next one's covers (64: the spacing, a row's insets and its cover).
    void recentColumnsFitTheStrip_data() {
        QTest::addColumn<qreal>("strip");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("width");
        // Three columns have two gaps of 8 between them: (1408 - 16) / 3 = 464 each.
        QTest::newRow("wide: the three side by side") << 1408.0 << 3 << (1408.0 - 16) / 3;
        // Three columns would be (1000 - 16) / 3 = 328 wide, which is too narrow here. Two whole
        // ones share the strip less the 64 for the next covers and one gap: 928 / 2 = 464.
        QTest::newRow("two of three fit") << 1000.0 << 3 << (1000.0 - 64 - 8) / 2;
        QTest::newRow("narrowest window: one and the next one's covers") << 688.0 << 3 << 688.0 - 64;
        // 324 is narrower than the 328 turned down above, yet one column is the least there can
        // be, so it is taken.
        QTest::newRow("phone: one, never less") << 388.0 << 3 << 388.0 - 64;
        QTest::newRow("one column fills the strip") << 688.0 << 1 << 688.0;
    }
    void recentColumnsFitTheStrip() {
        QFETCH(qreal, strip);
        QFETCH(int, columns);
        QFETCH(qreal, width);
        QCOMPARE(LibraryOverviewController::recentColumnWidth(strip, columns), width);
    }

    // The tabs are numbered 0 to 5. An index outside that range opens the nearer end: -3 gives 0
    // and 9 gives 5.
    void initialTabIndexIsClamped_data() {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("shown");
        QTest::newRow("below") << -3 << 0;
        QTest::newRow("overview") << 0 << 0;
        QTest::newRow("albums") << 2 << 2;
        QTest::newRow("sources") << 5 << 5;
        QTest::newRow("above") << 9 << 5;
    }
    void initialTabIndexIsClamped() {
        QFETCH(int, given);
        QFETCH(int, shown);
        MusicManagementController page;
        page.setInitialTabIndex(given);
        QCOMPARE(page.currentTabIndex(), shown);
    }

    // The texts follow the tab order: the overview, which shows no number, then songs, albums,
    // artists, genres and sources. The overview's reply carries four of them, which is why the
    // genres entry stays at 0 throughout.
    void titleCountsWaitForTheOverview() {
        MusicManagementController page;
        QSignalSpy counts(&page, &MusicManagementController::countsChanged);
        // Genres count from 0; the others are unknown.
        QCOMPARE(page.countTexts(), QStringList({"", "--", "--", "--", "0", "--"}));
        QVERIFY(page.totalSongCount().isNull());
        page.takeOverviewCounts(500, 50, 17, 2);
        QCOMPARE(page.countTexts(), QStringList({"", "500", "50", "17", "0", "2"}));
        QCOMPARE(page.totalSongCount().toLongLong(), 500);
        // The same four numbers again: the page must not signal a change, so the spy still holds
        // one entry.
        page.takeOverviewCounts(500, 50, 17, 2);
        QCOMPARE(counts.size(), 1);
        // A filtered songs tab counts against no library total.
        page.setSongFormatFilter(QStringLiteral("FLAC"));
        QVERIFY(page.totalSongCount().isNull());
        page.setSongFormatFilter(QString());
        QCOMPARE(page.totalSongCount().toLongLong(), 500);
    }

    void tabsAndBack() {
        MusicManagementController page;
        page.setInitialTabIndex(2);
        // The spy is created after the initial index is set and so sees selectTab alone; choosing
        // the tab already shown emits nothing.
        QSignalSpy tabs(&page, &MusicManagementController::currentTabIndexChanged);
        page.selectTab(2);
        QCOMPARE(tabs.size(), 0);
        QCOMPARE(page.handleBack(), MusicManagementController::BackAction::ShowOverview);
        QCOMPARE(page.currentTabIndex(), 0);
        // Coming back to the overview reloads it, once.
        QCOMPARE(page.overviewRefreshCounter(), 1);
        // From the overview, back leaves the page: the tab does not move and the answer is Pop,
        // for the caller to act on.
        QCOMPARE(page.handleBack(), MusicManagementController::BackAction::Pop);
        QCOMPARE(page.currentTabIndex(), 0);
        page.selectTab(1);
        page.selectTab(3);
        // Moving between two other tabs leaves the overview's counter alone; arriving at the
        // overview raises it, here from 1 to 2. The counter for the other tabs does not react to
        // tab changes at all.
        QCOMPARE(page.overviewRefreshCounter(), 1);
        page.selectTab(0);
        QCOMPARE(page.overviewRefreshCounter(), 2);
        QCOMPARE(page.refreshCounter(), 0);
    }

    void anotherPlayerReloadsTheTabs() {
        ScriptedLibraryServices services;
        MusicManagementController page;
        page.setServices(&services);
        page.initialize();
        QCOMPARE(page.deviceSn(), QString("SN-A"));
        QCOMPARE(page.refreshCounter(), 0);
        // The same player reporting again changes nothing.
        emit services.deviceChanged();
        QCOMPARE(page.refreshCounter(), 0);
        // The page takes the new serial inside the signal, so the checks need no wait. Both
        // counters go up by one, the overview's and that of the other tabs.
        services.switchDevice(QStringLiteral("SN-B"));
        QCOMPARE(page.deviceSn(), QString("SN-B"));
        QCOMPARE(page.refreshCounter(), 1);
        QCOMPARE(page.overviewRefreshCounter(), 1);
    }

    void backendSongSort_data() {
        QTest::addColumn<QString>("sortId");
        QTest::addColumn<QString>("device");
        QTest::newRow("A-Z") << "nameAZ" << "NAME_ASC";
        QTest::newRow("Z-A") << "nameZA" << "NAME_DESC";
        QTest::newRow("oldest") << "addedTimeAsc" << "CREATED_ASC";
        QTest::newRow("newest") << "addedTimeDesc" << "CREATED_DESC";
        // An id outside the four known ones gives an empty text, the same a tab without a chosen
        // sort sends with its request.
        QTest::newRow("unknown") << "size" << "";
    }
    void backendSongSort() {
        QFETCH(QString, sortId);
        QFETCH(QString, device);
        QCOMPARE(MusicManagementController::backendSongSort(sortId), device);
    }

    // A load that does not succeed never shows counts: 0 would read as an empty library.
    void countsShowDashesUntilALoadSucceeds_data() {
        // The number picks the one thing that goes wrong in the test body; the rest of the load
        // succeeds, so each row shows that this single failure is enough to keep the dashes.
        QTest::addColumn<int>("failure");
        QTest::newRow("overview request failed") << 0;
        QTest::newRow("overview answered -1") << 1;
        QTest::newRow("first song failed") << 2;
        QTest::newRow("player switched meanwhile") << 3;
    }
    void countsShowDashesUntilALoadSucceeds() {
        QFETCH(int, failure);
        Overview o;
        QSignalSpy loaded(&o.controller, &LibraryOverviewController::overviewLoaded);
        o.controller.load();
        QCOMPARE(o.controller.statTexts(), kDashes);
        QCOMPARE(o.services.overviews.size(), 1);
        QCOMPARE(o.services.firstSongs.size(), 1);  // both at once
        const FirstSongResult first = failure == 2 ? FirstSongResult::failure(ApiError::make(ApiError::Kind::Other, "db"))
                                                   : FirstSongResult::success(pageSong(0));
        // The key changes while the load is open and no signal is sent. The load itself has to
        // notice, when its answers arrive, that the player is no longer the one it asked.
        if (failure == 3) o.services.key = QStringLiteral("sn-b");
        o.answerLoad(failure == 0   ? OverviewResult::failure(ApiError::make(ApiError::Kind::Other, "down"))
                     : failure == 1 ? overview(500, 0, -1)
                                    : overview(500),
                     first);
        QVERIFY(o.loadEnded());
        QCOMPARE(o.controller.statTexts(), kDashes);
        // A failed load must not pass for an empty library either, and the page is not told of any
        // counts.
        QVERIFY(!o.controller.showsEmptyView());
        QCOMPARE(loaded.size(), 0);

        // The next load that succeeds shows the numbers and tells the page.
        o.controller.load();
        QVERIFY(o.controller.isLoading());
        o.answerLoad(overview(500));
        QVERIFY(o.loadEnded());
        QCOMPARE(o.controller.statTexts(), QStringList({"500", "50", "16", "2"}));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toDouble(), 500.0);
    }

    void aReloadKeepsTheLastGoodNumbers() {
        Overview o;
        o.controller.load();
        o.answerLoad(overview(500));
        QVERIFY(o.loadEnded());
        o.controller.load();
        // Checked while the reload is still open: the old numbers do not give way to dashes in
        // between, and a failed reply leaves them in place too.
        QCOMPARE(o.controller.statTexts(), QStringList({"500", "50", "16", "2"}));
        o.answerLoad(OverviewResult::failure(ApiError::make(ApiError::Kind::Other, "down")));
        QVERIFY(o.loadEnded());
        QCOMPARE(o.controller.statTexts(), QStringList({"500", "50", "16", "2"}));
    }

    void triggersJoinTheRunningLoad() {
        Overview o;
        o.controller.load();
        o.controller.load();
        // A changed counter asks for a load just as load() does, but while one is running it
        // starts no second request. After that load has ended, the next change starts a new one.
        o.controller.setRefreshCounter(1);
        QCOMPARE(o.services.overviews.size(), 1);
        o.answerLoad(overview(3));
        QVERIFY(o.loadEnded());
        o.controller.setRefreshCounter(2);
        QCOMPARE(o.services.overviews.size(), 2);
    }

    void anEmptyLibraryShowsNoMusic() {
        Overview o;
        o.controller.load();
        // A first song that succeeds with no value means there is no song, not that the request
        // failed. So the zeros are real here and may be shown.
        o.answerLoad(overview(0), FirstSongResult::success(std::nullopt));
        QVERIFY(o.loadEnded());
        QVERIFY(o.controller.showsEmptyView());
        QCOMPARE(o.controller.statTexts(), QStringList({"0", "0", "0", "0"}));
    }

    void recentSongsFillColumnsOfThree_data() {
        QTest::addColumn<int>("recent");
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("seven") << 7 << QList<int>{3, 3, 1};
        // The strip stops at three full columns, 9 of the 25 songs; the rest are reached through
        // allRecentSongs.
        QTest::newRow("twenty-five") << 25 << QList<int>{3, 3, 3};
    }
    void recentSongsFillColumnsOfThree() {
        QFETCH(int, recent);
        QFETCH(QList<int>, columns);
        Overview o;
        o.controller.load();
        o.answerLoad(overview(100, recent));
        QVERIFY(o.loadEnded());
        QList<int> sizes;
        for (const QVariant& column : o.controller.recentSongColumns()) sizes << int(column.toList().size());
        QCOMPARE(sizes, columns);
        // The list screen gets the whole list, not what the strip shows.
        QCOMPARE(o.controller.allRecentSongs().size(), recent);
    }

    void playAllOnlyFromACurrentOverview() {
        Overview o;
        QSignalSpy tabs(&o.controller, &LibraryOverviewController::navigateToTab);
        QSignalSpy toasts(&o.controller, &LibraryOverviewController::toastRequested);
        o.controller.load();
        // Nothing read yet: the songs tab instead.
        o.controller.playLibrary();
        QCOMPARE(tabs.size(), 1);
        QCOMPARE(tabs.first().first().toInt(), 1);
        o.answerLoad(overview(500), FirstSongResult::success(pageSong(42)));
        QVERIFY(o.loadEnded());

        // The overview stays loaded and the connection alone is gone: a toast tells so and nothing
        // is sent to the player.
        o.services.primary = false;
        o.controller.playLibrary();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), QString("deviceNotConnectedError"));
        QVERIFY(o.services.played.isEmpty());

        o.services.primary = true;
        o.controller.playLibrary();
        // Playback starts in a coroutine, so the test waits for the starting state to end before
        // it counts the plays.
        QTRY_VERIFY(!o.controller.isStartingPlayback());
        QCOMPARE(o.services.played.size(), 1);
        QCOMPARE(o.services.played.first().path, pageSong(42).path);

        // Another player since the last load: the songs tab again, no play.
        o.services.key = QStringLiteral("sn-b");
        o.controller.playLibrary();
        // The first song that was read belongs to the player with the key sn-a. With sn-b current
        // it must not be started there, so the number of plays stays at 1.
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(o.services.played.size(), 1);
    }

    // Shuffle plays the library from its first pageSong, then asks for play mode 3
    // once the player plays it; Play All never touches the mode.
    void shufflePlaysTheLibraryThenSetsTheMode_data() {
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<bool>("played");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<int>("shuffles");
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<QStringList>("toasts");
        // The modes column lists what showPlayMode received. The 3 is announced after the player
        // accepted the switch, not when it was asked for, so a refused switch leaves the list
        // empty although the play itself was accepted.
        QTest::newRow("shuffled") << true << true << true << 1 << QList<int>{3} << QStringList{};
        QTest::newRow("the mode refused") << true << true << false << 1 << QList<int>{}
                                          << QStringList{"playModeSwitchFailed"};
        // A refused play ends the sequence: the shuffle request is never made, hence 0 shuffles,
        // and the one toast is about the play.
        QTest::newRow("the play refused") << true << false << true << 0 << QList<int>{} << QStringList{"playFailed"};
        QTest::newRow("play all") << false << true << true << 0 << QList<int>{} << QStringList{};
    }
    void shufflePlaysTheLibraryThenSetsTheMode() {
        QFETCH(bool, shuffle);
        QFETCH(bool, played);
        QFETCH(bool, switched);
        Overview o;
        QSignalSpy toasts(&o.controller, &LibraryOverviewController::toastRequested);
        o.controller.load();
        o.answerLoad(overview(500), FirstSongResult::success(pageSong(42)));
        QVERIFY(o.loadEnded());
        if (!played) o.services.playAnswer = Outcome<>::failure(OutcomeKind::Refused);
        if (!switched) o.services.shuffleAnswer = Outcome<>::failure(OutcomeKind::Failed);
        o.controller.playLibrary(shuffle);
        QTRY_VERIFY(!o.controller.isStartingPlayback());
        QCOMPARE(o.services.played.size(), 1);
        QCOMPARE(o.services.played.first().path, pageSong(42).path);
        // QTEST fetches the named column itself and compares with it, so the columns shuffles,
        // modes and toasts need no QFETCH above.
        QTEST(int(o.services.shuffles.size()), "shuffles");
        if (!o.services.shuffles.isEmpty())
            QCOMPARE(o.services.shuffles.first(), pageSong(42).path + "|" + pageSong(42).displayTitle() + "|0");
        QTEST(o.services.modes, "modes");
        QStringList keys;
        for (const auto& t : toasts) keys << t.at(0).toString();
        QTEST(keys, "toasts");
    }

    // The scrollbar spans the library's total while pages remain, not the rows loaded.
    void scrollbarSpansTheLibrary_data() {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<QVariant>("total");
        QTest::addColumn<int>("rows");
        // While pages remain and the total is known, the span is the larger of the total and the
        // loaded rows: 20,000 against 200 gives 20,000, and 300 against 400 gives 400. Without a
        // total, or with nothing left to load, the loaded rows count.
        QTest::newRow("one page of 20,000") << 200 << true << QVariant(20'000) << 20'000;
        QTest::newRow("total unknown") << 200 << true << QVariant() << 200;
        QTest::newRow("all loaded") << 180 << false << QVariant(20'000) << 180;
        QTest::newRow("a total below the rows") << 400 << true << QVariant(300) << 400;
    }
    void scrollbarSpansTheLibrary() {
        QFETCH(int, loaded);
        QFETCH(bool, hasMore);
        QFETCH(QVariant, total);
        QTEST(SongsTabController::scrollSpanRows(loaded, hasMore, total), "rows");
    }

    // A refresh drops the selection: the rows it names may be gone after the reload.
    void refreshClearsTheSelection() {
        Songs s;
        SongSelectionController selection;
        s.tab.setSelection(&selection);
        QVERIFY(s.answer(songPage(3, 0)));
        s.tab.toggleSelection(1);
        QVERIFY(selection.selectionMode());
        QVERIFY(selection.isSelected(pageSong(1).playbackIdentity()));
        // The new request is left unanswered before the checks: the selection goes as soon as the
        // refresh starts, not when its rows arrive.
        s.tab.refresh();
        QVERIFY(!selection.selectionMode());
        QVERIFY(!selection.isSelected(pageSong(1).playbackIdentity()));
    }

    // A tab opened while the player still connects waits for it: it loads once
    // connected, and only a connection that fails shows the error.
    void aTabOpenedWhileConnectingWaitsForTheConnection_data() {
        QTest::addColumn<bool>("connects");
        QTest::newRow("connects") << true;
        QTest::newRow("does not connect") << false;
    }
    void aTabOpenedWhileConnectingWaitsForTheConnection() {
        QFETCH(bool, connects);
        // Built inactive so that the connection can be taken away before the tab asks for
        // anything; an active fixture would have requested its first page already.
        Songs s(false);
        s.services.primary = false;
        s.tab.setActive(true);
        QTRY_VERIFY(s.services.connecting);
        QCOMPARE(s.tab.contentState(), SongsTabController::ContentState::Loading);
        // No page is requested before the connection is settled, and the tab shows that it is
        // loading instead of an error.
        QVERIFY(s.services.pages.isEmpty());
        s.services.connecting->addResult(connects);
        s.services.connecting->finish();
        if (!connects) {
            QTRY_COMPARE(s.tab.contentState(), SongsTabController::ContentState::Error);
            QCOMPARE(s.tab.errorText(), QString("pleaseConnectDeviceFirst"));
            QVERIFY(s.services.pages.isEmpty());
            return;
        }
        QTRY_COMPARE(s.services.pages.size(), 1);
        QVERIFY(s.answer(songPage(3)));
        QCOMPARE(s.tab.contentState(), SongsTabController::ContentState::Content);
        QCOMPARE(s.tab.errorText(), QString());
    }

    // While the cover sync runs, the loaded rows take their new cover files in
    // place: once per 2 s window, at once when the run ends, and only where a
    // file changed; no page is asked again and nothing loads, moves or resets.
    void aCoverSyncSwapsInLocalCoversQuietly() {
        Songs s;
        QVERIFY(s.answer(songPage(3)));
        // Checks the model's structure and signals during the whole test and reports a violation
        // as a failure of this test.
        QAbstractItemModelTester tester(s.tab.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(s.tab.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(s.tab.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(s.tab.model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(s.tab.model(), &QAbstractItemModel::dataChanged);
        const auto localPathAt = [&](int row) { return s.tab.model()->rowAt(row).value("localPath").toString(); };

        s.services.localCovers.insert(pageSong(1).playbackIdentity(), "/covers/1.jpg");
        emit s.services.coverBatchSynced();
        // The first batch opens the window and the second one, 1000 ms later, does not start it
        // anew: at 1000 + 999 = 1999 ms nothing has been read, and the next millisecond brings the
        // one read for both.
        s.services.clock.advance(1000);
        emit s.services.coverBatchSynced();  // within the window: nothing more
        s.services.clock.advance(999);
        QCOMPARE(s.services.coverReads, 0);
        s.services.clock.advance(1);
        QCOMPARE(s.services.coverReads, 1);
        QCOMPARE(localPathAt(1), QString("/covers/1.jpg"));
        // The record handed to song actions must change along with the model row, or an action
        // would still work with the song as it was before the cover came.
        QCOMPARE(s.tab.songRecord(1).value("localPath").toString(), QString("/covers/1.jpg"));
        QCOMPARE(localPathAt(0), QString());
        QCOMPARE(changed.count(), 1);

        // The end of the run reads at once and ends the pending window.
        s.services.localCovers.insert(pageSong(2).playbackIdentity(), "/covers/2.jpg");
        emit s.services.coverBatchSynced();
        emit s.services.coverSyncFinished();
        QCOMPARE(s.services.coverReads, 2);
        QCOMPARE(localPathAt(2), QString("/covers/2.jpg"));
        // A whole window passes after the end of the run. Had the window opened by the last batch
        // survived, a third read would come here.
        s.services.clock.advance(SongsTabController::kCoverRefreshMs);
        QCOMPARE(s.services.coverReads, 2);

        // Nothing new: nothing rewritten.
        changed.clear();
        emit s.services.coverSyncFinished();
        // The covers are read again, but the result equals what the rows hold, so no row is
        // written and no dataChanged goes out.
        QCOMPARE(s.services.coverReads, 3);
        QCOMPARE(changed.count(), 0);

        QCOMPARE(s.services.pages.size(), 1);
        QCOMPARE(resets.count() + inserted.count() + removed.count(), 0);
        QCOMPARE(s.tab.contentState(), SongsTabController::ContentState::Content);
        QVERIFY(!s.tab.isLoadingMore());
    }

    void songsPageByPageNeverAhead() {
        Songs s;
        QCOMPARE(s.services.pages.size(), 1);
        QCOMPARE(s.services.pages.first().page, 0);
        QCOMPARE(s.services.pages.first().pageSize, 200);
        QCOMPARE(s.tab.contentState(), SongsTabController::ContentState::Loading);
        // A full page of 200 means that more may follow; the next page is still not requested
        // until the view nears its end.
        QVERIFY(s.answer(songPage(200)));
        QCOMPARE(s.tab.model()->rowCount(), 200);
        QVERIFY(s.tab.hasMore());
        QCOMPARE(s.tab.contentState(), SongsTabController::ContentState::Content);
        // Only the view nearing its end asks, and only once while a page runs.
        QCOMPARE(s.services.pages.size(), 1);
        s.tab.nearEnd();
        s.tab.nearEnd();
        QCOMPARE(s.services.pages.size(), 2);
        QCOMPARE(s.services.pages.last().page, 1);
        QVERIFY(s.tab.isLoadingMore());
        // One song short of a full page: the list ends at 200 + 199 = 399 rows, and a further
        // nearEnd asks nothing.
        QVERIFY(s.answer(songPage(199, 200)));
        QCOMPARE(s.tab.model()->rowCount(), 399);
        QVERIFY(!s.tab.hasMore());
        s.tab.nearEnd();
        QCOMPARE(s.services.pages.size(), 2);
    }

    // Scrolled far down, a long library holds only the pages around the rows
    // shown, and their songs; on the way back a page it let go is asked again
    // and fills its rows in place.
    void aLongListHoldsAWindowOfPagesAndAsksAgainOnTheWayBack() {
        Songs s;
        QVERIFY(s.answer(songPage(200)));
        // 12 pages make 2400 rows. Whatever the scroll position, the model may hold no more than
        // kHeldPages of those pages.
        constexpr int kPages = 12, kRows = kPages * 200, kHeld = SongsTabController::kHeldPages * 200;
        for (int page = 1; page < kPages; ++page) {
            s.tab.showRows(page * 200 - 10, page * 200 - 1);  // the view at the end of the rows loaded
            s.tab.nearEnd();
            QCOMPARE(s.services.pages.last().page, page);
            QVERIFY(s.answer(songPage(200, page * 200)));
            QVERIFY2(s.tab.model()->heldRows() <= kHeld, qPrintable(QString::number(s.tab.model()->heldRows())));
        }
        const PagedListModel* rows = s.tab.model();
        // Letting a page go does not shorten the list: all 2400 rows keep their place, so the
        // scroll position holds. Rows that are not held read as blank, and their song records as
        // empty.
        QCOMPARE(rows->rowCount(), kRows);
        QCOMPARE(rows->heldRows(), kHeld);
        QVERIFY(!rows->isRowHeld(10));
        QCOMPARE(rows->rowAt(10).value("title").toString(), QString());
        QVERIFY(s.tab.songRecord(10).isEmpty());
        QCOMPARE(s.tab.songRecord(kRows - 5).value("title").toString(), QStringLiteral("Song %1").arg(kRows - 5));

        const int asked = int(s.services.pages.size());
        s.tab.showRows(0, 9);
        // The request goes out within showRows itself, so it is visible without a wait.
        QCOMPARE(s.services.pages.size(), asked + 1);
        QCOMPARE(s.services.pages.last().page, 0);
        s.tab.showRows(0, 12);  // more scrolling while it is on its way asks nothing more
        QCOMPARE(s.services.pages.size(), asked + 1);
        QVERIFY(s.answer(songPage(200)));
        QCOMPARE(rows->rowCount(), kRows);
        QCOMPARE(rows->rowAt(10).value("title").toString(), QStringLiteral("Song 10"));
        QCOMPARE(s.tab.songRecord(10).value("title").toString(), QStringLiteral("Song 10"));
        // Then the page next to the view, where the scroll goes next.
        QCOMPARE(s.services.pages.size(), asked + 2);
        QCOMPARE(s.services.pages.last().page, 1);
        QVERIFY(s.answer(songPage(200, 200)));
        QCOMPARE(rows->rowAt(399).value("title").toString(), QStringLiteral("Song 399"));
        // Pages 0 and 1 are now all that is held, 2 x 200 rows. The pages at the far end were let
        // go in turn, so row 2395 is blank again.
        QCOMPARE(rows->heldRows(), 400);
        QVERIFY(!rows->isRowHeld(kRows - 5));
        QVERIFY(s.tab.songRecord(kRows - 5).isEmpty());
        s.tab.showRows(0, 9);
        // Both pages near the view are held, so showing the same rows again asks nothing.
        QCOMPARE(s.services.pages.size(), asked + 2);
    }

    // A batch's favourites show on the loaded rows at once, also in the record the actions read.
    void batchFavouritesMarkTheLoadedRows() {
        Songs s;
        QVERIFY(s.answer(songPage(5)));
        // Song 99 is in the batch but not in the list. It is passed over: no row is added for it
        // and no page is requested.
        s.tab.markFavorites({pageSong(1).playbackIdentity(), pageSong(3).playbackIdentity(), pageSong(99).playbackIdentity()});
        QList<int> marked;
        for (int row = 0; row < 5; ++row)
            if (s.tab.model()->rowAt(row).value("isFavorite").toInt() == 1) marked << row;
        QCOMPARE(marked, (QList<int>{1, 3}));
        QCOMPARE(s.tab.songRecord(3).value("isFavorite").toInt(), 1);
        QCOMPARE(s.tab.model()->rowCount(), 5);
        QCOMPARE(s.services.pages.size(), 1);
    }

    void theDevicesSortIsAdoptedWithoutASecondRequest() {
        Songs s;
        QCOMPARE(s.services.pages.first().sortType, QString());
        QSignalSpy resolved(&s.tab, &SongsTabController::sortTypeResolved);
        // The request carried no sort, so the reply tells which one the device used. NAME_DESC is
        // turned back into the id nameZA, the reverse of what backendSongSort does.
        QVERIFY(s.answer(songPage(20, 0, QStringLiteral("NAME_DESC"))));
        QCOMPARE(resolved.size(), 1);
        QCOMPARE(resolved.first().first().toString(), QString("nameZA"));
        // The page hands the sort back: no reload.
        s.tab.setSortType(QStringLiteral("nameZA"));
        QCOMPARE(s.services.pages.size(), 1);
        // A sort the user picks empties the list and asks again, without the cache.
        s.tab.setSortType(QStringLiteral("addedTimeDesc"));
        QCOMPARE(s.tab.model()->rowCount(), 0);
        QCOMPARE(s.services.pages.size(), 2);
        QCOMPARE(s.services.pages.last().sortType, QString("CREATED_DESC"));
    }

    void theFirstNamePageIsShared() {
        Songs s;
        s.tab.setSortType(QStringLiteral("nameAZ"));
        QVERIFY(s.answer(songPage(200, 0, QStringLiteral("NAME_ASC"))));
        s.tab.nearEnd();
        QVERIFY(s.answer(songPage(200, 200)));
        s.tab.nearEnd();
        QVERIFY(s.answer(songPage(200, 400)));
        QCOMPARE(s.tab.model()->rowCount(), 600);
        // Just the first 200 of the 600 songs loaded are shared; later pages stay with the tab.
        QCOMPARE(s.services.cachedSongs(QStringLiteral("SN-A")).size(), 200);
        // A refresh shows the shared page at once, then asks the player for its first page.
        const int asked = int(s.services.pages.size());
        s.tab.refresh();
        // The list falls back from 600 to 200 rows before any reply has come, which shows that the
        // rows are the shared page.
        QCOMPARE(s.tab.model()->rowCount(), 200);
        QCOMPARE(s.services.pages.size(), asked + 1);
        QCOMPARE(s.services.pages.last().page, 0);

        // A format filter neither reads nor writes the shared page.
        s.tab.setFormatFilter(QStringLiteral("DSF"));
        QCOMPARE(s.tab.model()->rowCount(), 0);
        QCOMPARE(s.services.pages.last().format, QString("DSF"));
        // This page also reports NAME_ASC, so by its sort alone it would qualify for sharing; the
        // filter has to keep it out. Its songs start at 900, so finding song 0 first in the shared
        // page proves that it was not overwritten.
        QVERIFY(s.answer(songPage(3, 900, QStringLiteral("NAME_ASC"))));
        QCOMPARE(s.services.cachedSongs(QStringLiteral("SN-A")).first().path, pageSong(0).path);
    }

    void anotherPlayerDropsTheOldAnswer() {
        Songs s;
        s.tab.setDeviceSn(QStringLiteral("SN-B"));
        QCOMPARE(s.services.pages.size(), 2);
        // The old request is cancelled but still open, so the test can answer it late. Its 200
        // songs must not appear under the new player.
        QVERIFY(s.services.pages.first().token.isCancelled());
        QVERIFY(s.answerAt(0, songPage(200)));
        QCOMPARE(s.tab.model()->rowCount(), 0);
        // The numbers start at 700, so the first row's path shows which of the two replies filled
        // the list.
        QVERIFY(s.answer(songPage(5, 700)));
        QCOMPARE(s.tab.model()->rowCount(), 5);
        QCOMPARE(s.tab.model()->rowAt(0).value("path").toString(), pageSong(700).path);
    }

    void aFailedFirstPageShowsTheError() {
        Songs s;
        // The request succeeds and the reply itself stands for the failure. With its message
        // cleared there is no device text to show, so the tab falls back to a catalogue key and
        // errorIsKey tells the view to look it up.
        MusicResponse failed = MusicResponse::defaultValue();
        failed.message = QString();
        QVERIFY(s.answer(MusicPageResult::success(failed)));
        QCOMPARE(s.tab.contentState(), SongsTabController::ContentState::Error);
        QCOMPARE(s.tab.errorText(), QString("getMusicListFailed"));
        QVERIFY(s.tab.errorIsKey());
        s.tab.refresh();
        QVERIFY(s.answer(songPage(4)));
        QCOMPARE(s.tab.contentState(), SongsTabController::ContentState::Content);
    }

    // Two taps in a row: only the second one's outcome is told.
    void onlyTheNewestTapSpeaks() {
        Songs s;
        QVERIFY(s.answer(songPage(10)));
        QSignalSpy toasts(&s.tab, &SongsTabController::toastRequested);
        s.tab.playRow(1);
        s.tab.playRow(2);
        QCOMPARE(s.services.songPlays.size(), 2);
        QCOMPARE(s.tab.pendingPlayIdentity(), pageSong(2).playbackIdentity());
        // The newer tap is answered first: it clears the pending song and produces the one toast.
        ScriptedLibraryServices::answer(s.services.songPlays.at(1).second, Outcome<>(Failure{OutcomeKind::Refused}));
        QTRY_VERIFY(s.tab.pendingPlayIdentity().isEmpty());
        ScriptedLibraryServices::answer(s.services.songPlays.at(0).second, Outcome<>(Failure{OutcomeKind::Failed}));
        // The older reply must have gone through before the toasts are counted; counted sooner, a
        // second toast would be missed and the check would pass for nothing.
        QTRY_COMPARE(s.services.answeredPlays, 2);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), QString("addFailedCheckConnection"));
    }

    // A filter the player no longer lists falls back to all formats.
    void theFormatSheetKeepsOnlyListedFormats_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("pending");
        QTest::newRow("listed") << "DSF" << "DSF";
        QTest::newRow("gone") << "APE" << "";
        QTest::newRow("all") << "" << "";
    }
    void theFormatSheetKeepsOnlyListedFormats() {
        QFETCH(QString, given);
        QFETCH(QString, pending);
        ScriptedLibraryServices services;
        // The two texts of the second category differ, DSD and DSF. The choice is matched by the
        // second one, so DSF is kept, while APE is found in no category and becomes empty, which
        // stands for all formats.
        services.formats = ApiResult<QList<DeviceAudioFormatCategory>>::success(
            {{QStringLiteral("FLAC"), QStringLiteral("FLAC")}, {QStringLiteral("DSD"), QStringLiteral("DSF")}});
        SongFormatFilterController filter;
        filter.setServices(&services);
        filter.choose(given);
        filter.load();
        QTRY_VERIFY(!filter.isLoading());
        QCOMPARE(filter.categories().size(), 2);
        QCOMPARE(filter.pendingFormat(), pending);
    }

    void aFailedFormatListKeepsTheChoice() {
        ScriptedLibraryServices services;
        services.formats = ApiResult<QList<DeviceAudioFormatCategory>>::failure(ApiError::make(ApiError::Kind::Other, "x"));
        SongFormatFilterController filter;
        filter.setServices(&services);
        filter.choose(QStringLiteral("DSF"));
        filter.load();
        QTRY_VERIFY(filter.loadFailed());
        // A failed load gives no list to check the choice against, so the choice is not dropped.
        QCOMPARE(filter.pendingFormat(), QString("DSF"));
    }

    void aListKeepsItsFirstTwenty() {
        ScriptedLibraryServices services;
        RecentlyAddedListController list;
        list.setServices(&services);
        QVariantList source;
        for (int i = 0; i < 35; ++i) source << QVariantMap{{"title", QStringLiteral("Song %1").arg(i)}};
        list.setSource(source);
        // Of 35 rows the first 20 stay, numbers 0 to 19, and the other 15 are cut off.
        QCOMPARE(list.rows().size(), 20);
        QCOMPARE(list.rows().last().toMap().value("title").toString(), QString("Song 19"));
    }

    // A recent pageSong's heart, in the recently added list and in the overview's
    // strip: it turns at once, stays when the player accepts, and turns back
    // when the player refuses.
    void recentSongHeartsFollowTheSongActions_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void recentSongHeartsFollowTheSongActions() {
        QFETCH(bool, accepted);
        FakeLibrarySongActions actions;
        actions.commandAccepted = accepted;

        ScriptedLibraryServices services;
        RecentlyAddedListController list;
        list.setServices(&services);
        list.setSource(LibraryRows::firstRows(QList<MusicModel>{pageSong(0), pageSong(1), pageSong(2)}, 3, LibraryRows::recentSong));
        LibrarySongActionsController listActions;
        listActions.setActions(&actions);
        // The actions write through the rows object the list gives them, so a changed heart
        // reaches both the shown rows and the song records without a reload.
        listActions.setRows(list.songRows());
        const auto listHeart = [&] { return list.rows().at(1).toMap().value("isFavorite").toInt(); };
        listActions.toggleFavorite(list.songRecord(1));
        // Checked with no event loop turn since the tap: the heart turns before the player has
        // answered.
        QCOMPARE(listHeart(), 1);
        QCOMPARE(list.songRecord(1).value("isFavorite").toInt(), 1);
        QCOMPARE(actions.calls, QStringList{"collect:1|" + pageSong(1).path});
        // Settled: an accepted change reaches the playback state, a refused one only the row.
        QTRY_VERIFY(accepted ? actions.favoriteShown.size() == 1 : listHeart() == 0);
        QCOMPARE(listHeart(), accepted ? 1 : 0);
        QCOMPARE(list.rows().at(0).toMap().value("isFavorite").toInt(), 0);

        Overview o;
        o.controller.load();
        o.answerLoad(overview(10, 3));
        QVERIFY(o.loadEnded());
        LibrarySongActionsController stripActions;
        stripActions.setActions(&actions);
        stripActions.setRows(o.controller.recentSongRows());
        const QString identity = pageSong(2).playbackIdentity();
        const auto stripHeart = [&] {
            // Columns hold three songs, so song 2 is the third entry of the first column.
            return o.controller.recentSongColumns().at(0).toList().at(2).toMap().value("isFavorite").toInt();
        };
        stripActions.toggleFavorite(o.controller.recentSongRecord(identity));
        QCOMPARE(stripHeart(), 1);
        QCOMPARE(o.controller.recentSongRecord(identity).value("isFavorite").toInt(), 1);
        // The same fake actions serve the list and the strip, so the list's call is still in its
        // record: 1 + 1 = 2. The count of favourites shown adds up in the same way below.
        QCOMPARE(actions.calls.size(), 2);
        QTRY_VERIFY(accepted ? actions.favoriteShown.size() == 2 : stripHeart() == 0);
        QCOMPARE(stripHeart(), accepted ? 1 : 0);
    }

    // Overlapping refreshes: the newest request wins, whatever answers last.
    void theNewestRefreshWins() {
        ScriptedLibraryServices services;
        RecentlyAddedListController list;
        list.setServices(&services);
        list.refresh();
        list.refresh();
        QCOMPARE(services.overviews.size(), 2);
        // The second request is answered first, with 3 songs, and that ends the refresh although
        // the first is still open.
        ScriptedLibraryServices::answer(services.overviews.at(1), overview(10, 3));
        QTRY_VERIFY(!list.isRefreshing());
        QCOMPARE(list.rows().size(), 3);
        ScriptedLibraryServices::answer(services.overviews.at(0), overview(10, 5));
        // The wait makes sure that the older reply, with 5 songs, has been delivered; the 3 rows
        // that remain are then proof that it was ignored.
        QTRY_COMPARE(services.answeredOverviews, 2);
        QCOMPARE(list.rows().size(), 3);
    }

    void aFailedRefreshKeepsTheList() {
        ScriptedLibraryServices services;
        RecentlyAddedListController list;
        list.setServices(&services);
        list.setKind(RecentlyAddedListController::Kind::Songs);
        list.setSource({QVariantMap{{"title", "kept"}}});
        QSignalSpy toasts(&list, &RecentlyAddedListController::toastRequested);
        list.refresh();
        // A delivered reply with code -1 counts as a failed refresh: the device's message becomes
        // the toast and the row set before stays.
        ScriptedLibraryServices::answer(services.overviews.last(), overview(0, 0, -1));
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), QString("获取音乐库概览失败"));
        QCOMPARE(list.rows().size(), 1);
    }

    // An artist card's heart: offline it says so and sends nothing; otherwise
    // it turns at once and turns back when the player refuses.
    void artistFollowTurnsAtOnce_data() {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("followed");
        QTest::addColumn<QString>("message");  // a text, or "key:" and a catalogue key
        QTest::newRow("offline") << false << true << QStringList{} << false << QString("设备未连接，请先连接设备");
        QTest::newRow("accepted") << true << true << QStringList{"Ann:1"} << true << QString("key:artistFollowed");
        QTest::newRow("refused") << true << false << QStringList{"Ann:1"} << false << QString("关注操作失败，请检查设备连接");
    }
    void artistFollowTurnsAtOnce() {
        QFETCH(bool, online);
        QFETCH(bool, accepted);
        QFETCH(QStringList, sent);
        QFETCH(bool, followed);
        QFETCH(QString, message);
        Category c(true);
        QVERIFY(c.asked(1));
        QVERIFY(c.answer(artistPage({"Ann", "Bob"})));
        // Changed after the page has loaded, so the connection state affects the follow and not
        // the loading of the list.
        c.services.primary = online;
        c.services.followAccepted = accepted;
        QSignalSpy messages(&c.tab, &LibraryCategoryTabController::messageRequested);
        const auto heart = [&] { return c.tab.model()->rowAt(0).value("followed").toBool(); };
        c.tab.toggleFollow(0);
        // Read right after the tap, before the reply can come: online the heart has already
        // turned, also when the player will refuse; offline it has not moved.
        QCOMPARE(heart(), online);
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(c.services.follows, sent);
        QCOMPARE(heart(), followed);
        // The signal carries a text and a catalogue key. A non-empty key is marked with "key:", so
        // a data row can state which of the two is expected.
        const QString shown = messages.first().at(1).toString().isEmpty() ? messages.first().at(0).toString()
                                                                           : "key:" + messages.first().at(1).toString();
        QCOMPARE(shown, message);
        QVERIFY(!c.tab.model()->rowAt(1).value("followed").toBool());
    }

    // Letter-paging players are asked 200 a page with the paging flag, older ones 500 without it.
    void categoryPagesAskTheProtocolsSize_data() {
        QTest::addColumn<bool>("albums");
        QTest::addColumn<bool>("letterPaging");
        QTest::addColumn<int>("pageSize");
        QTest::newRow("albums, legacy") << true << false << 500;
        QTest::newRow("albums, letter paging") << true << true << 200;
        QTest::newRow("artists, legacy") << false << false << 500;
        QTest::newRow("artists, letter paging") << false << true << 200;
    }
    void categoryPagesAskTheProtocolsSize() {
        QFETCH(bool, albums);
        QFETCH(bool, letterPaging);
        QFETCH(int, pageSize);
        Category c(letterPaging, albums ? LibraryCategoryTabController::Kind::Albums : LibraryCategoryTabController::Kind::Artists);
        QVERIFY(c.asked(1));
        // A copy, not a reference: the request list grows later in the test, and growing may move
        // its entries.
        const CategoryAsk first = c.services.categoryPages.first();
        // The set promise tells the kind of the request; for an artists tab the albums pointer is
        // null.
        QCOMPARE(bool(first.albums), albums);
        QCOMPARE(first.page, 0);
        QCOMPARE(first.pageSize, pageSize);
        QCOMPARE(first.pagingVersion, letterPaging);
        // A full page: the next one only when the view nears the end, then page 1 at the same size.
        QStringList firstNames = names("Name ", pageSize);
        if (albums) {
            AlbumListResponse r;
            r.code = 1;
            for (const QString& name : firstNames) r.data << AlbumItem{.name = name};
            ScriptedLibraryServices::answer(first.albums, AlbumsResult::success(r));
        } else {
            ScriptedLibraryServices::answer(first.artists, artistPage(firstNames));
        }
        QTRY_COMPARE(c.tab.model()->rowCount(), pageSize);
        QVERIFY(c.tab.hasMore());
        QCOMPARE(c.services.categoryPages.size(), 1);
        // Two calls in a row must lead to one request: asked(2) matches the exact number, so a
        // third entry would fail it.
        c.tab.nearEnd();
        c.tab.nearEnd();
        QVERIFY(c.asked(2));
        QCOMPARE(c.services.categoryPages.last().page, 1);
        QCOMPARE(c.services.categoryPages.last().pageSize, pageSize);
        QCOMPARE(c.services.categoryPages.last().pagingVersion, letterPaging);
    }

    // The device's own flag decides first. Without it, the total decides if the offset is known
    // too: 400 + 50 reaches 450, so nothing follows, while 0 + 200 is short of 1000. Failing that,
    // a page as long as the 200 asked for means more and 199 means the end.
    void categoryMoreRule_data() {
        QTest::addColumn<std::optional<bool>>("hasMore");
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<std::optional<qint64>>("offset");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("more");
        const std::optional<bool> noFlag;
        const std::optional<qint64> none;
        QTest::newRow("total reached") << noFlag << std::optional<qint64>(450) << std::optional<qint64>(400) << 50 << false;
        QTest::newRow("total ahead") << noFlag << std::optional<qint64>(1000) << std::optional<qint64>(0) << 200 << true;
        QTest::newRow("full page, no figures") << noFlag << none << none << 200 << true;
        QTest::newRow("short page, no figures") << noFlag << none << none << 199 << false;
        // A total without an offset does not tell how far this page reaches, so it is left aside
        // and the full page decides.
        QTest::newRow("total without offset") << noFlag << std::optional<qint64>(450) << none << 200 << true;
        // The flag outweighs the figures: 400 + 50 = 450 would end the list, but the device says
        // more.
        QTest::newRow("device says more") << std::optional<bool>(true) << std::optional<qint64>(450) << std::optional<qint64>(400) << 50 << true;
        QTest::newRow("device says done") << std::optional<bool>(false) << none << none << 200 << false;
    }
    void categoryMoreRule() {
        QFETCH(std::optional<bool>, hasMore);
        QFETCH(std::optional<qint64>, total);
        QFETCH(std::optional<qint64>, offset);
        QFETCH(int, count);
        QFETCH(bool, more);
        QCOMPARE(LibraryCategoryTabController::replyHasMore(hasMore, total, offset, count, 200), more);
        // The tab reads the device's figures the same way.
        Category c(true);
        QVERIFY(c.asked(1));
        QVERIFY(c.answer(artistPage(names("Name ", count), total, offset, hasMore)));
        QCOMPARE(c.tab.hasMore(), more);
    }

    // A name already listed, in any case, is not listed again, also within one page.
    void categoryRepeatedNamesAddNothing() {
        Category c(true);
        QVERIFY(c.asked(1));
        QVERIFY(c.answer(artistPage(names("Name ", 200))));
        c.tab.nearEnd();
        QVERIFY(c.asked(2));
        // The first 100 entries repeat "Name 100" to "Name 199" in lower case. Of the 100 new
        // ones, entry 150 becomes "NEW 3" and repeats "New 3" from the same page, so 99 rows are
        // added: 200 + 99 = 299.
        QStringList second = names("name ", 100, 100) + names("New ", 100);
        second[150] = QStringLiteral("NEW 3");
        QVERIFY(c.answer(artistPage(second)));
        QCOMPARE(c.tab.model()->rowCount(), 299);
        QCOMPARE(c.shownNames().mid(200, 4), QStringList({"New 0", "New 1", "New 2", "New 3"}));
        QCOMPARE(c.shownNames().count(QStringLiteral("New 3")), 1);
        QVERIFY(c.tab.hasMore());  // letter paging: the figures decide

        // Without letter paging a page of nothing new ends the list.
        Category legacy(false);
        QVERIFY(legacy.asked(1));
        QVERIFY(legacy.answer(artistPage(names("Name ", 500))));
        legacy.tab.nearEnd();
        QVERIFY(legacy.asked(2));
        // All 500 names are already listed apart from their case, so nothing is added. By its
        // length alone this full page would promise another one, and each nearEnd would go on
        // asking; the page without anything new ends the list instead.
        QVERIFY(legacy.answer(artistPage(names("NAME ", 500))));
        QCOMPARE(legacy.tab.model()->rowCount(), 500);
        QVERIFY(!legacy.tab.hasMore());
        legacy.tab.nearEnd();
        QCOMPARE(legacy.services.categoryPages.size(), 2);
    }

    void categoryFailedReloadKeepsTheEntries() {
        Category c(true);
        QVERIFY(c.asked(1));
        QVERIFY(c.answer(artistPage(names("Name ", 30))));
        c.tab.refresh();
        QVERIFY(c.asked(2));
        QCOMPARE(c.services.categoryPages.last().page, 0);
        QVERIFY(c.answer(ArtistsResult::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("boom")))));
        // The old rows stay and the tab keeps showing content, while the error text is set all the
        // same: a fixed lead followed by the reason.
        QCOMPARE(c.tab.model()->rowCount(), 30);
        QCOMPARE(c.tab.contentState(), LibraryCategoryTabController::ContentState::Content);
        QCOMPARE(c.tab.errorText(), QString("加载艺人列表失败: boom"));

        // With nothing listed the failure is the error view; a refused reply shows the device's text.
        Category empty(true);
        QVERIFY(empty.asked(1));
        // The request succeeds and the device refuses by its code. Its message then takes the
        // place of the request error behind the same lead.
        ArtistListResponse refused;
        refused.code = 0;
        refused.message = QStringLiteral("busy");
        QVERIFY(empty.answer(ArtistsResult::success(refused)));
        QCOMPARE(empty.tab.contentState(), LibraryCategoryTabController::ContentState::Error);
        QCOMPARE(empty.tab.errorText(), QString("加载艺人列表失败: busy"));
        empty.tab.refresh();
        QVERIFY(empty.asked(2));
        QVERIFY(empty.answer(artistPage(names("Name ", 3))));
        QCOMPARE(empty.tab.contentState(), LibraryCategoryTabController::ContentState::Content);
        // A load that succeeds also clears the text of the earlier failure.
        QVERIFY(empty.tab.errorText().isEmpty());
    }

    // A failed next page shows nothing and is asked again on the next scroll near the end.
    void categoryFailedNextPageIsAskedAgain() {
        Category c(true);
        QVERIFY(c.asked(1));
        QVERIFY(c.answer(artistPage(names("Name ", 200))));
        c.tab.nearEnd();
        QVERIFY(c.asked(2));
        QVERIFY(c.answer(ArtistsResult::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("boom")))));
        QCOMPARE(c.tab.model()->rowCount(), 200);
        QVERIFY(c.tab.errorText().isEmpty());
        QVERIFY(c.tab.hasMore());
        c.tab.nearEnd();
        QVERIFY(c.asked(3));
        // A failed page does not move the list on: page 1 is asked for again, not page 2.
        QCOMPARE(c.services.categoryPages.last().page, 1);
    }

    void categoryProbeFailureAsksForARetry() {
        Category c(true);
        // The tab has already asked for its first page with letter paging on. The refresh probes
        // anew, and this time the probe fails.
        c.services.letterPaging = std::nullopt;
        c.tab.refresh();
        QTRY_COMPARE(c.tab.contentState(), LibraryCategoryTabController::ContentState::Error);
        QCOMPARE(c.tab.errorText(), QString("initializationFailedRetry"));
        QVERIFY(c.tab.errorIsKey());
        QVERIFY(c.services.categoryPages.first().token.isCancelled());
        // Without the probe's answer the page size and the paging flag are unknown, so no new page
        // is requested; the old one is cancelled but can still be answered.
        QCOMPARE(c.services.categoryPages.size(), 1);
        // The superseded page's answer changes nothing.
        ScriptedLibraryServices::answer(c.services.categoryPages.first().artists, artistPage(names("Name ", 5)));
        // Waits until the late reply has been delivered, so the empty list and the error state
        // below show that it was dropped and not merely still on its way.
        QVERIFY(QTest::qWaitFor([&] { return c.services.answeredCategoryPages == 1; }, 5000));
        QCOMPARE(c.tab.model()->rowCount(), 0);
        QCOMPARE(c.tab.contentState(), LibraryCategoryTabController::ContentState::Error);
    }
};

// The test class is defined in this source file, so its meta-object code has to be included below.
// Without it Qt Test could not find the slots and the program would not link.
QTEST_MAIN(TestLibraryPageControllers)
#include "tst_library_page_controllers.moc"
