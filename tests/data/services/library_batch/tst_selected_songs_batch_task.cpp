/*
 * Drives SelectedSongsBatchTask against a fake gateway to pin down how a selection is cut into
 * requests, what a lost or faulty receipt does to the task, and how selected songs outside the
 * loaded list are found. options() builds the selection, gateway.onSubmit scripts the receipts,
 * and a test then compares gateway.submitted with the state the task reports. A task keeps its
 * progress between runs, so running the same object again with another onSubmit shows how it
 * resumes. The tests share one gateway, which init() has to replace first, or requests from an
 * earlier test would be counted.
 */
#include "data/services/library_batch/selected_songs_batch_task.h"
#include "fake_library_batch_gateway.h"
#include <QtTest>

namespace {
using Receipt = ApiResult<LocalLibraryBatchResponse>;

// Answers with one success per track, indexed 0 to size - 1 within this request and not within the
// whole selection. The revision moves on by one: an expected 4 gives 5, and a request without a
// revision gives 1.
Receipt allSucceeded(const LocalLibraryBatchRequest& request) {
    LocalLibraryBatchResponse r;
    r.success = true;
    r.revisionAfter = request.expectedRevision.value_or(0) + 1;
    for (int i = 0; i < request.tracks.size(); ++i) r.outcomes.append({i, true, {}, false});
    return Receipt::success(r);
}
}  // namespace

class TestSelectedSongsBatchTask : public QObject {
    Q_OBJECT

    FakeLibraryBatchGateway gateway;

    // Song list and key set are filled from the same librarySong(i), so the selected keys are
    // found among the loaded songs unless a test adds another. The options hold only a pointer to
    // the fixture's gateway, so replacing its onSubmit later also affects tasks already built.
    LocalLibraryBatchTask::Options options(int count, LocalLibraryBatchAction action = LocalLibraryBatchAction::favorite) {
        LocalLibraryBatchTask::Options o;
        o.action = action;
        o.gateway = &gateway;
        for (int i = 0; i < count; ++i) {
            o.selection.songs.append(librarySong(i));
            o.selection.selectedKeys.insert(librarySong(i).playbackIdentity());
        }
        return o;
    }
    // A failed QVERIFY returns from this helper only; the calling test goes on to its next line.
    static void runToEnd(LocalLibraryBatchTask& task) { QVERIFY(task.run({}).isReady()); }

private slots:
    // Qt Test calls this before each test function and each data row. Assigning a fresh gateway
    // drops recorded requests and page loads together with any onLoadPage script.
    void init() {
        gateway = FakeLibraryBatchGateway();
        gateway.onSubmit = allSucceeded;
    }

    void fortyOneSongsGoAsFortyAndOne() {
        SelectedSongsBatchTask task(options(41));
        QList<qint64> progress;
        QVERIFY(task.run([&](qint64 done, qint64 total) {
                        // Inside the lambda a failed QCOMPARE leaves just this callback, but it
                        // still marks the test as failed.
                        QCOMPARE(total, 41);
                        progress.append(done);
                    }).isReady());
        QCOMPARE(gateway.submitted.size(), 2);
        QCOMPARE(gateway.submitted.at(0).tracks.size(), 40);
        QCOMPARE(gateway.submitted.at(1).tracks.size(), 1);
        // Progress is reported once before the first request and then after each receipt: 0, 0 +
        // 40, 40 + 1.
        QCOMPARE(progress, (QList<qint64>{0, 40, 41}));
        QVERIFY(task.complete());
        // Both batches come from songs already loaded, so the library must not be paged at all.
        QVERIFY(gateway.pagesLoaded.isEmpty());
    }

