#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

enum class NetEasePlaybackQualityBadgeType { surround, dolby, master, highDefinition, lossless, exhigh, standard };

// The quality badge a NetEase Cloud Music track earns from its quality words. Pure.
class APP_EXPORT NeteaseQualityBadgePolicy {
public:
    // The first text that matches a rule decides.
    static std::optional<NetEasePlaybackQualityBadgeType> resolve(const QStringList& texts);
    // The badge's own words (a UI literal, shown through the text gate) and its look's name.
    static QString label(NetEasePlaybackQualityBadgeType type);
    static QString name(NetEasePlaybackQualityBadgeType type);
    // The badge of a song card's quality level (its "qualityLevel").
    static std::optional<NetEasePlaybackQualityBadgeType> ofCard(const QJsonObject& card);
};
