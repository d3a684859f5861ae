/*
 * Gates and launches the two media sync services for a device. startSmartSync() first consults and
 * updates the table of recent starts, then runs the same check twice, once for covers and once for
 * photos, and starts just the services whose check found rows. stopAllSync() stops both services
 * but leaves the start times alone, so a stop does not reopen the interval.
 */
#include "data/services/media_sync/media_sync_manager.h"
#include "core/async/clock.h"
#include "data/services/media_sync/cover_sync_service.h"
#include "data/database/database_helper.h"
#include "data/services/media_sync/singer_photo_sync_service.h"
#include "core/log/log_categories.h"

namespace {
void mediaManagerLog(const QString& line) { qCDebug(lcMediaSync).noquote() << QStringLiteral("[MediaSyncManager] ") + line; }

// One of the two checks: whether the table has rows still missing a file.
bool mediaSyncNeeded(bool tableExists, const QString& table, const std::function<std::optional<qint64>()>& count,
                     const QString& missingTable, const QString& countLine, const QString& failureLine) {
    // A missing table and a failed count both answer false: this check starts a service only on a
    // known positive count.
    if (!tableExists) {
        mediaManagerLog(missingTable + table);
        return false;
    }
    const std::optional<qint64> n = count();
    if (!n) {
        mediaManagerLog(failureLine + QStringLiteral("query failed"));
        return false;
    }
    mediaManagerLog(countLine + QString::number(*n));
    return *n > 0;
}
}  // namespace

MediaSyncManager::MediaSyncManager(Dependencies deps) : m_deps(deps) {
}

// Keeps the table at kMaxRememberedSerials entries at most. A serial already present is just
// updated; a new one arriving at 64 entries first clears the expired starts, then, if that freed
// nothing, evicts the oldest.
void MediaSyncManager::rememberStart(const QString& serial, qint64 now) {
    if (!m_lastStartMs.contains(serial) && m_lastStartMs.size() >= kMaxRememberedSerials) {
        // Exactly the entries that no longer block a start are dropped, so forgetting them changes
        // no decision.
        for (auto it = m_lastStartMs.begin(); it != m_lastStartMs.end();)
            it = now - it.value() >= kMinStartIntervalMs ? m_lastStartMs.erase(it) : std::next(it);
        if (m_lastStartMs.size() >= kMaxRememberedSerials) {
            auto oldest = m_lastStartMs.begin();
            for (auto it = m_lastStartMs.begin(); it != m_lastStartMs.end(); ++it)
                if (it.value() < oldest.value()) oldest = it;
            // The evicted serial may be started again before its interval is over.
            m_lastStartMs.erase(oldest);
        }
    }
    m_lastStartMs.insert(serial, now);
}

QCoro::Task<> MediaSyncManager::startSmartSync(QString serial) {
    const qint64 now = m_deps.clock.nowMs();
    // A refused call does not move the stored time, so the interval runs from the last accepted
    // start: after a start at minute 0, a call at minute 59 returns here and one at minute 60 goes
    // through.
    if (const auto it = m_lastStartMs.constFind(serial);
        it != m_lastStartMs.cend() && now - it.value() < kMinStartIntervalMs)
        co_return;
    rememberStart(serial, now);  // before the checks: a failed check counts as a start too

    DatabaseHelper& db = *m_deps.database;
    const QString table = DatabaseHelper::musicTableName(serial);
    const bool exists = db.tableExists(table);
    const bool covers = mediaSyncNeeded(
        exists, table, [&] { return db.countSongsMissingCover(serial); },
        QStringLiteral("数据表不存在，跳过封面同步检查: "), QStringLiteral("需要同步封面的歌曲数: "),
        QStringLiteral("检查封面同步需求失败: "));
    const bool photos = mediaSyncNeeded(
        exists, table, [&] { return db.countArtistsMissingPhoto(serial); },
        QStringLiteral("数据表不存在，跳过歌手头像同步检查: "), QStringLiteral("需要同步头像的歌手数: "),
        QStringLiteral("检查歌手头像同步需求失败: "));
    mediaManagerLog(QStringLiteral("封面同步需求: ") + (covers ? QStringLiteral("true") : QStringLiteral("false")) +
                    QStringLiteral(", 头像同步需求: ") + (photos ? QStringLiteral("true") : QStringLiteral("false")));
    if (covers) {
        mediaManagerLog(QStringLiteral("启动封面同步服务"));
        // The returned task is dropped because startSync() never suspends: it has already decided,
        // and the run it launches is detached.
        m_deps.covers->startSync(serial);
    }
    if (photos) {
        mediaManagerLog(QStringLiteral("启动歌手头像同步服务"));
        m_deps.photos->startSync(serial);
    }
    if (!covers && !photos) mediaManagerLog(QStringLiteral("所有媒体文件已同步，无需启动同步服务"));
}

void MediaSyncManager::stopAllSync() {
    mediaManagerLog(QStringLiteral("停止所有同步服务"));
    m_deps.covers->stopSync();
    m_deps.photos->stopSync();
}
