/*
 * Drives one batch over songs from choice to result. open() either inspects the task held in
 * m_task or freezes the selection and asks for an action; choose() turns that frozen choice into a
 * task; runPass() runs or queries it and ends in a toast or in a result map, which answer() and
 * confirmEndTracking() act on. m_task is the shared state: a pass keeps its own reference and
 * compares it with m_task after waiting, so a replaced task cannot report as the current one.
 * Whole-library tasks are told apart by a cast and take their counts and recovery choices from the
 * device status.
 */
#include "presentation/screens/library/song_batch_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/widgets/app_clock.h"
#include "data/services/library_batch/device_local_library_batch_task.h"
#include "data/services/library_batch/selected_songs_batch_task.h"

namespace {
// There is no default case, so a compiler can warn when an action is added without a key; a value
// outside the enum gives an empty key.
QString batchLabelKey(LocalLibraryBatchAction action) {
    switch (action) {
    case LocalLibraryBatchAction::favorite: return QStringLiteral("favoriteAction");
    case LocalLibraryBatchAction::createPlaylist: return QStringLiteral("unifiedFavoritesNewPlaylist");
    case LocalLibraryBatchAction::assignPlaylist: return QStringLiteral("addToPlaylistAction");
    case LocalLibraryBatchAction::removeFromLibrary: return QStringLiteral("localLibraryRemoveFromLibrary");
    case LocalLibraryBatchAction::deleteFiles: return QStringLiteral("localLibraryDeleteLocalFile");
    }
    return {};
}

QVariantMap batchResultLine(const QString& key, const QVariantList& args = {}) {
    return {{QStringLiteral("key"), key}, {QStringLiteral("args"), args}};
}

// Gives null for a null task as well as for another task type, so callers may pass an empty
// pointer and test only the result.
DeviceLocalLibraryBatchTask* asWholeLibraryTask(LocalLibraryBatchTask* task) {
    return dynamic_cast<DeviceLocalLibraryBatchTask*>(task);
}
const DeviceLocalLibraryBatchTask* asWholeLibraryTask(const LocalLibraryBatchTask* task) {
    return dynamic_cast<const DeviceLocalLibraryBatchTask*>(task);
}

// A whole-library task counts by the device's status and gives 0 while there is none; other tasks
// count their own succeeded list. runPass() compares this number before and after a pass.
qint64 batchSucceededCount(const LocalLibraryBatchTask& task) {
    if (const auto* device = asWholeLibraryTask(&task)) return device->status() ? device->status()->succeeded : 0;
    return task.succeeded().size();
}

// The device reports its markers in upper case; change reasons are the task's own.
bool batchReasonHas(const LocalLibraryBatchTask& task, const char* marker) {
    // A case-sensitive substring match: the marker may sit anywhere in the reason, but its case
    // must be exact.
    return task.lastReason().contains(QLatin1String(marker));
}
}  // namespace

SongBatchController::SongBatchController(QObject* parent) : SongBatchController(AppClock::forPages(), parent) {}

SongBatchController::SongBatchController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_stallTimer(clock.createTimer(this)) {
    // One start gives at most one timeout, so each new progress step has to start the timer again.
    m_stallTimer->setSingleShot(true);
    connect(m_stallTimer.get(), &ClockTimer::timeout, this, [this] {
        // The task stops at its next step; the result then tells that the outcome is unknown.
        qCWarning(lcLibrary).noquote() << "[LibraryBatch] no progress for 120 s, stop waiting";
        // Nothing is cancelled here: the isActive callbacks handed to the tasks read this flag,
        // and runPass() clears it before the next pass.
        m_stalled = true;
    });
}

// Defined here because the header only declares ClockTimer, and destroying the unique_ptr needs
// the complete type.
SongBatchController::~SongBatchController() = default;

void SongBatchController::setServices(SongBatchServices* services) {
    if (m_services == services) return;
    m_services = services;
    m_stallTimer->stop();
    emit servicesChanged();
}

