/*
 * Looks up stored cover and artist photo paths in a device's music table. getLocalCoverPath()
 * serves one song of the remembered device, while updateMusicListWithLocalPaths() runs
 * lookupArtwork() for each song of a list. The queries read only; textValue() checks the type of
 * what they return.
 */
#include "music_local_paths.h"
#include "database_helper.h"
#include <QSqlError>
#include <QSqlQuery>

namespace {
// A present text column value; null is none; another type is an error.
bool textValue(const QVariant& v, std::optional<QString>* out) {
    // Null counts as a good read and leaves *out untouched, so the caller's optional stays empty.
    if (v.isNull()) return true;
    if (v.typeId() != QMetaType::QString) return false;
    *out = v.toString();
    return true;
}
}  // namespace

MusicLocalPaths::MusicLocalPaths(DatabaseHelper& database, std::function<std::optional<QString>()> rememberedSerial)
    : m_database(database), m_rememberedSerial(std::move(rememberedSerial)) {}

std::optional<QString> MusicLocalPaths::getLocalCoverPath(const QString& name, const QString& path) {
    // An empty function is allowed and counts as no remembered serial.
    const auto serial = m_rememberedSerial ? m_rememberedSerial() : std::nullopt;
    if (!serial || serial->isEmpty()) {
        qDebug().noquote() << "MusicRepository: 无法获取设备SN码";
        return std::nullopt;
    }
    // Every failure below is logged here and becomes none, so the caller cannot tell it from a
    // missing cover.
    auto fail = [](const QString& error) {
        qWarning().noquote() << QStringLiteral("MusicRepository: 查询本地封面路径失败: ") + error;
        return std::nullopt;
    };
    const auto table = DatabaseHelper::quoteTableName(DatabaseHelper::musicTableName(*serial));
    if (!table) return fail(QStringLiteral("table name rejected"));
    QSqlDatabase db = m_database.database();
    QSqlQuery q(db);
    // A table name cannot be bound as a parameter, so it is quoted and placed in the text; name
    // and path are bound.
    if (!q.prepare(QStringLiteral("SELECT localPath FROM %1 WHERE name = ? AND path = ? LIMIT 1").arg(*table)))
        return fail(q.lastError().text());
    q.addBindValue(name);
    q.addBindValue(path);
    if (!q.exec()) return fail(q.lastError().text());
    std::optional<QString> localPath;
    if (q.next() && !textValue(q.value(0), &localPath)) return fail(QStringLiteral("localPath is not text"));
    if (localPath && !localPath->isEmpty()) {
        qDebug().noquote() << QStringLiteral("MusicRepository: 找到本地封面路径: ") + *localPath;
        return localPath;
    }
    qDebug().noquote() << QStringLiteral("MusicRepository: 未找到本地封面路径 (name=") + name + QStringLiteral(", path=") + path
                              + u')';
    return std::nullopt;
}

std::optional<MusicLocalPaths::Artwork> MusicLocalPaths::lookupArtwork(const QString& deviceSn, const QString& name,
                                                                        const QString& path, qint64 trackId) {
    const auto table = DatabaseHelper::quoteTableName(DatabaseHelper::musicTableName(deviceSn));
    if (!table) return std::nullopt;
    QSqlDatabase db = m_database.database();
    QSqlQuery q(db);
    // The answer has three states: true for a row, false for no row, none for a database failure
    // or a value that is not text.
    auto find = [&](bool byTrack, Artwork* found) -> std::optional<bool> {
        if (!q.prepare(QStringLiteral("SELECT localPath, singerPhoto FROM %1 WHERE name = ? AND path = ?%2 LIMIT 1")
                           .arg(*table, byTrack ? QStringLiteral(" AND trackId = ?") : QString())))
            return std::nullopt;
        q.addBindValue(name);
        q.addBindValue(path);
        // Values bind by position, so the track id must come third, matching the condition added
        // at the end of the WHERE clause.
        if (byTrack) q.addBindValue(trackId);
        if (!q.exec()) return std::nullopt;
        if (!q.next()) return false;
        if (!textValue(q.value(0), &found->localPath) || !textValue(q.value(1), &found->singerPhoto)) return std::nullopt;
        return true;
    };
    Artwork artwork;
    auto hit = find(true, &artwork);
    // Comparing with false matches only a search that found no row; a failed one holds no value
    // and is not retried. With trackId 3 and no such row, the second search drops the track
    // condition. With trackId 0 there is no second search.
    if (hit == false && trackId > 0) hit = find(false, &artwork);  // a track of a multi-track file: the file's row
    if (!hit) return std::nullopt;
    return artwork;
}

QList<MusicModel> MusicLocalPaths::updateMusicListWithLocalPaths(const QString& deviceSn, const QList<MusicModel>& songs) {
    QList<MusicModel> updated;
    updated.reserve(songs.size());
    for (const MusicModel& song : songs) {
        const auto artwork = lookupArtwork(deviceSn, song.name, song.path, song.trackId.value_or(0));
        // One failed lookup gives up the whole join, including songs already joined, so the result
        // is never half updated.
        if (!artwork) return songs;
        if (!artwork->localPath && !artwork->singerPhoto) {
            updated.append(song);
            continue;
        }
        MusicModel copy = song;
        // Only a value the table holds replaces the song's own, and each of the two is decided
        // separately.
        if (artwork->localPath) copy.localPath = artwork->localPath;
        if (artwork->singerPhoto) copy.singerPhoto = artwork->singerPhoto;
        updated.append(copy);
    }
    return updated;
}
