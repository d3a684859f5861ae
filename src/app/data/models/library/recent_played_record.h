#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"

// One entry of the device's play history.
struct APP_EXPORT RecentPlayedRecord {
    qint64 recordId = 0;      // the device's record id; for older replies the song id, or 0
    qint64 lastPlayTime = 0;  // as the device reports it; 0 when not given
    MusicModel music;
    bool hasAuthoritativeRecordId = false;  // the page's contract gives every entry its own record id

    struct ReadOptions {
        bool hasAuthoritativeRecordId = false;
        QStringList idKeys;
        bool requireLastPlayTime = false;
        bool requireRecordId = false;
    };
    // None with the format error when the entry cannot serve.
    static std::optional<RecentPlayedRecord> tryFromJson(const QJsonObject& json, const ReadOptions& options,
                                                         QString* error = nullptr);
    // The first key whose value reads as an integer above 0.
    static std::optional<qint64> readPositiveIntOrNull(const QJsonObject& json, const QStringList& keys);

    // "记录:" + id under the authoritative contract, else the older composite key.
    QString stableKey() const;
    RecentPlayedRecord copyWith(const MusicModel& other) const;

    bool operator==(const RecentPlayedRecord&) const = default;
};
