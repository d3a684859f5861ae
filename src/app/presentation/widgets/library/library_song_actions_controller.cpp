/*
 * Runs the song options of a library screen: a record from QML becomes a song, the sheet is
 * offered for it, and the chosen key starts a detached coroutine that talks to the player and
 * reports by toast. openOptions() has to come before choose(), and the playlist choice before
 * playlistChosen(), since each step reads the song the earlier one stored. Flows can outlast the
 * screen or a change of player, so they check both again after waiting. Favourites are shown in
 * the row first and taken back on failure, while removals wait for a dialog and are held under a
 * key shared by all screens.
 */
#include "presentation/widgets/library/library_song_actions_controller.h"
#include "domain/device/device_identity_policy.h"
#include "presentation/widgets/library/song_detail_rules.h"
#include <utility>
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/models/library/music_model_display.h"
#include "domain/library/local_library_delete_policy.h"
#include "domain/library/local_library_action_feedback.h"
#include "domain/playback/local_track_path_utils.h"
#include <QJsonObject>

namespace {
const QString kDeviceChanged = QStringLiteral("localLibraryDeviceChanged");

// An unreadable record is logged and gives none, and the callers then return without opening or
// sending anything.
std::optional<MusicModel> songFrom(const QVariantMap& record) {
    QString error;
    auto song = MusicModel::tryFromJson(QJsonObject::fromVariantMap(record), &error);
    if (!song) qCWarning(lcUi).noquote() << "[LibrarySongActions] unreadable song record:" << error;
    return song;
}

QVariantMap sheetSong(const MusicModel& song) {
    return {{"title", song.displayTitle()},
            {"artist", song.artist.value_or(QString())},
            {"favorite", song.isFavorite.value_or(0) == 1},
            {"cover", song.coverArt.value_or(QString())}};
}
}  // namespace

LibrarySongActionsController::LibrarySongActionsController(QObject* parent) : QObject(parent) {}

LibrarySongActionsController::~LibrarySongActionsController() {
    // A flow parked on a dialog of this screen never resumes: its removal ends here.
    m_waits.dropAll();
    // The set of running removals belongs to the shared actions object, not to this screen. A key
    // left in it would make beginRemoval() refuse that song from then on.
    if (m_actions)
        for (const QString& key : std::as_const(m_heldRemovals)) m_actions->endRemoval(key);
}

void LibrarySongActionsController::setActions(LibrarySongActions* actions) {
    if (m_actions == actions) return;
    // Without this, late favourite results of the earlier object would still reach this screen.
    // The pointer is guarded, so it may already be null.
    if (m_actions) disconnect(m_actions, nullptr, this, nullptr);
    m_actions = actions;
    if (m_actions) {
        connect(m_actions, &LibrarySongActions::collectSucceeded, this, &LibrarySongActionsController::onCollectSucceeded);
        connect(m_actions, &LibrarySongActions::collectFailed, this, &LibrarySongActionsController::onCollectFailed);
    }
    emit actionsChanged();
}

void LibrarySongActionsController::setRows(PagedListModel* rows) {
    if (m_rows == rows) return;
    m_rows = rows;
    emit rowsChanged();
}

void LibrarySongActionsController::setDeviceSn(const QString& sn) {
    if (m_deviceSn == sn) return;
    m_deviceSn = sn;
    emit deviceSnChanged();
}

// The serial the list was opened for wins over the current player's. With neither, the result is
// empty, which isCurrentDevice() rejects, so play next and removal stop there.
QString LibrarySongActionsController::expectedSn() const {
    if (!m_deviceSn.trimmed().isEmpty()) return m_deviceSn.trimmed();
    return m_actions ? m_actions->currentDeviceSn().value_or(QString()) : QString();
}

QVariantMap LibrarySongActionsController::optionFlags(const MusicModel& song,
                                                      const std::optional<LibrarySongActions::Capabilities>& caps) {
    // Library mode needs both rights: a player that declares removal but not play next gets the
    // plain menu. Deleting the file further depends on the policy for this song.
    const bool library = caps && caps->playNext && caps->remove;
    return {{"showLibraryActions", library},
            {"showPhysicalDeleteAction",
             library && LocalLibraryDeletePolicy::canOfferPhysicalLocalLibraryDeletion(song, caps->deleteFile)}};
}

