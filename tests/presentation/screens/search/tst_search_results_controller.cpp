#include "data/services/search/search_state.h"
#include "domain/search/search_hit_rules.h"
#include "fake_clock.h"
#include "fake_search_services.h"
#include "presentation/screens/search/search_more_results_controller.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/screens/search/search_tab_services.h"
#include "presentation/widgets/app_clock.h"
#include "providers/music_provider.h"
#include "providers/search_provider.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// The player as the results page sees it: the keep-queue answers and the
// older queue replacement are the test's to script.
class Services final : public SearchTabServices {
public:
    std::optional<DeviceEndpointIdentity> identity = DeviceEndpointIdentity("mdns", "10.0.0.2", 8080, QString("SN-1"));
    QList<QJsonObject> plays;
    QStringList requestIds;
    QList<SearchPlayResult> answers;  // one per play; an empty list answers "accepted"
    std::optional<FakeSearch::Gate> gate;
    FakeClock* clock = nullptr;
    QList<QPair<int, QStringList>> queues;
    std::optional<QString> queueFailure;
    bool throws = false;
    bool launchOk = true, playingOk = true;
    QStringList launched, awaited;

    std::optional<DeviceEndpointIdentity> currentDeviceIdentity() const override { return identity; }
    std::optional<QString> storedDeviceSn() override { return QString("SN-1"); }
    bool isPrimaryControlAvailable() const override { return true; }
    QCoro::Task<SearchPlayResult> playSearchSong(QJsonObject item, QString requestId, QString) override {
        plays.append(item);
        requestIds.append(requestId);
        const SearchPlayResult answer =
            answers.isEmpty() ? SearchPlayResult{true, "accepted", {}, {}} : answers.takeFirst();
        if (gate) co_await gate->pass(*clock);
        if (throws) throw std::runtime_error("hand-over broke");
        co_return answer;
    }
    QCoro::Task<bool> launchSpotify(QString link) override {
        launched << link;
        co_return launchOk;
    }
    QCoro::Task<bool> waitForStreamingPlayback(QString mediaId, QString) override {
        awaited << mediaId;
        co_return playingOk;
    }
    QCoro::Task<std::optional<QString>> playLocalQueue(int index, QList<MusicModel> queue) override {
        QStringList paths;
        for (const MusicModel& song : queue) paths << song.path;
        queues.append({index, paths});
        co_return queueFailure;
    }
};

// The results page over the real search state, fake lanes and the real playback state.
struct Stage {
    FakeClock clock;
    AppClock appClock{clock};
    FakeSearch::DeviceLibrary device{clock};
    FakeSearch::Apple apple;
    FakeSearch::NetEase netease;
    FakeSearch::Kugou kugou;
    FakeSearch::Qq qq;
    StreamingSearchLanes lanes{{apple, netease, kugou, qq}, clock};
    SearchState state{device, lanes, nullptr, clock};
    SearchProvider search{state};
    MusicProvider music{clock};
    Services services;
    SearchResultsController controller;

    Stage() {
        services.clock = &clock;
        controller.setSearch(&search);
        controller.setServices(&services);
        controller.setMusic(&music);
        controller.setClock(&appClock);
    }
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        clock.advance(0);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    QString keyOf(int n) const { return SearchHitRules::itemKey(SearchMusicSource::Local, FakeSearch::song(n)); }
    QVariantMap row(int group, int index) const {
        return controller.songGroups().value(group).toMap().value("rows").toList().value(index).toMap();
    }
    void playing(int n) {
        music.setCurrentPlayingMusic(FakeSearch::song(n));
        music.apply([](PlaybackRules& r) { r.setPlayingState(true); });
    }
};
}  // namespace

class TestSearchResultsController : public QObject {
    Q_OBJECT
private slots:
    void editsRestFourHundredMillisecondsBeforeTheySearch() {
        Stage s;
        s.controller.open(QString());
        QCOMPARE(s.controller.songsView(), int(SearchResultsController::Empty));
        for (const char* text : {"a", "ab", "abc"}) {
            s.controller.editKeyword(text);
            s.clock.advance(150);
        }
        QVERIFY(s.device.singlesCalls.isEmpty());
        s.clock.advance(250);
        s.settle();
        QCOMPARE(s.device.singlesCalls, QStringList{"abc|10|0"});

        // A submit during the wait searches at once, and the wait is dropped.
        s.controller.editKeyword("blue");
        s.controller.submit(" blue note ");
        s.settle();
        QCOMPARE(s.device.singlesCalls.last(), QString("blue note|10|0"));
        s.clock.advance(1000);
        s.settle();
        QCOMPARE(s.device.singlesCalls.size(), 2);
        QCOMPARE(s.controller.keyword(), QString("blue note"));

        // Clearing empties the lists at once, with no request.
        s.controller.editKeyword("  ");
        QVERIFY(!s.state.hasResults());
        s.clock.advance(1000);
        s.settle();
        QCOMPARE(s.device.singlesCalls.size(), 2);
        QCOMPARE(s.controller.songsView(), int(SearchResultsController::Empty));
    }

