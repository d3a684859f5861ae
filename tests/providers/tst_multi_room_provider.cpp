/*
 * Tests MultiRoomProvider, which binds to a host player, polls its group state and sends member,
 * volume and unlink commands that later reads must confirm. Most cases run on a scripted
 * repository: every call is recorded, then answered at once or held on a latch until the test
 * releases it, so replies can arrive late or out of order. A fake clock drives polling, back-off,
 * debounce and confirmation time-outs. The last two cases replace the script with the real service
 * and repository talking to fake players over loopback.
 */
#include "providers/multi_room_provider.h"
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "data/repositories/multi_room_repository.h"
#include "data/services/session/current_device_source.h"
#include "data/services/multiroom/multi_room_service.h"
#include "fake_clock.h"
#include "fake_current_device.h"
#include "fake_multi_room_host.h"
#include "fake_player.h"
#include "loopback_session.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// Lets a whole state be a column of the data tables, which store their values in QVariant.
Q_DECLARE_METATYPE(MultiRoomState)

namespace {
// One call the provider made, held open until the test answers it when the
// script says so.
struct MultiRoomCall {
    QString op;
    QString host;
    QStringList ids;
    QString deviceId;
    // Stays -1 for calls that carry no volume.
    int percent = -1;
    // Zero marks a plain read. The reads that confirm a command carry a time limit, and one test
    // tells the two apart by this value.
    qint64 timeoutMs = 0;
    // Fake-clock time at which the call started; readGaps subtracts neighbouring values to measure
    // the polling rhythm.
    qint64 atMs = 0;
    // Each call has its own latch, so releasing one leaves other held calls suspended.
    std::shared_ptr<AsyncLatch> gate = AsyncLatch::create();
    MultiRoomResult result;
};

class ScriptedMultiRoomRepository : public MultiRoomRepositoryContract {
public:
    explicit ScriptedMultiRoomRepository(Clock& clock) : m_clock(clock) {}

    // An answer at once, or none to hold the call until release().
    std::function<std::optional<MultiRoomResult>(MultiRoomCall&)> answer;
    QList<std::shared_ptr<MultiRoomCall>> calls;

    // The returned pointers refer to the same records the suspended calls wait on, so an entry
    // picked here can be passed straight to release. The order is the order in which the calls
    // were made.
    QList<std::shared_ptr<MultiRoomCall>> callsOf(const QString& op) const {
        QList<std::shared_ptr<MultiRoomCall>> out;
        for (const auto& c : calls)
            if (c->op == op) out.append(c);
        return out;
    }
    static void release(const std::shared_ptr<MultiRoomCall>& call, MultiRoomResult result) {
        // The result has to be in place before the latch opens, because the coroutine waiting
        // there reads it as soon as it resumes.
        call->result = std::move(result);
        call->gate->open();
    }

    // The overrides are plain functions that fill in a record and hand it to run. That coroutine
    // takes the shared pointer by value, so the record lives as long as the call, even if the test
    // clears its own list.
    QCoro::Task<MultiRoomResult> getState(QString host, qint64 timeoutMs) override {
        auto c = make("getState", host);
        c->timeoutMs = timeoutMs;
        return run(c);
    }
    QCoro::Task<MultiRoomResult> refreshPeers(QString host) override { return run(make("refreshPeers", host)); }
    QCoro::Task<MultiRoomResult> setMembers(QString host, QStringList ids) override {
        auto c = make("setMembers", host);
        c->ids = ids;
        return run(c);
    }
    QCoro::Task<MultiRoomResult> setGroupVolume(QString host, int percent) override {
        auto c = make("setGroupVolume", host);
        c->percent = percent;
        return run(c);
    }
    QCoro::Task<MultiRoomResult> setPeerVolume(QString host, QString deviceId, int percent) override {
        auto c = make("setPeerVolume", host);
        c->deviceId = deviceId;
        c->percent = percent;
        return run(c);
    }
    QCoro::Task<MultiRoomResult> unlink(QString host) override { return run(make("unlink", host)); }

private:
    static std::shared_ptr<MultiRoomCall> make(const QString& op, const QString& host) {
        auto c = std::make_shared<MultiRoomCall>();
        c->op = op;
        c->host = host;
        return c;
    }
    QCoro::Task<MultiRoomResult> run(std::shared_ptr<MultiRoomCall> call) {
        call->atMs = m_clock.nowMs();
        // Recorded before any answer is looked up, so a held call is already visible to the test
        // and can be counted or released.
        calls.append(call);
        if (answer)
            if (auto r = answer(*call)) co_return *r;
        co_await AsyncLatch::wait(call->gate, m_clock, -1);
        co_return call->result;
    }
    Clock& m_clock;
};

MultiRoomPeer roomPeer(const QString& id, const QString& host, int volumePercent = -1, bool selected = false) {
    MultiRoomPeer p;
    p.deviceId = id;
    p.name = "Room " + id;
    p.host = host;
    p.port = 5000;
    p.protocolVersion = 6;
    p.selected = selected;
    // A selected peer is also ready, the normal case for a member. A test that needs a member
    // which is selected but not ready clears this afterwards.
    p.ready = selected;
    p.volumePercent = volumePercent;
    return p;
}

// A host leading a session with the given members, allowed to set volumes and dissolve.
MultiRoomState leaderState(QList<MultiRoomPeer> peers, int groupPercent = 50) {
    MultiRoomState s;
    s.available = s.featureEnabled = true;
    s.role = MultiRoomState::RoleLeader;
    // Role and session belong together: a leader whose session id is blank does not count as
    // leading.
    s.activeSessionId = "session-1";
    s.groupVolumePercent = groupPercent;
    s.controlActions = MultiRoomState::kDissolveWhileActiveBit | MultiRoomState::kSetVolumesBit;
    s.peers = std::move(peers);
    return s;
}

// Role, session and control bits keep their defaults. Peers may still be marked as selected, which
// gives a host that has members but no running session.
MultiRoomState idleState(QList<MultiRoomPeer> peers) {
    MultiRoomState s;
    s.available = s.featureEnabled = true;
    s.peers = std::move(peers);
    return s;
}

MultiRoomResult notFound() {
    return MultiRoomResult::failure(ApiError::make(ApiError::Kind::BadResponse, "HTTP 404", 404));
}

MultiRoomResult refusedWith(const QString& message) {
    return MultiRoomResult::failure(ApiError::make(ApiError::Kind::Other, message));
}

// A started operation's answer, once it has one.
template <class T>
std::shared_ptr<std::optional<T>> trackMultiRoom(QCoro::Task<T> task) {
    // The slot is shared by the detached coroutine and the test. It stays empty while the
    // operation runs, so has_value tells unfinished apart from finished with false.
    auto out = std::make_shared<std::optional<T>>();
    // The task and the slot are passed as parameters instead of being captured: the lambda is a
    // temporary that is gone after this statement, while parameters are kept in the coroutine
    // frame until it ends.
    Async::startDetached(
        [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> o) -> QCoro::Task<> { *o = co_await std::move(t); }(
            std::move(task), out),
        "test");
    return out;
}

// The provider over a scripted host whose state the test sets; every call is
// answered at once with `host` unless `hold` says otherwise.
struct MultiRoomFixture {
    // Declaration order matters: the repository is built from the clock, and the provider from
    // both.
    FakeClock clock;
    ScriptedMultiRoomRepository repo{clock};
    MultiRoomProvider provider{repo, clock};
    // What the fake host would report now. Changing it does nothing to the provider until a later
    // read or command returns it.
    MultiRoomState host;
    std::function<bool(const MultiRoomCall&)> hold;
    // Lets a test play the host's side of a command. Changing host and returning nullopt means
    // accepted, and the call then succeeds with the new state; returning a result replaces that
    // answer.
    std::function<std::optional<MultiRoomResult>(MultiRoomCall&)> onCommand;
    QStringList errors;

