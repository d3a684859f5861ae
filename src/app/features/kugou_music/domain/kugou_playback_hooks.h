#pragma once
#include "app_export.h"
#include "domain/streaming/streaming_playback_hooks.h"

// Kugou's say in what the playback rules believe is playing.
class APP_EXPORT KugouPlaybackHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return QStringLiteral("com.vessany.kugouhifi"); }
    bool isOwnValue(const Text& value) const override;
    bool ownsTrack(const ThirdPartyMusicInfo& track) const override;
    Text songId(const ThirdPartyMusicInfo& track) const override;

    // --- recent plays ---
    bool isRecentPlaySource(const QString& platform) const override {
        return platform == package() || isRecentPlayName(platform);
    }
    bool isRecentPlayMedia(const QString& host, const QString& segment) const override {
        return host == package() && isRecentPlayName(segment);
    }
    bool offersRecentPlaysOutsideChina() const override { return false; }

private:
    static bool isRecentPlayName(const QString& name) {
        return name == u"kugou" || name == u"kugou_hifi" || name == u"kugouhifi";
    }
};
