#include "core/media/artwork_url_utils.h"
#include <QUrl>

namespace {
ArtworkUrlUtils::Settings& artworkSettings() {
    static ArtworkUrlUtils::Settings settings;
    return settings;
}

std::optional<QUrl> artworkParsed(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}
}  // namespace

ArtworkUrlUtils::Settings ArtworkUrlUtils::settings() { return artworkSettings(); }
void ArtworkUrlUtils::setSettings(const Settings& settings) { artworkSettings() = settings; }

bool ArtworkUrlUtils::isNeteaseDirectArtwork(const std::optional<QString>& url) {
    const auto parsed = artworkParsed(url);
    if (!parsed) return false;
    const QString host = parsed->host().toLower();
    const QString domain = artworkSettings().neteaseImageDomain.toLower();
    return !domain.isEmpty() && (host == domain || host.endsWith(u'.' + domain));
}

bool ArtworkUrlUtils::isDeviceMetadataArtwork(const std::optional<QString>& url) {
    const auto parsed = artworkParsed(url);
    if (!parsed) return false;
    const QString scheme = parsed->scheme().toLower();
    return (scheme == u"http" || scheme == u"https") &&
           parsed->path().contains(QLatin1String("/media/metadata/art_cover/"));
}

bool ArtworkUrlUtils::shouldPreferDeviceThumbnailForNetease(const std::optional<QString>& artworkUrl,
                                                            const std::optional<QString>& thumbnailUrl) {
    return thumbnailUrl && !thumbnailUrl->trimmed().isEmpty() && isNeteaseDirectArtwork(artworkUrl) &&
           isDeviceMetadataArtwork(thumbnailUrl);
}

std::optional<ArtworkUrlUtils::Headers> ArtworkUrlUtils::imageHeadersFor(const std::optional<QString>& url) {
    if (!isNeteaseDirectArtwork(url)) return std::nullopt;
    return Headers{
        {"Referer", artworkSettings().neteaseWebOrigin.toUtf8()},
        {"User-Agent", "Mozilla/5.0 (Linux; Android 12; Pixel 5) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/120.0.0.0 Mobile Safari/537.36"},
        {"Accept", "image/avif,image/webp,image/apng,image/*,*/*;q=0.8"},
        {"Accept-Language", "zh-CN,zh;q=0.9,en;q=0.8"},
    };
}
