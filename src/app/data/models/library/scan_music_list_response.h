#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/library/scan_child_folder.h"
#include <QList>

// One page of the device's listing of a scanned folder. The reader is strict
// about types and throws JsonTypeError; the endpoint answers defaultValue().
struct APP_EXPORT ScanMusicListResponse {
    qint64 code = 0;
    QString message;
    QList<MusicModel> data;
    QList<ScanChildFolder> folders;
    QString nextPageToken;
    bool hasMore = false;

    static ScanMusicListResponse fromJson(const QJsonObject& json);
    static ScanMusicListResponse defaultValue();
    QJsonObject toJson() const;
    bool operator==(const ScanMusicListResponse&) const = default;
};
