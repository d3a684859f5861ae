#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/common/text_limits.h"
#include "domain/playback/playback_rules.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "fake_clock.h"
#include "providers/music_provider.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QAbstractItemModelTester>
#include <QtTest>

namespace {
// Pages answered when the test says, in the order they were asked for.
class ScriptedSource final : public StreamingPageSource {
public:
    struct Ask {
        int index;
        QString cursor;
        std::shared_ptr<AsyncLatch> answered = AsyncLatch::create();
        Outcome<StreamingPage> outcome;
        bool returned = false;  // the answer has been handed to the model
    };
    int pageSize() const override { return 2; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString cursor) override {
        auto ask = std::make_shared<Ask>(Ask{index, cursor});
        asks->append(ask);
        co_await AsyncLatch::wait(ask->answered, Clock::system(), -1);
        ask->returned = true;
        co_return ask->outcome;
    }
    std::shared_ptr<QList<std::shared_ptr<Ask>>> asks = std::make_shared<QList<std::shared_ptr<Ask>>>();
};

StreamingPage page(QStringList ids, std::optional<bool> more = std::nullopt, QString cursor = {}) {
    StreamingPage p;
    for (const QString& id : ids) p.rows.append({id, u"Song "_qs + id, u"Artist"_qs, {}, {}, false, {}});
    p.hasMore = more;
    p.nextCursor = cursor;
    return p;
}

struct Stage {
    StreamingRowModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    std::shared_ptr<QList<std::shared_ptr<ScriptedSource::Ask>>> asks;
    Stage() {
        auto source = std::make_unique<ScriptedSource>();
        asks = source->asks;
        model.setSource(std::move(source));
        model.state()->setLocaleName(u"en"_qs);
        model.state()->setEmptyText(u"No songs"_qs);
    }
    // Answers the newest ask and waits until the model has taken it. (The
    // tester, like a view, may ask for the next page as soon as rows land.)
    bool answer(Outcome<StreamingPage> outcome) {
        if (asks->isEmpty() || asks->last()->answered->isOpen()) return false;
        QSignalSpy taken(&model, &StreamingRowModel::pagingChanged);
        asks->last()->outcome = std::move(outcome);
        asks->last()->answered->open();
        return QTest::qWaitFor([&] { return taken.count() > 0; }, 5000);
    }
};

class FixedMarks final : public StreamingRowMarks {
public:
    QString playing;
    Mark markFor(const StreamingRow& row) const override { return row.id == playing ? Mark::Playing : Mark::Idle; }
    void play(const QString& id) {
        playing = id;
        emit changed();
    }
};
// A service whose songs are the tracks with a song path, named by it.
class PathHooks final : public StreamingPlaybackHooks {
public:
    bool ownsTrack(const ThirdPartyMusicInfo& track) const override { return track.songPath.has_value(); }
    Text songId(const ThirdPartyMusicInfo& track) const override { return track.songPath; }
};

StreamingRow songRow(const QString& id) { return {id, u"Song "_qs + id, {}, {}, {}, false, {}}; }

// A service whose songs go by their path and, where a frame names one, their album as a
// second key; a row's record may carry its song's second key; its app may take plays over.
class KeyedHooks final : public StreamingPlaybackHooks {
public:
    bool handsOver = false;
    bool ownsTrack(const ThirdPartyMusicInfo& track) const override { return track.songPath.has_value(); }
    Text songId(const ThirdPartyMusicInfo& track) const override { return track.songPath; }
    QStringList songKeys(const ThirdPartyMusicInfo& track) const override {
        return {track.songPath.value_or(QString()), track.album.value_or(QString())};
    }
    QStringList rowSongKeys(const QVariant& record) const override { return {record.toMap().value("alias").toString()}; }
    bool handsOverPlayback() const override { return handsOver; }
};

// The player of a keyed service: what it holds, whether it plays, whether a hand-over waits for the app.
struct KeyedPlayer {
    FakeClock clock;
    KeyedHooks hooks;
    StreamingPlaybackHookSet set;
    MusicProvider music{clock};
    KeyedPlayer() {
        set.add(&hooks);
        music.setPlaybackHooks(set);
    }
    void hold(const std::optional<QString>& path, bool playing, bool awaitingApp = false, const QString& album = {}) {
        hooks.handsOver = awaitingApp;
        music.apply([&](PlaybackRules& r) {
            ThirdPartyMusicInfo info;
            info.title = u"T"_qs;
            info.songPath = path;
            if (!album.isEmpty()) info.album = album;
            r.state().app.thirdPartyMusicInfo = info;
            r.state().track.isPlaying = playing;
            r.state().handOver.pending = awaitingApp;
            r.state().handOver.pendingAt = awaitingApp ? std::optional<qint64>(clock.nowMs()) : std::nullopt;
        });
    }
};

QStringList marksOf(const StreamingRowMarks& marks, const QList<StreamingRow>& rows) {
    QStringList out;
    for (const StreamingRow& row : rows) out << StreamingRowMarks::name(marks.markFor(row));
    return out;
}

QList<StreamingRow> songRows(const QStringList& ids) {
    QList<StreamingRow> rows;
    for (const QString& id : ids) rows << songRow(id);
    return rows;
}
}  // namespace

