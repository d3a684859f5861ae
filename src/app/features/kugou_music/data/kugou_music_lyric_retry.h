#pragma once
#include "app_export.h"
#include "data/services/lyrics/lyric_service.h"
#include <optional>

// Kugou's second lyrics query: when the player finds nothing for a Kugou
// track, it is asked once more under the track's external path.
class APP_EXPORT KugouMusicLyricRetry {
public:
    static inline const QString kExternalPrefix = QStringLiteral("external_com.vessany.kugouhifi:");

    struct FallbackQuery {
        QString musicPath;
        QString remoteSourceId;
        QString songId;
        bool operator==(const FallbackQuery&) const = default;
    };

    // The rule LyricService runs after a "not found".
    static LyricService::RetryRule rule();

    // None, with the reason in `error`, for an undecodable percent escape in an id.
    static std::optional<FallbackQuery> buildFallbackQuery(const QString& musicPath, const QString& remoteSourceId,
                                                           const QString& songId, const QString& sourcePlatform,
                                                           std::optional<int> trackId, QString* error = nullptr);
    static std::optional<QString> extractSongId(const QString& text, QString* error = nullptr);
};
