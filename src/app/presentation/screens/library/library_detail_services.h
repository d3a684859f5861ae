#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/collect_list_response.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/music_progress.h"
#include "data/services/commands/play_commands.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <qqmlregistration.h>

class Clock;
class QJSEngine;
class QQmlEngine;

// What the album, artist and genre pages read and send: their song lists, the
// commands of the two play roads and the waits that confirm them, and the
// playback state they set once the player confirmed. The root's one
// (AppLibraryDetailServices) works over the real session, clients and
// commands; this base is a player with nothing behind it.
class APP_EXPORT LibraryDetailServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static LibraryDetailServices* create(QQmlEngine*, QJSEngine*);

    virtual bool isPrimaryControlAvailable() const { return false; }
    // Changes with every change of player, connection or network.
    virtual QString connectionContext() const { return {}; }
    // The serial of the player last chosen, as stored; none when unset.
    virtual std::optional<QString> storedDeviceSn() { return std::nullopt; }
    // Wall-clock microseconds for request ids; strictly increasing.
    virtual qint64 wallMicros() const;
    // The player's address that covers hang off; empty without a player.
    virtual QString coverBaseUrl() const { return {}; }
    // The address of a record's cover: a web address as it is, a player's path off the player.
    QString coverUrl(const QString& coverArt) const;
    // Monotonic milliseconds, and a pause on the same clock.
    virtual qint64 nowMs() const;
    virtual QCoro::Task<> sleep(qint64 ms);

    // One page of an album's songs, of an album's favourite songs, of an artist's songs.
    virtual QCoro::Task<ApiResult<CollectListResponse>> albumSongsPage(QString album, int page, int pageSize);
    virtual QCoro::Task<ApiResult<CollectListResponse>> favoriteSongsPage(QString name, int page, int pageSize);
    virtual QCoro::Task<ApiResult<CollectListResponse>> artistSongsPage(QString artist, int page);
    // One page of an artist's favourite songs.
    virtual QCoro::Task<ApiResult<CollectListResponse>> artistFavoriteSongsPage(QString artist, int page, int pageSize);
    // One page of a genre's songs, by the genre's key.
    virtual QCoro::Task<ApiResult<CollectListResponse>> genreSongsPage(QString genreKey, int page, int pageSize);

    virtual void savePlayType(const QString& type) { Q_UNUSED(type) }
    // The list command for `listName` of kind `listKind` at the song.
    virtual QCoro::Task<Outcome<>> playMusicAll(QString listName, QString listKind, MusicModel song);
    // Appends the one song to the player's queue.
    virtual QCoro::Task<Outcome<>> queueSong(MusicModel song);
    // The play command for the one song.
    virtual QCoro::Task<Outcome<>> playSong(MusicModel song);
    virtual QCoro::Task<Outcome<>> playContext(QString name, QString type, QString requestId,
                                               PlayMusicContextOptions options);
    // True once the player's queue holds the album twice in a row (15 s).
    virtual QCoro::Task<Outcome<>> waitForAlbumQueue(QString album, std::function<bool()> stillWanted,
                                                     QList<MusicModel> songs, int minimumCount);
    // True once the player reports the song as playing (10 s; at once without v2).
    virtual QCoro::Task<Outcome<>> waitForPlayback(QString path, QString title, int trackId);
    virtual QCoro::Task<Outcome<>> shuffleWhenPlaying(QString path, QString title, int trackId);
    // What the player plays now and its progress reply; none on failure or
    // while the app reads the player's queue.
    virtual QCoro::Task<std::optional<MusicModel>> currentTrack();
    virtual QCoro::Task<std::optional<MusicProgress>> musicProgress();
    // The playback state, told what the player confirmed.
    virtual void showPlaying(const MusicModel& song) { Q_UNUSED(song) }
    virtual void showPlayMode(int mode) { Q_UNUSED(mode) }

signals:
    // The player confirmed a song, album or artist favourite change.
    void favoritesConfirmed();

protected:
    // On the root's clock (a test hands a fake).
    explicit LibraryDetailServices(Clock& clock, QObject* parent = nullptr) : QObject(parent), m_clock(clock) {}

private:
    Clock& m_clock;
};
