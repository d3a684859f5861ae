#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"

// One page of the device's song list. Read strictly: a wrong kind anywhere
// makes the reply unreadable and the caller uses defaultValue().
struct APP_EXPORT MusicResponse {
    qint64 code = -1;  // 1: success
    QString message;
    QList<MusicModel> data;
    std::optional<QString> sn;
    std::optional<bool> update;
    std::optional<qint64> dataVersion;
    std::optional<QString> sortType;

    static std::optional<MusicResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    static MusicResponse defaultValue();
    bool operator==(const MusicResponse&) const = default;
};
