#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_service.h"
#include "features/qq_music/application/qq_music_entry.h"

// QQ Music as the rest of the app reaches it through the registry.
class APP_EXPORT QqMusicService final : public StreamingService {
public:
    QString packageName() const override { return QStringLiteral("com.vessany.qqmusic"); }
    QString sourceKind() const override { return QStringLiteral("qqMusic"); }
    StreamingEntry* entry() override { return &m_entry; }

private:
    QqMusicEntry m_entry;
};
