/*
 * Supplies the artist-photo half of a media sync run. collectWork() turns the database rows into a
 * list of artists without a usable file and keeps it in m_work; processBatch() then requests one
 * slice of that list, saves the images and records their paths in the database. photoFile() is the
 * single source of file names, so the search for missing files, the writing and the database
 * update all agree. Nothing marks an artist as done except a non-empty file, so a failed one turns
 * up again at the next collection.
 */
#include "data/services/media_sync/singer_photo_sync_service.h"
#include "data/models/library/singer_photo_response.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/covers_api.h"
#include "data/database/database_helper.h"
#include "core/media/media_image_file.h"
#include "core/media/safe_media_file_name.h"
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include "core/log/log_categories.h"

namespace {
void singerSyncLog(const QString& line) { qCDebug(lcMediaSync).noquote() << QStringLiteral("[SingerPhotoSync] ") + line; }

// The comparison is exact, without trimming or case folding, so a reply must repeat the artist
// name as it was sent.
bool singerRequested(const QList<SingerPhotoSyncService::ArtistEntry>& batch, const QString& artist) {
    for (const auto& entry : batch)
        if (entry.artist == artist) return true;
    return false;
}
}  // namespace

// The profile is filled by position and nearly all of it is strings, so a swapped pair still
// compiles; keep the order of the fields in Profile.
SingerPhotoSyncService::SingerPhotoSyncService(Dependencies deps, QObject* parent)
    : MediaFileSyncService(std::move(deps),
                           Profile{QStringLiteral("/singer_photos"),
                                   QStringLiteral("获取歌手头像目录路径失败: "),
                                   QStringLiteral("创建歌手头像目录: "),
                                   QStringLiteral("歌手头像同步服务已在运行中"),
                                   QStringLiteral("歌手头像同步服务: 发现缺失头像，启动同步"),
                                   QStringLiteral("歌手头像同步服务: 所有头像已存在，无需同步"),
                                   QStringLiteral("检查歌手头像同步需求失败: "),
                                   QStringLiteral("开始处理表 "),
                                   QStringLiteral(" 的歌手头像同步"),
                                   QStringLiteral("没有需要同步的歌手头像"),
                                   QStringLiteral("歌手头像同步: 限制处理 "),
                                   QStringLiteral(" 位（防止 OOM）"),
                                   QStringLiteral(" 位歌手"),
                                   QStringLiteral("歌手头像同步完成"),
                                   QStringLiteral("歌手头像同步过程出错: "),
                                   QStringLiteral("歌手头像同步服务已停止"),
                                   kMaxArtists,
                                   kBatchSize},
                           parent) {}

// Without a folder this yields a path directly under the root, so callers make sure that folder()
// is set first.
QString SingerPhotoSyncService::photoFile(const QString& artist) const {
    return folder().value_or(QString()) + u'/' + safeMediaFileName(QStringLiteral("singer_"), artist);
}

std::optional<QList<SingerPhotoSyncService::ArtistEntry>> SingerPhotoSyncService::artistsNeedingSync() {
    // No folder gives an empty list, not a failure, so startSync() finds no work and launches no
    // run.
    if (!folder()) return QList<ArtistEntry>();
    const auto rows = m_deps.database->artistPhotoRows(serial().value_or(QString()));
    if (!rows) {
        singerSyncLog(QStringLiteral("获取需要同步的歌手列表失败: query failed"));
        return std::nullopt;
    }
    singerSyncLog(QStringLiteral("数据库中有歌手信息的记录数: ") + QString::number(rows->size()));
    QList<ArtistEntry> artists;
    // Maps an artist to its position in the list, which keeps the order of the rows while merging
    // duplicates.
    QHash<QString, qsizetype> index;
    for (const auto& [artist, photo] : *rows) {
        const auto it = index.constFind(artist);
        if (it == index.cend()) {
            index.insert(artist, artists.size());
            artists.append({artist, photo});
        } else if (artists[*it].photoPath.isEmpty()) {
            // The first non-empty path wins: rows (A, empty), (A, p1) and (A, p2) become the
            // single entry (A, p1).
            artists[*it].photoPath = photo;
        }
    }
    QList<ArtistEntry> needed;
    for (const ArtistEntry& entry : artists) {
        const QFileInfo file(photoFile(entry.artist));
        // An empty file counts as missing; otherwise a photo that was once written with no content
        // would never be fetched again.
        if (file.exists() && file.size() > 0) {
            singerSyncLog(entry.artist + QStringLiteral(": 已有有效的头像文件"));
            continue;
        }
        singerSyncLog(entry.artist + (file.exists() ? QStringLiteral(": 头像文件为空，需要重新同步")
                                                    : QStringLiteral(": 头像文件不存在，需要同步")));
        needed.append(entry);
    }
    singerSyncLog(QStringLiteral("找到 ") + QString::number(needed.size()) + QStringLiteral(" 位歌手需要同步头像"));
    return needed;
}

