#pragma once
#include "app_export.h"
#include <QString>
#include <QStringList>
#include <optional>

enum class KugouPlaybackQualityBadgeType { dsd, superMaster, master, hiRes, lossless };

// The quality badge a Kugou track earns from its quality words. Pure.
class APP_EXPORT KugouQualityBadgePolicy {
public:
    // The non-empty texts joined by blanks decide together.
    static std::optional<KugouPlaybackQualityBadgeType> resolve(const QStringList& values);
    // The badge's own words (a UI literal, shown through the text gate) and its look's name.
    static QString label(KugouPlaybackQualityBadgeType type);
    static QString name(KugouPlaybackQualityBadgeType type);
    static std::optional<KugouPlaybackQualityBadgeType> fromName(const QString& name);
    // The name a quality key goes by, whichever spelling the player sends ("FLAC", "lossless"):
    // a UI literal, shown through the text gate; none for a key that is not Kugou's.
    static std::optional<QString> keyName(const QString& key);
    // The picture's width over its height, as the Chinese look draws it.
    static double pictureAspect(KugouPlaybackQualityBadgeType type);
};
