#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_service.h"
#include "features/netease_music/application/netease_music_entry.h"

// NetEase Cloud Music as the rest of the app reaches it through the registry.
class APP_EXPORT NeteaseMusicService final : public StreamingService {
public:
    QString packageName() const override { return QStringLiteral("com.vessany.vsncloudmusic"); }
    QString sourceKind() const override { return QStringLiteral("netease"); }
    StreamingEntry* entry() override { return &m_entry; }

private:
    NeteaseMusicEntry m_entry;
};
