#pragma once
#include "app_export.h"
#include "core/media/artwork_url_utils.h"

// NetEase's image CDN: its covers lose to the player's metadata thumbnail
// (the player cannot fetch them reliably), and the CDN serves an image only to
// a browser-like request from its web origin.
struct APP_EXPORT NeteaseArtworkRules {
    // The CDN domain and web origin (NeteaseMusicSettings' image domain and web origin).
    struct Settings {
        QString imageDomain = QStringLiteral("music.126.net");
        QString webOrigin = QStringLiteral("https://music.163.com/");
    };

    static bool isCdnArtwork(const std::optional<QString>& url, const Settings& settings);
    static std::optional<ArtworkRequestHeaders> requestHeaders(const std::optional<QString>& url,
                                                               const Settings& settings);
    // The browser-like headers the CDN asks for, whatever the address.
    static ArtworkRequestHeaders imageHeaders(const Settings& settings);
};
