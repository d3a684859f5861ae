#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "data/models/library/music_home_summary.h"
#include "presentation/screens/home/home_screen_services.h"
#include "presentation/screens/library/library_page_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// The home page's state: the current player's summary (shown from the
// per-device cache at once, then read again), the library card's first song
// (from the library's song cache while it is fresh) and the recent plays with
// their pending and playing marks. Answers of a request that a device
// change, hiding, the background or a newer request made stale are dropped.
class APP_EXPORT HomeScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeScreenServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(LibraryPageServices* library READ library WRITE setLibrary NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(bool deviceReady READ deviceReady NOTIFY stateChanged)
    // "error", "loading", "entries" or "empty".
    Q_PROPERTY(QString recentState READ recentState NOTIFY stateChanged)
    Q_PROPERTY(QString recentError READ recentError NOTIFY stateChanged)
    // Two columns of rows (even entries left, odd right) and the shelf's height.
    Q_PROPERTY(QVariantList recentColumns READ recentColumns NOTIFY stateChanged)
    Q_PROPERTY(int recentShelfHeight READ recentShelfHeight NOTIFY stateChanged)
    Q_PROPERTY(bool hasLibrarySongs READ hasLibrarySongs NOTIFY stateChanged)
    Q_PROPERTY(QString libraryCoverTitle READ libraryCoverTitle NOTIFY stateChanged)
    Q_PROPERTY(QString libraryCoverArt READ libraryCoverArt NOTIFY stateChanged)
    // The picture of that cover as the player serves it; empty without one.
    Q_PROPERTY(QString libraryCoverUrl READ libraryCoverUrl NOTIFY stateChanged)
    Q_PROPERTY(bool isPlayingAllLibrary READ isPlayingAllLibrary NOTIFY stateChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY stateChanged)
    // The favourite shelves: "loading", "entries" or "empty", and their
    // entries ({album, artist, coverArt, coverUrl, songCount}; {artist, name, photo, photoUrl}).
    Q_PROPERTY(QString albumsState READ albumsState NOTIFY stateChanged)
    Q_PROPERTY(QVariantList favoriteAlbums READ favoriteAlbums NOTIFY stateChanged)
    Q_PROPERTY(QString artistsState READ artistsState NOTIFY stateChanged)
    Q_PROPERTY(QVariantList favoriteArtists READ favoriteArtists NOTIFY stateChanged)

public:
    static constexpr qint64 kSongCacheFreshMs = 30'000;
    static constexpr qint64 kResumeRefreshDelayMs = 500;

    explicit HomeScreenController(QObject* parent = nullptr);
    explicit HomeScreenController(Clock& clock, QObject* parent = nullptr);
    ~HomeScreenController() override;

    HomeScreenServices* services() const { return m_services; }
    void setServices(HomeScreenServices* services);
    LibraryPageServices* library() const { return m_library; }
    void setLibrary(LibraryPageServices* library);

    bool deviceReady() const { return m_services && m_services->isDeviceReady(); }
    QString recentState() const;
    QString recentError() const { return m_recentPlayedError.value_or(QString()); }
    QVariantList recentColumns() const;
    int recentShelfHeight() const;
    bool hasLibrarySongs() const { return m_libraryPreview.has_value(); }
    QString libraryCoverTitle() const { return m_libraryPreview ? m_libraryPreview->displayTitle() : QString(); }
    QString libraryCoverArt() const { return m_libraryPreview ? m_libraryPreview->coverArt.value_or(QString()) : QString(); }
    QString libraryCoverUrl() const { return m_library ? m_library->coverUrl(libraryCoverArt()) : QString(); }
    bool isPlayingAllLibrary() const { return m_isPlayingAllLibrary; }
    bool isRefreshing() const { return m_runningGeneration != 0; }
    QString albumsState() const;
    QVariantList favoriteAlbums() const;
    QString artistsState() const;
    QVariantList favoriteArtists() const;
    QList<RecentPlayedRecord> recentForDisplay() const;
    const MusicHomeSummary& shownSummary() const { return m_shown; }

    // The page is on screen: reads what the cache has, then the player.
    Q_INVOKABLE void start();
    // Reads the summary again; a call while one runs joins it.
    Q_INVOKABLE void refresh(bool silent = false);
    Q_INVOKABLE void handleBecameVisible();
    Q_INVOKABLE void handleBecameHidden();
    // The application became active (true) or went to the background.
    Q_INVOKABLE void setAppActive(bool active);
    Q_INVOKABLE void playAllLibrary();
    // Plays the shown recent entry with row key `key`.
    Q_INVOKABLE void playRecent(const QString& key);
    // Back from an album or artist page opened at scroll `offset`; `changed`
    // (the page changed the library) reads the shelves again first. Either way
    // scrollRestoreRequested follows.
    Q_INVOKABLE void returnedFromDetail(bool changed, double offset);
    // Where to jump for a restore of `requested`: clamped to the content, or
    // -1 when the page is already within half a pixel of it.
    Q_INVOKABLE double scrollRestoreTarget(double requested, double current, double maxExtent) const;
    // Wide or narrow, and the side paddings, for a window of this size.
    Q_INVOKABLE QVariantMap layoutFor(double width, double height) const;
    Q_INVOKABLE double wideSectionWidth(double rowWidth) const;
    // The shortcut grid for this width: columns and tileWidth.
    Q_INVOKABLE QVariantMap featureGridFor(double width) const;

signals:
    void servicesChanged();
    void stateChanged();
    // A catalogue key for a 2 s toast.
    void toastRequested(const QString& key);
    void refreshFinished();
    void scrollRestoreRequested(double offset);

private:
    void handleDeviceChange();
    void handleRegionChange();
    // Says once, while they stay unreadable, why the favourite shelves show nothing.
    void reportUnreadableFavorites();
    std::optional<Failure> unreadableFavorites() const;
    bool applyCachedSummary();
    void applySummary(const MusicHomeSummary& summary);
    void clearSummaryForDeviceChange();
    void cancelSummaryRequest(const QString& reason);
    bool isCurrentRequest(quint64 generation, const CancelToken& token, const QString& key) const;
    QCoro::Task<> performRefresh(CancelToken token, QString key, quint64 generation, bool silent);
    void applySummaryReply(const ApiResult<MusicHomeSummary>& reply, const CancelToken& token, const QString& key,
                           quint64 generation, bool cacheApplied);
    QCoro::Task<> loadLibraryPreview(CancelToken token, QString key);
    QCoro::Task<> performPlayAll(MusicModel song);
    QCoro::Task<> performPlayRecent(RecentPlayedRecord record, quint64 generation);
    bool chinaRegion() const { return m_lastChinaRegion.value_or(false); }
    qint64 nowMs() const;

    QPointer<HomeScreenServices> m_services;
    QPointer<LibraryPageServices> m_library;
    Clock& m_clock;
    bool m_started = false;
    bool m_wasDeviceReady = false;
    std::optional<QString> m_lastRequestKey;
    bool m_isHomeVisible = true;
    quint64 m_generation = 0;
    std::optional<CancelToken> m_token;
    quint64 m_runningGeneration = 0;  // the refresh that later calls join; 0 none
    bool m_hasLoadedHomeSummary = false;
    MusicHomeSummary m_shown;  // recent plays already filtered by region
    bool m_isRecentPlayedLoading = true;
    bool m_isFavoriteAlbumsLoading = true;
    bool m_isFavoriteArtistsLoading = true;
    bool m_toldUnreadableFavorites = false;
    std::optional<QString> m_recentPlayedError;
    std::optional<MusicModel> m_libraryPreview;
    bool m_isPlayingAllLibrary = false;
    quint64 m_recentPlayGeneration = 0;
    QString m_pendingRecentIdentity;
    std::optional<bool> m_lastChinaRegion;
    std::unique_ptr<ClockTimer> m_resumeTimer;
    // A restore that waits for a refresh; generation 0 waits for the next one.
    struct PendingRestore {
        quint64 generation = 0;
        double offset = 0;
    };
    std::optional<PendingRestore> m_pendingRestore;
};
