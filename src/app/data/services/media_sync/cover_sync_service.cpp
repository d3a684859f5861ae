/*
 * Finds songs whose cover file is missing or unusable, asks the device for the images batch by
 * batch, and records where each was stored. collectWork() fills m_work from the database, and
 * processBatch() takes a slice of it through request, pairing, saving and row update. Saving comes
 * before the row update, because a path is recorded only once its file exists. The request title
 * and the cover path tie the steps together: they form the request, identify the reply and give
 * the file its name.
 */
#include "data/services/media_sync/cover_sync_service.h"
#include "data/models/library/cover_response.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/covers_api.h"
#include "core/media/media_image_file.h"
#include "data/services/media_sync/media_storage_location.h"
#include "core/media/safe_media_file_name.h"
#include <QSet>
#include "data/database/database_helper.h"
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include "core/log/log_categories.h"

namespace {
void coverSyncLog(const QString& line) { qCDebug(lcMediaSync).noquote() << QStringLiteral("[CoverSync] ") + line; }

const QString kCoverSaveTag = QStringLiteral("[ApiService] ");

// The title a song is asked for by, which the device echoes as the cover's name.
QString coverRequestTitle(const MusicModel& song) {
    // An absent title and an empty one both fall back to the name. Request, pairing and file
    // naming go through this choice, so a change here has to hold for the three together.
    return song.title && !song.title->isEmpty() ? *song.title : song.name;
}
}  // namespace

CoverSyncService::CoverSyncService(Dependencies deps, QObject* parent)
    : MediaFileSyncService(std::move(deps),
                           Profile{QStringLiteral("/covers"),
                                   QStringLiteral("获取封面目录路径失败: "),
                                   QStringLiteral("创建封面目录: "),
                                   QStringLiteral("封面同步服务已在运行中"),
                                   QStringLiteral("封面同步服务: 发现缺失封面，启动同步"),
                                   QStringLiteral("封面同步服务: 所有封面已存在，无需同步"),
                                   QStringLiteral("检查同步需求失败: "),
                                   QStringLiteral("开始处理表 "),
                                   QStringLiteral(" 的封面同步"),
                                   QStringLiteral("没有需要同步的封面"),
                                   QStringLiteral("封面同步: 限制处理 "),
                                   QStringLiteral(" 条（防止 OOM）"),
                                   QStringLiteral(" 条数据"),
                                   QStringLiteral("封面同步完成"),
                                   QStringLiteral("封面同步过程出错: "),
                                   QStringLiteral("封面同步服务已停止"),
                                   kMaxSongs,
                                   kBatchSize},
                           parent) {}

// A true verdict puts the song in the work list. The image itself is not opened: a non-empty file
// in the right folder counts as valid.
bool CoverSyncService::needsSync(const MusicModel& track) const {
    auto verdict = [&track](const char* reason, bool needed) {
        coverSyncLog(track.name + QString::fromUtf8(reason));
        return needed;
    };
    const QString local = track.localPath.value_or(QString());
    if (local.isEmpty()) return verdict(": 没有本地路径，需要同步", true);
    const QFileInfo file(local);
    if (!file.exists()) return verdict(": 本地文件不存在，需要重新同步", true);
    if (file.size() == 0) return verdict(": 本地文件为空，需要重新同步", true);
    // The added slash makes the match stop at a whole segment: with the folder /data/covers, the
    // file /data/covers_old/a.jpg does not pass as inside it. While no folder is known the test is
    // skipped, and an existing non-empty file is accepted wherever it lies.
    if (folder() && !QDir::cleanPath(local).startsWith(*folder() + u'/'))
        return verdict(": 本地路径不在当前封面目录，需要重新同步", true);
    return verdict(": 已有有效的本地封面文件", false);
}

std::optional<QList<MusicModel>> CoverSyncService::musicsNeedingSync() {
    const auto rows = m_deps.database->songsWithCoverArt(serial().value_or(QString()));
    if (!rows) {
        coverSyncLog(QStringLiteral("获取需要同步的音乐列表失败: query failed"));
        return std::nullopt;
    }
    coverSyncLog(QStringLiteral("数据库中有封面路径的记录总数: ") + QString::number(rows->size()));
    QList<MusicModel> needed;
    for (const MusicModel& song : *rows)
        if (needsSync(song)) needed.append(song);
    coverSyncLog(QStringLiteral("找到 ") + QString::number(needed.size()) + QStringLiteral(" 条需要同步的数据"));
    return needed;
}