// Joins the gateway's identity with the trimmed, upper-cased serial, so serials " ab12" and "AB12"
// compare equal. Empty without a gateway.
QString SongBatchController::batchIdentity() const {
    LocalLibraryBatchGateway* gateway = m_services ? m_services->gateway() : nullptr;
    if (!gateway) return {};
    return gateway->deviceIdentity() + u'|' + gateway->deviceSn().trimmed().toUpper();
}

// A whole-library task knows its own player and is asked directly. Other tasks are compared by the
// identity that choose() stored in m_taskIdentity. Without services or a gateway no task belongs.
bool SongBatchController::belongs(const LocalLibraryBatchTask* task) const {
    if (!task || !m_services || !m_services->gateway()) return false;
    if (const auto* device = asWholeLibraryTask(task)) return device->isForCurrentDevice();
    return m_taskIdentity == m_services->gateway()->deviceIdentity();
}

bool SongBatchController::hasPendingTask() const { return m_task && belongs(m_task.get()); }

bool SongBatchController::connected() const { return m_services && m_services->isPrimaryControlAvailable(); }

void SongBatchController::setTask(std::shared_ptr<LocalLibraryBatchTask> task) {
    if (task == m_task) return;
    m_task = std::move(task);
    emit stateChanged();
}

void SongBatchController::setRunning(bool running) {
    if (running == m_running) return;
    m_running = running;
    emit stateChanged();
}

// busy() depends on whether the result is empty, so stateChanged has to go out along with
// resultChanged. An empty map closes the result view.
void SongBatchController::setResult(const QVariantMap& result) {
    m_result = result;
    emit resultChanged();
    emit stateChanged();
}

void SongBatchController::restorePending() {
    if (!m_services || !m_services->gateway()) return;
    const QString identity = batchIdentity();
    // An empty optional means nothing has been restored yet, which differs from a stored identity.
    // Only a change from one stored identity to another counts as a switch, so the first call
    // keeps the user's selection.
    if (m_restoredIdentity == identity) return;
    const bool switched = m_restoredIdentity.has_value();
    m_restoredIdentity = identity;
    if (switched) {
        setTask(nullptr);
        if (m_selection) m_selection->clear();
    }
    LocalLibraryBatchTask::Options options;
    options.gateway = m_services->gateway();
    options.preferences = m_services->taskStore();
    options.clock = &m_clock;
    if (m_selection) options.selection = m_selection->snapshot();
    const QPointer<SongBatchController> self(this);
    // The task can outlive this controller, because a running pass holds a reference to it; the
    // QPointer then turns the callback false instead of reading a destroyed object.
    options.isActive = [self] { return self && self->m_shown && !self->m_stalled; };
    QString error;
    std::unique_ptr<DeviceLocalLibraryBatchTask> restored = DeviceLocalLibraryBatchTask::restore(options, &error);
    if (!error.isEmpty()) {
        qCWarning(lcLibrary).noquote() << "[LibraryBatch] restore_failed reason=" + error;
        // Forgetting the identity lets the next call try the restore again; otherwise the early
        // return above would skip it for this player.
        m_restoredIdentity.reset();
        return;
    }
    if (restored) setTask(std::move(restored));
}

void SongBatchController::open() {
    // busy() covers a running pass, an open action sheet and an unanswered result, so the button
    // cannot start a second flow over any of them.
    if (busy() || !m_services) return;
    restorePending();
    if (m_task) {
        // A pending task of this player is shown first.
        Async::startDetached(runPass(m_task, QStringLiteral("query"), true), "batch inspect");
        return;
    }
    if (!m_selection || m_selection->selectedCount() == 0) return;
    // The selection, sort, filter and player are frozen together, so changes made while the sheet
    // is open do not alter what choose() runs on.
    m_choiceSnapshot = m_selection->snapshot();
    m_choiceSort = m_sortType;
    m_choiceFormat = m_formatFilter;
    m_choiceIdentity = batchIdentity();
    m_flowOpen = true;
    emit stateChanged();
    emit actionSheetRequested(m_selection->selectedCount());
}

