#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class StreamingService;
class StreamingSearch;
class StreamingFavorites;
class StreamingHub;
class StreamingQueuePlayer;
class StreamingSongActions;
class StreamingEntry;
class StreamingQuality;
class StreamingArtwork;
class StreamingPlaybackHooks;
class StreamingPlaybackHookSet;
class StreamingPageRoad;
class StreamingPlaybackMarks;
struct StreamingServiceProfile;
struct StreamingFavoriteTab;

// The streaming services this build has, keyed by their package on the player
// and by the source kind their records carry. Owned by the root; every place
// that leads to a service asks here. A capability lookup never answers null:
// a service that is not registered, or that lacks the capability, answers
// with the shared "not available" one.
class APP_EXPORT StreamingServiceRegistry {
public:
    StreamingServiceRegistry();
    ~StreamingServiceRegistry();
    StreamingServiceRegistry(const StreamingServiceRegistry&) = delete;
    StreamingServiceRegistry& operator=(const StreamingServiceRegistry&) = delete;

    // A second service with a taken package or source kind replaces nothing: it is refused.
    bool add(std::unique_ptr<StreamingService> service);
    // Puts a service in the place of the one registered under its package and
    // source kind (a fuller build of the same service, or a test's fake); the
    // one it replaces is handed back, so its owner decides when it goes. Null,
    // and nothing changed, when no such service is registered.
    std::unique_ptr<StreamingService> replace(std::unique_ptr<StreamingService> service);

    StreamingService* byPackage(const QString& packageName) const;
    // The registered service of type T (its own pages' typed door); null when none is.
    template <class T>
    T* service() const {
        for (const auto& s : m_services)
            if (auto* typed = dynamic_cast<T*>(s.get())) return typed;
        return nullptr;
    }
    StreamingService* bySourceKind(const QString& sourceKind) const;
    bool isRegistered(const QString& packageOrSourceKind) const;
    QList<StreamingService*> services() const;

    // Capabilities by package or source kind, with the shared default.
    StreamingSearch& search(const QString& key) const;
    StreamingFavorites& favorites(const QString& key) const;
    StreamingHub& hub(const QString& key) const;
    StreamingQueuePlayer& queuePlayer(const QString& key) const;
    StreamingSongActions& songActions(const QString& key) const;
    StreamingEntry& entry(const QString& key) const;
    StreamingQuality& quality(const QString& key) const;
    StreamingArtwork& artwork(const QString& key) const;
    // The favourites hub's tab of the service by package or source kind, from its profile;
    // none when it is not registered or names no sections.
    std::optional<StreamingFavoriteTab> favoriteTab(const QString& key) const;
    StreamingPlaybackHooks& playbackHooks(const QString& key) const;
    // Every registered service's playback hooks, for the rules that must find
    // which service a track belongs to; kept in step with add() and replace().
    const StreamingPlaybackHookSet& playbackHookSet() const;
    // Where a service's own code opens one of its pages; every added service is given it.
    StreamingPageRoad& pages() const;
    // Where the services' own song marks say they changed.
    StreamingPlaybackMarks& playbackMarks() const;

    // Every service's profile, in registration order: what the root hands each service, in one loop.
    QList<StreamingServiceProfile> profiles() const;

private:
    StreamingService* find(const QString& key) const;
    void rebuildHookSet();

    std::vector<std::unique_ptr<StreamingService>> m_services;
    struct Defaults;
    std::unique_ptr<Defaults> m_defaults;
    std::unique_ptr<StreamingPlaybackHookSet> m_hookSet;
    std::unique_ptr<StreamingPageRoad> m_pages;
    std::unique_ptr<StreamingPlaybackMarks> m_marks;
};