    void groupsShowTwoRowsAndViewMoreFromThree_data() {
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("kept");  // the search state keeps the first ten
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("more");
        QTest::newRow("fifteen") << 15 << 10 << 2 << true;
        QTest::newRow("three") << 3 << 3 << 2 << true;
        QTest::newRow("two") << 2 << 2 << 2 << false;
        QTest::newRow("one") << 1 << 1 << 1 << false;
    }
    void groupsShowTwoRowsAndViewMoreFromThree() {
        QFETCH(int, hits);
        QFETCH(int, kept);
        QFETCH(int, rows);
        QFETCH(bool, more);
        Stage s;
        s.device.songCount = hits;
        s.controller.open("blue");
        s.settle();
        const QVariantList groups = s.controller.songGroups();
        QCOMPARE(s.controller.songsView(), int(SearchResultsController::Groups));
        QCOMPARE(groups.size(), 2);  // the library, then the player's Spotify search
        const QVariantMap local = groups.at(0).toMap();
        QCOMPARE(local.value("source").toInt(), int(SearchMusicSource::Local));
        QCOMPARE(local.value("rows").toList().size(), rows);
        QCOMPARE(local.value("hasMore").toBool(), more);
        QCOMPARE(local.value("total").toInt(), kept);
        const QVariantMap spotify = groups.at(1).toMap();
        QCOMPARE(spotify.value("source").toInt(), int(SearchMusicSource::Spotify));
        QCOMPARE(spotify.value("rows").toList().first().toMap().value("hasActions").toBool(), false);
    }

    void theFilterHidesSourcesAndTheTabsKeepTheirOwnKinds() {
        Stage s;
        s.controller.open("blue");
        s.settle();
        s.controller.setTab(1);
        s.settle();
        QCOMPARE(s.device.albumCalls, QStringList{"blue"});
        QCOMPARE(s.controller.albumGroups().size(), 1);  // Spotify has no albums
        QCOMPARE(s.controller.albumsView(), int(SearchResultsController::Groups));

        s.controller.setEnabledSources({int(SearchMusicSource::Spotify)});
        QCOMPARE(s.controller.albumsView(), int(SearchResultsController::Empty));
        QCOMPARE(s.controller.songGroups().size(), 1);
        QCOMPARE(s.controller.songGroups().first().toMap().value("source").toInt(), int(SearchMusicSource::Spotify));
        s.controller.setEnabledSources({});
        QCOMPARE(s.controller.songsView(), int(SearchResultsController::Empty));
    }

    void aFailedLibraryLaneShowsItsErrorAndRetrySearchesAgain() {
        Stage s;
        s.device.songsFail = true;
        s.controller.open("blue");
        s.settle();
        QCOMPARE(s.controller.songsView(), int(SearchResultsController::Error));
        QCOMPARE(s.controller.errorMessage(), SearchState::kLocalSearchFailed);
        s.device.songsFail = false;
        s.controller.retry();
        s.settle();
        QCOMPARE(s.device.singlesCalls.size(), 2);
        QCOMPARE(s.controller.songsView(), int(SearchResultsController::Groups));
    }

