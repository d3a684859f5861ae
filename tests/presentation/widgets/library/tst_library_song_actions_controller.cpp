/*
 * Drives the song actions controller as a screen would, opening a sheet, choosing an entry and
 * answering dialogs, and checks the signals it emits. A scripted fake stands in for the player: it
 * hands out prepared answers and records the commands it receives as text, so tests can compare
 * exactly what was sent. Capabilities, connection and answers have to be set before the step that
 * uses them. Later results are awaited with QTRY_COMPARE, which keeps the event loop running until
 * the value matches or time runs out.
 */
#include "data/models/library/music_model.h"
#include "domain/library/local_library_action_feedback.h"
#include "fake_library_song_actions.h"
#include "presentation/widgets/library/library_song_actions_controller.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The shared song actions of the library lists over a scripted player: which
// entries a song gets, the removal flow with its confirmations and guards,
// play next, and the heart's optimistic flag and rollback.
namespace {
// The title differs from the file name by its extension, and the dialogs are expected to show the
// title. The size is 5 × 1,048,576 bytes, which the deletion dialog must print as 5.0MB. The flag
// starts at 0, so a heart that takes effect shows as a change to 1.
MusicModel song(const QString& path, std::optional<qint64> trackId = std::nullopt) {
    MusicModel m;
    m.name = QStringLiteral("Blue in Green.flac");
    m.title = QStringLiteral("Blue in Green");
    m.path = path;
    m.trackId = trackId;
    m.size = 5'242'880;
    m.isFavorite = 0;
    return m;
}
// The controller is given a song as a variant map, not as a model, so these tests also rely on the
// field names that toJson() writes.
QVariantMap record(const MusicModel& m) { return m.toJson().toVariantMap(); }
const QString kLocal = QStringLiteral("/storage/emulated/0/Music/Blue in Green.flac");
}  // namespace

class TestLibrarySongActionsController : public QObject {
    Q_OBJECT

    struct Stage {
        // Member order matters. Members are destroyed in reverse, so the spies go first, then the
        // controller, and only then the rows and the fake player whose addresses the controller
        // was given.
        FakeLibrarySongActions actions;
        PagedListModel rows{{"title", "identity", "isFavorite"}};
        // Watches the model for as long as the stage lives and reports a broken model contract,
        // such as wrong row signals, as a failure of the running test.
        QAbstractItemModelTester tester{&rows, QAbstractItemModelTester::FailureReportingMode::QtTest};
        LibrarySongActionsController controller;
        QSignalSpy toasts{&controller, &LibrarySongActionsController::toastRequested};
        QSignalSpy confirmations{&controller, &LibrarySongActionsController::confirmationRequested};
        QSignalSpy removed{&controller, &LibrarySongActionsController::songRemoved};
        Stage() {
            controller.setActions(&actions);
            controller.setRows(&rows);
        }
        void showRow(const MusicModel& m) {
            // The reload comes first so that the page is applied with the generation number read
            // after it.
            rows.reload();
            rows.applyPage(rows.generation(), 0,
                           {{{"title", m.displayTitle()}, {"identity", m.playbackIdentity()}, {"isFavorite", qint64(0)}}},
                           false);
        }
        // Keeps the order in which toasts were emitted. Tests compare the whole list, so an
        // unexpected second toast fails them too.
        QStringList toastKeys() const {
            QStringList out;
            for (const auto& t : toasts) out << t.at(0).toString();
            return out;
        }
        // Opens the sheet for `m` and chooses `key`.
        void choose(const MusicModel& m, const QString& key) {
            // choose() takes only a key, so the song it acts on is the one whose sheet was opened
            // last.
            controller.openOptions(record(m));
            controller.choose(key);
        }
    };

private slots:
    // Declared capabilities as bits: 1 play next, 2 removal, 4 file deletion; -1 unknown.
    void offeredEntries_data() {
        // 5 is 1 + 4, play next and file deletion without removal, and it hides the library
        // entries altogether. 3 is 1 + 2, so removal is offered but deletion is not. With 7 the
        // path decides: own storage and the card allow deletion, the share and the USB stick do
        // not.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("declared");
        QTest::addColumn<bool>("library");
        QTest::addColumn<bool>("deleteFile");
        QTest::newRow("capabilities unknown") << kLocal << -1 << false << false;
        QTest::newRow("play next without removal") << kLocal << 5 << false << false;
        QTest::newRow("removal but no file deletion") << kLocal << 3 << true << false;
        QTest::newRow("everything, own storage") << kLocal << 7 << true << true;
        QTest::newRow("everything, a card") << "/mnt/media_rw/X/a.flac" << 7 << true << true;
        QTest::newRow("everything, a share") << "/storage/smb/a.flac" << 7 << true << false;
        QTest::newRow("everything, a USB stick") << "/mnt/usb/a.flac" << 7 << true << false;
    }
    void offeredEntries() {
        QFETCH(QString, path);
        QFETCH(int, declared);
        QFETCH(bool, library);
        QFETCH(bool, deleteFile);
        std::optional<LibrarySongActions::Capabilities> caps;
        // The guard keeps "unknown" apart from "nothing supported". Without it, -1 would read as
        // everything declared, since all its bits are set.
        if (declared >= 0) caps = LibrarySongActions::Capabilities{(declared & 1) != 0, (declared & 2) != 0, (declared & 4) != 0};
        Stage s;
        s.actions.caps = caps;
        QSignalSpy opened(&s.controller, &LibrarySongActionsController::optionsRequested);
        s.controller.openOptions(record(song(path)));
        QCOMPARE(opened.size(), 1);
        // The signal carries the song first and the menu flags second.
        const QVariantMap flags = opened.at(0).at(1).toMap();
        QCOMPARE(flags.value("showLibraryActions").toBool(), library);
        QCOMPARE(flags.value("showPhysicalDeleteAction").toBool(), deleteFile);
        // A favourites list never offers the library's own entries.
        s.controller.setProperty("allowLibraryActions", false);
        // The flags are worked out at each opening, so the property set just before already
        // applies to this second sheet.
        s.controller.openOptions(record(song(path)));
        QCOMPARE(opened.at(1).at(1).toMap().value("showLibraryActions").toBool(), false);
    }

