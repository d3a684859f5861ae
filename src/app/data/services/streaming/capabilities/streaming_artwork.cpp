/*
 * Holds the fallback answers for a service without artwork support: the address request fails as
 * unavailable, the others say false or none.
 */
#include "data/services/streaming/capabilities/streaming_artwork.h"
#include "data/services/streaming/streaming_unavailable.h"

Outcome<QString> StreamingArtwork::artworkUrl(const QString&, int) const { return StreamingUnavailable::failure(); }

bool StreamingArtwork::prefersDeviceThumbnail(const std::optional<QString>&, const std::optional<QString>&) const {
    return false;
}

std::optional<ArtworkRequestHeaders> StreamingArtwork::requestHeaders(const std::optional<QString>&) const {
    return std::nullopt;
}

bool StreamingArtwork::loadsOwnImage(const QString&) const { return false; }

// A subclass that answers true in loadsOwnImage must override this too, or its picture comes back
// as none.
QCoro::Task<std::optional<QByteArray>> StreamingArtwork::loadOwnImage(QString) const { co_return std::nullopt; }