    // What each keep-queue answer does to the tapped row.
    void theAnswerDecidesThePreparingMark_data() {
        QTest::addColumn<SearchPlayResult>("answer");
        QTest::addColumn<bool>("stillPreparing");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("toast");
        QTest::newRow("playing") << SearchPlayResult{true, "playing", {}, {}} << false << false << QString();
        QTest::newRow("accepted") << SearchPlayResult{true, "accepted", {}, {}} << true << false << QString();
        QTest::newRow("refused") << SearchPlayResult::failure("busy", "device busy") << false << false << "device busy";
        // The older play starts the hit itself, so the row shows it playing.
        QTest::newRow("unsupported") << SearchPlayResult::failure("unsupported", "no") << false << true << QString();
        QTest::newRow("unknown path") << SearchPlayResult::failure("", "Error: UNKNOWN REQUEST PATH /x") << false << true
                                      << QString();
    }
    void theAnswerDecidesThePreparingMark() {
        QFETCH(SearchPlayResult, answer);
        QFETCH(bool, stillPreparing);
        QFETCH(bool, fallback);
        QFETCH(QString, toast);
        Stage s;
        s.controller.open("blue");
        s.settle();
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.services.answers = {answer};
        s.controller.playSong(s.keyOf(1));
        s.settle();
        QCOMPARE(s.services.plays.size(), 1);
        QVERIFY2(QRegularExpression("^search_local_\\d+$").match(s.services.requestIds.first()).hasMatch(),
                 qPrintable(s.services.requestIds.first()));
        QCOMPARE(s.services.plays.first().value("path").toString(), QString("/music/1.flac"));
        QCOMPARE(s.controller.pendingKey().isEmpty(), !stillPreparing);
        QCOMPARE(s.services.queues.size(), fallback ? 1 : 0);
        if (fallback) {
            QCOMPARE(s.services.queues.first().first, 1);
            QCOMPARE(s.services.queues.first().second,
                     (QStringList{"/music/0.flac", "/music/1.flac", "/music/2.flac"}));
            QCOMPARE(s.music.state().track.currentMusic->path, QString("/music/1.flac"));
        }
        QCOMPARE(toasts.isEmpty(), toast.isEmpty());
        if (!toast.isEmpty()) QCOMPARE(toasts.first().at(1).toString(), toast);
        if (stillPreparing) {
            // A preparing row ignores taps; the player showing the hit clears it.
            s.controller.playSong(s.keyOf(1));
            s.settle();
            QCOMPARE(s.services.plays.size(), 1);
            s.playing(1);
            QVERIFY(s.controller.pendingKey().isEmpty());
            QCOMPARE(s.row(0, 1).value("state").toString(), QString("playing"));
        }
    }

    void theGuardEndsAnAcceptedPlayAfterThirtySeconds() {
        Stage s;
        s.controller.open("blue");
        s.settle();
        s.controller.playSong(s.keyOf(0));
        s.settle();
        QCOMPARE(s.row(0, 0).value("state").toString(), QString("preparing"));
        QCOMPARE(s.row(0, 0).value("tappable").toBool(), false);
        s.clock.advance(29'999);
        QCOMPARE(s.controller.pendingKey(), s.keyOf(0));
        s.clock.advance(1);
        QVERIFY(s.controller.pendingKey().isEmpty());
        QCOMPARE(s.row(0, 0).value("state").toString(), QString("idle"));
    }

    // A Spotify hit opens the player's Spotify app on its track and counts
    // as played only once the player shows that track.
    void spotifyHitsLaunchTheAppAndWaitForTheTrack_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("launchOk");
        QTest::addColumn<bool>("playingOk");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("awaited");
        QTest::newRow("plays") << "spotify:track:ABC123" << true << true << QString() << "spotify:track:ABC123";
        QTest::newRow("never plays") << "spotify:track:ABC123" << true << false << "spotifyNotInstalled"
                                     << "spotify:track:ABC123";
        QTest::newRow("refused") << "spotify:track:ABC123" << false << true << "spotifyNotInstalledOnDevice" << QString();
        QTest::newRow("no track link") << "/music/x.flac" << true << true << "spotifyNotInstalled" << QString();
    }
    void spotifyHitsLaunchTheAppAndWaitForTheTrack() {
        QFETCH(QString, link);
        QFETCH(bool, launchOk);
        QFETCH(bool, playingOk);
        QFETCH(QString, toast);
        QFETCH(QString, awaited);
        Stage s;
        s.services.launchOk = launchOk;
        s.services.playingOk = playingOk;
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        MusicModel hit{.name = "Blue", .path = "/spotify/1"};
        hit.platformUrl = link;
        s.controller.playHit(SearchMusicSource::Spotify, hit);
        s.settle();
        QCOMPARE(s.services.launched, link.startsWith("spotify:") ? QStringList{link} : QStringList{});
        QCOMPARE(s.services.awaited, awaited.isEmpty() ? QStringList{} : QStringList{awaited});
        QVERIFY(s.services.plays.isEmpty());  // never the keep-queue play
        QVERIFY(s.controller.pendingKey().isEmpty());
        QCOMPARE(toasts.isEmpty(), toast.isEmpty());
        if (!toast.isEmpty()) QCOMPARE(toasts.first().first().toString(), toast);
    }