void SongBatchController::choose(const QString& action, const QVariantMap& input) {
    if (!m_flowOpen) return;
    // Closed before the checks below, so that a return from any of them does not leave busy()
    // true.
    m_flowOpen = false;
    emit stateChanged();
    if (action.isEmpty() || !m_services || !m_services->gateway()) return;
    // The frozen songs were picked on the player seen by open(); running them against another one
    // would address the wrong library.
    if (batchIdentity() != m_choiceIdentity) {
        emit toastRequested(QStringLiteral("localLibraryDeviceChanged"), {});
        return;
    }
    if (!connected()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"), {});
        return;
    }
    LocalLibraryBatchTask::Options options;
    if (action == u"favorite") options.action = LocalLibraryBatchAction::favorite;
    else if (action == u"createPlaylist") options.action = LocalLibraryBatchAction::createPlaylist;
    else if (action == u"assignPlaylist") options.action = LocalLibraryBatchAction::assignPlaylist;
    else if (action == u"delete")
        options.action = input.value(QStringLiteral("deleteFiles")).toBool() ? LocalLibraryBatchAction::deleteFiles
                                                                             : LocalLibraryBatchAction::removeFromLibrary;
    else return;
    // Revision and playlist id are set only when the page sent them, so an absent value stays at
    // the option's default and is not turned into 0.
    if (input.contains(QStringLiteral("revision")))
        options.expectedRevision = input.value(QStringLiteral("revision")).toLongLong();
    if (input.contains(QStringLiteral("playlistId")))
        options.playlistId = input.value(QStringLiteral("playlistId")).toLongLong();
    options.playlistName = input.value(QStringLiteral("playlistName")).toString();
    if (options.playlistName.isEmpty()) options.playlistName = input.value(QStringLiteral("name")).toString();
    options.format = m_choiceFormat;
    options.gateway = m_services->gateway();
    options.preferences = m_services->taskStore();
    options.clock = &m_clock;
    options.selection = m_choiceSnapshot;
    options.sortType = LocalLibraryBatchTask::sortTypeFor(m_choiceSort);
    const QPointer<SongBatchController> self(this);
    options.isActive = [self] { return self && self->m_shown && !self->m_stalled; };
    // Must be set before setTask(): that emits stateChanged, and a listener reading hasPendingTask
    // gets there through belongs(), which compares this identity.
    m_taskIdentity = m_services->gateway()->deviceIdentity();
    std::shared_ptr<LocalLibraryBatchTask> task = LocalLibraryBatchTask::create(std::move(options));
    setTask(task);
    // "retry" also serves as the first run: runPass() calls run() unless a whole-library task
    // reports failed items it can retry.
    Async::startDetached(runPass(task, QStringLiteral("retry"), false), "batch run");
}

void SongBatchController::onProgress(qint64 done, qint64 total) {
    // A repeated pair does not restart the stall timer. Reports of 4/10, 4/10 leave it counting
    // from the first one; 5/10 gives the pass a fresh 120 seconds.
    if (done == m_done && total == m_total) return;
    m_done = done;
    m_total = total;
    m_stallTimer->start(kStallMs);
    emit progressChanged();
}

