#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_service.h"
#include "features/kugou_music/data/kugou_favorite_tab.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_song_actions.h"
#include "features/kugou_music/application/kugou_music_search.h"
#include <memory>
#include "features/kugou_music/data/kugou_queue_hand_over.h"
#include "features/kugou_music/domain/kugou_playback_hooks.h"
#include "features/kugou_music/application/kugou_music_entry.h"
#include "features/kugou_music/data/kugou_music_quality.h"

// Kugou (the Rodaz OvAv app on the player) as the rest of the app reaches it
// through the registry; it offers only what is built so far.
class APP_EXPORT KugouMusicService final : public StreamingService {
public:
    QString packageName() const override { return QStringLiteral("com.vessany.kugouhifi"); }
    QString sourceKind() const override { return QStringLiteral("kugou"); }
    StreamingEntry* entry() override { return &m_entry; }
    StreamingFavorites* favorites() override { return &m_favorites; }
    StreamingQuality* quality() override { return &m_quality; }

    StreamingSongActions* songActions() override { return &m_songActions; }
    // Its search lanes; until the service's client is built they are not available.
    StreamingSearch* search() override { return m_search.get(); }
    // A search over a real client (a fuller build, or a test's fake).
    void useSearch(std::unique_ptr<KugouMusicSearch> search) { m_search = std::move(search); }

    StreamingPlaybackHooks* playbackHooks() override { return &m_playbackHooks; }

private:
    // The default search's flows reach the service's own device control and song sheet.
    void wireSearch() { m_search->useResultsControls(m_queueHandOver, m_songActionService); }
    std::unique_ptr<KugouMusicSearch> m_search = std::make_unique<KugouMusicSearch>();
    KugouFavoriteTab m_favorites;  // the hub's tab; its lists are not built yet
    KugouPlaybackHooks m_playbackHooks;
    KugouMusicEntry m_entry;
    KugouMusicQuality m_quality;
    KugouSongActions m_songActionService;  // not available until the service's client lands
    KugouRecentSongActions m_songActions{m_songActionService};
    KugouQueueHandOver m_queueHandOver;  // not available until the service's client lands
    bool m_searchWired = (wireSearch(), true);
};
