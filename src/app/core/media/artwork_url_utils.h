#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

using ArtworkRequestHeaders = QList<QPair<QByteArray, QByteArray>>;

// The streaming services' say over artwork URLs, asked by every artwork
// surface; the root installs the one over its registry. Defaults: no service
// claims the URL.
class APP_EXPORT ArtworkServiceRules {
public:
    virtual ~ArtworkServiceRules() = default;
    // The player's metadata thumbnail shows in place of `artwork`.
    virtual bool prefersDeviceThumbnail(const std::optional<QString>& artwork,
                                        const std::optional<QString>& thumbnail) const;
    // The headers a service's image host wants before it serves `url`; none: a plain request.
    virtual std::optional<ArtworkRequestHeaders> requestHeaders(const std::optional<QString>& url) const;
    // A service that fetches and keeps its own pictures of `url` (its image
    // host's address rules, its byte cache); default: none does.
    virtual bool loadsOwnImage(const QString& url) const;
    // The bytes of such a picture; none: the cover shows its placeholder.
    virtual QCoro::Task<std::optional<QByteArray>> loadOwnImage(QString url) const;
};

// Rules every artwork surface shares: which URLs are device metadata
// thumbnails, and, through the installed service rules, when the thumbnail
// wins and which headers an image request carries.
class APP_EXPORT ArtworkUrlUtils {
public:
    using Headers = ArtworkRequestHeaders;

    // Null: no service claims any artwork. The caller keeps `rules` alive
    // until it installs another (or null).
    static void setServiceRules(const ArtworkServiceRules* rules);
    static const ArtworkServiceRules& serviceRules();

    static bool isDeviceMetadataArtwork(const std::optional<QString>& url);
    static bool prefersDeviceThumbnail(const std::optional<QString>& artworkUrl,
                                       const std::optional<QString>& thumbnailUrl);
    static std::optional<Headers> imageHeadersFor(const std::optional<QString>& url);
};
