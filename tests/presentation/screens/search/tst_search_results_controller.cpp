/*
 * Drives the results page and its further-results page over the real search and playback state,
 * with scripted fakes for lanes, player and clock. A test scripts the fakes, opens a keyword, lets
 * queued work settle, then reads rows, the pending key, toasts and recorded calls. Most taps go to
 * the keep-queue play in Services first, and an "unsupported" answer passes them to the source's
 * own hand-over; QQ Music and Spotify hits skip that play. Scripts must be set before the call
 * that uses them, because an empty answer list means "accepted".
 */
#include "core/async/detached_task.h"
#include "data/services/search/search_state.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/search/search_hit_rules.h"
#include "fake_apple_music_song_actions.h"
#include "fake_netease_song_actions.h"
#include "fake_kugou_song_actions.h"
#include "fake_clock.h"
#include "fake_library_song_actions.h"
#include "fake_apple_music_queue_hand_over.h"
#include "fake_kugou_queue_hand_over.h"
#include "fake_netease_queue_hand_over.h"
#include "fake_qq_music_queue_hand_over.h"
#include "fake_search_hand_overs.h"
#include "search_streaming_fakes.h"
#include "presentation/screens/search/search_more_results_controller.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/screens/search/search_tab_services.h"
#include "data/models/streaming/third_party_music_info.h"
#include "providers/music_provider.h"
#include "providers/search_provider.h"
#include "search_sources.h"
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>

namespace {

// The player as the results page sees it: the keep-queue answers and the
// older queue replacement are the test's to script.
class Services final : public SearchTabServices {
public:
    // The player the controller believes it is connected to. Assigning another identity switches
    // players silently; a test that wants the controller told of it emits deviceChanged itself.
    std::optional<DeviceEndpointIdentity> identity = DeviceEndpointIdentity("mdns", "10.0.0.2", 8080, QString("SN-1"));
    QList<QJsonObject> plays;
    QStringList requestIds;
    QList<SearchPlayResult> answers;  // one per play; an empty list answers "accepted"
    // While set and closed, it holds plays back after they are recorded. Passing it needs the
    // clock pointer, which Stage fills in before a test can tap anything.
    std::optional<FakeSearch::Gate> gate;
    FakeClock* clock = nullptr;
    QList<QPair<int, QStringList>> queues;
    std::optional<QString> queueFailure;
    bool throws = false;
    bool launchOk = true, playingOk = true;
    // Both lists are filled before the scripted answer is returned. A refused launch therefore
    // shows as a link in launched with nothing in awaited.
    QStringList launched, awaited;
    // Empty stands for capabilities that were not read yet, which is a different case from a
    // player that reported none of the features asked for.
    std::optional<ServiceCapabilities> capabilities;
    int capabilityReads = 0;

    std::optional<DeviceEndpointIdentity> currentDeviceIdentity() const override { return identity; }
    std::optional<QString> storedDeviceSn() override { return QString("SN-1"); }
    bool isPrimaryControlAvailable() const override { return true; }
    // Records the call first, then takes its answer, waits at the gate and finally throws or
    // answers. The item and the id are taken by value because a coroutine keeps its own copies of
    // such parameters, while a reference could dangle once the call is suspended.
    QCoro::Task<SearchPlayResult> playSearchSong(QJsonObject item, QString requestId, QString) override {
        plays.append(item);
        requestIds.append(requestId);
        // The answer is taken before the gate, so overlapping plays get theirs in the order of the
        // taps, whatever order the gate releases them in.
        const SearchPlayResult answer =
            answers.isEmpty() ? SearchPlayResult{true, "accepted", {}, {}} : answers.takeFirst();
        if (gate) co_await gate->pass(*clock);
        // Thrown inside the coroutine, so the exception reaches the caller when it awaits the
        // task, not at the call itself.
        if (throws) throw std::runtime_error("hand-over broke");
        co_return answer;
    }
    QList<QPair<QString, QJsonObject>> nexts;  // request id, item
    QList<SearchPlayResult> nextAnswers;       // one per play next; an empty list answers "accepted"
    // Shares the throws flag with the ordinary play but has its own answers and its own record. A
    // test can thus prove that a play-next request did not turn into a play.
    QCoro::Task<SearchPlayResult> insertSearchSongNext(QJsonObject item, QString requestId, QString) override {
        nexts.append({requestId, item});
        if (throws) throw std::runtime_error("play next broke");
        co_return nextAnswers.isEmpty() ? SearchPlayResult{true, "accepted", {}, {}} : nextAnswers.takeFirst();
    }
    QCoro::Task<bool> launchSpotify(QString link) override {
        launched << link;
        co_return launchOk;
    }
    QCoro::Task<bool> waitForStreamingPlayback(QString mediaId, QString) override {
        awaited << mediaId;
        co_return playingOk;
    }
    std::optional<ServiceCapabilities> serviceCapabilities() const override { return capabilities; }
    // Only counts the request and leaves capabilities as they were, so a test with unknown
    // capabilities sees the hand-over go on without them.
    void resolveServiceCapabilities() override { ++capabilityReads; }
    // Keeps just the start index and the song paths, which is enough to check what was queued and
    // where playback begins.
    QCoro::Task<std::optional<QString>> playLocalQueue(int index, QList<MusicModel> queue) override {
        QStringList paths;
        for (const MusicModel& song : queue) paths << song.path;
        queues.append({index, paths});
        co_return queueFailure;
    }
};

// The results page over the real search state, fake lanes and the real playback state.
struct Stage {
    // The clock comes first because the members below hold on to it: members are built in the
    // order of declaration and destroyed in reverse. Moving it down would hand out a reference to
    // an object not yet built.
    FakeClock clock;
    FakeSearch::DeviceLibrary device{clock};
    FakeSearch::StreamingWithHandOvers streaming{clock};
    // The services' scripted hand-overs and song actions, and their fake clients.
    struct HandOvers {
        // References into the fakes that streaming owns, so scripting a member here changes the
        // very object the registry uses. They are bound in the initialiser and need streaming to
        // be declared above.
        FakeSearch::NetEaseHandOver& netease;
        FakeSearch::KugouHandOver& kugou;
        FakeSearch::QqHandOver& qq;
        FakeSearch::AppleHandOver& apple;
    } handOvers{streaming.handOverLane<NeteaseMusicService>().handOver, streaming.handOverLane<KugouMusicService>().handOver,
                streaming.handOverLane<QqMusicService>().handOver, streaming.handOverLane<AppleMusicService>().handOver};
    FakeSongActions::NetEase& neteaseActions = streaming.handOverLane<NeteaseMusicService>().actions;
    FakeSongActions::Kugou& kugouActions = streaming.handOverLane<KugouMusicService>().actions;
    FakeSongActions::Apple& appleActions = streaming.handOverLane<AppleMusicService>().actions;
    FakeSearch::Apple& apple = streaming.lane<AppleMusicService>().client;
    FakeSearch::NetEase& netease = streaming.lane<NeteaseMusicService>().client;
    FakeSearch::Kugou& kugou = streaming.lane<KugouMusicService>().client;
    FakeSearch::Qq& qq = streaming.lane<QqMusicService>().client;
    // The real search state, fed by the fake library and the fake streaming registry. Limits,
    // merging and failure texts seen in the tests are therefore its own and not scripted.
    SearchState state{device, streaming.registry, nullptr, clock};
    SearchProvider search{state};
    MusicProvider music{clock};
    Services services;
    // Declared last so that it is destroyed first, while the search, the services and the playback
    // state it points to still exist.
    SearchResultsController controller{clock};

    Stage() {
        // Connects the services' playback hooks to the playback state, which the Apple Music tests
        // rely on when they read its staging part after a hand-over.
        music.setPlaybackHooks(streaming.registry.playbackHookSet());
        services.clock = &clock;
        // These two hand-overs have gates that tests close, and they are given the clock for it.
        handOvers.netease.clock = &clock;
        handOvers.apple.clock = &clock;
        controller.setSearch(&search);
        controller.setServices(&services);
        controller.setMusic(&music);
    }
    // Runs what is queued without moving time: events first, then timers due now, then the events
    // those caused. The rounds are a fixed number, not a wait for idleness, so a longer chain of
    // queued steps would need more of them. Since the clock advances by 0, a guard or a typing
    // delay is not shortened by calling this.
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        clock.advance(0);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    // Builds the key from the rules alone, so it also works for a library song the results page
    // does not hold, such as number 12 when the search kept ten.
    QString keyOf(int n) const { return SearchHitRules::itemKey(SearchSources::groupWord(SearchSources::Local), FakeSearch::song(n)); }
    // The further results of one source's songs, opened over the results page.
    void openFurther(SearchMoreResultsController& more, int source = SearchSources::number(SearchSources::Local)) {
        // The results controller and the source must be set before start, which fills the list
        // from the hits the results page already holds.
        more.setResults(&controller);
        more.setSource(source);
        more.start();
    }
    // The value() calls give an empty map for a missing group or row, so a wrong index shows up as
    // a failed comparison of an empty state and not as a crash.
    QVariantMap row(int group, int index) const {
        return controller.songGroups().value(group).toMap().value("rows").toList().value(index).toMap();
    }
    // Streaming hits in the lanes: NetEase and Kugou songs, and Apple Music songs, by id.
    void streamingHits(const QStringList& netease, const QStringList& kugou = {}, const QStringList& apple = {}) {
        // The NetEase lane needs this login reply with an access token, and the Apple Music lane
        // needs its token, before they bring hits.
        this->netease.loginReply = QJsonObject{{"data", QJsonObject{{"accessToken", "x"}}}};
        for (const QString& id : netease) this->netease.cards.append(FakeSearch::neteaseCard(id));
        KugouSearchService::Page page;
        for (const QString& id : kugou) page.songs.append(FakeSearch::streamingTrack(id));
        // The raw count equals the number of songs, so an empty id list also reads as an empty
        // Kugou page, which ends that source's paging.
        page.rawCount = int(page.songs.size());
        page.total = int(page.songs.size());
        this->kugou.answers = {Outcome<KugouSearchService::Page>::success(page)};
        this->apple.token = "token";
        for (const QString& id : apple) this->apple.tracks.append(FakeSearch::streamingTrack(id));
        // The player cannot keep its queue: each source's own hand-over runs.
        services.answers = QList<SearchPlayResult>(8, SearchPlayResult::failure("unsupported", "no"));
        // Comes after the scripting, because opening the keyword starts the search that consumes
        // it. Eight refusals leave room for repeated taps: once the list ran out, the fake would
        // answer "accepted" and the source's own hand-over would not run.
        controller.open("blue");
        settle();
    }
    // Looks the hit up among the songs the controller holds, so it works only after the search has
    // settled. Of several hits with one id the first is taken, and an unknown id gives an empty
    // key.
    QString keyOf(SearchMusicSource source, const QString& id) const {
        for (const MusicModel& song : controller.songsOf(source))
            if (song.musicId == id) return controller.songKey(source, song);
        return {};
    }
    // The song is set before the playing flag, so the state does not briefly report the previous
    // song as playing.
    void playing(int n) {
        music.setCurrentPlayingMusic(FakeSearch::song(n));
        music.apply([](PlaybackRules& r) { r.setPlayingState(true); });
    }
};
}  // namespace

