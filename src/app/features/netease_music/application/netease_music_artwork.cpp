/*
 * Decides which cover addresses may be shown and which load through the byte cache, judging the
 * normalized address against the current CDN settings.
 */
#include "features/netease_music/application/netease_music_artwork.h"
#include "features/netease_music/data/netease_image_cache.h"
#include "features/netease_music/domain/netease_image_resolver.h"
#include "domain/streaming/platform_address_policy.h"
#include <QUrl>

bool NeteaseMusicArtwork::loadsOwnImage(const QString& url) const {
    // Without a cache even a CDN cover is declined here, matching loadOwnImage, which then has no
    // bytes to give.
    if (!m_cache) return false;
    const QString normalized = NetEaseImageResolver::normalizeRawUrl(url);
    return NetEaseImageResolver::looksLikeNetworkUrl(normalized) && NeteaseArtworkRules::isCdnArtwork(normalized, m_settings);
}

bool NeteaseMusicArtwork::showsCover(const QString& url) const {
    const QString normalized = NetEaseImageResolver::normalizeRawUrl(url.trimmed());
    if (normalized.isEmpty()) return false;
    // Checked before the public web rule, so a configured CDN host passes without having to meet
    // it.
    if (NeteaseArtworkRules::isCdnArtwork(normalized, m_settings)) return true;
    return PlatformAddressPolicy::isPublicWebUrl(QUrl(normalized));
}

QCoro::Task<std::optional<QByteArray>> NeteaseMusicArtwork::loadOwnImage(QString url) const {
    if (!m_cache) co_return std::nullopt;
    co_return co_await m_cache->loadFirst(NetEaseImageResolver::networkCandidates(url, m_settings));
}