    // Nothing may reach the player until the dialog is answered, which is why the call list is
    // checked as empty between the two steps. Only a confirmed and successful removal emits
    // songRemoved.
    void removalConfirmsRemovesAndReloads() {
        Stage s;
        s.choose(song(kLocal), "remove_from_library");
        QTRY_COMPARE(s.confirmations.size(), 1);
        QCOMPARE(s.confirmations.at(0).at(0).toString(), QString("localLibraryRemoveFromLibrary"));
        QCOMPARE(s.confirmations.at(0).at(2).toList(), QVariantList{"Blue in Green"});
        // This argument is false when only the library entry goes and true when the file itself is
        // to be deleted.
        QCOMPARE(s.confirmations.at(0).at(4).toBool(), false);
        QVERIFY(s.actions.calls.isEmpty());
        s.controller.answerConfirmation(true);
        QTRY_COMPARE(s.removed.size(), 1);
        // A first attempt carries no command id and no container confirmation. Both are filled in
        // only when the player asks for a second round.
        QCOMPARE(s.actions.calls, QStringList{"remove:" + kLocal + "|SN-1|delete=0|id=|confirm=0"});
        QCOMPARE(s.toastKeys(), QStringList{"removeFromLibrarySuccess"});
    }

    void cancelledRemovalSendsNothing() {
        Stage s;
        s.choose(song(kLocal), "delete_local_file");
        QTRY_COMPARE(s.confirmations.size(), 1);
        QCOMPARE(s.confirmations.at(0).at(2).toList(), (QVariantList{"Blue in Green", kLocal, "5.0MB"}));
        QCOMPARE(s.confirmations.at(0).at(4).toBool(), true);
        s.controller.answerConfirmation(false);
        // Gives queued work a chance to run. Without it the empty call list would prove little,
        // because a command might still be waiting in the event loop.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QVERIFY(s.actions.calls.isEmpty());
        QCOMPARE(s.removed.size(), 0);
        // The flow ended: the same song may be removed again.
        s.choose(song(kLocal), "delete_local_file");
        QTRY_COMPARE(s.confirmations.size(), 2);
    }

