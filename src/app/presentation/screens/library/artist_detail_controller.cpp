/*
 * Drives the artist page: it loads songs page by page, derives the albums, the photo and the
 * follow state from them, and starts playback. Each change to the list passes through
 * songsChanged, which also asks for the next page while the albums are shown. A tap takes a
 * request number from beginPlay, sends the command, and then confirm polls the player until the
 * right track is heard. After an await the code checks that the controller and services still
 * exist and that no newer tap has taken over.
 */
#include "presentation/screens/library/artist_detail_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/playback/local_track_path_utils.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include <QJsonValue>
#include <algorithm>
#include <QMap>

namespace {
// Rows that differ only in the track suffix end up with the same path, which is why trackMatches
// also compares track numbers.
QString comparablePath(const QString& path) { return LocalTrackPathUtils::stripTrackSuffix(path.trimmed()).toLower(); }

QString artistKey(const MusicModel& song) {
    const QString artist = song.artist.value_or(QString()).trimmed().toLower();
    // The fallback text means "unknown artist", so two songs without an artist get equal keys.
    return artist.isEmpty() ? QStringLiteral("未知艺术家") : artist;
}
}  // namespace

ArtistDetailController::ArtistDetailController(QObject* parent) : DetailSongListController(parent) {
    // The model must use the same size as fetchPage and mayHaveMore, which takes a full page as a
    // sign of more.
    model()->setPageSize(kPageSize);
}

void ArtistDetailController::setArtistName(const QString& name) {
    if (name == m_artistName) return;
    m_artistName = name;
    emit artistChanged();
}

void ArtistDetailController::setShowsAlbums(bool shows) {
    if (shows == m_showsAlbums) return;
    m_showsAlbums = shows;
    emit albumsChanged();
    // The grid is made from every song: the albums tab reads the rest of the list.
    if (shows && hasMore()) model()->fetchNext();
}

void ArtistDetailController::setDataSource(DataSource source) {
    if (source == m_dataSource) return;
    m_dataSource = source;
    emit artistChanged();
    // The source can decide the follow state, as followedOf treats the favourites source as
    // followed.
    emit followChanged();
}

void ArtistDetailController::setFavoriteArtist(bool favorite) {
    if (favorite == m_isFavoriteArtist) return;
    m_isFavoriteArtist = favorite;
    emit artistChanged();
    emit followChanged();
}

void ArtistDetailController::setDefaultArtworkSuffix(int suffix) {
    if (suffix == m_defaultArtworkSuffix) return;
    m_defaultArtworkSuffix = suffix;
    emit artistChanged();
}

// A suffix index within the list picks that picture. Others, such as -1 or the list's size, fall
// back to a picture chosen from the artist's name.
QString ArtistDetailController::defaultPhotoPath() const {
    const QStringList& suffixes = LocalDefaultArtwork::suffixes();
    if (m_defaultArtworkSuffix >= 0 && m_defaultArtworkSuffix < suffixes.size())
        return LocalDefaultArtwork::pathForSuffix(LocalDefaultArtwork::LocalArtworkKind::Artist,
                                                  suffixes.at(m_defaultArtworkSuffix));
    return LocalDefaultArtwork::path(LocalDefaultArtwork::LocalArtworkKind::Artist, m_artistName);
}

// The favourite flag or the favourites source settles it without looking at songs. Otherwise one
// song marked 1 is enough, and a song without the mark counts as not followed.
bool ArtistDetailController::followedOf(bool isFavoriteArtist, DataSource source, const QList<MusicModel>& songs) {
    if (isFavoriteArtist || source == DataSource::CollectApi) return true;
    return std::any_of(songs.begin(), songs.end(),
                       [](const MusicModel& song) { return song.isArtistFollowed.value_or(0) == 1; });
}

bool ArtistDetailController::followed() const {
    // Until songs have arrived the answer rests on the flag and the source alone. Once
    // songsChanged has stored a value, that value wins.
    return m_followedFromSongs.value_or(followedOf(m_isFavoriteArtist, m_dataSource, {}));
}

