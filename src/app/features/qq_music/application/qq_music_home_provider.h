#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_client.h"
#include <QCoroTask>
#include <QObject>
#include <functional>
#include <optional>

// The QQ Music page's state, one block per tab (recommend, zone, playlist,
// singer, audiobook, mine) and the mine tab's quality of the player's QQ
// Music app as a whole. Loads never fail: their outcome is read from the
// blocks. The zone, playlist and singer blocks count generations, so only the
// newest request changes them; the others ignore a load while one runs.
// Lives as long as the page; nothing is kept.
class APP_EXPORT QqMusicHomeProvider : public QObject {
    Q_OBJECT
public:
    explicit QqMusicHomeProvider(QqMusicClient& client, QObject* parent = nullptr);

    QCoro::Task<> loadHome(bool force = false);
    QCoro::Task<> loadZone(std::optional<QString> filterId = std::nullopt, bool force = false);
    QCoro::Task<> loadPlaylists(std::optional<QString> filterId = std::nullopt, bool force = false,
                                bool loadMore = false);
    QCoro::Task<> loadArtists(std::optional<QqMusicArtistFilters> filters = std::nullopt, bool force = false,
                              bool loadMore = false);
    QCoro::Task<> loadAudiobooks(bool force = false);
    QCoro::Task<> loadProfile(bool force = false);
    QCoro::Task<> loadPlaybackQuality(bool force = false);
    // None on success, or when nothing was done (a switch runs, or the key is current).
    QCoro::Task<std::optional<QqMusicPlaybackQualityFailure>> setPlaybackQuality(QString qualityKey);
    // A category picked in the filter sheet stands third among the chips.
    void pinPlaylistQuickFilter(const QString& filterId);
    // Back to the start, answers still on their way dropped (another player became current).
    void drop();

    QString selectedZoneFilterId() const;
    QString selectedPlaylistFilterId() const;
    QList<QqMusicBrowseFilter> playlistQuickFilters() const;

    const QqMusicHomeData& home() const { return m_home; }
    bool isLoadingHome() const { return m_loadingHome; }
    const std::optional<QString>& homeError() const { return m_homeError; }
    const QqMusicZoneData& zone() const { return m_zone; }
    bool isLoadingZone() const { return m_loadingZone; }
    const std::optional<QString>& zoneError() const { return m_zoneError; }
    const QqMusicPlaylistData& playlistPage() const { return m_playlists; }
    bool isLoadingPlaylists() const { return m_loadingPlaylists; }
    const std::optional<QString>& playlistError() const { return m_playlistError; }
    const QStringList& quickPlaylistFilterIds() const { return m_quickIds; }
    const QqMusicArtistData& artistPage() const { return m_artists; }
    bool isLoadingArtists() const { return m_loadingArtists; }
    const std::optional<QString>& artistError() const { return m_artistError; }
    const QqMusicArtistFilters& requestedArtistFilters() const { return m_requestedArtistFilters; }
    const QqMusicAudiobookData& audiobookPage() const { return m_audiobooks; }
    bool isLoadingAudiobooks() const { return m_loadingAudiobooks; }
    const std::optional<QString>& audiobookError() const { return m_audiobookError; }
    const QqMusicProfileData& profile() const { return m_profile; }
    bool isLoadingProfile() const { return m_loadingProfile; }
    const std::optional<QString>& profileError() const { return m_profileError; }
    const QqMusicPlaybackQualityState& playbackQuality() const { return m_quality; }
    bool isLoadingPlaybackQuality() const { return m_loadingQuality; }
    bool isSwitchingPlaybackQuality() const { return m_switchingQuality; }

signals:
    void changed();

private:
    // The four steps of a block without generations: flag, ask, keep the answer or the error, unflag.
    template <class Data>
    QCoro::Task<> loadBlock(Data& data, bool& loading, std::optional<QString>& error,
                            std::function<QCoro::Task<Outcome<Data>>()> ask);

    QqMusicClient& m_client;
    // Every block's answer carries the epoch it was asked in; `drop` starts a new one.
    quint64 m_epoch = 0;

    QqMusicHomeData m_home;
    bool m_loadingHome = false;
    std::optional<QString> m_homeError;

    QqMusicZoneData m_zone;
    bool m_loadingZone = false;
    std::optional<QString> m_zoneError;
    QString m_requestedZoneFilterId;
    quint64 m_zoneGeneration = 0;

    QqMusicPlaylistData m_playlists;
    bool m_loadingPlaylists = false;
    std::optional<QString> m_playlistError;
    QString m_requestedPlaylistFilterId;
    QStringList m_quickIds;
    quint64 m_playlistGeneration = 0;

    QqMusicArtistData m_artists;
    bool m_loadingArtists = false;
    std::optional<QString> m_artistError;
    QqMusicArtistFilters m_requestedArtistFilters;
    quint64 m_artistGeneration = 0;

    QqMusicAudiobookData m_audiobooks;
    bool m_loadingAudiobooks = false;
    std::optional<QString> m_audiobookError;

    QqMusicProfileData m_profile;
    bool m_loadingProfile = false;
    std::optional<QString> m_profileError;

    QqMusicPlaybackQualityState m_quality;
    bool m_loadingQuality = false;
    bool m_switchingQuality = false;
};