// The arguments are taken by value because the coroutine outlives the caller's statement; the
// shared pointer keeps the task alive even if m_task is replaced during a wait. With inspect set,
// the user's selection is left alone on completion and on a partial result.
QCoro::Task<> SongBatchController::runPass(std::shared_ptr<LocalLibraryBatchTask> task, QString answer, bool inspect) {
    const QPointer<SongBatchController> self(this);
    if (task != m_task || !belongs(task.get())) {
        if (task == m_task) setTask(nullptr);
        co_return;
    }
    m_stalled = false;
    m_done = 0;
    m_total = 0;
    emit progressChanged();
    setRunning(true);
    // Started before the first step, so a pass that never reports progress is timed too.
    m_stallTimer->start(kStallMs);
    // Taken before any waiting. If 3 songs had succeeded earlier and 3 are reported afterwards,
    // nothing is reloaded; 3 growing to 5 triggers applySucceeded().
    const qint64 before = batchSucceededCount(*task);
    DeviceLocalLibraryBatchTask* device = asWholeLibraryTask(task.get());
    const auto progress = [self](qint64 done, qint64 total) {
        if (self) self->onProgress(done, total);
    };
    if (answer == u"query") {
        // A query changes nothing on the player's side of the batch; for a task that is not
        // whole-library it goes straight on to the result.
        if (device) co_await device->refreshStatus();
    } else if (answer == u"retry") {
        if (device && device->canRetryFailedItems())
            co_await device->retryFailedItems(progress);
        else
            co_await task->run(progress);
    }
    // The controller may be gone after the wait, so no member may be touched before this check.
    if (!self) co_return;
    m_stallTimer->stop();
    setRunning(false);
    // A hidden page gets neither toast nor result. The task stays in m_task, where a later open()
    // can inspect it.
    if (!m_shown) co_return;

    if (task != m_task || !belongs(task.get()) || task->lastReason().toLower().contains(u"device_changed")) {
        // If m_task already holds another task, that task and the selection are left as they are;
        // only the toast is sent.
        if (task == m_task) {
            setTask(nullptr);
            if (m_selection) m_selection->clear();
        }
        emit toastRequested(QStringLiteral("localLibraryDeviceChanged"), {});
        co_return;
    }
    if (batchSucceededCount(*task) > before) applySucceeded(*task);
    if (task->complete()) {
        // The local reference keeps the task readable below after m_task lets go of it.
        setTask(nullptr);
        if (!inspect && m_selection) m_selection->clear();
        const qint64 n = batchSucceededCount(*task);
        const QString name = task->playlistName();
        switch (task->action()) {
        case LocalLibraryBatchAction::favorite:
            emit toastRequested(QStringLiteral("libraryBatchFavoriteSuccess"), {n});
            break;
        case LocalLibraryBatchAction::createPlaylist:
            emit toastRequested(QStringLiteral("libraryBatchPlaylistSuccess"), {name, n});
            break;
        case LocalLibraryBatchAction::assignPlaylist:
            emit toastRequested(QStringLiteral("libraryBatchAssignPlaylistSuccess"), {name, n});
            break;
        case LocalLibraryBatchAction::removeFromLibrary:
            emit toastRequested(QStringLiteral("libraryBatchRemoveSuccess"), {n});
            break;
        case LocalLibraryBatchAction::deleteFiles:
            emit toastRequested(QStringLiteral("libraryBatchDeleteFilesSuccess"), {n});
            break;
        }
        co_return;
    }
    const auto* selected = dynamic_cast<const SelectedSongsBatchTask*>(task.get());
    if (!inspect && selected && m_selection) {
        // What the user can act on next: the whole set when another playlist
        // must be chosen, else what is left.
        const bool choosePlaylistAgain =
            (batchReasonHas(*task, "PLAYLIST_NOT_FOUND") || batchReasonHas(*task, "STALE_REVISION")) && !task->outcomeUnknown();
        // Say 4 of 10 songs succeeded. A missing playlist or changed revision selects all 10
        // again, since they need a new target; other reasons select the 6 left. When nothing is
        // left over, the songs frozen by open() are used.
        QList<MusicModel> next = choosePlaylistAgain ? selected->succeeded() + selected->remaining() : selected->remaining();
        if (next.isEmpty() && !choosePlaylistAgain) next = m_choiceSnapshot.songs;
        if (!next.isEmpty()) m_selection->replaceSelection(next);
    }
    // Remembered for answer(), so a retry started from an inspected task still spares the
    // selection.
    m_inspecting = inspect;
    setResult(resultOf(*task));
}

