/*
 * Loads one album's songs page by page, derives the header's cover, colours and counts from them,
 * and plays a row or the whole album. A change of cover path, artwork source or services leads to
 * updateGradient, which starts a detached load tagged with a generation number. Both ways of
 * playing go through play, which draws a request number, and runPlay, which sends the commands and
 * waits for the player. After each awaited step runPlay checks that the page, the services, the
 * request and the connection are still those it began with.
 */
#include "presentation/screens/library/album_songs_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/playback/local_track_path_utils.h"
#include "presentation/screens/library/library_rows.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
// A title that is present wins even when it is an empty string; the name stands in only for a
// missing one.
QString titleOf(const MusicModel& song) { return song.title.value_or(song.name); }
}  // namespace

AlbumSongsController::AlbumSongsController(QObject* parent) : DetailSongListController(parent) {
    model()->setPageSize(kPageSize);
    connect(this, &DetailSongListController::servicesChanged, this, [this] {
        // This runs on every services change; the unique connection keeps a repeated signal for
        // the same services from reloading the songs twice per confirmed favourite.
        if (services())
            connect(services(), &LibraryDetailServices::favoritesConfirmed, this, &AlbumSongsController::reloadLoaded,
                    Qt::UniqueConnection);
        // Only the first services to arrive are asked. The flag tells "read, but none stored" from
        // "not read yet", which the empty optional alone cannot.
        if (services() && !m_storedDeviceSnRead) {
            m_storedDeviceSn = services()->storedDeviceSn();
            m_storedDeviceSnRead = true;
            emit albumChanged();
        }
        updateGradient();
    });
}

void AlbumSongsController::setArtwork(CoverArtworkSource* artwork) {
    if (artwork == m_artwork) return;
    m_artwork = artwork;
    m_gradientUrl.clear();  // a new source reads the cover again
    emit coverChanged();
    updateGradient();
}

void AlbumSongsController::setCoverArt(const QString& coverArt) {
    if (coverArt == m_coverArt) return;
    m_coverArt = coverArt;
    // Noted here so that a later songsChanged finds this path already announced and does not emit
    // coverChanged for it again.
    m_shownCoverPath = albumCoverPath();
    emit coverChanged();
    updateGradient();
}

// Blank paths count as missing: with a given cover of spaces and songs whose covers are "" and
// "a.jpg", the result is "a.jpg".
QString AlbumSongsController::albumCoverPath() const {
    if (const QString given = m_coverArt.trimmed(); !given.isEmpty()) return given;
    for (const MusicModel& song : songs())
        if (const QString cover = song.coverArt.value_or(QString()).trimmed(); !cover.isEmpty()) return cover;
    return {};
}

void AlbumSongsController::songsChanged() {
    const QString path = albumCoverPath();
    if (path == m_shownCoverPath) return;
    m_shownCoverPath = path;
    emit coverChanged();
    updateGradient();
}

void AlbumSongsController::updateGradient() {
    const QString path = albumCoverPath();
    const QString url = services() && !path.isEmpty() ? services()->coverUrl(path) : QString();
    // Without an artwork source the address is not recorded, so the cover is still read once
    // setArtwork supplies one.
    if (!m_artwork || url == m_gradientUrl) return;
    m_gradientUrl = url;
    // Raised for an empty address too, so a load still running for the previous cover finds itself
    // outdated and cannot bring its colours back.
    const int generation = ++m_gradientGeneration;
    if (url.isEmpty()) {
        if (m_gradientColors.isEmpty()) return;
        m_gradientColors.clear();
        emit gradientChanged();
        return;
    }
    Async::startDetached(loadGradient(url, generation), "album gradient");
}

QCoro::Task<> AlbumSongsController::loadGradient(QString url, int generation) {
    const QPointer<AlbumSongsController> self(this);
    const QPointer<CoverArtworkSource> artwork(m_artwork);
    // Another player's cover of the same path is another picture.
    const QString key = QStringLiteral("album:%1:%2:%3").arg(requestName(), url, services()->connectionContext());
    const std::optional<QList<QColor>> colors = co_await artwork->detailGradientColors(url, key);
    // The page may have closed during the wait, so self is tested before any member is read. The
    // generation test then drops colours of a cover that has since been replaced.
    if (!self || generation != m_gradientGeneration) co_return;
    QVariantList next;
    // No result leaves the list empty, which clears the previous cover's colours instead of
    // keeping them under the new one.
    if (colors)
        for (const QColor& color : *colors) next << QVariant::fromValue(color);
    if (next == m_gradientColors) co_return;
    m_gradientColors = next;
    emit gradientChanged();
}

void AlbumSongsController::setAlbumName(const QString& name) {
    if (name == m_albumName) return;
    m_albumName = name;
    emit albumChanged();
    // The default picture is picked by album name, so a rename also changes what the cover
    // properties return.
    emit coverChanged();
}

