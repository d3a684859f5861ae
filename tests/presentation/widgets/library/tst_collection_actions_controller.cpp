/*
 * Runs the actions controller against a scripted fake player and checks what it asks of the player
 * and what it tells its caller. A test scripts the replies, opens the sheet, executes an action,
 * then reads the recorded calls and the toast, close and change signals. The scripted replies have
 * to be in place before the step that uses them, since the controller starts its request from
 * within that step. Replies arrive later through the event loop, so outcomes are polled, while the
 * locking of the entries is checked at once.
 */
#include "fake_library_song_actions.h"
#include "presentation/widgets/library/collection_actions_controller.h"
#include <QSignalSpy>
#include <QTest>

// The album and artist actions sheet over a scripted player: its entries
// wait for the collection's read, each action's message, the assignment's
// playlist, partial results and a player that changed.
namespace {
using Result = ApiResult<LocalAlbumActionResult>;
// A reply to a group read. The defaults describe a good album: a known state of "not a favourite"
// and ten songs. Pass std::nullopt for selected to leave the favourite state unknown, which is
// different from false.
Result group(const QString& status = "OK", std::optional<bool> selected = false, qint64 count = 10,
             const QString& identity = "album:kind-of-blue") {
    LocalAlbumActionResult r;
    r.status = status;
    r.groupIdentity = identity;
    r.selected = selected;
    r.count = count;
    r.total = count;
    return Result::success(r);
}
// A reply to an action. completed and total are separate so that a partial result can be told, for
// example 3 of 10.
Result applied(const QString& status, qint64 completed, qint64 total, std::optional<bool> selected = std::nullopt) {
    LocalAlbumActionResult r;
    r.status = status;
    r.groupIdentity = "album:kind-of-blue";
    r.completed = completed;
    r.total = total;
    r.selected = selected;
    return Result::success(r);
}
}  // namespace

class TestCollectionActionsController : public QObject {
    Q_OBJECT

    struct Stage {
        // Order matters here: the spies are initialised from the controller, and the fake,
        // declared first, outlives the controller that points to it.
        FakeLibrarySongActions actions;
        CollectionActionsController controller;
        QSignalSpy toasts{&controller, &CollectionActionsController::toastRequested};
        QSignalSpy closed{&controller, &CollectionActionsController::closeRequested};
        QSignalSpy changed{&controller, &CollectionActionsController::libraryChanged};
        Stage() { controller.setActions(&actions); }
        FakeCollectionActions::Script& script() { return *actions.collection; }
        // Opened for the album and its group read.
        void openRead(Result read = group()) {
            // Scripts the read before opening, then waits first for the request and after that for
            // its outcome. The second wait accepts either enabled entries or a status message, so
            // it also ends for a read that fails.
            script().reads = {read};
            controller.open(false, "Kind of Blue", "Miles Davis", 7);
            QTRY_COMPARE(script().calls.size(), 1);
            QTRY_VERIFY(controller.entriesEnabled() || !controller.statusKey().isEmpty());
        }
        QStringList toastKeys() const {
            QStringList out;
            for (const auto& t : toasts) out << t.at(0).toString();
            return out;
        }
    };

private slots:
    // The count passed to open(), 7, is shown until the read answers with 12. Only then are the
    // entries enabled.
    void entriesWaitForTheRead() {
        Stage s;
        s.script().reads = {group("OK", std::nullopt, 12)};
        s.controller.open(false, "Kind of Blue", "Miles Davis", 7);
        QCOMPARE(s.actions.collectionScopes, QList<LocalCollectionScope>{LocalCollectionScope::album});
        QVERIFY(!s.controller.entriesEnabled());
        QCOMPARE(s.controller.count(), 7);
        QTRY_VERIFY(s.controller.entriesEnabled());
        QCOMPARE(s.controller.count(), 12);
        QCOMPARE(s.script().calls, QStringList{"read:Kind of Blue"});
        // Without a known favourite state the favourite entry stays off.
        QVERIFY(!s.controller.favoriteEnabled());
        // The controller itself refuses the action, whatever the sheet draws: the number of calls
        // stays at the single read.
        s.controller.execute("favorite");
        QCOMPARE(s.script().calls.size(), 1);
    }

