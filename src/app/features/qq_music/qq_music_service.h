#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_service.h"
#include "features/qq_music/application/qq_music_search.h"
#include <memory>
#include "features/qq_music/data/qq_music_queue_hand_over.h"
#include "features/qq_music/data/qq_music_favorite_tab.h"
#include "features/qq_music/domain/qq_music_playback_hooks.h"
#include "features/qq_music/application/qq_music_entry.h"
#include "features/qq_music/data/qq_music_quality.h"

class ApiService;

// QQ Music as the rest of the app reaches it through the registry; it offers
// only what is built so far.
class APP_EXPORT QqMusicService final : public StreamingService {
public:
    explicit QqMusicService(ApiService& api) : m_quality(api) {}
    QString packageName() const override { return QStringLiteral("com.vessany.qqmusic"); }
    QString sourceKind() const override { return QStringLiteral("qqMusic"); }
    StreamingEntry* entry() override { return &m_entry; }
    StreamingFavorites* favorites() override { return &m_favorites; }
    StreamingQuality* quality() override { return &m_quality; }

    // Its search lanes; until the service's client is built they are not available.
    StreamingSearch* search() override { return m_search.get(); }
    // A search over a real client (a fuller build, or a test's fake).
    void useSearch(std::unique_ptr<QqMusicSearch> search) { m_search = std::move(search); }

    StreamingPlaybackHooks* playbackHooks() override { return &m_playbackHooks; }

private:
    // The default search's flows reach the service's own device control.
    void wireSearch() { m_search->useResultsControls(m_queueHandOver); }
    std::unique_ptr<QqMusicSearch> m_search = std::make_unique<QqMusicSearch>();
    QqMusicFavoriteTab m_favorites;  // the hub's tab; its lists are not built yet
    QqMusicPlaybackHooks m_playbackHooks;
    QqMusicEntry m_entry;
    QqMusicQuality m_quality;
    QqMusicQueueHandOver m_queueHandOver;  // not available until the service's client lands
    bool m_searchWired = (wireSearch(), true);
};
