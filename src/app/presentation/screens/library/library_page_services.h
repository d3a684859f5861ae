#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/album_list_response.h"
#include "data/models/library/artist_list_response.h"
#include "data/models/library/music_library_overview_response.h"
#include "data/models/library/genre_category_list.h"
#include "core/async/cancel_token.h"
#include "data/models/device/device_audio_format_category.h"
#include "data/models/library/music_model.h"
#include "data/models/library/music_response.h"
#include "data/models/library/singer_photo_response.h"
#include "data/services/device_api/api_result.h"
#include "core/common/lru_map.h"
#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class QJSEngine;
class QQmlEngine;

// What the music library page reads and sends: the current player's serial
// and key, the library overview, the library's first song and the whole-library
// play. The root's one (AppLibraryPageServices) works over the real session,
// repository and commands. This base is a player with nothing behind it.
class APP_EXPORT LibraryPageServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // QML takes the root's instance, never a new one.
    static LibraryPageServices* create(QQmlEngine*, QJSEngine*);

    // The current player's serial; none without one.
    virtual std::optional<QString> currentDeviceSn() { return std::nullopt; }
    // The serial, else the name, trimmed and lower-cased; empty without a player.
    virtual QString currentDeviceKey() const { return {}; }
    virtual bool isPrimaryControlAvailable() const { return false; }
    // Whether the player can be controlled once a connection under way has
    // settled (or the last player was tried again).
    virtual QCoro::Task<bool> ensurePrimaryControl() { co_return isPrimaryControlAvailable(); }
    // The device API's base URL that device cover paths hang off; empty without a player.
    virtual QString coverBaseUrl() const { return {}; }
    // The picture of a record's cover reference: a web URL as it is, a device
    // path as the player's cover URL; empty when there is none to show.
    Q_INVOKABLE QString coverUrl(const QString& coverArt) const;
    virtual QCoro::Task<ApiResult<MusicLibraryOverviewResponse>> libraryOverview();
    virtual QCoro::Task<ApiResult<std::optional<MusicModel>>> libraryFirstSong(QString deviceKey);
    // Plays the whole library from `song` ("single" list), then tells the
    // playback state what plays.
    virtual QCoro::Task<Outcome<>> playLibraryFrom(MusicModel song);
    // One page of the song list; `sortType` and `format` empty for the device's own.
    virtual QCoro::Task<ApiResult<MusicResponse>> musicListPage(int page, int pageSize, QString sortType, QString format,
                                                                CancelToken token);
    // Plays one song of the library: the list first, then the song itself.
    // A refused list answers Refused, a refused song Failed.
    virtual QCoro::Task<Outcome<>> playSong(MusicModel song);
    // The toast of a playSong that did not play: a refused list asks to check
    // the connection, a refused song says so; none when it was cancelled.
    static QString playSongFailureKey(const Outcome<>& played);
    // The audio formats the library holds songs of, in the device's order.
    virtual QCoro::Task<ApiResult<QList<DeviceAudioFormatCategory>>> audioFormatCategories();
    // Whether the player pages albums and artists by letter (200 a page);
    // none when its capabilities could not be read.
    virtual QCoro::Task<std::optional<bool>> categoryPagingSupported();
    // One page of the album or artist list; `pagingVersion` for a letter-paging player.
    virtual QCoro::Task<ApiResult<AlbumListResponse>> albumPage(int page, int pageSize, bool pagingVersion,
                                                                CancelToken token);
    virtual QCoro::Task<ApiResult<ArtistListResponse>> artistPage(int page, int pageSize, bool pagingVersion,
                                                                  CancelToken token);
    // One page of the albums or artists from `letter` onward (letter paging only).
    virtual QCoro::Task<ApiResult<AlbumListResponse>> albumLetterPage(int page, int pageSize, QString letter,
                                                                      CancelToken token);
    virtual QCoro::Task<ApiResult<ArtistListResponse>> artistLetterPage(int page, int pageSize, QString letter,
                                                                        CancelToken token);
    // The photos of these (artist name, photo path) pairs, one request.
    virtual QCoro::Task<ApiResult<SingerPhotoResponse>> singerPhotos(QList<QPair<QString, QString>> artists,
                                                                     CancelToken token);
    // Follows (or unfollows) an artist on the player: HTTP first, else the WebSocket.
    virtual QCoro::Task<Outcome<>> followArtist(QString name, bool follow);
    // Shuffle once the player plays this song (its own wait; the command at once without now-playing v2).
    virtual QCoro::Task<Outcome<>> shuffleWhenPlaying(QString path, QString title, int trackId);
    // The playback state, told the player's play mode.
    virtual void showPlayMode(int mode) { Q_UNUSED(mode) }
    // Favourites (or unfavourites) an album of `artist` (empty for none): HTTP first, else the WebSocket.
    virtual QCoro::Task<Outcome<>> favoriteAlbum(QString name, QString artist, bool favorite);
    // The genre categories reply as the player sent it: code, message, data.
    virtual QCoro::Task<ApiResult<GenreCategoryList>> genreCategories();
    // The preference "play_type" that the player's list commands follow.
    virtual void savePlayType(const QString& type) { Q_UNUSED(type) }
    // The first name-ordered page of a player's songs, shared with the home screen.
    virtual QList<MusicModel> cachedSongs(const QString& deviceSn) const;
    virtual void setCachedSongs(const QString& deviceSn, const QList<MusicModel>& songs);
    // When the songs of `deviceSn` were stored, on the cache's clock; none
    // without an entry.
    std::optional<qint64> cachedSongsStoredAtMs(const QString& deviceSn) const;

    // The songs with the local cover files the cover sync recorded for
    // `deviceSn`; the songs as they were when the store cannot be read.
    virtual QList<MusicModel> withLocalCovers(const QString& deviceSn, const QList<MusicModel>& songs) {
        Q_UNUSED(deviceSn)
        return songs;
    }
    // A timer on the page's clock.
    virtual std::unique_ptr<ClockTimer> createTimer(QObject* parent);

    static constexpr int kCachedSongs = 200;
    static constexpr int kCachedDevices = 8;

protected:
    // On the root's clock (a test hands a fake): it times the pages and stamps the song cache.
    explicit LibraryPageServices(Clock& clock, QObject* parent = nullptr) : QObject(parent), m_clock(clock) {}

signals:
    // The current player, its link or its serial changed.
    void deviceChanged();
    // The cover sync wrote the local covers of a batch of songs, and finished a run.
    void coverBatchSynced();
    void coverSyncFinished();

private:
    struct CachedSongs {
        QList<MusicModel> songs;
        std::optional<qint64> storedAtMs;
    };
    Clock& m_clock;
    // Reading an entry makes it the most recently used.
    mutable LruMap<QString, CachedSongs> m_cachedSongs{kCachedDevices};
};
