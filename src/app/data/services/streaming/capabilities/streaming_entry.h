#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "domain/streaming/streaming_app_mapper.h"
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A page a service's entry opens: a route of the app's route table and the
// properties it opens with.
struct APP_EXPORT StreamingEntryPage {
    QString route;
    QVariantMap arguments;
    bool isEmpty() const { return route.isEmpty(); }
    bool operator==(const StreamingEntryPage&) const = default;
};

// The service's row in Discover and its quick app on Home: which of the
// player's apps it is, its badge text, its sign-in check and the page it
// opens. Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingEntry {
public:
    virtual ~StreamingEntry() = default;

    // Whether a row of the player's own music apps, by the name the player
    // lists it under, is this service.
    virtual bool listsApp(const QString& appName) const {
        Q_UNUSED(appName);
        return false;
    }
    // Whether a Home quick app, by its canonical name (QuickAppOption), is this service.
    virtual bool isQuickApp(const QString& canonicalName) const {
        Q_UNUSED(canonicalName);
        return false;
    }
    // The row this app lists for the service in place of the player's own
    // rows of it (the player may report it under several spellings); empty: the player's rows stay.
    virtual QString ownRowName() const { return {}; }
    // The row leads the list of the player's own music apps.
    virtual bool leadsList() const { return false; }
    // The name and picture (an asset path) of the service's row in Discover;
    // empty: the shared app tables'.
    virtual QString rowName() const { return {}; }
    virtual QString rowIcon() const { return {}; }

    // The package to name when the player launches the service's app listed
    // among other makers' apps under `appName`; empty: none needed.
    virtual QString makersAppPackage(const QString& appName) const {
        Q_UNUSED(appName);
        return {};
    }

    // The page the entry opens; empty: the row is launched on the player like any other app.
    virtual StreamingEntryPage page() const { return {}; }
    // The service's app on the player backs the page: the entry needs the
    // player online, and Discover starts this package before the page opens. Empty: no app.
    virtual QString playerPackage() const { return {}; }
    // The sign-in page that must close signed in before the page opens while
    // nobody is signed in; empty: the page needs no sign-in.
    virtual StreamingEntryPage signInPage() const { return {}; }
    // Whether an account is signed in on this app.
    virtual QCoro::Task<Outcome<bool>> isSignedIn() { co_return StreamingUnavailable::failure(); }
    // The short text of the entry's badge; empty for none.
    virtual QCoro::Task<Outcome<QString>> badgeText() { co_return StreamingUnavailable::failure(); }
    // QML that draws the badge (given its `text`); empty: Discover's own tag.
    virtual QString badgeView() const { return {}; }

    // --- the player's app tables and Home's quick apps ---
    // The service's rows of the shared app tables (icon and names by the name
    // the player reports); none: the service has no app of its own there.
    virtual QList<StreamingAppMapper::Row> appRows() const { return {}; }
    // The names the player lists the service's apps under that are offered
    // only in mainland China, Hong Kong and Taiwan; none: offered everywhere.
    virtual QStringList greaterChinaOnlyApps() const { return {}; }
    // The canonical name of the service's own quick app ("" none): a streaming
    // pick by this name stays a streaming pick when the player moves apps.
    virtual QString quickAppName() const { return {}; }
    // The canonical name the service gives a quick app it spells its own way,
    // from `key` (lower case, without white space, "_" and "-"); empty: not its spelling.
    virtual QString quickAppSpelling(const QString& key) const {
        Q_UNUSED(key);
        return {};
    }
    // The name Home shows for a quick app by its canonical name; empty: not
    // the service's, or the shared tables' name.
    virtual QString quickAppDisplayName(const QString& canonicalName, const QString& languageCode) const {
        Q_UNUSED(canonicalName);
        Q_UNUSED(languageCode);
        return {};
    }
    // The name the shared app tables know a quick app by; empty: its own.
    virtual QString quickAppTableName(const QString& canonicalName) const {
        Q_UNUSED(canonicalName);
        return {};
    }
    // The service's picture is drawn for a dark tile.
    virtual bool darkTile() const { return false; }

    // --- the player's source ---
    // The source values the player reports (trimmed, lower case) that name
    // the service beyond its package, managed names and song paths (its
    // playback hooks'), so the top bar's source button leads to its page.
    virtual QStringList sourceAliases() const { return {}; }
    // The top bar's source icon (an asset name) of each of the service's apps
    // on the player, by its package exactly as reported.
    virtual QHash<QString, QString> sourceIcons() const { return {}; }
    // The route of the page the entry opens, known without asking for the
    // page: the navigators mark an open page of the service by it; empty: none.
    virtual QString pageRoute() const { return {}; }
    // The source button's key ("player-source-entry-" + name) and its
    // accessible name (a UI literal); empty: the service offers no button.
    virtual QString sourceEntryName() const { return {}; }
    virtual QString sourceEntryLabel() const { return {}; }
};
