/*
 * Checks the rules that judge a device connection: when failed heartbeats make it unavailable,
 * whether two records mean the same device, whether a captured request still belongs to the
 * current connection, and whether a failure should be shown to the user. Times are passed in as
 * millisecond values, so the edges of each window are tested exactly and without waiting. The
 * feedback tests cover both the plain decision on a state and the coroutine that runs a check and
 * reads the state through a callback. The last test covers the sequence of reconnect delays.
 */
#include "domain/device/connection_failure_feedback_guard.h"
#include "domain/device/device_identity_policy.h"
#include "domain/device/http_heartbeat_failure_policy.h"
#include "data/models/device/service_info.h"
#include "data/services/session/capped_reconnect_backoff.h"
#include <QCoroTask>
#include <QTest>

using Decision = ConnectionFailureFeedbackDecision;
using Heartbeat = HttpHeartbeatFailureDecision;
Q_DECLARE_METATYPE(ConnectionFailureFeedbackState)
Q_DECLARE_METATYPE(ConnectionFailureFeedbackDecision)
Q_DECLARE_METATYPE(HttpHeartbeatFailureDecision)

namespace {
// Name, model and serial are the only inputs that vary; type, address and port are equal in each
// record and so can't explain a difference in the result.
ServiceInfo record(const QString& name, std::optional<QString> model, std::optional<QString> sn) {
    return ServiceInfo({}, name, QStringLiteral("_vsnctrl._tcp"), {}, QStringLiteral("192.168.1.20"), 5000,
                       std::move(model), std::move(sn));
}
// The baseline for which the decision is to show the failure. Rows change one or two fields from
// here, so the change explains the different outcome.
ConnectionFailureFeedbackState showable() {
    ConnectionFailureFeedbackState s;
    s.requestKey = QStringLiteral("k");
    s.hasTarget = true;
    s.isForeground = true;
    s.confirmedHttpFailure = true;
    return s;
}
}  // namespace