    // Two controllers share one player object, as two open lists would. The first to choose claims
    // the song, and the second must stay silent instead of asking again, so the claim has to live
    // in the shared object and not in a controller.
    void twoRemovalsOfOneSongRunOneFlow() {
        Stage s;
        LibrarySongActionsController other;
        other.setActions(&s.actions);
        QSignalSpy otherConfirmations(&other, &LibrarySongActionsController::confirmationRequested);
        s.choose(song(kLocal), "remove_from_library");
        other.openOptions(record(song(kLocal)));
        other.choose("remove_from_library");
        QTRY_COMPARE(s.confirmations.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(otherConfirmations.size(), 0);
    }

    void aScreenGoneMidFlowGivesItsRemovalBack() {
        FakeLibrarySongActions actions;
        {
            // The inner scope destroys the controller while its dialog is still unanswered. The
            // fake player is declared outside because it has to outlive it.
            LibrarySongActionsController gone;
            gone.setActions(&actions);
            QSignalSpy asked(&gone, &LibrarySongActionsController::confirmationRequested);
            gone.openOptions(record(song(kLocal)));
            gone.choose("remove_from_library");
            QTRY_COMPARE(asked.size(), 1);
        }
        // Taking the claim again succeeds only if the destroyed controller released it. The key
        // has to be the one the controller uses for this player and song, otherwise success would
        // say nothing.
        QVERIFY(actions.beginRemoval(LocalLibraryActionFeedback::deleteOperationKey("SN-1", song(kLocal))));
    }

    void aContainerAsksAgainAndResendsWithTheSameCommand() {
        Stage s;
        const QString cue = "/storage/emulated/0/Music/Kind of Blue.cue";
        // The first answer refuses and hands over a command id and a count of 3; the second
        // accepts. The count reappears in the second dialog, and the id must return in the second
        // command together with confirm=1, so that both belong to one operation.
        s.actions.removeAnswers = {{false, "container_confirmation_required", "cmd-9", true, 3},
                                   {true, "ok", "cmd-9", false, 3}};
        s.choose(song(cue, 2), "delete_local_file");
        QTRY_COMPARE(s.confirmations.size(), 1);
        s.controller.answerConfirmation(true);
        QTRY_COMPARE(s.confirmations.size(), 2);
        QCOMPARE(s.confirmations.at(1).at(0).toString(), QString("albumMenuContainerDeleteTitle"));
        QCOMPARE(s.confirmations.at(1).at(2).toList(), QVariantList{qint64(3)});
        QCOMPARE(s.confirmations.at(1).at(4).toBool(), true);
        s.controller.answerConfirmation(true);
        QTRY_COMPARE(s.removed.size(), 1);
        QCOMPARE(s.actions.calls, (QStringList{"remove:" + cue + "|SN-1|delete=1|id=|confirm=0",
                                               "remove:" + cue + "|SN-1|delete=1|id=cmd-9|confirm=1"}));
        QCOMPARE(s.toastKeys(), QStringList{"albumMenuDeletedFiles"});
        // The toast reports 1, not the 3 that the second dialog named.
        QCOMPARE(s.toasts.at(0).at(1).toList(), QVariantList{1});
    }

    // Guards before the first dialog: no player, a player without the capability.
    void removalStopsEarly_data() {
        // Each row trips one guard only: without a player deletion is still declared, and without
        // the declaration the player is still connected.
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("declaresDeletion");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no player") << false << true << "remove_from_library" << "localLibraryDeviceChanged";
        QTest::newRow("deletion not declared") << true << false << "delete_local_file" << "albumMenuDeleteUnsupported";
    }
    void removalStopsEarly() {
        QFETCH(bool, connected);
        QFETCH(bool, declaresDeletion);
        QFETCH(QString, key);
        QFETCH(QString, toast);
        Stage s;
        // The sheet is opened while everything is still available, and the conditions change
        // afterwards. This shows that they are checked when the entry is chosen, not just when the
        // menu is built.
        s.controller.openOptions(record(song(kLocal)));
        s.actions.primary = connected;
        s.actions.caps = LibrarySongActions::Capabilities{true, true, declaresDeletion};
        s.controller.choose(key);
        QTRY_COMPARE(s.toastKeys(), QStringList{toast});
        QCOMPARE(s.confirmations.size(), 0);
        QVERIFY(s.actions.calls.isEmpty());
    }

    void aPlayerSwitchedDuringTheRemovalIsReported() {
        Stage s;
        s.choose(song(kLocal), "remove_from_library");
        QTRY_COMPARE(s.confirmations.size(), 1);
        // The serial number changes from SN-1 to SN-2 while the command is under way. The result
        // then belongs to a player that is no longer current, so a toast is shown and songRemoved
        // is not emitted.
        s.actions.onCall = [&] { s.actions.sn = QStringLiteral("SN-2"); };
        s.controller.answerConfirmation(true);
        QTRY_COMPARE(s.toastKeys(), QStringList{"localLibraryDeviceChanged"});
        QCOMPARE(s.removed.size(), 0);
    }

    void playNextFeedback_data() {
        // "busy" stands for a reason without a message of its own, which falls back to the general
        // failure text.
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("toast");
        QTest::newRow("done") << true << "ok" << "playNextSuccess";
        QTest::newRow("playing") << false << "currently_playing" << "playNextCurrent";
        QTest::newRow("not scanned") << false << "song_not_found" << "playNextScanBeforeUse";
        QTest::newRow("unsupported") << false << "unsupported" << "playNextUnsupported";
        QTest::newRow("other") << false << "busy" << "playNextFailed";
    }
    void playNextFeedback() {
        QFETCH(bool, success);
        QFETCH(QString, reason);
        QFETCH(QString, toast);
        Stage s;
        s.actions.playNextAnswer = {success, reason, {}, false, 0};
        // Play next goes out without a confirmation, unlike the removal entries.
        s.choose(song(kLocal), "play_next");
        QTRY_COMPARE(s.toastKeys(), QStringList{toast});
        QCOMPARE(s.actions.calls, QStringList{"playNext:" + kLocal + "|SN-1"});
    }

    void removalFailures_data() {
        // Most reasons have their own message. A plain "busy" falls back to one that depends on
        // the action, so the same reason gives different toasts for a file and for a library
        // entry. A time-out counts as an unknown outcome, not as a failed deletion.
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("deleteFile");
        QTest::addColumn<QString>("key");
        QTest::newRow("pending") << "file_delete_pending" << true << "albumMenuFileDeletePending";
        QTest::newRow("changed") << "file_changed" << true << "albumMenuFileChanged";
        QTest::newRow("time-out") << "file_delete_timeout" << true << "albumMenuFileDeleteOutcomeUnknown";
        QTest::newRow("unknown") << "operation_outcome_unknown" << false << "albumMenuFileDeleteOutcomeUnknown";
        QTest::newRow("source") << "unsupported_file_delete_source" << true << "albumMenuDeleteUnsupported";
        QTest::newRow("other, file") << "busy" << true << "localLibraryDeleteLocalFileFailed";
        QTest::newRow("other, entry") << "busy" << false << "removeFromLibraryFailed";
    }
    void removalFailures() {
        QFETCH(QString, reason);
        QFETCH(bool, deleteFile);
        QFETCH(QString, key);
        Stage s;
        s.actions.removeAnswers = {{false, reason, "cmd-1", false, 0}};
        s.choose(song(kLocal), deleteFile ? "delete_local_file" : "remove_from_library");
        QTRY_COMPARE(s.confirmations.size(), 1);
        s.controller.answerConfirmation(true);
        QTRY_COMPARE(s.toastKeys(), QStringList{key});
        // No refusal may drop the song from the list, even when the outcome is unknown.
        QCOMPARE(s.removed.size(), 0);
    }

    void heartFlipsAtOnceAndRollsBackWhenRefused_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void heartFlipsAtOnceAndRollsBackWhenRefused() {
        QFETCH(bool, accepted);
        Stage s;
        const MusicModel m = song(kLocal);
        s.showRow(m);
        s.actions.commandAccepted = accepted;
        s.controller.toggleFavorite(record(m));
        // Compared at once, without waiting, because the flag has to change inside the call and
        // before any answer can arrive.
        QCOMPARE(s.rows.rowAt(0).value("isFavorite").toLongLong(), 1);
        // The command carries the wanted state, 1, instead of asking the player to flip whatever
        // it holds.
        QTRY_COMPARE(s.actions.calls, QStringList{"collect:1|" + kLocal});
        // The answer: the playback state told, or the row back as it was with a toast.
        QTRY_COMPARE(s.actions.favoriteShown.size() + s.toasts.size(), 1);
        // The wait above ends as soon as one of the two outcomes has happened; this line and the
        // next tell which one it was.
        QCOMPARE(s.actions.favoriteShown.size(), accepted ? 1 : 0);
        QCOMPARE(s.toastKeys(), accepted ? QStringList{} : QStringList{"operationFailedCheckConnection"});
        QCOMPARE(s.rows.rowAt(0).value("isFavorite").toLongLong(), accepted ? 1 : 0);
        // The sheet opened afterwards reads the row's flag, not the list's old record.
        QSignalSpy opened(&s.controller, &LibrarySongActionsController::optionsRequested);
        // The record passed in still says 0. After an accepted heart the sheet must nevertheless
        // show 1, which it can only know from the row.
        s.controller.openOptions(record(m));
        QCOMPARE(opened.at(0).at(0).toMap().value("favorite").toBool(), accepted);
    }

    void aLaterRefusalFromThePlayerRestoresEveryRowOfThatTitle() {
        Stage s;
        const MusicModel m = song(kLocal);
        s.showRow(m);
        // Set by hand to stand for a heart that was accepted earlier, so that the step back to 0
        // can be seen.
        s.rows.setField(0, "isFavorite", qint64(1));
        // The signal names a title, not a path, so that is all there is to find the rows by. The
        // false is the state they return to.
        emit s.actions.collectFailed("Blue in Green", false);
        QCOMPARE(s.rows.rowAt(0).value("isFavorite").toLongLong(), 0);
        QCOMPARE(s.toastKeys(), QStringList{"favoriteFailed"});
        // Another list's title: nothing here.
        emit s.actions.collectFailed("So What", false);
        // Still the one toast from the first failure, so the unknown title added none.
        QCOMPARE(s.toasts.size(), 1);
    }

    // Missing values are left out of the map instead of being sent as an empty text or zero, so a
    // reader can test for the key. The signal is read straight after choosing, so it has to be
    // emitted within that call.
    void detailsCarryOnlyWhatTheSongHas() {
        Stage s;
        QSignalSpy details(&s.controller, &LibrarySongActionsController::detailsRequested);
        MusicModel m = song(kLocal);
        s.choose(m, "show_details");
        QVERIFY(!details.at(0).at(0).toMap().contains("format"));
        QVERIFY(!details.at(0).at(0).toMap().contains("duration"));
        m.format = "FLAC";
        m.duration = 3'723'000;
        s.choose(m, "show_details");
        QCOMPARE(details.at(1).at(0).toMap().value("format").toString(), QString("FLAC"));
        QCOMPARE(details.at(1).at(0).toMap().value("duration").toLongLong(), 3'723'000);
    }

    void queueAndPlaylistNeedTheirLinks() {
        Stage s;
        // Only the primary link is down. That stops the queue entry with a toast, while the
        // playlist entry further down still works.
        s.actions.primary = false;
        s.choose(song(kLocal), "add_to_playlist");
        QTRY_COMPARE(s.toastKeys(), QStringList{"deviceNotConnectedError"});
        // A playlist goes over the WebSocket alone.
        QSignalSpy picker(&s.controller, &LibrarySongActionsController::playlistPickerRequested);
        s.choose(song(kLocal), "add_to_custom_playlist");
        QCOMPARE(picker.size(), 1);
        // Passes only the playlist's id; the song is remembered from the entry chosen before, so
        // the picker must have been requested first.
        s.controller.playlistChosen(12);
        QTRY_COMPARE(s.actions.calls, QStringList{"playlist:12|" + kLocal});
        // The list still holds the toast from the first half, since the spy is never cleared.
        QTRY_COMPARE(s.toastKeys(), (QStringList{"deviceNotConnectedError", "addSuccess"}));
    }
};

QTEST_GUILESS_MAIN(TestLibrarySongActionsController)
#include "tst_library_song_actions_controller.moc"
