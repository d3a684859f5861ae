#pragma once
#include "app_export.h"
#include "data/models/library/music_library_overview_data.h"
#include "presentation/screens/library/library_page_services.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <qqmlregistration.h>

// The library overview: one read of the device's overview with the library's
// first song, shown as four counts and three recent lists. A count reads "--"
// until a load has succeeded, so a failed first load never passes for an
// empty library. Every trigger joins the load that runs.
class APP_EXPORT LibraryOverviewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // Any change reloads.
    Q_PROPERTY(int refreshCounter READ refreshCounter WRITE setRefreshCounter NOTIFY refreshCounterChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool showsEmptyView READ showsEmptyView NOTIFY stateChanged)
    // Songs, albums, artists, scan sources.
    Q_PROPERTY(QStringList statTexts READ statTexts NOTIFY stateChanged)
    // The first 9 recent songs in columns of up to 3.
    Q_PROPERTY(QVariantList recentSongColumns READ recentSongColumns NOTIFY stateChanged)
    Q_PROPERTY(QVariantList recentAlbums READ recentAlbums NOTIFY stateChanged)
    Q_PROPERTY(QVariantList newArtists READ newArtists NOTIFY stateChanged)
    // The whole lists, for the list screens.
    Q_PROPERTY(QVariantList allRecentSongs READ allRecentSongs NOTIFY stateChanged)
    Q_PROPERTY(QVariantList allRecentAlbums READ allRecentAlbums NOTIFY stateChanged)
    Q_PROPERTY(QVariantList allNewArtists READ allNewArtists NOTIFY stateChanged)
    // The recent songs as a list model, which the song actions change in
    // place (a heart at once, back on a refusal); the strip follows it.
    Q_PROPERTY(PagedListModel* recentSongRows READ recentSongRows CONSTANT)
    Q_PROPERTY(bool isStartingPlayback READ isStartingPlayback NOTIFY playbackChanged)
    Q_PROPERTY(QString pendingPlayIdentity READ pendingPlayIdentity NOTIFY playbackChanged)

public:
    static constexpr int kStripSongs = 9;
    static constexpr int kSongsPerColumn = 3;
    static constexpr int kStripCards = 10;
    // The recent songs strip: its columns leave room for the next column's
    // covers to show whole at the edge, never a cut picture.
    static constexpr qreal kStripColumnSpacing = 8;
    static constexpr qreal kStripRowInset = 4;
    static constexpr qreal kStripCover = 48;
    // A recent song column is no narrower than this while more than one shows.
    static constexpr qreal kStripColumnMinWidth = 340;
    // The width of each of `columns` recent song columns in a strip `stripWidth` wide: all of
    // them when they fit, side by side across it; else as many whole ones as fit, and of the
    // next one its covers alone at the trailing edge.
    Q_INVOKABLE static qreal recentColumnWidth(qreal stripWidth, int columns);

    explicit LibraryOverviewController(QObject* parent = nullptr);

    LibraryPageServices* services() const { return m_services; }
    void setServices(LibraryPageServices* services);
    int refreshCounter() const { return m_refreshCounter; }
    void setRefreshCounter(int counter);
    bool isLoading() const { return m_isLoading; }
    bool hasLoaded() const { return m_hasLoaded; }
    bool showsEmptyView() const { return m_hasLoaded && !m_overview.hasAnyData(); }
    QStringList statTexts() const;
    QVariantList recentSongColumns() const;
    QVariantList recentAlbums() const;
    QVariantList newArtists() const;
    QVariantList allRecentSongs() const;
    QVariantList allRecentAlbums() const;
    QVariantList allNewArtists() const;
    PagedListModel* recentSongRows() const { return m_recentSongRows; }
    bool isStartingPlayback() const { return m_isStartingPlayback; }
    QString pendingPlayIdentity() const { return m_pendingPlayIdentity; }
    const MusicLibraryOverviewData& overview() const { return m_overview; }

    // Starts a load, or joins the one running.
    Q_INVOKABLE void load();
    // Plays the library from its first song, shuffled (play mode 3) when asked; a stale
    // overview opens the songs tab instead.
    Q_INVOKABLE void playLibrary(bool shuffle = false);
    // A recent song's tile: that song alone, on the player; a newer tap supersedes it.
    Q_INVOKABLE void playRecentSong(const QString& identity);
    // The recent song `identity` for its actions, with the heart it shows now; empty for none.
    Q_INVOKABLE QVariantMap recentSongRecord(const QString& identity) const;

signals:
    void servicesChanged();
    void refreshCounterChanged();
    void stateChanged();
    void playbackChanged();
    void overviewLoaded(double songs, double albums, double artists, double sources);
    void navigateToTab(int index);
    // A catalogue key for a 2 s toast.
    void toastRequested(const QString& key);

private:
    void onRecentRowsChanged(int first, int last);
    QCoro::Task<> performLoad();
    enum class PlayRoad { Library, Shuffled, Single };
    QCoro::Task<> performPlay(MusicModel song, int requestId, PlayRoad road);
    void endPlayRequest(int requestId);

    QPointer<LibraryPageServices> m_services;
    int m_refreshCounter = 0;
    MusicLibraryOverviewData m_overview;
    PagedListModel* m_recentSongRows;
    bool m_showingRecent = false;
    bool m_isLoading = true;
    bool m_hasLoaded = false;
    bool m_overviewIsCurrent = false;
    bool m_loadRunning = false;
    bool m_isStartingPlayback = false;
    int m_playRequestId = 0;
    QString m_pendingPlayIdentity;
};
