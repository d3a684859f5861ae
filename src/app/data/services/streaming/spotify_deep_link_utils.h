#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <optional>

// Spotify track links only: "spotify:track:<id>" (handed to the player's own
// Spotify app) or an https link of the web player.
class APP_EXPORT SpotifyDeepLinkUtils {
public:
    static const QString kWebPlayerHost;

    static std::optional<QString> supportedTrackUrl(const QString& link);
    static std::optional<QString> trackId(const QString& link);
    static std::optional<QString> firstSupportedTrackUrl(const QList<std::optional<QString>>& links);
};
