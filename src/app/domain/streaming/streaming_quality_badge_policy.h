#pragma once
#include "app_export.h"
#include <QString>
#include <QStringList>
#include <optional>

enum class KugouPlaybackQualityBadgeType { dsd, superMaster, master, hiRes, lossless };
enum class QqMusicPlaybackQualityBadgeType { masterTape, dolby, excellent, sq, hq, standard };
enum class NetEasePlaybackQualityBadgeType { surround, dolby, master, highDefinition, lossless, exhigh, standard };

// The quality badge a streaming service's track earns from whatever quality
// words its now-playing data carries (keys, labels, format names). Pure.
class APP_EXPORT StreamingQualityBadgePolicy {
public:
    // The non-empty texts joined by blanks decide together.
    static std::optional<KugouPlaybackQualityBadgeType> resolveKugouPlaybackQualityBadgeType(const QStringList& values);
    // The first text that matches a rule decides.
    static std::optional<QqMusicPlaybackQualityBadgeType> resolveQqMusicPlaybackQualityBadgeType(const QStringList& texts);
    static std::optional<NetEasePlaybackQualityBadgeType> resolveNetEasePlaybackQualityBadgeType(const QStringList& texts);

    // The badge's own words (UI literals, shown through the text gate).
    static QString label(KugouPlaybackQualityBadgeType type);
    static QString label(QqMusicPlaybackQualityBadgeType type);
    static QString label(NetEasePlaybackQualityBadgeType type);
    static QString name(KugouPlaybackQualityBadgeType type);
    static QString name(QqMusicPlaybackQualityBadgeType type);
    static QString name(NetEasePlaybackQualityBadgeType type);
};