    MultiRoomFixture() {
        repo.answer = [this](MultiRoomCall& c) -> std::optional<MultiRoomResult> {
            // Checked first, so a held command never reaches onCommand and leaves the host state
            // as it was.
            if (hold && hold(c)) return std::nullopt;
            if (c.op != "getState" && onCommand)
                if (auto r = onCommand(c)) return r;
            return MultiRoomResult::success(host);
        };
        QObject::connect(&provider, &MultiRoomProvider::errorOccurred, [this](const QString& m) { errors << m; });
        // The Devices tab is on screen unless a test says otherwise.
        provider.beginWatching();
    }
    void bind(const QString& address = "10.0.0.5") {
        // Binding yields a task without a value, which std::optional cannot hold. The wrapper
        // turns it into one that answers true once the binding has finished.
        trackMultiRoom([](QCoro::Task<> t) -> QCoro::Task<bool> {
            co_await std::move(t);
            co_return true;
        }(provider.bindDevice(address)));
        // Runs what is due now without moving time, so the binding's own read is done on return
        // unless the test holds it.
        clock.advance(0);
    }
    int count(const QString& op) const { return repo.callsOf(op).size(); }
    // The time between consecutive state reads, from the `from`-th read on.
    QList<qint64> readGaps(int from = 0) const {
        const auto reads = repo.callsOf("getState");
        QList<qint64> gaps;
        // Six reads give five gaps. Starting from read 5 skips those five and measures only what
        // follows.
        for (int i = from + 1; i < reads.size(); ++i) gaps << reads[i]->atMs - reads[i - 1]->atMs;
        return gaps;
    }
    void run(qint64 ms) {
        // Moves in steps of 500 ms and rounds up: 600 would advance the clock by 1000. The spans
        // used in this suite are whole multiples.
        for (qint64 done = 0; done < ms; done += 500) clock.advance(500);
    }
};
}  // namespace