    // An empty status stands for a request that failed outright. The last two rows differ only in
    // whether the player is still the same one, which alone changes the message. "OK" without an
    // identity counts as a failure, since an action has to name its group.
    void aFailedReadExplainsItself_data() {
        QTest::addColumn<bool>("artist");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty album") << false << "EMPTY" << "" << true << "albumMenuNoSongsToAdd";
        QTest::newRow("empty artist") << true << "EMPTY" << "" << true << "artistMenuNoSongsToAdd";
        QTest::newRow("old artist service") << true << "UNSUPPORTED_VERSION" << "" << true << "artistActionUnsupported";
        QTest::newRow("OK without identity") << false << "OK" << "" << true << "operationFailedCheckConnection";
        QTest::newRow("request failed") << false << "" << "" << true << "operationFailedCheckConnection";
        QTest::newRow("player changed") << false << "" << "" << false << "localLibraryDeviceChanged";
    }
    void aFailedReadExplainsItself() {
        QFETCH(bool, artist);
        QFETCH(QString, status);
        QFETCH(QString, identity);
        QFETCH(bool, current);
        QFETCH(QString, key);
        Stage s;
        // Set before open(), so that the read already ends with a player that is, or is not, the
        // current one.
        s.script().current = current;
        s.script().reads = {status.isEmpty() ? Result::failure(ApiError::make(ApiError::Kind::Other, "x"))
                                             : group(status, true, 0, identity)};
        s.controller.open(artist, "Miles Davis", "", 3);
        QTRY_COMPARE(s.controller.statusKey(), key);
        QVERIFY(!s.controller.entriesEnabled());
        // Refresh reads again.
        s.script().reads = {group()};
        // Both the reply and the player are put right before refresh(), which must then clear the
        // old message as well as enable the entries.
        s.script().current = true;
        s.controller.refresh();
        QTRY_VERIFY(s.controller.entriesEnabled());
        QCOMPARE(s.controller.statusKey(), QString());
    }