QCoro::Task<ApiResult<CollectListResponse>> ArtistDetailController::fetchPage(LibraryDetailServices& services, int page) {
    if (m_dataSource == DataSource::CollectApi) return services.artistFavoriteSongsPage(m_artistName, page, kPageSize);
    return services.artistSongsPage(m_artistName, page);
}

// An empty reply ends the list even if the total promises more, so the albums tab can't go on
// asking forever. With a total of 45, 30 loaded songs mean more and 45 mean the end. Without a
// total, a full page means there may be more.
bool ArtistDetailController::mayHaveMore(int replyCount, qint64 total, int loaded) const {
    if (replyCount <= 0) return false;
    return total < 1 ? replyCount >= kPageSize : loaded < total;
}

QString ArtistDetailController::firstPageError(const QString& message) const {
    // The favourites' own words, whatever the reply said.
    return QStringLiteral("加载艺人信息失败: ") +
           (m_dataSource == DataSource::CollectApi ? QStringLiteral("获取收藏单曲失败") : message);
}

// Groups songs by trimmed album name and skips those without one. Two songs on "Blue", the first
// without a cover and the second with "b.jpg", give one entry with a count of 2 and "b.jpg".
QVariantList ArtistDetailController::albumsOf(const QList<MusicModel>& songs) {
    struct Entry {
        int songCount = 0;
        QString cover;
    };
    // QMap orders QString keys by code unit: "Beta" before "alpha".
    QMap<QString, Entry> byName;
    for (const MusicModel& song : songs) {
        const QString album = song.album.value_or(QString()).trimmed();
        if (album.isEmpty()) continue;
        Entry& e = byName[album];
        ++e.songCount;
        if (e.cover.isEmpty()) e.cover = song.coverArt.value_or(QString()).trimmed();
    }
    QVariantList out;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        out << QVariantMap{{"albumName", it.key()}, {"songCount", it->songCount}, {"coverArt", it->cover}};
    return out;
}

void ArtistDetailController::songsChanged() {
    if (!m_followedFromSongs && !songs().isEmpty()) {
        // Read before the assignment below, as followed() would afterwards return the new value
        // and no change would be seen.
        const bool before = followed();
        // Set once from the first list that has songs, so later pages don't alter the follow
        // state.
        m_followedFromSongs = followedOf(m_isFavoriteArtist, m_dataSource, songs());
        if (*m_followedFromSongs != before) emit followChanged();
    }
    const QVariantList next = albumsOf(songs());
    QString photo;
    for (const MusicModel& song : songs())
        if (photo = song.singerPhoto.value_or(QString()).trimmed(); !photo.isEmpty()) break;
    if (next != m_albums || photo != m_songSingerPhoto) {
        m_albums = next;
        m_songSingerPhoto = photo;
        emit albumsChanged();
    }
    // Comes last so that the albums of this page are published before the next one is requested;
    // its arrival leads back here.
    if (m_showsAlbums && hasMore()) model()->fetchNext();
}

// A stated isPlaying wins, even false against an active playback. Without it, active playback
// means playing, and anything else is unknown rather than stopped.
std::optional<bool> ArtistDetailController::progressPlaying(const MusicProgress& progress) {
    if (progress.isPlaying) return *progress.isPlaying;
    if (progress.hasActivePlayback.value_or(false)) return true;
    return std::nullopt;
}