// None covers three cases: no row model, no row with this identity, or a row without a flag.
// Callers then keep the flag from the record.
std::optional<qint64> LibrarySongActionsController::rowFavorite(const QString& identity) const {
    if (!m_rows) return std::nullopt;
    const int row = m_rows->indexOfField(QStringLiteral("identity"), identity);
    if (row < 0) return std::nullopt;
    const QVariant value = m_rows->rowAt(row).value(QStringLiteral("isFavorite"));
    return value.isValid() && !value.isNull() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

void LibrarySongActionsController::setRowFavorite(const QString& identity, std::optional<qint64> favorite) {
    if (!m_rows) return;
    // Found again by identity: a list replaced meanwhile changes the right row or none.
    const int row = m_rows->indexOfField(QStringLiteral("identity"), identity);
    // An absent flag is written as an invalid QVariant, so a rollback can restore "unknown"
    // instead of turning it into 0.
    if (row >= 0) m_rows->setField(row, QStringLiteral("isFavorite"), favorite ? QVariant(*favorite) : QVariant());
}

void LibrarySongActionsController::openOptions(const QVariantMap& record) {
    auto song = songFrom(record);
    if (!song || !m_actions) return;
    // A list opened for another player offers none of its songs' actions on this one.
    if (!m_deviceSn.trimmed().isEmpty() &&
        !DeviceIdentityPolicy::serialsMatch(m_deviceSn.trimmed(), m_actions->currentDeviceSn())) {
        emit toastRequested(kDeviceChanged, {});
        return;
    }
    // The row's heart may have changed since the list was read.
    if (const auto favorite = rowFavorite(song->playbackIdentity())) song->isFavorite = *favorite;
    // The song and serial are fixed when the sheet opens. A change of deviceSn or of the current
    // player while it is open cannot redirect the choice to another player.
    m_sheetSong = song;
    m_sheetSn = expectedSn();
    // Only capabilities already known are used, so the sheet opens without waiting. They decide
    // what is offered; runRemoval() probes the player again before it asks for anything to be
    // removed.
    const auto caps = m_allowLibraryActions ? m_actions->knownCapabilities() : std::nullopt;
    QVariantMap flags = optionFlags(*song, caps);
    flags.insert(QStringLiteral("showPlayNextAction"), m_offersPlayNext);
    flags.insert(QStringLiteral("showRemoveRecentAction"), m_offersRemoveRecent);
    emit optionsRequested(sheetSong(*song), flags);
}

void LibrarySongActionsController::choose(const QString& key) {
    if (!m_sheetSong || !m_actions) return;
    // Copies are handed on, since the flows started below keep running after this returns and
    // another sheet may replace the members meanwhile.
    const MusicModel song = *m_sheetSong;
    const QString sn = m_sheetSn;
    if (key == u"play_next") {
        Async::startDetached(runPlayNext(song, sn), "library play next");
    } else if (key == u"add_to_playlist") {
        Async::startDetached(runAddToQueue(song), "library add to queue");
    } else if (key == u"add_to_custom_playlist") {
        // Kept apart from the sheet's song, so that opening options for another song before the
        // picker answers does not change which song is added.
        m_playlistSong = song;
        emit playlistPickerRequested(song.displayTitle());
    } else if (key == u"toggle_favorite") {
        Async::startDetached(runFavorite(song), "library favourite");
    } else if (key == u"show_details") {
        emit detailsRequested(SongDetailRules::details(song));
    } else if (key == u"remove_recent") {
        emit removeRecentChosen();
    } else if (key == u"remove_from_library" || key == u"delete_local_file") {
        Async::startDetached(runRemoval(song, sn, key == u"delete_local_file"), "library removal");
    }
}

// The path for a heart tapped in the list, without a sheet. The row's flag replaces the record's,
// because the toggle direction is worked out from it.
void LibrarySongActionsController::toggleFavorite(const QVariantMap& record) {
    auto song = songFrom(record);
    if (!song || !m_actions) return;
    if (const auto favorite = rowFavorite(song->playbackIdentity())) song->isFavorite = *favorite;
    Async::startDetached(runFavorite(*song), "library favourite");
}

void LibrarySongActionsController::playlistChosen(int playlistId) {
    if (!m_playlistSong) return;
    Async::startDetached(runAddToPlaylist(*m_playlistSong, playlistId), "library add to playlist");
}

void LibrarySongActionsController::answerConfirmation(bool confirmed) {
    // Stored before the signal, because the waiting flow reads the answer from this member when it
    // resumes.
    m_lastAnswer = confirmed;
    emit confirmationAnswered();
}

QCoro::Task<bool> LibrarySongActionsController::confirm(QString titleKey, QString messageKey, QVariantList args,
                                                        QString confirmKey, bool irreversible) {
    // The dialog must answer after this signal has returned: the wait begins only on the next
    // line, so a reply sent from inside the handler would go unheard.
    emit confirmationRequested(titleKey, messageKey, args, confirmKey, irreversible);
    co_await QueuedSignalWait(this, &LibrarySongActionsController::confirmationAnswered, &m_waits);
    // No check for a destroyed controller is needed here, as the destructor drops the waits and
    // the flow is then not resumed.
    co_return std::as_const(m_lastAnswer);
}

QCoro::Task<> LibrarySongActionsController::runPlayNext(MusicModel song, QString sn) {
    // The screen or the actions object may be gone when the reply arrives. Both guards live in the
    // frame, and no member may be used after the co_await until they have been checked.
    const QPointer<LibrarySongActionsController> self(this);
    const QPointer<LibrarySongActions> actions(m_actions);
    if (!actions->isCurrentDevice(sn)) {
        emit toastRequested(kDeviceChanged, {});
        co_return;
    }
    const LocalLibraryActionResult result = co_await actions->playNext(song, sn);
    if (!self || !actions) co_return;
    // The player is checked a second time. If it changed during the request, the user reads that
    // instead of a result that belongs to the earlier player.
    emit toastRequested(actions->isCurrentDevice(sn) ? LocalLibraryActionFeedback::playNextKey(result) : kDeviceChanged, {});
}

QCoro::Task<> LibrarySongActionsController::runRemoval(MusicModel song, QString sn, bool deleteFile) {
    const QPointer<LibrarySongActionsController> self(this);
    const QPointer<LibrarySongActions> actions(m_actions);
    // The key is built from the serial and song but not from deleteFile, so a library removal and
    // a file deletion of the same song exclude each other.
    const QString key = LocalLibraryActionFeedback::deleteOperationKey(sn, song);
    // A second tap on the same song of the same player, from any screen, does nothing.
    if (!actions->beginRemoval(key)) co_return;
    m_heldRemovals.insert(key);
    // Gives the key back on each way out of the coroutine, so the many early returns below need no
    // cleanup of their own. It is declared only after beginRemoval() succeeded; otherwise a
    // refused second tap would release the first one's key.
    struct Release {
        QPointer<LibrarySongActionsController> owner;
        QPointer<LibrarySongActions> actions;
        QString key;
        ~Release() {
            // A screen gone mid-flow gave its removals back already.
            if (!owner || !actions) return;
            actions->endRemoval(key);
            owner->m_heldRemovals.remove(key);
        }
    } release{self, actions, key};
    const auto stillHere = [&] { return self && actions; };
    // Besides testing, this shows the toast, so callers just return. It dereferences actions,
    // which is why stillHere() must stand before it in each condition after a wait.
    const auto switched = [&] {
        if (actions->isCurrentDevice(sn)) return false;
        emit toastRequested(kDeviceChanged, {});
        return true;
    };

    if (switched()) co_return;
    // The declaration is read afresh instead of relying on what the sheet showed. An unreadable
    // one counts as unsupported, so nothing is removed on a guess.
    const auto caps = co_await actions->probeCapabilities();
    if (!stillHere() || switched()) co_return;
    if (!caps || !caps->remove || (deleteFile && !caps->deleteFile)) {
        emit toastRequested(QStringLiteral("albumMenuDeleteUnsupported"), {});
        co_return;
    }
    // The file dialog also names the path and size and is marked irreversible; leaving the file on
    // disk asks the milder question.
    const bool confirmed =
        deleteFile ? co_await confirm(QStringLiteral("localLibraryDeleteLocalFile"),
                                      QStringLiteral("localLibraryDeleteFileConfirmation"),
                                      {song.displayTitle(), song.path, MusicModelDisplay::formattedSize(song)},
                                      QStringLiteral("delete"), true)
                   : co_await confirm(QStringLiteral("localLibraryRemoveFromLibrary"),
                                      QStringLiteral("localLibraryRemoveConfirmation"), {song.displayTitle()},
                                      QStringLiteral("remove"), false);
    // The dialog may stay open for long, so the screen, the answer and the player are all checked
    // before the first request that changes anything.
    if (!stillHere() || !confirmed || switched()) co_return;
    // The first request carries no command id and no container consent, so the player can answer
    // that it needs one.
    LocalLibraryActionResult result = co_await actions->removeSong(song, sn, deleteFile, {}, false);
    if (!stillHere() || switched()) co_return;
    // The second question is asked only if the reply gives this reason, sets the flag and carries
    // a command id. That id goes back with the repeated request, tying the consent to the command
    // the player answered. The count shown is at least 1: 0 affected tracks reads as 1, 12 as 12.
    if (deleteFile && !result.success && result.reason == u"container_confirmation_required" &&
        result.requiresContainerConfirmation && !result.clientCommandId.isEmpty()) {
        // A CUE or ISO file holds other tracks too: the whole file goes only on a second yes.
        const bool whole = co_await confirm(QStringLiteral("albumMenuContainerDeleteTitle"),
                                            QStringLiteral("albumMenuContainerDeleteConfirmation"),
                                            {qMax<qint64>(1, result.affectedTracks)}, QStringLiteral("delete"), true);
        if (!stillHere() || !whole || switched()) co_return;
        result = co_await actions->removeSong(song, sn, true, result.clientCommandId, true);
        if (!stillHere() || switched()) co_return;
    }
    if (!result.success) {
        // The wording depends on the player's reason and on whether the file or just the library
        // entry was to go.
        emit toastRequested(LocalLibraryActionFeedback::removalFailureKey(result.reason, deleteFile), {});
        co_return;
    }
    if (deleteFile)
        emit toastRequested(QStringLiteral("albumMenuDeletedFiles"), {1});
    else
        emit toastRequested(QStringLiteral("removeFromLibrarySuccess"), {});
    // The screen is told to update its list only while the same player is current; after a switch
    // the device toast appears instead.
    if (!switched()) emit songRemoved();
}

QCoro::Task<> LibrarySongActionsController::runAddToQueue(MusicModel song) {
    const QPointer<LibrarySongActionsController> self(this);
    // choose() has checked m_actions, and a QCoro task runs straight away up to its first
    // co_await, so the pointer still holds here.
    if (!m_actions->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"), {});
        co_return;
    }
    const bool added = co_await m_actions->addToQueue(std::move(song));
    // The command itself may have succeeded without the screen; only the toast is dropped.
    if (!self) co_return;
    emit toastRequested(added ? QStringLiteral("addSuccess") : QStringLiteral("addFailedCheckConnection"), {});
}

QCoro::Task<> LibrarySongActionsController::runAddToPlaylist(MusicModel song, int playlistId) {
    const QPointer<LibrarySongActionsController> self(this);
    // playlistChosen() does not check the actions object, which may have gone while the picker was
    // open, so this flow does.
    if (!m_actions) co_return;
    // The WebSocket alone is enough for a playlist.
    if (!m_actions->isPrimaryControlAvailable() && !m_actions->isWebSocketConnected()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"), {});
        co_return;
    }
    const bool added = co_await m_actions->addToCustomPlaylist(playlistId, std::move(song));
    if (!self) co_return;
    emit toastRequested(added ? QStringLiteral("addSuccess") : QStringLiteral("addFailedCheckConnection"), {});
}

QCoro::Task<> LibrarySongActionsController::runFavorite(MusicModel song) {
    const QPointer<LibrarySongActionsController> self(this);
    const QPointer<LibrarySongActions> actions(m_actions);
    if (!actions->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"), {});
        co_return;
    }
    // Only a flag of exactly 1 counts as favourite: 1 asks for removal, while 0 and an unknown
    // flag ask for adding.
    const bool favorite = song.isFavorite.value_or(0) != 1;
    const QString identity = song.playbackIdentity();
    const std::optional<qint64> before = song.isFavorite;
    // The row changes before the player answers, so the heart reacts at once. The earlier value is
    // kept above for the way back.
    setRowFavorite(identity, favorite ? 1 : 0);
    const bool accepted = co_await actions->collect(favorite, song);
    if (!self || !actions) co_return;
    if (accepted) {
        // The playing track follows only after the request was accepted, unlike the row, so a
        // refusal has nothing to undo there.
        actions->showFavorite(song, favorite);
        // Without rows of its own the list keeps its old mark: the toast tells.
        if (!m_rows) emit toastRequested(favorite ? QStringLiteral("favoriteAdded") : QStringLiteral("favoriteRemoved"), {});
        emit favoriteChanged(song.toJson().toVariantMap(), favorite);
        co_return;
    }
    // Restores the exact earlier state, including an unknown flag. The row is looked up again by
    // identity, as the list may have changed during the wait.
    setRowFavorite(identity, before);
    emit toastRequested(QStringLiteral("operationFailedCheckConnection"), {});
}

void LibrarySongActionsController::onCollectSucceeded(const QString& songName, bool favorite) {
    // The late result carries just a title, and it may come from another screen. A list without a
    // song of that title stays silent, and the rows themselves are left as they are.
    if (!m_rows || m_rows->indexOfField(QStringLiteral("title"), songName) < 0) return;
    emit toastRequested(favorite ? QStringLiteral("favoriteAdded") : QStringLiteral("favoriteRemoved"), {});
}

void LibrarySongActionsController::onCollectFailed(const QString& songName, bool restore) {
    // As with a late success, only a screen that lists the title reacts. With no identity to go
    // by, songs sharing the title cannot be told apart.
    if (!m_rows || m_rows->indexOfField(QStringLiteral("title"), songName) < 0) return;
    // Every row of that title goes back to the earlier flag.
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (m_rows->rowAt(row).value(QStringLiteral("title")).toString() == songName)
            m_rows->setField(row, QStringLiteral("isFavorite"), qint64(restore ? 1 : 0));
    emit toastRequested(QStringLiteral("favoriteFailed"), {});
}
#include "moc_library_song_actions_controller.cpp"