class TestSessionPolicies : public QObject {
    Q_OBJECT
private slots:
    // Failures after the last success at t=0: the third decides.
    void heartbeatFailureDecisions_data() {
        QTest::addColumn<QList<qint64>>("failureTimes");
        QTest::addColumn<HttpHeartbeatFailureDecision>("last");
        QTest::newRow("first failure retries") << QList<qint64>{2'000} << Heartbeat::retry;
        QTest::newRow("second failure retries") << QList<qint64>{2'000, 2'500} << Heartbeat::retry;
        // Three failures are not enough by themselves: the last success was at 0, and 14,999 ms is
        // still inside the window.
        QTest::newRow("third within 15 s keeps online") << QList<qint64>{2'000, 2'500, 14'999} << Heartbeat::keepOnline;
        // The edge belongs to the unavailable side: 15,000 - 0 = 15,000.
        QTest::newRow("third at 15 s marks unavailable") << QList<qint64>{2'000, 2'500, 15'000} << Heartbeat::markUnavailable;
        // The third failure at 3,000 comes too early to decide; the fourth at 20,000 is past the
        // window.
        QTest::newRow("fourth stays unavailable") << QList<qint64>{2'000, 2'500, 3'000, 20'000} << Heartbeat::markUnavailable;
    }
    void heartbeatFailureDecisions() {
        QFETCH(QList<qint64>, failureTimes);
        QFETCH(HttpHeartbeatFailureDecision, last);
        HttpHeartbeatFailurePolicy policy;
        // Starts the 15 s window at 0, which the times in the table are measured from.
        policy.recordSuccess(0);
        Heartbeat decision = Heartbeat::retry;
        // The generation is read anew for each failure, so none of them counts as belonging to an
        // older run.
        for (qint64 t : failureTimes) decision = policy.recordFailure(policy.generation(), t);
        QCOMPARE(decision, last);
        // The counter stops at 3, also in the row with four failures.
        QVERIFY(policy.consecutiveFailures() <= 3);
    }
    void aFailureOfAnOlderRunChangesNothing() {
        HttpHeartbeatFailurePolicy policy;
        // Captured before the success below, as a heartbeat would do when it starts. The success
        // moves the generation on, so the late failure is ignored and the count stays 0.
        const quint64 started = policy.generation();
        policy.recordBusinessSuccess(1'000);  // a reply landed while the beat ran
        QCOMPARE(policy.recordFailure(started, 1'100), Heartbeat::keepOnline);
        QCOMPARE(policy.consecutiveFailures(), 0);
    }
    void withoutAnySuccessTheFirstFailureStartsTheWindow() {
        HttpHeartbeatFailurePolicy policy;
        const quint64 g = policy.generation();
        // With no success to measure from, this failure at 1,000 opens the window: 15,999 is
        // 14,999 ms later and keeps the device online, 16,000 is 15,000 ms later and doesn't. One
        // generation value serves all four calls because failures don't change it.
        policy.recordFailure(g, 1'000);
        policy.recordFailure(g, 2'000);
        QCOMPARE(policy.recordFailure(g, 15'999), Heartbeat::keepOnline);
        QCOMPARE(policy.recordFailure(g, 16'000), Heartbeat::markUnavailable);
    }
    void businessTrafficSuppressesBeats() {
        HttpHeartbeatFailurePolicy policy;
        policy.recordBusinessSuccess(10'000);
        // A business success counts as recent for less than 5,000 ms: 14,999 - 10,000 = 4,999
        // passes, 5,000 doesn't.
        QVERIFY(policy.hasRecentBusinessSuccess(14'999));
        QVERIFY(!policy.hasRecentBusinessSuccess(15'000));
        // A fresh policy, so the success recorded above can't influence the in-flight checks. The
        // calls below share this object and their order matters.
        HttpHeartbeatFailurePolicy inFlight;
        QVERIFY(inFlight.shouldSuppressForBusinessRequestInFlight(1'000, 1'000));
        QVERIFY(inFlight.shouldSuppressForBusinessRequestInFlight(1'000, 10'999));  // 9.999 s running
        // At 11,000 - 1,000 = 10,000 ms a running request no longer holds back the heartbeat.
        QVERIFY(!inFlight.shouldSuppressForBusinessRequestInFlight(1'000, 11'000));
        QVERIFY(!inFlight.shouldSuppressForBusinessRequestInFlight(std::nullopt, 11'000));
        QVERIFY(inFlight.shouldSuppressForBusinessRequestInFlight(11'500, 12'000));  // the sighting was forgotten
    }

    void identity_data() {
        QTest::addColumn<ServiceInfo>("a");
        QTest::addColumn<ServiceInfo>("b");
        QTest::addColumn<bool>("same");
        // Separators and case are ignored, so both serials reduce to ABCDEF010203. The differing
        // names don't matter once the serials match.
        QTest::newRow("serials differ only in case") << record("A", {}, "ab:cd:ef:01:02:03") << record("B", {}, "ABCDEF010203") << true;
        // Two real serials that differ decide the matter, even with equal names.
        QTest::newRow("serials differ") << record("A", {}, "S1") << record("A", {}, "S2") << false;
        QTest::newRow("serial text in other case") << record("A", {}, "vsn-x1") << record("A", {}, "VSN-X1") << true;
        // "unknown" is not taken as a serial, which leaves the equal names to decide.
        QTest::newRow("placeholder serial falls back to names") << record("A", {}, "unknown") << record("A", {}, "S1") << true;
        // Two empty names are equal as text but are no evidence of the same device.
        QTest::newRow("missing name") << record("", {}, {}) << record("", {}, {}) << false;
        QTest::newRow("names equal, models differ") << record("A", "M1", {}) << record("A", "M2", {}) << false;
        // Models can only conflict when both records have one.
        QTest::newRow("names equal, one model") << record("A", "M1", {}) << record("A", {}, {}) << true;
    }
    void identity() {
        QFETCH(ServiceInfo, a);
        QFETCH(ServiceInfo, b);
        QFETCH(bool, same);
        QCOMPARE(DeviceIdentityPolicy::isSameIdentity(a, b), same);
        // Identity must not depend on which record comes first.
        QCOMPARE(DeviceIdentityPolicy::isSameIdentity(b, a), same);
    }

    void requestGuard_data() {
        using T = ConnectionRequestGuard::Target;
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("capturedAddress");
        QTest::addColumn<quint64>("capturedGeneration");
        QTest::addColumn<QString>("capturedSn");
        QTest::addColumn<bool>("current");
        Q_UNUSED(T{});
        QTest::newRow("same connection") << true << "10.0.0.2" << quint64(4) << "s1" << true;
        QTest::newRow("not connected") << false << "10.0.0.2" << quint64(4) << "s1" << false;
        // The address is the same, but the request was captured under generation 3 and the
        // connection is now at 4.
        QTest::newRow("generation moved") << true << "10.0.0.2" << quint64(3) << "s1" << false;
        QTest::newRow("other address") << true << "10.0.0.3" << quint64(4) << "s1" << false;
        QTest::newRow("serial conflicts") << true << "10.0.0.2" << quint64(4) << "s2" << false;
        QTest::newRow("serial absent") << true << "10.0.0.2" << quint64(4) << "" << true;
    }
    void requestGuard() {
        QFETCH(bool, connected);
        QFETCH(QString, capturedAddress);
        QFETCH(quint64, capturedGeneration);
        QFETCH(QString, capturedSn);
        QFETCH(bool, current);
        // The spaces and the capital are deliberate input: a captured "s1" has to match " S1 "
        // after trimming and ignoring case.
        const ConnectionRequestGuard::Target now{QStringLiteral("10.0.0.2"), 4, 5000, QStringLiteral(" S1 ")};
        // An empty column becomes a null serial, which is treated as no conflict rather than as a
        // mismatch.
        const ConnectionRequestGuard::Target then{capturedAddress, capturedGeneration, 5000,
                                                  capturedSn.isEmpty() ? std::nullopt : std::optional<QString>(capturedSn)};
        QCOMPARE(ConnectionRequestGuard::isCurrent(now, connected, then), current);
    }

    void feedbackDecision_data() {
        QTest::addColumn<ConnectionFailureFeedbackState>("state");
        QTest::addColumn<ConnectionFailureFeedbackDecision>("decision");
        // Each row stores its own copy of the state, so s can be reset and reused for the next
        // one.
        auto s = showable();
        QTest::newRow("confirmed failure") << s << Decision::show;
        s = showable();
        s.requestKey = "old";
        QTest::newRow("stale key wins over all") << s << Decision::staleRequest;
        s = showable();
        // Both reasons apply at once, which pins their order: background is reported before manual
        // selection.
        s.isForeground = false;
        s.manualSelectionActive = true;
        QTest::newRow("background before manual") << s << Decision::background;
        s = showable();
        s.manualSelectionActive = true;
        QTest::newRow("manual selection") << s << Decision::manualSelection;
        s = showable();
        // Again two reasons together: an available primary outranks the missing target.
        s.primaryAvailable = true;
        s.hasTarget = false;
        QTest::newRow("primary before no target") << s << Decision::primaryAvailable;
        s = showable();
        s.hasTarget = false;
        QTest::newRow("no target") << s << Decision::noTarget;
        s = showable();
        s.recoveryPending = true;
        QTest::newRow("recovery pending") << s << Decision::recoveryPending;
        s = showable();
        // The failure is still marked as confirmed, but a running check makes it unconfirmed for
        // now.
        s.checkInProgress = true;
        QTest::newRow("heartbeat in flight") << s << Decision::unconfirmedFailure;
        s = showable();
        s.confirmedHttpFailure = false;
        QTest::newRow("no reason recorded") << s << Decision::unconfirmedFailure;
    }
    void feedbackDecision() {
        QFETCH(ConnectionFailureFeedbackState, state);
        QFETCH(ConnectionFailureFeedbackDecision, decision);
        QCOMPARE(ConnectionFailureFeedbackGuard::currentDecision(QStringLiteral("k"), state), decision);
    }

    void evaluateStopsBeforeTouchingTheDialogWhenSuppressed() {
        int hides = 0, checks = 0;
        auto state = showable();
        state.isForeground = false;
        // The arguments are the check, the request key, the hide action and the state reader. The
        // coroutine lambdas use their captures by reference; waitFor finishes the task within this
        // expression, while the lambda objects still exist.
        const auto decision = QCoro::waitFor(ConnectionFailureFeedbackGuard::evaluate(
            [&]() -> QCoro::Task<> { ++checks; co_return; }, QStringLiteral("k"),
            [&]() -> QCoro::Task<> { ++hides; co_return; }, [&] { return state; }));
        QCOMPARE(decision, Decision::background);
        // A state that is already suppressed must end the evaluation before either callback runs.
        QCOMPARE(hides, 0);
        QCOMPARE(checks, 0);
    }
    void aCheckThatRecoversNeverShows() {
        auto state = showable();
        // The state would be shown at first, and the check itself sets primaryAvailable. Because
        // the reader returns the current state on each call, the expected result requires reading
        // it again after the check.
        const auto decision = QCoro::waitFor(ConnectionFailureFeedbackGuard::evaluate(
            [&]() -> QCoro::Task<> { state.primaryAvailable = true; co_return; }, QStringLiteral("k"),
            []() -> QCoro::Task<> { co_return; }, [&] { return state; }));
        QCOMPARE(decision, Decision::primaryAvailable);
    }

    void backoffRepeatsItsLastDelay() {
        CappedReconnectBackoff backoff({1'000, 3'000, 5'000, 10'000, 30'000});
        QList<qint64> delays;
        // Seven calls on five delays: the sixth and seventh repeat 30,000 instead of running past
        // the end of the list.
        for (int i = 0; i < 7; ++i) delays << backoff.nextDelayMs();
        QCOMPARE(delays, (QList<qint64>{1'000, 3'000, 5'000, 10'000, 30'000, 30'000, 30'000}));
        // After a reset the sequence starts over at 1,000.
        backoff.reset();
        QCOMPARE(backoff.nextDelayMs(), 1'000);
    }
};

QTEST_GUILESS_MAIN(TestSessionPolicies)
#include "tst_session_policies.moc"