// The one paged list of the streaming pages: its first page decides what the
// page shows, later pages never take the shown rows away.
class TestStreamingRowModel : public QObject {
    Q_OBJECT
private slots:
    void firstPageFailureIsNeverAnEmptyList_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("message");
        using P = StreamingLoadState::Phase;
        QTest::newRow("server") << int(OutcomeKind::ServerError) << int(P::Failed)
                                << "The service is unavailable right now. Try again later.";
        QTest::newRow("time-out") << int(OutcomeKind::Timeout) << int(P::Failed)
                                  << "The service took too long to answer. Try again.";
        QTest::newRow("offline") << int(OutcomeKind::Connection) << int(P::Failed)
                                 << "Can't reach the service. Check your network and try again.";
        QTest::newRow("unreadable") << int(OutcomeKind::BadReply) << int(P::Failed)
                                    << "The service's answer could not be read. Try again.";
        QTest::newRow("signed out") << int(OutcomeKind::NotSignedIn) << int(P::SignedOut)
                                    << "Sign in to this service on the player first.";
        QTest::newRow("login lapsed") << int(OutcomeKind::LoginExpired) << int(P::SignedOut)
                                      << "Your sign-in has expired. Sign in again on the player.";
    }
    void firstPageFailureIsNeverAnEmptyList() {
        QFETCH(int, kind);
        QFETCH(int, phase);
        QFETCH(QString, message);
        Stage s;
        s.model.reload();
        QVERIFY(s.model.state()->loading());
        QVERIFY(s.answer(Failure{OutcomeKind(kind), {}, 503}));
        QCOMPARE(int(s.model.state()->phase()), phase);
        QVERIFY(!s.model.state()->empty());
        QCOMPARE(s.model.state()->message(), message);
        QCOMPARE(s.model.rowCount(), 0);
    }

    void theWordsFollowTheLanguage() {
        Stage s;
        s.model.reload();
        QVERIFY(s.answer(Failure{OutcomeKind::Timeout}));
        s.model.state()->setLocaleName(u"de"_qs);
        QCOMPARE(s.model.state()->message(), u"Der Dienst hat zu lange nicht geantwortet. Bitte versuchen Sie es erneut."_qs);
        // A platform's own refusal stands where it reads in the user's language, else the kind speaks.
        s.model.reload();
        QVERIFY(s.answer(Failure{OutcomeKind::Refused, u"该歌单为私密歌单"_qs}));
        s.model.state()->setLocaleName(u"zh"_qs);
        QCOMPARE(s.model.state()->message(), u"该歌单为私密歌单"_qs);
        s.model.state()->setLocaleName(u"en"_qs);
        QCOMPARE(s.model.state()->message(), u"The service refused the request. Try again."_qs);
    }

    void retryLoadsAgainAndRecovers() {
        Stage s;
        s.model.reload();
        QVERIFY(s.answer(Failure{OutcomeKind::ServerError}));
        s.model.state()->retry();
        QVERIFY(s.model.state()->loading());
        QCOMPARE(s.asks->size(), 2);
        QCOMPARE(s.asks->last()->index, 0);
        QVERIFY(s.answer(page({u"1"_qs, u"2"_qs})));
        QVERIFY(s.model.state()->loaded());
        QCOMPARE(s.model.rowCount(), 2);
        QCOMPARE(s.model.data(s.model.index(1), StreamingRowModel::TitleRole).toString(), u"Song 2"_qs);
        QVERIFY(s.model.state()->message().isEmpty());
    }

    void anEmptyFirstPageIsEmpty() {
        Stage s;
        s.model.reload();
        QVERIFY(s.answer(page({})));
        QVERIFY(s.model.state()->empty());
        QCOMPARE(s.model.state()->emptyText(), u"No songs"_qs);
        QVERIFY(!s.model.hasMore());
    }

    // A service's song names as the list lays them out: cut with an ellipsis
    // past the bound, whatever the service sent.
    void namesAreLaidOutBounded() {
        Stage s;
        s.model.reload();
        StreamingPage one;
        const QString name(1'000'000, u'n');
        one.rows.append({u"1"_qs, name, name, {}, {}, false, {}});
        QVERIFY(s.answer(one));
        const QString shown = QString(TextLimits::kDisplayUnits - 1, u'n') + QChar(0x2026);
        QCOMPARE(s.model.data(s.model.index(0), StreamingRowModel::TitleRole).toString(), shown);
        QCOMPARE(s.model.data(s.model.index(0), StreamingRowModel::SubtitleRole).toString(), shown);
    }

    void laterPagesAppendAndAFailureKeepsTheRows() {
        Stage s;
        s.model.reload();
        QVERIFY(s.answer(page({u"1"_qs, u"2"_qs}, std::nullopt, u"c2"_qs)));
        // A full page: the view asks for the next one by itself.
        QTRY_COMPARE(s.asks->size(), 2);
        QCOMPARE(s.asks->last()->index, 1);
        QCOMPARE(s.asks->last()->cursor, u"c2"_qs);
        QVERIFY(s.model.loadingMore());
        QVERIFY(s.answer(Failure{OutcomeKind::Timeout}));
        QCOMPARE(s.model.rowCount(), 2);
        QVERIFY(s.model.state()->loaded());
        QVERIFY(!s.model.moreFailure().isEmpty());
        // Views stop asking on their own until the footer's retry.
        QVERIFY(!s.model.canFetchMore({}));
        s.model.loadMore();
        QCOMPARE(s.asks->size(), 3);
        QVERIFY(s.model.loadingMore());
        QVERIFY(s.answer(page({u"3"_qs})));
        QCOMPARE(s.model.rowCount(), 3);
        QVERIFY(s.model.moreFailure().isEmpty());
        // A short page ends the list, and nothing more was asked for as its rows landed.
        QVERIFY(!s.model.hasMore());
        QCOMPARE(s.asks->size(), 3);
    }

    void thePlatformsWordOnMoreWins_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("said");  // -1: nothing said
        QTest::addColumn<bool>("more");
        QTest::newRow("full page, nothing said") << 2 << -1 << true;
        QTest::newRow("short page, nothing said") << 1 << -1 << false;
        QTest::newRow("full page, platform says done") << 2 << 0 << false;
        QTest::newRow("short page, platform says more") << 1 << 1 << true;
        QTest::newRow("no rows, platform says more") << 0 << 1 << false;
    }
    void thePlatformsWordOnMoreWins() {
        QFETCH(int, rows);
        QFETCH(int, said);
        QFETCH(bool, more);
        Stage s;
        s.model.reload();
        QStringList ids;
        for (int i = 0; i < rows; ++i) ids << QString::number(i);
        QVERIFY(s.answer(page(ids, said < 0 ? std::nullopt : std::optional<bool>(said == 1))));
        QCOMPARE(s.model.hasMore(), more);
    }

    // A page its owner called off: no spinner stays, no failure shows, the rows and the next page stay.
    void aCancelledPageChangesNothing() {
        Stage s;
        s.model.reload();
        QVERIFY(s.answer(Failure{OutcomeKind::Cancelled}));
        QCOMPARE(s.model.state()->phase(), StreamingLoadState::Phase::Idle);
        QVERIFY(!s.model.loadingMore());
        s.model.reload();
        QVERIFY(s.answer(page({u"1"_qs, u"2"_qs})));
        QTRY_COMPARE(s.asks->size(), 3);
        QVERIFY(s.answer(Failure{OutcomeKind::Cancelled}));
        QCOMPARE(s.model.rowCount(), 2);
        QVERIFY(s.model.moreFailure().isEmpty());
        QVERIFY(s.model.hasMore());
        // A pull that is called off keeps the rows shown.
        s.model.setViewFetches(false);
        s.model.reload();
        QVERIFY(s.model.state()->loading());
        QVERIFY(s.answer(Failure{OutcomeKind::Cancelled}));
        QVERIFY(s.model.state()->loaded());
        QCOMPARE(s.model.rowCount(), 2);
        // Called off by its owner before the answer: the late answer is dropped.
        s.model.reload();
        auto late = s.asks->last();
        s.model.cancel();
        QVERIFY(s.model.state()->loaded());
        late->outcome = page({u"late"_qs});
        late->answered->open();
        QTRY_VERIFY(late->returned);
        QCOMPARE(s.model.data(s.model.index(0), StreamingRowModel::RowIdRole).toString(), u"1"_qs);
    }

    void aStaleAnswerIsDropped() {
        Stage s;
        s.model.reload();
        auto first = s.asks->last();
        s.model.reload();
        QCOMPARE(s.asks->size(), 2);
        first->outcome = page({u"old"_qs});
        first->answered->open();
        QVERIFY(s.answer(page({u"new"_qs})));
        QTRY_VERIFY(first->returned);
        QCOMPARE(s.model.rowCount(), 1);
        QCOMPARE(s.model.data(s.model.index(0), StreamingRowModel::RowIdRole).toString(), u"new"_qs);
    }

    // The registry's marks: the player's song plays (paused: idle); a pending hand-over is
    // preparing, and the song the player still plays keeps its bars until the player reports the new one.
    void registryMarksFollowThePlayerAndTheHandOver() {
        FakeClock clock;
        MusicProvider music{clock};
        PathHooks hooks;
        RegistryRowMarks marks(music, hooks);
        const auto play = [&](const std::optional<QString>& path, bool playing) {
            music.apply([&](PlaybackRules& r) {
                ThirdPartyMusicInfo info;
                info.title = u"T"_qs;
                info.songPath = path;
                r.state().app.thirdPartyMusicInfo = info;
                r.state().track.isPlaying = playing;
            });
        };
        const auto shown = [&] {
            QStringList out;
            for (const QString& id : {u"1"_qs, u"2"_qs, u"3"_qs}) out << StreamingRowMarks::name(marks.markFor(songRow(id)));
            return out;
        };
        play(u"1"_qs, true);
        QCOMPARE(shown(), (QStringList{u"playing"_qs, u"idle"_qs, u"idle"_qs}));
        play(u"1"_qs, false);
        QCOMPARE(shown(), (QStringList{u"idle"_qs, u"idle"_qs, u"idle"_qs}));
        play(u"1"_qs, true);
        QSignalSpy changed(&marks, &StreamingRowMarks::changed);
        marks.setPending(u" 2 "_qs);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(shown(), (QStringList{u"playing"_qs, u"preparing"_qs, u"idle"_qs}));
        play(u"2"_qs, true);
        QCOMPARE(shown(), (QStringList{u"idle"_qs, u"playing"_qs, u"idle"_qs}));
        // Another service's track marks nothing.
        play(std::nullopt, true);
        QCOMPARE(shown(), (QStringList{u"idle"_qs, u"idle"_qs, u"idle"_qs}));
    }

    // A list that draws paused sees the held song as paused, a pending hand-over beside it too.
    void registryMarksShowPausedWhereTheListDrawsIt() {
        FakeClock clock;
        MusicProvider music{clock};
        PathHooks hooks;
        RegistryRowMarks marks(music, hooks);
        const auto play = [&](bool playing) {
            music.apply([&](PlaybackRules& r) {
                ThirdPartyMusicInfo info;
                info.title = u"T"_qs;
                info.songPath = u"1"_qs;
                r.state().app.thirdPartyMusicInfo = info;
                r.state().track.isPlaying = playing;
            });
        };
        const auto shown = [&] {
            QStringList out;
            for (const QString& id : {u"1"_qs, u"2"_qs}) out << StreamingRowMarks::name(marks.markFor(songRow(id)));
            return out;
        };
        play(false);
        QCOMPARE(shown(), (QStringList{u"idle"_qs, u"idle"_qs}));
        QSignalSpy changed(&marks, &StreamingRowMarks::changed);
        marks.setShowsPaused(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(shown(), (QStringList{u"paused"_qs, u"idle"_qs}));
        play(true);
        QCOMPARE(shown(), (QStringList{u"playing"_qs, u"idle"_qs}));
        play(false);
        marks.setPending(u"2"_qs);
        QCOMPARE(shown(), (QStringList{u"paused"_qs, u"preparing"_qs}));
    }

    // How each service's lists read the player: what a held, paused song shows, whether a
    // report or only a play ends a pending one, and whether the playing song outranks it.
    void registryReadingsMarkAsTheirListsDraw_data() {
        QTest::addColumn<int>("heldPaused");
        QTest::addColumn<bool>("endsWhenPlaying");
        QTest::addColumn<bool>("outranks");
        QTest::addColumn<bool>("tapFirst");  // the tap comes before the player's state, else after it
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("awaitingApp");
        QTest::addColumn<QString>("marks");  // rows 1, 2, 3
        QTest::addColumn<bool>("reached");
        const int idle = int(StreamingRowMarks::Mark::Idle), paused = int(StreamingRowMarks::Mark::Paused),
                  playing = int(StreamingRowMarks::Mark::Playing);
        QTest::newRow("held paused drawn as paused") << paused << false << false << true << "" << "1" << false << false
                                                     << "paused,idle,idle" << false;
        QTest::newRow("held paused drawn as playing") << playing << false << false << true << "" << "1" << false << false
                                                      << "playing,idle,idle" << false;
        QTest::newRow("a report ends the wait") << paused << false << false << true << "2" << "2" << false << false
                                                << "idle,paused,idle" << true;
        QTest::newRow("a paused report does not end a wait for a play")
            << paused << true << false << true << "2" << "2" << false << false << "idle,preparing,idle" << false;
        QTest::newRow("the play ends it") << playing << true << false << true << "2" << "2" << true << false
                                          << "idle,playing,idle" << true;
        QTest::newRow("a play the app has not confirmed does not")
            << playing << true << false << true << "2" << "2" << true << true << "idle,preparing,idle" << false;
        QTest::newRow("the held song plays on while another prepares")
            << playing << true << false << true << "2" << "1" << true << false << "playing,preparing,idle" << false;
        QTest::newRow("outranking: the held song plays on") << paused << true << true << true << "2" << "1" << true << false
                                                            << "playing,preparing,idle" << false;
        QTest::newRow("outranking: a tap on the playing song ends at once")
            << paused << true << true << false << "1" << "1" << true << false << "playing,idle,idle" << true;
        QTest::newRow("outranking: a tap on the paused song prepares")
            << paused << true << true << false << "1" << "1" << false << false << "preparing,idle,idle" << false;
        QTest::newRow("outranking: the held paused song beside a pending one")
            << paused << true << true << true << "2" << "1" << false << false << "paused,preparing,idle" << false;
        QTest::newRow("a tap on the playing song waits for its play")
            << idle << true << false << false << "1" << "1" << true << false << "preparing,idle,idle" << false;
    }
    void registryReadingsMarkAsTheirListsDraw() {
        QFETCH(int, heldPaused);
        QFETCH(bool, endsWhenPlaying);
        QFETCH(bool, outranks);
        QFETCH(bool, tapFirst);
        QFETCH(QString, pending);
        QFETCH(QString, held);
        QFETCH(bool, playing);
        QFETCH(bool, awaitingApp);
        QFETCH(QString, marks);
        QFETCH(bool, reached);
        KeyedPlayer player;
        RegistryRowMarks registry(player.music, player.hooks);
        registry.setReading({StreamingRowMarks::Mark(heldPaused), endsWhenPlaying, outranks});
        QSignalSpy ended(&registry, &RegistryRowMarks::pendingReached);
        const auto tap = [&] {
            if (!pending.isEmpty()) registry.setPending(pending);
        };
        if (tapFirst) tap();
        player.hold(held.isEmpty() ? std::nullopt : std::optional(held), playing, awaitingApp);
        if (!tapFirst) tap();
        QCOMPARE(marksOf(registry, songRows({u"1"_qs, u"2"_qs, u"3"_qs})).join(u','), marks);
        QCOMPARE(ended.count(), reached ? 1 : 0);
        if (reached) QCOMPARE(ended.first().first().toString(), pending);
    }

    // A row goes by the keys its record names too, and the player's song by every key the
    // service reads off the track: either side's second key matches.
    void registryMarksMatchARowByItsOtherKeys() {
        KeyedPlayer player;
        RegistryRowMarks registry(player.music, player.hooks);
        StreamingRow byAlias = songRow(u"1"_qs);
        byAlias.record = QVariantMap{{"alias", "a-1"}};
        const QList<StreamingRow> rows{byAlias, songRow(u"2"_qs), songRow(u"b-3"_qs)};
        player.hold(u"a-1"_qs, true);
        QCOMPARE(marksOf(registry, rows), (QStringList{u"playing"_qs, u"idle"_qs, u"idle"_qs}));
        player.hold(u"x"_qs, true, false, u"b-3"_qs);
        QCOMPARE(marksOf(registry, rows), (QStringList{u"idle"_qs, u"idle"_qs, u"playing"_qs}));
        // A pending play named by any of its keys prepares the row of any of them; the playing one plays on.
        registry.setPendingKeys({u" "_qs, u"zz"_qs, u"a-1"_qs});
        QCOMPARE(marksOf(registry, rows), (QStringList{u"preparing"_qs, u"idle"_qs, u"playing"_qs}));
        // Another service's track marks nothing, whatever its keys.
        player.hold(std::nullopt, true, false, u"b-3"_qs);
        registry.setPendingKeys({});
        QCOMPARE(marksOf(registry, rows), (QStringList{u"idle"_qs, u"idle"_qs, u"idle"_qs}));
    }

    // A list whose pending play is a page's feedback: the tapped row prepares through the
    // player's paused report, and once the player plays it the feedback's window ends without
    // a word, however long it would have run.
    void registryMarksEndTheFeedbacksWindowOnThePlay() {
        KeyedPlayer player;
        StreamingPlayFeedback feedback(player.clock);
        QSignalSpy failed(&feedback, &StreamingPlayFeedback::failed);
        RegistryRowMarks registry(player.music, player.hooks);
        registry.setReading({.heldPaused = StreamingRowMarks::Mark::Playing, .pendingEndsWhenPlaying = true});
        registry.followFeedback(&feedback);
        const QList<StreamingRow> rows = songRows({u"1"_qs, u"2"_qs});
        player.hold(u"1"_qs, true);
        QSignalSpy changed(&registry, &StreamingRowMarks::changed);
        const quint64 token = feedback.begin(u"2"_qs);
        QVERIFY(changed.count() > 0);
        QCOMPARE(marksOf(registry, rows), (QStringList{u"playing"_qs, u"preparing"_qs}));
        player.hold(u"2"_qs, false);
        QCOMPARE(marksOf(registry, rows), (QStringList{u"idle"_qs, u"preparing"_qs}));
        QCOMPARE(feedback.pendingId(), u"2"_qs);
        player.hold(u"2"_qs, true);
        QCOMPARE(marksOf(registry, rows), (QStringList{u"idle"_qs, u"playing"_qs}));
        QVERIFY(feedback.pendingId().isEmpty());
        QCOMPARE(feedback.playingId(), u"2"_qs);
        QVERIFY(!feedback.settle(token, nullptr));
        player.clock.advance(StreamingPlayFeedback::kPendingLimitMs + 1);
        QCOMPARE(failed.count(), 0);
        // Paused, the held song keeps its mark as this list draws it; no feedback: nothing pends.
        player.hold(u"2"_qs, false);
        registry.followFeedback(nullptr);
        feedback.begin(u"1"_qs);
        QCOMPARE(marksOf(registry, rows), (QStringList{u"idle"_qs, u"playing"_qs}));
    }

    void marksFollowThePlayer() {
        Stage s;
        FixedMarks marks;
        s.model.setMarks(&marks);
        s.model.reload();
        QVERIFY(s.answer(page({u"1"_qs, u"2"_qs})));
        QSignalSpy changed(&s.model, &QAbstractItemModel::dataChanged);
        marks.play(u"2"_qs);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(s.model.data(s.model.index(1), StreamingRowModel::MarkRole).toString(), u"playing"_qs);
        QCOMPARE(s.model.data(s.model.index(0), StreamingRowModel::MarkRole).toString(), u"idle"_qs);
    }

    // A lane handed over whole replaces a page still in flight: that page's
    // late answer must not overwrite it, and nothing pages after it.
    void wholeRowsEndThePageInFlight() {
        Stage s;
        s.model.reload();
        QVERIFY(s.model.state()->loading());
        s.model.setRows(page({u"a"_qs, u"b"_qs}).rows);
        QVERIFY(s.model.state()->loaded());
        QCOMPARE(s.model.rowCount(), 2);
        QVERIFY(!s.model.canFetchMore());
        s.asks->last()->outcome = page({u"x"_qs}, true);
        s.asks->last()->answered->open();
        QTRY_VERIFY(s.asks->last()->returned);
        QCOMPARE(s.model.rowValue(1).id, u"b"_qs);
        QCOMPARE(s.model.rowValue(1).title, u"Song b"_qs);
        QVERIFY(!s.model.rowValue(2).valid());
        // The same lane again (another part of its page changed) keeps the view's place.
        QSignalSpy reset(&s.model, &QAbstractItemModel::modelReset);
        QVERIFY(!s.model.setRows(page({u"a"_qs, u"b"_qs}).rows));
        QCOMPARE(reset.count(), 0);
        QVERIFY(s.model.setRows(page({u"a"_qs, u"c"_qs}).rows));
        QCOMPARE(reset.count(), 0);  // "a" stands: only the row after it changes
        QCOMPARE(s.model.rowValue(1).id, u"c"_qs);
        QVERIFY(s.model.setRows(page({u"x"_qs, u"y"_qs}).rows));
        QCOMPARE(reset.count(), 1);  // nothing stands
        s.model.setRows({});
        QVERIFY(s.model.state()->empty());
        QCOMPARE(s.model.rowCount(), 0);
    }

    // Read again in place (back from a page that may have changed the list), the pages shown are
    // asked again in turn and only the rows that changed change: no reset, so the view keeps its
    // place and the rows past the first page. A page that fails keeps the rows and their paging.
    // Where no row stands, or the list came back empty, the list is shown afresh.
    void readAgainInPlaceKeepsTheRowsThatStand_data() {
        QTest::addColumn<QList<QStringList>>("again");  // the pages as read again; none: the first fails
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<int>>("changed");  // first, last; empty: none
        QTest::addColumn<bool>("reset");
        const QList<int> none;
        QTest::newRow("unchanged") << QList<QStringList>{{"1", "2"}, {"3", "4"}} << QStringList{"1", "2", "3", "4"}
                                   << none << false;
        QTest::newRow("a row gone") << QList<QStringList>{{"1", "2"}, {"4", "5"}} << QStringList{"1", "2", "4", "5"}
                                    << QList<int>{2, 3} << false;
        QTest::newRow("failed") << QList<QStringList>{} << QStringList{"1", "2", "3", "4"} << none << false;
        QTest::newRow("nothing stands") << QList<QStringList>{{"5", "6"}, {"7", "8"}}
                                        << QStringList{"5", "6", "7", "8"} << none << true;
        QTest::newRow("emptied") << QList<QStringList>{{}} << QStringList{} << none << true;
    }
    void readAgainInPlaceKeepsTheRowsThatStand() {
        QFETCH(QList<QStringList>, again);
        QFETCH(QStringList, shown);
        QFETCH(QList<int>, changed);
        QFETCH(bool, reset);
        Stage s;
        s.model.reload();
        QVERIFY(s.answer(page({u"1"_qs, u"2"_qs}, true, u"c2"_qs)));
        QTRY_COMPARE(s.asks->size(), 2);
        QVERIFY(s.answer(page({u"3"_qs, u"4"_qs}, false)));
        QSignalSpy resets(&s.model, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&s.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(&s.model, &QAbstractItemModel::dataChanged);

        s.model.reloadInPlace();
        QCOMPARE(s.asks->size(), 3);
        QCOMPARE(s.asks->last()->index, 0);
        // Silent: no footer's spinner and no loading state over the rows.
        QVERIFY(!s.model.loadingMore());
        QVERIFY(s.model.state()->loaded());
        if (again.isEmpty()) QVERIFY(s.answer(Failure{OutcomeKind::Timeout}));
        for (int i = 0; i < again.size(); ++i) {
            const bool last = i == again.size() - 1;
            if (last) {
                QVERIFY(s.answer(page(again.at(i), false)));
                break;
            }
            // The rows stand while the pages are read again.
            s.asks->last()->outcome = page(again.at(i), true, u"c2"_qs);
            s.asks->last()->answered->open();
            QTRY_COMPARE(s.asks->size(), 4 + i);
            QCOMPARE(s.model.rowCount(), 4);
            QCOMPARE(s.asks->last()->index, i + 1);
            QCOMPARE(s.asks->last()->cursor, u"c2"_qs);
        }
        QStringList ids;
        for (int row = 0; row < s.model.rowCount(); ++row) ids << s.model.rowValue(row).id;
        QCOMPARE(ids, shown);
        QCOMPARE(s.model.state()->empty(), shown.isEmpty());
        QCOMPARE(resets.count(), reset ? 1 : 0);
        QCOMPARE(removals.count(), 0);
        QCOMPARE(changes.isEmpty() ? QList<int>{} : (QList<int>{changes.first().at(0).value<QModelIndex>().row(),
                                                                  changes.first().at(1).value<QModelIndex>().row()}),
                 changed);
        QVERIFY(!s.model.hasMore());
        QCOMPARE(s.asks->size(), 2 + qMax(1, int(again.size())));
    }

    // A whole list handed again keeps the rows that stand at its head and its tail, and the view
    // their delegates and its place (a lane grown by a page, a lane of the home that came or went
    // while the others' cards are still being built): only the rows between change. With none
    // standing the list starts afresh.
    void aWholeListKeepsTheRowsThatStand_data() {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("next");
        QTest::addColumn<QList<int>>("changed");   // first, last; empty: none
        QTest::addColumn<QList<int>>("inserted");  // first, last; empty: none
        QTest::addColumn<QList<int>>("removed");   // first, last; empty: none
        QTest::addColumn<bool>("reset");
        const QList<int> none;
        QTest::newRow("grown by a page") << QStringList{"a", "b"} << QStringList{"a", "b", "c", "d"} << none
                                         << QList<int>{2, 3} << none << false;
        QTest::newRow("a lane gone between") << QStringList{"a", "b", "c"} << QStringList{"a", "c"} << none << none
                                             << QList<int>{1, 1} << false;
        QTest::newRow("lanes come in place of one") << QStringList{"a", "b", "load"} << QStringList{"a", "b", "s1", "s2"}
                                                    << QList<int>{2, 2} << QList<int>{3, 3} << none << false;
        QTest::newRow("a row put before") << QStringList{"a", "b"} << QStringList{"z", "a", "b"} << none
                                          << QList<int>{0, 0} << none << false;
        QTest::newRow("shrunk") << QStringList{"a", "b", "c"} << QStringList{"a", "b"} << none << none
                                << QList<int>{2, 2} << false;
        QTest::newRow("nothing stands") << QStringList{"a", "b"} << QStringList{"x", "y", "z"} << none << none << none << true;
        QTest::newRow("from none") << QStringList{} << QStringList{"a"} << none << none << none << true;
    }
    void aWholeListKeepsTheRowsThatStand() {
        QFETCH(QStringList, held);
        QFETCH(QStringList, next);
        QFETCH(QList<int>, changed);
        QFETCH(QList<int>, inserted);
        QFETCH(QList<int>, removed);
        QFETCH(bool, reset);
        StreamingRowModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(page(held).rows);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy counted(&model, &StreamingRowModel::countChanged);
        QVERIFY(model.setRows(page(next).rows));
        QStringList ids;
        for (int row = 0; row < model.rowCount(); ++row) ids << model.rowValue(row).id;
        QCOMPARE(ids, next);
        QVERIFY(model.state()->loaded());
        QCOMPARE(counted.count(), held.size() == next.size() ? 0 : 1);
        QCOMPARE(resets.count(), reset ? 1 : 0);
        if (reset) return;
        QCOMPARE(changes.isEmpty() ? QList<int>{} : (QList<int>{changes.first().at(0).value<QModelIndex>().row(),
                                                                  changes.first().at(1).value<QModelIndex>().row()}),
                 changed);
        QCOMPARE(inserts.isEmpty() ? QList<int>{} : (QList<int>{inserts.first().at(1).toInt(), inserts.first().at(2).toInt()}),
                 inserted);
        QCOMPARE(removals.isEmpty() ? QList<int>{} : (QList<int>{removals.first().at(1).toInt(), removals.first().at(2).toInt()}),
                 removed);
    }
};

QTEST_GUILESS_MAIN(TestStreamingRowModel)
#include "tst_streaming_row_model.moc"
