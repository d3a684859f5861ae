/*
 * Pages one genre's songs from the player and runs the steps that play one of them. playRow and
 * playAll pick the song, play draws a request number for it, and runPlay sends the list, then the
 * song, then waits for the confirmation. After each of these waits the number is checked again, so
 * an overtaken request ends without a toast.
 */
#include "presentation/screens/library/genre_songs_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/library/genre_list_controller.h"

GenreSongsController::GenreSongsController(QObject* parent) : DetailSongListController(parent) {
    // The model, fetchPage and mayHaveMore must use the same page size, or a full page would be
    // taken for a short one.
    model()->setPageSize(kPageSize);
}

void GenreSongsController::setGenreKey(const QString& key) {
    if (key == m_genreKey) return;
    m_genreKey = key;
    emit genreChanged();
}

QString GenreSongsController::detailPicture() const {
    return GenreListController::artworkUrl(GenreListController::detailPictureFor(m_genreKey));
}

// Case and outer blanks of the key are ignored, so " unknown " counts too. Play All keeps the
// genre's list even there.
GenreSongsController::PlayList GenreSongsController::playListFor(const QString& genreKey, const MusicModel& song,
                                                                 bool playAll) {
    // The player files untagged songs under no list: one of them plays alone.
    if (!playAll && genreKey.trimmed().toLower() == u"unknown") return {song.displayTitle(), QStringLiteral("single")};
    return {genreKey, QStringLiteral("genre")};
}

// An empty page ends the list whatever the total says. With a total of 450 and 400 loaded there is
// more; without a total a full page counts as more, so exactly 400 songs cost one extra, empty
// request.
bool GenreSongsController::mayHaveMore(int replyCount, qint64 total, int loaded) const {
    if (replyCount <= 0) return false;
    if (total > 0) return loaded < total;
    return replyCount >= kPageSize;
}

QCoro::Task<ApiResult<CollectListResponse>> GenreSongsController::fetchPage(LibraryDetailServices& services, int page) {
    return services.genreSongsPage(m_genreKey, page, kPageSize);
}

void GenreSongsController::playRow(int row) {
    if (row < 0 || row >= songs().size()) return;
    play(songs().at(row), false);
}

void GenreSongsController::playAll() {
    if (songs().isEmpty()) {
        emit toastRequested(QStringLiteral("该风格下没有歌曲"), false);
        return;
    }
    play(songs().first(), true);
}

void GenreSongsController::play(const MusicModel& song, bool playAll) {
    if (!services()) return;
    // A refused tap draws no request number: the older request keeps its row's mark.
    if (!services()->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"), true);
        return;
    }
    const int request = beginPlay(song.playbackIdentity());
    Async::startDetached(runPlay(song, playAll, request), "genre play");
}

QCoro::Task<> GenreSongsController::runPlay(MusicModel song, bool playAll, int request) {
    const QPointer<GenreSongsController> self(this);
    const QPointer<LibraryDetailServices> services(this->services());
    const auto current = [self, services, request] { return self && services && self->isNewestPlay(request); };
    // Each way out below goes through stop with this request's own number.
    const auto stop = [self, request] {
        if (self) self->endPlay(request);
    };
    services->savePlayType(playAll ? QStringLiteral("genre") : QStringLiteral("single"));
    // The genre key is read before the first wait, so a genre set later does not change the list
    // of this request.
    const PlayList list = playListFor(m_genreKey, song, playAll);
    // The list goes ahead of the song; when it is refused, the song is not sent.
    const Outcome<> listed = co_await services->playMusicAll(list.name, list.kind, song);
    if (!current()) co_return stop();
    if (!listed) {
        qCInfo(lcUi).noquote() << "[GenreSongs] list command refused:" << listed.message();
        emit toastRequested(QStringLiteral("addFailedCheckConnection"), true);
        co_return stop();
    }
    const Outcome<> played = co_await services->playSong(song);
    if (!current()) co_return stop();
    if (!played) {
        emit toastRequested(QStringLiteral("playFailed"), true);
        co_return stop();
    }
    // An accepted play command does not yet count as playing. A song without a track id is waited
    // for with 0.
    const Outcome<> confirmed =
        co_await services->waitForPlayback(song.path, song.displayTitle(), int(song.trackId.value_or(0)));
    if (!current()) co_return stop();
    if (!confirmed) {
        emit toastRequested(QStringLiteral("playFailed"), true);
        co_return stop();
    }
    services->showPlaying(song);
    stop();
}
#include "moc_genre_songs_controller.cpp"
