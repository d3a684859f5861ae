#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Rules every artwork surface shares: which URLs are NetEase image-CDN covers
// or device metadata thumbnails, when the thumbnail wins, and the headers the
// NetEase CDN wants before it serves an image.
class APP_EXPORT ArtworkUrlUtils {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Settings of the system: the NetEase image CDN domain and web origin.
    struct Settings {
        QString neteaseImageDomain = QStringLiteral("music.126.net");
        QString neteaseWebOrigin = QStringLiteral("https://music.163.com/");
    };
    static Settings settings();
    static void setSettings(const Settings& settings);

    static bool isNeteaseDirectArtwork(const std::optional<QString>& url);
    static bool isDeviceMetadataArtwork(const std::optional<QString>& url);
    static bool shouldPreferDeviceThumbnailForNetease(const std::optional<QString>& artworkUrl,
                                                      const std::optional<QString>& thumbnailUrl);
    static std::optional<Headers> imageHeadersFor(const std::optional<QString>& url);
};
