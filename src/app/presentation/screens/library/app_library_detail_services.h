/*
 * Declares the adapter through which the detail pages read songs, start playback and show the
 * result, over the services held in m_s. ArtistDetailController drives it in a fixed order: it
 * saves the play type, sends playContext, polls currentTrack and musicProgress until the player
 * confirms, then calls showPlaying. Calls that may wait return a task, so a caller has to check
 * after an await that this object still exists.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/library/library_detail_services.h"

class Clock;
class CollectionsApi;
class CurrentDeviceSource;
class FavoriteCommands;
class LibraryApi;
class MusicProvider;
class NowPlayingCommands;
class PlaybackReadinessCommands;
class PreferencesUtils;
class QueueCommands;

// The album, artist and genre pages' services over the root's session, favourites
// client, commands, waits and playback state.
class APP_EXPORT AppLibraryDetailServices final : public LibraryDetailServices {
    Q_OBJECT
public:
    // Holds references, so copying the struct into m_s copies no service, and the objects named
    // here must outlive this one.
    struct Services {
        CurrentDeviceSource& session;
        PreferencesUtils& preferences;
        CollectionsApi& collections;
        LibraryApi& library;
        PlayCommands& play;
        QueueCommands& queue;
        NowPlayingCommands& nowPlaying;
        PlaybackReadinessCommands& readiness;
        MusicProvider& music;
        Clock& clock;
        FavoriteCommands& favorites;
    };
    explicit AppLibraryDetailServices(Services services, QObject* parent = nullptr);

    bool isPrimaryControlAvailable() const override;
    QString connectionContext() const override;
    std::optional<QString> storedDeviceSn() override;
    QString coverBaseUrl() const override;
    QCoro::Task<std::optional<MusicModel>> currentTrack() override;
    QCoro::Task<std::optional<MusicProgress>> musicProgress() override;
    QCoro::Task<ApiResult<CollectListResponse>> albumSongsPage(QString album, int page, int pageSize) override;
    QCoro::Task<ApiResult<CollectListResponse>> favoriteSongsPage(QString name, int page, int pageSize) override;
    // Takes no page size, unlike the other paged calls here, so the caller can't choose how many
    // songs a page brings.
    QCoro::Task<ApiResult<CollectListResponse>> artistSongsPage(QString artist, int page) override;
    QCoro::Task<ApiResult<CollectListResponse>> artistFavoriteSongsPage(QString artist, int page, int pageSize) override;
    QCoro::Task<ApiResult<CollectListResponse>> genreSongsPage(QString genreKey, int page, int pageSize) override;
    void savePlayType(const QString& type) override;
    QCoro::Task<Outcome<>> playMusicAll(QString listName, QString listKind, MusicModel song) override;
    QCoro::Task<Outcome<>> queueSong(MusicModel song) override;
    QCoro::Task<Outcome<>> playSong(MusicModel song) override;
    QCoro::Task<Outcome<>> playContext(QString name, QString type, QString requestId,
                                       PlayMusicContextOptions options) override;
    QCoro::Task<Outcome<>> waitForAlbumQueue(QString album, std::function<bool()> stillWanted, QList<MusicModel> songs,
                                             int minimumCount) override;
    QCoro::Task<Outcome<>> waitForPlayback(QString path, QString title, int trackId) override;
    // ArtistDetailController passes an empty path and title with track 0 when it shuffles a whole
    // artist, so an implementation has to accept those values.
    QCoro::Task<Outcome<>> shuffleWhenPlaying(QString path, QString title, int trackId) override;
    void showPlaying(const MusicModel& song) override;
    void showPlayMode(int mode) override;

private:
    Services m_s;
};