// Brings the page's view in line with what succeeded. Favourites are patched into the cached
// songs, removals and file deletions empty the cache, and playlist actions leave it as it is.
void SongBatchController::applySucceeded(const LocalLibraryBatchTask& task) {
    if (task.action() == LocalLibraryBatchAction::favorite) {
        QStringList identities;
        for (const MusicModel& song : task.succeeded()) {
            identities << song.playbackIdentity();
            // Only the playing song's own identity changes the playback state.
            if (m_songActions) m_songActions->showFavorite(song, true);
        }
        if (!identities.isEmpty()) emit songsFavorited(identities);
    }
    if (m_pageServices && !m_deviceSn.isEmpty()) {
        QList<MusicModel> cached = m_pageServices->cachedSongs(m_deviceSn);
        // An empty cache is not written back, so there is nothing to patch or drop for this
        // serial.
        if (!cached.isEmpty()) {
            if (task.action() == LocalLibraryBatchAction::favorite) {
                QSet<QString> done;
                for (const MusicModel& song : task.succeeded()) done.insert(song.playbackIdentity());
                for (MusicModel& song : cached)
                    if (done.contains(song.playbackIdentity())) song.isFavorite = 1;
                m_pageServices->setCachedSongs(m_deviceSn, cached);
            } else if (task.action() == LocalLibraryBatchAction::removeFromLibrary ||
                       task.action() == LocalLibraryBatchAction::deleteFiles) {
                m_pageServices->setCachedSongs(m_deviceSn, {});
            }
        }
    }
    emit libraryChanged();
}

