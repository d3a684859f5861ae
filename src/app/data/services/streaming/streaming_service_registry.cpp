/*
 * Owns the streaming services and hands out their capabilities by key, where a key is a package
 * name or a source kind. add() and replace() are the ways in: both attach the shared page road and
 * then rebuild the hook set, so the set follows the list of services. Lookups scan that list in
 * registration order, and a missing service or capability resolves to a shared default, so callers
 * get a reference in either case.
 */
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/capabilities/streaming_artwork.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/capabilities/streaming_quality.h"
#include "data/services/streaming/capabilities/streaming_queue_player.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/streaming_page_road.h"
#include "data/services/streaming/streaming_playback_marks.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "core/log/log_categories.h"
#include <QLoggingCategory>

// One not-available instance of each capability, shared by every lookup.
struct StreamingServiceRegistry::Defaults {
    // The member names have to equal the capability getters' names, because VSN_CAPABILITY uses
    // one name for both.
    StreamingSearch search;
    StreamingFavorites favorites;
    StreamingHub hub;
    StreamingQueuePlayer queuePlayer;
    StreamingSongActions songActions;
    StreamingEntry entry;
    StreamingQuality quality;
    StreamingArtwork artwork;
    StreamingPlaybackHooks playbackHooks;
};

StreamingServiceRegistry::StreamingServiceRegistry()
    : m_defaults(std::make_unique<Defaults>()),
      m_hookSet(std::make_unique<StreamingPlaybackHookSet>()),
      m_pages(std::make_unique<StreamingPageRoad>(nullptr)),
      m_marks(std::make_unique<StreamingPlaybackMarks>()) {}
// Defined here because Defaults is complete only in this file, and its unique_ptr needs the full
// type to delete it.
StreamingServiceRegistry::~StreamingServiceRegistry() = default;

bool StreamingServiceRegistry::add(std::unique_ptr<StreamingService> service) {
    if (!service) return false;
    // Each of the two keys is checked against both kinds of key, so a package name equal to
    // another service's source kind is refused too. A refused service is destroyed on return, as
    // the registry took ownership of it.
    if (find(service->packageName()) || find(service->sourceKind())) {
        qCWarning(lcApp).noquote() << "[StreamingServiceRegistry] refused a second service for"
                                   << service->packageName();
        return false;
    }
    // Attached before the service joins the list, so whoever finds it there, the hook rebuild
    // included, sees its pages() set.
    service->attachPages(m_pages.get());
    m_services.push_back(std::move(service));
    rebuildHookSet();
    return true;
}

std::unique_ptr<StreamingService> StreamingServiceRegistry::replace(std::unique_ptr<StreamingService> service) {
    if (!service) return nullptr;
    for (auto& s : m_services) {
        // Both keys have to match, so a replacement cannot change a service's identity or collide
        // with another one.
        if (s->packageName() != service->packageName() || s->sourceKind() != service->sourceKind()) continue;
        service->attachPages(m_pages.get());
        // After the swap the slot holds the new service at the old position and `service` holds
        // the old one, which the caller then owns.
        std::swap(s, service);
        // Done before the old service is handed back, so the set is rebuilt from the new one's
        // hooks before the caller can destroy the old.
        rebuildHookSet();
        return service;
    }
    // Nothing matched: the given service is not added and is destroyed with the parameter.
    return nullptr;
}

StreamingService* StreamingServiceRegistry::byPackage(const QString& packageName) const {
    for (const auto& s : m_services)
        if (!packageName.isEmpty() && s->packageName() == packageName) return s.get();
    return nullptr;
}

StreamingService* StreamingServiceRegistry::bySourceKind(const QString& sourceKind) const {
    for (const auto& s : m_services)
        if (!sourceKind.isEmpty() && s->sourceKind() == sourceKind) return s.get();
    return nullptr;
}

StreamingService* StreamingServiceRegistry::find(const QString& key) const {
    // A package name takes precedence over a source kind.
    if (StreamingService* s = byPackage(key)) return s;
    return bySourceKind(key);
}

bool StreamingServiceRegistry::isRegistered(const QString& key) const { return find(key) != nullptr; }

QList<StreamingService*> StreamingServiceRegistry::services() const {
    QList<StreamingService*> all;
    // The registry keeps ownership; a pointer is good until its service is replaced and destroyed,
    // or the registry goes.
    for (const auto& s : m_services) all.append(s.get());
    return all;
}

QList<StreamingServiceProfile> StreamingServiceRegistry::profiles() const {
    QList<StreamingServiceProfile> all;
    for (const auto& s : m_services) all.append(s->profile());
    return all;
}

std::optional<StreamingFavoriteTab> StreamingServiceRegistry::favoriteTab(const QString& key) const {
    // The tab is made from a fresh profile; nullopt here means no service has the key.
    if (StreamingService* s = find(key)) return StreamingFavoriteTab::of(s->profile());
    return std::nullopt;
}

// Generates one getter per capability. An unknown key and a service that returns null end alike in
// the default, so a caller cannot tell them apart from the reference alone. `name` serves as the
// registry method, the service's getter and the Defaults member.
#define VSN_CAPABILITY(Type, name)                                   \
    Type& StreamingServiceRegistry::name(const QString& key) const { \
        if (StreamingService* s = find(key))                         \
            if (Type* c = s->name()) return *c;                      \
        return m_defaults->name;                                     \
    }
VSN_CAPABILITY(StreamingSearch, search)
VSN_CAPABILITY(StreamingFavorites, favorites)
VSN_CAPABILITY(StreamingHub, hub)
VSN_CAPABILITY(StreamingQueuePlayer, queuePlayer)
VSN_CAPABILITY(StreamingSongActions, songActions)
VSN_CAPABILITY(StreamingEntry, entry)
VSN_CAPABILITY(StreamingQuality, quality)
VSN_CAPABILITY(StreamingArtwork, artwork)
VSN_CAPABILITY(StreamingPlaybackHooks, playbackHooks)
#undef VSN_CAPABILITY

const StreamingPlaybackHookSet& StreamingServiceRegistry::playbackHookSet() const { return *m_hookSet; }

// One road and one marks object serve all services for the registry's lifetime.
StreamingPageRoad& StreamingServiceRegistry::pages() const { return *m_pages; }
StreamingPlaybackMarks& StreamingServiceRegistry::playbackMarks() const { return *m_marks; }

// In registration order, so a replaced service keeps its place.
void StreamingServiceRegistry::rebuildHookSet() {
    *m_hookSet = {};
    // The set was emptied in place, so references from playbackHookSet() stay valid and see the
    // new content. A service without hooks passes null to add().
    for (const auto& s : m_services) m_hookSet->add(s->playbackHooks());
}
