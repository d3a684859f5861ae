#pragma once
#include "data/services/lyrics/lyric_service.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "data/services/streaming/streaming_service_routes.h"
#include "features/unified_favorites/domain/favorite_section_definition.h"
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
    // (a recent play's badge) and its logo (an asset path; the hub's card into its own pages).
    QString displayName;
    QString titleKey;
    QString otherName;
    QString accent;
    QString logo;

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
    // need its app on the player, found by the app's trimmed, lower-case name containing one of
    // `appNamesContaining` or equal to one of `appNames`.
    struct FavoritesTab {
        QList<FavoriteSection> sections;
        QString searchRoute;
        bool greaterChinaOnly = false;
        int greaterChinaOrder = 0;
        bool needsApp = true;
        QStringList appNamesContaining;
        QStringList appNames;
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
