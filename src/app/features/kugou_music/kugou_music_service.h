#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_service.h"
#include "features/kugou_music/application/kugou_music_entry.h"

// Kugou Music as the rest of the app reaches it through the registry.
class APP_EXPORT KugouMusicService final : public StreamingService {
public:
    QString packageName() const override { return QStringLiteral("com.vessany.kugouhifi"); }
    QString sourceKind() const override { return QStringLiteral("kugou"); }
    StreamingEntry* entry() override { return &m_entry; }

private:
    KugouMusicEntry m_entry;
};