// Tests that have a _data partner run once for each of its rows, with a new Stage each time.
// Recorded calls, pending marks and fake time do not leak from one row to the next.
class TestSearchResultsController : public QObject {
    Q_OBJECT
private slots:
    void editsRestFourHundredMillisecondsBeforeTheySearch() {
        Stage s;
        s.controller.open(QString());
        QCOMPARE(s.controller.songsView(), int(SearchResultsController::Empty));
        // Edits fall at 0, 150 and 300 ms and the loop ends at 450. A delay counted from the first
        // edit would have fired at 400, so the empty call list shows that each edit starts it
        // anew.
        for (const char* text : {"a", "ab", "abc"}) {
            s.controller.editKeyword(text);
            s.clock.advance(150);
        }
        QVERIFY(s.device.singlesCalls.isEmpty());
        // 150 ms have passed since the last edit; another 250 complete the 400.
        s.clock.advance(250);
        s.settle();
        // The recorded call reads keyword, page size and offset, so this is the first ten hits for
        // the final text only.
        QCOMPARE(s.device.singlesCalls, QStringList{"abc|10|0"});

        // A submit during the wait searches at once, and the wait is dropped.
        s.controller.editKeyword("blue");
        // The spaces around the text are trimmed before it is searched and before it becomes the
        // keyword.
        s.controller.submit(" blue note ");
        s.settle();
        QCOMPARE(s.device.singlesCalls.last(), QString("blue note|10|0"));
        // Well past the 400 ms: had the edit's delay survived the submit, "blue" would have been
        // sent as a third call.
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
        // The total counts what the search state kept and not what the library returned: fifteen
        // hits give a total of 10, with two rows on show.
        QTest::newRow("fifteen") << 15 << 10 << 2 << true;
        // Three is the first size with a hit beyond the two visible rows, so it is the smallest
        // that offers more.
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
        // The streaming lanes are not scripted here and add no groups.
        QCOMPARE(groups.size(), 2);  // the library, then the player's Spotify search
        const QVariantMap local = groups.at(0).toMap();
        QCOMPARE(local.value("source").toInt(), SearchSources::number(SearchSources::Local));
        QCOMPARE(local.value("rows").toList().size(), rows);
        QCOMPARE(local.value("hasMore").toBool(), more);
        QCOMPARE(local.value("total").toInt(), kept);
        const QVariantMap spotify = groups.at(1).toMap();
        QCOMPARE(spotify.value("source").toInt(), SearchSources::number(SearchSources::Spotify));
        QCOMPARE(spotify.value("rows").toList().first().toMap().value("hasActions").toBool(), false);
    }

    // The registry lists Kugou first; the page orders its sources by each search's rank, the player's
    // Spotify group right after Apple Music's.
    void sourcesAndGroupsKeepTheirOrderWhateverTheRegistrysOrder() {
        Stage s;
        using namespace SearchSources;
        // In the list of sources Spotify comes last, while among the groups it follows Apple
        // Music. The two orders are separate and both are fixed here.
        QCOMPARE(s.controller.sources(), (QList<SearchMusicSource>{Local, AppleMusic, Netease, Kugou, QqMusic, Spotify}));
        s.controller.setEnabledSources({number(Local), number(AppleMusic), number(Netease), number(Kugou), number(Spotify)});
        s.streamingHits({"n1"}, {"k1"}, {"a1"});
        QList<int> shown;
        for (const QVariant& group : s.controller.songGroups()) shown.append(group.toMap().value("source").toInt());
        const QList<int> expected{number(Local), number(AppleMusic), number(Spotify), number(Netease), number(Kugou)};
        // Compares as many groups as are expected, in order; QQ Music was left out of the enabled
        // sources above.
        QCOMPARE(shown.mid(0, expected.size()), expected);
    }

    void theFilterHidesSourcesAndTheTabsKeepTheirOwnKinds() {
        Stage s;
        s.controller.open("blue");
        s.settle();
        // Switching the tab after the search asks the library for albums of the same keyword,
        // without the user submitting again.
        s.controller.setTab(1);
        s.settle();
        QCOMPARE(s.device.albumCalls, QStringList{"blue"});
        QCOMPARE(s.controller.albumGroups().size(), 1);  // Spotify has no albums
        QCOMPARE(s.controller.albumsView(), int(SearchResultsController::Groups));

        // With Spotify alone enabled the album tab is empty while the song tab keeps one group:
        // the filter applies to both tabs, but Spotify brings songs only.
        s.controller.setEnabledSources({SearchSources::number(SearchSources::Spotify)});
        QCOMPARE(s.controller.albumsView(), int(SearchResultsController::Empty));
        QCOMPARE(s.controller.songGroups().size(), 1);
        QCOMPARE(s.controller.songGroups().first().toMap().value("source").toInt(), SearchSources::number(SearchSources::Spotify));
        // An empty list means no sources, not a return to showing them all.
        s.controller.setEnabledSources({});
        QCOMPARE(s.controller.songsView(), int(SearchResultsController::Empty));
    }

    void aFailedLibraryLaneShowsItsErrorAndRetrySearchesAgain() {
        Stage s;
        // Set before the search so that its first request fails; clearing it later lets the retry
        // succeed with the same keyword.
        s.device.songsFail = true;
        s.controller.open("blue");
        s.settle();
        QCOMPARE(s.controller.songsView(), int(SearchResultsController::Error));
        QCOMPARE(s.controller.errorMessage(), SearchState::kLocalSearchFailed);
        s.device.songsFail = false;
        s.controller.retry();
        s.settle();
        // Two requests: the failed one and the retry, so the retry really asks the library again
        // instead of redrawing what was held.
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
        // The player took the request but does not play yet, so this is the one answer here that
        // leaves the row preparing.
        QTest::newRow("accepted") << SearchPlayResult{true, "accepted", {}, {}} << true << false << QString();
        QTest::newRow("refused") << SearchPlayResult::failure("busy", "device busy") << false << false << "device busy";
        // The older play starts the hit itself, so the row shows it playing.
        QTest::newRow("unsupported") << SearchPlayResult::failure("unsupported", "no") << false << true << QString();
        // This answer has no status word, so it must be recognised by its message, in capitals
        // here, and treated like "unsupported".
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
        // Set once the search is done and before the tap, so the single answer belongs to that
        // tap.
        s.services.answers = {answer};
        s.controller.playSong(s.keyOf(1));
        s.settle();
        QCOMPARE(s.services.plays.size(), 1);
        // The id names the source and ends in digits. The tests match the pattern, since the
        // number itself is not fixed.
        QVERIFY2(QRegularExpression("^search_local_\\d+$").match(s.services.requestIds.first()).hasMatch(),
                 qPrintable(s.services.requestIds.first()));
        QCOMPARE(s.services.plays.first().value("path").toString(), QString("/music/1.flac"));
        QCOMPARE(s.controller.pendingKey().isEmpty(), !stillPreparing);
        QCOMPARE(s.services.queues.size(), fallback ? 1 : 0);
        if (fallback) {
            // The older play sends the library hits as a queue and points at the tapped one: songs
            // 0, 1 and 2 with index 1.
            QCOMPARE(s.services.queues.first().first, 1);
            QCOMPARE(s.services.queues.first().second,
                     (QStringList{"/music/0.flac", "/music/1.flac", "/music/2.flac"}));
            // After the fallback the playback state already holds the tapped song, though no
            // player report was simulated.
            QCOMPARE(s.music.state().track.currentMusic->path, QString("/music/1.flac"));
        }
        QCOMPARE(toasts.isEmpty(), toast.isEmpty());
        // A toast carries two arguments: the first is a key for a translated text, the second a
        // ready text. The player's own words arrive in the second.
        if (!toast.isEmpty()) QCOMPARE(toasts.first().at(1).toString(), toast);
        if (stillPreparing) {
            // A preparing row ignores taps; the player showing the hit clears it.
            s.controller.playSong(s.keyOf(1));
            s.settle();
            QCOMPARE(s.services.plays.size(), 1);
            // The clock has not moved, so the mark ends because the player shows the song and not
            // because the guard ran out.
            s.playing(1);
            QVERIFY(s.controller.pendingKey().isEmpty());
            QCOMPARE(s.row(0, 1).value("state").toString(), QString("playing"));
        }
    }

