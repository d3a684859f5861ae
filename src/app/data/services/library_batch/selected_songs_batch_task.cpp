/*
 * Carries out an action on an explicit selection by sending the songs in bounded batches, one
 * after another. run() first resolves the selected keys to songs, loading library pages if the
 * snapshot lacks some, then creates the playlist if that is the action, and then loops over
 * fillBatch() and submit(). m_pending holds the request whose outcome isn't settled; a later run()
 * sends it again with the same command ID before any new batch. m_succeededKeys outlives a run, so
 * a repeated run takes up just the songs that haven't succeeded yet.
 */
#include "data/services/library_batch/selected_songs_batch_task.h"
#include "data/services/device_api/api_call_helpers.h"
#include <QDebug>
#include "core/log/log_categories.h"

SelectedSongsBatchTask::SelectedSongsBatchTask(Options options) : LocalLibraryBatchTask(std::move(options)) {
    m_identity = m_options.gateway->deviceIdentity();
    // One operation ID serves the whole task, so the batches of one deletion share it, though each
    // has its own command ID.
    m_operationId = ApiCallHelpers::randomUuidV4();
}

std::optional<LocalLibraryBatchTask::Failure> SelectedSongsBatchTask::checkDevice() const {
    if (m_options.gateway->deviceIdentity() != m_identity) return Failure{QStringLiteral("device_changed")};
    if (!isActive()) return Failure{QStringLiteral("cancelled")};
    return std::nullopt;
}

qint64 SelectedSongsBatchTask::total() const {
    return m_isResolved ? m_order.size() : m_options.selection.songs.size();
}

QList<MusicModel> SelectedSongsBatchTask::succeeded() const {
    QList<MusicModel> out;
    for (const QString& key : m_order)
        if (m_succeededKeys.contains(key)) out.append(m_resolved.value(key));
    return out;
}

QList<MusicModel> SelectedSongsBatchTask::remaining() const {
    QList<MusicModel> out;
    for (const QString& key : m_order)
        if (!m_succeededKeys.contains(key)) out.append(m_resolved.value(key));
    return out;
}

bool SelectedSongsBatchTask::complete() const {
    // An unresolved or empty order must not count as complete, or a task that never ran would look
    // done.
    return m_isResolved && !m_order.isEmpty() && remaining().isEmpty() && !m_pending;
}

void SelectedSongsBatchTask::report(const Progress& progress) const {
    if (progress) progress(m_succeededKeys.size(), total());
}

QCoro::Task<std::optional<LocalLibraryBatchTask::Failure>> SelectedSongsBatchTask::resolveSelection() {
    const LocalLibrarySelectionSnapshot& selection = m_options.selection;
    QList<QString> order;
    QHash<QString, MusicModel> map;
    auto add = [&](const MusicModel& song) {
        const QString key = song.playbackIdentity();
        // A song seen twice keeps its first place in the order but takes the later data.
        if (!map.contains(key)) order.append(key);
        map.insert(key, song);
    };
    auto hasAll = [&] {
        for (const QString& key : selection.selectedKeys)
            if (!map.contains(key)) return false;
        return true;
    };
    for (const MusicModel& song : selection.songs) add(song);
    if (!hasAll()) {
        // The snapshot falls short, so resolving starts over and the order comes from the library
        // pages alone.
        order.clear();
        map.clear();
        for (int page = 0;; ++page) {
            if (auto failure = checkDevice()) co_return failure;
            const auto result =
                co_await m_options.gateway->loadPage(page, m_options.sortType, m_options.format);
            if (auto failure = checkDevice()) co_return failure;
            if (!result.ok()) co_return Failure{result.error.toString()};
            const qsizetype before = map.size();
            for (const MusicModel& song : *result) add(song);
            // A page shorter than kPageSize is the last. A full page that adds no new key could go
            // on repeating without end, so it fails instead.
            if (result->size() < kPageSize) break;
            if (map.size() == before) co_return Failure{QStringLiteral("library_page_repeated")};
            if (hasAll()) break;
        }
        if (!hasAll()) co_return Failure{QStringLiteral("selection_changed")};
    }
    m_order.clear();
    m_resolved.clear();
    for (const QString& key : order) {
        if (!selection.includes(map.value(key))) continue;
        m_order.append(key);
        m_resolved.insert(key, map.value(key));
    }
    if (m_order.isEmpty()) co_return Failure{QStringLiteral("empty_selection")};
    m_isResolved = true;
    co_return std::nullopt;
}

LocalLibraryBatchRequest SelectedSongsBatchTask::makeBatchRequest(const QList<MusicModel>& batch) const {
    LocalLibraryBatchRequest request;
    // A new playlist gets its songs as an ordinary assignment once it exists.
    request.action = wireValue(action() == LocalLibraryBatchAction::createPlaylist
                                      ? LocalLibraryBatchAction::assignPlaylist
                                      : action());
    request.clientCommandId = ApiCallHelpers::randomUuidV4();
    request.playlistId = m_options.playlistId;
    // Songs for a new playlist go out without a revision, as the task's own action is still
    // createPlaylist.
    if (action() == LocalLibraryBatchAction::assignPlaylist) request.expectedRevision = m_options.expectedRevision;
    if (action() == LocalLibraryBatchAction::deleteFiles) request.operationId = m_operationId;
    request.tracks = batch;
    return request;
}

