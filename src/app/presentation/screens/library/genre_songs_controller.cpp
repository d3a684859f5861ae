#include "presentation/screens/library/genre_songs_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/library/genre_list_controller.h"
#include "presentation/screens/library/library_rows.h"

GenreSongsController::GenreSongsController(QObject* parent) : DetailSongListController(parent) {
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

GenreSongsController::PlayList GenreSongsController::playListFor(const QString& genreKey, const MusicModel& song,
                                                                 bool playAll) {
    // The player files untagged songs under no list: one of them plays alone.
    if (!playAll && genreKey.trimmed().toLower() == u"unknown") return {song.displayTitle(), QStringLiteral("single")};
    return {genreKey, QStringLiteral("genre")};
}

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
    const auto stop = [self, request] {
        if (self) self->endPlay(request);
    };
    services->savePlayType(playAll ? QStringLiteral("genre") : QStringLiteral("single"));
    const PlayList list = playListFor(m_genreKey, song, playAll);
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

QVariantMap GenreSongsController::songSheetRow(int row) const {
    if (row < 0 || row >= songs().size()) return {};
    const MusicModel& song = songs().at(row);
    QVariantMap out = LibraryRows::song(song);
    out.insert(QStringLiteral("favorite"), song.isFavorite.value_or(0) == 1);
    out.insert(QStringLiteral("cover"), QString());
    if (song.duration) out.insert(QStringLiteral("duration"), *song.duration);
    return out;
}

void GenreSongsController::queueRow(int row) {
    if (!services() || row < 0 || row >= songs().size()) return;
    if (!services()->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("设备未连接，请先连接设备"), false);
        return;
    }
    Async::startDetached(runQueue(songs().at(row)), "genre queue add");
}

QCoro::Task<> GenreSongsController::runQueue(MusicModel song) {
    const QPointer<GenreSongsController> self(this);
    const QPointer<LibraryDetailServices> services(this->services());
    const Outcome<> added = co_await services->queueSong(song);
    if (!self) co_return;
    emit toastRequested(added ? QStringLiteral("已添加到播放列表") : QStringLiteral("添加失败，请检查设备连接"), false);
}