void AlbumSongsController::setAlbumLookupName(const QString& name) {
    if (name == m_albumLookupName) return;
    m_albumLookupName = name;
    emit albumChanged();
}

void AlbumSongsController::setDeviceSn(const QString& sn) {
    if (sn == m_deviceSn) return;
    m_deviceSn = sn;
    emit albumChanged();
}

QString AlbumSongsController::pageDeviceSn() const {
    if (const QString given = m_deviceSn.trimmed(); !given.isEmpty()) return given;
    return m_storedDeviceSn.value_or(QString()).trimmed();
}

void AlbumSongsController::setDefaultArtworkSuffix(const QString& suffix) {
    if (suffix == m_defaultArtworkSuffix) return;
    m_defaultArtworkSuffix = suffix;
    emit coverChanged();
}

QString AlbumSongsController::defaultCoverPath() const {
    if (!m_defaultArtworkSuffix.isEmpty())
        return LocalDefaultArtwork::pathForSuffix(LocalDefaultArtwork::LocalArtworkKind::Album, m_defaultArtworkSuffix);
    return failedCoverPath();
}

// A cover that cannot be read falls back to the name's picture, whatever suffix was given.
QString AlbumSongsController::failedCoverPath() const {
    return LocalDefaultArtwork::path(LocalDefaultArtwork::LocalArtworkKind::Album, m_albumName);
}

void AlbumSongsController::setSongCount(int count) {
    if (count == m_songCount) return;
    m_songCount = count;
    emit albumChanged();
    // headerSongCount is computed from this count but notifies through stateChanged, so both
    // signals are needed.
    emit stateChanged();
}

void AlbumSongsController::setDataSource(DataSource source) {
    if (source == m_dataSource) return;
    m_dataSource = source;
    // The page size depends on the source, so the model has to be told again whenever the source
    // changes.
    model()->setPageSize(pageSize());
    emit albumChanged();
}

// The number is cut only where it ends the path and does not begin with zero: "a.flac||12" becomes
// "a.flac", while "a.flac||0" passes this step unchanged.
AlbumSongsController::PlayTarget AlbumSongsController::playAllTarget(const MusicModel& song) {
    static const QRegularExpression playAllNumber(QStringLiteral("\\|\\|[1-9]\\d*$"));
    QString path = song.path.trimmed();
    path.remove(playAllNumber);
    // Parsed from the untouched song.path, because the number just cut may name the track. A track
    // found there wins over song.trackId; 0 is used when neither gives one.
    const auto parsed = LocalTrackPathUtils::parseComparablePlaybackPath(song.path, song.trackId);
    return {LocalTrackPathUtils::stripTrackSuffix(path), int(parsed.trackId.value_or(song.trackId.value_or(0)))};
}

// An empty reply ends paging whatever the counts say, so an overstated count cannot keep asking. A
// full page always allows another. A short one needs a count, total before songCount: after 150 of
// 200 with 350 loaded, a total of 400 goes on and a total of 350 stops.
bool AlbumSongsController::mayFollow(int replyCount, int pageSize, qint64 total, int songCount, int loaded) {
    if (replyCount <= 0) return false;
    if (replyCount >= pageSize) return true;
    if (total > 0) return loaded < total;
    if (songCount > 0) return loaded < songCount;
    return false;
}

bool AlbumSongsController::mayHaveMore(int replyCount, qint64 total, int loaded) const {
    return mayFollow(replyCount, pageSize(), total, m_songCount, loaded);
}

QCoro::Task<ApiResult<CollectListResponse>> AlbumSongsController::fetchPage(LibraryDetailServices& services, int page) {
    if (m_dataSource == DataSource::CollectApi) return services.favoriteSongsPage(requestName(), page, kFavoritePageSize);
    return services.albumSongsPage(requestName(), page, kPageSize);
}

// While more may follow, the largest figure wins: 200 loaded, a given count of 180 and a total of
// 350 show 350. Once paging has ended, the loaded number is shown even if the other counts are
// higher.
int AlbumSongsController::headerSongCount() const {
    const int loaded = loadedCount();
    if (!hasMore()) return loaded;
    return int(qMax<qint64>(qMax(loaded, m_songCount), total()));
}

// The first loaded song with a positive year speaks for the album; 0 means no loaded song has one.
int AlbumSongsController::releaseYear() const {
    for (const MusicModel& song : songs())
        if (song.releaseYear.value_or(0) > 0) return int(*song.releaseYear);
    return 0;
}

bool AlbumSongsController::showsLoadedAll() const {
    return m_dataSource == DataSource::AlbumApi && !hasMore() && !songs().isEmpty() && !firstPageLoading();
}

void AlbumSongsController::playRow(int row) {
    if (row < 0 || row >= songs().size()) return;
    play(songs().at(row), false, false);
}