    // The args column holds the values for the message text. Only the messages that name a number
    // of songs carry the 10; the others must send an empty list.
    void aSuccessTellsClosesAndReloads_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("append") << "append" << "OK" << "addedSongsToCurrentPlaylist" << QVariantList{qint64(10)};
        QTest::newRow("append, queue full") << "append" << "NO_CHANGE" << "albumActionNoChange" << QVariantList{};
        QTest::newRow("favourite") << "favorite" << "OK" << "favoriteAdded" << QVariantList{};
        QTest::newRow("remove") << "remove" << "DISPATCHED" << "albumMenuRemovedSongs" << QVariantList{qint64(10)};
    }
    void aSuccessTellsClosesAndReloads() {
        QFETCH(QString, action);
        QFETCH(QString, status);
        QFETCH(QString, key);
        QFETCH(QVariantList, args);
        Stage s;
        s.openRead();
        s.script().applies = {applied(status, 10, 10, true)};
        s.controller.execute(action);
        // The entries are locked before execute() returns, with no turn of the event loop in
        // between. This is what makes the second call below harmless.
        QVERIFY(!s.controller.entriesEnabled());
        // A second tap while it runs does nothing.
        s.controller.execute("remove");
        QTRY_COMPARE(s.closed.size(), 1);
        // mid(1) skips the read made on opening. Exactly one apply may remain, for the first
        // action, and its -1 stands where an assignment would give the playlist.
        QCOMPARE(s.script().calls.mid(1), QStringList{"apply:LocalAlbumAction." + action + "|album:kind-of-blue|-1"});
        QCOMPARE(s.toastKeys(), QStringList{key});
        QCOMPARE(s.toasts.at(0).at(1).toList(), args);
        // The caller hears the state the player reports, and that its list needs no new read.
        QCOMPARE(s.changed.size(), 1);
        QCOMPARE(s.changed.at(0), (QVariantList{true, true, false}));
    }

    // Not a success: the group is read again; the caller is told only when the catalogue
    // changed or the outcome is unknown, and then to read its list again.
    void aPartialResultReadsAgain_data() {
        QTest::addColumn<bool>("catalogChanged");
        QTest::addColumn<bool>("outcomeUnknown");
        QTest::newRow("nothing known changed") << false << false;
        QTest::newRow("catalogue changed") << true << false;
        QTest::newRow("outcome unknown") << false << true;
    }
    // A partial result keeps the sheet open and reads the group anew, so the user goes on with
    // current figures. The two flags decide only whether the caller hears of it.
    void aPartialResultReadsAgain() {
        QFETCH(bool, catalogChanged);
        QFETCH(bool, outcomeUnknown);
        Stage s;
        s.openRead();
        Result partial = applied("PARTIAL", 3, 10);
        partial.value->catalogChanged = catalogChanged;
        partial.value->outcomeUnknown = outcomeUnknown;
        s.script().applies = {partial};
        // The opening read has been answered by now; this reply is for the read that follows the
        // partial result.
        s.script().reads = {group()};
        s.controller.execute("remove");
        QTRY_COMPARE(s.toastKeys(), QStringList{"albumActionPartial"});
        QCOMPARE(s.toasts.at(0).at(1).toList(), (QVariantList{qint64(3), qint64(10)}));
        QTRY_COMPARE(s.script().calls.last(), QString("read:Kind of Blue"));
        QTRY_VERIFY(s.controller.entriesEnabled());
        QCOMPARE(s.closed.size(), 0);
        if (catalogChanged || outcomeUnknown) {
            QCOMPARE(s.changed.size(), 1);
            // The last value asks the caller to read its list again, the opposite of what a full
            // success sends.
            QCOMPARE(s.changed.at(0), (QVariantList{false, false, true}));
        } else {
            QCOMPARE(s.changed.size(), 0);
        }
    }

    // A catalogue revision of 0 is treated like none at all: the assignment is refused with a
    // message and no request goes out. An empty map means the picker was dismissed, which is not
    // an error and shows no toast.
    void anAssignmentNeedsAPlaylistWithARevision_data() {
        QTest::addColumn<QVariantMap>("playlist");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("applies");
        QTest::newRow("dismissed") << QVariantMap{} << QStringList{} << 0;
        QTest::newRow("revision 0") << QVariantMap{{"playListId", 4}, {"playListName", "Late"}, {"catalogRevision", 0}}
                                    << QStringList{"albumActionUnsupported"} << 0;
        QTest::newRow("no revision") << QVariantMap{{"playListId", 4}, {"playListName", "Late"}}
                                     << QStringList{"albumActionUnsupported"} << 0;
        QTest::newRow("revision 5") << QVariantMap{{"playListId", 4}, {"playListName", "Late"}, {"catalogRevision", 5}}
                                    << QStringList{"libraryBatchAssignPlaylistSuccess"} << 1;
    }
    void anAssignmentNeedsAPlaylistWithARevision() {
        QFETCH(QVariantMap, playlist);
        QFETCH(QStringList, toasts);
        QFETCH(int, applies);
        Stage s;
        s.openRead();
        QSignalSpy picker(&s.controller, &CollectionActionsController::playlistPickerRequested);
        s.script().applies = {applied("OK", 10, 10)};
        s.controller.execute("assign");
        // execute("assign") sends nothing to the player yet. It asks for a playlist, giving the
        // number of songs, and the request waits for playlistAnswered().
        QCOMPARE(picker.size(), 1);
        QCOMPARE(picker.at(0).at(0).toInt(), 10);
        s.controller.playlistAnswered(playlist);
        QTRY_COMPARE(s.toastKeys(), toasts);
        // Covers both ends of the test: a refusal or dismissal leaves the sheet open with its
        // entries enabled, a success closes it. The comparison above cannot do this for the
        // dismissed row, whose empty list matches at once.
        QTRY_VERIFY(s.controller.entriesEnabled() || s.closed.size() == 1);
        // One call is the read made on opening; the rest must be applies.
        QCOMPARE(s.script().calls.size() - 1, applies);
        if (applies) {
            // The 4 at the end is the playListId from the answer.
            QCOMPARE(s.script().calls.last(), QString("apply:LocalAlbumAction.assign|album:kind-of-blue|4"));
            QCOMPARE(s.toasts.at(0).at(1).toList(), (QVariantList{"Late", qint64(10)}));
        }
    }

    // No apply is scripted, so the action ends as a failed request. The player may still have
    // carried it out, which is why the message says pending and not failed.
    void aFailedRequestIsPendingUnlessThePlayerChanged_data() {
        QTest::addColumn<bool>("current");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("same player") << true << QStringList{"albumActionPending"};
        QTest::newRow("another player") << false << QStringList{"localLibraryDeviceChanged"};
    }
    void aFailedRequestIsPendingUnlessThePlayerChanged() {
        QFETCH(bool, current);
        QFETCH(QStringList, toasts);
        Stage s;
        s.openRead();
        s.script().reads = {group()};
        s.controller.execute("append");
        // Changed after execute(), so the player is switched while the request is under way. The
        // new message depends on the state when the reply arrives.
        s.script().current = current;
        QTRY_COMPARE(s.toastKeys(), toasts);
        // With the outcome unclear, the caller is not told of a change and the sheet is not
        // closed.
        QCOMPARE(s.changed.size(), 0);
        QCOMPARE(s.closed.size(), 0);
    }

    // Calls the static message functions directly, without a controller or a player. For an artist
    // the favourite action speaks of following, and the selected value in the reply picks the
    // wording: true gives followed, false gives unfollowed with the artist's name as argument.
    void artistMessages() {
        using C = CollectionActionsController;
        LocalAlbumActionResult followed;
        followed.status = "OK";
        followed.selected = true;
        QCOMPARE(C::resultMessage(LocalAlbumAction::favorite, followed, true, "Miles", {}).key, QString("artistFollowed"));
        followed.selected = false;
        const C::Message unfollowed = C::resultMessage(LocalAlbumAction::favorite, followed, true, "Miles", {});
        QCOMPARE(unfollowed.key, QString("unfollowArtist"));
        QCOMPARE(unfollowed.args, QVariantList{"Miles"});
        // These statuses have messages of their own, shared with the batch actions, rather than
        // the general failure text.
        QCOMPARE(C::statusMessageKey("STALE_REVISION", false), QString("libraryBatchRevisionChanged"));
        QCOMPARE(C::statusMessageKey("PLAYLIST_NOT_FOUND", true), QString("libraryBatchPlaylistMissing"));
    }
};

// Signals, spies and timers need only a core application, so this test runs without a display.
QTEST_GUILESS_MAIN(TestCollectionActionsController)
#include "tst_collection_actions_controller.moc"
