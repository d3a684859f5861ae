/*
 * Checks the sound processing calls against a fake player: the requests and replies of single
 * calls first, then how calls behave over time. runSoundCall maps an enum value to a real call and
 * reduces its record to one telling field. The timing tests share a pattern: start the task, spin
 * the event loop until the expected request count is reached, wait until the pause stands on the
 * fake clock, then advance that clock by hand. They cover the queue that runs calls one at a time,
 * the retry of a busy commit, the repeated finish of a measurement and the fence on a device
 * switch.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "family_call_outcome.h"
#include "data/services/device_api/sound_processing_api.h"
#include <QJsonDocument>
#include <QtTest>

namespace {

// Common prefix of the routes; the data rows give only the part after it.
const QString kSound = QStringLiteral("/settings/sound-processing");
const QByteArray kSoundType = "application/json; charset=UTF-8";

enum class SoundCall {
    status,
    eqEditorStatus,
    applyPreset,
    deletePreset,
    eqEditorEnabled,
    toneEq,
    renameReplacing,
    stage,
    commit,
    discard,
    startMeasurement,
    measurementStatus,
};

// What a call answered: "ok" with the record field the call is read for, or the failure.
template <class T>
QString soundText(const ApiResult<T>& r, QString okText = QStringLiteral("ok")) {
    return r.ok() ? okText : outcomeOf(r);
}

// The expected bodies list name before bands. A QJsonObject would sort its keys and put bands
// first, so the preset is an OrderedJson.
OrderedJson presetObject() { return OrderedJson{{"name", "Warm"}, {"bands", QJsonArray{1, -2}}}; }

// Built outside the coroutine: GCC 12 rejects braced lists inside them.
QList<int> toneBands() { return {-2, 0, 3}; }

// Carries no creation time: the call adds createdAtEpochMs itself, which is why the expected body
// has the NOW mark.
SoundProcessingApi::Candidate candidate() {
    SoundProcessingApi::Candidate c;
    c.leftTaps = QJsonArray{0.5, -0.25};
    c.rightTaps = QJsonArray{1};
    c.name = QStringLiteral("Den");
    c.preampMillibels = -300;
    c.profileId = QStringLiteral("p1");
    c.report = QJsonObject{{"score", 9}};
    c.sampleRate = 48000;
    return c;
}

// The ok replies carry revision 4 and the active profile "p4": each call
// answers the field its record reads them into.
QString statusText(const ApiResult<SoundProcessingStatus>& r) {
    // The text argument is built before soundText looks at the result, so it needs its own ok()
    // check; without it a failed result would be read here.
    return soundText(r, QStringLiteral("ok profile ") + (r.ok() ? r->state.roomCorrectionProfileId : QString()));
}
QString editorText(const ApiResult<EqEditorSnapshot>& r) {
    return soundText(r, QStringLiteral("ok revision ") + (r.ok() ? r->revision : QString()));
}

QCoro::Task<QString> runSoundCall(SoundProcessingApi& api, SoundCall c) {
    switch (c) {
    case SoundCall::status: co_return statusText(co_await api.getSoundProcessingStatus());
    // The plus sign makes the encoding visible: sent bare in a query, it is commonly decoded as a
    // space.
    case SoundCall::eqEditorStatus: co_return editorText(co_await api.getEqEditorStatus(QStringLiteral("graphic+")));
    case SoundCall::applyPreset:
        // The revision passed in is "3" while the reply holds "4", so "ok revision 4" proves that
        // the record was filled from the reply and not from the argument.
        co_return editorText(co_await api.applyEqEditorPreset(QStringLiteral("3"), QStringLiteral("graphic"), presetObject()));
    case SoundCall::deletePreset:
        co_return editorText(co_await api.deleteEqEditorPreset(QStringLiteral("3"), QStringLiteral("graphic"), QStringLiteral("Warm")));
    case SoundCall::eqEditorEnabled:
        co_return editorText(co_await api.setEqEditorEnabled(true, QStringLiteral("3"), QStringLiteral("graphic")));
    case SoundCall::toneEq: co_return statusText(co_await api.updateToneEq(toneBands(), true));
    case SoundCall::renameReplacing:
        co_return statusText(co_await api.renameRoomCorrectionProfile(QStringLiteral("Den"), QStringLiteral("p1"), QStringLiteral("p0")));
    case SoundCall::stage: co_return statusText(co_await api.stageRoomCorrectionCandidate(candidate()));
    // A commit yields no record, so plain "ok" is all there is to compare.
    case SoundCall::commit: co_return soundText(co_await api.commitRoomCorrectionCandidate(QStringLiteral("new"), QStringLiteral("Den")));
    case SoundCall::discard: co_return statusText(co_await api.discardRoomCorrectionCandidate());
    case SoundCall::startMeasurement: {
        const auto r = co_await api.startRoomMeasurement(QStringLiteral("both"));
        // A missing delay prints as -1. The reply's 250.9 is expected as 250, so the fraction is
        // dropped, not rounded up.
        co_return soundText(r, QStringLiteral("ok delay ") + QString::number(r.ok() ? r->startDelayMs.value_or(-1) : -1));
    }
    case SoundCall::measurementStatus: {
        const auto r = co_await api.getRoomMeasurementStatus();
        co_return soundText(r, QStringLiteral("ok failure ") + (r.ok() ? r->failureCode : QString()));
    }
    }
    co_return {};
}

// Sets `done` once `task` has ended.
template <class T>
QCoro::Task<> markDone(QCoro::Task<ApiResult<T>> task, bool* done, ApiResult<T>* result) {
    *result = co_await std::move(task);
    *done = true;
}

// Spins the event loop for at most 5 s of real time until the requests have arrived, then a few
// rounds more. It returns true only for the exact count, so it also serves to show that nothing
// further was sent: called with the count already reached, it fails if an extra request comes in
// during those rounds.
bool waitForCount(FakePlayer& player, const QString& path, int count) {
    QElapsedTimer t;
    t.start();
    while (player.requestCount(path) < count && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Let the client see what it received.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return player.requestCount(path) == count;
}

// Spins until the next timer of `clock` falls due `inMs` from now (the
// call's pause has begun).
bool waitForPause(FakeClock& clock, qint64 inMs) {
    // This limit runs on real time, as the fake clock stands still unless a test advances it.
    QElapsedTimer t;
    t.start();
    // The due time is fixed once, from the fake clock's present time: at 10000 with inMs 3000 the
    // next timer must fall due at exactly 13000. The caller therefore must not have advanced the
    // clock past the start of the pause.
    const qint64 due = clock.nowMs() + inMs;
    while (clock.nextDueMs() != due && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return clock.nextDueMs() == due;
}

FakeReply busyReply(const QByteArray& reason, const QByteArray& retryAfter) {
    // The reason is spliced into the JSON without escaping, so it must hold no quotes or
    // backslashes.
    FakeReply r = FakeReply::json(R"({"code":0,"reason":")" + reason + R"(","requestId":"r-1","message":"busy"})", 503);
    // A null retryAfter leaves the header out, whereas "0" sends it; the busy tests need both
    // cases.
    if (!retryAfter.isNull()) r.headers.append({QByteArrayLiteral("Retry-After"), retryAfter});
    return r;
}

}  // namespace

Q_DECLARE_METATYPE(SoundCall)

class TstSoundProcessingApi : public QObject {
    Q_OBJECT
private slots:
    // "NOW" in a body is the fake clock's time in milliseconds since the epoch.
    void requestAndReply_data() {
        QTest::addColumn<SoundCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        const QByteArray get = "GET", post = "POST";
        // One reply serves nearly all successful rows, because each record picks out its own
        // fields and ignores the rest.
        const QByteArray ok = R"({"code":1,"data":{"revision":"4","roomCorrectionProfileId":"p4","startDelayMs":250.9,"failureCode":"NONE"}})";
        const QString okStatus = "ok profile p4", okEditor = "ok revision 4";
        QTest::newRow("status") << SoundCall::status << get << "/status" << QStringList{} << QByteArray() << 200 << ok << okStatus;
        // The profile id is empty, so the expected text ends in the space after "profile".
        QTest::newRow("status: code 1 without data is an empty map")
            << SoundCall::status << get << "/status" << QStringList{} << QByteArray() << 200 << QByteArray(R"({"code":1})") << "ok profile ";
        QTest::newRow("editor status, mode encoded") << SoundCall::eqEditorStatus << get << "/eq-editor/status"
                                                     << QStringList{"mode=graphic+"} << QByteArray() << 200 << ok << okEditor;
        QTest::newRow("apply preset") << SoundCall::applyPreset << post << "/eq-editor/apply" << QStringList{}
                                      << QByteArray(R"({"mode":"graphic","preset":{"name":"Warm","bands":[1,-2]},"expectedRevision":"3"})")
                                      << 200 << ok << okEditor;
        // The HTTP status alone does not make a success: code 0 in the envelope turns a 200 into
        // an error.
        QTest::newRow("apply preset refused with a 2xx")
            << SoundCall::applyPreset << post << "/eq-editor/apply" << QStringList{}
            << QByteArray(R"({"mode":"graphic","preset":{"name":"Warm","bands":[1,-2]},"expectedRevision":"3"})") << 200
            << QByteArray(R"({"code":0,"error":"REVISION_CONFLICT"})") << "fail error";
        QTest::newRow("delete preset") << SoundCall::deletePreset << post << "/eq-editor/preset/delete" << QStringList{}
                                       << QByteArray(R"({"mode":"graphic","name":"Warm","expectedRevision":"3"})") << 200 << ok
                                       << okEditor;
        QTest::newRow("editor enabled") << SoundCall::eqEditorEnabled << post << "/eq-editor/enabled" << QStringList{}
                                        << QByteArray(R"({"mode":"graphic","enabled":true,"expectedRevision":"3"})") << 200 << ok
                                        << okEditor;
        QTest::newRow("tone EQ") << SoundCall::toneEq << post << "/eq" << QStringList{}
                                 << QByteArray(R"({"enabled":true,"bands":[-2,0,3]})") << 200 << ok << okStatus;
        // The call takes the new name first, then the id and the id to replace; swapped arguments
        // would show in this body.
        QTest::newRow("rename replacing") << SoundCall::renameReplacing << post << "/profile/rename-replacing" << QStringList{}
                                          << QByteArray(R"({"profileId":"p1","name":"Den","replaceProfileId":"p0"})") << 200
                                          << ok << okStatus;
        // NOW makes the body invalid JSON until the test has replaced it.
        QTest::newRow("stage candidate")
            << SoundCall::stage << post << "/profile/candidate/stage" << QStringList{}
            << QByteArray(R"({"profileId":"p1","name":"Den","createdAtEpochMs":NOW,"sampleRate":48000,"preampMillibels":-300,"leftTaps":[0.5,-0.25],"rightTaps":[1],"report":{"score":9}})")
            << 200 << ok << okStatus;
        QTest::newRow("commit") << SoundCall::commit << post << "/profile/candidate/commit" << QStringList{}
                                << QByteArray(R"({"mode":"new","name":"Den"})") << 200 << ok << "ok";
        QTest::newRow("discard") << SoundCall::discard << post << "/profile/candidate/discard" << QStringList{}
                                 << QByteArray("{}") << 200 << ok << okStatus;
        // The test passes only the channel; the duration of 6000 ms and the approved level flag
        // are supplied by the call.
        QTest::newRow("start measurement") << SoundCall::startMeasurement << post << "/measurement/start" << QStringList{}
                                           << QByteArray(R"({"channel":"both","durationMs":6000,"requireApprovedLevel":true})")
                                           << 200 << ok << "ok delay 250";
        QTest::newRow("measurement status on a server error") << SoundCall::measurementStatus << get << "/measurement/status"
                                                              << QStringList{} << QByteArray() << 500
                                                              << QByteArray(R"({"error":"DSP_DOWN"})") << "fail badResponse";
        // An empty 404 means that the player lacks the feature, so it maps to "unsupported",
        // unlike the 500 above, which is a bad response.
        QTest::newRow("route missing") << SoundCall::measurementStatus << get << "/measurement/status" << QStringList{}
                                       << QByteArray() << 404 << QByteArray() << "fail unsupported";
    }
    void requestAndReply() {
        QFETCH(SoundCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute(method, kSound + path, FakeReply::json(reply, status));
        SoundProcessingApi sound(*f.api);
        QCOMPARE(ApiTestFixture::await(runSoundCall(sound, call)), outcome);
        // Nothing has advanced the fake clock, so its time now is still the one the call put into
        // the body. Rows without the mark pass unchanged.
        body.replace("NOW", QByteArray::number(f.clock.now().toMSecsSinceEpoch()));
        const QString mismatch = requestMismatch(f.player.requests(kSound + path), method, query, body,
                                                 method == "POST" ? kSoundType : QByteArray());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void capabilityProbe_data() {
        QTest::addColumn<bool>("probe");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("probe: a missing route") << true << "fail unsupported";
        QTest::newRow("no probe: a refusal") << false << "fail error";
    }
    void capabilityProbe() {
        QFETCH(bool, probe);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        // The 404 stands in the body's code. The same reply counts as a missing feature when
        // probing and as a plain refusal otherwise.
        f.player.setRoute("GET", kSound + QStringLiteral("/status"),
                          FakeReply::json(R"({"code":404,"message":"Unknown request path"})"));
        SoundProcessingApi sound(*f.api);
        QCOMPARE(outcomeOf(ApiTestFixture::await(sound.getSoundProcessingStatus(probe))), outcome);
    }

    // A second call waits for the first, even when the first fails.
    void callsRunOneAtATime() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply slowFailure = FakeReply::withStatus(500, R"({"error":"DSP_DOWN"})");
        // The delay keeps the first call open while the second is started. If it failed at once,
        // the two could never overlap and the test would prove nothing.
        slowFailure.delayMs = 200;
        f.player.setRoute("POST", kSound + QStringLiteral("/profile/select"), slowFailure);
        bool firstDone = false, secondDone = false;
        bool firstDoneWhenSecondArrived = false;
        // Records whether the first call had ended at the moment the second request reached the
        // player; looking at the flag after both awaits would always find it set.
        f.player.setRouteHandler("GET", kSound + QStringLiteral("/profiles"), [&firstDone, &firstDoneWhenSecondArrived](const RecordedRequest&) {
            firstDoneWhenSecondArrived = firstDone;
            return FakeReply::json(R"({"code":1,"data":{"profiles":[]}})");
        });
        SoundProcessingApi sound(*f.api);
        ApiResult<SoundProcessingStatus> first, second;
        // A QCoro task runs as soon as it is created, so the order of these two lines is the order
        // in which the calls enter the queue. markDone stores each result and then sets its flag.
        auto a = markDone(sound.selectRoomCorrectionProfile(QStringLiteral("p1")), &firstDone, &first);
        auto b = markDone(sound.getRoomCorrectionProfiles(), &secondDone, &second);
        ApiTestFixture::await(std::move(b));
        ApiTestFixture::await(std::move(a));
        QVERIFY(firstDoneWhenSecondArrived);
        QCOMPARE(outcomeOf(first), QStringLiteral("fail badResponse"));
        QVERIFY(second.ok());
        // An empty list from the player is kept as a present but empty value, distinct from a
        // reply without profiles.
        QCOMPARE(second->profiles, std::optional<QList<RoomCorrectionProfileSummary>>(QList<RoomCorrectionProfileSummary>{}));
    }

    // A busy refusal of a commit is repeated after Retry-After, at least 1 s,
    // at most three attempts in all. A player that asks for more than 3 s is
    // not asked again: the refusal reaches the caller at once with its wait.
    void busyCommit_data() {
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<int>("waitMs");  // 0: not retried
        // 3 s is the longest wait that is still retried.
        QTest::newRow("Retry-After 3") << QByteArray("DEVICE_MUTATION_BUSY") << QByteArray("3") << 3000;
        QTest::newRow("Retry-After 2") << QByteArray("DEVICE_MUTATION_BUSY") << QByteArray("2") << 2000;
        // A wait of 0 is raised to the 1 s minimum, so the player is not asked again at once.
        QTest::newRow("Retry-After 0 waits 1 s") << QByteArray("SLOW_SYNC_BUSY") << QByteArray("0") << 1000;
        QTest::newRow("no Retry-After waits 1 s") << QByteArray("DEVICE_MUTATION_BUSY") << QByteArray() << 1000;
        QTest::newRow("Retry-After 10 goes to the caller") << QByteArray("DEVICE_MUTATION_BUSY") << QByteArray("10") << 0;
        // 4 s is the first whole second above the limit, so it is refused just like 10.
        QTest::newRow("Retry-After 4, slow sync, goes to the caller") << QByteArray("SLOW_SYNC_BUSY") << QByteArray("4") << 0;
    }
    void busyCommit() {
        QFETCH(QByteArray, reason);
        QFETCH(QByteArray, retryAfter);
        QFETCH(int, waitMs);
        ApiTestFixture f;
        QVERIFY(f.start());
        const QString path = kSound + QStringLiteral("/profile/candidate/commit");
        // The route stays busy for good, so a retried commit uses up its attempts and ends with
        // the last refusal.
        f.player.setRoute("POST", path, busyReply(reason, retryAfter));
        SoundProcessingApi sound(*f.api);
        LogCapture log;
        bool done = false;
        ApiDone result;
        auto task = markDone(sound.commitRoomCorrectionCandidate(QStringLiteral("new"), QStringLiteral("Den")), &done, &result);
        // A pause lies between two attempts, so there is one pause fewer than attempts: with three
        // attempts the body runs for 1 and 2. With waitMs 0 it is skipped entirely.
        for (int attempt = 1; waitMs > 0 && attempt < SoundProcessingApi::kMaxAttempts; ++attempt) {
            QVERIFY(waitForCount(f.player, path, attempt));
            // The pause has to stand on the clock before the clock moves. Advanced earlier, the
            // timer would start from the later time and fall due after the moment tested below.
            QVERIFY2(waitForPause(f.clock, waitMs), "no pause of the expected length");
            // One millisecond short of the pause nothing may be sent, and the last one must
            // release the retry. For 3000 ms the steps are 2999 and 1, which pins the length
            // exactly.
            f.clock.advance(waitMs - 1);
            QVERIFY2(waitForCount(f.player, path, attempt), "retried too early");
            f.clock.advance(1);
            QVERIFY2(waitForCount(f.player, path, attempt + 1), "not retried");
        }
        // Without a retry the clock never moves: no pause stands between the refusal and the caller.
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QCOMPARE(outcomeOf(result), QStringLiteral("fail badResponse"));
        QCOMPARE(result.error.status, 503);
        // The caller gets the header's own value, not the wait that was used: "0" is reported as 0
        // although the pause was 1 s, and no header gives nullopt.
        QCOMPARE(result.error.retryAfterSeconds, retryAfter.isNull() ? std::nullopt : std::optional<int>(retryAfter.toInt()));
        // Another minute of fake time would bring out a retry beyond the allowed number.
        f.clock.advance(60'000);
        QVERIFY(waitForCount(f.player, path, waitMs > 0 ? SoundProcessingApi::kMaxAttempts : 1));
        if (waitMs == 0) {
            QVERIFY(!log.contains(QStringLiteral("admission retry")));
            return;
        }
        // The log names the attempt to come, so the first pause is logged as attempt=2. The delay
        // is the wait after the minimum was applied: for Retry-After 0 it reads 1.
        QVERIFY(log.contains(QStringLiteral("[SoundProcessing] admission retry path=/profile/candidate/commit attempt=2 reason=") +
                             QString::fromLatin1(reason) + QStringLiteral(" requestId=r-1 delaySeconds=") +
                             QString::number(waitMs / 1000)));
    }

    void busyIsNotRetriedForOtherCalls() {
        ApiTestFixture f;
        QVERIFY(f.start());
        const QString path = kSound + QStringLiteral("/profile/select");
        // Both the reason and the wait of 1 s would lead to a retry for a commit, so only the kind
        // of call can explain why there is none here.
        f.player.setRoute("POST", path, busyReply("DEVICE_MUTATION_BUSY", "1"));
        SoundProcessingApi sound(*f.api);
        QCOMPARE(outcomeOf(ApiTestFixture::await(sound.selectRoomCorrectionProfile(QStringLiteral("p1")))),
                 QStringLiteral("fail badResponse"));
        // Moves well past the 1 s the player asked for, so a pending retry would fire.
        f.clock.advance(5'000);
        QVERIFY(waitForCount(f.player, path, 1));
    }

    // A device switch drops the running call's reply and the queued call is never sent.
    void deviceSwitchFencesQueuedCalls() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply slow = FakeReply::json(R"({"code":1,"data":{"profiles":[]}})");
        // Keeps the first call in flight while the device is switched and the second one waits
        // behind it.
        slow.delayMs = 200;
        f.player.setRoute("GET", kSound + QStringLiteral("/profiles"), slow);
        f.player.setRoute("POST", kSound + QStringLiteral("/profile/select"), FakeReply::json(R"({"code":1})"));
        SoundProcessingApi sound(*f.api);
        auto running = sound.getRoomCorrectionProfiles();
        auto queued = sound.selectRoomCorrectionProfile(QStringLiteral("p1"));
        // The switch must come after the first request has been sent; otherwise the test would not
        // show that a reply already on its way is dropped.
        QVERIFY(f.player.waitForRequest(kSound + QStringLiteral("/profiles")));
        // The new binding leads to the same fake player, so a queued call that slipped through
        // would still be counted below.
        f.bindDevice({QStringLiteral("Other"), f.player.host(), FakePlayer::kHttpPort, QStringLiteral("sn-2")});
        QCOMPARE(outcomeOf(ApiTestFixture::await(std::move(running))), QStringLiteral("fail staleEndpoint"));
        QCOMPARE(outcomeOf(ApiTestFixture::await(std::move(queued))), QStringLiteral("fail staleEndpoint"));
        QCOMPARE(f.player.requestCount(kSound + QStringLiteral("/profile/select")), 0);
    }

    void finishConfirmedByStatus() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The finish request gets no usable answer, so only the status read afterwards can confirm
        // that the measurement has ended.
        f.player.setRoute("POST", kSound + QStringLiteral("/measurement/finish"), FakeReply::drop());
        f.player.setRoute("GET", kSound + QStringLiteral("/status"),
                          FakeReply::json(R"({"code":1,"data":{"roomMeasurementActive":false,"profiles":1}})"));
        SoundProcessingApi sound(*f.api);
        const ApiResult<SoundProcessingStatus> finished = ApiTestFixture::await(sound.finishRoomMeasurement());
        QVERIFY(finished.ok());
        QVERIFY(finished->measurementInactive);
        // The status gives profiles as a number instead of a list. That field stays unset, and the
        // confirmation still succeeds.
        QVERIFY(!finished->profiles);
    }

    void finishNeverConfirmed() {
        ApiTestFixture f;
        QVERIFY(f.start());
        const QString finish = kSound + QStringLiteral("/measurement/finish");
        const QString status = kSound + QStringLiteral("/status");
        // The text "true" counts as active, so neither the finish reply nor the status can confirm
        // the end and each attempt is spent.
        const QByteArray active = R"({"code":1,"data":{"roomMeasurementActive":"true"}})";
        f.player.setRoute("POST", finish, FakeReply::json(active));
        f.player.setRoute("GET", status, FakeReply::json(active));
        SoundProcessingApi sound(*f.api);
        auto task = sound.finishRoomMeasurement();
        // Each pause is twice the one before. The loop reads one entry per repeat, so the table
        // needs at least kCleanupAttempts - 1 entries; three are enough for up to four attempts.
        const int waits[] = {150, 300, 600};
        for (int attempt = 1; attempt < SoundProcessingApi::kCleanupAttempts; ++attempt) {
            // An attempt posts the finish and then reads the status, so the status count shows
            // that the attempt is over and its pause may begin.
            QVERIFY(waitForCount(f.player, status, attempt));
            QVERIFY2(waitForPause(f.clock, waits[attempt - 1]), "no pause of the expected length");
            f.clock.advance(waits[attempt - 1] - 1);
            // The next attempt opens with the finish request, which is why that path is counted on
            // both sides of the last millisecond.
            QVERIFY2(waitForCount(f.player, finish, attempt), "repeated too early");
            f.clock.advance(1);
            QVERIFY2(waitForCount(f.player, finish, attempt + 1), "not repeated");
        }
        const ApiResult<SoundProcessingStatus> result = ApiTestFixture::await(std::move(task));
        QCOMPARE(result.error.message, QStringLiteral("room_measurement_finish_not_confirmed: room_measurement_still_active"));
        // After the last attempt no further pause or request follows; the caller gets the failure
        // straight away.
        QCOMPARE(f.player.requestCount(finish), SoundProcessingApi::kCleanupAttempts);
        QCOMPARE(f.player.requests(finish).value(0).body, QByteArray("{}"));
    }

    void measurementInactive_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("inactive");
        QTest::newRow("false") << QByteArray(R"({"roomMeasurementActive":false})") << true;
        // Text is trimmed before it is read, so " 0 " counts as false.
        QTest::newRow("text 0") << QByteArray(R"({"roomMeasurementActive":" 0 "})") << true;
        QTest::newRow("true") << QByteArray(R"({"roomMeasurementActive":true})") << false;
        // A missing key says nothing about the measurement, so it is not taken as the end of it.
        QTest::newRow("key missing") << QByteArray(R"({"other":false})") << false;
    }
    void measurementInactive() {
        QFETCH(QByteArray, status);
        QFETCH(bool, inactive);
        QCOMPARE(SoundProcessingApi::measurementIsInactive(QJsonDocument::fromJson(status).object()), inactive);
    }

    // A device message is logged on one line, cut to 240 characters.
    void failureLineIsClipped() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The device's message holds a line break and 300 more characters.
        const QByteArray escapedMessage = "line one\\n" + QByteArray(300, 'x');
        f.player.setRoute("POST", kSound + QStringLiteral("/eq"),
                          FakeReply::json(R"({"code":0,"message":")" + escapedMessage + R"("})"));
        SoundProcessingApi sound(*f.api);
        LogCapture log;
        ApiTestFixture::await(sound.updateToneEq({}, false));
        // The line break becomes a space, so "line one " takes 9 characters and 231 of the 300 x
        // remain within 240.
        const QString expected = (QStringLiteral("line one ") + QString(300, u'x')).left(240);
        // The reply has neither a reason nor a request id, so both are logged as "unknown", and
        // the absent Retry-After as "null". The status is 200, because the failure comes from code
        // 0 in the body.
        QVERIFY2(log.contains(QStringLiteral("[SoundProcessing] request failed path=/eq method=POST status=200 reason=unknown "
                                             "requestId=unknown retryAfter=null message=") + expected),
                 qPrintable(log.lines().join(u'\n')));
        // One more x would mean that a 241st character got into the log.
        QVERIFY(!log.contains(expected + u'x'));
    }

    void withoutDeviceNothingIsSent() {
        ApiTestFixture f;
        QVERIFY(f.start(/*bind=*/false));
        SoundProcessingApi sound(*f.api);
        QCOMPARE(outcomeOf(ApiTestFixture::await(sound.getSoundProcessingStatus())), QStringLiteral("fail endpointUnavailable"));
        // The failure has to arise before anything is sent, so the player must have seen no
        // request on any path.
        QCOMPARE(f.player.requests().size(), 0);
    }
};

QTEST_MAIN(TstSoundProcessingApi)
#include "tst_sound_processing_api.moc"
