#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

enum class NetEaseTrackQualityLevel { master, hifi, hires, lossless, high, standard, vivid, dolby, sky };

struct NetEaseTrackQualityInfo {
    std::optional<NetEaseTrackQualityLevel> level;  // none when nothing names one
    bool hasDolby = false;                          // some quality text of the song names Dolby
    bool operator==(const NetEaseTrackQualityInfo&) const = default;
};

// One quality level and a Dolby flag from the loosely used quality fields of
// an OpenAPI song record (level names, tags, presence keys, bitrate). Pure.
struct APP_EXPORT NetEaseTrackQualityPolicy {
    static NetEaseTrackQualityInfo resolve(const QJsonObject& record);
    // The level's name as cards carry it ("master", "hifi", ...).
    static QString name(NetEaseTrackQualityLevel level);
    static std::optional<NetEaseTrackQualityLevel> fromName(const QString& name);
    // The quality word the badge rules read for a level ("jymaster" for master).
    static QString badgeWord(NetEaseTrackQualityLevel level);
};
