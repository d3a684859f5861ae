#pragma once
#include "data/services/streaming/streaming_service.h"
#include "features/kugou_music/data/kugou_music_quality.h"

// Kugou (the Rodaz OvAv app on the player) as the registry knows it.
class KugouMusicService final : public StreamingService {
public:
    QString packageName() const override { return QStringLiteral("com.vessany.kugouhifi"); }
    QString sourceKind() const override { return QStringLiteral("kugou"); }
    StreamingQuality* quality() override { return &m_quality; }

private:
    KugouMusicQuality m_quality;
};