// Builds the result view: the action, the playlist name if any, one status line, then up to five
// songs left over. The status tests run from most to least specific and the first match wins, so
// their order decides what the user reads.
QVariantMap SongBatchController::resultOf(const LocalLibraryBatchTask& task) const {
    const auto* device = asWholeLibraryTask(&task);
    const auto* selected = dynamic_cast<const SelectedSongsBatchTask*>(&task);
    const bool unsupported = batchReasonHas(task, "UNSUPPORTED");
    const bool playlistMissing = batchReasonHas(task, "PLAYLIST_NOT_FOUND");
    const bool revisionChanged = batchReasonHas(task, "STALE_REVISION");
    // A whole-library task that cannot be discarded yet is not settled: it is offered a status
    // check, not a retry.
    const bool needsCheck = device && !device->canDiscard();
    QVariantList lines{batchResultLine(batchLabelKey(task.action()))};
    if (!task.playlistName().isEmpty()) lines << QVariantMap{{QStringLiteral("text"), task.playlistName()}};
    const auto status = device ? device->status() : std::nullopt;
    if (device && device->canEndTracking()) lines << batchResultLine(QStringLiteral("libraryBatchTaskMissing"));
    else if (unsupported) lines << batchResultLine(QStringLiteral("deviceFirmwareTooOldForFeature"));
    else if (device && device->isInProgress())
        lines << batchResultLine(QStringLiteral("libraryBatchProgress"), {status->succeeded, status->total});
    else if (needsCheck) lines << batchResultLine(QStringLiteral("libraryBatchStatusUnavailable"));
    else if (revisionChanged) lines << batchResultLine(QStringLiteral("libraryBatchRevisionChanged"));
    else if (playlistMissing) lines << batchResultLine(QStringLiteral("libraryBatchPlaylistMissing"));
    else if (batchReasonHas(task, "SHARED_FILE_EXCLUDED")) lines << batchResultLine(QStringLiteral("libraryBatchDeleteProtected"));
    else if (batchReasonHas(task, "unsupported_file_delete_source")) lines << batchResultLine(QStringLiteral("albumMenuDeleteUnsupported"));
    else if (batchReasonHas(task, "file_changed")) lines << batchResultLine(QStringLiteral("albumMenuFileChanged"));
    else if (batchReasonHas(task, "PAYLOAD_TOO_LARGE")) lines << batchResultLine(QStringLiteral("libraryBatchSelectionTooLarge"));
    else if (status && status->resolved)
        lines << batchResultLine(QStringLiteral("libraryBatchPartial"), {status->succeeded, status->remaining});
    else if (selected && selected->total() > 0 && !(selected->succeeded().isEmpty() && selected->remaining().isEmpty()))
        lines << batchResultLine(QStringLiteral("libraryBatchPartial"),
                      {qint64(selected->succeeded().size()), qint64(selected->remaining().size())});
    else lines << batchResultLine(QStringLiteral("getMusicListFailed"));
    // The status-unavailable case is skipped here because it already tells the user that the
    // outcome is open.
    if (task.outcomeUnknown() && !needsCheck) lines << batchResultLine(QStringLiteral("libraryBatchUnknown"));
    if (selected) {
        const QList<MusicModel> left = selected->remaining();
        // With 8 songs left the first 5 titles are listed; with 2, both.
        for (qsizetype i = 0; i < qMin<qsizetype>(5, left.size()); ++i)
            lines << QVariantMap{{QStringLiteral("text"), left.at(i).displayTitle()}};
    }
    // An unsupported action, a missing playlist and a changed revision get no recovery button
    // unless a check is needed. An empty value here also decides the close button's text below.
    QString recover;
    if (needsCheck) recover = QStringLiteral("query");
    else if (!unsupported && !playlistMissing && !revisionChanged) recover = QStringLiteral("retry");
    const bool endTracking = device && device->canEndTracking();
    // A close button beside no other choice acknowledges; it cancels nothing.
    const QString closeKey = task.outcomeUnknown()              ? QStringLiteral("laterButton")
                             : recover.isEmpty() && !endTracking ? QStringLiteral("ok")
                                                                 : QStringLiteral("cancel");
    return {{QStringLiteral("lines"), lines},
            {QStringLiteral("closeKey"), closeKey},
            {QStringLiteral("endTracking"), endTracking},
            {QStringLiteral("recover"), recover}};
}

void SongBatchController::answer(const QString& answer) {
    // The result is cleared just below, so a second click on the same view finds it empty and is
    // ignored.
    if (m_result.isEmpty()) return;
    // Keeps the task alive through setTask(nullptr) further down.
    const std::shared_ptr<LocalLibraryBatchTask> task = m_task;
    setResult({});
    if (!task || !belongs(task.get())) return;
    auto* device = asWholeLibraryTask(task.get());
    if (answer == u"endTracking" && device) {
        // Only asks the page to confirm; the task stays held until confirmEndTracking(true).
        emit endTrackingConfirmRequested();
        return;
    }
    if (answer == u"query" || answer == u"retry") {
        Async::startDetached(runPass(task, answer, m_inspecting), "batch pass");
        return;
    }
    // Later: a settled outcome is forgotten; an unknown one stays for a later check.
    if (device && device->canDiscard()) {
        device->discardTerminal();
        setTask(nullptr);
    } else if (!device && !task->outcomeUnknown()) {
        setTask(nullptr);
    }
}

void SongBatchController::confirmEndTracking(bool confirmed) {
    const std::shared_ptr<LocalLibraryBatchTask> task = m_task;
    auto* device = asWholeLibraryTask(task.get());
    if (!device || !belongs(device)) return;
    if (!confirmed) {
        // answer() has already closed the result view, so declining rebuilds it from the unchanged
        // task.
        setResult(resultOf(*task));
        return;
    }
    device->endTracking();
    setTask(nullptr);
    if (m_selection) m_selection->clear();
    emit libraryChanged();
}
#include "moc_song_batch_controller.cpp"
