/*
 * Answers the app's artwork questions by walking the registered services in registry order and
 * skipping those whose artwork() is null. The registry is held by reference, so it has to outlive
 * this object.
 */
#include "data/services/streaming/streaming_artwork_rules.h"
#include "data/services/streaming/capabilities/streaming_artwork.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"

StreamingArtworkRules::~StreamingArtworkRules() {
    // Clears the global hook only while it still points here; rules installed since then stay in
    // place.
    if (&ArtworkUrlUtils::serviceRules() == this) ArtworkUrlUtils::setServiceRules(nullptr);
}

bool StreamingArtworkRules::prefersDeviceThumbnail(const std::optional<QString>& artwork,
                                                   const std::optional<QString>& thumbnail) const {
    for (StreamingService* service : m_services.services())
        if (const StreamingArtwork* own = service->artwork(); own && own->prefersDeviceThumbnail(artwork, thumbnail))
            return true;
    return false;
}

std::optional<ArtworkRequestHeaders> StreamingArtworkRules::requestHeaders(const std::optional<QString>& url) const {
    // A service that gives no headers does not end the search; the next one is asked.
    for (StreamingService* service : m_services.services())
        if (const StreamingArtwork* own = service->artwork())
            if (auto headers = own->requestHeaders(url)) return headers;
    return std::nullopt;
}

bool StreamingArtworkRules::loadsOwnImage(const QString& url) const {
    for (StreamingService* service : m_services.services())
        if (const StreamingArtwork* own = service->artwork(); own && own->loadsOwnImage(url)) return true;
    return false;
}

QCoro::Task<std::optional<QByteArray>> StreamingArtworkRules::loadOwnImage(QString url) const {
    // The first service to claim the URL has the final word: if its load yields nothing, no other
    // is tried. The URL is taken by value because the coroutine still needs it after the caller's
    // string may be gone.
    for (StreamingService* service : m_services.services())
        if (const StreamingArtwork* own = service->artwork(); own && own->loadsOwnImage(url))
            co_return co_await own->loadOwnImage(url);
    co_return std::nullopt;
}
