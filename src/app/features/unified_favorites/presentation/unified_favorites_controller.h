#pragma once
#include "app_export.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include "features/unified_favorites/presentation/favorite_hub_services.h"
#include "presentation/screens/playlist/playlist_services.h"
#include "core/result/outcome.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include "providers/device_settings_provider.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class FavoriteHubController;
class FavoritePlaybackCoordinator;
class FavoriteSourceSet;
class StreamingServiceRegistry;
struct StreamingFavoriteTab;

// The favourites hub page: builds the sources for the player's region (read
// from the device settings), keeps the hub in step with the player, and
// turns the hub's state into what the page shows.
class APP_EXPORT UnifiedFavoritesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FavoriteHubServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(DeviceSettingsProvider* settings READ settings WRITE setSettings NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(PlaylistServices* playlists READ playlists WRITE setPlaylists NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    // The name of the source shown (a tab's "source").
    Q_PROPERTY(QString currentSource READ currentSource NOTIFY changed)
    // "checking", "sections", "recent" or "panel".
    Q_PROPERTY(QString contentKind READ contentKind NOTIFY changed)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QVariantMap recent READ recent NOTIFY changed)
    Q_PROPERTY(QVariantMap panel READ panel NOTIFY changed)
    // The card above a streaming service's sections that leads into its own pages:
    // its "source", "logo" and "title"; empty for the library and the recent plays.
    Q_PROPERTY(QVariantMap entryCard READ entryCard NOTIFY changed)
    // A refresh the user asked for still runs; a load the hub starts itself shows only its sections' states.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    // A song section shows pages of three rows at least this wide.
    static int songPageWidth(qreal screenWidth);
    // The width of a song section's pages across `available`: as many pages of at least
    // `pageWidth` as fit (12 apart), widened so they fill the whole width; no column stands cut
    // by the window's edge, and a wide window is not left empty past the last page.
    static qreal songPageWidthIn(qreal available, qreal pageWidth);
    static QList<QList<int>> songPages(int count);
    // A picture the page may load: http(s) (a "//" address becomes https),
    // a bundled "assets/" picture, or a player path through its cover URL.
    static QString artworkSource(const QString& address, const QString& coverBaseUrl);
    // Empty device songs, albums and artists are hidden; the playlists keep their New Playlist card.
    static bool hidesEmptySection(const FavoriteSectionDefinition& definition, const std::optional<FavoriteSectionState>& state);
    // The region the settings tell: true in Greater China, none while unknown.
    static std::optional<bool> chinaRegionOf(const std::optional<QString>& timeZone, const std::optional<QString>& timeZoneId);
    // An entry as the pages show it (also the whole-list page's rows).
    // `services`: a streaming entry's artwork address comes from its service when it offers one.
    static QVariantMap itemView(const FavoriteItem& item, const QString& coverBaseUrl, const QString& localeName,
                                const FavoritePlaybackCoordinator* coordinator,
                                const StreamingServiceRegistry* services = nullptr);
    // The colour of the service a recent play came from (a tab's accent); empty: the page's own.
    static QString accentOf(const FavoriteItem& item, const StreamingServiceRegistry* services);
    // The size the hub asks a service's artwork at.
    static constexpr int kArtworkSizePx = 300;
    // The page an entry opens: a route, its properties and what the bottom bar does over it.
    struct CollectionRoute {
        QString route;
        QVariantMap properties;
        BottomBarBehavior::Value bottomBar = BottomBarBehavior::Fixed;
    };
    // A library playlist's, album's or artist's page.
    static std::optional<CollectionRoute> collectionRouteOf(const FavoriteItem& item, const QString& sectionId);
    // Any collection's page: the library's, or the one its service names. None
    // for a song, or for a service's entry that its service opens itself (openThroughService).
    std::optional<CollectionRoute> pageOf(const FavoriteItem& item, const QString& sectionId) const;
    // A service's collection whose page the service opens itself.
    void openThroughService(const FavoriteItem& item);
    // The search the header's button opens for a source: the service's own where its
    // tab names one, else the Search tab's (the library, the recent plays).
    static QString searchRouteOf(const StreamingFavoriteTab* tab);

    explicit UnifiedFavoritesController(QObject* parent = nullptr);
    explicit UnifiedFavoritesController(Clock& clock, QObject* parent = nullptr);
    ~UnifiedFavoritesController() override;

    FavoriteHubServices* services() const { return m_services; }
    void setServices(FavoriteHubServices* services);
    DeviceSettingsProvider* settings() const { return m_settings; }
    void setSettings(DeviceSettingsProvider* settings);
    PlaylistServices* playlists() const { return m_playlists; }
    void setPlaylists(PlaylistServices* playlists);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    QVariantList tabs() const;
    QString currentSource() const;
    QString contentKind() const;
    QVariantList sections() const;
    QVariantMap recent() const;
    QVariantMap panel() const;
    QVariantMap entryCard() const;
    bool refreshing() const;
    FavoriteHubController* hub() const { return m_hub.get(); }
    FavoritePlaybackCoordinator* coordinator() const { return m_coordinator.get(); }
    std::optional<bool> regionFlag() const { return m_china; }

    Q_INVOKABLE qreal pageWidthIn(qreal available, qreal screenWidth) const {
        return songPageWidthIn(available, songPageWidth(screenWidth));
    }
    // Builds the sources once every collaborator is set.
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectSource(const QString& source);
    Q_INVOKABLE void retrySection(const QString& sectionId);
    Q_INVOKABLE void loadMore(const QString& sectionId);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retryCheck();
    // The panel's sign-in button: the service's own page when its hub names one (the source is read
    // again when it closes); else the service's own sign-in, and when that leaves nobody signed in and
    // the service has a login page, that page (signInPageRequested); then the source is checked again.
    Q_INVOKABLE void signIn();
    // The sign-in page closed; signed in, the source is read again.
    Q_INVOKABLE void signInPageFinished(bool signedIn);
    // The entry card: the page the service's entry opens (openServicePage); nothing for
    // the library, the recent plays or a service without such a page.
    Q_INVOKABLE void openSource(const QString& source);
    // That page closed: the source is checked and read again, and the recent plays
    // (whose visibility follows the services' sign-in) are read again when next shown.
    Q_INVOKABLE void servicePageClosed(const QString& source);
    // A tap on an entry of a section: a song plays (its section is the queue), a collection
    // opens its page, an empty device playlist only says so.
    Q_INVOKABLE void openItem(const QString& sectionId, int index);
    // The section header: the device playlists page, or the section's whole list.
    Q_INVOKABLE void openFullList(const QString& sectionId);
    Q_INVOKABLE QString searchRoute() const;
    // Sends a new device playlist; its section reloads when the player took it.
    Q_INVOKABLE void createPlaylist(const QString& name);
    // Back from a page the hub opened: that section (or, named by its source, that tab) may have changed.
    Q_INVOKABLE void reloadSection(const QString& sectionId);
    // The more button of a song: answers with songActionsRequested once it is known whether
    // the player can drop a recent play; nothing while that play is being removed.
    Q_INVOKABLE void openSongActions(const QString& sectionId, int index);
    Q_INVOKABLE void removeRecent(const QString& sectionId, int index);

signals:
    void servicesChanged();
    void changed();
    void notice(const QString& text);
    // A catalogue text for a toast.
    void noticeKey(const QString& key);
    // `sectionId` is what reloads on return: a section's id, or a source's name for its whole tab.
    // `bottomBar`: a BottomBarBehavior value.
    void openRoute(const QString& route, const QVariantMap& properties, const QString& sectionId, int bottomBar);
    // Push the service's page; when it closes, signInPageFinished.
    void signInPageRequested(const QString& route, const QVariantMap& properties);
    // Push a service's own page, the bottom bar hidden; when it closes, servicePageClosed(source).
    void openServicePage(const QString& route, const QVariantMap& properties, const QString& source);
    // `record`: the song as the library's actions read it; `libraryActions`: a song of the
    // player's library (else a streaming service's, whose own actions are not available yet).
    void songActionsRequested(const QVariantMap& record, bool libraryActions, bool removable);

private:
    void synchronizeRegion();
    void rebuildSources(bool china);
    void requestRegionRefresh();
    void synchronizeEnvironment();
    // Runs a streaming service's hub action; a failure other than "not available" shows as a notice.
    void runStreamingAction(QCoro::Task<Outcome<>> action, const char* what, bool recheck);
    void showStreamingFailure(const Failure& failure);
    QString ui(const QString& text) const;
    QVariantMap itemMap(const FavoriteItem& item) const;
    QVariantMap sectionMap(const FavoriteSectionDefinition& d, const FavoriteSectionState& s) const;
    std::optional<FavoriteSectionDefinition> sectionOf(const QString& sectionId) const;
    std::optional<FavoriteItem> itemAt(const QString& sectionId, int index) const;

    QPointer<FavoriteHubServices> m_services;
    QPointer<DeviceSettingsProvider> m_settings;
    QPointer<PlaylistServices> m_playlists;
    Clock& m_clock;
    QString m_localeName = QStringLiteral("zh_CN");
    std::unique_ptr<FavoriteHubController> m_hub;
    std::unique_ptr<FavoriteSourceSet> m_sourceSet;
    std::unique_ptr<FavoritePlaybackCoordinator> m_coordinator;
    std::optional<bool> m_china;
    bool m_regionRefreshRunning = false;
    bool m_userRefresh = false;
    QString m_appliedEnvironment;
    QString m_pendingEnvironment;
    bool m_started = false;
    // The page the sign-in button opened was a service's own page, not a login page.
    bool m_signInPageRereads = false;
    QSet<QString> m_removingRecentKeys;
};