// Compares what the player reports with a song from the list, by path first and by title when the
// paths differ or are empty. Equal paths with tracks 3 and 5 don't match, nor does a number on one
// side only. Equal paths without any number do match.
bool ArtistDetailController::trackMatches(const MusicModel& track, const MusicModel& song) {
    const QString a = comparablePath(track.path), b = comparablePath(song.path);
    qint64 trackNo = track.trackId.value_or(0);
    // The player may leave the number out, so it is then read from the path; the song's number is
    // resolved from its path and id alike.
    if (trackNo < 1) trackNo = LocalTrackPathUtils::extractTrackId(track.path).value_or(0);
    const qint64 songNo = LocalTrackPathUtils::resolveTrackId(song.path, song.trackId).value_or(0);
    if (!a.isEmpty() && a == b) {
        if (trackNo < 1 && songNo < 1) return true;
    } else {
        const QString t = (track.title.value_or(QString()).isEmpty() ? track.name : *track.title).trimmed().toLower();
        if (t.isEmpty() || t != song.displayTitle().trimmed().toLower()) return false;
        if (trackNo < 1 && songNo < 1) {
            const QString x = track.artist.value_or(QString()).trimmed(), y = song.artist.value_or(QString()).trimmed();
            // With no numbers on either side the title alone is weak, so the artists must agree
            // too, unless one of them is blank.
            return x.isEmpty() || y.isEmpty() || artistKey(track) == artistKey(song);
        }
    }
    return trackNo > 0 && songNo > 0 && trackNo == songNo;
}

// Joins prefix, clock and request number: "artist", 1700000000000000 and 4 give
// "artist-1700000000000000-4".
QString ArtistDetailController::requestId(const QString& prefix, int request) const {
    return QStringLiteral("%1-%2-%3").arg(prefix).arg(services()->wallMicros()).arg(request);
}

// Must pass before beginPlay and the play coroutines, which use services() without a null check of
// their own.
bool ArtistDetailController::readyToPlay() {
    if (!services()) return false;
    // A refused tap draws no request number: the older request keeps its row's mark.
    if (services()->isPrimaryControlAvailable()) return true;
    emit toastRequested(QStringLiteral("设备未连接，请先连接设备"), false);
    return false;
}

void ArtistDetailController::playRow(int row) {
    if (row < 0 || row >= songs().size() || !readyToPlay()) return;
    // Copied out of the list, which may change while the play request is waiting.
    const MusicModel song = songs().at(row);
    Async::startDetached(runPlayRow(song, beginPlay(song.playbackIdentity())), "artist play");
}

void ArtistDetailController::playAll(bool shuffle) {
    // Checked before the connection, so an empty artist gets this message even when no device is
    // connected.
    if (songs().isEmpty()) {
        emit toastRequested(QStringLiteral("该艺术家没有歌曲"), false);
        return;
    }
    if (!readyToPlay()) return;
    Async::startDetached(runPlayAll(shuffle, beginPlay(songs().first().playbackIdentity())), "artist play all");
}

QCoro::Task<> ArtistDetailController::runPlayRow(MusicModel song, int request) {
    const QPointer<ArtistDetailController> self(this);
    const QPointer<LibraryDetailServices> services(this->services());
    // Ends this request's own number and checks self first, so it can be called even after the
    // controller is gone.
    const auto stop = [self, request] {
        if (self) self->endPlay(request);
    };
    services->savePlayType(QStringLiteral("single"));
    PlayMusicContextOptions options;
    options.targetPath = song.path;
    options.targetTitle = song.title.value_or(song.name);
    // Prefers the music id, then the numeric id as text, so 42 becomes "42", and is empty when
    // both are missing.
    options.targetMusicId = song.musicId.value_or(song.id ? QString::number(*song.id) : QString());
    options.trackId = int(song.trackId.value_or(0));
    const Outcome<> sent =
        co_await services->playContext(m_artistName, QStringLiteral("artist"), requestId(QStringLiteral("artist"), request), options);
    // The order matters: self has to be tested before isNewestPlay, which is a call on this
    // object. A newer tap ends this run without a message.
    if (!self || !services || !isNewestPlay(request)) co_return stop();
    if (!sent) {
        emit toastRequested(QStringLiteral("发送播放指令失败"), false);
        co_return stop();
    }
    // The artist is left empty because confirm ignores it when a target song is given.
    const auto track = co_await confirm(request, song, {});
    if (!self || !services || !isNewestPlay(request)) co_return stop();
    if (track)
        services->showPlaying(song);
    else
        qCInfo(lcUi).noquote() << "[ArtistDetail] the player did not confirm the song in time";
    stop();
}

