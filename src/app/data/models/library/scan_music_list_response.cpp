/*
 * Reads and writes one page of a folder listing, songs and sub-folders together. A single strict
 * reader collects the failures of all fields, and its result decides what tryFromJson returns.
 */
#include "data/models/library/scan_music_list_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<ScanMusicListResponse> ScanMusicListResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    ScanMusicListResponse r;
    r.code = s.requiredNumber(QStringLiteral("code"));
    r.message = s.requiredText(QStringLiteral("message"));
    const QList<QJsonObject> rows = s.objectList(QStringLiteral("data"), true);
    r.data.reserve(rows.size());
    for (const QJsonObject& row : rows) {
        QString rowError;
        const auto song = MusicModel::tryFromJson(row, &rowError);
        if (!song) {
            // The prefix tells a bad song apart from a bad field of the page. The loop ends here,
            // but the fields below are still read before the reader gives its result.
            s.fail(QStringLiteral("song row: ") + rowError);
            break;
        }
        r.data.append(*song);
    }
    r.folders = s.rows<ScanChildFolder>(QStringLiteral("folders"));
    // A reply without paging keys reads as the last page: empty token, no more rows.
    r.nextPageToken = s.optionalText(QStringLiteral("nextPageToken")).value_or(QString());
    r.hasMore = s.optionalFlag(QStringLiteral("hasMore")).value_or(false);
    return s.result(std::move(r), error);
}

ScanMusicListResponse ScanMusicListResponse::defaultValue() {
    ScanMusicListResponse r;
    // Set explicitly, since a fresh record starts with code 0.
    r.code = -1;
    r.message = QStringLiteral("获取音乐列表失败");
    return r;
}

QJsonObject ScanMusicListResponse::toJson() const {
    QJsonArray folderRows;
    for (const auto& f : folders) folderRows.append(f.toJson());
    QJsonArray songRows;
    for (const auto& song : data) songRows.append(song.toJson());
    return {{QStringLiteral("code"), code}, {QStringLiteral("message"), message},
            {QStringLiteral("data"), songRows}, {QStringLiteral("folders"), folderRows},
            {QStringLiteral("nextPageToken"), nextPageToken}, {QStringLiteral("hasMore"), hasMore}};
}
