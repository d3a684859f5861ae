#pragma once
#include "data/services/streaming/streaming_service.h"
#include "features/qq_music/data/qq_music_quality.h"

// QQ Music as the registry knows it.
class QqMusicService final : public StreamingService {
public:
    explicit QqMusicService(ApiService& api) : m_quality(api) {}
    QString packageName() const override { return QStringLiteral("com.vessany.qqmusic"); }
    QString sourceKind() const override { return QStringLiteral("qqMusic"); }
    StreamingQuality* quality() override { return &m_quality; }

private:
    QqMusicQuality m_quality;
};
