#pragma once
#include "app_export.h"
#include "features/kugou_music/application/kugou_screen_models.h"
#include "features/kugou_music/data/kugou_catalogue_records.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include <QCoroTask>
#include <QObject>
#include <functional>
#include <optional>

class KugouAuthService;
class KugouCatalogueService;
class KugouRuntimeConfig;

// The state behind one visit of the Kugou section: the recommend home, the
// category library, the curated albums with their tag filter, the free-songs
// zone and the signed-in user's account data. The section page makes one per
// visit and drops it with the page; no load throws, late answers of an older
// login or a disposed provider change nothing.
class APP_EXPORT KugouMusicHomeProvider final : public QObject {
    Q_OBJECT
public:
    enum class MinePlaylistMode { Self, Favorite };
    static inline const QString kAnonymousName = QStringLiteral("USER NAME");
    static const QStringList& placeholderCovers();

    // The account as the account reads give it.
    struct MinePlaylists {
        qint64 total = 0;
        QList<KugouMinePlaylistDto> playlists;
    };
    struct MineOverview {
        QString nickname;
        QString avatarUrl;
        bool loggedIn = false;
        qint64 favoriteSongTotal = 0;
        QStringList favoriteSongCovers;
        MinePlaylists selfPlaylists;
        MinePlaylists favoritePlaylists;
        qint64 favoriteSingers = 0;
        qint64 favoriteAlbums = 0;
        qint64 recentPlayed = 0;
        static MineOverview anonymous() { return {kAnonymousName}; }
    };
    // Reads the account: hands the core (profile, songs, lists) to `core` as soon as it is in,
    // then yields the whole with the counters.
    using MineReader = std::function<QCoro::Task<KugouPlatformClient::Result<MineOverview>>(
        bool forceRecentPlayed, std::function<void(const MineOverview&)> core)>;

    struct State {
        QList<KugouBannerItem> banners;
        QList<KugouCollectionItem> hotAlbums;
        QList<KugouCollectionItem> editorPicks;
        QList<KugouCollectionItem> perfectionAlbums;
        QList<KugouPlaylistShowcase> playlistShowcases;
        QList<KugouCollectionItem> recommendPlaylists;
        bool isHomeLoading = false;
        std::optional<QString> homeError;
        // What the home's last read met, for the kit's words of it.
        std::optional<Failure> homeFailure;

        QList<KugouCategoryItem> categories;
        bool isCategoryLoading = false;
        std::optional<QString> categoryError;

        std::optional<KugouFreeSongsPayload> freeSongs;
        bool isFreeSongsLoading = false;
        std::optional<QString> freeSongsError;  // "load_failed"
        bool freeSongsDismissed = false;

        QList<KugouFeaturedAlbumTagGroupDto> featuredAlbumTagGroups;
        bool isFeaturedAlbumTagsLoading = false;

        QString userName = kAnonymousName;
        QString avatarUrl;
        bool mineLoggedIn = false;
        qint64 favoriteSongCount = 0;
        QStringList favoriteSongCovers = placeholderCovers();
        qint64 selfPlaylistCount = 0;
        qint64 favoritePlaylistCount = 0;
        qint64 favoriteSingerCount = 0;
        qint64 favoriteAlbumCount = 0;
        qint64 recentPlayedCount = 0;
        QList<KugouCollectionItem> selfPlaylists;
        QList<KugouCollectionItem> favoritePlaylists;
        MinePlaylistMode minePlaylistMode = MinePlaylistMode::Self;
        bool isMineLoading = false;
        std::optional<QString> mineError;
        int mineAuthExpiredCount = 0;
        bool hasMineSnapshot = false;
    };

    // Without `mine`, the account shows as signed out.
    KugouMusicHomeProvider(KugouCatalogueService& catalogue, KugouAuthService& auth, KugouRuntimeConfig& config,
                           MineReader mine = {}, QObject* parent = nullptr);
    ~KugouMusicHomeProvider() override;

    const State& state() const { return m_state; }
    KugouCatalogueService& homeService() const { return m_catalogue; }

    QCoro::Task<> loadHomeRecommend(bool force = false);
    QCoro::Task<> refreshRecommendations();
    QCoro::Task<> loadCategoryList(bool force = false);
    QCoro::Task<> loadFreeSongs(bool force = false);
    void dismissFreeSongsEntry();
    void dispose();

    // Page `page` (from 1) of the curated albums under the applied filter; the first that
    // comes starts the filter's tags.
    QCoro::Task<Outcome<KugouFeaturedAlbumPayload>> fetchFeaturedAlbums(int page);
    QCoro::Task<> loadFeaturedAlbumTags();
    // A filter other than the applied one: it applies, and featuredFiltersChanged asks its first page.
    void applyFeaturedAlbumFilters(KugouTagSelection filters);
    KugouTagSelection featuredAlbumFilters() const { return m_filters; }
    bool hasFeaturedAlbumFilters() const;
    QString featuredAlbumFilterLabel() const;

    QCoro::Task<> loadMineData(bool force = false, bool forceRecentPlayed = false, bool syncDeviceAuth = false);
    void setMinePlaylistMode(bool showCollected);
    QCoro::Task<> refreshMineAfterAuthChanged();
    // The account was signed out: its lists go at once, and a load still running is dropped.
    void clearMineAfterSignOut();

    static QString normalizeErrorMessage(const QString& error, const QString& prefix);

signals:
    void changed();
    // The shared readiness step ended (a waiter checks the state itself).
    void runtimeAuthStepFinished();
    void featuredFiltersChanged();

private:
    QCoro::Task<bool> ensureRuntimeAuthReady(bool syncDevice);
    void applyRemoteHome(const KugouHomeRecommendPayload& payload, const QList<QList<KugouPlaylistSongDto>>& previews);
    void applyMinePayload(const MineOverview& overview);
    void clearMineDataForAuthTransition();
    void invalidateFreeSongs();
    void scheduleFreeSongs();
    void notify();

    KugouCatalogueService& m_catalogue;
    KugouAuthService& m_auth;
    KugouRuntimeConfig& m_config;
    MineReader m_mine;
    State m_state;

    bool m_homeLoaded = false;
    bool m_categoryLoaded = false;
    int m_freeSongsGeneration = 0;
    bool m_disposed = false;

    bool m_featuredTagsLoaded = false;
    KugouTagSelection m_filters;

    bool m_mineLoaded = false;
    int m_mineGeneration = 0;
    bool m_mineReloadPending = false;
    bool m_pendingForceRecentPlayed = false;
    bool m_pendingSyncDeviceAuth = false;

    bool m_runtimeAuthReady = false;
    bool m_restoreRunning = false;
    bool m_restoreSyncsDevice = false;
    int m_restoreStep = 0;
};
