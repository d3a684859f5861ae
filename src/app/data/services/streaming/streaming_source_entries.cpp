/*
 * Maps what the player names as its source to a registered service with a page, and maps that
 * page's route back. resolve() turns loose text into a package, and withPage() turns that package
 * into the service whose entry routeName(), key() and label() read. Icons take a separate path
 * through serviceSourceIcon(), which asks services with or without a page, then MusicSourcePolicy.
 */
#include "data/services/streaming/streaming_source_entries.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/streaming/streaming_playback_hooks.h"

namespace {
// Once this holds, callers may use entry() without a null check.
bool sourceEntryLeadsToPage(StreamingService* service) { return service->entry() && !service->entry()->pageRoute().isEmpty(); }
}  // namespace

QString StreamingSourceEntries::resolve(const QString& value) const {
    // Matching is done on the lowercased value, so an alias containing capitals would not be found
    // by contains().
    const QString v = value.trimmed().toLower();
    if (v.isEmpty() || !m_registry) return {};
    const QList<StreamingService*> services = m_registry->services();
    // Its package, managed names and song paths are the service's own words
    // for itself and outweigh any alias.
    for (StreamingService* service : services) {
        if (!sourceEntryLeadsToPage(service)) continue;
        const StreamingPlaybackHooks* hooks = service->playbackHooks();
        if (v == service->packageName().toLower() || (hooks && (hooks->isManagedSourceName(v) || hooks->isManagedSongPath(v))))
            return service->packageName();
    }
    // Aliases need their own pass: in a single loop, an earlier service's alias would beat a later
    // service's own package name.
    for (StreamingService* service : services)
        if (sourceEntryLeadsToPage(service) && service->entry()->sourceAliases().contains(v)) return service->packageName();
    return {};
}

QString StreamingSourceEntries::serviceSourceIcon(const QString& package) const {
    if (!m_registry) return {};
    // The first service with a non-empty icon for the package wins.
    for (StreamingService* service : m_registry->services())
        if (const StreamingEntry* entry = service->entry())
            if (QString icon = entry->sourceIcons().value(package); !icon.isEmpty()) return icon;
    return {};
}

QString StreamingSourceEntries::forSource(MusicSourceType kind, const std::optional<QString>& package) const {
    if (kind != MusicSourceType::thirdParty || !package) return {};
    // An alias that resolve() would accept still leads nowhere here unless a service has an icon
    // for it or the policy knows it as a player app.
    if (serviceSourceIcon(*package).isEmpty() && !MusicSourcePolicy::isKnownPlayerApp(*package)) return {};
    return resolve(*package);
}

QString StreamingSourceEntries::sourceIconAsset(MusicSourceType kind, const std::optional<QString>& package) const {
    if (kind == MusicSourceType::thirdParty && package)
        if (const QString icon = serviceSourceIcon(*package); !icon.isEmpty())
            return MusicSourcePolicy::resolveThirdPartySourceIconPath(icon);
    return MusicSourcePolicy::sourceIconAsset(kind, package);
}

QString StreamingSourceEntries::sourceIconUrl(MusicSourceType kind, const std::optional<QString>& package) const {
    QString asset = sourceIconAsset(kind, package);
    // "icons/radio.png" becomes "icons/radio.svg"; a name without a dot keeps its form.
    const qsizetype dot = asset.lastIndexOf(u'.');
    if (dot > 0) asset = asset.left(dot) + QStringLiteral(".svg");
    return QStringLiteral("qrc:/Vessany/") + asset;
}

StreamingService* StreamingSourceEntries::withPage(const QString& entry) const {
    // Looks up by package, not by alias, so pass what resolve() returned rather than the raw
    // source value.
    StreamingService* service = m_registry && !entry.isEmpty() ? m_registry->byPackage(entry) : nullptr;
    return service && sourceEntryLeadsToPage(service) ? service : nullptr;
}

QString StreamingSourceEntries::routeName(const QString& entry) const {
    StreamingService* service = withPage(entry);
    return service ? service->entry()->pageRoute() : QString();
}

QString StreamingSourceEntries::ofRoute(const QString& routeName) const {
    // Without the empty check, an empty name would match a service whose entry has no page route.
    if (!m_registry || routeName.isEmpty()) return {};
    for (StreamingService* service : m_registry->services())
        if (service->entry() && service->entry()->pageRoute() == routeName) return service->packageName();
    return {};
}

QString StreamingSourceEntries::key(const QString& entry) const {
    StreamingService* service = withPage(entry);
    const QString name = service ? service->entry()->sourceEntryName() : QString();
    return name.isEmpty() ? QString() : QStringLiteral("player-source-entry-") + name;
}

QString StreamingSourceEntries::label(const QString& entry) const {
    StreamingService* service = withPage(entry);
    return service ? service->entry()->sourceEntryLabel() : QString();
}
