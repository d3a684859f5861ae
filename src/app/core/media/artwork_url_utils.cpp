/*
 * Answers artwork questions through one process-wide rules object. setServiceRules stores a plain
 * pointer without a lock, so install rules while no other thread is asking; serviceRules falls
 * back to the base class, whose answers claim nothing. The URL helpers ask through serviceRules
 * and so never see null.
 */
#include "core/media/artwork_url_utils.h"
#include <QUrl>

namespace {
// Returns a reference to the pointer itself, so the setter can assign through it.
const ArtworkServiceRules*& installedArtworkRules() {
    static const ArtworkServiceRules* rules = nullptr;
    return rules;
}
}  // namespace

bool ArtworkServiceRules::prefersDeviceThumbnail(const std::optional<QString>&, const std::optional<QString>&) const {
    return false;
}

std::optional<ArtworkRequestHeaders> ArtworkServiceRules::requestHeaders(const std::optional<QString>&) const {
    return std::nullopt;
}

bool ArtworkServiceRules::loadsOwnImage(const QString&) const { return false; }

QCoro::Task<std::optional<QByteArray>> ArtworkServiceRules::loadOwnImage(QString) const { co_return std::nullopt; }

void ArtworkUrlUtils::setServiceRules(const ArtworkServiceRules* rules) { installedArtworkRules() = rules; }

const ArtworkServiceRules& ArtworkUrlUtils::serviceRules() {
    // Static, so the returned reference outlives the call.
    static const ArtworkServiceRules none;
    const ArtworkServiceRules* rules = installedArtworkRules();
    return rules ? *rules : none;
}

bool ArtworkUrlUtils::isDeviceMetadataArtwork(const std::optional<QString>& url) {
    if (!url) return false;
    const QString trimmed = url->trimmed();
    if (trimmed.isEmpty()) return false;
    // Strict mode rejects a malformed URL instead of repairing it.
    const QUrl parsed(trimmed, QUrl::StrictMode);
    if (!parsed.isValid()) return false;
    const QString scheme = parsed.scheme().toLower();
    // Only the path is searched, so the same text in a query does not count.
    return (scheme == u"http" || scheme == u"https") &&
           parsed.path().contains(QLatin1String("/media/metadata/art_cover/"));
}

bool ArtworkUrlUtils::prefersDeviceThumbnail(const std::optional<QString>& artworkUrl,
                                             const std::optional<QString>& thumbnailUrl) {
    // The rules are asked only once the thumbnail is known to be device artwork.
    return isDeviceMetadataArtwork(thumbnailUrl) && serviceRules().prefersDeviceThumbnail(artworkUrl, thumbnailUrl);
}

std::optional<ArtworkUrlUtils::Headers> ArtworkUrlUtils::imageHeadersFor(const std::optional<QString>& url) {
    return serviceRules().requestHeaders(url);
}
