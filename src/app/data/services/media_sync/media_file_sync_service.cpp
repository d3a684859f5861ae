/*
 * Drives one background sync run. startSync() settles the folder, stores the serial, counts the
 * work and launches run(), which collects the work again and hands it to the subclass in slices.
 * m_syncing keeps a second run from starting, and m_runGeneration lets a suspended run notice that
 * it was stopped or replaced. collectWork() reads the serial, so m_serial is set before it is
 * called.
 */
#include "data/services/media_sync/media_file_sync_service.h"
#include "data/services/device_api/api_service.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "data/database/database_helper.h"
#include "data/services/media_sync/media_storage_location.h"
#include <QDir>
#include <QPointer>
#include <exception>
#include "core/log/log_categories.h"

namespace {
void mediaSyncLog(const QString& line) { qCDebug(lcMediaSync).noquote() << QStringLiteral("[MediaFileSync] ") + line; }
}  // namespace

MediaFileSyncService::MediaFileSyncService(Dependencies deps, Profile profile, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_profile(std::move(profile)) {
}

// Without an API service this is false, so a subclass that asks it before writing then writes
// nothing.
bool MediaFileSyncService::sameDeviceAsRunStart() const {
    return m_deps.api && m_deps.api->deviceEndpointGeneration() == m_runEndpointGeneration;
}

void MediaFileSyncService::resolveFolder() {
    const auto location = MediaStorageLocation::resolve(m_deps.paths, m_deps.storageBase);
    if (!location) {
        mediaSyncLog(m_profile.folderFailure + QStringLiteral("no storage directory"));
        return;
    }
    const QString path = location->base + m_profile.folderName;
    mediaSyncLog((location->external ? QStringLiteral("使用外部存储目录: ") : QStringLiteral("使用内部存储目录: ")) + path);
    if (!QDir(path).exists()) {
        if (!QDir().mkpath(path)) {
            mediaSyncLog(m_profile.folderFailure + QStringLiteral("cannot create ") + path);
            return;
        }
        mediaSyncLog(m_profile.folderCreated + path);
    }
    m_folder = QDir::cleanPath(path);
}

QCoro::Task<> MediaFileSyncService::startSync(QString serial) {
    if (m_syncing) {
        mediaSyncLog(m_profile.alreadyRunning);
        co_return;
    }
    resolveFolder();
    m_serial = serial;
    // A failed query counts as possible work: the run collects again, and a second failure reads
    // as 0 and ends it.
    const std::optional<int> work = collectWork();
    if (!work) mediaSyncLog(m_profile.checkFailure + QStringLiteral("query failed"));
    const bool needed = !work || *work > 0;
    if (!needed) {
        mediaSyncLog(m_profile.noWork);
        co_return;
    }
    mediaSyncLog(m_profile.foundWork);
    m_syncing = true;
    m_runEndpointGeneration = m_deps.api ? m_deps.api->deviceEndpointGeneration() : 0;
    // Runs on; it checks its generation after every wait.
    Async::startDetached(run(++m_runGeneration), "media file sync run");
}

void MediaFileSyncService::stopSync() {
    m_syncing = false;
    m_serial.reset();
    // m_syncing alone would not end a run that sleeps through a stop and a quick restart, because
    // the flag is true again by then; the changed number does.
    ++m_runGeneration;
    mediaSyncLog(m_profile.stopped);
}

QCoro::Task<> MediaFileSyncService::run(quint64 generation) {
    QPointer<MediaFileSyncService> self(this);
    mediaSyncLog(m_profile.runStart + DatabaseHelper::musicTableName(m_serial.value_or(QString())) +
                 m_profile.runStartSuffix);
    const int found = collectWork().value_or(0);
    if (found == 0) {
        mediaSyncLog(m_profile.nothingToDo);
        stopSync();
        co_return;
    }
    const int kept = std::min(found, m_profile.limit);
    if (found > kept)
        mediaSyncLog(m_profile.limitPrefix + QString::number(kept) + u'/' + QString::number(found) +
                     m_profile.limitSuffix);
    // With 120 found, a limit of 50 and batches of 20, the slices are [0, 20), [20, 40) and [40,
    // 50). batchSize must be positive or the loop never advances.
    for (int from = 0; from < kept && isCurrentRun(generation); from += m_profile.batchSize) {
        const int to = std::min(from + m_profile.batchSize, kept);
        mediaSyncLog(QStringLiteral("处理第 ") + QString::number(from + 1) + QStringLiteral(" 到 ") +
                     QString::number(to) + m_profile.batchSuffix);
        co_await processBatch(from, to);
        // The service may be destroyed during a wait, so no member, not even the loop condition,
        // may be touched before this check.
        if (!self) co_return;
        co_await m_deps.clock.sleep(kBatchPauseMs);
        if (!self) co_return;
    }
    if (!isCurrentRun(generation)) co_return;  // stopped, or a newer run owns the service
    mediaSyncLog(m_profile.completed);
    onCompleted();
    stopSync();
}
#include "moc_media_file_sync_service.cpp"
