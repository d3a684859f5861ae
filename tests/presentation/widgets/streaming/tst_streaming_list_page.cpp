#include "fake_clock.h"
#include "core/async/clock.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "providers/music_provider.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QSignalSpy>
#include <QtTest>

namespace {
// Pages as the test scripts them, answered at once; every ask is logged.
class ListedSource final : public StreamingPageSource {
public:
    explicit ListedSource(QString prefix) : m_prefix(std::move(prefix)) {}
    int pageSize() const override { return 2; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString) override {
        asks->append(index);
        // A platform that takes its time, on the test's clock.
        if (clock && answerMs > 0) co_await clock->sleep(answerMs);
        const Failure failure = failures->value(index, Failure{OutcomeKind::None, {}});
        if (failure.kind != OutcomeKind::None) {
            failures->remove(index);
            co_return Outcome<StreamingPage>(failure);
        }
        StreamingPage page;
        // Two rows of one title on every page: only the played one is marked. The record names the song.
        for (int i = 0; i < (index < pages ? 2 : 0); ++i) {
            const QString id = QStringLiteral("%1%2-%3").arg(m_prefix).arg(index).arg(i);
            page.rows.append({id, u"Same Title"_qs, u"Artist"_qs, {}, {}, false, QVariant(u"song:"_qs + id)});
        }
        page.hasMore = index + 1 < pages;
        co_return Outcome<StreamingPage>::success(std::move(page));
    }
    int pages = 2;
    Clock* clock = nullptr;
    qint64 answerMs = 0;
    std::shared_ptr<QList<int>> asks = std::make_shared<QList<int>>();
    std::shared_ptr<QHash<int, Failure>> failures = std::make_shared<QHash<int, Failure>>();

private:
    QString m_prefix;
};

// The service's side: the sign-in check's answer and the player's answer to a play.
class ScriptedRoad final : public StreamingListRoad {
public:
    QCoro::Task<Outcome<>> checkSignIn() override {
        // A sign-in read that takes its time, on the test's clock.
        if (clock && signInMs > 0) co_await clock->sleep(signInMs);
        co_return signIn;
    }
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int) override {
        played << row.id;
        co_return answer;
    }
    QCoro::Task<Outcome<>> playList() override {
        played << u"all"_qs;
        // A player that takes its time over the whole list, on the test's clock.
        if (clock && listAnswerMs > 0) co_await clock->sleep(listAnswerMs);
        co_return answer;
    }
    Outcome<> signIn;
    Outcome<> answer;
    QStringList played;
    Clock* clock = nullptr;
    qint64 listAnswerMs = 0;
    qint64 signInMs = 0;
};

// A service whose player names a song by what the rows keep in their records, not by their ids.
class RecordKeyedHooks final : public StreamingPlaybackHooks {
public:
    bool ownsTrack(const ThirdPartyMusicInfo&) const override { return true; }
    QStringList songKeys(const ThirdPartyMusicInfo& track) const override { return {track.songPath.value_or(QString())}; }
    QStringList rowSongKeys(const QVariant& record) const override { return {record.toString()}; }
};

struct ListPageStage {
    FakeClock clock;
    ScriptedRoad road;
    ListedSource* first = nullptr;
    ListedSource* second = nullptr;
    std::unique_ptr<StreamingListPage> page;
    RegistryRowMarks marks;  // no player: only the pending play is marked
    // `builtOn`: the clock the page is made with, when not the stage's.
    explicit ListPageStage(int tabs = 1, Clock* builtOn = nullptr) {
        road.clock = &clock;
        std::vector<std::unique_ptr<StreamingPageSource>> sources;
        for (int i = 0; i < tabs; ++i) {
            auto source = std::make_unique<ListedSource>(i == 0 ? u"a"_qs : u"b"_qs);
            (i == 0 ? first : second) = source.get();
            sources.push_back(std::move(source));
        }
        page = std::make_unique<StreamingListPage>(builtOn ? *builtOn : clock, road, std::move(sources));
        page->setLocaleName(u"en"_qs);
        page->useMarks(&marks);
    }
    QString markOf(int row) const {
        return page->rows()->data(page->rows()->index(row), StreamingRowModel::MarkRole).toString();
    }
};
}  // namespace

