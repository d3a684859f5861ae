#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_artwork.h"
#include "features/netease_music/domain/netease_artwork_rules.h"

// NetEase's say over artwork URLs, with the CDN settings the root reads.
class APP_EXPORT NeteaseMusicArtwork final : public StreamingArtwork {
public:
    void setSettings(const NeteaseArtworkRules::Settings& settings) { m_settings = settings; }
    bool prefersDeviceThumbnail(const std::optional<QString>& artwork,
                                const std::optional<QString>& thumbnail) const override {
        Q_UNUSED(thumbnail);
        return NeteaseArtworkRules::isCdnArtwork(artwork, m_settings);
    }
    std::optional<ArtworkRequestHeaders> requestHeaders(const std::optional<QString>& url) const override {
        return NeteaseArtworkRules::requestHeaders(url, m_settings);
    }

private:
    NeteaseArtworkRules::Settings m_settings;
};