void AlbumSongsController::playAll(bool shuffle) {
    if (songs().isEmpty()) {
        emit toastRequested(QStringLiteral("专辑中没有歌曲"), false);
        return;
    }
    // Shuffle starts at a random song among those loaded so far. The upper bound is exclusive, so
    // the index is valid once the empty list has been turned away above.
    const int start = shuffle ? int(QRandomGenerator::global()->bounded(qsizetype(songs().size()))) : 0;
    play(songs().at(start), true, shuffle);
}

void AlbumSongsController::play(const MusicModel& song, bool playAll, bool shuffle) {
    if (!services()) return;
    // A refused tap draws no request number: the older request keeps its row's mark.
    if (!services()->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"), true);
        return;
    }
    const int request = beginPlay(song.playbackIdentity());
    // The connection context is taken at the tap, and runPlay compares it after each wait, so a
    // changed connection ends the request without a toast.
    Async::startDetached(runPlay(song, playAll, shuffle, request, services()->connectionContext()), "album play");
}

// Arguments are taken by value: the caller's song refers into the loaded list, which may be
// reloaded while this coroutine waits.
QCoro::Task<> AlbumSongsController::runPlay(MusicModel song, bool playAll, bool shuffle, int request, QString context) {
    const QPointer<AlbumSongsController> self(this);
    const QPointer<LibraryDetailServices> services(this->services());
    // waitForAlbumQueue receives this test as well, so it holds copies and checks both pointers
    // before using them.
    const auto current = [self, services, request, context] {
        return self && services && self->isNewestPlay(request) && services->connectionContext() == context;
    };
    // The page may be gone by now; only a live page clears its mark.
    const auto stop = [self, request] {
        if (self) self->endPlay(request);
    };
    // Name, title and target are fixed before the first wait, since the page may later be renamed
    // or gone.
    const QString name = requestName();
    const QString title = titleOf(song);
    const PlayTarget target = playAll ? playAllTarget(song) : PlayTarget{song.path, int(song.trackId.value_or(0))};
    services->savePlayType(playAll ? QStringLiteral("album") : QStringLiteral("single"));
    if (playAll) {
        const QList<MusicModel> queue = songs();
        // With 200 songs loaded and a given count of 350, the wait is told to expect at least 350.
        const int minimum = qMax(m_songCount, int(queue.size()));
        PlayMusicContextOptions options;
        options.targetPath = target.path;
        options.targetTitle = title;
        options.trackId = target.trackId;
        const QString requestId = QStringLiteral("album-%1-%2").arg(services->wallMicros()).arg(request);
        const Outcome<> sent = co_await services->playContext(name, QStringLiteral("album"), requestId, options);
        // Tested before the outcome, so an overtaken request ends silently even when its command
        // failed.
        if (!current()) co_return stop();
        if (!sent) {
            emit toastRequested(QStringLiteral("addFailedCheckConnection"), true);
            co_return stop();
        }
        const Outcome<> queued = co_await services->waitForAlbumQueue(name, current, queue, minimum);
        if (!current()) co_return stop();
        if (!queued) {
            emit toastRequested(QStringLiteral("playFailed"), true);
            co_return stop();
        }
    } else {
        const Outcome<> listed = co_await services->playMusicAll(name, QStringLiteral("album"), song);
        if (!current()) co_return stop();
        // A refused list command is not final: the song is queued by itself, and a refusal of that
        // is only logged, because playSong below decides whether the tap succeeded.
        if (!listed) {
            qCInfo(lcUi).noquote() << "[AlbumSongs] list command refused, queueing the song:" << listed.message();
            const Outcome<> added = co_await services->queueSong(song);
            if (!current()) co_return stop();
            if (!added) qCWarning(lcUi).noquote() << "[AlbumSongs] queueing refused:" << added.message();
        }
        const Outcome<> played = co_await services->playSong(song);
        if (!current()) co_return stop();
        if (!played) {
            emit toastRequested(QStringLiteral("playFailed"), true);
            co_return stop();
        }
    }
    const Outcome<> confirmed = co_await services->waitForPlayback(target.path, title, target.trackId);
    if (!current()) co_return stop();
    if (!confirmed) {
        emit toastRequested(QStringLiteral("playFailed"), true);
        co_return stop();
    }
    services->showPlaying(song);
    // Shuffle mode is set last, so its failure costs only a toast; the song is already shown as
    // playing.
    if (shuffle) {
        const Outcome<> mode = co_await services->shuffleWhenPlaying(target.path, title, target.trackId);
        if (!current()) co_return stop();
        if (mode)
            services->showPlayMode(3);
        else
            emit toastRequested(QStringLiteral("playModeSwitchFailed"), true);
    }
    stop();
}
#include "moc_album_songs_controller.cpp"
