// The queries of the cover and artist-photo synchronisation.
#include "data/database/database_helper.h"
#include <QSqlError>
#include <QSqlQuery>
#include "core/log/log_categories.h"

namespace {
std::optional<qint64> mediaSyncScalar(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] media sync count failed:" << q.lastError().text();
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

QString mediaSyncText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Runs one prepared statement per row of values inside one transaction.
bool mediaSyncBatch(QSqlDatabase db, const QString& sql, const QList<QVariantList>& rows) {
    if (!db.transaction()) return false;
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (const QVariantList& values : rows) {
        if (!ok) break;
        for (const QVariant& v : values) q.addBindValue(v);
        ok = q.exec();
    }
    if (ok && db.commit()) return true;
    qCWarning(lcDatabase).noquote() << "[DatabaseHelper] media sync update failed:" << q.lastError().text();
    db.rollback();
    return false;
}
}  // namespace

std::optional<qint64> DatabaseHelper::countSongsMissingCover(const QString& serial) {
    QString table;
    const auto quoted = existingMusicTable(serial, &table);
    if (!quoted) return std::nullopt;
    return mediaSyncScalar(database(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE coverArt IS NOT NULL AND "
                                                      "coverArt != '' AND (localPath IS NULL OR localPath = '')")
                                           .arg(*quoted));
}

std::optional<qint64> DatabaseHelper::countArtistsMissingPhoto(const QString& serial) {
    QString table;
    const auto quoted = existingMusicTable(serial, &table);
    if (!quoted) return std::nullopt;
    return mediaSyncScalar(database(), QStringLiteral("SELECT COUNT(DISTINCT artist) FROM %1 WHERE artist IS NOT NULL "
                                                      "AND artist != '' AND (singerPhoto IS NULL OR singerPhoto = '')")
                                           .arg(*quoted));
}

std::optional<QList<MusicModel>> DatabaseHelper::songsWithCoverArt(const QString& serial) {
    QString table;
    const auto quoted = existingMusicTable(serial, &table);
    if (!quoted) return std::nullopt;
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("SELECT name, title, path, coverArt, localPath FROM %1 "
                               "WHERE coverArt IS NOT NULL AND coverArt != '' ORDER BY rowid")
                    .arg(*quoted))) {
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] songs with covers failed:" << q.lastError().text();
        return std::nullopt;
    }
    QList<MusicModel> songs;
    while (q.next()) {
        MusicModel song;
        song.name = mediaSyncText(q.value(0));
        if (!q.value(1).isNull()) song.title = q.value(1).toString();
        song.path = mediaSyncText(q.value(2));
        song.coverArt = q.value(3).toString();
        if (!q.value(4).isNull()) song.localPath = q.value(4).toString();
        songs.append(song);
    }
    return songs;
}

std::optional<QList<QPair<QString, QString>>> DatabaseHelper::artistPhotoRows(const QString& serial) {
    QString table;
    const auto quoted = existingMusicTable(serial, &table);
    if (!quoted) return std::nullopt;
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("SELECT artist, singerPhoto FROM %1 WHERE artist IS NOT NULL AND artist != '' "
                               "ORDER BY rowid")
                    .arg(*quoted))) {
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] artist photos failed:" << q.lastError().text();
        return std::nullopt;
    }
    QList<QPair<QString, QString>> rows;
    while (q.next()) rows.append({q.value(0).toString(), mediaSyncText(q.value(1))});
    return rows;
}

bool DatabaseHelper::updateLocalCoverPaths(const QString& serial, const QList<LocalCoverUpdate>& updates) {
    QString table;
    const auto quoted = existingMusicTable(serial, &table);
    if (!quoted) return false;
    QList<QVariantList> rows;
    for (const LocalCoverUpdate& u : updates) rows.append({u.localPath, u.name, u.path});
    return mediaSyncBatch(database(), QStringLiteral("UPDATE %1 SET localPath = ? WHERE name = ? AND path = ?").arg(*quoted),
                          rows);
}

bool DatabaseHelper::updateSingerPhotoPaths(const QString& serial, const QList<QPair<QString, QString>>& artistPhotos) {
    QString table;
    const auto quoted = existingMusicTable(serial, &table);
    if (!quoted) return false;
    QList<QVariantList> rows;
    for (const auto& [artist, photo] : artistPhotos) rows.append({photo, artist});
    return mediaSyncBatch(database(), QStringLiteral("UPDATE %1 SET singerPhoto = ? WHERE artist = ?").arg(*quoted), rows);
}