std::optional<int> SingerPhotoSyncService::collectWork() {
    auto artists = artistsNeedingSync();
    // The list is replaced even when the query failed, so no entries of an earlier serial stay
    // behind for processBatch().
    m_work = artists.value_or(QList<ArtistEntry>());
    if (!artists) return std::nullopt;
    return int(m_work.size());
}

QCoro::Task<> SingerPhotoSyncService::processBatch(int from, int to) {
    // The slice is copied before the wait, because a stop followed by a new start may replace
    // m_work while the answer is pending.
    const QList<ArtistEntry> batch = m_work.mid(from, to - from);
    const QString batchSerial = serial().value_or(QString());  // stopSync() clears it; this batch still finishes
    QList<QPair<QString, QString>> entries;
    // An artist without a known photo path is sent with its name in place of the path.
    for (const ArtistEntry& entry : batch)
        entries.append({entry.artist, entry.photoPath.isEmpty() ? entry.artist : entry.photoPath});
    QPointer<SingerPhotoSyncService> self(this);
    const ApiResult<SingerPhotoResponse> answer = co_await m_deps.covers->getSingerPhotos(entries);
    // The order matters: self must be tested before sameDeviceAsRunStart() reads members. An
    // answer for a changed device or a cancelled request is dropped without a log line.
    if (!self || !sameDeviceAsRunStart() || answer.error.kind == ApiError::Kind::Cancelled) co_return;
    // A failed request reads as the device's own failure answer, so it is logged the same way.
    const SingerPhotoResponse reply = answer.valueOr(SingerPhotoResponse::defaultValue());
    if (reply.code != 1) {
        singerSyncLog(QStringLiteral("获取歌手头像失败: ") + reply.message);
        // Only this batch is given up; run() carries on with the next one after its pause.
        co_return;
    }
    const QList<SingerPhotoItem>& photos = reply.data;
    if (!folder()) {
        singerSyncLog(QStringLiteral("歌手头像目录路径未初始化"));
        co_return;
    }
    saveSingerPhotos(photos, batch);  // files first, so the update below finds them

    QList<QPair<QString, QString>> updates;
    QSet<QString> seen;
    for (const SingerPhotoItem& photo : photos) {
        const QString& artist = photo.artistName;
        // Names outside the batch are ignored, and a name repeated in the reply gives one database
        // update.
        if (artist.isEmpty() || !singerRequested(batch, artist) || seen.contains(artist)) continue;
        seen.insert(artist);
        const QString file = photoFile(artist);
        // The save reports its failures only to the log, so the file itself is checked here; a
        // path is not recorded when nothing is there.
        if (!QFileInfo::exists(file)) {
            singerSyncLog(QStringLiteral("警告: 歌手头像文件不存在，跳过更新: ") + file);
            continue;
        }
        updates.append({artist, file});
        singerSyncLog(QStringLiteral("更新歌手头像路径: ") + artist + QStringLiteral(" -> ") + file);
    }
    // The serial saved before the wait is used, since serial() may be empty or belong to a newer
    // run by now. With no updates the database is not touched.
    if (!updates.isEmpty() && !m_deps.database->updateSingerPhotoPaths(batchSerial, updates)) {
        singerSyncLog(QStringLiteral("处理批次歌手数据失败: database update failed"));
        co_return;
    }
    singerSyncLog(QStringLiteral("批次歌手头像路径更新完成"));
}

// Only artists this batch asked for are written: the reply names files, and a
// device must not be able to fill the folder with names nobody requested.
void SingerPhotoSyncService::saveSingerPhotos(const QList<SingerPhotoItem>& photos, const QList<ArtistEntry>& batch) {
    for (const SingerPhotoItem& photo : photos) {
        const QString& artist = photo.artistName;
        const QString content = photo.coverContent.value_or(QString());
        // Entries without content are skipped, which leaves a file already on disk as it is.
        if (artist.isEmpty() || content.isEmpty() || !singerRequested(batch, artist)) continue;
        const QString file = photoFile(artist);
        QString error;
        // A failed write is logged and the loop goes on, so one bad image does not cost the batch
        // its other photos.
        if (writeBase64ImageFile(file, content, &error))
            singerSyncLog(QStringLiteral("保存歌手头像成功: ") + artist + QStringLiteral(" -> ") + file);
        else
            singerSyncLog(QStringLiteral("保存歌手头像失败 - ") + artist + QStringLiteral(": ") + error);
    }
}
#include "moc_singer_photo_sync_service.cpp"
