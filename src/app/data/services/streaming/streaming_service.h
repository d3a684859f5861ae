#pragma once
#include <QStringList>
#include "app_export.h"
#include <QString>
#include <memory>

class StreamingSearch;
class StreamingFavorites;
class StreamingHub;
class StreamingQueuePlayer;
class StreamingSongActions;
class StreamingEntry;
class StreamingQuality;
class StreamingArtwork;
class StreamingPlaybackHooks;
class StreamingPageRoad;
struct StreamingServiceProfile;

// One streaming service as the rest of the app sees it: who it is on the
// player, and the capabilities it offers. A capability it does not offer is
// null; the registry then hands out the shared "not available" one, so no
// caller ever tests for a service by name.
class APP_EXPORT StreamingService {
public:
    virtual ~StreamingService();

    // The service's app on the player: the key of queue entries, now-playing
    // frames and the player's app list.
    virtual QString packageName() const = 0;
    // The short name records carry for the service (favourites, recent plays,
    // search filters).
    virtual QString sourceKind() const = 0;

    virtual StreamingSearch* search() { return nullptr; }
    virtual StreamingFavorites* favorites() { return nullptr; }
    virtual StreamingHub* hub() { return nullptr; }
    virtual StreamingQueuePlayer* queuePlayer() { return nullptr; }
    virtual StreamingSongActions* songActions() { return nullptr; }
    // Built once from the profile's entry; null when it describes none.
    virtual StreamingEntry* entry();
    virtual StreamingQuality* quality() { return nullptr; }
    virtual StreamingArtwork* artwork() { return nullptr; }
    virtual StreamingPlaybackHooks* playbackHooks() { return nullptr; }

    // QML laid over the cover of the service's entry the player plays; empty: the hub's own mark.
    virtual QString playingCoverOverlay() const { return {}; }
    // QML that draws the cover of the service's collection cards in the hub (given `title`, `image`,
    // `kind` "playlist", "album" or "artist" and `itemKey`); empty: the hub's own covers.
    virtual QString collectionCover() const { return {}; }

    // What the service declares of itself beyond its capabilities (its settings and the hooks the root
    // hands pieces to); its identity is always its packageName() and sourceKind().
    StreamingServiceProfile profile();

    // Where the service opens its own pages (given by the registry when the service is added; null before).
    StreamingPageRoad* pages() const { return m_pages; }
    void attachPages(StreamingPageRoad* road) { m_pages = road; }

protected:
    // Fills in what the service has beyond its identity; nothing by default.
    virtual void describe(StreamingServiceProfile& profile);

private:
    StreamingPageRoad* m_pages = nullptr;
    std::shared_ptr<StreamingEntry> m_entry;  // shared: the type stays incomplete here
    bool m_entryBuilt = false;
};
