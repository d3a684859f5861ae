#pragma once
#include "app_export.h"
#include <QString>
#include <QStringList>
#include <optional>

enum class QqMusicPlaybackQualityBadgeType { masterTape, dolby, excellent, sq, hq, standard };

// The quality badge a QQ Music track earns from its quality words. Pure.
class APP_EXPORT QqMusicQualityBadgePolicy {
public:
    // The first text that matches a rule decides.
    static std::optional<QqMusicPlaybackQualityBadgeType> resolve(const QStringList& texts);
    // The badge's own words (a UI literal, shown through the text gate) and its look's name.
    static QString label(QqMusicPlaybackQualityBadgeType type);
    static QString name(QqMusicPlaybackQualityBadgeType type);
};
