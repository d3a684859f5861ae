#pragma once
#include <optional>
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/library/scan_child_folder.h"
#include <QList>

// One page of the device's listing of a scanned folder. The reader is strict
// about types and answers none; the endpoint answers defaultValue().
struct APP_EXPORT ScanMusicListResponse {
    qint64 code = 0;
    QString message;
    QList<MusicModel> data;
    QList<ScanChildFolder> folders;
    QString nextPageToken;
    bool hasMore = false;

    static std::optional<ScanMusicListResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    static ScanMusicListResponse defaultValue();
    QJsonObject toJson() const;
    bool operator==(const ScanMusicListResponse&) const = default;
};
