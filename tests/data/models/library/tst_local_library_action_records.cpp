/*
 * Checks how library action records cross the wire in both directions, replies being read from
 * JSON and batch requests being written to it, and how a selection snapshot decides whether it
 * holds a song. Slots ending in _data fill a table; Qt Test then runs the slot of the same name
 * once per row, and QFETCH takes the columns by name. The tests share no state, only the song
 * helper that builds their fixtures.
 */
#include "core/json/json_reader.h"
#include "data/models/library/local_album_action.h"
#include "data/models/library/local_album_action_result.h"
#include "data/models/library/local_library_all_task_status.h"
#include "data/models/library/local_library_batch_action.h"
#include "data/models/library/local_library_batch_request.h"
#include "data/models/library/local_library_batch_response.h"
#include "data/models/library/local_library_selection_snapshot.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QTest>

// Lets a whole request travel inside a QVariant, which addColumn and QFETCH need for a column of a
// custom type.
Q_DECLARE_METATYPE(LocalLibraryBatchRequest)

namespace {
// The path doubles as the name, so a row needs to state only what it tests. A track id left out
// stays nullopt, which is not the same input as an explicit 0.
MusicModel song(const QString& path, std::optional<qint64> trackId = {}) {
    MusicModel m;
    m.name = path;
    m.path = path;
    m.trackId = trackId;
    return m;
}
}  // namespace

class TestLocalLibraryActionRecords : public QObject {
    Q_OBJECT
private slots:
    void wireValues() {
        // The wire word can differ from the enumerator, and the two enums differ from each other:
        // album remove is sent as "delete", while the batch removeFromLibrary is sent as "remove".
        QCOMPARE(requestValue(LocalAlbumAction::remove), QString("delete"));
        QCOMPARE(requestValue(LocalAlbumAction::assign), QString("assign"));
        QCOMPARE(wireValue(LocalLibraryBatchAction::removeFromLibrary), QString("remove"));
        QCOMPARE(wireValue(LocalLibraryBatchAction::createPlaylist), QString("create_playlist"));
        QVERIFY(localLibraryBatchActionFromWire("delete_files") == LocalLibraryBatchAction::deleteFiles);
        // textOf gives the qualified enumerator name, so it must not be used where the wire word
        // "delete_files" is expected.
        QCOMPARE(textOf(LocalLibraryBatchAction::deleteFiles), QString("LocalLibraryBatchAction.deleteFiles"));
    }

