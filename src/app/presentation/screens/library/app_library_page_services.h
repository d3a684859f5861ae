/*
 * Declares the adapter behind the library page: device identity, paged lists, covers, favourites
 * and playback. Its calls fall into direct answers about current state and tasks that finish
 * later, and they share the references in m_s. The inherited deviceChanged signal tells the page
 * that the identity calls may now answer differently.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/library/library_page_services.h"

class Clock;
class CoversApi;
class FavoriteCommands;
class CurrentDeviceCommands;
class CurrentDeviceSource;
class LibraryApi;
class MusicProvider;
class MusicRepository;
class PlayCommands;
class PlaybackReadinessCommands;
class PreferencesUtils;

// The library page's services over the root's session, preferences, library
// client, repository, play commands and playback state.
class APP_EXPORT AppLibraryPageServices final : public LibraryPageServices {
    Q_OBJECT
public:
    // A bundle of references that is copied into m_s as a whole. Nothing here is owned, so the
    // objects have to live longer than the adapter.
    struct Services {
        CurrentDeviceSource& session;
        PreferencesUtils& preferences;
        LibraryApi& library;
        MusicRepository& repository;
        PlayCommands& play;
        MusicProvider& music;
        Clock& clock;  // stamps the shared song cache, times the cover refresh
        CoversApi& covers;
        FavoriteCommands& favorites;
        PlaybackReadinessCommands& readiness;
        CurrentDeviceCommands& sessionCommands;
    };
    explicit AppLibraryPageServices(Services services, QObject* parent = nullptr);

    // Keeps the serial's letter case, while currentDeviceKey lowers it and can fall back to the
    // device name. The two values are therefore not interchangeable.
    std::optional<QString> currentDeviceSn() override;
    QString currentDeviceKey() const override;
    bool isPrimaryControlAvailable() const override;
    // May wait for a connection with no time limit of its own, so callers should be ready for a
    // late answer.
    QCoro::Task<bool> ensurePrimaryControl() override;
    QList<MusicModel> withLocalCovers(const QString& deviceSn, const QList<MusicModel>& songs) override;
    QString coverBaseUrl() const override;
    QCoro::Task<ApiResult<MusicLibraryOverviewResponse>> libraryOverview() override;
    QCoro::Task<ApiResult<std::optional<MusicModel>>> libraryFirstSong(QString deviceKey) override;
    // Differs from playSong in sending one command instead of two, and in returning that command's
    // outcome as it came.
    QCoro::Task<Outcome<>> playLibraryFrom(MusicModel song) override;
    QCoro::Task<ApiResult<MusicResponse>> musicListPage(int page, int pageSize, QString sortType, QString format,
                                                        CancelToken token) override;
    QCoro::Task<Outcome<>> playSong(MusicModel song) override;
    QCoro::Task<ApiResult<QList<DeviceAudioFormatCategory>>> audioFormatCategories() override;
    // Three answers are possible: true, false, and empty when the probe failed.
    QCoro::Task<std::optional<bool>> categoryPagingSupported() override;
    QCoro::Task<ApiResult<AlbumListResponse>> albumPage(int page, int pageSize, bool pagingVersion,
                                                        CancelToken token) override;
    // Task calls take strings and tokens by value, since a coroutine keeps a reference parameter
    // as a reference and it could dangle after the first await.
    QCoro::Task<ApiResult<ArtistListResponse>> artistPage(int page, int pageSize, bool pagingVersion,
                                                          CancelToken token) override;
    QCoro::Task<ApiResult<AlbumListResponse>> albumLetterPage(int page, int pageSize, QString letter,
                                                              CancelToken token) override;
    QCoro::Task<ApiResult<ArtistListResponse>> artistLetterPage(int page, int pageSize, QString letter,
                                                                CancelToken token) override;
    QCoro::Task<ApiResult<GenreCategoryList>> genreCategories() override;
    QCoro::Task<ApiResult<SingerPhotoResponse>> singerPhotos(QList<QPair<QString, QString>> artists,
                                                             CancelToken token) override;
    QCoro::Task<Outcome<>> followArtist(QString name, bool follow) override;
    QCoro::Task<Outcome<>> favoriteAlbum(QString name, QString artist, bool favorite) override;
    QCoro::Task<Outcome<>> shuffleWhenPlaying(QString path, QString title, int trackId) override;
    void showPlayMode(int mode) override;
    void savePlayType(const QString& type) override;

private:
    // Takes a reference because both callers, playLibraryFrom and playSong, hold the song in their
    // own coroutine frame until the await is over.
    QCoro::Task<Outcome<>> sendSingleList(const MusicModel& song);
    Services m_s;
};