class TestMultiRoomProvider : public QObject {
    Q_OBJECT

private slots:
    void convertsVolumes_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("db");
        QTest::addColumn<bool>("percentToDb");  // else dB to percent
        // The rows fit 64 dB spread evenly over 100 percent, rounded to whole dB: 13 percent is
        // 8.32 steps above -64, so -55.68, shown as -56. Input outside 0 to 100 is clamped first,
        // so 150 gives 0 and -5 gives -64.
        const QList<QPair<int, int>> toDb{{0, -64}, {1, -63}, {13, -56}, {50, -32}, {67, -21}, {99, -1},
                                          {100, 0}, {150, 0}, {-5, -64}};
        for (const auto& [p, d] : toDb) QTest::addRow("%d %% to dB", p) << p << d << true;
        // The way back rounds halves up: -56 dB is 8 of 64 steps, 12.5 percent, so 13. The two
        // directions are not exact inverses, since 1 percent becomes -63 dB and -63 dB becomes 2
        // percent.
        const QList<QPair<int, int>> toPercent{{2, -63}, {13, -56}, {38, -40}, {50, -32}, {63, -24}, {67, -21},
                                               {88, -8}, {98, -1}, {100, 10}, {0, -100}};
        for (const auto& [p, d] : toPercent) QTest::addRow("%d dB to percent", d) << p << d << false;
    }
    void convertsVolumes() {
        QFETCH(int, percent);
        QFETCH(int, db);
        QFETCH(bool, percentToDb);
        if (percentToDb)
            QCOMPARE(MultiRoomProvider::volumePercentToDb(percent), db);
        else
            QCOMPARE(MultiRoomProvider::volumeDbToPercent(db), percent);
    }

    void derivesWhatTheDevicesTabReads_data() {
        QTest::addColumn<MultiRoomState>("state");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("canUnlink");
        QTest::addColumn<bool>("canSetVolume");
        const MultiRoomPeer member = roomPeer("p1", "192.168.1.20", 40, true);
        const MultiRoomPeer other = roomPeer("p2", "192.168.1.21");
        MultiRoomState s = leaderState({member, other});
        QTest::newRow("leading") << s << true << true << true << true;
        // Editing members needs no control bit. Dissolving a running session and setting the group
        // volume each do.
        s.controlActions = 0;
        QTest::newRow("leading, no control bits") << s << true << true << false << false;
        s = leaderState({member});
        // The member list and session are still present, yet for a follower nothing counts as
        // linked or allowed.
        s.role = MultiRoomState::RoleFollower;
        QTest::newRow("following") << s << false << false << false << false;
        s = idleState({member});
        // Selected members alone make a link. With no session running, unlinking needs no bit, but
        // there is no group volume to set.
        QTest::newRow("members, no session") << s << true << true << true << false;
        s = idleState({other});
        QTest::newRow("no members") << s << false << true << false << false;
        s = leaderState({member});
        // An existing link still shows when the feature is off, while every action on it is
        // refused.
        s.featureEnabled = false;
        QTest::newRow("feature off") << s << true << false << false << false;
        s = leaderState({member});
        // The id is judged after trimming, so spaces alone mean that no session is active and the
        // group volume is locked.
        s.activeSessionId = "  ";
        QTest::newRow("blank session is none") << s << true << true << true << false;
    }
    void derivesWhatTheDevicesTabReads() {
        QFETCH(MultiRoomState, state);
        QFETCH(bool, linked);
        QFETCH(bool, canEdit);
        QFETCH(bool, canUnlink);
        QFETCH(bool, canSetVolume);
        MultiRoomFixture f;
        // Before any binding there is no state, and the questions must already answer false.
        QVERIFY(!f.provider.isLinked() && !f.provider.canEditMembers());
        f.host = state;
        f.bind();
        QCOMPARE(f.provider.isLinked(), linked);
        QCOMPARE(f.provider.canEditMembers(), canEdit);
        QCOMPARE(f.provider.canUnlink(), canUnlink);
        QCOMPARE(f.provider.canSetGroupVolume(), canSetVolume);
    }

    void listsPeersAndMembers() {
        MultiRoomFixture f;
        MultiRoomPeer broken = roomPeer("p3", "192.168.1.22");
        // An error text takes a peer out of the available list, which is why two of the three
        // remain below.
        broken.lastError = "offline";
        f.host = leaderState({roomPeer("p1", "192.168.1.20", 40, true), roomPeer("p2", "192.168.1.21"), broken});
        f.bind();
        QCOMPARE(f.provider.availablePeers().size(), 2);
        QCOMPARE(f.provider.selectedPeerIds(), QStringList{"p1"});
        // 40 percent is 25.6 steps above -64, so -38.4, which rounds to -38.
        QCOMPARE(f.provider.selectedPeersForQml().first().toMap().value("volumeDb").toInt(), -38);
        QVERIFY(f.provider.isSelectedPeerHost(" 192.168.1.20 "));
        QVERIFY(!f.provider.isSelectedPeerHost("192.168.1.21"));
        QCOMPARE(f.provider.peerName("p2"), QStringLiteral("Room p2"));
    }

    void groupVolumeDefaultsUntilAStateArrives() {
        MultiRoomFixture f;
        QCOMPARE(f.provider.groupVolumeDb(), -21);
        // Every call is held, so the provider is bound but has no state yet and must go on showing
        // the default.
        f.hold = [](const MultiRoomCall&) { return true; };
        f.bind();
        QCOMPARE(f.provider.groupVolumeDb(), -21);
        QCOMPARE(f.provider.peerVolumeDb("unknown"), -21);
        f.host = leaderState({}, 50);
        ScriptedMultiRoomRepository::release(f.repo.calls.first(), MultiRoomResult::success(f.host));
        f.clock.advance(0);
        QCOMPARE(f.provider.groupVolumeDb(), -32);
    }

    void bindingTheSameHostReadsOnceAndPolls() {
        MultiRoomFixture f;
        f.host = idleState({});
        QSignalSpy changed(&f.provider, &MultiRoomProvider::changed);
        f.bind(" 10.0.0.5 ");
        QCOMPARE(f.provider.deviceAddress(), QStringLiteral("10.0.0.5"));
        QCOMPARE(f.count("getState"), 1);
        QVERIFY(f.provider.hasState());
        QVERIFY(!f.provider.isLoading());
        changed.clear();
        f.bind("10.0.0.5");
        // Binding the address already bound is a no-op: no second read and no change signal.
        // Spaces around the address are trimmed before it is compared.
        QCOMPARE(f.count("getState"), 1);
        QCOMPARE(changed.size(), 0);

        // The poll reads silently every 4 s and skips while a read is still out.
        f.hold = [](const MultiRoomCall&) { return true; };
        f.clock.advance(MultiRoomProvider::kPollIntervalMs - 1);
        QCOMPARE(f.count("getState"), 1);
        f.clock.advance(1);
        QCOMPARE(f.count("getState"), 2);
        // A polled read stays out of the loading flag even while it is in flight, so the screen
        // does not flicker every 4 s.
        QVERIFY(!f.provider.isLoading());
        f.clock.advance(MultiRoomProvider::kPollIntervalMs);
        // A whole interval has passed with the read still out. The poll skips its turn instead of
        // stacking a second request on a slow host.
        QCOMPARE(f.count("getState"), 2);
        ScriptedMultiRoomRepository::release(f.repo.calls.last(), MultiRoomResult::success(f.host));
        f.hold = {};
        f.clock.advance(MultiRoomProvider::kPollIntervalMs);
        QCOMPARE(f.count("getState"), 3);
    }

    void failedPollsSpaceOutAndAGoodReadResets() {
        MultiRoomFixture f;
        bool missing = true;
        // Replaces the fixture's own answer function, so hold and onCommand have no effect in this
        // test.
        f.repo.answer = [&](MultiRoomCall&) -> std::optional<MultiRoomResult> {
            return missing ? notFound() : MultiRoomResult::success(f.host);
        };
        f.bind();
        f.run(8'000 + 16'000 + 32'000 + 64'000 + 64'000);
        // A failure doubles the wait from the normal 4 s: reads fall at 0, 8, 24, 56, 120 and 184
        // s. The wait stops growing at 64 s.
        QCOMPARE(f.readGaps(), (QList<qint64>{8'000, 16'000, 32'000, 64'000, 64'000}));
        missing = false;
        f.run(64'000 + 8'000);
        // The 64 s wait already running is not cut short. Its read, at 248 s, succeeds, and the
        // following ones come at the normal 4 s.
        QCOMPARE(f.readGaps(5), (QList<qint64>{64'000, 4'000, 4'000}));
        QVERIFY(f.provider.hasState());
    }

    void pollsOnlyWhileTheGroupIsOnScreen() {
        MultiRoomFixture f;
        f.host = idleState({});
        // Undoes the beginWatching made by the fixture, so the provider is bound here while no
        // screen shows the group.
        f.provider.endWatching();
        f.bind();
        QCOMPARE(f.count("getState"), 1);  // the binding's own read
        f.run(60'000);
        QCOMPARE(f.count("getState"), 1);
        // The poll timer is gone altogether, not merely firing and finding nothing to do.
        QCOMPARE(f.clock.activeTimerCount(), 0);

        f.provider.beginWatching();
        QCOMPARE(f.count("getState"), 2);  // at once
        f.provider.beginWatching();        // a second screen adds no read
        QCOMPARE(f.count("getState"), 2);
        f.run(4'000);
        QCOMPARE(f.count("getState"), 3);
        // Screens are counted: two calls to beginWatching need two to endWatching before the poll
        // stops.
        f.provider.endWatching();
        f.run(4'000);
        QCOMPARE(f.count("getState"), 4);  // one screen still shows it
        f.provider.endWatching();
        f.run(60'000);
        QCOMPARE(f.count("getState"), 4);
    }

    void anOfflinePlayerIsNotPolledAndAReconnectReadsAtOnce() {
        MultiRoomFixture f;
        f.host = idleState({});
        FakeCurrentDevice session;
        session.device.address = "10.0.0.5";
        session.device.generation = 1;
        f.repo.answer = [&](MultiRoomCall&) -> std::optional<MultiRoomResult> { return notFound(); };
        // From here the address comes from the session's current device, not from a call to
        // bindDevice.
        f.provider.followSession(session);
        f.clock.advance(0);
        QCOMPARE(f.provider.deviceAddress(), QStringLiteral("10.0.0.5"));
        f.run(8'000 + 16'000);
        // Reads at 0, 8 and 24 s, all failed, leave a wait of 32 s pending.
        QCOMPARE(f.count("getState"), 3);  // backing off

        session.move(DeviceLinkState::unreachable, 1);
        f.run(300'000);
        // That pending wait must be dropped when the player becomes unreachable; left alone it
        // would have fired well within these 300 s.
        QCOMPARE(f.count("getState"), 3);
        QCOMPARE(f.clock.activeTimerCount(), 0);

        f.repo.answer = [&](MultiRoomCall&) -> std::optional<MultiRoomResult> { return MultiRoomResult::success(f.host); };
        session.move(DeviceLinkState::online, 2);
        f.clock.advance(0);
        QCOMPARE(f.count("getState"), 4);
        f.run(4'000);
        QCOMPARE(f.count("getState"), 5);  // the back-off starts again
        QVERIFY(f.provider.hasState());
    }

    void bindingNothingClearsEverythingAndStopsThePoll() {
        MultiRoomFixture f;
        f.host = leaderState({roomPeer("p1", "192.168.1.20", 40, true)});
        f.bind();
        f.provider.setExpanded(true);
        // Leaves an unsent volume change behind. Unbinding must drop both the shown -50 and the
        // timer that would have sent it, so the timer count below covers more than the poll.
        f.provider.updatePeerVolumeDb("p1", -50);
        // An address of spaces is empty after trimming and means no player.
        f.bind("   ");
        QVERIFY(!f.provider.isBound());
        QVERIFY(!f.provider.hasState());
        QVERIFY(!f.provider.isExpanded());
        QCOMPARE(f.provider.peerVolumeDb("p1"), -21);
        QCOMPARE(f.clock.activeTimerCount(), 0);
        const int reads = f.repo.calls.size();
        f.clock.advance(20'000);
        QCOMPARE(f.repo.calls.size(), reads);
    }

    void aReadOfThePreviousHostIsDropped() {
        MultiRoomFixture f;
        f.hold = [](const MultiRoomCall&) { return true; };
        f.bind("10.0.0.5");
        f.bind("10.0.0.6");
        QCOMPARE(f.repo.calls.size(), 2);
        QCOMPARE(f.repo.calls.at(0)->host, QStringLiteral("10.0.0.5"));
        // The old host answers first, with 100 percent. If this reply were accepted, the group of
        // the previous player would appear under the new address.
        ScriptedMultiRoomRepository::release(f.repo.calls.at(0), MultiRoomResult::success(leaderState({}, 100)));
        f.clock.advance(0);
        QVERIFY(!f.provider.hasState());
        ScriptedMultiRoomRepository::release(f.repo.calls.at(1), MultiRoomResult::success(leaderState({}, 50)));
        f.clock.advance(0);
        QCOMPARE(f.provider.state()->groupVolumePercent, 50);
    }

    void anOlderReadFinishingLastIsDropped() {
        MultiRoomFixture f;
        f.host = idleState({roomPeer("p1", "192.168.1.20"), roomPeer("p2", "192.168.1.21")});
        f.bind();
        // A copy of the state with nobody selected, used later as the outdated reply.
        const MultiRoomState before = f.host;
        // The next plain read stays out while the members are set and confirmed.
        f.hold = [](const MultiRoomCall& c) { return c.op == "getState" && c.timeoutMs == 0; };
        auto refresh = trackMultiRoom(f.provider.refreshState());
        f.onCommand = [&f](MultiRoomCall& c) -> std::optional<MultiRoomResult> {
            for (MultiRoomPeer& p : f.host.peers) p.selected = p.ready = c.ids.contains(p.deviceId);
            return std::nullopt;
        };
        // Without playback the command is confirmed as soon as a read shows the selection; the
        // host need not lead.
        auto members = trackMultiRoom(f.provider.setMembers({"p1"}, false));
        f.clock.advance(0);
        QCOMPARE(*members, std::optional<bool>(true));
        QCOMPARE(f.provider.selectedPeerIds(), QStringList{"p1"});

        // Entry 0 is the binding's read, so entry 1 is the refresh still out. Its content predates
        // the member change and would deselect p1 again.
        ScriptedMultiRoomRepository::release(f.repo.callsOf("getState").at(1), MultiRoomResult::success(before));
        f.clock.advance(0);
        // A read overtaken by a newer one answers false, although the host itself replied with
        // success.
        QCOMPARE(*refresh, std::optional<bool>(false));
        QCOMPARE(f.provider.selectedPeerIds(), QStringList{"p1"});
    }

    void refusesMembersWithoutSending_data() {
        QTest::addColumn<MultiRoomState>("state");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("message");
        MultiRoomPeer broken = roomPeer("p3", "192.168.1.22");
        broken.lastError = "sync lost";
        const MultiRoomState idle = idleState({roomPeer("p1", "192.168.1.20"), broken});
        // Blank ids are removed before the check, so a list holding nothing else counts as no
        // choice.
        QTest::newRow("nothing chosen") << idle << QStringList{" ", ""} << "请选择可联动设备";
        MultiRoomState following = leaderState({roomPeer("p1", "192.168.1.20")});
        following.role = MultiRoomState::RoleFollower;
        QTest::newRow("host follows another") << following << QStringList{"p1"} << "当前设备不能编辑房间联动";
        MultiRoomState off = idle;
        off.available = false;
        QTest::newRow("service unavailable") << off << QStringList{"p1"} << "当前设备不能编辑房间联动";
        // One peer with an error refuses the whole request; p1 is not sent on its own.
        QTest::newRow("peer with an error") << idle << QStringList{"p1", "p3"} << "所选设备已离线，请刷新后重试";
        QTest::newRow("unknown peer") << idle << QStringList{"p9"} << "所选设备已离线，请刷新后重试";
    }
    void refusesMembersWithoutSending() {
        QFETCH(MultiRoomState, state);
        QFETCH(QStringList, ids);
        QFETCH(QString, message);
        MultiRoomFixture f;
        f.host = state;
        f.bind();
        auto answer = trackMultiRoom(f.provider.setMembers(ids, true));
        // Read without moving the clock: a refusal is decided from the known state, before the
        // operation waits for anything.
        QCOMPARE(*answer, std::optional<bool>(false));
        QCOMPARE(f.errors, QStringList{message});
        QCOMPARE(f.count("setMembers"), 0);
    }

    void refusesMembersWhileUnbound() {
        MultiRoomFixture f;
        auto answer = trackMultiRoom(f.provider.setMembers({"p1"}, true));
        QCOMPARE(*answer, std::optional<bool>(false));
        // Without a bound player the message is the one for an empty choice, even though an id was
        // given.
        QCOMPARE(f.errors, QStringList{"请选择可联动设备"});
        QVERIFY(f.repo.calls.isEmpty());
    }

    void setsMembersAndWaitsForTheHostToLead() {
        MultiRoomFixture f;
        f.host = idleState({roomPeer("p1", "192.168.1.20"), roomPeer("p2", "192.168.1.21")});
        f.bind();
        f.onCommand = [&f](MultiRoomCall& c) -> std::optional<MultiRoomResult> {
            for (MultiRoomPeer& p : f.host.peers) p.selected = p.ready = c.ids.contains(p.deviceId);
            return std::nullopt;
        };
        // Selected at once, leading only after a second.
        auto answer = trackMultiRoom(f.provider.setMembers({" p2 ", "", "p1", "p2"}, true));
        f.clock.advance(0);
        // The ids are trimmed, empty ones dropped and repeats removed, keeping the order of first
        // appearance: p2, then p1.
        QCOMPARE(f.repo.callsOf("setMembers").first()->ids, QStringList({"p2", "p1"}));
        // Both peers are already selected, but playback was asked for, so the operation goes on
        // waiting for an active leader.
        QVERIFY(!answer->has_value());
        f.clock.advance(750);
        f.host.role = MultiRoomState::RoleLeader;
        f.host.activeSessionId = "s-2";
        // The host has changed, but the provider learns of it only through its next confirmation
        // read, which comes by the 1000 ms mark.
        QVERIFY(!answer->has_value());
        f.clock.advance(250);
        QCOMPARE(*answer, std::optional<bool>(true));
        QVERIFY(f.provider.state()->isActiveLeader());
        QVERIFY(f.errors.isEmpty());
    }

    void membersNotConfirmedInTimeFail_data() {
        QTest::addColumn<bool>("startPlayback");
        QTest::addColumn<bool>("applySelection");
        QTest::addColumn<QString>("message");
        // The two time-outs are told apart by how far the host got: here the members were applied
        // and only the playback is missing, so the text says so.
        QTest::newRow("never leads") << true << true << "联动设备已设置，但未能开始联动播放";
        QTest::newRow("never applied") << false << false << "联动设备设置未生效，请重试";
    }
    void membersNotConfirmedInTimeFail() {
        QFETCH(bool, startPlayback);
        QFETCH(bool, applySelection);
        QFETCH(QString, message);
        MultiRoomFixture f;
        f.host = idleState({roomPeer("p1", "192.168.1.20")});
        f.bind();
        f.onCommand = [&](MultiRoomCall& c) -> std::optional<MultiRoomResult> {
            if (applySelection) f.host.peers[0].selected = c.ids.contains("p1");
            return std::nullopt;
        };
        auto answer = trackMultiRoom(f.provider.setMembers({"p1"}, startPlayback));
        f.clock.advance(MultiRoomProvider::kConfirmTimeoutMs - 1);
        // One millisecond before the limit the answer is still open; the last one ends it with
        // false.
        QVERIFY(!answer->has_value());
        // The re-reads carry the time that is left.
        QVERIFY(f.repo.callsOf("getState").last()->timeoutMs <= MultiRoomProvider::kConfirmStepMs);
        f.clock.advance(1);
        QCOMPARE(*answer, std::optional<bool>(false));
        QCOMPARE(f.errors, QStringList{message});
    }

    void aFailedMembersRequestReportsItsText() {
        MultiRoomFixture f;
        f.host = idleState({roomPeer("p1", "192.168.1.20")});
        f.bind();
        // The host's own text is reported unchanged, and with the command refused there is nothing
        // to confirm.
        f.onCommand = [](MultiRoomCall&) -> std::optional<MultiRoomResult> { return refusedWith("主机拒绝"); };
        auto answer = trackMultiRoom(f.provider.setMembers({"p1"}, true));
        QCOMPARE(*answer, std::optional<bool>(false));
        QCOMPARE(f.errors, QStringList{"主机拒绝"});
    }

    void aNewHostMakesARunningCommandStale() {
        MultiRoomFixture f;
        f.host = idleState({roomPeer("p1", "192.168.1.20")});
        f.bind();
        f.hold = [](const MultiRoomCall& c) { return c.op == "setMembers"; };
        auto answer = trackMultiRoom(f.provider.setMembers({"p1"}, false));
        // Lets the new host's read through. The command already held keeps waiting on its own
        // latch.
        f.hold = {};
        f.bind("10.0.0.9");
        ScriptedMultiRoomRepository::release(f.repo.callsOf("setMembers").first(), MultiRoomResult::success(f.host));
        f.clock.advance(0);
        QCOMPARE(*answer, std::optional<bool>(false));
        // The old host accepted, but its group no longer matters to the screen: the command
        // answers false without an error text.
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(f.repo.callsOf("getState").last()->host, QStringLiteral("10.0.0.9"));
    }

    void unlinkRules_data() {
        QTest::addColumn<MultiRoomState>("state");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        const MultiRoomPeer member = roomPeer("p1", "192.168.1.20", 40, true);
        QTest::newRow("leader may dissolve") << leaderState({member}) << true << true << "";
        // Without a session no dissolve bit is needed; selected members are enough to allow the
        // command.
        QTest::newRow("no session") << idleState({member}) << true << true << "";
        MultiRoomState s = leaderState({member});
        s.role = MultiRoomState::RoleFollower;
        QTest::newRow("active follower") << s << false << false << "当前设备不能解除房间联动";
        s = leaderState({member});
        s.controlActions = MultiRoomState::kSetVolumesBit;
        QTest::newRow("leader without the dissolve bit") << s << false << false << "当前设备不能解除房间联动";
        // The leader has the bit and a session but no selected member, so there is nothing to
        // unlink and the command is refused.
        QTest::newRow("no members") << leaderState({roomPeer("p1", "192.168.1.20")}) << false << false
                                    << "当前设备不能解除房间联动";
    }
    void unlinkRules() {
        QFETCH(MultiRoomState, state);
        QFETCH(bool, sent);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        MultiRoomFixture f;
        f.host = state;
        f.bind();
        // Opened first so that the end of the test can tell whether it closed: success collapses
        // the panel, a refusal leaves it open.
        f.provider.setExpanded(true);
        f.onCommand = [&f](MultiRoomCall&) -> std::optional<MultiRoomResult> {
            for (MultiRoomPeer& p : f.host.peers) p.selected = p.ready = false;
            f.host.role = MultiRoomState::RoleNone;
            f.host.activeSessionId.clear();
            return std::nullopt;
        };
        auto answer = trackMultiRoom(f.provider.unlink());
        f.clock.advance(0);
        QCOMPARE(*answer, std::optional<bool>(ok));
        QCOMPARE(f.count("unlink"), sent ? 1 : 0);
        QCOMPARE(f.errors, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.provider.isExpanded(), !ok);
    }

    void unlinkNotConfirmedFails() {
        MultiRoomFixture f;
        f.host = leaderState({roomPeer("p1", "192.168.1.20", 40, true)});
        f.bind();
        auto answer = trackMultiRoom(f.provider.unlink());
        // The host accepts the command but keeps its members, so each confirmation read fails to
        // show the change until the time runs out.
        f.clock.advance(MultiRoomProvider::kConfirmTimeoutMs);
        QCOMPARE(*answer, std::optional<bool>(false));
        QCOMPARE(f.errors, QStringList{"解除房间联动未生效，请重试"});
    }

    void groupVolumeMovesMembersByTheSameStep() {
        MultiRoomFixture f;
        // -20 dB group; members at -30, -10 and -3 dB.
        f.host = leaderState({roomPeer("a", "192.168.1.20", 53, true), roomPeer("b", "192.168.1.21", 84, true),
                              roomPeer("c", "192.168.1.22", 95, true)},
                             69);
        f.bind();
        // 69 percent is 44.16 steps above -64, so -19.84, which rounds to -20.
        QCOMPARE(f.provider.groupVolumeDb(), -20);
        QCOMPARE(f.provider.peerVolumeDb("a"), -30);
        f.provider.updateGroupVolumeDb(-15);
        QCOMPARE(f.provider.groupVolumeDb(), -15);
        QCOMPARE(f.provider.peerVolumeDb("a"), -25);
        QCOMPARE(f.provider.peerVolumeDb("b"), -5);
        // The group rose by 5 dB and every member follows by the same step. From -3 that would be
        // +2, so it is held at 0.
        QCOMPARE(f.provider.peerVolumeDb("c"), 0);
        QCOMPARE(f.count("setGroupVolume"), 0);
    }

    void aSliderBurstSendsOnlyItsLastValue() {
        MultiRoomFixture f;
        f.host = leaderState({roomPeer("a", "192.168.1.20", 50, true)}, 50);
        f.bind();
        f.onCommand = [&f](MultiRoomCall& c) -> std::optional<MultiRoomResult> {
            f.host.groupVolumePercent = c.percent;
            return std::nullopt;
        };
        f.provider.updateGroupVolumeDb(-30);
        f.clock.advance(50);
        f.provider.updateGroupVolumeDb(-28);
        f.clock.advance(50);
        // Each update restarts the debounce, so the wait counts from this third value, and the
        // first two are never sent.
        f.provider.updateGroupVolumeDb(-24);
        f.clock.advance(MultiRoomProvider::kVolumeDebounceMs - 1);
        QCOMPARE(f.count("setGroupVolume"), 0);
        f.clock.advance(1);
        QCOMPARE(f.count("setGroupVolume"), 1);
        // -24 dB is 40 of 64 steps, 62.5 percent, rounded up to 63.
        QCOMPARE(f.repo.callsOf("setGroupVolume").first()->percent, 63);
        f.clock.advance(0);
        // Confirmed: the host's values show again.
        QCOMPARE(f.provider.groupVolumeDb(), -24);
        // While the slider moved, this member was shown shifted along with the group, up to -24.
        // The host reported it unchanged at 50 percent, so after confirmation it is back at -32.
        QCOMPARE(f.provider.peerVolumeDb("a"), -32);
    }

    void aRefusedGroupVolumeRollsBackAndRereads() {
        MultiRoomFixture f;
        f.host = leaderState({roomPeer("a", "192.168.1.20", 53, true), roomPeer("b", "192.168.1.21", 84, true)}, 69);
        f.bind();
        QStringList reported;
        QSignalSpy failed(&f.provider, &MultiRoomProvider::groupVolumeFailed);
        f.onCommand = [](MultiRoomCall&) -> std::optional<MultiRoomResult> { return refusedWith("音量被锁定"); };
        f.provider.updateGroupVolumeDb(-15);  // members -25, -5
        f.provider.updateGroupVolumeDb(-10, [&reported](const QString& m) { reported << m; });  // -20, 0
        // Set before the debounce ends, so the read that follows the refusal stays out and the
        // rolled-back values can be seen on their own.
        f.hold = [](const MultiRoomCall& c) { return c.op == "getState"; };
        f.clock.advance(MultiRoomProvider::kVolumeDebounceMs);
        QCOMPARE(reported, QStringList{"音量被锁定"});
        QCOMPARE(failed.size(), 1);
        // The group returns to the host's -20, while the members go back just one update, to -25
        // and -5, not to the host's -30 and -10. Only the next read restores those.
        QCOMPARE(f.provider.groupVolumeDb(), -20);
        QCOMPARE(f.provider.peerVolumeDb("a"), -25);
        QCOMPARE(f.provider.peerVolumeDb("b"), -5);
        // The silent re-read brings the host's values back.
        ScriptedMultiRoomRepository::release(f.repo.callsOf("getState").last(), MultiRoomResult::success(f.host));
        f.clock.advance(0);
        QCOMPARE(f.provider.peerVolumeDb("a"), -30);
        QCOMPARE(f.provider.peerVolumeDb("b"), -10);
    }

    void anUnconfirmedGroupVolumeFails() {
        MultiRoomFixture f;
        f.host = leaderState({roomPeer("a", "192.168.1.20", 50, true)}, 50);
        f.bind();
        QStringList reported;
        f.provider.updateGroupVolumeDb(-10, [&reported](const QString& m) { reported << m; });
        // Two waits in a row: the debounce before the command leaves, then the full confirmation
        // time, since the host accepts but keeps 50 percent.
        f.clock.advance(MultiRoomProvider::kVolumeDebounceMs + MultiRoomProvider::kConfirmTimeoutMs);
        QCOMPARE(reported, QStringList{"联动音量设置未生效"});
        QCOMPARE(f.provider.groupVolumeDb(), -32);
    }

    void memberVolumeIsShownAtOnceAndConfirmed() {
        MultiRoomFixture f;
        f.host = leaderState({roomPeer("a", "192.168.1.20", 50, true)}, 50);
        f.bind();
        f.onCommand = [&f](MultiRoomCall& c) -> std::optional<MultiRoomResult> {
            f.host.peers[0].volumePercent = c.percent;
            return std::nullopt;
        };
        f.provider.updatePeerVolumeDb("a", -40);
        QCOMPARE(f.provider.peerVolumeDb("a"), -40);
        QCOMPARE(f.count("setPeerVolume"), 0);
        f.clock.advance(MultiRoomProvider::kVolumeDebounceMs);
        const auto sent = f.repo.callsOf("setPeerVolume");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first()->deviceId, QStringLiteral("a"));
        // -40 dB is 37.5 percent, sent as 38. Read back, 38 percent is -39.68 dB and rounds to -40
        // again, so the confirmed value matches the one asked for.
        QCOMPARE(sent.first()->percent, 38);
        QCOMPARE(f.provider.peerVolumeDb("a"), -40);
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(f.clock.activeTimerCount(), 1);  // only the poll
    }

    void ignoresVolumesOfPeersThatCannotPlayAlong() {
        MultiRoomFixture f;
        MultiRoomPeer notReady = roomPeer("b", "192.168.1.21", 40, true);
        notReady.ready = false;
        f.host = leaderState({roomPeer("a", "192.168.1.20", 50, false), notReady}, 50);
        f.bind();
        QSignalSpy changed(&f.provider, &MultiRoomProvider::changed);
        f.provider.updatePeerVolumeDb("a", -10);
        f.provider.updatePeerVolumeDb("b", -10);
        f.provider.updatePeerVolumeDb("zz", -10);
        f.clock.advance(MultiRoomProvider::kVolumeDebounceMs);
        // One peer is not selected, one is selected but not ready, one is unknown. Each is ignored
        // without a signal, a shown value or a request.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(f.count("setPeerVolume"), 0);
    }

    void memberVolumeFailuresRollBack_data() {
        QTest::addColumn<QString>("refusal");  // empty: accepted but never applied
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with text") << " 设备忙 " << "设备忙";
        // A refusal that is blank after trimming gets a text built from the peer's name; one with
        // text is shown trimmed, as in the row above.
        QTest::newRow("refused without text") << "  " << "Room a音量设置失败";
        QTest::newRow("never applied") << "" << "Room a音量设置未生效";
    }
    void memberVolumeFailuresRollBack() {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        MultiRoomFixture f;
        f.host = leaderState({roomPeer("a", "192.168.1.20", 50, true)}, 50);
        f.bind();
        f.onCommand = [&](MultiRoomCall&) -> std::optional<MultiRoomResult> {
            if (refusal.isEmpty()) return std::nullopt;
            return refusedWith(refusal);
        };
        QStringList reported;
        QSignalSpy failed(&f.provider, &MultiRoomProvider::peerVolumeFailed);
        f.provider.updatePeerVolumeDb("a", -40, [&reported](const QString& m) { reported << m; });
        // Long enough for every row: a refusal is reported right after the debounce, an unapplied
        // volume after the confirmation time.
        f.clock.advance(MultiRoomProvider::kVolumeDebounceMs + MultiRoomProvider::kConfirmTimeoutMs);
        QCOMPARE(reported, QStringList{message});
        QCOMPARE(failed.size(), 1);
        // The signal carries the peer's id first, so a listener can tell which member was rolled
        // back.
        QCOMPARE(failed.first().at(0).toString(), QStringLiteral("a"));
        QCOMPARE(f.provider.peerVolumeDb("a"), -32);
    }

    void aMemberThatMovedIsLeftAloneSilently() {
        MultiRoomFixture f;
        f.host = leaderState({roomPeer("a", "192.168.1.20", 50, true)}, 50);
        f.bind();
        f.hold = [](const MultiRoomCall& c) { return c.op == "setPeerVolume"; };
        QStringList reported;
        f.provider.updatePeerVolumeDb("a", -40, [&reported](const QString& m) { reported << m; });
        f.clock.advance(MultiRoomProvider::kVolumeDebounceMs);
        // Same id, new address. The read below shows this to the provider while the volume request
        // to the old place is still open.
        f.host.peers[0].host = "192.168.1.99";
        auto read = trackMultiRoom(f.provider.refreshState(true));
        f.clock.advance(0);
        QCOMPARE(*read, std::optional<bool>(true));
        const int reads = f.count("getState");
        ScriptedMultiRoomRepository::release(f.repo.callsOf("setPeerVolume").first(), refusedWith("设备忙"));
        f.clock.advance(MultiRoomProvider::kConfirmTimeoutMs);
        // The refusal belongs to the member's former address, so neither the callback nor an error
        // reports it.
        QVERIFY(reported.isEmpty());
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(f.count("getState") - reads, 1);  // the poll only, no confirmation reads
    }

    void discoverySearchesWaitsThenReads() {
        MultiRoomFixture f;
        f.host = idleState({});
        f.bind();
        f.onCommand = [&f](MultiRoomCall&) -> std::optional<MultiRoomResult> {
            f.host.peers = {roomPeer("p1", "192.168.1.20")};
            return std::nullopt;
        };
        auto found = trackMultiRoom(f.provider.discoverPeers());
        // A refresh asked for during a search joins it instead of reading on its own: both answer
        // together, and the count below grows by one read.
        auto joined = trackMultiRoom(f.provider.refreshState());
        QCOMPARE(f.count("refreshPeers"), 1);
        QVERIFY(f.provider.isLoading());
        const int reads = f.count("getState");
        f.clock.advance(MultiRoomProvider::kDiscoveryWaitMs - 1);
        // The search request has been answered already; the wait gives peers time to show up
        // before the state is read.
        QCOMPARE(f.count("getState"), reads);
        f.clock.advance(1);
        QCOMPARE(*found, std::optional<bool>(true));
        QCOMPARE(*joined, std::optional<bool>(true));
        QCOMPARE(f.count("getState"), reads + 1);
        QVERIFY(!f.provider.isLoading());
        QCOMPARE(f.provider.availablePeers().size(), 1);

        // A host whose feature is off answers false after the same search.
        f.host.featureEnabled = false;
        found = trackMultiRoom(f.provider.discoverPeers());
        f.clock.advance(MultiRoomProvider::kDiscoveryWaitMs);
        QCOMPARE(*found, std::optional<bool>(false));
    }

    void disposingDropsLateAnswers() {
        MultiRoomFixture f;
        f.host = idleState({});
        f.hold = [](const MultiRoomCall&) { return true; };
        f.bind();
        QSignalSpy changed(&f.provider, &MultiRoomProvider::changed);
        f.provider.dispose();
        // The host answers after disposal. The reply must not become state, raise a signal or
        // start the poll again.
        ScriptedMultiRoomRepository::release(f.repo.calls.first(), MultiRoomResult::success(f.host));
        f.clock.advance(10'000);
        QVERIFY(!f.provider.hasState());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(f.repo.calls.size(), 1);
    }

    // What QML starts answers through the provider's signals.
    void requestsFromQmlAnswerWithSignals() {
        MultiRoomFixture f;
        f.host = idleState({roomPeer("p1", "192.168.1.20")});
        // Needed for the unlink further down, which happens while a session is active.
        f.host.controlActions = MultiRoomState::kDissolveWhileActiveBit;
        f.provider.requestBind("10.0.0.5");
        f.clock.advance(0);
        QVERIFY(f.provider.hasState());
        f.onCommand = [&f](MultiRoomCall& c) -> std::optional<MultiRoomResult> {
            for (MultiRoomPeer& p : f.host.peers) p.selected = p.ready = c.ids.contains(p.deviceId);
            // One handler serves all the commands: a call without ids, such as unlink, clears role
            // and session, while one with ids makes the host lead.
            f.host.role = c.ids.isEmpty() ? MultiRoomState::RoleNone : MultiRoomState::RoleLeader;
            f.host.activeSessionId = c.ids.isEmpty() ? QString() : QStringLiteral("s-1");
            return std::nullopt;
        };
        QSignalSpy refreshed(&f.provider, &MultiRoomProvider::refreshFinished);
        QSignalSpy discovered(&f.provider, &MultiRoomProvider::discoverPeersFinished);
        QSignalSpy membersSet(&f.provider, &MultiRoomProvider::setMembersFinished);
        QSignalSpy unlinked(&f.provider, &MultiRoomProvider::unlinkFinished);

        f.provider.requestRefresh();
        f.clock.advance(0);
        QCOMPARE(refreshed.size(), 1);
        QVERIFY(refreshed.first().first().toBool());
        f.provider.requestDiscoverPeers();
        f.clock.advance(MultiRoomProvider::kDiscoveryWaitMs);
        QCOMPARE(discovered.size(), 1);
        QVERIFY(discovered.first().first().toBool());
        f.provider.requestSetMembers({"p1"}, true);
        f.clock.advance(0);
        QCOMPARE(membersSet.size(), 1);
        QVERIFY(membersSet.first().first().toBool());
        f.provider.requestUnlink();
        f.clock.advance(0);
        QCOMPARE(unlinked.size(), 1);
        QVERIFY(unlinked.first().first().toBool());
        f.provider.requestSetMembers({}, true);
        f.clock.advance(0);
        QCOMPARE(membersSet.size(), 2);
        // An empty member list is refused. Dissolving a group goes through unlink and is not a
        // side effect of choosing nobody.
        QVERIFY(!membersSet.last().first().toBool());
    }

    // The whole path over loopback: a fake host that finds two fake peers.
    void groupsPlayersThroughTheHost() {
        FakePlayer hostPlayer, kitchen, den;
        QVERIFY(hostPlayer.start() && kitchen.start() && den.start());
        FakeMultiRoomHost host(hostPlayer);
        host.peersFoundOnSearch = {FakeMultiRoomHost::peerOn(kitchen, "kitchen-1", "Kitchen"),
                                   FakeMultiRoomHost::peerOn(den, "den-1", "Den")};
        FakeClock clock;
        // Service and provider share one clock, so request time-outs and confirmation waits move
        // together when the helper advances it.
        MultiRoomService service(clock);
        MultiRoomRepository repository(service);
        MultiRoomProvider provider(repository, clock);

        auto bound = trackMultiRoom([](QCoro::Task<> t) -> QCoro::Task<bool> {
            co_await std::move(t);
            co_return true;
        }(provider.bindDevice(hostPlayer.host())));
        QVERIFY(runOnPlayers(bound, clock));
        QVERIFY(provider.hasState());
        // The fake host hands out its two peers only after a search, so binding alone finds none.
        QVERIFY(provider.availablePeers().isEmpty());

        QCOMPARE(runOnPlayers(trackMultiRoom(provider.discoverPeers()), clock), std::optional<bool>(true));
        QCOMPARE(provider.availablePeers().size(), 2);

        host.readsBeforeApplied = 2;  // the host takes a moment to form the group
        QCOMPARE(runOnPlayers(trackMultiRoom(provider.setMembers({"kitchen-1", "den-1"}, true)), clock),
                 std::optional<bool>(true));
        // Compared as parsed JSON, so spacing does not matter, but the order of the ids in the
        // array does.
        QCOMPARE(QJsonDocument::fromJson(hostPlayer.requests("/multiroom/members").first().body),
                 QJsonDocument::fromJson(R"({"deviceIds":["kitchen-1","den-1"]})"));
        QVERIFY(provider.isLinked());
        QVERIFY(provider.canSetGroupVolume());
        QVERIFY(provider.isSelectedPeerHost(den.host()));

        host.readsBeforeApplied = 0;
        provider.updateGroupVolumeDb(-8);
        // Fires the debounce. From here the request travels over a real socket, so the checks
        // below wait in real time.
        clock.advance(MultiRoomProvider::kVolumeDebounceMs);
        QVERIFY(hostPlayer.waitForRequest("/multiroom/volume"));
        // -8 dB is 56 of 64 steps, 87.5 percent, which arrives at the host as 88.
        QTRY_COMPARE(host.groupVolumePercent, 88);

        QCOMPARE(runOnPlayers(trackMultiRoom(provider.unlink()), clock), std::optional<bool>(true));
        QVERIFY(!provider.isLinked());
        QCOMPARE(host.role, 0);
        // The peers themselves are only ever reached by the host.
        QVERIFY(kitchen.requests().isEmpty());
        QVERIFY(den.requests().isEmpty());
    }

    void followsTheSessionsCurrentPlayer() {
        FakePlayer player;
        QVERIFY(player.start());
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-MR-1","deviceName":"Study"})"));
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        FakeMultiRoomHost host(player);
        host.groupVolumePercent = 77;
        LoopbackSession loopback;
        MultiRoomService service(loopback.clock);
        MultiRoomRepository repository(service);
        MultiRoomProvider provider(repository, loopback.clock);
        // Following starts before any player is connected, so the provider must stay unbound until
        // the session reports one.
        provider.followSession(*loopback.session);
        QVERIFY(!provider.isBound());

        QVERIFY(loopback.connect(player));
        QTRY_COMPARE(provider.deviceAddress(), player.host());
        QTRY_VERIFY(provider.hasState());
        QCOMPARE(provider.state()->groupVolumePercent, 77);

        // Waits in a nested event loop until the disconnect has finished; the provider then drops
        // address and state by itself.
        QCoro::waitFor(loopback.session->disconnectDevice());
        QTRY_VERIFY(!provider.isBound());
        QVERIFY(!provider.hasState());
    }

private:
    // Lets loopback replies arrive, moving the fake clock on in small steps
    // paced by real time, so a reply on its way never meets a fake time-out.
    template <class T>
    static std::optional<T> runOnPlayers(std::shared_ptr<std::optional<T>> out, FakeClock& clock) {
        QElapsedTimer real;
        real.start();
        for (qint64 spent = 0; !out->has_value() && spent <= 10'000;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            // Fake time moves only after 20 ms of real time without an answer. Advancing on every
            // pass would use up a request's fake time-out before its reply could cross the socket.
            if (out->has_value() || real.elapsed() < 20) continue;
            clock.advance(50);
            spent += 50;
            real.restart();
        }
        // After about 10 s of fake time, at least 4 s of real time, the loop gives up and returns
        // an empty optional, which fails the caller's check instead of hanging the test.
        return *out;
    }
};

QTEST_GUILESS_MAIN(TestMultiRoomProvider)
#include "tst_multi_room_provider.moc"