// m_work is replaced even when the query fails, so a list left from an earlier run is not
// processed by mistake. A failure gives nullopt, which stays distinct from 0 songs to fetch.
std::optional<int> CoverSyncService::collectWork() {
    auto songs = musicsNeedingSync();
    m_work = songs.value_or(QList<MusicModel>());
    if (!songs) return std::nullopt;
    return int(m_work.size());
}

// The range includes from but not to: 5 and 10 take the five songs at indexes 5 to 9.
QCoro::Task<> CoverSyncService::processBatch(int from, int to) {
    // A copy, because the reply has to be paired with the songs that were asked for, even if
    // m_work is refilled during the wait.
    const QList<MusicModel> batch = m_work.mid(from, to - from);
    const QString batchSerial = serial().value_or(QString());  // stopSync() clears it; this batch still finishes
    QList<QPair<QString, QString>> entries;
    for (const MusicModel& song : batch) entries.append({coverRequestTitle(song), song.coverArt.value_or(QString())});
    // The service can be destroyed while the request is out, so no member may be touched after the
    // wait until this pointer has been checked.
    QPointer<CoverSyncService> self(this);
    const ApiResult<CoverResponse> answer = co_await m_deps.covers->getMusicCoversAlternative(entries);
    if (!self) co_return;
    // A failed request reads as the device's own failure answer, so it is logged the same way.
    const CoverResponse reply = answer.valueOr(CoverResponse::defaultValue());
    const bool answered = reply.code == 1;
    const QList<PairedCover> paired = answered ? pairCovers(batch, reply.data) : QList<PairedCover>();
    if (!paired.isEmpty()) {
        // The entries are built from the paired songs rather than from the reply, so
        // saveCoverImages() derives the file name that updateLocalPaths() looks for, even when the
        // device echoed another name.
        QJsonArray files;
        for (const PairedCover& p : paired)
            files.append(QJsonObject{{QStringLiteral("songName"), coverRequestTitle(p.song)},
                                     {QStringLiteral("path"), p.song.coverArt.value_or(QString())},
                                     {QStringLiteral("coverContent"), p.content}});
        saveCoverImages(files);
    }
    if (!sameDeviceAsRunStart()) co_return;  // answers of another device are not written
    if (!answered) {
        coverSyncLog(QStringLiteral("获取封面失败: ") + reply.message);
        co_return;
    }
    updateLocalPaths(batchSerial, paired);
}

// A returned cover belongs to the songs asked for under its name and cover
// path, wherever it stands in the reply: a device that skips a song must not
// shift every later cover onto the wrong row. A device that answers every
// song but echoes no name, or another one, answers in request order.
QList<CoverSyncService::PairedCover> CoverSyncService::pairCovers(const QList<MusicModel>& batch,
                                                                  const QList<CoverItem>& covers) {
    QList<PairedCover> byName;
    bool allNamed = true;
    for (const CoverItem& cover : covers) {
        const QString& name = cover.songName;
        const QString coverPath = cover.path.value_or(QString());
        const QString& content = cover.coverContent;
        bool found = false;
        // The search goes on after a match: two rows with the same title and cover path both get
        // the picture.
        for (const MusicModel& song : batch) {
            if (name.isEmpty() || coverRequestTitle(song) != name || song.coverArt.value_or(QString()) != coverPath)
                continue;
            byName.append({song, content});
            found = true;
        }
        allNamed = allNamed && found;
    }
    // Position decides only when some cover matched no song and the counts agree. With 5 songs and
    // 4 covers, one of them unnamed, the matches by name are kept and the unnamed cover is
    // dropped; with 5 covers, the matches by name are discarded and the whole batch is paired by
    // index.
    if (allNamed || covers.size() != batch.size()) return byName;
    QList<PairedCover> byPosition;
    for (qsizetype i = 0; i < batch.size(); ++i)
        byPosition.append({batch[i], covers.at(i).coverContent});
    return byPosition;
}

