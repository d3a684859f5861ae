#pragma once
#include "app_export.h"
#include "core/media/artwork_url_utils.h"
#include "core/result/outcome.h"
#include <QString>

// The service's pictures: the address of an entry's artwork at a size.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingArtwork {
public:
    virtual ~StreamingArtwork() = default;
    // `address` as the service's record holds it (it may carry a size template).
    virtual Outcome<QString> artworkUrl(const QString& address, int sizePx) const;

    // --- the player's thumbnails and image requests ---
    // The player's metadata thumbnail shows in place of `artwork` when the
    // service's image host serves the cover poorly; default: the artwork stays.
    virtual bool prefersDeviceThumbnail(const std::optional<QString>& artwork,
                                        const std::optional<QString>& thumbnail) const;
    // The headers the service's image host wants before it serves `url`; none: not its URL.
    virtual std::optional<ArtworkRequestHeaders> requestHeaders(const std::optional<QString>& url) const;
    // The service fetches and keeps its own pictures of `url`; default: it does not.
    virtual bool loadsOwnImage(const QString& url) const;
    virtual QCoro::Task<std::optional<QByteArray>> loadOwnImage(QString url) const;
};
