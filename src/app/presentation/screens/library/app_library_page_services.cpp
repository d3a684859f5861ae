/*
 * Serves the library page by turning its requests into calls on the session, library client,
 * repository and command objects held in m_s. Reads mostly pass straight through, while the
 * playback calls save the play type, send a command and update the music provider once the command
 * has succeeded. Coroutines that touch members after an await hold a QPointer to this object,
 * because the page may be gone by then. Device changes arrive through the session observer and
 * leave as deviceChanged, which ensurePrimaryControl also waits on.
 */
#include "presentation/screens/library/app_library_page_services.h"
#include "data/services/commands/playback_readiness_commands.h"
#include "data/repositories/music_repository.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/favorite_commands.h"
#include "data/services/device_api/covers_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/library_api.h"
#include "data/services/preferences/preferences_utils.h"
#include "core/async/clock.h"
#include "core/async/queued_signal_wait.h"
#include "core/log/log_categories.h"
#include "data/services/session/current_device_commands.h"
#include "data/services/session/current_device_source.h"
#include "providers/music_provider.h"
#include <QPointer>

AppLibraryPageServices::AppLibraryPageServices(Services services, QObject* parent)
    : LibraryPageServices(services.clock, parent), m_s(services) {
    // This is where deviceChanged is emitted, so without the registration the wait in
    // ensurePrimaryControl would have no signal from here to wake it.
    m_s.session.observeCurrentDevice(this, [this] { emit deviceChanged(); });
}

std::optional<QString> AppLibraryPageServices::currentDeviceSn() {
    // The session knows a new player's serial before the preference store is written.
    if (const auto identity = m_s.session.currentDeviceEndpointIdentity(); identity && identity->sn()) {
        // A serial of blanks counts as missing and falls through to the checks below, so the first
        // return never hands out an empty string.
        const QString sn = identity->sn()->trimmed();
        if (!sn.isEmpty()) return sn;
    }
    // Without a current device the stored serial is not used, as it could belong to a player that
    // is no longer connected.
    if (!m_s.session.currentDevice()) return std::nullopt;
    return m_s.preferences.getDeviceSn();
}

// Gives a key that ignores case and outer blanks: the serial when there is one, else the device
// name. A serial " AB12 " gives "ab12"; with no serial, the name "Living Room " gives "living
// room". Without a current device the key is empty.
QString AppLibraryPageServices::currentDeviceKey() const {
    const auto device = m_s.session.currentDevice();
    if (!device) return {};
    const auto identity = m_s.session.currentDeviceEndpointIdentity();
    const QString sn = identity && identity->sn() ? identity->sn()->trimmed() : QString();
    return (sn.isEmpty() ? device->name.trimmed() : sn).toLower();
}

bool AppLibraryPageServices::isPrimaryControlAvailable() const { return m_s.play.isPrimaryControlAvailable(); }

// A failed lookup costs the local covers but not the list: the songs come back unchanged and the
// error goes to the log.
QList<MusicModel> AppLibraryPageServices::withLocalCovers(const QString& deviceSn, const QList<MusicModel>& songs) {
    const auto updated = m_s.repository.updateMusicListWithLocalPaths(deviceSn, songs);
    if (updated.ok()) return *updated;
    qCWarning(lcLibrary).noquote() << "[SongsTab] local covers unreadable:" << updated.error.toString();
    return songs;
}


// Answers true at once when control is already there. Otherwise it waits or reconnects and then
// asks again, so the result tells the state after the wait, not whether the attempt itself
// succeeded.
QCoro::Task<bool> AppLibraryPageServices::ensurePrimaryControl() {
    if (isPrimaryControlAvailable()) co_return true;
    const QPointer<AppLibraryPageServices> self(this);
    // A connection under way is waited for; only without one is the last player tried again.
    if (m_s.session.isConnecting() || m_s.session.isSwitchingDevice()) {
        // One signal doesn't prove the connection is finished, so both flags are read again after
        // each wake-up. self comes first in the condition because m_s can't be touched once this
        // object is destroyed.
        while (self && (m_s.session.isConnecting() || m_s.session.isSwitchingDevice()))
            co_await QueuedSignalWait(this, &LibraryPageServices::deviceChanged);
    } else {
        co_await m_s.sessionCommands.ensurePrimaryControlAvailable();
    }
    co_return self && isPrimaryControlAvailable();
}

QString AppLibraryPageServices::coverBaseUrl() const { return m_s.library.transport().baseUrl(); }

QCoro::Task<ApiResult<MusicLibraryOverviewResponse>> AppLibraryPageServices::libraryOverview() {
    return m_s.library.getMusicLibraryOverview();
}

QCoro::Task<ApiResult<std::optional<MusicModel>>> AppLibraryPageServices::libraryFirstSong(QString deviceKey) {
    // The repository is set up on first use. musicListPage makes the same check, so either call
    // may come first.
    if (!m_s.repository.isInitialized()) m_s.repository.initialize();
    return m_s.repository.getLibraryFirstSong(std::move(deviceKey));
}

QCoro::Task<ApiResult<MusicResponse>> AppLibraryPageServices::musicListPage(int page, int pageSize, QString sortType,
                                                                            QString format, CancelToken token) {
    if (!m_s.repository.isInitialized()) m_s.repository.initialize();
    MusicRepository::MusicListQuery query;
    query.cancelToken = std::move(token);
    query.format = std::move(format);
    query.page = page;
    query.pageSize = pageSize;
    query.sortType = std::move(sortType);
    return m_s.repository.getMusicList(std::move(query));
}