void CoverSyncService::updateLocalPaths(const QString& batchSerial, const QList<PairedCover>& paired) {
    if (!folder()) {
        coverSyncLog(QStringLiteral("封面目录路径未初始化"));
        return;
    }
    QList<DatabaseHelper::LocalCoverUpdate> updates;
    for (const PairedCover& p : paired) {
        const QString file = *folder() + u'/' + coverFileName(coverRequestTitle(p.song), p.song.coverArt.value_or(QString()));
        // A cover that could not be written may have no file. Its row then stays as it is, so
        // needsSync() can pick the song again in a later run.
        if (!QFileInfo::exists(file)) {
            coverSyncLog(QStringLiteral("警告: 文件不存在，跳过更新: ") + file);
            continue;
        }
        updates.append({p.song.name, p.song.path, file});
        coverSyncLog(QStringLiteral("更新本地路径: ") + p.song.name + QStringLiteral(" -> ") + file);
    }
    if (!updates.isEmpty() && !m_deps.database->updateLocalCoverPaths(batchSerial, updates)) {
        coverSyncLog(QStringLiteral("处理批次数据失败: database update failed"));
        return;
    }
    coverSyncLog(QStringLiteral("批次数据本地路径更新完成"));
    emit batchUpdated();
}

// Both callers here pass the song's cover path as songPath. They must agree on title and path, or
// the update would look for a file name that was not saved.
QString CoverSyncService::coverFileName(const QString& songName, const QString& songPath) {
    return safeMediaFileName(QStringLiteral("cover_"), songName, songPath);
}

// Failures are handled per item: one that cannot be written is logged and left out of the count,
// and the rest go on. Without a usable folder the result is 0.
int CoverSyncService::saveCoverImages(const QJsonArray& items) {
    const auto location = MediaStorageLocation::resolve(m_deps.paths, m_deps.storageBase);
    if (!location) {
        qCDebug(lcMediaSync).noquote() << kCoverSaveTag + QStringLiteral("保存封面图片过程出错: no storage directory");
        return 0;
    }
    const QString directory = location->base + QStringLiteral("/covers");
    qCDebug(lcMediaSync).noquote() << kCoverSaveTag +
                              (location->external ? QStringLiteral("尝试使用外部存储目录: ")
                                                  : QStringLiteral("使用内部存储目录: ")) +
                              directory;
    if (!QDir(directory).exists()) {
        if (!QDir().mkpath(directory)) {
            qCDebug(lcMediaSync).noquote() << kCoverSaveTag + QStringLiteral("保存封面图片过程出错: cannot create ") + directory;
            return 0;
        }
        qCDebug(lcMediaSync).noquote() << kCoverSaveTag + QStringLiteral("创建封面目录: ") + directory;
    }
    qCDebug(lcMediaSync).noquote() << kCoverSaveTag + QStringLiteral("封面保存路径: ") + directory;

    // A set of file names rather than a counter: two songs sharing title and cover path write the
    // same file twice and count as 1.
    QSet<QString> saved;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const QString name = item.value(QStringLiteral("songName")).toString();
        const QString content = item.value(QStringLiteral("coverContent")).toString();
        if (name.isEmpty() || content.isEmpty()) continue;
        const QString file = directory + u'/' + coverFileName(name, item.value(QStringLiteral("path")).toString());
        QString error;
        if (!writeBase64ImageFile(file, content, &error)) {
            qCDebug(lcMediaSync).noquote() << kCoverSaveTag + QStringLiteral("保存封面图片失败 - ") + name +
                                      QStringLiteral(": ") + error;
            continue;
        }
        qCDebug(lcMediaSync).noquote() << kCoverSaveTag + QStringLiteral("保存封面图片成功: ") + file;
        saved.insert(file);
    }
    qCDebug(lcMediaSync).noquote() << kCoverSaveTag + QStringLiteral("所有封面图片保存完成，共 ") +
                              QString::number(saved.size()) + QStringLiteral(" 个");
    return int(saved.size());
}

#include "moc_cover_sync_service.cpp"