    void aThrownPlayClearsTheMarkAndSaysSo() {
        Stage s;
        s.controller.open("blue");
        s.settle();
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.services.throws = true;
        s.controller.playSong(s.keyOf(0));
        s.settle();
        QVERIFY(s.controller.pendingKey().isEmpty());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), QString("playFailed"));
    }

    void anOlderAnswerNeverClearsANewerTap() {
        Stage s;
        s.controller.open("blue");
        s.settle();
        s.services.gate = FakeSearch::Gate{};
        s.services.gate->close();
        s.services.answers = {SearchPlayResult::failure("busy", "late"), SearchPlayResult{true, "accepted", {}, {}}};
        s.controller.playSong(s.keyOf(0));
        s.settle();
        s.controller.playSong(s.keyOf(1));
        s.settle();
        s.services.gate->open();
        s.settle();
        QCOMPARE(s.controller.pendingKey(), s.keyOf(1));
    }

    // Further pages come at the offset after the hits held; repeats are dropped,
    // and a page of nothing new ends the paging though the offset moved on.
    void furtherPagesDropRepeatsAndStopWhenNothingIsNew() {
        Stage s;
        s.device.songCount = 20;  // every page answers the same twenty songs
        s.controller.open("blue");
        s.settle();
        SearchMoreResultsController more;
        more.setResults(&s.controller);
        more.setSource(int(SearchMusicSource::Local));
        more.start();
        PagedListModel& model = *more.model();
        QCOMPARE(model.rowCount(), 10);  // the ten the search state kept
        QVERIFY(model.hasMore());
        more.loadMore();
        s.settle();
        QCOMPARE(s.device.singlesCalls.last(), QString("blue|20|10"));
        QCOMPARE(model.rowCount(), 20);  // ten repeats dropped
        QVERIFY(model.hasMore());
        more.loadMore();
        s.settle();
        QCOMPARE(s.device.singlesCalls.last(), QString("blue|20|30"));
        QCOMPARE(model.rowCount(), 20);  // nothing new
        QVERIFY(!model.hasMore());
        QCOMPARE(more.nextOffset(), 50);
        more.loadMore();
        s.settle();
        QCOMPARE(s.device.singlesCalls.size(), 3);
    }

    void aFailedFurtherPageIsAskedAgainAtTheSameOffset() {
        Stage s;
        s.device.songCount = 3;
        s.controller.open("blue");
        s.settle();
        SearchMoreResultsController more;
        more.setResults(&s.controller);
        more.start();
        s.device.songsFail = true;
        more.loadMore();
        s.settle();
        QVERIFY(!more.model()->errorText().isEmpty());
        QCOMPARE(s.device.singlesCalls.last(), QString("blue|20|3"));
        s.device.songsFail = false;
        s.device.songCount = 5;  // two new hits after the three shown
        more.loadMore();
        s.settle();
        QCOMPARE(s.device.singlesCalls.last(), QString("blue|20|3"));
        QCOMPARE(more.model()->rowCount(), 5);
        QVERIFY(!more.model()->hasMore());  // fewer than 20 came
    }

    void spotifyHitsHaveNoFurtherPages() {
        Stage s;
        s.controller.open("blue");
        s.settle();
        SearchMoreResultsController more;
        more.setResults(&s.controller);
        more.setSource(int(SearchMusicSource::Spotify));
        more.start();
        QCOMPARE(more.model()->rowCount(), 1);
        QVERIFY(!more.model()->hasMore());
    }

    void anotherPlayerClosesThePageANewSerialDoesNot() {
        Stage s;
        s.services.identity = DeviceEndpointIdentity("mdns", "10.0.0.2", 8080, std::nullopt);
        s.controller.open("blue");
        QSignalSpy closes(&s.controller, &SearchResultsController::closeRequested);
        s.services.identity = DeviceEndpointIdentity("mdns", "10.0.0.2", 8080, QString("SN-1"));
        emit s.services.deviceChanged();
        QCOMPARE(closes.size(), 0);
        s.services.identity = DeviceEndpointIdentity("mdns", "10.0.0.3", 8080, QString("SN-2"));
        emit s.services.deviceChanged();
        QCOMPARE(closes.size(), 1);
    }
};

QTEST_MAIN(TestSearchResultsController)
#include "tst_search_results_controller.moc"
