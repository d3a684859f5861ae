#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_service.h"
#include "features/apple_music/application/apple_music_recent_song_actions.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "features/apple_music/application/apple_music_entry.h"

// Apple Music as the rest of the app reaches it through the registry.
class APP_EXPORT AppleMusicService final : public StreamingService {
public:
    QString packageName() const override { return QStringLiteral("com.vessany.vsnapplemusic"); }
    QString sourceKind() const override { return QStringLiteral("appleMusic"); }
    StreamingEntry* entry() override { return &m_entry; }

    StreamingSongActions* songActions() override { return &m_songActions; }
    StreamingPlaybackHooks* playbackHooks() override { return &m_playbackHooks; }

private:
    AppleMusicPlaybackHooks m_playbackHooks;
    AppleMusicEntry m_entry;
    AppleMusicSongActions m_songActionService;  // not available until the service's client lands
    AppleMusicRecentSongActions m_songActions{m_songActionService};
};