// Picks the next unhandled songs in order, measuring the request text as it grows. The probe
// itself is not sent: runSteps builds the request from the returned songs, with its own command
// ID.
QList<MusicModel> SelectedSongsBatchTask::fillBatch(const QSet<QString>& handled) const {
    LocalLibraryBatchRequest probe = makeBatchRequest({});
    probe.clientCommandId = QStringLiteral("00000000-0000-0000-0000-000000000000");
    for (const QString& key : m_order) {
        if (m_succeededKeys.contains(key) || handled.contains(key)) continue;
        if (probe.tracks.size() >= kMaxBatchSongs) break;
        probe.tracks.append(m_resolved.value(key));
        // The first song is kept whatever its size, since an empty batch would end the run with
        // the song unsent. From the second on, the song that takes the text over kMaxBatchBytes is
        // left for the next batch.
        if (probe.tracks.size() > 1 && probe.toJsonText().size() > kMaxBatchBytes) {
            probe.tracks.removeLast();
            break;
        }
    }
    return probe.tracks;
}

QCoro::Task<std::optional<LocalLibraryBatchTask::Failure>> SelectedSongsBatchTask::runSteps(const Progress& progress) {
    if (auto failure = checkDevice()) co_return failure;
    if (action() == LocalLibraryBatchAction::assignPlaylist) {
        if (m_options.playlistId.value_or(0) < 1) co_return Failure{QStringLiteral("INVALID_ARGUMENT")};
        if (m_options.expectedRevision.value_or(0) < 1) co_return Failure{QStringLiteral("UNSUPPORTED_VERSION")};
    }
    if (!m_isResolved)
        if (auto failure = co_await resolveSelection()) co_return failure;
    report(progress);

    if (action() == LocalLibraryBatchAction::createPlaylist && !m_options.playlistId) {
        // A create left over from an earlier run is sent again as it was, so its command ID stays
        // the same.
        if (!m_pending) {
            LocalLibraryBatchRequest create;
            create.action = wireValue(LocalLibraryBatchAction::createPlaylist);
            create.clientCommandId = ApiCallHelpers::randomUuidV4();
            if (!m_options.playlistName.isEmpty()) create.playlistName = m_options.playlistName;
            m_pending = create;
        }
        if (auto failure = checkDevice()) co_return failure;
        const auto result = co_await m_options.gateway->submit(*m_pending);
        if (auto failure = checkDevice()) co_return failure;
        if (!result.ok()) co_return Failure{result.error.toString()};
        if (result->success && !result->outcomeUnknown && result->playlistId.value_or(0) > 0) {
            m_options.playlistId = result->playlistId;
            m_pending.reset();
        } else {
            m_lastReason = result->reason;
            // After a definite refusal the next run makes a new create with a new ID; after an
            // unknown outcome the old one is kept.
            if (!result->success && !result->outcomeUnknown) m_pending.reset();
            co_return std::nullopt;
        }
    }

    // Holds the songs answered for in this run, failed ones included, so a failing song isn't sent
    // over and over; the next run starts with an empty set and tries it once more.
    QSet<QString> handled;
    for (;;) {
        if (auto failure = checkDevice()) co_return failure;
        const QList<MusicModel> batch = fillBatch(handled);
        if (!m_pending && batch.isEmpty()) co_return std::nullopt;
        if (!m_pending) m_pending = makeBatchRequest(batch);
        const LocalLibraryBatchRequest request = *m_pending;
        const auto result = co_await m_options.gateway->submit(request);
        if (auto failure = checkDevice()) co_return failure;
        if (!result.ok()) co_return Failure{result.error.toString()};
        const LocalLibraryBatchResponse& receipt = *result;
        if (!receipt.success) {
            m_lastReason = receipt.reason;
            if (!receipt.outcomeUnknown) m_pending.reset();
            co_return std::nullopt;
        }
        if (action() == LocalLibraryBatchAction::assignPlaylist) {
            // With an expected revision of 7, a receipt of 8 is carried into the next batch, while
            // 6 or none fails.
            if (receipt.revisionAfter.value_or(0) < request.expectedRevision.value_or(0))
                co_return Failure{QStringLiteral("Missing playlist revision receipt")};
            if (!receipt.outcomeUnknown) m_options.expectedRevision = receipt.revisionAfter;
        }
        // Each index must occur exactly once. For 3 tracks, outcomes 0, 1, 1 give a set of 2, and
        // 0, 1, 3 stop at the 3, also with 2. Both are refused before a song is marked, as at()
        // below needs valid indexes.
        QSet<qint64> indexes;
        for (const auto& outcome : receipt.outcomes) {
            if (outcome.index < 0 || outcome.index >= request.tracks.size()) break;
            indexes.insert(outcome.index);
        }
        if (receipt.outcomes.size() != request.tracks.size() || indexes.size() != request.tracks.size())
            co_return Failure{QStringLiteral("Incomplete batch outcomes")};
        bool unknown = receipt.outcomeUnknown;
        for (const auto& outcome : receipt.outcomes) {
            const QString key = request.tracks.at(outcome.index).playbackIdentity();
            if (outcome.success) {
                m_succeededKeys.insert(key);
            } else {
                m_lastReason = outcome.reason;
                unknown = unknown || outcome.outcomeUnknown;
            }
            handled.insert(key);
        }
        report(progress);
        // m_pending is kept here, so the next run() repeats this same request instead of building
        // a new batch.
        if (unknown) co_return std::nullopt;
        m_pending.reset();
    }
}

QCoro::Task<> SelectedSongsBatchTask::run(Progress progress) {
    if (m_running) co_return;
    m_running = true;
    m_lastReason.clear();
    if (const auto failure = co_await runSteps(progress)) {
        m_lastReason = failure->text;
        qCWarning(lcLibrary).noquote() << "[LibraryBatch] selected_failed action=" + nameOf(action()) + " reason=" + m_lastReason;
    }
    m_running = false;
}
