#pragma once
#include "core/result/outcome.h"
#include "data/services/lyrics/lyric_service.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "data/services/streaming/streaming_app_match.h"
#include "data/services/streaming/streaming_service_routes.h"
#include "domain/streaming/streaming_app_mapper.h"
#include "features/unified_favorites/domain/favorite_section_definition.h"
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class MusicProvider;
class QObject;
class StreamingPlayFeedback;
class ToastUtils;

// Everything the rest of the app needs to know of a service besides its
// capabilities, in one value: who it is, what it builds in, and what it wants
// handed once by the root. A hook left empty is one the service has no use for.
struct StreamingServiceProfile {
    // The service's packageName() and sourceKind().
    QString packageName;
    QString sourceKind;
    // Its pages, as its folder lists them (StreamingServiceRoutes).
    QList<StreamingRoute> routes;
    // Who it is to the user: its name in Simplified Chinese (inside the hub's own messages,
    // "<name>尚未安装"), its title's catalogue key (empty: `displayName` in Chinese, `otherName`
    // in other languages; an empty `otherName` is `displayName`), the colour that marks its songs
    // and its logo (an asset path: the hub's card into its own pages and the badge its recent
    // plays wear).
    QString displayName;
    QString titleKey;
    QString otherName;
    QString accent;
    QString logo;
    // Its name in a language ("zh…" Chinese; empty: the system's), by the rule above.
    QString nameIn(const QString& languageCode = {}) const;
    // A catalogue text in a language (empty: the system's).
    static QString catalogueText(const QString& key, const QString& languageCode = {});
    // The names the player's app lists give its app: the entry's rows and the favourites tab's
    // installed check both read this one value.
    StreamingAppMatch apps;

    // Its row in Discover, its quick app on Home and the player's source button into its page
    // (StreamingProfileEntry answers from it); one naming no page, app or quick app is none.
    struct Entry {
        // Its row leads the list of the player's own music apps.
        bool leadsList = false;
        // Its row of its own in place of the player's rows of it; empty: the player's rows stay.
        QString ownRowName;
        // Discover's row shows the service's name (else the shared tables'), and `rowIcon` if set.
        bool namesRow = false;
        QString rowIcon;
        // The package the player starts an app by, listed among other makers' apps under a trimmed name.
        QHash<QString, QString> makersApps;
        // The routes of the page it opens and of its sign-in page (empty: none needed), the app on
        // the player that backs the page, and the QML of its badge.
        QString pageRoute;
        QString signInRoute;
        QString playerPackage;
        QString badgeView;
        // Its sign-in check and badge text; none: "not available".
        std::function<QCoro::Task<Outcome<bool>>()> isSignedIn;
        std::function<QCoro::Task<Outcome<QString>>()> badgeText;
        // Its apps' rows of the shared app tables; a row without a display name shows the service's name.
        QList<StreamingAppMapper::Row> appRows;
        QStringList greaterChinaOnlyApps;
        // Its quick app's canonical names, its own first; those Home shows by the service's name; the
        // shared tables' names of them.
        QStringList quickApps;
        QStringList namedQuickApps;
        QHash<QString, QString> quickAppTableNames;
        // A spelling (lower case, without white space, "_" and "-") is its quick app when it holds every
        // word of one of `spellings`, or, with `spelledAsListed`, is one of the app's names (`apps`).
        QList<QStringList> spellings;
        bool spelledAsListed = false;
        bool darkTile = false;
        // The player's source: the values that name the service, its apps' icons by package, and the
        // source button's name and label (empty: the service's name).
        QStringList sourceAliases;
        QHash<QString, QString> sourceIcons;
        QString sourceEntryName;
        QString sourceEntryLabel;

        bool isEmpty() const {
            return pageRoute.isEmpty() && quickApps.isEmpty() && appRows.isEmpty() &&
                   sourceIcons.isEmpty();
        }
    } entry;

    // One section of its favourites tab; the kit gives it the service's source.
    struct FavoriteSection {
        QString id;
        QString defaultTitle;  // Simplified Chinese
        FavoriteResourceType resourceType = FavoriteResourceType::song;
        FavoriteMembershipRole role = FavoriteMembershipRole::saved;
        QString titleKey;
    };
    // Its tab of the favourites hub (StreamingFavoriteTab::of builds it): the sections in the order
    // the hub shows them (none: no tab), its own search's route (empty: the Search tab), whether it
    // is offered only in Greater China and its place there (lowest first), and whether its lists
    // need its app on the player (installed as `apps` reads a name).
    struct FavoritesTab {
        QList<FavoriteSection> sections;
        QString searchRoute;
        bool greaterChinaOnly = false;
        int greaterChinaOrder = 0;
        bool needsApp = true;
    } favorites;

    // Its built-in settings (hosts, app ids, keys); declared before any hook runs.
    QList<StreamingSettingKey> settingsKeys;

    // Its app on the player resumes its own session when a play names no song.
    bool resumesOwnSession = false;
    // Asked once the player found no lyrics for a track.
    LyricService::RetryRule lyricRetry;
    // Read once every service's settings are declared (a host the cover rules need).
    std::function<void(const StreamingServiceSettings&)> readSettings;
    // Other music was sent to the player: a play of the service still pending ends quietly.
    // Called only while `hookOwner` lives.
    std::function<void()> otherMusicSent;
    QObject* hookOwner = nullptr;

    // Once the app's music state stands: the player's song as the service's rows read it.
    std::function<void(const MusicProvider&)> nowPlaying;
    // Where the service's own sheets say things.
    std::function<void(ToastUtils&)> toasts;
    // The service's own pending play (hub cards, search hits), said in the window; null when
    // it has none. `feedbackMarksLists`: its end redraws lists outside the service's pages.
    std::function<StreamingPlayFeedback*()> playFeedback;
    bool feedbackMarksLists = false;
};
