/*
 * Decides whether an image address lies on the configured CDN domain and which headers to fetch it
 * with. requestHeaders asks isCdnArtwork first; imageHeaders looks at no address, so its caller
 * must have decided that already.
 */
#include "features/netease_music/domain/netease_artwork_rules.h"
#include <QUrl>

bool NeteaseArtworkRules::isCdnArtwork(const std::optional<QString>& url, const Settings& settings) {
    if (!url) return false;
    const QString trimmed = url->trimmed();
    if (trimmed.isEmpty()) return false;
    const QUrl parsed(trimmed, QUrl::StrictMode);
    if (!parsed.isValid()) return false;
    const QString host = parsed.host().toLower();
    const QString domain = settings.imageDomain.toLower();
    // The leading dot keeps the match to whole labels: "p1.music.126.net" passes,
    // "mymusic.126.net" does not. An empty domain is refused first, or an address without a host
    // would equal it.
    return !domain.isEmpty() && (host == domain || host.endsWith(u'.' + domain));
}

std::optional<ArtworkRequestHeaders> NeteaseArtworkRules::requestHeaders(const std::optional<QString>& url,
                                                                         const Settings& settings) {
    if (!isCdnArtwork(url, settings)) return std::nullopt;
    return imageHeaders(settings);
}

ArtworkRequestHeaders NeteaseArtworkRules::imageHeaders(const Settings& settings) {
    return ArtworkRequestHeaders{
        {"Referer", settings.webOrigin.toUtf8()},
        {"User-Agent", "Mozilla/5.0 (Linux; Android 12; Pixel 5) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/120.0.0.0 Mobile Safari/537.36"},
        {"Accept", "image/avif,image/webp,image/apng,image/*,*/*;q=0.8"},
        {"Accept-Language", "zh-CN,zh;q=0.9,en;q=0.8"},
    };
}