// Sends the one-track list and leaves the start to that command, where playSong adds a direct
// play. The song is taken by value so that the coroutine keeps its own copy across the await.
QCoro::Task<Outcome<>> AppLibraryPageServices::playLibraryFrom(MusicModel song) {
    const QPointer<AppLibraryPageServices> self(this);
    const Outcome<> sent = co_await sendSingleList(song);
    // A destroyed page still passes on the real outcome, but the provider is left alone; a failed
    // send leaves it unchanged too, so the old song stays shown.
    if (!self || !sent) co_return sent;
    m_s.music.setCurrentPlayingMusic(song);
    m_s.music.setPlayingState(true);
    co_return sent;
}

QCoro::Task<Outcome<>> AppLibraryPageServices::sendSingleList(const MusicModel& song) {
    // The play type is saved before the command goes out, and it stays saved even if the send
    // fails.
    m_s.preferences.savePlayType(QStringLiteral("single"));
    PlayMusicAllOptions options;
    // A song without a track number is sent as track 0.
    options.trackId = int(song.trackId.value_or(0));
    return m_s.play.sendPlayMusicAllViaWebSocket(song.displayTitle(), QStringLiteral("single"), song.path, options);
}

// Works in two steps: the list command first, then a direct play of the same song. The outcome
// kind tells where it ended: Refused when the list was not taken, Failed when the direct play
// failed, Cancelled when this object went away during either await.
QCoro::Task<Outcome<>> AppLibraryPageServices::playSong(MusicModel song) {
    const QPointer<AppLibraryPageServices> self(this);
    const Outcome<> listed = co_await sendSingleList(song);
    if (!self) co_return Failure{OutcomeKind::Cancelled};
    if (!listed) co_return Failure{OutcomeKind::Refused, listed.message()};
    PlayMusicOptions options;
    options.forceDirectPlay = true;
    const Outcome<> played = co_await m_s.play.playMusic(song.displayTitle(), song.path, int(song.trackId.value_or(0)), options);
    if (!self) co_return Failure{OutcomeKind::Cancelled};
    if (!played) co_return Failure{OutcomeKind::Failed, played.message()};
    // Reached after both commands succeeded, so the provider doesn't show a song that the player
    // turned down.
    m_s.music.setCurrentPlayingMusic(song);
    m_s.music.setPlayingState(true);
    co_return played;
}

QCoro::Task<ApiResult<QList<DeviceAudioFormatCategory>>> AppLibraryPageServices::audioFormatCategories() {
    return m_s.library.getAudioFormatCategories();
}

QCoro::Task<std::optional<bool>> AppLibraryPageServices::categoryPagingSupported() {
    const ServiceCapabilitiesProbeResult probe = co_await m_s.session.resolveServiceCapabilities();
    // An empty optional means the probe failed and the answer is unknown. A probe that went
    // through without capabilities gives a definite false, so callers must tell the two apart.
    if (probe.status == ServiceCapabilitiesProbeStatus::failed) co_return std::nullopt;
    co_return probe.capabilities && probe.capabilities->supportsHttpMusicCategoryPagingV1();
}

QCoro::Task<ApiResult<AlbumListResponse>> AppLibraryPageServices::albumPage(int page, int pageSize, bool pagingVersion,
                                                                            CancelToken token) {
    return m_s.library.getAlbumList(std::move(token), page, pageSize, pagingVersion);
}

QCoro::Task<ApiResult<ArtistListResponse>> AppLibraryPageServices::artistPage(int page, int pageSize,
                                                                              bool pagingVersion, CancelToken token) {
    return m_s.library.getArtistList(std::move(token), page, pageSize, pagingVersion);
}

QCoro::Task<ApiResult<AlbumListResponse>> AppLibraryPageServices::albumLetterPage(int page, int pageSize,
                                                                                  QString letter, CancelToken token) {
    // The paging argument is fixed to true here, where albumPage lets the caller decide;
    // artistLetterPage does the same.
    return m_s.library.getAlbumList(std::move(token), page, pageSize, true, std::move(letter));
}

QCoro::Task<ApiResult<ArtistListResponse>> AppLibraryPageServices::artistLetterPage(int page, int pageSize,
                                                                                    QString letter, CancelToken token) {
    return m_s.library.getArtistList(std::move(token), page, pageSize, true, std::move(letter));
}

QCoro::Task<ApiResult<GenreCategoryList>> AppLibraryPageServices::genreCategories() { return m_s.library.getGenreCategories(); }

void AppLibraryPageServices::savePlayType(const QString& type) { m_s.preferences.savePlayType(type); }

QCoro::Task<ApiResult<SingerPhotoResponse>> AppLibraryPageServices::singerPhotos(QList<QPair<QString, QString>> artists,
                                                                                 CancelToken token) {
    co_return co_await m_s.covers.getSingerPhotos(std::move(artists), std::move(token));
}

QCoro::Task<Outcome<>> AppLibraryPageServices::followArtist(QString name, bool follow) {
    return m_s.favorites.collectArtistViaWebSocket(std::move(name), follow ? 1 : 0);
}

QCoro::Task<Outcome<>> AppLibraryPageServices::shuffleWhenPlaying(QString path, QString title, int trackId) {
    return m_s.readiness.setPlayModeWhenPlaybackReady(std::move(path), std::move(title), trackId);
}

void AppLibraryPageServices::showPlayMode(int mode) { m_s.music.setPlayMode(mode); }

QCoro::Task<Outcome<>> AppLibraryPageServices::favoriteAlbum(QString name, QString artist, bool favorite) {
    std::optional<QString> by;
    // A blank artist is sent as no value rather than as an empty string. For example " Queen "
    // becomes "Queen", while "  " leaves the optional empty.
    if (!artist.trimmed().isEmpty()) by = artist.trimmed();
    return m_s.favorites.collectAlbumViaWebSocket(std::move(name), std::move(by), favorite ? 1 : 0);
}
#include "moc_app_library_page_services.cpp"