// One list page of any service: its load with Retry and Play All's state, a
// failed next page's footer retry, the pending play with its one message, the
// sign-in check before every play, and a page's tabs each with its own state.
class TestStreamingListPage : public QObject {
    Q_OBJECT
private slots:
    void firstPageRetryAndPlayAll_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("failKind");  // the first page's failure; None: it loads
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("canPlayAll");
        QTest::newRow("loads") << 2 << int(OutcomeKind::None) << "Loaded" << "" << true;
        QTest::newRow("empty") << 0 << int(OutcomeKind::None) << "Empty" << "" << false;
        QTest::newRow("offline") << 2 << int(OutcomeKind::Connection) << "Failed"
                                 << "Can't reach the service. Check your network and try again." << false;
        QTest::newRow("server 503") << 2 << int(OutcomeKind::ServerError) << "Failed"
                                    << "The service is unavailable right now. Try again later." << false;
        QTest::newRow("signed out") << 2 << int(OutcomeKind::NotSignedIn) << "SignedOut"
                                    << "Sign in to this service on the player first." << false;
    }
    void firstPageRetryAndPlayAll() {
        QFETCH(int, pages);
        QFETCH(int, failKind);
        QFETCH(QString, phase);
        QFETCH(QString, message);
        QFETCH(bool, canPlayAll);
        ListPageStage s;
        s.first->pages = pages;
        if (failKind != int(OutcomeKind::None)) s.first->failures->insert(0, Failure{OutcomeKind(failKind), {}});
        s.page->setTab(0);
        QTRY_VERIFY(!s.page->state()->loading());
        QCOMPARE(QString::fromLatin1(QMetaEnum::fromType<StreamingLoadState::Phase>().valueToKey(int(s.page->state()->phase()))), phase);
        QCOMPARE(s.page->state()->message(), message);
        QCOMPARE(s.page->canPlayAll(), canPlayAll);
        // Play All over a list it cannot play sends nothing.
        s.page->playAll();
        QTRY_COMPARE(s.road.played.contains(u"all"_qs), canPlayAll);
        if (failKind == int(OutcomeKind::None)) return;
        // Retry loads the first page again, and Play All comes back with the rows.
        QSignalSpy playAllChanged(s.page.get(), &StreamingListPage::canPlayAllChanged);
        s.page->state()->retry();
        QTRY_VERIFY(s.page->state()->loaded());
        QCOMPARE(s.page->rows()->rowCount(), 2);
        QVERIFY(s.page->canPlayAll());
        QVERIFY(!playAllChanged.isEmpty());
        QCOMPARE(*s.first->asks, (QList<int>{0, 0}));
    }

    // A list that opens with what its caller held shows it while its first page loads; the page
    // replaces it, and a first page that fails keeps it, loaded, as any failed reload over rows does.
    void rowsHeldShowUntilTheFirstPage_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("loads") << false;
        QTest::newRow("fails") << true;
    }
    void rowsHeldShowUntilTheFirstPage() {
        QFETCH(bool, fails);
        ListPageStage s;
        if (fails) s.first->failures->insert(0, Failure{OutcomeKind::Connection, {}});
        s.first->clock = &s.clock;
        s.first->answerMs = 1'000;
        const StreamingRow held{u"held"_qs, u"Held"_qs, {}, {}, {}, false, {}};
        s.page->rows()->reloadShowing({held});
        QCOMPARE(s.page->rows()->rowCount(), 1);
        QVERIFY(s.page->state()->loading());
        s.clock.advance(1'000);
        QTRY_VERIFY(!s.page->state()->loading());
        QVERIFY(!s.page->state()->failed());
        QVERIFY(s.page->state()->loaded());
        QCOMPARE(s.page->rows()->rowCount(), fails ? 1 : 2);
        QCOMPARE(s.page->rows()->indexOfId(u"held"_qs), fails ? 0 : -1);
        QCOMPARE(*s.first->asks, (QList<int>{0}));
    }

    // A pull whose first page fails: over rows shown they stay, with their paging (the next page
    // is the one after them, asked again at the list's end) and the view's place (no reset), loaded, the
    // failure's words kept apart and told once; over an empty list, or on a page whose failed reload
    // empties its list, the failure with Retry.
    void failedReloadOverRows_data() {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("empties");
        QTest::addColumn<int>("failKind");
        QTest::addColumn<bool>("kept");
        const int offline = int(OutcomeKind::Connection);
        QTest::newRow("over rows") << true << false << offline << true;
        QTest::newRow("over rows, signed out meanwhile") << true << false << int(OutcomeKind::NotSignedIn) << true;
        QTest::newRow("over an empty list") << false << false << offline << false;
        QTest::newRow("over rows, a page that empties") << true << true << offline << false;
    }
    void failedReloadOverRows() {
        QFETCH(bool, filled);
        QFETCH(bool, empties);
        QFETCH(int, failKind);
        QFETCH(bool, kept);
        ListPageStage s;
        s.first->pages = filled ? 3 : 0;
        s.page->rows()->setEmptiesOnFailedReload(empties);
        s.page->setTab(0);
        QTRY_VERIFY(!s.page->state()->loading());
        if (filled) {
            // Two pages shown, the third failed at the footer.
            s.page->loadMore();
            QTRY_COMPARE(s.page->rows()->rowCount(), 4);
            s.first->failures->insert(2, Failure{OutcomeKind::Timeout, {}});
            s.page->loadMore();
            QTRY_VERIFY(!s.page->rows()->moreFailure().isEmpty());
        }
        const int shown = s.page->rows()->rowCount();
        s.first->failures->insert(0, Failure{OutcomeKind(failKind), {}});
        QSignalSpy resets(s.page->rows(), &QAbstractItemModel::modelReset);
        QSignalSpy told(s.page->state(), &StreamingLoadState::reloadFailed);
        s.page->reload();
        QTRY_VERIFY(!s.page->state()->loading());
        const Failure failure{OutcomeKind(failKind), {}};
        const QString words = StreamingFailureText::message(failure, u"en"_qs);
        if (kept) {
            QCOMPARE(s.page->rows()->rowCount(), shown);
            QCOMPARE(s.page->rows()->rowAt(0)->id, u"a0-0"_qs);
            QVERIFY(s.page->state()->loaded());
            QCOMPARE(resets.size(), 0);
            QCOMPARE(s.page->state()->message(), QString());
            QCOMPARE(s.page->state()->reloadFailure(), words);
            QCOMPARE(told.size(), 1);
            QCOMPARE(told.first().first().toString(), words);
            QVERIFY(s.page->canPlayAll());
            // The list's end asks for the page after the rows again, not the list from its start.
            QVERIFY(s.page->rows()->moreFailure().isEmpty());
            QVERIFY(s.page->rows()->hasMore());
            s.page->loadMore();
            QTRY_COMPARE(s.page->rows()->rowCount(), 6);
            QCOMPARE(s.first->asks->last(), 2);
            QCOMPARE(s.page->state()->reloadFailure(), QString());
            return;
        }
        QCOMPARE(s.page->rows()->rowCount(), 0);
        QVERIFY(s.page->state()->failed());
        QCOMPARE(s.page->state()->message(), words);
        QCOMPARE(s.page->state()->reloadFailure(), QString());
        QCOMPARE(told.size(), 0);
        QVERIFY(!s.page->canPlayAll());
        // Retry loads the list again from its start.
        s.page->state()->retry();
        QTRY_VERIFY(!s.page->state()->loading());
        QCOMPARE(s.first->asks->last(), 0);
    }

    // A failed next page keeps the rows, the footer says why until its Retry loads it.
    void failedNextPageKeepsRowsWithFooterRetry() {
        ListPageStage s;
        s.first->failures->insert(1, Failure{OutcomeKind::Timeout, {}});
        s.page->setTab(0);
        QTRY_VERIFY(s.page->state()->loaded());
        s.page->loadMore();
        QTRY_VERIFY(!s.page->rows()->moreFailure().isEmpty());
        QCOMPARE(s.page->rows()->moreFailure(), u"The service took too long to answer. Try again."_qs);
        QCOMPARE(s.page->rows()->rowCount(), 2);
        QVERIFY(s.page->state()->loaded());
        QVERIFY(s.page->canPlayAll());
        // Nearing the end again asks nothing: the page waits for the footer's Retry.
        s.page->loadMore();
        QCOMPARE(*s.first->asks, (QList<int>{0, 1}));
        s.page->retryMore();
        QTRY_COMPARE(s.page->rows()->rowCount(), 4);
        QVERIFY(s.page->rows()->moreFailure().isEmpty());
        QVERIFY(!s.page->rows()->hasMore());
    }

    void rowPlay_data() {
        QTest::addColumn<int>("signIn");  // the sign-in check's failure; None: signed in
        QTest::addColumn<int>("answer");  // the play's failure; None: taken
        QTest::addColumn<qint64>("silentMs");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("asksSignIn");
        const int none = int(OutcomeKind::None);
        QTest::newRow("taken, player silent 29.999 s") << none << none << StreamingPlayFeedback::kPendingLimitMs - 1 << true
                                                       << "preparing" << "" << false;
        QTest::newRow("taken, player silent 30 s") << none << none << StreamingPlayFeedback::kPendingLimitMs << true << "idle"
                                                   << "The player didn't start the song. Try again." << false;
        QTest::newRow("refused") << none << int(OutcomeKind::ServerError) << qint64(0) << true << "idle"
                                 << "The service is unavailable right now. Try again later." << false;
        QTest::newRow("signed out") << int(OutcomeKind::NotSignedIn) << none << qint64(0) << false << "idle"
                                    << "Sign in to this service on the player first." << true;
        QTest::newRow("sign-in lapsed") << int(OutcomeKind::LoginExpired) << none << qint64(0) << false << "idle"
                                        << "Your sign-in has expired. Sign in again on the player." << true;
        // A sign-in read that fails proves nothing: the play goes, and the player's answer tells.
        QTest::newRow("check failed offline") << int(OutcomeKind::Connection) << none << qint64(0) << true << "preparing"
                                              << "" << false;
        QTest::newRow("check failed, player refuses") << int(OutcomeKind::Failed) << int(OutcomeKind::ServerError)
                                                      << qint64(0) << true << "idle"
                                                      << "The service is unavailable right now. Try again later." << false;
    }
    void rowPlay() {
        QFETCH(int, signIn);
        QFETCH(int, answer);
        QFETCH(qint64, silentMs);
        QFETCH(bool, sent);
        QFETCH(QString, mark);
        QFETCH(QString, said);
        QFETCH(bool, asksSignIn);
        ListPageStage s;
        if (signIn != int(OutcomeKind::None)) s.road.signIn = Outcome<>(Failure{OutcomeKind(signIn), {}});
        if (answer != int(OutcomeKind::None)) s.road.answer = Outcome<>(Failure{OutcomeKind(answer), {}});
        s.page->setTab(0);
        QTRY_VERIFY(s.page->state()->loaded());
        QSignalSpy told(s.page.get(), &StreamingListPage::said);
        QSignalSpy signInAsked(s.page.get(), &StreamingListPage::signInAsked);
        s.page->play(1);
        QTRY_COMPARE(s.road.played.size() + told.size() + signInAsked.size() > 0, true);
        s.clock.advance(silentMs);
        QCOMPARE(s.road.played, sent ? QStringList{u"a0-1"_qs} : QStringList());
        QCOMPARE(s.markOf(1), mark);
        // The other row of the same title never shows the play.
        QCOMPARE(s.markOf(0), u"idle"_qs);
        QCOMPARE(told.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) QCOMPARE(told.first().first().toString(), said);
        QCOMPARE(signInAsked.size(), asksSignIn ? 1 : 0);
        // The rest of the window adds no second word.
        s.clock.advance(StreamingPlayFeedback::kPendingLimitMs);
        QCOMPARE(told.size(), said.isEmpty() && mark != u"preparing" ? 0 : 1);
    }

    // A sign-in read that stays silent holds the play for the check's own few seconds, no more:
    // then the play goes, and the player's 30 s window counts from that send, not from the tap.
    void aSilentSignInReadHoldsThePlayBriefly() {
        ListPageStage s;
        s.road.signInMs = 3'600'000;
        s.page->setTab(0);
        QTRY_VERIFY(s.page->state()->loaded());
        QSignalSpy told(s.page.get(), &StreamingListPage::said);
        s.page->play(1);
        QCOMPARE(s.markOf(1), u"preparing"_qs);
        s.clock.advance(StreamingListPage::kSignInLimitMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(s.road.played.isEmpty());
        s.clock.advance(1);
        QTRY_COMPARE(s.road.played, QStringList{u"a0-1"_qs});
        QVERIFY(StreamingListPage::kSignInLimitMs <= 5'000);
        s.clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QCOMPARE(s.markOf(1), u"preparing"_qs);
        QCOMPARE(told.size(), 0);
        s.clock.advance(1);
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), u"The player didn't start the song. Try again."_qs);
        QCOMPARE(s.markOf(1), u"idle"_qs);
    }

    // Play All: the list's first row prepares while the player is asked; a refusal, or a player
    // silent for the whole window, is said once, and an answer after the window says nothing.
    void playAllShowsItsPlay_data() {
        QTest::addColumn<int>("answer");  // the player's failure; None: taken
        QTest::addColumn<qint64>("answerMs");
        QTest::addColumn<QString>("said");
        const int none = int(OutcomeKind::None);
        QTest::newRow("taken") << none << qint64(0) << "";
        QTest::newRow("refused") << int(OutcomeKind::ServerError) << qint64(0)
                                 << "The service is unavailable right now. Try again later.";
        QTest::newRow("refused after the window") << int(OutcomeKind::ServerError) << qint64(60'000)
                                                  << "The player didn't start the song. Try again.";
    }
    void playAllShowsItsPlay() {
        QFETCH(int, answer);
        QFETCH(qint64, answerMs);
        QFETCH(QString, said);
        ListPageStage s;
        if (answer != int(OutcomeKind::None)) s.road.answer = Outcome<>(Failure{OutcomeKind(answer), {}});
        s.road.listAnswerMs = answerMs;
        s.page->setTab(0);
        QTRY_VERIFY(s.page->state()->loaded());
        QSignalSpy told(s.page.get(), &StreamingListPage::said);
        s.page->playAll();
        QTRY_COMPARE(s.road.played, QStringList{u"all"_qs});
        if (answerMs > 0) {
            s.clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
            QCOMPARE(s.markOf(0), u"preparing"_qs);
            QCOMPARE(s.markOf(1), u"idle"_qs);
            QCOMPARE(told.size(), 0);
        }
        s.clock.advance(answerMs);
        QTRY_COMPARE(told.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) QCOMPARE(told.first().first().toString(), said);
        QCOMPARE(s.markOf(0), u"idle"_qs);
        // The rest of the window, and past it, adds no second word.
        s.clock.advance(StreamingPlayFeedback::kPendingLimitMs);
        QCOMPARE(told.size(), said.isEmpty() ? 0 : 1);
    }

    // A newer tap takes the pending play over; the older one's window says nothing.
    void newerTapTakesThePendingPlay() {
        ListPageStage s;
        s.page->setTab(0);
        QTRY_VERIFY(s.page->state()->loaded());
        QSignalSpy told(s.page.get(), &StreamingListPage::said);
        s.page->play(0);
        s.clock.advance(20'000);
        s.page->play(1);
        QCOMPARE(s.markOf(0), u"idle"_qs);
        QCOMPARE(s.markOf(1), u"preparing"_qs);
        s.clock.advance(10'000);
        QCOMPARE(told.size(), 0);
        QCOMPARE(s.markOf(1), u"preparing"_qs);
        s.clock.advance(20'000);
        QCOMPARE(told.size(), 1);
    }

    // A page waits on the service's clock while it shares the service's pending play, and on the
    // clock it was built on once the service's goes: its own is never moved onto another.
    void aSharingPageWaitsOnTheServicesClock() {
        FakeClock madeWith;  // the page's own: still while the service's runs
        ListPageStage s(1, &madeWith);
        auto service = std::make_unique<StreamingPlayFeedback>(s.clock);
        s.page->shareFeedback(service.get());
        s.page->setTab(0);
        QTRY_VERIFY(s.page->state()->loaded());
        QSignalSpy told(s.page.get(), &StreamingListPage::said);
        const QString notStarted = u"The player didn't start the song. Try again."_qs;
        s.page->play(1);
        QTRY_COMPARE(s.road.played, QStringList{u"a0-1"_qs});
        s.clock.advance(StreamingPlayFeedback::kPendingLimitMs);
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told.last().first().toString(), notStarted);
        service.reset();
        s.page->play(0);
        QTRY_COMPARE(s.road.played.size(), 2);
        QCOMPARE(s.markOf(0), u"preparing"_qs);
        s.clock.advance(StreamingPlayFeedback::kPendingLimitMs);
        madeWith.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QCOMPARE(told.size(), 1);
        madeWith.advance(1);
        QTRY_COMPARE(told.size(), 2);
        QCOMPARE(told.last().first().toString(), notStarted);
        QCOMPARE(s.markOf(0), u"idle"_qs);
    }

    // A service whose player reports a song by a key of the row's record: read by all the row's
    // keys, the report ends the pending play (no word at 30 s); by its id alone the wait runs out.
    void pendingPlayEndsByAnyKeyOfItsRow_data() {
        QTest::addColumn<bool>("byRowKeys");
        QTest::addColumn<int>("said");
        QTest::newRow("by the row's keys") << true << 0;
        QTest::newRow("by its id alone") << false << 1;
    }
    void pendingPlayEndsByAnyKeyOfItsRow() {
        QFETCH(bool, byRowKeys);
        QFETCH(int, said);
        ListPageStage s;
        MusicProvider music{s.clock};
        RecordKeyedHooks hooks;
        RegistryRowMarks marks(music, hooks);
        marks.setReading({.pendingByRowKeys = byRowKeys});
        s.page->useMarks(&marks);
        s.page->setTab(0);
        QTRY_VERIFY(s.page->state()->loaded());
        QSignalSpy told(s.page.get(), &StreamingListPage::said);
        s.page->play(1);
        QTRY_COMPARE(s.road.played, QStringList{u"a0-1"_qs});
        QCOMPARE(s.page->feedback()->pendingId(), u"a0-1"_qs);
        music.apply([](PlaybackRules& r) {
            r.state().app.thirdPartyMusicInfo = ThirdPartyMusicInfo::fromJson(QJsonObject{{"song_path", "song:a0-1"}});
            r.state().track.isPlaying = true;
        });
        QCOMPARE(s.page->feedback()->pendingId().isEmpty(), byRowKeys);
        s.clock.advance(StreamingPlayFeedback::kPendingLimitMs);
        QCOMPARE(told.size(), said);
        QCOMPARE(s.markOf(1), u"playing"_qs);
        QCOMPARE(s.markOf(0), u"idle"_qs);
        s.page->useMarks(nullptr);
    }

    // Each tab keeps its own state: Retry on one loads that one; a failed tab loads again when
    // shown again; a footer retry stays with its tab.
    void tabsKeepTheirOwnState() {
        ListPageStage s(2);
        s.first->failures->insert(0, Failure{OutcomeKind::Connection, {}});
        s.second->failures->insert(1, Failure{OutcomeKind::Connection, {}});
        s.page->setTab(0);
        QTRY_VERIFY(s.page->state()->failed());
        QVERIFY(s.second->asks->isEmpty());  // a tab not shown sends nothing
        QSignalSpy switched(s.page.get(), &StreamingListPage::tabChanged);
        s.page->setTab(1);
        QCOMPARE(switched.size(), 1);
        QTRY_VERIFY(s.page->state()->loaded());
        QVERIFY(s.page->rowsOf(0)->state()->failed());
        s.page->loadMore();
        QTRY_VERIFY(!s.page->rows()->moreFailure().isEmpty());
        // Back to the failed tab: it loads again, and this time it answers.
        s.page->setTab(0);
        QTRY_VERIFY(s.page->state()->loaded());
        QCOMPARE(*s.first->asks, (QList<int>{0, 0}));
        // The second tab's footer retry waited for it.
        s.page->setTab(1);
        QVERIFY(!s.page->rows()->moreFailure().isEmpty());
        QCOMPARE(*s.second->asks, (QList<int>{0, 1}));
        s.page->retryMore();
        QTRY_COMPARE(s.page->rows()->rowCount(), 4);
        // Retry on one tab reloads that tab alone.
        s.page->setTab(0);
        s.page->rowsOf(0)->state()->retry();
        QTRY_COMPARE(s.first->asks->size(), 3);
        QCOMPARE(s.second->asks->size(), 3);
    }

    // A tab of things that open (an artist's albums) beside the songs: its rows play nothing and
    // carry no mark, and Play All from it plays the songs.
    void anOpenOnlyTabPlaysTheSongsTab() {
        ListPageStage s(2);
        s.page->openOnly(1);
        s.page->setTab(0);
        QTRY_VERIFY(s.page->canPlayAll());
        s.page->setTab(1);
        QTRY_VERIFY(s.page->state()->loaded());
        QVERIFY(s.page->canPlayAll());  // the songs' state, from the albums tab
        s.page->play(0);
        QCoreApplication::processEvents();
        QCOMPARE(s.road.played, QStringList());
        QCOMPARE(s.markOf(0), u"idle"_qs);
        s.road.listAnswerMs = 1000;  // the player takes its time: the songs' first row prepares meanwhile
        s.page->playAll();
        QTRY_COMPARE(s.road.played, QStringList{u"all"_qs});
        QCOMPARE(s.markOf(0), u"idle"_qs);  // the albums' row is not the one preparing
        s.page->setTab(0);
        QCOMPARE(s.markOf(0), u"preparing"_qs);
        s.clock.advance(1000);
    }
};

QTEST_GUILESS_MAIN(TestStreamingListPage)
#include "tst_streaming_list_page.moc"
