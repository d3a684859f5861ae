#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/streaming/third_party_music_info.h"
#include "presentation/widgets/library/playlist_list_source.h"
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <qqmlregistration.h>

class StreamingQuality;
class StreamingServiceRegistry;

// What the now-playing page's song actions ask of the current player:
// favourites, the queue, song editing, the played item and its streaming
// quality. The app's implementation sends them over the command families,
// tests answer from a script. Every call answers on the UI event loop.
class APP_EXPORT PlayerSongActions : public QObject {
    Q_OBJECT
    // Named apart from the page's PlayerSongActions.qml, which QML would otherwise resolve to this.
    QML_NAMED_ELEMENT(PlayerSongActionsApi)
    QML_UNCREATABLE("An interface: pages pass DevicePlayerSongActions.")
public:
    struct ExternalFavorite {
        QString album;
        QString artist;
        QString coverUrl;
        bool collect = false;
        QString songId;
        QString title;
        QString songPath;
        QString package;
    };
    struct SongEdit {
        QString title;
        QString artist;
        QString album;
        QString genre;
    };

    using QObject::QObject;

    // The device's favourite state after the change; none when refused.
    virtual QCoro::Task<std::optional<bool>> externalFavorite(ExternalFavorite favorite) = 0;
    virtual QCoro::Task<bool> collectSong(bool collect, QString title, QString path, std::optional<qint64> startOffset,
                                          std::optional<qint64> trackId) = 0;
    virtual QCoro::Task<bool> addToQueue(QString title, QString path, int trackId) = 0;
    virtual QCoro::Task<bool> addToCustomPlaylist(int playlistId, QString path, int trackId) = 0;
    virtual bool supportsEditSongInformation() const = 0;
    // A fresh capability probe: whether song editing is declared; none without capabilities.
    virtual QCoro::Task<std::optional<bool>> probeEditSongInformation() = 0;
    virtual QCoro::Task<bool> editSongInformation(SongEdit edit, QString path, int trackId) = 0;
    virtual QCoro::Task<std::optional<CurrentPlaylistItem>> currentPlayingMusic() = 0;
    // The quality key that the streaming service playing `track` reports for
    // its current song, asked through the service's quality; "not available"
    // when no registered service owns the track or asks it.
    virtual QCoro::Task<Outcome<QString>> currentSongQuality(ThirdPartyMusicInfo track) = 0;
    // The quality of the registered streaming service that owns `track`; null when none does.
    virtual StreamingQuality* streamingQuality(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return nullptr;
    }
    // Whether the streaming service that owns `track` sets its songs' favourites
    // itself (externalFavorite goes to it), so the heart need not wait for the
    // player's own favourite capability.
    virtual bool setsOwnFavorite(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return false;
    }
    // The registered streaming services, whose pages the page's source button
    // leads to; none: it leads nowhere.
    virtual const StreamingServiceRegistry* streamingServices() const { return nullptr; }
    // The cover file the device's library keeps for a local track; none without one.
    virtual std::optional<QString> localCoverPath(const QString& name, const QString& path) = 0;
    // The device's custom playlists, for the playlist picker.
    virtual QCoro::Task<PlaylistListSource::Reply> customPlaylists(bool includeCatalogRevision);
    virtual QString deviceBaseUrl() const { return {}; }

signals:
    // A favourite change the device confirmed or refused later, over the realtime link.
    void collectSucceeded(const QString& songName, bool isFavorite);
    void collectFailed(const QString& songName, bool restoreFavorite);
};