    void oversizedSongGoesAlone() {
        auto o = options(3);
        // The 30,000-character path pushes a request with this song alone over the byte limit. It
        // must still be sent rather than dropped, and since it is the middle song, neither
        // neighbour may join it: the split is 1, 1, 1.
        o.selection.songs[1].path = "/m/" + QString(30'000, u'x') + ".flac";
        // The keys are rebuilt after the path change, so that they match whatever identity the
        // altered song now has.
        o.selection.selectedKeys = {};
        for (const auto& s : o.selection.songs) o.selection.selectedKeys.insert(s.playbackIdentity());
        SelectedSongsBatchTask task(o);
        runToEnd(task);
        QCOMPARE(gateway.submitted.size(), 3);
        for (const auto& batch : gateway.submitted) QCOMPARE(batch.tracks.size(), 1);
        QVERIFY(gateway.submitted.at(1).toJsonText().size() > SelectedSongsBatchTask::kMaxBatchBytes);
        QVERIFY(task.complete());
    }

    void unknownOutcomeIsResentFirst() {
        SelectedSongsBatchTask task(options(41));
        // A receive timeout leaves open whether the batch was carried out, so the task must keep
        // the request instead of counting its songs as failed.
        gateway.onSubmit = [](const LocalLibraryBatchRequest&) {
            return Receipt::failure(ApiError::make(ApiError::Kind::ReceiveTimeout, "timeout"));
        };
        runToEnd(task);
        QVERIFY(task.outcomeUnknown());
        gateway.onSubmit = allSucceeded;
        runToEnd(task);
        // Three sends in total: 40 that timed out, the same 40 again, then the last song. The
        // repeat keeps its command id, which marks it as the same command and not a second one.
        QCOMPARE(gateway.submitted.size(), 3);
        QCOMPARE(gateway.submitted.at(1).clientCommandId, gateway.submitted.at(0).clientCommandId);
        QCOMPARE(gateway.submitted.at(1).tracks.size(), 40);
        QVERIFY(task.complete());
    }

    // With three tracks the valid indexes are 0, 1 and 2, once each. The first row is one short;
    // the other two have the right count, so checking the number of outcomes alone would let them
    // through.
    void badOutcomesKeepTheRequestPending_data() {
        QTest::addColumn<QList<int>>("indexes");
        QTest::newRow("missing one") << QList<int>{0, 1};
        QTest::newRow("repeated") << QList<int>{0, 1, 1};
        QTest::newRow("out of range") << QList<int>{0, 1, 3};
    }
    void badOutcomesKeepTheRequestPending() {
        QFETCH(QList<int>, indexes);
        SelectedSongsBatchTask task(options(3));
        gateway.onSubmit = [&](const LocalLibraryBatchRequest&) {
            LocalLibraryBatchResponse r;
            r.success = true;
            for (int i : indexes) r.outcomes.append({i, true, {}, false});
            return Receipt::success(r);
        };
        runToEnd(task);
        QCOMPARE(task.lastReason(), QStringLiteral("Incomplete batch outcomes"));
        QVERIFY(task.outcomeUnknown());
        // Indexes 0 and 1 are reported as done in each row, yet neither is credited: a receipt
        // that doesn't cover its tracks exactly is not used in part.
        QVERIFY(task.succeeded().isEmpty());
    }

    void knownFailureIsNotRetriedInTheSameRun() {
        SelectedSongsBatchTask task(options(2));
        gateway.onSubmit = [](const LocalLibraryBatchRequest& request) {
            LocalLibraryBatchResponse r;
            r.success = true;
            // Track 1 fails with a definite code. Unlike a timeout this is a known answer, so the
            // song stays in remaining() and is not sent again within the run.
            r.outcomes = {{0, true, {}, false}, {1, false, "NOT_FOUND", false}};
            Q_UNUSED(request);
            return Receipt::success(r);
        };
        runToEnd(task);
        QCOMPARE(gateway.submitted.size(), 1);
        QVERIFY(!task.complete());
        QCOMPARE(task.remaining().size(), 1);
        QCOMPARE(task.lastReason(), QStringLiteral("NOT_FOUND"));
    }

    void playlistRevisionAdvances() {
        // 41 songs are needed to get a second batch, since only that one can show the revision
        // taken from the first receipt: 4 is sent, 5 comes back, 5 is sent.
        auto o = options(41, LocalLibraryBatchAction::assignPlaylist);
        o.playlistId = 9;
        o.expectedRevision = 4;
        SelectedSongsBatchTask task(o);
        runToEnd(task);
        QCOMPARE(gateway.submitted.at(0).expectedRevision, 4);
        QCOMPARE(gateway.submitted.at(1).expectedRevision, 5);

        // Called by hand to clear the gateway between the two halves of this test; Qt Test won't
        // do it in the middle of a function.
        init();
        gateway.onSubmit = [](const LocalLibraryBatchRequest& request) {
            Receipt r = allSucceeded(request);
            // The request expected revision 4, so a receipt naming 1 can't be the result of
            // applying it. The successful outcomes don't make up for that.
            r.value->revisionAfter = 1;
            return r;
        };
        SelectedSongsBatchTask stale(o);
        runToEnd(stale);
        QCOMPARE(stale.lastReason(), QStringLiteral("Missing playlist revision receipt"));
    }

    void createPlaylistWithoutIdKeepsTheCreateRequest() {
        auto o = options(2, LocalLibraryBatchAction::createPlaylist);
        o.playlistName = "Mine";
        SelectedSongsBatchTask task(o);
        gateway.onSubmit = [](const LocalLibraryBatchRequest&) {
            LocalLibraryBatchResponse r;
            // Success without a playlist id: the songs can't be assigned to anything yet, so the
            // task treats the creation as unsettled.
            r.success = true;
            return Receipt::success(r);
        };
        runToEnd(task);
        QVERIFY(task.outcomeUnknown());
        gateway.onSubmit = [](const LocalLibraryBatchRequest& request) {
            Receipt r = allSucceeded(request);
            // Only the create receipt carries the id. The later assign request must therefore have
            // got its 12 from the task's own memory of that receipt.
            if (request.action == u"create_playlist") r.value->playlistId = 12;
            return r;
        };
        runToEnd(task);
        // The order of sends is create without an id, the same create again under its old command
        // id, then the assignment to playlist 12. A new command id on the second send would amount
        // to asking for another playlist.
        QCOMPARE(gateway.submitted.at(1).clientCommandId, gateway.submitted.at(0).clientCommandId);
        QCOMPARE(gateway.submitted.at(2).action, QStringLiteral("assign_playlist"));
        QCOMPARE(gateway.submitted.at(2).playlistId, 12);
        QVERIFY(task.complete());
    }

    void deleteFilesSharesOneOperationId() {
        // Two batches are needed to see that the operation id belongs to the whole deletion, not
        // to a single request. The favourite task at the end shows that other actions leave it
        // unset.
        SelectedSongsBatchTask task(options(41, LocalLibraryBatchAction::deleteFiles));
        runToEnd(task);
        QCOMPARE(gateway.submitted.size(), 2);
        QVERIFY(!gateway.submitted.at(0).operationId.value_or(QString()).isEmpty());
        QCOMPARE(gateway.submitted.at(1).operationId, gateway.submitted.at(0).operationId);
        SelectedSongsBatchTask favourite(options(1));
        runToEnd(favourite);
        QVERIFY(!gateway.submitted.last().operationId);
    }

    // Song 220 is selected but not among the two loaded songs. A library of 250 has it on page 1,
    // one of 150 doesn't have it on any page, and the repeating source returns the same first page
    // whatever is asked, which the task must notice instead of paging on.
    void selectionBeyondTheLoadedListPagesTheLibrary_data() {
        QTest::addColumn<int>("librarySize");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QString>("reason");
        QTest::newRow("found on page 1") << 250 << false << "";
        QTest::newRow("gone") << 150 << false << "selection_changed";
        QTest::newRow("repeated page") << 400 << true << "library_page_repeated";
    }
    void selectionBeyondTheLoadedListPagesTheLibrary() {
        QFETCH(int, librarySize);
        QFETCH(bool, repeat);
        QFETCH(QString, reason);
        auto o = options(2);
        o.selection.selectedKeys.insert(librarySong(220).playbackIdentity());
        gateway.onLoadPage = [&](int page) {
            QList<MusicModel> songs;
            const int first = repeat ? 0 : page * SelectedSongsBatchTask::kPageSize;
            // A page past the end of the library runs this loop zero times and returns an empty
            // list, still as a success.
            for (int i = first; i < std::min(librarySize, first + SelectedSongsBatchTask::kPageSize); ++i)
                songs.append(librarySong(i));
            return ApiResult<QList<MusicModel>>::success(songs);
        };
        SelectedSongsBatchTask task(o);
        runToEnd(task);
        QCOMPARE(task.lastReason(), reason);
        if (reason.isEmpty()) {
            QCOMPARE(gateway.pagesLoaded, (QList<int>{0, 1}));
            // Two loaded songs plus the one found by paging. Paging stops at page 1, where the
            // last missing key turns up.
            QCOMPARE(task.total(), 3);
            QVERIFY(task.complete());
        }
    }
};

QTEST_GUILESS_MAIN(TestSelectedSongsBatchTask)
#include "tst_selected_songs_batch_task.moc"