    // A service's hit plays by the song id the player reports for that service: of the hits of one
    // title, two a service, only the played one is marked, and a tapped hit's preparing mark ends
    // with the player's report of it, not with another service's song of its title.
    void aHitPlaysByTheSongItsServiceReports_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("played");
        QTest::newRow("netease") << "NetEase" << "com.vessany.vsncloudmusic" << "n2";
        QTest::newRow("kugou") << "Kugou" << "com.vessany.kugouhifi" << "kg2";
        QTest::newRow("apple music") << "AppleMusic" << "com.vessany.vsnapplemusic" << "a2";
    }
    void aHitPlaysByTheSongItsServiceReports() {
        QFETCH(QString, source);
        QFETCH(QString, package);
        QFETCH(QString, played);
        Stage s;
        // Without library hits the six rows counted below come from the three streaming services
        // alone.
        s.device.songCount = 0;
        s.netease.loginReply = QJsonObject{{"data", QJsonObject{{"accessToken", "x"}}}};
        const auto track = [](const QString& id) {
            StreamingSearchTrack t = FakeSearch::streamingTrack(id);
            t.title = QStringLiteral("Same Song");
            t.artist = QStringLiteral("Band");
            return t;
        };
        KugouSearchService::Page page;
        // Gives n1 and n2, kg1 and kg2, a1 and a2, all with the same title and artist. Only the
        // service and the id can tell them apart.
        for (const QString id : {u"1"_qs, u"2"_qs}) {
            QJsonObject card = FakeSearch::neteaseCard("n" + id);
            card.insert("title", "Same Song");
            card.insert("artistLine", "Band");
            s.netease.cards.append(card);
            page.songs.append(track("kg" + id));
            s.apple.tracks.append(track("a" + id));
        }
        page.rawCount = page.total = int(page.songs.size());
        s.kugou.answers = {Outcome<KugouSearchService::Page>::success(page)};
        s.apple.token = "token";
        s.controller.open("blue");
        s.settle();
        const QMap<QString, SearchMusicSource> sources{{"NetEase", SearchSources::Netease},
                                                       {"Kugou", SearchSources::Kugou},
                                                       {"AppleMusic", SearchSources::AppleMusic}};
        // Reads the state of all six hits as "id=state" texts. It is a function so that it can be
        // read again after each report; the map's key order keeps the sequence the same between
        // reads.
        const auto states = [&] {
            QStringList out;
            for (const SearchMusicSource& each : sources)
                for (const MusicModel& song : s.controller.songsOf(each))
                    out << song.musicId.value_or(QString()) + u'=' + s.controller.songRow(each, song).value("state").toString();
            return out;
        };
        // Makes sure all six hits arrived; with a lane missing, the later comparison could pass
        // without testing anything.
        QCOMPARE(states().size(), 6);
        const QString key = s.keyOf(sources.value(source), played);
        QVERIFY(!key.isEmpty());
        s.controller.playSong(key);  // the player takes the play and reports it later
        s.settle();
        QCOMPARE(s.controller.pendingKey(), key);

        // Another service's song of the title plays: nothing is marked, the tap still prepares.
        const QString other = package == u"com.vessany.kugouhifi" ? QStringLiteral("com.vessany.vsncloudmusic")
                                                                   : QStringLiteral("com.vessany.kugouhifi");
        // Plays the part of the player: it names the reporting service's package and a song id and
        // sets the song playing, all in one change of the state.
        const auto report = [&](const QString& pkg, const QString& id) {
            s.music.apply([&](PlaybackRules& r) {
                r.state().app.thirdPartyMusicInfo = ThirdPartyMusicInfo::fromJson(QJsonObject{
                    {"metadata_key_source", pkg}, {"song_id", id}, {"title", "Same Song"}, {"artist", "Band"}});
                r.state().track.isPlaying = true;
            });
            s.settle();
        };
        // The right id under the wrong package. In the "netease" row this is n2 reported by Kugou,
        // which must match neither the NetEase hit n2 nor a Kugou hit.
        report(other, played);
        QCOMPARE(s.controller.pendingKey(), key);
        QVERIFY2(!states().join(u' ').contains(u"=playing"), qPrintable(states().join(u' ')));

        report(package, played);
        QVERIFY(s.controller.pendingKey().isEmpty());
        // Builds the expected list from the current one: the played id is playing and the other
        // five are idle. The '=' after the id keeps n2 from matching a longer id that starts the
        // same.
        QStringList expected;
        for (const QString& each : states()) expected << each.section(u'=', 0, 0) + (each.startsWith(played + u'=') ? "=playing" : "=idle");
        QCOMPARE(states(), expected);
    }

    void theGuardEndsAnAcceptedPlayAfterThirtySeconds() {
        Stage s;
        s.controller.open("blue");
        s.settle();
        // No answer is scripted, so the play is accepted and the player then stays silent, which
        // is the case the guard is for.
        s.controller.playSong(s.keyOf(0));
        s.settle();
        QCOMPARE(s.row(0, 0).value("state").toString(), QString("preparing"));
        QCOMPARE(s.row(0, 0).value("tappable").toBool(), false);
        // One millisecond short of 30,000 the mark still stands; the next step of 1 ms ends it.
        // The settle call before moved no time.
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
        // The app was launched but the track did not show up, so the failure is told after the
        // wait. In the refused row there is no wait at all.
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
        // The path and the link differ on purpose: the launch must use the platform link and not
        // the path.
        MusicModel hit{.name = "Blue", .path = "/spotify/1"};
        hit.platformUrl = link;
        s.controller.playHit(SearchSources::Spotify, hit);
        s.settle();
        // A link that is no Spotify address is turned down before anything is launched.
        QCOMPARE(s.services.launched, link.startsWith("spotify:") ? QStringList{link} : QStringList{});
        QCOMPARE(s.services.awaited, awaited.isEmpty() ? QStringList{} : QStringList{awaited});
        QVERIFY(s.services.plays.isEmpty());  // never the keep-queue play
        // Holds in all four rows: the mark ends with the wait, whether the track played or not.
        QVERIFY(s.controller.pendingKey().isEmpty());
        QCOMPARE(toasts.isEmpty(), toast.isEmpty());
        if (!toast.isEmpty()) QCOMPARE(toasts.first().first().toString(), toast);
    }

    void aThrownPlayClearsTheMarkAndSaysSo() {
        Stage s;
        s.controller.open("blue");
        s.settle();
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        // The exception comes out of the awaited play, so the controller has to catch it, drop the
        // mark and report it under the general key.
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
        // The gate starts closed and holds both plays, so both taps are made before either answer
        // is known.
        s.services.gate = FakeSearch::Gate{};
        s.services.gate->close();
        // Song 0 is to be refused and song 1 accepted. When the gate opens, the refusal arrives
        // while song 1 holds the mark, so clearing it without comparing keys would take away the
        // wrong one.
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
        s.openFurther(more, SearchSources::number(SearchSources::Local));
        PagedListModel& model = *more.model();
        QCOMPARE(model.rowCount(), 10);  // the ten the search state kept
        QVERIFY(model.hasMore());
        // Asks for 20 from offset 10 and gets all twenty songs: ten are known, ten are new. The
        // offset then moves by the twenty received and not by the ten added, to 30.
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
        // 30 plus the twenty received gives 50, although no row was added.
        QCOMPARE(more.nextOffset(), 50);
        more.loadMore();
        s.settle();
        // One search and two further pages: after the end, loading more sends nothing.
        QCOMPARE(s.device.singlesCalls.size(), 3);
    }

    void aFailedFurtherPageIsAskedAgainAtTheSameOffset() {
        Stage s;
        s.device.songCount = 3;
        s.controller.open("blue");
        s.settle();
        SearchMoreResultsController more;
        s.openFurther(more);
        // Fails the page after the list is open, so the three rows from the search are there to be
        // kept.
        s.device.songsFail = true;
        more.loadMore();
        s.settle();
        QVERIFY(!more.model()->errorText().isEmpty());
        QCOMPARE(s.device.singlesCalls.last(), QString("blue|20|3"));
        s.device.songsFail = false;
        // The repeated request at offset 3 answers all five songs; three are already shown, which
        // leaves two to add.
        s.device.songCount = 5;  // two new hits after the three shown
        more.loadMore();
        s.settle();
        QCOMPARE(s.device.singlesCalls.last(), QString("blue|20|3"));
        QCOMPARE(more.model()->rowCount(), 5);
        QVERIFY(!more.model()->hasMore());  // fewer than 20 came
    }

    // Rodaz OvAv pages by number from where the search left it; a page that
    // brings only hits already shown ends the paging.
    void kugouFurtherPagesGoOnFromTheSearchsNextPage() {
        Stage s;
        s.device.songCount = 0;
        using Answer = Outcome<KugouSearchService::Page>;
        // The raw count is passed apart from the ids, because the paging rule looks at what the
        // service sent and not at how many songs were left of it.
        const auto page = [](const QStringList& ids, int raw) {
            KugouSearchService::Page p;
            for (const QString& id : ids) p.songs.append(FakeSearch::streamingTrack(id));
            p.rawCount = raw;
            return Answer::success(p);
        };
        // Used in order: the search takes the first page, and one loadMore takes the other two.
        // The second page repeats 103 and brings 104.
        s.kugou.answers = {page({"101", "102", "103"}, 3), page({"103", "104"}, 2), page({}, 0)};
        s.controller.open("blue");
        s.settle();
        QCOMPARE(s.controller.laneSongs(SearchSources::Kugou).size(), 3);
        QVERIFY(s.controller.laneNextPage(SearchSources::Kugou, 0).has_value());
        // Counted after the search so that the comparison below covers further pages only.
        const int searchFetches = s.kugou.fetches;
        SearchMoreResultsController more;
        s.openFurther(more, SearchSources::number(SearchSources::Kugou));
        PagedListModel& model = *more.model();
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(model.hasMore());
        more.loadMore();
        s.settle();
        // One call: the next page, then one more since it fell short of 20, whose empty answer ends it.
        QCOMPARE(s.kugou.fetches, searchFetches + 2);
        QCOMPARE(model.rowCount(), 4);  // 103 was shown already
        QVERIFY(!model.hasMore());
        // A hit of the further page plays next like any other.
        const QString key = model.rowAt(3).value("key").toString();
        // The hit is unknown to the results page, so its key has to be resolved by the page that
        // shows it.
        more.playNext(key);
        s.settle();
        QCOMPARE(s.services.nexts.size(), 1);
        QCOMPARE(s.services.nexts.first().second.value("id").toString(), QString("104"));
    }

    void qqMusicFurtherPagesEndWhenAPageNamesItselfAsNext() {
        Stage s;
        s.device.songCount = 0;
        // The first answer says there is more and names page 2, which the lane keeps as the start
        // for further pages.
        s.qq.page.hasMore = true;
        s.qq.page.page = 1;
        s.qq.page.nextPage = 2;
        s.qq.page.items = {QJsonObject{{"resourceType", "song"}, {"songMid", "001"}, {"title", "A"}},
                           QJsonObject{{"resourceType", "song"}, {"songMid", "002"}, {"title", "B"}},
                           QJsonObject{{"resourceType", "song"}, {"songMid", "003"}, {"title", "C"}}};
        s.controller.open("blue");
        s.settle();
        QCOMPARE(s.controller.laneNextPage(SearchSources::QqMusic, 0), std::optional<int>(2));
        const int searches = s.qq.searches;
        SearchMoreResultsController more;
        s.openFurther(more, SearchSources::number(SearchSources::QqMusic));
        QCOMPARE(more.model()->rowCount(), 3);
        QVERIFY(more.model()->hasMore());
        // Page 2 answers the same items and names page 2 again.
        more.loadMore();
        s.settle();
        // One search is enough: page 2 names itself, which does not lie beyond the cursor, so the
        // loader stops though its twenty are not filled.
        QCOMPARE(s.qq.searches, searches + 1);
        QCOMPARE(more.model()->rowCount(), 3);
        QVERIFY(!more.model()->hasMore());
    }

    // A hit of a further page plays with every hit the page shows as its service's queue.
    void aFurtherPageHitHandsOverEveryHitThePageShows_data() {
        QTest::addColumn<int>("source");
        QTest::newRow("qq music") << SearchSources::number(SearchSources::QqMusic);
        QTest::newRow("kugou") << SearchSources::number(SearchSources::Kugou);
    }
    void aFurtherPageHitHandsOverEveryHitThePageShows() {
        QFETCH(int, source);
        Stage s;
        s.device.songCount = 0;
        const auto qqItem = [](const QString& mid) {
            return QJsonObject{{"resourceType", "song"}, {"songMid", mid}, {"title", mid}};
        };
        s.qq.page.hasMore = true;
        s.qq.page.page = 1;
        s.qq.page.nextPage = 2;
        s.qq.page.items = {qqItem("001"), qqItem("002"), qqItem("003")};
        using Answer = Outcome<KugouSearchService::Page>;
        const auto kugouPage = [](const QStringList& ids) {
            KugouSearchService::Page p;
            for (const QString& id : ids) p.songs.append(FakeSearch::streamingTrack(id));
            p.rawCount = int(ids.size());
            return Answer::success(p);
        };
        // The search takes 101 to 103. The further page adds 104, since 103 is a repeat, and the
        // empty third page ends the gathering.
        s.kugou.answers = {kugouPage({"101", "102", "103"}), kugouPage({"103", "104"}), kugouPage({})};
        // Makes the keep-queue play decline, so that a Kugou tap reaches the Kugou hand-over. QQ
        // Music does not use these answers.
        s.services.answers = QList<SearchPlayResult>(4, SearchPlayResult::failure("unsupported", "no"));
        s.controller.open("blue");
        s.settle();
        // The next QQ Music page repeats one hit and brings two.
        s.qq.page.page = 2;
        // Changed after the search, so the same fake now answers as the last page.
        s.qq.page.hasMore = false;
        s.qq.page.items = {qqItem("003"), qqItem("004"), qqItem("005")};
        SearchMoreResultsController more;
        s.openFurther(more, source);
        more.loadMore();
        s.settle();
        PagedListModel& model = *more.model();
        const bool qq = source == SearchSources::number(SearchSources::QqMusic);
        QCOMPARE(model.rowCount(), qq ? 5 : 4);
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        // The last row came with the further page, so neither its key nor its place in the queue
        // is known from the search alone.
        const QString key = model.rowAt(model.rowCount() - 1).value("key").toString();
        more.play(key);
        s.settle();
        QVERIFY(toasts.isEmpty());
        QCOMPARE(s.controller.pendingKey(), key);
        if (qq) {
            // The pair is the queue's length and the tapped index: five rows, index 4. Two hits
            // from the search alone would give a shorter queue.
            QCOMPARE(s.handOvers.qq.calls, (QList<QPair<int, int>>{{5, 4}}));
        } else {
            QCOMPARE(s.handOvers.kugou.calls.size(), 1);
            QCOMPARE(s.handOvers.kugou.calls.first().ids, (QStringList{"101", "102", "103", "104"}));
            QCOMPARE(s.handOvers.kugou.calls.first().index, 3);
        }
    }

    // A further page's more button goes where the results page's does, for the hit of that page.
    void aFurtherPagesMoreGoesWhereTheResultsPagesDoes_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("sheet");  // whose sheet opened; empty: none
        QTest::addColumn<bool>("record");    // the row has a library record for the library's sheet
        QTest::newRow("library") << SearchSources::number(SearchSources::Local) << QString() << true;
        QTest::newRow("apple music") << SearchSources::number(SearchSources::AppleMusic) << "apple" << false;
        QTest::newRow("netease") << SearchSources::number(SearchSources::Netease) << "netease:n2" << false;
        QTest::newRow("kugou") << SearchSources::number(SearchSources::Kugou) << "kugou:k2" << false;
        QTest::newRow("qq music") << SearchSources::number(SearchSources::QqMusic) << "qq:002" << false;
        QTest::newRow("spotify") << SearchSources::number(SearchSources::Spotify) << QString() << false;
    }
    void aFurtherPagesMoreGoesWhereTheResultsPagesDoes() {
        QFETCH(int, source);
        QFETCH(QString, sheet);
        QFETCH(bool, record);
        Stage s;
        // The items are set before streamingHits, because that opens the keyword and so runs the
        // QQ Music search as well.
        s.qq.page.items = {QJsonObject{{"resourceType", "song"}, {"songMid", "001"}, {"title", "A"}},
                           QJsonObject{{"resourceType", "song"}, {"songMid", "002"}, {"title", "B"}}};
        s.streamingHits({"n1", "n2"}, {"k1", "k2"}, {"a1", "a2"});
        SearchMoreResultsController more;
        s.openFurther(more, source);
        QVERIFY(more.model()->rowCount() >= 1);
        // Takes the second row where there is one, to show that the tapped hit is used and not
        // simply the first. Spotify may have just one row.
        const QString key = more.model()->rowAt(more.model()->rowCount() > 1 ? 1 : 0).value("key").toString();
        QSignalSpy offered(&more, &SearchMoreResultsController::sheetEntriesRequested);
        // Watched as well, since the further page works through the results controller and a sheet
        // could open there by mistake.
        QSignalSpy resultsOffered(&s.controller, &SearchResultsController::sheetEntriesRequested);
        more.showMore(key);
        s.settle();
        // Gathers the sheets of all services in one list, so the comparison also fails when a
        // second sheet opens next to the right one.
        QStringList opened;
        if (!offered.isEmpty()) opened << "apple";
        for (const StreamingSongSheetRequest& r : s.neteaseActions.sheets) opened << "netease:" + r.songId;
        for (const QString& id : s.kugouActions.sheets) opened << "kugou:" + id;
        for (const QJsonObject& item : s.handOvers.qq.sheets) opened << "qq:" + item.value("songMid").toString();
        QCOMPARE(opened, sheet.isEmpty() ? QStringList{} : QStringList{sheet});
        // The results page, under this one, opens no sheet of its own.
        QCOMPARE(resultsOffered.size(), 0);
        // A library hit opens no service sheet; what it offers is the record of the song, which
        // the other sources leave empty.
        QCOMPARE(!more.localSongRecord(key).isEmpty(), record);
        if (record) QCOMPARE(more.localSongRecord(key).value("path").toString(), FakeSearch::song(1).path);
        // Only the Apple Music row offers entries through the signal, so the rest does not apply
        // to the others.
        if (offered.isEmpty()) return;
        // The chosen entry acts on this page's hit.
        QCOMPARE(offered.first().at(0).toList().size(), 5);
        // The choice is made on the further page, and "login" among the Apple Music calls shows
        // that it reached the service.
        more.chooseSheetEntry("add_to_queue");
        s.settle();
        QVERIFY2(s.appleActions.calls.contains("login"), qPrintable(s.appleActions.calls.join(", ")));
    }

    // A library hit removed from the player leaves the further page; the library's next
    // page starts one earlier, and the results page searches again.
    void aRemovedLibraryHitLeavesTheFurtherPage() {
        Stage s;
        s.device.songCount = 40;
        s.controller.open("blue");
        s.settle();
        SearchMoreResultsController more;
        s.openFurther(more);
        // The fake library answers its forty songs whatever the page size: ten are known and
        // thirty new, so forty rows stand while the offset moves from 10 to 50.
        more.loadMore();
        s.settle();
        PagedListModel& model = *more.model();
        QCOMPARE(model.rowCount(), 40);
        QCOMPARE(more.nextOffset(), 50);
        const int searches = int(s.device.singlesCalls.size());
        const QString removed = model.rowAt(5).value("key").toString();
        more.removeRow(removed);
        s.settle();
        QCOMPARE(model.rowCount(), 39);
        QCOMPARE(model.indexOfField("key", removed), -1);
        QVERIFY(more.localSongRecord(removed).isEmpty());
        QCOMPARE(s.device.singlesCalls.size(), searches + 1);  // the results page's search again
        more.loadMore();
        s.settle();
        // Removing one song moves the later ones up by one. Asking at 50 would skip a hit, so the
        // offset drops to 49.
        QCOMPARE(s.device.singlesCalls.last(), QString("blue|20|49"));
    }

    // A further page's rows show the results page's preparing mark and the playing song.
    void furtherRowsFollowThePreparingMarkAndThePlayer() {
        Stage s;
        s.device.songCount = 3;
        s.controller.open("blue");
        s.settle();
        SearchMoreResultsController more;
        s.openFurther(more);
        PagedListModel& model = *more.model();
        // A key made for the results page works here too: both pages build it by the same rule,
        // which lets them share one preparing mark.
        more.play(s.keyOf(1));
        s.settle();
        QCOMPARE(model.rowAt(1).value("state").toString(), QString("preparing"));
        QCOMPARE(model.rowAt(1).value("tappable").toBool(), false);
        QCOMPARE(model.rowAt(0).value("state").toString(), QString("idle"));
        s.playing(1);
        s.settle();
        QCOMPARE(model.rowAt(1).value("state").toString(), QString("playing"));
        // A playing row takes taps again; only the preparing one refused them.
        QCOMPARE(model.rowAt(1).value("tappable").toBool(), true);
    }

    // A hit only a further page shows leaves its preparing mark once it plays,
    // and the QQ Music rows wait no longer than that.
    void aFurtherPageHitStopsPreparingOnceItPlays_data() {
        QTest::addColumn<int>("source");
        QTest::newRow("library") << SearchSources::number(SearchSources::Local);
        QTest::newRow("qq music") << SearchSources::number(SearchSources::QqMusic);
    }
    void aFurtherPageHitStopsPreparingOnceItPlays() {
        QFETCH(int, source);
        Stage s;
        s.device.songCount = 15;  // the search keeps ten; the further page brings the rest
        const auto qqItem = [](const QString& mid) {
            return QJsonObject{{"resourceType", "song"}, {"songMid", mid}, {"title", mid}};
        };
        s.qq.page.hasMore = true;
        s.qq.page.page = 1;
        s.qq.page.nextPage = 2;
        s.qq.page.items = {qqItem("001"), qqItem("002")};
        s.controller.open("blue");
        s.settle();
        // From here the fake answers as page 2, with one new item and nothing after it.
        s.qq.page.page = 2;
        s.qq.page.hasMore = false;
        s.qq.page.items = {qqItem("003")};
        SearchMoreResultsController more;
        s.openFurther(more, source);
        more.loadMore();
        s.settle();
        const bool qq = source == SearchSources::number(SearchSources::QqMusic);
        // Both hits are missing from the results page: the third QQ Music item, and library song
        // 12, where the search kept 0 to 9.
        const QString key = qq ? more.model()->rowAt(2).value("key").toString() : s.keyOf(12);
        // Checks that the further page does show the hit; otherwise the mark below would be tested
        // for a row that does not exist.
        QVERIFY(more.model()->indexOfField("key", key) >= 0);
        more.play(key);
        s.settle();
        QCOMPARE(s.controller.pendingKey(), key);
        if (qq) {
            // The look is set before the player changes, because the change of track is what makes
            // the rows read it again.
            s.handOvers.qq.visualStates.insert("003", "playing");
            s.playing(0);  // any track change makes the page look again
        } else {
            s.playing(12);
        }
        s.settle();
        QVERIFY(s.controller.pendingKey().isEmpty());
    }

    void withoutANextPageTheSearchsHitsAreAll() {
        Stage s;
        s.device.songCount = 0;
        // No next page is named, so the list opens with the three hits of the search and the
        // paging already ended.
        s.qq.page.hasMore = false;
        s.qq.page.items = {QJsonObject{{"resourceType", "song"}, {"songMid", "001"}, {"title", "A"}},
                           QJsonObject{{"resourceType", "song"}, {"songMid", "002"}, {"title", "B"}},
                           QJsonObject{{"resourceType", "song"}, {"songMid", "003"}, {"title", "C"}}};
        s.controller.open("blue");
        s.settle();
        SearchMoreResultsController more;
        s.openFurther(more, SearchSources::number(SearchSources::QqMusic));
        QCOMPARE(more.model()->rowCount(), 3);
        QVERIFY(!more.model()->hasMore());
    }

    void spotifyHitsHaveNoFurtherPages() {
        Stage s;
        s.controller.open("blue");
        s.settle();
        SearchMoreResultsController more;
        s.openFurther(more, SearchSources::number(SearchSources::Spotify));
        QCOMPARE(more.model()->rowCount(), 1);
        QVERIFY(!more.model()->hasMore());
    }

    // Without a start index the player takes the tapped song first.
    void neteaseQueueRotatesUnlessThePlayerTakesAStartIndex_data() {
        QTest::addColumn<QJsonObject>("features");  // none: capabilities not read yet
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("correlated");
        // The queue a, b, c, d turned so that the tapped c leads: c, d, then a, b. The index is
        // then 0.
        const QStringList rotated{"c", "d", "a", "b"};
        QTest::newRow("unknown") << QJsonObject() << rotated << 0 << false;
        QTest::newRow("old player") << QJsonObject{{"x", true}} << rotated << 0 << false;
        // A player with this feature gets the queue in its own order and the tapped song's place,
        // 2.
        QTest::newRow("start index") << QJsonObject{{"neteasePlaylistCurrentIndexV1", true}}
                                     << QStringList{"a", "b", "c", "d"} << 2 << false;
        // The correlated result and the start index are separate features: this player still gets
        // the turned queue.
        QTest::newRow("correlated") << QJsonObject{{"neteaseSingleCorrelatedResultV2", true}} << rotated << 0 << true;
    }
    void neteaseQueueRotatesUnlessThePlayerTakesAStartIndex() {
        QFETCH(QJsonObject, features);
        QFETCH(QStringList, queue);
        QFETCH(int, index);
        QFETCH(bool, correlated);
        Stage s;
        if (!features.isEmpty())
            s.services.capabilities = ServiceCapabilities::fromJson(QJsonObject{{"code", 200}, {"features", features}});
        // The second "a" is dropped, so d follows c directly and the queue has four songs.
        s.streamingHits({"a", "b", "c", "a", "d"});  // the repeated song is queued once
        s.controller.playSong(s.keyOf(SearchSources::Netease, "c"));
        s.settle();
        // The keep-queue play is tried first and declined by the scripted answers; the NetEase
        // queue is the second step of the same tap.
        QCOMPARE(s.services.plays.size(), 1);
        QVERIFY2(QRegularExpression("^search_netease_\\d+$").match(s.services.requestIds.first()).hasMatch(),
                 qPrintable(s.services.requestIds.first()));
        QCOMPARE(s.services.plays.first().value("sourceMetadata").toObject().value("songId").toString(), QString("c"));
        QCOMPARE(s.handOvers.netease.calls.size(), 1);
        QCOMPARE(s.handOvers.netease.calls.first().songIds, queue);
        QCOMPARE(s.handOvers.netease.calls.first().currentIndex, index);
        QCOMPARE(s.handOvers.netease.calls.first().correlatedV2, correlated);
        // Unknown capabilities are asked for once, but the tap does not wait for them and takes
        // the older form. Known ones are not read again.
        QCOMPARE(s.services.capabilityReads, features.isEmpty() ? 1 : 0);
        // Taken: the row prepares until the player shows it or the guard ends it.
        QCOMPARE(s.controller.pendingKey(), s.keyOf(SearchSources::Netease, "c"));
        s.clock.advance(SearchResultsController::kPreparingGuardMs);
        QVERIFY(s.controller.pendingKey().isEmpty());
    }

    void theSameNeteaseSongTappedTwiceHandsOverOnce() {
        Stage s;
        s.streamingHits({"a", "b"});
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        // Closed before the tap, so the first hand-over is still open when the second tap comes.
        s.handOvers.netease.gate.close();
        s.handOvers.netease.answer = Failure{OutcomeKind::Refused, "no"};
        const QString key = s.keyOf(SearchSources::Netease, "b");
        s.controller.playSong(key);
        s.settle();
        s.controller.playSong(key);
        s.settle();
        QCOMPARE(s.handOvers.netease.calls.size(), 1);
        // The second tap on the pending row sends neither a keep-queue play nor a hand-over.
        QCOMPARE(s.services.plays.size(), 1);
        // Refused: the mark goes, without a word.
        s.handOvers.netease.gate.open();
        s.settle();
        QVERIFY(s.controller.pendingKey().isEmpty());
        QVERIFY(toasts.isEmpty());
        s.controller.playSong(key);
        s.settle();
        // A refusal leaves no lock behind: the third tap starts a new hand-over.
        QCOMPARE(s.handOvers.netease.calls.size(), 2);
    }

    void kugouHandsItsTracksOverWithTheSearchAsOrigin_data() {
        QTest::addColumn<int>("kind");  // OutcomeKind::None: taken
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("toast");
        QTest::newRow("taken") << int(OutcomeKind::None) << QString() << QString();
        QTest::newRow("player's text") << int(OutcomeKind::Refused) << "VIP only" << "VIP only";
        QTest::newRow("no text") << int(OutcomeKind::Refused) << QString() << "播放失败，请检查设备连接";
        // The reason text of an unsupported hand-over is not shown to the user; the general text
        // takes its place, as it does for a refusal without words.
        QTest::newRow("not available") << int(OutcomeKind::Unsupported) << "not available" << "播放失败，请检查设备连接";
    }
    void kugouHandsItsTracksOverWithTheSearchAsOrigin() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, toast);
        Stage s;
        // In the "taken" row the fake's default answer stays, which is a success.
        if (kind != int(OutcomeKind::None)) s.handOvers.kugou.answer = Failure{OutcomeKind(kind), message};
        s.streamingHits({}, {"7", "8", "9"});
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.controller.playSong(s.keyOf(SearchSources::Kugou, "8"));
        s.settle();
        QCOMPARE(s.services.plays.size(), 1);
        QCOMPARE(s.handOvers.kugou.calls.size(), 1);
        const auto call = s.handOvers.kugou.calls.first();
        // The whole Kugou list is sent and not just the tapped song: 7, 8, 9 with index 1, and the
        // tapped id again as the card.
        QCOMPARE(call.ids, (QStringList{"7", "8", "9"}));
        QCOMPARE(call.index, 1);
        QCOMPARE(call.cardId, QString("8"));
        QCOMPARE(call.defaultAlbum, QString("未知专辑"));
        QCOMPARE(call.origin.type, QString("search"));
        // The keyword is part of the origin's id, so queues from different searches have different
        // origins.
        QCOMPARE(call.origin.id, QString("global_search_blue"));
        QCOMPARE(call.origin.name, QString("全局搜索-酷狗HIFI"));
        QCOMPARE(call.origin.keyword, QString("blue"));
        QCOMPARE(s.controller.pendingKey().isEmpty(), !toast.isEmpty());
        QCOMPARE(toasts.isEmpty(), toast.isEmpty());
        if (!toast.isEmpty()) QCOMPARE(toasts.first().at(1).toString(), toast);
    }

    // The Apple Music queue: the first ten distinct songs, sent only while signed in.
    void appleMusicQueueNeedsTheHitAmongTenAndASignIn_data() {
        QTest::addColumn<int>("tapped");  // 1-based among twelve songs
        QTest::addColumn<int>("login");   // AppleMusicLoginStatus, or -1: the check fails
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("stillPreparing");
        QTest::addColumn<QString>("toast");
        const QJsonObject ok{{"code", 200}};
        const int in = int(AppleMusicLoginStatus::LoggedIn);
        QTest::newRow("confirmed") << 3 << in << ok << true << true << QString();
        // A code of 200, a code of 1 or a success flag each count as confirmed.
        QTest::newRow("code one") << 3 << in << QJsonObject{{"code", 1}} << true << true << QString();
        QTest::newRow("success flag") << 3 << in << QJsonObject{{"success", true}} << true << true << QString();
        // The code must be a number here: "200" as text is sent but not confirmed. QQ Music,
        // further down, does accept it as text.
        QTest::newRow("code as text") << 3 << in << QJsonObject{{"code", "200"}} << true << false << QString();
        // Song 11 is a valid hit, but the queue ends at ten, so the tap is turned down and nothing
        // is sent.
        QTest::newRow("eleventh") << 11 << in << ok << false << false
                                  << "无法播放：当前歌曲不在 Apple Music 搜索结果中";
        QTest::newRow("signed out") << 3 << int(AppleMusicLoginStatus::LoggedOut) << ok << false << false
                                    << "appleMusicLoginRequired";
        QTest::newRow("check timed out") << 3 << int(AppleMusicLoginStatus::Timeout) << ok << false << false
                                         << "appleMusicLoginCheckTimeout";
        QTest::newRow("not available") << 3 << -1 << ok << false << false << "appleMusicLoginCheckFailed";
    }
    void appleMusicQueueNeedsTheHitAmongTenAndASignIn() {
        QFETCH(int, tapped);
        QFETCH(int, login);
        QFETCH(QJsonObject, reply);
        QFETCH(bool, sent);
        QFETCH(bool, stillPreparing);
        QFETCH(QString, toast);
        Stage s;
        auto& apple = s.handOvers.apple;
        // A negative value cannot be a login status, so the table uses it to make the check itself
        // fail.
        apple.login = login < 0 ? Outcome<AppleMusicLoginStatus>(Failure{OutcomeKind::Unsupported, "not available"})
                                : Outcome<AppleMusicLoginStatus>(AppleMusicLoginStatus(login));
        apple.answer = reply;
        QStringList ids;
        // The ids run from 101 to 112. Tapping 3 means id 103 and start index 2; tapping 11 means
        // 111, beyond the queue's last id, 110.
        for (int i = 1; i <= 12; ++i) ids << QString::number(100 + i);
        s.streamingHits({}, {}, ids);
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        const QString id = QString::number(100 + tapped);
        s.controller.playSong(s.keyOf(SearchSources::AppleMusic, id));
        s.settle();
        // The player is asked to keep its queue in all rows, before the login or the place in the
        // queue matters.
        QCOMPARE(s.services.plays.size(), 1);
        QCOMPARE(s.services.plays.first().value("sourceMetadata").toObject().value("songId").toString(), id);
        QCOMPARE(apple.calls.size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(apple.calls.first().ids, ids.mid(0, 10));
            QCOMPARE(apple.calls.first().startIndex, tapped - 1);
            QCOMPARE(apple.calls.first().source, QString("apple_music_quorvex"));
            // The playback state waits for the same request.
            if (stillPreparing)
                QCOMPARE(s.music.state().staging.pendingRequestId,
                         std::optional<QString>(apple.calls.first().requestId));
            else  // the playback state tells of it when its own wait ends
                QCOMPARE(s.music.state().staging.failureMessage, QString("Apple Music 播放失败"));
        }
        QCOMPARE(s.controller.pendingKey().isEmpty(), !stillPreparing);
        QCOMPARE(toasts.isEmpty(), toast.isEmpty());
        if (!toast.isEmpty()) {
            const auto t = toasts.first();
            // Some of these messages come as a key and others as ready text, so the filled
            // argument of the two is compared.
            QCOMPARE(t.at(0).toString().isEmpty() ? t.at(1).toString() : t.at(0).toString(), toast);
        }
    }

    void appleMusicLoginCheckEndsAfterTenSecondsAndOneHandOverRunsAtATime() {
        Stage s;
        auto& apple = s.handOvers.apple;
        // With the gate closed the login check does not end by itself, which keeps the first
        // hand-over running.
        apple.loginGate.close();
        s.streamingHits({}, {}, {"1", "2"});
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.controller.playSong(s.keyOf(SearchSources::AppleMusic, "1"));
        s.settle();
        QCOMPARE(apple.loginChecks, 1);
        // A different song, so the pending row's own protection does not apply; what stops it is
        // the one hand-over still in progress.
        s.controller.playSong(s.keyOf(SearchSources::AppleMusic, "2"));
        s.settle();
        QCOMPARE(apple.loginChecks, 1);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(1).toString(), QString("Apple Music 正在处理播放，请稍候"));
        QVERIFY(s.controller.pendingKey().isEmpty());  // the second tap's mark went with it
        // The check gives up after this time. The answer that the gate still holds must not send a
        // queue afterwards.
        s.clock.advance(AppleMusicSearch::kLoginCheckMs);
        s.settle();
        QCOMPARE(toasts.last().first().toString(), QString("appleMusicLoginCheckTimeout"));
        QVERIFY(apple.calls.isEmpty());
        // Free again.
        apple.loginGate.open();
        s.controller.playSong(s.keyOf(SearchSources::AppleMusic, "2"));
        s.settle();
        QCOMPARE(apple.calls.size(), 1);
    }

    // A hand-over that throws ends at the tap: the mark goes and the user hears of it.
    void aThrowingHandOverClearsTheMarkWithPlayFailed_data() {
        QTest::addColumn<int>("source");
        QTest::newRow("netease") << SearchSources::number(SearchSources::Netease);
        QTest::newRow("kugou") << SearchSources::number(SearchSources::Kugou);
        QTest::newRow("apple") << SearchSources::number(SearchSources::AppleMusic);
    }
    void aThrowingHandOverClearsTheMarkWithPlayFailed() {
        QFETCH(int, source);
        Stage s;
        s.handOvers.netease.throws = true;
        s.handOvers.kugou.throws = true;
        // Apple Music throws in the login check, the first step of its hand-over, before a queue
        // would be sent.
        s.handOvers.apple.loginThrows = true;
        // The same id in three services: the key carries the source as well, so the tap still
        // reaches the right one.
        s.streamingHits({"5"}, {"5"}, {"5"});
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.controller.playSong(s.keyOf(SearchSources::at(source), "5"));
        s.settle();
        QVERIFY(s.controller.pendingKey().isEmpty());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), QString("playFailed"));
        // Nothing is left half-way: the same song hands over again.
        s.handOvers.netease.throws = s.handOvers.kugou.throws = false;
        s.handOvers.apple.loginThrows = false;
        // Takes a second "unsupported" answer from the scripted list, so this tap also gets as far
        // as the hand-over, which now succeeds.
        s.controller.playSong(s.keyOf(SearchSources::at(source), "5"));
        s.settle();
        QCOMPARE(s.controller.pendingKey(), s.keyOf(SearchSources::at(source), "5"));
    }

    void aStreamingHitWithoutAnIdSaysSoAndSendsNothing() {
        Stage s;
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        // Neither song has a music id, and the Kugou path carries none either. The id is checked
        // before the keep-queue play, so nothing reaches the player.
        s.controller.playHit(SearchSources::Kugou, MusicModel{.name = "x", .path = "kugouhifi://play"});
        s.controller.playHit(SearchSources::Netease, MusicModel{.name = "x", .path = "/x"});
        s.settle();
        QVERIFY(s.services.plays.isEmpty());
        QCOMPARE(toasts.size(), 2);
        QCOMPARE(toasts.at(0).at(1).toString(), QString("无法播放：缺少酷狗HIFI歌曲ID"));
        QCOMPARE(toasts.at(1).at(1).toString(), QString("无法播放：缺少网易云歌曲ID"));
    }

    // QQ Music hits skip the keep-queue play and go to its queue at once.
    void qqMusicHitsGoStraightToTheirQueue_data() {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<bool>("pendingElsewhere");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("stillPreparing");
        QTest::addColumn<QString>("toast");
        const QJsonObject second{{"resourceType", "song"}, {"songMid", "002abc"}, {"title", "B"}};
        QTest::newRow("code 200") << second << false << QJsonObject{{"code", 200}} << 1 << true << QString();
        // The code is accepted as text or as a number for QQ Music.
        QTest::newRow("code text") << second << false << QJsonObject{{"code", "200"}} << 1 << true << QString();
        QTest::newRow("refused") << second << false << QJsonObject{{"code", 500}, {"message", "busy"}} << 1 << false
                                 << "busy";
        QTest::newRow("no message") << second << false << QJsonObject{{"code", 500}} << 1 << false
                                    << "QQ 音乐播放失败，请检查设备状态";
        // The id is among the hits, but the tapped item says it is not playable, which is checked
        // before a call is made.
        QTest::newRow("not playable") << QJsonObject{{"songMid", "002abc"}, {"isPlayable", false}} << false
                                      << QJsonObject{} << 0 << false << "当前 QQ 音乐歌曲暂不可播放";
        QTest::newRow("not among hits") << QJsonObject{{"songMid", "zzz"}} << false << QJsonObject{} << 0 << false
                                        << "无法播放：当前歌曲不在 QQ 音乐搜索结果中";
        // The QQ Music side is busy with another song, so the tap is dropped without a toast.
        QTest::newRow("another pending") << second << true << QJsonObject{} << 0 << false << QString();
    }
    void qqMusicHitsGoStraightToTheirQueue() {
        QFETCH(QJsonObject, item);
        QFETCH(bool, pendingElsewhere);
        QFETCH(QJsonObject, reply);
        QFETCH(int, calls);
        QFETCH(bool, stillPreparing);
        QFETCH(QString, toast);
        Stage s;
        s.qq.page.items = {QJsonObject{{"resourceType", "song"}, {"songMid", "001xyz"}, {"title", "A"}},
                           QJsonObject{{"resourceType", "song"}, {"songMid", "002abc"}, {"title", "B"}}};
        s.controller.open("blue");
        s.settle();
        QCOMPARE(s.controller.laneRecords(SearchSources::QqMusic, 0).size(), 2);
        s.handOvers.qq.pending = pendingElsewhere;
        s.handOvers.qq.answer = reply;
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.controller.playRecordHit(SearchSources::QqMusic, item);
        s.settle();
        QVERIFY(s.services.plays.isEmpty());
        QCOMPARE(s.handOvers.qq.calls.size(), calls);
        // Two hits in the queue, the tapped one at index 1.
        if (calls) QCOMPARE(s.handOvers.qq.calls.first(), qMakePair(2, 1));
        QCOMPARE(s.controller.pendingKey().isEmpty(), !stillPreparing);
        QCOMPARE(toasts.isEmpty(), toast.isEmpty());
        if (!toast.isEmpty()) QCOMPARE(toasts.first().at(1).toString(), toast);
        // The first item is another song than the pending one, yet its tap is dropped too. Library
        // taps differ: there a newer tap takes over the mark.
        if (stillPreparing) {
            // Any preparing hit keeps QQ Music taps away.
            s.controller.playRecordHit(SearchSources::QqMusic, s.controller.laneRecords(SearchSources::QqMusic, 0).first());
            s.settle();
            QCOMPARE(s.handOvers.qq.calls.size(), 1);
        }
    }

    // QQ Music hits are the songs tab's sixth group; a row's tap plays its item.
    void qqMusicRowsPlayTheirItem() {
        Stage s;
        s.device.songCount = 0;
        s.qq.page.items = {QJsonObject{{"resourceType", "song"}, {"songMid", "001xyz"}, {"title", "A"}},
                           QJsonObject{{"resourceType", "song"}, {"songMid", "002abc"}, {"title", "B"}, {"artist", "Band"}},
                           QJsonObject{{"resourceType", "song"}, {"songMid", "003def"}, {"isPlayable", false}}};
        s.controller.open("blue");
        s.settle();
        const QVariantMap group = s.controller.songGroups().last().toMap();
        QCOMPARE(group.value("source").toInt(), SearchSources::number(SearchSources::QqMusic));
        // Counts the three hits held, while the group itself shows two rows; rowsOf below gives
        // all three, the unplayable one included.
        QCOMPARE(group.value("total").toInt(), 3);
        const QVariantMap row = group.value("rows").toList().at(1).toMap();
        QCOMPARE(row.value("subtitle").toString(), QString("Band"));
        QVERIFY(row.value("tappable").toBool());
        const QVariantMap greyed = s.controller.rowsOf(0, SearchSources::QqMusic).at(2);
        QVERIFY(!greyed.value("playable").toBool());
        QVERIFY(!greyed.value("tappable").toBool());
        s.controller.playSong(row.value("key").toString());
        s.settle();
        // The unplayable third item still counts in the length of the queue: three items, the
        // tapped one at index 1.
        QCOMPARE(s.handOvers.qq.calls, (QList<QPair<int, int>>{{3, 1}}));
        QCOMPARE(s.controller.pendingKey(), row.value("key").toString());
        QCOMPARE(s.controller.rowsOf(0, SearchSources::QqMusic).at(1).value("state").toString(), QString("preparing"));
        // While one QQ Music row prepares, the other rows of that source take no taps either.
        QVERIFY(!s.controller.rowsOf(0, SearchSources::QqMusic).at(0).value("tappable").toBool());
        // Hidden by the filter, the group goes.
        s.controller.setEnabledSources({SearchSources::number(SearchSources::Local)});
        // The library was given no songs, so with the other sources hidden no group is left.
        QVERIFY(s.controller.songGroups().isEmpty());
    }

    // Play next asks the player to keep its queue; it never marks a row preparing.
    void playNextPutsAStreamingHitAfterTheCurrentSong_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QList<SearchPlayResult>>("answers");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QString>("requestId");  // empty: nothing is sent
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Left empty on purpose: without a scripted answer the fake accepts the request.
        const QList<SearchPlayResult> accepted;
        QTest::newRow("netease") << SearchSources::number(SearchSources::Netease) << accepted << false << "^search_next_netease_\\d+$"
                                 << "playNextSuccess" << QString();
        QTest::newRow("kugou") << SearchSources::number(SearchSources::Kugou) << accepted << false << "^search_next_kugou_\\d+$"
                               << "playNextSuccess" << QString();
        QTest::newRow("apple") << SearchSources::number(SearchSources::AppleMusic) << accepted << false
                               << "^search_next_apple_music_\\d+$" << "playNextSuccess" << QString();
        // Unlike an ordinary tap, play next has no second way: "unsupported" is reported as a
        // failure and no service queue is sent.
        QTest::newRow("unsupported") << SearchSources::number(SearchSources::Netease)
                                     << QList<SearchPlayResult>{SearchPlayResult::failure("unsupported", "x")} << false
                                     << "^search_next_netease_" << "playNextFailed" << QString();
        // The player's own words go into the text argument and the key stays empty; the other rows
        // fill the key instead.
        QTest::newRow("refused") << SearchSources::number(SearchSources::Netease)
                                 << QList<SearchPlayResult>{SearchPlayResult::failure("busy", "设备忙")} << false
                                 << "^search_next_netease_" << QString() << "设备忙";
        QTest::newRow("thrown") << SearchSources::number(SearchSources::Netease) << accepted << true << "^search_next_netease_"
                                << "playNextFailed" << QString();
    }
    void playNextPutsAStreamingHitAfterTheCurrentSong() {
        QFETCH(int, source);
        QFETCH(QList<SearchPlayResult>, answers);
        QFETCH(bool, throws);
        QFETCH(QString, requestId);
        QFETCH(QString, key);
        QFETCH(QString, text);
        Stage s;
        s.device.songCount = 0;
        s.streamingHits({"n1", "n2"}, {"k1", "k2"}, {"a1", "a2"});
        s.services.nextAnswers = answers;
        s.services.throws = throws;
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        const auto src = SearchSources::at(source);
        // The second hit of the source, so that taking the first by mistake would show in the song
        // id below.
        const QString id = s.controller.songsOf(src).at(1).musicId.value_or(QString());
        s.controller.playNext(s.keyOf(src, id));
        s.settle();
        QCOMPARE(s.services.nexts.size(), 1);
        QVERIFY(QRegularExpression(requestId).match(s.services.nexts.first().first).hasMatch());
        QCOMPARE(s.services.nexts.first().second.value("sourceMetadata").toObject().value("songId").toString(), id);
        // The request must not turn into an ordinary play, which would replace what is playing
        // now.
        QVERIFY(s.services.plays.isEmpty());
        QVERIFY(s.controller.pendingKey().isEmpty());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).toString(), key);
        QCOMPARE(toasts.first().at(1).toString(), text);
    }

    void playNextWithoutAnIdOrOnAnotherPlayerSendsNothing() {
        Stage s;
        s.controller.open("blue");
        s.settle();
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        QSignalSpy closes(&s.controller, &SearchResultsController::closeRequested);
        // The song has no music id, so there is nothing to send and the failure is told at once.
        s.controller.playHitNext(SearchSources::Netease, MusicModel{.name = "x", .path = "/x"});
        s.settle();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).toString(), QString("playNextFailed"));
        // Another player since the search: said so, and the page stays.
        s.services.identity = DeviceEndpointIdentity("mdns", "10.0.0.9", 8080, QString("SN-9"));
        MusicModel song{.name = "y", .path = "/y"};
        song.musicId = "n1";
        s.controller.playHitNext(SearchSources::Netease, song);
        s.settle();
        QCOMPARE(toasts.size(), 2);
        QCOMPARE(toasts.last().at(1).toString(), QString("设备已切换，请重新搜索"));
        QVERIFY(s.services.nexts.isEmpty());
        QCOMPARE(closes.size(), 0);
    }

    void playNextOfALibraryHitGoesToTheLibrarysOwnAction() {
        Stage s;
        FakeLibrarySongActions actions;
        // The library refuses because the song is the one playing now, which has its own message
        // and is not reported as a general failure.
        actions.playNextAnswer = LocalLibraryActionResult{false, QStringLiteral("currently_playing"), {}, false, 0};
        // Set by name through the property system, as QML would. The cast to the base class makes
        // the variant hold the pointer type of the interface and not that of the fake.
        s.controller.setProperty("libraryActions", QVariant::fromValue(static_cast<LibrarySongActions*>(&actions)));
        s.controller.open("blue");
        s.settle();
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.controller.playNext(s.keyOf(1));
        s.settle();
        // The library action gets the song's path and the serial of the player it is meant for.
        QCOMPARE(actions.calls.filter("playNext:"), QStringList{"playNext:/music/1.flac|SN-1"});
        QVERIFY(s.services.nexts.isEmpty());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).toString(), QString("playNextCurrent"));
    }

    void qqPlayNextSendsPlayableItemsOnly() {
        Stage s;
        s.device.songCount = 0;
        s.qq.page.items = {QJsonObject{{"resourceType", "song"}, {"songMid", "001xyz"}, {"title", "A"}},
                           QJsonObject{{"resourceType", "song"}, {"songMid", "003def"}, {"isPlayable", false}}};
        s.controller.open("blue");
        s.settle();
        const QList<QVariantMap> rows = s.controller.rowsOf(0, SearchSources::QqMusic);
        // The unplayable row is asked first and the playable one second; the single request
        // recorded below is for the second.
        s.controller.playNext(rows.at(1).value("key").toString());
        s.controller.playNext(rows.at(0).value("key").toString());
        s.settle();
        QCOMPARE(s.services.nexts.size(), 1);
        QVERIFY(s.services.nexts.first().first.startsWith("search_next_qq_music_"));
        QCOMPARE(s.services.nexts.first().second.value("id").toString(), QString("001xyz"));
        QVERIFY(s.handOvers.qq.calls.isEmpty());
    }

    // A QQ Music row looks as the service sees its item; a started row ends
    // its spinner once the service reports it playing.
    void qqMusicRowsTakeTheServicesPlayingLook() {
        Stage s;
        s.device.songCount = 0;
        s.qq.page.items = {QJsonObject{{"resourceType", "song"}, {"songMid", "001"}, {"title", "A"}},
                           QJsonObject{{"resourceType", "song"}, {"songMid", "002"}, {"title", "B"}}};
        s.controller.open("blue");
        s.settle();
        // Set after the search: the look is read from the service each time the rows are built and
        // is not stored with the hit.
        s.handOvers.qq.visualStates["001"] = "paused";
        QList<QVariantMap> rows = s.controller.rowsOf(0, SearchSources::QqMusic);
        QCOMPARE(rows.at(0).value("state").toString(), QString("paused"));
        QCOMPARE(rows.at(1).value("state").toString(), QString("idle"));
        s.controller.playSong(rows.at(1).value("key").toString());
        s.settle();
        QCOMPARE(s.controller.pendingKey(), rows.at(1).value("key").toString());
        QCOMPARE(s.controller.rowsOf(0, SearchSources::QqMusic).at(1).value("state").toString(), QString("preparing"));
        s.handOvers.qq.visualStates["002"] = "playing";
        // Song 7 has nothing to do with the hits. It only changes the player's state, and that
        // makes the page ask the service for the looks again.
        s.playing(7);  // the player's state moved on
        s.settle();
        QVERIFY(s.controller.pendingKey().isEmpty());
        QCOMPARE(s.controller.rowsOf(0, SearchSources::QqMusic).at(1).value("state").toString(), QString("playing"));
    }

    void qqMusicMoreOpensTheServicesSheetThenItsPage_data() {
        QTest::addColumn<QString>("entry");  // "-": the sheet is not available
        QTest::addColumn<int>("albums");
        QTest::addColumn<int>("artists");
        QTest::addColumn<bool>("toast");
        QTest::newRow("album") << "album" << 1 << 0 << false;
        QTest::newRow("artist") << "artist" << 0 << 1 << false;
        // The sheet was open and closed without a choice, which ends quietly. A sheet that could
        // not open at all is the row below, and that one is told.
        QTest::newRow("nothing chosen") << "" << 0 << 0 << false;
        QTest::newRow("not available") << "-" << 0 << 0 << true;
    }
    void qqMusicMoreOpensTheServicesSheetThenItsPage() {
        QFETCH(QString, entry);
        QFETCH(int, albums);
        QFETCH(int, artists);
        QFETCH(bool, toast);
        Stage s;
        s.device.songCount = 0;
        const QJsonObject item{{"resourceType", "song"}, {"songMid", "001"}, {"title", "A"}, {"singerId", "9"}};
        s.qq.page.items = {item};
        s.controller.open("blue");
        s.settle();
        // Left unset for "-", which the fake takes as a sheet that is not available; an empty
        // entry is a choice of nothing.
        if (entry != "-") s.handOvers.qq.choice = QqMusicSongSheetChoice{entry, item};
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.controller.showMore(s.controller.rowsOf(0, SearchSources::QqMusic).at(0).value("key").toString());
        s.settle();
        QCOMPARE(s.handOvers.qq.sheets, QList<QJsonObject>{item});
        QCOMPARE(s.handOvers.qq.albumsOpened.size(), albums);
        QCOMPARE(s.handOvers.qq.artistsOpened.size(), artists);
        // The artist page gets its id from the singerId field of the hit.
        if (artists) QCOMPARE(s.handOvers.qq.artistsOpened.first().value("id").toString(), QString("9"));
        QCOMPARE(toasts.size(), toast ? 1 : 0);
        if (toast) QCOMPARE(toasts.first().at(0).toString(), QString("uiSourceActionsUnavailable"));
    }

    // A NetEase hit's more: the service's sheet, then the album among the
    // album hits, or the artist among the artist hits or made of the name.
    // An Apple Music hit's more button offers five entries; each runs through the service.
    void appleMusicMoreRunsItsFiveEntries_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("openedId");
        // The address holds two ids: 1440, the last part of the path, is the album, and 555, the
        // value of i, is the song.
        const QString url = "https://music.apple.com/cn/album/blue/1440?i=555";
        QTest::newRow("library") << "add_to_library" << url << "A" << "pl1" << false
                                 << QStringList{"login", "library:555"} << "已添加到资料库" << QString();
        // Without an address there is no song id, so the entry fails before the login is even
        // checked.
        QTest::newRow("library without id") << "add_to_library" << QString() << "A" << "pl1" << false << QStringList{}
                                            << "添加到资料库失败" << QString();
        // The login is recorded and then throws; the user gets the same failure text as for a
        // missing id.
        QTest::newRow("library throws") << "add_to_library" << url << "A" << "pl1" << true << QStringList{"login"}
                                        << "添加到资料库失败" << QString();
        QTest::newRow("playlist") << "add_to_playlist" << url << "A" << "pl1" << false
                                  << QStringList{"login", "pick:Blue", "playlist:pl1:555"} << "已添加到我的歌单" << QString();
        // Closing the playlist picker without a choice is not a failure, so no toast appears and
        // nothing is added.
        QTest::newRow("no playlist picked") << "add_to_playlist" << url << "A" << QString() << false
                                            << QStringList{"login", "pick:Blue"} << QString() << QString();
        QTest::newRow("queue") << "add_to_queue" << url << "A" << "pl1" << false << QStringList{"login", "queue:555"}
                               << "已添加到当前播放列表" << QString();
        // The album is opened from the id in the address alone, with no login and no look-up.
        QTest::newRow("album from the address") << "album" << url << "A" << "pl1" << false << QStringList{} << QString()
                                                << "1440";
        // A song address has no album part. The hit does have an album name, but a name is not
        // enough to open a page.
        QTest::newRow("no album") << "album" << "https://music.apple.com/cn/song/x?i=555" << "A" << "pl1" << false
                                  << QStringList{} << "暂无专辑信息" << QString();
        // With no artist id at hand, one is made of the name in small letters, with the run of
        // spaces as one underscore, and the song id: artist_big_band_555.
        QTest::newRow("artist made of the name") << "artist" << url << "Big   Band" << "pl1" << false << QStringList{}
                                                 << QString() << "artist_big_band_555";
    }
    void appleMusicMoreRunsItsFiveEntries() {
        QFETCH(QString, key);
        QFETCH(QString, url);
        QFETCH(QString, artist);
        QFETCH(QString, picked);
        QFETCH(bool, throws);
        QFETCH(QStringList, calls);
        QFETCH(QString, toast);
        QFETCH(QString, openedId);
        Stage s;
        MusicModel hit;
        hit.title = "Blue";
        hit.artist = artist;
        hit.album = "Other Album";
        hit.platformUrl = url;
        FakeSongActions::Apple& apple = s.appleActions;
        apple.picked = picked;
        apple.loginThrows = throws;
        QSignalSpy offered(&s.controller, &SearchResultsController::sheetEntriesRequested);
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.controller.showSongMoreOf(SearchSources::AppleMusic, hit);
        // Checked before settle: the entries are offered within the call itself and wait for
        // nothing.
        QCOMPARE(offered.size(), 1);
        QStringList keys;
        for (const QVariant& option : offered.first().at(0).toList()) keys << option.toMap().value("key").toString();
        QCOMPARE(keys, (QStringList{"add_to_library", "add_to_playlist", "add_to_queue", "artist", "album"}));
        // Needs the offer above to have been made, since the key says what to do but not to which
        // hit.
        s.controller.chooseSheetEntry(key);
        s.settle();
        QCOMPARE(apple.calls, calls);
        QCOMPARE(toasts.isEmpty(), toast.isEmpty());
        if (!toast.isEmpty()) QCOMPARE(toasts.first().at(1).toString(), toast);
        QCOMPARE(apple.opened.value("id").toString(), openedId);
        if (key == "album" && !openedId.isEmpty())
            QCOMPARE(apple.opened.value("kindLabel").toString(), QString("专辑"));
    }

    void neteaseMoreOpensTheAlbumOrArtistItFinds_data() {
        QTest::addColumn<QString>("choice");  // "-": the sheet is not available
        QTest::addColumn<QString>("album");   // the hit's album
        QTest::addColumn<QString>("artist");  // the hit's artist
        QTest::addColumn<QString>("opened");  // album:id or artist:id, or empty
        QTest::addColumn<QString>("toast");
        // Spaces around the title are ignored on both sides: " Kind of Blue " finds the card
        // titled "Kind of Blue ".
        QTest::newRow("album hit") << "album" << " Kind of Blue " << "Miles" << "album:al1" << QString();
        QTest::newRow("no album hit") << "album" << "Other" << "Miles" << QString() << "暂无专辑信息";
        QTest::newRow("artist hit") << "artist" << "x" << "Miles" << "artist:ar1" << QString();
        // No artist hit has this name, so a card is made whose id is the name itself. An album
        // without a hit is not replaced like this but reported.
        QTest::newRow("artist made of the name") << "artist" << "x" << "Coltrane" << "artist:Coltrane" << QString();
        QTest::newRow("nameless artist") << "artist" << "x" << "" << "artist:未知艺术家" << QString();
        QTest::newRow("nothing chosen") << "" << "x" << "Miles" << QString() << QString();
        QTest::newRow("not available") << "-" << "x" << "Miles" << QString() << "uiSourceActionsUnavailable";
    }
    void neteaseMoreOpensTheAlbumOrArtistItFinds() {
        QFETCH(QString, choice);
        QFETCH(QString, album);
        QFETCH(QString, artist);
        QFETCH(QString, opened);
        QFETCH(QString, toast);
        Stage s;
        // The first card shares the word "Blue" with the wanted title, so a match on part of the
        // title would open al0 and not al1.
        s.netease.albumCards =
            QList<QJsonObject>{QJsonObject{{"id", "al0"}, {"title", "Blue Train"}}, QJsonObject{{"id", "al1"}, {"title", "Kind of Blue "}}};
        s.netease.artistCards = QList<QJsonObject>{QJsonObject{{"id", "ar1"}, {"title", "Miles"}}};
        s.netease.loginReply = QJsonObject{{"data", QJsonObject{{"accessToken", "x"}}}};
        s.controller.open("blue");
        s.settle();
        // The album and artist hits of the same keyword.
        s.state.clearSearch();
        // The search is a coroutine that nobody awaits here; it runs on while settle handles the
        // events.
        Async::startDetached(s.state.searchMusic("blue", SearchScope::All), "test search");
        s.settle();
        QCOMPARE(s.controller.laneRecords(SearchSources::Netease, 1).size(), 2);
        QCOMPARE(s.controller.laneRecords(SearchSources::Netease, 2).size(), 1);
        if (choice != "-") s.neteaseActions.choice = choice;
        MusicModel song{.name = "So What", .path = "/x"};
        song.musicId = "n9";
        song.album = album;
        song.artist = artist;
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.controller.showSongMoreOf(SearchSources::Netease, song);
        s.settle();
        QCOMPARE(s.neteaseActions.sheets.size(), 1);
        QCOMPARE(s.neteaseActions.sheets.first().songId, QString("n9"));
        QStringList seen;
        for (const NetEaseQueueCard& c : s.neteaseActions.albums) seen << "album:" + c.id;
        for (const NetEaseQueueCard& c : s.neteaseActions.artists) seen << "artist:" + c.id;
        QCOMPARE(seen, opened.isEmpty() ? QStringList{} : QStringList{opened});
        QCOMPARE(toasts.size(), toast.isEmpty() ? 0 : 1);
        // The message may be in either argument of the toast, as the table mixes keys and ready
        // texts.
        if (!toast.isEmpty()) QVERIFY(toasts.first().contains(toast));
    }

    // A NetEase hit the user likes: its sheet knows it, with no favourite entry, and offers both pages.
    void neteaseMoreSheetKnowsAFavouriteHit() {
        Stage s;
        s.netease.loginReply = QJsonObject{{"data", QJsonObject{{"accessToken", "x"}}}};
        s.controller.open("blue");
        s.settle();
        // A choice that is present but empty: the sheet opens and closes with nothing picked. Left
        // unset, it would count as not available.
        s.neteaseActions.choice = QString();
        MusicModel song{.name = "So What", .path = "/x"};
        song.musicId = "n9";
        song.album = "Kind of Blue";
        song.isFavorite = 1;
        s.controller.showSongMoreOf(SearchSources::Netease, song);
        s.settle();
        QCOMPARE(s.neteaseActions.sheets.size(), 1);
        const StreamingSongSheetRequest& sheet = s.neteaseActions.sheets.first();
        QCOMPARE(sheet.songId, QString("n9"));
        QCOMPARE(sheet.album, QString("Kind of Blue"));
        // The hit stores the favourite state as a number, 1 here, and the sheet gets it as yes or
        // no.
        QVERIFY(sheet.isFavorite);
        QVERIFY(!sheet.showFavoriteAction);
        QVERIFY(sheet.offersArtist && sheet.offersAlbum);
    }

    // A Rodaz OvAv album not among the album hits is looked up by one search of five.
    void kugouMoreFindsTheAlbumAmongTheHitsOrByASearch_data() {
        QTest::addColumn<bool>("amongHits");
        QTest::addColumn<bool>("searchFinds");
        QTest::addColumn<int>("searches");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("album");  // the hit's
        // The opened album is noted as id, title and artist. The id 77 comes from the song's path,
        // while the artist comes from the card that was found.
        QTest::newRow("among the hits") << true << false << 0 << "album:77|Blue|Band" << QString() << "Blue";
        QTest::newRow("by a search") << false << true << 1 << "album:77|Blue|Other band" << QString() << "Blue";
        QTest::newRow("nowhere") << false << false << 1 << QString() << "专辑信息缺失，暂时无法打开" << "Blue";
        // A hit without an album is not looked up under the placeholder shown for it.
        QTest::newRow("no album") << false << true << 0 << QString() << "专辑信息缺失，暂时无法打开" << QString();
    }
    void kugouMoreFindsTheAlbumAmongTheHitsOrByASearch() {
        QFETCH(bool, amongHits);
        QFETCH(bool, searchFinds);
        QFETCH(int, searches);
        QFETCH(QString, opened);
        QFETCH(QString, toast);
        QFETCH(QString, album);
        Stage s;
        using Answer = Outcome<KugouSearchService::Page>;
        KugouSearchService::Page songs;  // the songs lane: nothing
        KugouSearchService::Page albums;
        if (amongHits) albums.items = {QJsonObject{{"albumName", "Blue"}, {"singerName", "Band"}}};
        KugouSearchService::Page lookedUp;
        if (searchFinds) lookedUp.items = {QJsonObject{{"albumName", "Blue"}, {"singerName", "Other band"}}};
        // The first answer goes to the album search of the open tab, the second to a look-up from
        // the sheet.
        s.kugou.answers = {Answer::success(albums), Answer::success(lookedUp)};
        // Chosen before opening, so that the first Kugou request is the album search; with the
        // songs tab open it would take the answer meant for the albums.
        s.controller.setTab(1);
        s.controller.open("blue");
        s.settle();
        QCOMPARE(s.controller.laneRecords(SearchSources::Kugou, 1).size(), amongHits ? 1 : 0);
        // Counted after the search, which leaves the look-ups made by the sheet as the difference.
        const int fetches = s.kugou.fetches;
        s.kugouActions.choice = "album";
        MusicModel song{.name = "Track", .path = "external_com.vessany.kugouhifi:77"};
        // Without this the song has no album at all, which is the case where only a placeholder
        // could be shown.
        if (!album.isEmpty()) song.album = album;
        QSignalSpy toasts(&s.controller, &SearchResultsController::toastRequested);
        s.controller.showSongMoreOf(SearchSources::Kugou, song);
        s.settle();
        QCOMPARE(s.kugou.fetches - fetches, searches);
        QCOMPARE(s.kugouActions.opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
        QCOMPARE(toasts.size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty()) QCOMPARE(toasts.first().at(1).toString(), toast);
    }

    // A Rodaz OvAv hit's sheet knows whether the user likes it, offers no favourite entry, and offers both pages.
    void kugouMoreSheetKnowsTheHitsFavouriteState_data() {
        QTest::addColumn<int>("liked");
        QTest::newRow("liked") << 1;
        QTest::newRow("not liked") << 0;
    }
    void kugouMoreSheetKnowsTheHitsFavouriteState() {
        QFETCH(int, liked);
        Stage s;
        s.controller.open("blue");
        s.settle();
        s.kugouActions.choice = QString();
        MusicModel song{.name = "Track", .path = "external_com.vessany.kugouhifi:77"};
        song.album = "Blue";
        song.isFavorite = liked;
        s.controller.showSongMoreOf(SearchSources::Kugou, song);
        s.settle();
        QCOMPARE(s.kugouActions.requests.size(), 1);
        // The request names the song by 77, the part after the colon in the path, since this hit
        // has no music id.
        const StreamingSongSheetRequest& sheet = s.kugouActions.requests.first();
        QCOMPARE(sheet.songId, QString("77"));
        QCOMPARE(sheet.album, QString("Blue"));
        QCOMPARE(sheet.isFavorite, liked == 1);
        QVERIFY(!sheet.showFavoriteAction);
        QVERIFY(sheet.offersArtist && sheet.offersAlbum && !sheet.offersRemove);
        QVERIFY(s.kugouActions.opened.isEmpty());
    }

    void anotherPlayerClosesThePageANewSerialDoesNot() {
        Stage s;
        s.services.identity = DeviceEndpointIdentity("mdns", "10.0.0.2", 8080, std::nullopt);
        s.controller.open("blue");
        QSignalSpy closes(&s.controller, &SearchResultsController::closeRequested);
        // The same address now reports a serial it did not have before. That adds to the known
        // identity and does not mean another player, so the page stays open.
        s.services.identity = DeviceEndpointIdentity("mdns", "10.0.0.2", 8080, QString("SN-1"));
        emit s.services.deviceChanged();
        QCOMPARE(closes.size(), 0);
        // Address and serial both differ, so the hits on the page belong to a player that is gone,
        // and the page asks to be closed once.
        s.services.identity = DeviceEndpointIdentity("mdns", "10.0.0.3", 8080, QString("SN-2"));
        emit s.services.deviceChanged();
        QCOMPARE(closes.size(), 1);
    }
};

QTEST_MAIN(TestSearchResultsController)
#include "tst_search_results_controller.moc"
