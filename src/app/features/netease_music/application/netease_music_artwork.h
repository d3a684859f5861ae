#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_artwork.h"
#include "features/netease_music/domain/netease_artwork_rules.h"

class NetEaseImageCache;

// NetEase's say over artwork URLs, with the CDN settings the root reads; the
// CDN's covers load through the service's own byte cache once it has one.
class APP_EXPORT NeteaseMusicArtwork final : public StreamingArtwork {
public:
    void setSettings(const NeteaseArtworkRules::Settings& settings) { m_settings = settings; }
    const NeteaseArtworkRules::Settings& settings() const { return m_settings; }
    void useImageCache(NetEaseImageCache* cache) { m_cache = cache; }
    bool prefersDeviceThumbnail(const std::optional<QString>& artwork,
                                const std::optional<QString>& thumbnail) const override {
        Q_UNUSED(thumbnail);
        return NeteaseArtworkRules::isCdnArtwork(artwork, m_settings);
    }
    std::optional<ArtworkRequestHeaders> requestHeaders(const std::optional<QString>& url) const override {
        return NeteaseArtworkRules::requestHeaders(url, m_settings);
    }
    bool loadsOwnImage(const QString& url) const override;
    // Whether a cover a NetEase reply names may be shown: the configured image CDN,
    // else only the public web (a reply must not send the app to this machine or the LAN).
    bool showsCover(const QString& url) const;
    // The first candidate (https, then http) that gives bytes; none shows the placeholder,
    // never a plain request that would pass the fetcher's limits.
    QCoro::Task<std::optional<QByteArray>> loadOwnImage(QString url) const override;

private:
    NeteaseArtworkRules::Settings m_settings;
    NetEaseImageCache* m_cache = nullptr;
};
