#pragma once
#include "app_export.h"
#include "domain/playback/music_source_policy.h"
#include <QString>
#include <optional>

class StreamingService;
class StreamingServiceRegistry;

// Where the player's current source leads: the registered service whose page
// a source value names. An entry is that service's package, which is also how
// the navigators know its page once open. Without a registry, or for a value
// no service answers to, nothing is led to.
class APP_EXPORT StreamingSourceEntries {
public:
    explicit StreamingSourceEntries(const StreamingServiceRegistry* registry) : m_registry(registry) {}

    // The entry a source value names: the services' packages, managed names
    // and song paths first, then their entries' aliases; empty for none.
    QString resolve(const QString& value) const;
    // The entry the top bar's source button opens for an app source the
    // player names by one of its listed apps; empty for none.
    QString forSource(MusicSourceType kind, const std::optional<QString>& package) const;
    // The top bar's source icon: a service's own for its apps, else the shared table's.
    QString sourceIconAsset(MusicSourceType kind, const std::optional<QString>& package) const;
    // That icon as a picture to draw: our drawn icons are SVG whatever the asset's name says.
    QString sourceIconUrl(MusicSourceType kind, const std::optional<QString>& package) const;
    // The entry's page, and back.
    QString routeName(const QString& entry) const;
    QString ofRoute(const QString& routeName) const;
    // The source button's key ("player-source-entry-" + the service's name)
    // and accessible name; empty without an entry or a button.
    QString key(const QString& entry) const;
    QString label(const QString& entry) const;

private:
    StreamingService* withPage(const QString& entry) const;
    QString serviceSourceIcon(const QString& package) const;

    const StreamingServiceRegistry* m_registry;
};