    void albumReceipts_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("unknown");
        // A receipt has three outcomes, not two: success false with unknown true means the result
        // is still open, so it must not be read as a failure.
        QTest::newRow("dispatched but unknown") << R"({"status":"DISPATCHED","outcomeUnknown":true})" << "DISPATCHED" << false << true;
        // PENDING marks the outcome as unknown even though the reply carries no outcomeUnknown
        // flag.
        QTest::newRow("pending") << R"({"status":"PENDING"})" << "PENDING" << false << true;
        // Without a status the reason takes its place, and NO_CHANGE counts as success.
        QTest::newRow("reason used") << R"({"reason":"NO_CHANGE"})" << "NO_CHANGE" << true << false;
        // This status needs both the numeric code 0 and this message. Another message, or the code
        // sent as text, gives UNAVAILABLE, as the next two rows show.
        QTest::newRow("unknown route") << R"({"code":0,"message":"Unknown request path"})" << "UNSUPPORTED_VERSION" << false << false;
        QTest::newRow("other message") << R"({"code":0,"message":"x"})" << "UNAVAILABLE" << false << false;
        QTest::newRow("code as text") << R"({"code":"0","message":"Unknown request path"})" << "UNAVAILABLE" << false << false;
        QTest::newRow("numeric status") << R"({"status":42})" << "42" << false << false;
    }
    void albumReceipts() {
        QFETCH(QString, reply);
        QFETCH(QString, status);
        QFETCH(bool, success);
        QFETCH(bool, unknown);
        const auto r = LocalAlbumActionResult::fromJson(jsonObject(reply));
        QCOMPARE(r.status, status);
        QCOMPARE(r.isSuccess(), success);
        QCOMPARE(r.outcomeUnknown, unknown);
    }

    void taskStatus() {
        // One reply covers several conversions: the numeric task id 7 becomes text, the total 10.8
        // is cut to 10 instead of rounded to 11, and the state "partial" already counts as
        // terminal.
        const auto s = LocalLibraryAllTaskStatus::tryFromJson(jsonObject(R"({"code":1,"taskId":7,"state":"partial","total":10.8,"playlistId":3})")).value();
        QVERIFY(s.success && s.terminal());
        QCOMPARE(s.taskId, QString("7"));
        QCOMPARE(s.total, 10);
        QCOMPARE(s.playlistId, 3);
        QVERIFY(!LocalLibraryAllTaskStatus::tryFromJson(jsonObject(R"({"state":"running"})")).value().terminal());
        // An empty object still gives a record, and a missing state is treated as not finished.
        QVERIFY(!LocalLibraryAllTaskStatus::tryFromJson(jsonObject(R"({})")).value().terminal());
        // A count sent as text makes the whole record unreadable, unlike the numeric task id
        // above, which is converted.
        QVERIFY(!LocalLibraryAllTaskStatus::tryFromJson(jsonObject(R"({"failed":"2"})")));
    }

    void batchReplies() {
        const auto r = LocalLibraryBatchResponse::tryFromJson(jsonObject(R"({"code":200,"revisionAfter":9,
            "outcomes":[{"index":0,"success":true},{"index":1,"success":false,"reason":"missing","outcomeUnknown":true}]})")).value();
        QVERIFY(r.success);
        QCOMPARE(r.revisionAfter, 9);
        QCOMPARE(r.outcomes.size(), 2);
        // The extra parentheses keep the commas of the braced value from being taken as separate
        // macro arguments.
        QCOMPARE(r.outcomes[1], (LocalLibraryBatchOutcome{1, false, "missing", true}));
        // A code sent as text does not prevent reading; the record comes back with success false.
        // Callers therefore have to check both the optional and the flag.
        QVERIFY(!LocalLibraryBatchResponse::tryFromJson(jsonObject(R"({"code":"200"})")).value().success);
        // Outcomes of the wrong type read as an empty list, but a real list with one bad element
        // (a text flag, a fractional index, a bare number) rejects the whole reply.
        QVERIFY(LocalLibraryBatchResponse::tryFromJson(jsonObject(R"({"code":1,"outcomes":{}})")).value().outcomes.isEmpty());
        QVERIFY(!LocalLibraryBatchResponse::tryFromJson(jsonObject(R"({"outcomes":[{"index":0,"success":"true"}]})")));
        QVERIFY(!LocalLibraryBatchResponse::tryFromJson(jsonObject(R"({"outcomes":[{"index":0.5,"success":true}]})")));
        QVERIFY(!LocalLibraryBatchResponse::tryFromJson(jsonObject(R"({"outcomes":[3]})")));
        QVERIFY(!LocalLibraryBatchResponse::tryFromJson(jsonObject(R"({"playlistId":"4"})")));
    }
    void selectionIncludes_data() {
        QTest::addColumn<bool>("allExcept");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("included");
        // Each mode consults only its own set. In all-except mode a song is in unless excluded; in
        // explicit mode it is out unless selected. Keys left in the other set have no effect.
        QTest::newRow("all-except: in neither set") << true << "/m/c.flac" << true;
        QTest::newRow("all-except: excluded") << true << "/m/b.flac" << false;
        QTest::newRow("all-except: selected key is ignored") << true << "/m/a.flac" << true;
        QTest::newRow("explicit: in neither set") << false << "/m/c.flac" << false;
        QTest::newRow("explicit: selected") << false << "/m/a.flac" << true;
        QTest::newRow("explicit: excluded key is ignored") << false << "/m/b.flac" << false;
    }
    void selectionIncludes() {
        QFETCH(bool, allExcept);
        QFETCH(QString, path);
        QFETCH(bool, included);
        LocalLibrarySelectionSnapshot s;
        s.allExcept = allExcept;
        // The sets hold playback identities, not paths. For a plain file without a music id the
        // two are equal, which is why selectionIsFrozen can use a bare path as its key.
        s.selectedKeys = {song("/m/a.flac").playbackIdentity()};
        s.excludedKeys = {song("/m/b.flac").playbackIdentity()};
        QCOMPARE(s.includes(song(path)), included);
    }

    void selectionIsFrozen() {
        QSet<QString> keys{"/m/a.flac"};
        QList<MusicModel> songs{song("/m/a.flac")};
        const LocalLibrarySelectionSnapshot s{false, keys, {}, songs, false};
        // The snapshot holds its own copies, so emptying the source containers afterwards must
        // leave its one key and one song in place.
        keys.clear();
        songs.clear();
        QCOMPARE(s.selectedKeys.size(), 1);
        QCOMPARE(s.songs.size(), 1);
        QVERIFY(s.includes(song("/m/a.flac")));
    }

    void batchRequestBody_data() {
        QTest::addColumn<LocalLibraryBatchRequest>("request");
        QTest::addColumn<QByteArray>("body");
        // The last four braces are playlist id, playlist name, expected revision and operation id;
        // left empty, their keys are omitted from the body. The track number 3 is taken from the
        // path suffix, which is then cut from the path sent.
        LocalLibraryBatchRequest minimal{"remove", "c1", {song("/m/a.cue#track=3")}, {}, {}, {}, {}};
        QTest::newRow("no playlist fields")
            << minimal
            << QByteArray("{\"action\":\"remove\",\"clientCommandId\":\"c1\",\"tracks\":[{\"path\":\"/m/a.cue\",\"trackId\":3,\"startOffset\":0,\"endOffset\":0}]}");
        // The padded path is trimmed and loses "#2", and the explicit track id 5 wins over the 2
        // in the suffix.
        MusicModel segment = song(" /m/b.iso#2 ", 5);
        segment.startOffset = 100;
        segment.endOffset = 200;
        LocalLibraryBatchRequest full{"assign_playlist", "c2", {segment, song("/m/c.flac", 0)}, 7, "Mix", 4, "op"};
        QTest::newRow("all fields, in order")
            << full
            << QByteArray("{\"action\":\"assign_playlist\",\"clientCommandId\":\"c2\",\"playlistId\":7,\"playlistName\":\"Mix\","
                          "\"expectedRevision\":4,\"operationId\":\"op\",\"tracks\":[{\"path\":\"/m/b.iso\",\"trackId\":5,"
                          "\"startOffset\":100,\"endOffset\":200},{\"path\":\"/m/c.flac\",\"trackId\":0,\"startOffset\":0,\"endOffset\":0}]}");
        // The "#2" belongs to the id here, so it is neither cut off nor read as a track number. An
        // empty playlist name is a set value and is written, whereas an unset one is left out.
        LocalLibraryBatchRequest external{"favorite", "c3", {song("external_com.vessany.qqmusic:x#2")}, {}, "", {}, {}};
        QTest::newRow("source id kept whole, empty name still sent")
            << external
            << QByteArray("{\"action\":\"favorite\",\"clientCommandId\":\"c3\",\"playlistName\":\"\","
                          "\"tracks\":[{\"path\":\"external_com.vessany.qqmusic:x#2\",\"trackId\":0,\"startOffset\":0,\"endOffset\":0}]}");
    }
    void batchRequestBody() {
        QFETCH(LocalLibraryBatchRequest, request);
        QFETCH(QByteArray, body);
        // The byte comparison fixes the key order as well as the values. The object comparison
        // below ignores order and shows that toJson and toJsonText agree on the content.
        QCOMPARE(request.toJsonText(), body);
        QCOMPARE(request.toJson(), QJsonDocument::fromJson(body).object());
    }
};

QTEST_GUILESS_MAIN(TestLocalLibraryActionRecords)
#include "tst_local_library_action_records.moc"
