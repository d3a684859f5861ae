#include "data/models/library/scan_music_list_response.h"
#include "core/json/json_rules.h"
#include <QJsonArray>

ScanMusicListResponse ScanMusicListResponse::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    ScanMusicListResponse r;
    r.code = requireNumber(json, QStringLiteral("code"));
    r.message = requireText(json, QStringLiteral("message"));
    for (const QJsonObject& row : objectList(json, QStringLiteral("data"), true)) {
        QString error;
        const auto song = MusicModel::tryFromJson(row, &error);
        if (!song) throw JsonTypeError(("song row: " + error).toStdString());
        r.data.append(*song);
    }
    for (const QJsonObject& o : objectList(json, QStringLiteral("folders"))) r.folders.append(ScanChildFolder::fromJson(o));
    r.nextPageToken = optionalText(json, QStringLiteral("nextPageToken")).value_or(QString());
    r.hasMore = optionalBool(json, QStringLiteral("hasMore")).value_or(false);
    return r;
}

ScanMusicListResponse ScanMusicListResponse::defaultValue() {
    ScanMusicListResponse r;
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