QCoro::Task<> ArtistDetailController::runPlayAll(bool shuffle, int request) {
    const QPointer<ArtistDetailController> self(this);
    const QPointer<LibraryDetailServices> services(this->services());
    const auto stop = [self, request] {
        if (self) self->endPlay(request);
    };
    services->savePlayType(QStringLiteral("artist"));
    const Outcome<> sent = co_await services->playContext(m_artistName, QStringLiteral("artist"),
                                                          requestId(QStringLiteral("artist-all"), request), {});
    if (!self || !services || !isNewestPlay(request)) co_return stop();
    if (!sent) {
        emit toastRequested(QStringLiteral("发送播放全部指令失败"), false);
        co_return stop();
    }
    // No target is given, so a playing track by this artist confirms the request, whichever song
    // the player began with.
    const auto track = co_await confirm(request, std::nullopt, m_artistName);
    if (!self || !services || !isNewestPlay(request)) co_return stop();
    if (!track) {
        qCInfo(lcUi).noquote() << "[ArtistDetail] the player did not confirm the artist in time";
        co_return stop();
    }
    // The loaded row is preferred over the player's own report. If no loaded song matches, for
    // instance because its page hasn't been fetched, the report is shown as it is.
    MusicModel current = *track;
    for (const MusicModel& song : songs())
        if (trackMatches(*track, song)) {
            current = song;
            break;
        }
    services->showPlaying(current);
    if (shuffle) {
        // Sent after the artist is confirmed, and the mode is shown only if the player took it, so
        // a refusal leaves the shown mode as it was.
        const Outcome<> mode = co_await services->shuffleWhenPlaying({}, {}, 0);
        if (!self || !services || !isNewestPlay(request)) co_return stop();
        if (mode)
            services->showPlayMode(3);
        else
            emit toastRequested(QStringLiteral("playModeSwitchFailed"), true);
    }
    stop();
}

// Returns the player's track once it both matches and is playing, or nothing when time runs out, a
// newer request starts or an object is destroyed.
QCoro::Task<std::optional<MusicModel>> ArtistDetailController::confirm(int request, std::optional<MusicModel> target,
                                                                        QString artist) {
    const QPointer<ArtistDetailController> self(this);
    const QPointer<LibraryDetailServices> services(this->services());
    const auto newest = [&] { return self && services && self->isNewestPlay(request); };
    if (!newest()) co_return std::nullopt;
    const qint64 deadline = services->nowMs() + kConfirmWindowMs;
    // The deadline is looked at before each round only, as the player answers slowly.
    while (newest() && services->nowMs() <= deadline) {
        // The wait comes before the first look, giving the player time to leave the previous
        // track.
        co_await services->sleep(kConfirmPollMs);
        if (!newest()) co_return std::nullopt;
        const auto track = co_await services->currentTrack();
        if (!newest()) co_return std::nullopt;
        if (!track) continue;
        // With a target the song must match; otherwise the artist is compared without regard to
        // case or outer blanks. A blank artist accepts whatever track is reported.
        const bool matches = target ? trackMatches(*track, *target)
                                    : artist.trimmed().isEmpty() ||
                                          track->artist.value_or(QString()).trimmed().toLower() == artist.trimmed().toLower();
        if (!matches) continue;
        const auto progress = co_await services->musicProgress();
        if (!newest()) co_return std::nullopt;
        // Missing or unknown progress counts as not playing yet and leads to another round, not to
        // failure.
        if (progress && progressPlaying(*progress).value_or(false)) co_return track;
    }
    co_return std::nullopt;
}
#include "moc_artist_detail_controller.cpp"
