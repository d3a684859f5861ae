#pragma once
#include "data/services/streaming/streaming_service.h"
#include "features/netease_music/data/netease_music_quality.h"

// NetEase Cloud Music as the registry knows it.
class NeteaseMusicService final : public StreamingService {
public:
    QString packageName() const override { return QStringLiteral("com.vessany.vsncloudmusic"); }
    QString sourceKind() const override { return QStringLiteral("netease"); }
    StreamingQuality* quality() override { return &m_quality; }

private:
    NeteaseMusicQuality m_quality;
};
