/*
 * Checks the library actions: removing songs, play next, batches, long tasks, and album and artist
 * collections. An enum value names each call, and helper functions turn that value into its route,
 * its HTTP method and the call itself, whose answer is summed up as one line of text. The table
 * rows can then hold an enum value and an expected line, although the calls return different
 * types. The same rows style covers the request sent, the reply read, the time limits and a change
 * of device during a call.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "fake_device_routes.h"
#include "data/models/library/local_album_action_result.h"
#include "data/models/library/local_library_all_task_status.h"
#include "data/models/library/local_library_batch_response.h"
#include "data/models/library/music_model.h"
#include <QRegularExpression>
#include <QtTest>

namespace {
// One value for each variant of a call, not for each route: the two removals share a path and
// differ in their arguments. A new value needs a case in `libraryPathOf` and in `runLibraryCall`,
// and a place in `libraryMethodOf` if it is read with GET.
enum class LibraryCall {
    removeDeleting,
    removePlain,
    playNext,
    batch,
    taskCreate,
    taskGet,
    taskRetry,
    albumRead,
    artistFavorite,
    albumRemove,
};

// These texts are handed to the API and are also the expected bodies in the request rows, so they
// show that the text is passed on and not written anew.
const QByteArray kBatchText = R"({"action":"favorite","clientCommandId":"b-1","tracks":[{"path":"/m/a.flac","trackId":0}]})";
const QByteArray kTaskText = R"({"action":"remove","clientCommandId":"t-cmd","deviceSn":"SN1"})";

// The two optionals stay empty unless given. The rows show the effect: a plain removal sends just
// the path and the command id, while track 3 with offset 1200 adds both fields to the body.
MusicModel librarySong(const QString& path, std::optional<qint64> trackId = {}, std::optional<qint64> startOffset = {}) {
    MusicModel song;
    song.name = QStringLiteral("Song");
    song.path = path;
    song.trackId = trackId;
    song.startOffset = startOffset;
    return song;
}

// The switch has no default label, so a compiler that checks enum switches can warn when a new
// value has no case. The empty string after it is there only for a value outside the enum.
QString libraryPathOf(LibraryCall c) {
    switch (c) {
    case LibraryCall::removeDeleting:
    case LibraryCall::removePlain: return QStringLiteral("/music/library/remove");
    case LibraryCall::playNext: return QStringLiteral("/music/library/play-next");
    case LibraryCall::batch: return QStringLiteral("/music/library/batch");
    case LibraryCall::taskCreate: return QStringLiteral("/music/library/batch/task");
    case LibraryCall::taskGet: return QStringLiteral("/music/library/batch/task/status");
    case LibraryCall::taskRetry: return QStringLiteral("/music/library/batch/task/retry");
    case LibraryCall::albumRead: return QStringLiteral("/music/library/collection");
    case LibraryCall::artistFavorite: return QStringLiteral("/music/library/artist/collection/action");
    case LibraryCall::albumRemove: return QStringLiteral("/music/library/collection/action");
    }
    return {};
}

// The status query and the album read are the two GET calls; everything else changes something on
// the device and is a POST.
QByteArray libraryMethodOf(LibraryCall c) { return c == LibraryCall::taskGet || c == LibraryCall::albumRead ? "GET" : "POST"; }

QString libraryFlag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// T is deduced from both arguments, and a plain lambda would not match std::function during
// deduction. This is why the describing functions in `runLibraryCall` are stored as std::function
// variables and not passed as lambdas.
template <class T>
QString failureOr(const ApiResult<T>& r, const std::function<QString(const T&)>& describe) {
    return r.ok() ? describe(*r) : QStringLiteral("error %1: %2").arg(r.error.kindName(), r.error.message);
}

// Runs one call and sums up what it answered.
QCoro::Task<QString> runLibraryCall(LibraryActionsApi& api, LibraryCall c) {
    // A lambda is enough here, because the single-song calls return their result directly and do
    // not go through `failureOr`. The strings fill %1 to %4 in one pass; the number needs its own
    // `arg` call, which fills the remaining %5.
    const auto action = [](const LocalLibraryActionResult& r) {
        return QStringLiteral("success=%1 reason=%2 id=%3 confirm=%4 affected=%5")
            .arg(libraryFlag(r.success), r.reason, r.clientCommandId, libraryFlag(r.requiresContainerConfirmation))
            .arg(r.affectedTracks);
    };
    const std::function<QString(const LocalLibraryAllTaskStatus&)> task = [](const LocalLibraryAllTaskStatus& s) {
        return QStringLiteral("success=%1 task=%2 state=%3 reason=%4 unknown=%5")
            .arg(libraryFlag(s.success), s.taskId, s.state, s.reason, libraryFlag(s.outcomeUnknown));
    };
    const std::function<QString(const LocalAlbumActionResult&)> album = [](const LocalAlbumActionResult& r) {
        return QStringLiteral("status=%1 group=%2 unknown=%3").arg(r.status, r.groupIdentity, libraryFlag(r.outcomeUnknown));
    };
    // The scope is set for the artist call alone. The album removal leaves the default in place
    // and is expected on the album route.
    LibraryActionsApi::LocalAlbumActionRequest request;
    switch (c) {
    case LibraryCall::removeDeleting:
        co_return action(co_await api.removeLocalLibrarySong(librarySong(QStringLiteral("/m/a.cue#track=3"), 3, 1200),
                                                             QStringLiteral("cmd-1"), true, true));
    case LibraryCall::removePlain:
        co_return action(co_await api.removeLocalLibrarySong(librarySong(QStringLiteral("/m/a.flac")), QStringLiteral("cmd-2")));
    case LibraryCall::playNext: {
        const LocalLibraryActionResult r = co_await api.playLocalLibrarySongNext(librarySong(QStringLiteral("/m/a.flac")));
        // The id is made anew for each call, so it is replaced by "<id>"; without this no fixed
        // line in a table could match the answer.
        co_return action(r).replace(r.clientCommandId, QStringLiteral("<id>"));
    }
    case LibraryCall::batch: {
        const std::function<QString(const LocalLibraryBatchResponse&)> batch = [](const LocalLibraryBatchResponse& r) {
            return QStringLiteral("success=%1 reason=%2 unknown=%3 outcomes=%4")
                .arg(libraryFlag(r.success), r.reason, libraryFlag(r.outcomeUnknown))
                .arg(r.outcomes.size());
        };
        co_return failureOr(co_await api.submitLocalLibraryBatch(kBatchText), batch);
    }
    // Creating a task sends a body text, while "get" and "retry" leave it empty and pass the task
    // id instead. For "get" the id ends up in the query, for "retry" in a JSON body.
    case LibraryCall::taskCreate: co_return failureOr(co_await api.localLibraryAllTask(QStringLiteral("create"), kTaskText), task);
    case LibraryCall::taskGet:
        co_return failureOr(co_await api.localLibraryAllTask(QStringLiteral("get"), {}, QStringLiteral("t-1")), task);
    case LibraryCall::taskRetry:
        co_return failureOr(co_await api.localLibraryAllTask(QStringLiteral("retry"), {}, QStringLiteral("t-1")), task);
    case LibraryCall::albumRead:
        co_return failureOr(co_await api.localAlbumRequest(LocalCollectionScope::album, QStringLiteral("Abbey Road|The Beatles")),
                            album);
    case LibraryCall::artistFavorite:
        // This action states the value it expects now and the one it wants, false and true. The
        // removal below gives revisions and a playlist id instead, and fields left unset do not
        // appear in the expected bodies.
        request.scope = LocalCollectionScope::artist;
        request.value = QStringLiteral("The Beatles");
        request.action = LocalAlbumAction::favorite;
        request.clientCommandId = QStringLiteral("cmd-3");
        request.expected = false;
        request.desired = true;
        co_return failureOr(co_await api.applyLocalAlbum(request), album);
    case LibraryCall::albumRemove:
        request.value = QStringLiteral("g1");
        request.action = LocalAlbumAction::remove;
        request.clientCommandId = QStringLiteral("cmd-4");
        request.sourceRevision = 12;
        request.playlistId = 31;
        request.expectedRevision = 5;
        co_return failureOr(co_await api.applyLocalAlbum(request), album);
    }
    // Reached only for a value outside the enum, since each case returns by itself.
    co_return QString();
}

}  // namespace

// Lets the enum travel through the test table, which stores its cells by meta type. The macro has
// to stand outside any namespace, and before the first `addColumn` or QFETCH that uses the type.
Q_DECLARE_METATYPE(LibraryCall)

class TstApiServiceLibraryActions : public QObject {
    Q_OBJECT
private slots:
    void sendsRequest_data() {
        QTest::addColumn<LibraryCall>("call");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        // The removals expect a content type with a charset and the other POST calls one without.
        // The two are kept apart because the header is compared as part of the row.
        const QByteArray utf8Json = "application/json; charset=UTF-8";
        const QByteArray json = "application/json";
        QTest::newRow("remove deleting the file")
            << LibraryCall::removeDeleting << QStringList{}
            << QByteArray("{\"path\":\"/m/a.cue#track=3\",\"trackId\":3,\"startOffset\":1200,\"deletePhysicalFile\":true,"
                          "\"clientCommandId\":\"cmd-1\",\"confirmContainerDeletion\":true}")
            << utf8Json;
        QTest::newRow("remove from the library only") << LibraryCall::removePlain << QStringList{}
                                                      << QByteArray(R"({"path":"/m/a.flac","clientCommandId":"cmd-2"})") << utf8Json;
        QTest::newRow("batch: the request text as sent") << LibraryCall::batch << QStringList{} << kBatchText << json;
        QTest::newRow("task create") << LibraryCall::taskCreate << QStringList{} << kTaskText << json;
        // For a GET row the empty body and empty content type are expectations too: the request
        // must carry neither.
        QTest::newRow("task status") << LibraryCall::taskGet << QStringList{"taskId=t-1"} << QByteArray() << QByteArray();
        QTest::newRow("task retry") << LibraryCall::taskRetry << QStringList{} << QByteArray(R"({"taskId":"t-1"})") << json;
        // The spaces and the bar in the value are part of the check, since the row expects them
        // back unchanged from the query.
        QTest::newRow("album read") << LibraryCall::albumRead << QStringList{"value=Abbey Road|The Beatles"} << QByteArray()
                                    << QByteArray();
        QTest::newRow("artist favourite")
            << LibraryCall::artistFavorite << QStringList{}
            << QByteArray(R"({"value":"The Beatles","action":"favorite","clientCommandId":"cmd-3","expected":false,"desired":true})")
            << json;
        // Two things in this body differ from what the caller set: the action `remove` is sent as
        // "delete", and "confirmed":true is added although the request does not mention it.
        QTest::newRow("album remove into a playlist")
            << LibraryCall::albumRemove << QStringList{}
            << QByteArray(R"({"value":"g1","action":"delete","clientCommandId":"cmd-4","sourceRevision":12,"playlistId":31,"expectedRevision":5,"confirmed":true})")
            << json;
    }
    void sendsRequest() {
        QFETCH(LibraryCall, call);
        QFETCH(QStringList, query);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        ApiTestFixture f;
        QVERIFY(f.start());
        // The summary is ignored and no reply is set up, because this test judges only what was
        // sent.
        ApiTestFixture::await(runLibraryCall(*f.libraryActions, call));
        // The helper answers with an empty text when the request fits; otherwise its text is
        // printed as the reason for the failure.
        const QString mismatch = requestMismatch(f.player.requests(libraryPathOf(call)), libraryMethodOf(call), query, body, contentType);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void playNextCarriesAFreshUuid() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // Two calls are needed: one id can show the right form, but only a second one shows that
        // it is not reused.
        ApiTestFixture::await(runLibraryCall(*f.libraryActions, LibraryCall::playNext));
        ApiTestFixture::await(runLibraryCall(*f.libraryActions, LibraryCall::playNext));
        const QList<RecordedRequest> seen = f.player.requests(libraryPathOf(LibraryCall::playNext));
        QCOMPARE(seen.size(), 2);
        // The fixed 4 marks a version 4 UUID, and the group after it must start with 8, 9, a or b,
        // the variant bits of such ids. Capital letters or braces around the id would fail the
        // match.
        const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        const QString first = QJsonDocument::fromJson(seen[0].body).object().value("clientCommandId").toString();
        const QString second = QJsonDocument::fromJson(seen[1].body).object().value("clientCommandId").toString();
        QVERIFY2(uuid.match(first).hasMatch(), qPrintable(first));
        QVERIFY(first != second);
        // The expected body is built from the id just read, so the rest can be compared byte by
        // byte, including the order of the fields.
        QCOMPARE(seen[0].body, "{\"path\":\"/m/a.flac\",\"clientCommandId\":\"" + first.toUtf8() + "\"}");
    }

    // The song edit is a music command: its parameters in order, "trackId" only above 0.
    void editSongInformationParameters_data() {
        QTest::addColumn<int>("trackId");
        QTest::addColumn<QStringList>("parameters");
        // The space in the path and the plus in the title must both survive the encoding of the
        // command. If the plus were read back as a space, "T+1" would come out as "T 1".
        const QStringList common{"action=edit_song_info", "ip=127.0.0.1", "song_path=/m/a b.flac", "song_title=T+1",
                                 "song_artist=Ar", "album_title=Al", "music_style=Jazz"};
        QTest::newRow("no track") << 0 << common;
        QTest::newRow("track 7") << 7 << common + QStringList{"trackId=7"};
    }
    void editSongInformationParameters() {
        QFETCH(int, trackId);
        QFETCH(QStringList, parameters);
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeDeviceRoutes::installCommandRoute(f.player);
        QVERIFY(ApiTestFixture::await(f.playback->editSongInformation(QStringLiteral("/m/a b.flac"), QStringLiteral("T+1"),
                                                                 QStringLiteral("Ar"), QStringLiteral("Al"),
                                                                 QStringLiteral("Jazz"), trackId)));
        // `value(0)` gives an empty record when no request arrived, so the test fails on the
        // comparison and does not index into an empty list.
        QCOMPARE(musicCommandPairs(f.player.requests(QStringLiteral("/music/command")).value(0)), parameters);
    }

    void blankPathIsRefusedWithoutRequest() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The path is two spaces and not an empty string, so a check for emptiness alone would let
        // it through. The refusal still carries the caller's command id.
        const LocalLibraryActionResult r =
            ApiTestFixture::await(f.libraryActions->removeLocalLibrarySong(librarySong(QStringLiteral("  ")), QStringLiteral("cmd-9")));
        QCOMPARE(r, LocalLibraryActionResult::failure(QStringLiteral("invalid_target"), QStringLiteral("cmd-9")));
        // Asks for the requests of every route, so a call sent to some other path would be noticed
        // as well.
        QVERIFY(f.player.requests().isEmpty());
    }

    void readsReply_data() {
        QTest::addColumn<LibraryCall>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        // Single-song actions.
        QTest::newRow("removed") << LibraryCall::removePlain << 200 << QByteArray(R"({"code":200,"data":{"success":true}})")
                                 << "success=true reason=ok id=cmd-2 confirm=false affected=0";
        QTest::newRow("not removed") << LibraryCall::removePlain << 200 << QByteArray(R"({"code":1,"data":{"success":false}})")
                                     << "success=false reason=operation_failed id=cmd-2 confirm=false affected=0";
        // Two cases in one row: the code arrives as the text "200" and is still accepted, and the
        // id in the reply, "cmd-x", takes the place of the caller's "cmd-1".
        QTest::newRow("container confirmation asked")
            << LibraryCall::removeDeleting << 200
            << QByteArray(R"({"code":"200","data":{"success":false,"reason":"container_confirmation_required","requiresContainerConfirmation":true,"affectedTracks":14,"clientCommandId":"cmd-x"}})")
            << "success=false reason=container_confirmation_required id=cmd-x confirm=true affected=14";
        // Only a real JSON true counts as success. The text "true" is read as a failed operation,
        // even with code 200.
        QTest::newRow("success flag as text is not success")
            << LibraryCall::removePlain << 200 << QByteArray(R"({"code":200,"data":{"success":"true"}})")
            << "success=false reason=operation_failed id=cmd-2 confirm=false affected=0";
        // The same unreadable answer is judged by what was asked. When a file was to be deleted it
        // may be gone already, so the outcome is unknown; the plain removal in the next row just
        // reports an invalid response.
        QTest::newRow("deleting: not JSON") << LibraryCall::removeDeleting << 200 << QByteArray("done")
                                            << "success=false reason=operation_outcome_unknown id=cmd-1 confirm=false affected=0";
        QTest::newRow("not deleting: not JSON") << LibraryCall::removePlain << 200 << QByteArray("done")
                                                << "success=false reason=invalid_response id=cmd-2 confirm=false affected=0";
        // The body claims success, but the HTTP status counts for more. After a 500 the removal
        // may or may not have happened, so the reason is an unknown outcome and not a plain
        // failure.
        QTest::newRow("HTTP 500") << LibraryCall::removePlain << 500 << QByteArray(R"({"code":200,"data":{"success":true}})")
                                  << "success=false reason=operation_outcome_unknown id=cmd-2 confirm=false affected=0";
        // Batches.
        QTest::newRow("batch accepted")
            << LibraryCall::batch << 200 << QByteArray(R"({"code":1,"revisionAfter":8,"outcomes":[{"index":0,"success":true}]})")
            << "success=true reason= unknown=false outcomes=1";
        // 413, 403 and 405 are turned into records with a reason that the caller can act on. A 500
        // says nothing about the batch and comes back as an error instead.
        QTest::newRow("batch: 413") << LibraryCall::batch << 413 << QByteArray() << "success=false reason=INVALID_ARGUMENT unknown=false outcomes=0";
        QTest::newRow("batch: 403") << LibraryCall::batch << 403 << QByteArray() << "success=false reason=PERMISSION_DENIED unknown=false outcomes=0";
        QTest::newRow("batch: 405") << LibraryCall::batch << 405 << QByteArray() << "success=false reason=UNSUPPORTED_VERSION unknown=false outcomes=0";
        QTest::newRow("batch: 500 raises") << LibraryCall::batch << 500 << QByteArray() << "error badResponse: HTTP 500";
        QTest::newRow("batch: not JSON") << LibraryCall::batch << 200 << QByteArray("ok") << "error format: Invalid batch response";
        // An index of 0.5 is not a whole number. The one bad outcome makes the entire answer
        // unreadable, and the error text names both levels.
        QTest::newRow("batch: bad outcome")
            << LibraryCall::batch << 200 << QByteArray(R"({"code":1,"outcomes":[{"index":0.5,"success":true}]})")
            << "error format: Invalid batch response: Invalid batch outcome";
        // Tasks.
        QTest::newRow("task running")
            << LibraryCall::taskGet << 200 << QByteArray(R"({"code":1,"taskId":"t-1","state":"running","total":10,"succeeded":3})")
            << "success=true task=t-1 state=running reason= unknown=false";
        // A 404 has two readings. With a body that holds code 0 and a reason, the device knows the
        // route and rejects the task, so its reason and its unknown flag are kept. Without a body,
        // in the next row, the route itself is taken to be unsupported.
        QTest::newRow("task: device rejection")
            << LibraryCall::taskGet << 404 << QByteArray(R"({"code":0,"reason":"TASK_NOT_FOUND","outcomeUnknown":true})")
            << "success=false task= state= reason=TASK_NOT_FOUND unknown=true";
        QTest::newRow("task: 404 without body") << LibraryCall::taskGet << 404 << QByteArray()
                                                << "success=false task= state= reason=UNSUPPORTED_VERSION unknown=false";
        QTest::newRow("task: 413") << LibraryCall::taskCreate << 413 << QByteArray()
                                   << "success=false task= state= reason=PAYLOAD_TOO_LARGE unknown=false";
        // The body has code 1, which is not a rejection, so its reason "x" is ignored and the
        // reason follows from the status 400.
        QTest::newRow("task: 400") << LibraryCall::taskRetry << 400 << QByteArray(R"({"code":1,"reason":"x"})")
                                   << "success=false task= state= reason=INVALID_ARGUMENT unknown=false";
        QTest::newRow("task: 500 raises") << LibraryCall::taskGet << 500 << QByteArray() << "error badResponse: HTTP 500";
        QTest::newRow("task: not an object") << LibraryCall::taskGet << 200 << QByteArray("[]")
                                             << "error format: Invalid device task response";
        // Collections.
        QTest::newRow("album state") << LibraryCall::albumRead << 200
                                     << QByteArray(R"({"status":"OK","groupIdentity":"g1","selected":true,"revision":3})")
                                     << "status=OK group=g1 unknown=false";
        // The same 503 gives two results. A read changes nothing, so it is simply unavailable; an
        // action may have been carried out, so the next row expects PENDING with the unknown flag
        // set.
        QTest::newRow("album read: 503") << LibraryCall::albumRead << 503 << QByteArray() << "status=UNAVAILABLE group= unknown=false";
        QTest::newRow("album action: 503") << LibraryCall::albumRemove << 503 << QByteArray() << "status=PENDING group= unknown=true";
        QTest::newRow("album action: 413") << LibraryCall::albumRemove << 413 << QByteArray()
                                           << "status=INVALID_ARGUMENT group= unknown=false";
        QTest::newRow("artist action: 401") << LibraryCall::artistFavorite << 401 << QByteArray()
                                            << "status=PERMISSION_DENIED group= unknown=false";
        QTest::newRow("album read: not JSON") << LibraryCall::albumRead << 200 << QByteArray("x")
                                              << "error format: Invalid album receipt";
    }
    void readsReply() {
        QFETCH(LibraryCall, call);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        QSignalSpy notices(f.api.get(), &ApiService::apiCompatibilityEvent);
        f.player.setRoute(libraryMethodOf(call), libraryPathOf(call), FakeReply::json(reply, status));
        QString got = ApiTestFixture::await(runLibraryCall(*f.libraryActions, call));
        // Keeps the error kind and replaces its message with the status from the row, so that the
        // rows do not depend on the wording. "error badResponse: some text" with status 500
        // becomes "error badResponse: HTTP 500".
        if (got.startsWith(QStringLiteral("error badResponse"))) got = got.left(got.indexOf(u':')) + QStringLiteral(": HTTP %1").arg(status);
        QCOMPARE(got, outcome);
        // The two removals are left out of the notice check; the batch, task and collection rows
        // must all end with a count of 0.
        const bool single = call == LibraryCall::removePlain || call == LibraryCall::removeDeleting;
        if (!single) QCOMPARE(notices.size(), 0);  // batch, task and collection routes raise no notice
    }

    void timeOuts_data() {
        QTest::addColumn<LibraryCall>("call");
        QTest::addColumn<qint64>("receiveMs");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("file deletion: 12 s") << LibraryCall::removeDeleting << qint64(12'000)
                                             << "success=false reason=file_delete_timeout id=cmd-1 confirm=false affected=0";
        // Play next deletes nothing, yet it shares the 12-second limit and the timeout reason of
        // the single-song calls. The id is the placeholder put in by `runLibraryCall`.
        QTest::newRow("play next: 12 s") << LibraryCall::playNext << qint64(12'000)
                                         << "success=false reason=file_delete_timeout id=<id> confirm=false affected=0";
        QTest::newRow("task: 15 s") << LibraryCall::taskGet << qint64(15'000) << "error receiveTimeout";
        // Both collection rows end after 40 seconds but differ in the result: the action may have
        // reached the device and stays PENDING with an unknown outcome, while the read is just
        // UNAVAILABLE.
        QTest::newRow("collection action: 40 s") << LibraryCall::artistFavorite << qint64(40'000) << "status=PENDING group= unknown=true";
        QTest::newRow("collection read: 40 s") << LibraryCall::albumRead << qint64(40'000) << "status=UNAVAILABLE group= unknown=false";
        QTest::newRow("batch: 40 s") << LibraryCall::batch << qint64(40'000) << "error receiveTimeout";
    }
    void timeOuts() {
        QFETCH(LibraryCall, call);
        QFETCH(qint64, receiveMs);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        // The hanging answer is the default for all routes, so no row has to set up its own.
        f.player.setDefaultReply(FakeReply::hang());
        auto task = runLibraryCall(*f.libraryActions, call);
        // The task is passed without a move because it is awaited afterwards for its summary.
        QVERIFY(endsAfterFakeTime(f.player, libraryPathOf(call), f.clock, task, receiveMs));
        QString got = ApiTestFixture::await(std::move(task));
        // Cuts the text at the first colon, so "error receiveTimeout: ..." is compared by its kind
        // alone. Summaries of records do not start with "error " and stay whole.
        if (got.startsWith(QStringLiteral("error "))) got = got.left(got.indexOf(u':'));
        QCOMPARE(got, outcome);
    }

    // Batch, task and collection requests belong to the device they were sent to.
    void fencedToTheDevice_data() {
        QTest::addColumn<LibraryCall>("call");
        QTest::newRow("batch") << LibraryCall::batch;
        QTest::newRow("task") << LibraryCall::taskCreate;
        QTest::newRow("collection") << LibraryCall::albumRemove;
    }
    void fencedToTheDevice() {
        QFETCH(LibraryCall, call);
        ApiTestFixture f;
        QVERIFY(f.start());
        // The device is changed inside the handler, when the request has arrived but its answer
        // has not yet been sent. This makes the answer come from a device that is no longer the
        // bound one, without any timing in the test.
        f.player.setRouteHandler(libraryMethodOf(call), libraryPathOf(call), [&](const RecordedRequest&) {
            f.bindDevice({QStringLiteral("Other"), QStringLiteral("127.0.0.254"), 5000, QStringLiteral("sn-2")});
            // The reply has both "code" for batches and tasks and "status" for collections, so one
            // body can serve the three rows.
            return FakeReply::json(R"({"code":1,"status":"OK"})");
        });
        // `section` keeps the text before the first colon, which is the error kind without its
        // message.
        QCOMPARE(ApiTestFixture::await(runLibraryCall(*f.libraryActions, call)).section(u':', 0, 0), QStringLiteral("error staleEndpoint"));

        f.clearDevice();
        // The first half has already sent a request. The log is emptied so that the last check
        // speaks only for the call made without a device.
        f.player.clearLog();
        // With no device bound the call must fail before anything is sent, and with a kind of its
        // own, so callers can tell it from a changed device.
        QCOMPARE(ApiTestFixture::await(runLibraryCall(*f.libraryActions, call)).section(u':', 0, 0),
                 QStringLiteral("error endpointUnavailable"));
        QVERIFY(f.player.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstApiServiceLibraryActions)
#include "tst_api_service_library_actions.moc"
