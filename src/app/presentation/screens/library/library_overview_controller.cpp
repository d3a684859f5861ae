/*
 * Loads the player's library overview, keeps it in m_overview and derives the page's counts,
 * strips and full lists from that one copy. A load fills both m_overview and the row model; later
 * heart changes flow back from the model into m_overview. Playback runs in detached coroutines
 * numbered by m_playRequestId, so a superseded request stops touching the state after its next
 * await. Coroutines hold QPointers to the controller and the services, because either may be
 * destroyed while they are suspended.
 */
#include "presentation/screens/library/library_overview_controller.h"
#include "core/async/detached_task.h"
#include <algorithm>
#include "core/log/log_categories.h"
#include "presentation/screens/library/library_rows.h"

LibraryOverviewController::LibraryOverviewController(QObject* parent)
    : QObject(parent), m_recentSongRows(new PagedListModel(LibraryRows::recentSongFields(), this)) {
    // performLoad puts the rows in whole, so there is no further page for a view to ask for.
    m_recentSongRows->setViewMayFetch(false);
    connect(m_recentSongRows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) { onRecentRowsChanged(first.row(), last.row()); });
}

// Carries a heart changed in the row model back into m_overview, which the strip and
// recentSongRecord read. Rows written by performLoad are skipped through m_showingRecent, since
// they come from m_overview in the first place.
void LibraryOverviewController::onRecentRowsChanged(int first, int last) {
    if (m_showingRecent) return;
    bool changed = false;
    // The range is clamped to the overview's songs, as the model's row numbers are used as indexes
    // into that list.
    for (int row = qMax(0, first); row <= last && row < m_overview.recentSongs.size(); ++row) {
        MusicModel& song = m_overview.recentSongs[row];
        const QVariantMap now = m_recentSongRows->rowAt(row);
        // A row that no longer stands for the same song must not pass its heart to whichever song
        // has that index now.
        if (now.value(QStringLiteral("identity")).toString() != song.playbackIdentity()) continue;
        const std::optional<qint64> favorite = LibraryRows::favoriteOf(now);
        if (favorite == song.isFavorite) continue;
        song.isFavorite = favorite;
        changed = true;
    }
    if (changed) emit stateChanged();
}

// Reads m_overview rather than the row model; onRecentRowsChanged keeps the hearts there in step.
// With duplicate identities the first song wins.
QVariantMap LibraryOverviewController::recentSongRecord(const QString& identity) const {
    for (const MusicModel& song : m_overview.recentSongs)
        if (song.playbackIdentity() == identity) return song.toJson().toVariantMap();
    return {};
}

// Swapping the services starts no load and keeps the overview shown; playLibrary compares device
// keys before it plays from it.
void LibraryOverviewController::setServices(LibraryPageServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

void LibraryOverviewController::setRefreshCounter(int counter) {
    if (counter == m_refreshCounter) return;
    m_refreshCounter = counter;
    emit refreshCounterChanged();
    load();
}

// m_hasLoaded is not reset by a later failed load, so the last good counts stay on show.
QStringList LibraryOverviewController::statTexts() const {
    // Until a load succeeded, 0 would claim an empty library.
    if (!m_hasLoaded) return {QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--")};
    return {QString::number(m_overview.songCount), QString::number(m_overview.albumCount),
            QString::number(m_overview.artistCount), QString::number(m_overview.sourceCount)};
}

// Cuts the strip into columns, filled top to bottom: 7 songs give columns of 3, 3 and 1, and 12
// songs give three full columns with the last 3 songs left out.
QVariantList LibraryOverviewController::recentSongColumns() const {
    QVariantList columns;
    QVariantList column;
    for (qsizetype i = 0; i < m_overview.recentSongs.size() && i < kStripSongs; ++i) {
        column << LibraryRows::recentSong(m_overview.recentSongs.at(i));
        if (column.size() == kSongsPerColumn) {
            columns << QVariant(column);
            column.clear();
        }
    }
    // The loop only hands over full columns, so a shorter last one is added here.
    if (!column.isEmpty()) columns << QVariant(column);
    return columns;
}

QVariantList LibraryOverviewController::recentAlbums() const {
    return LibraryRows::firstRows(m_overview.recentAlbums, kStripCards, LibraryRows::album);
}
QVariantList LibraryOverviewController::newArtists() const {
    return LibraryRows::firstRows(m_overview.newArtists, kStripCards, LibraryRows::artist);
}
QVariantList LibraryOverviewController::allRecentSongs() const {
    return LibraryRows::firstRows(m_overview.recentSongs, m_overview.recentSongs.size(), LibraryRows::recentSong);
}
QVariantList LibraryOverviewController::allRecentAlbums() const {
    return LibraryRows::firstRows(m_overview.recentAlbums, m_overview.recentAlbums.size(), LibraryRows::album);
}
QVariantList LibraryOverviewController::allNewArtists() const {
    return LibraryRows::firstRows(m_overview.newArtists, m_overview.newArtists.size(), LibraryRows::artist);
}

void LibraryOverviewController::load() {
    if (m_loadRunning) return;
    // Set before performLoad is called: a QCoro task runs at once up to its first suspension, and
    // with no device key it finishes there and clears the flag. Setting it afterwards would leave
    // it true and block later loads.
    m_loadRunning = true;
    Async::startDetached(performLoad(), "library overview load");
}

QCoro::Task<> LibraryOverviewController::performLoad() {
    const QPointer<LibraryOverviewController> self(this);
    m_isLoading = true;
    // Until this load succeeds playLibrary treats the overview as stale, even though the old data
    // stays visible.
    m_overviewIsCurrent = false;
    emit stateChanged();
    QString failure;
    const QString key = m_services ? m_services->currentDeviceKey() : QString();
    if (key.isEmpty()) {
        failure = QStringLiteral("未获取到当前设备标识");
    } else {
        const QPointer<LibraryPageServices> services(m_services);
        // Both requests run at once.
        auto overviewTask = services->libraryOverview();
        auto firstSongTask = services->libraryFirstSong(key);
        // QCoro tasks start when called, so awaiting them in turn takes about as long as the
        // slower one, not the sum of both.
        const auto reply = co_await std::move(overviewTask);
        const auto firstSong = co_await std::move(firstSongTask);
        // The controller may be gone after the awaits, so no member may be touched before this
        // check. After it, the failures are tested in order and the first one found is reported.
        // The device key is compared again last, so a reply from the previous player is never
        // shown as the current one's.
        if (!self) co_return;
        if (!reply.ok())
            failure = reply.error.message;
        else if (!firstSong.ok())
            failure = firstSong.error.message;
        else if (reply->code != 1 && reply->code != 200)
            failure = reply->message;
        else if (!services || services->currentDeviceKey() != key)
            failure = QStringLiteral("加载音乐库期间设备已切换");
        else {
            m_overview = MusicLibraryOverviewData::from(reply->data, *firstSong, key);
            m_hasLoaded = true;
            m_overviewIsCurrent = true;
            QList<QVariantMap> rows;
            for (const MusicModel& song : m_overview.recentSongs) rows << LibraryRows::recentSong(song);
            // Filling the model may emit dataChanged while its rows and m_overview are being
            // matched up; the flag makes onRecentRowsChanged ignore that.
            m_showingRecent = true;
            LibraryRows::showRecentSongs(*m_recentSongRows, rows);
            m_showingRecent = false;
        }
    }
    if (!failure.isEmpty()) qCWarning(lcUi).noquote() << "[MusicLibraryOverviewTab] 加载总览失败: " + failure;
    // Both flags are cleared before the signal, so a handler that calls load() starts a new load
    // instead of being turned away.
    m_isLoading = false;
    m_loadRunning = false;
    emit stateChanged();
    if (failure.isEmpty())
        emit overviewLoaded(double(m_overview.songCount), double(m_overview.albumCount), double(m_overview.artistCount),
                            double(m_overview.sourceCount));
}

// Three columns in a strip 1100 wide fit side by side: (1100 - 16) / 3 is about 361, above the
// minimum of 340. At 800 they would get about 261, so the peek of 64 is set aside, int(744 / 348)
// = 2 columns stay whole, and each is (800 - 64 - 8) / 2 = 364 wide.
qreal LibraryOverviewController::recentColumnWidth(qreal stripWidth, int columns) {
    const int all = std::max(1, columns);
    const qreal sideBySide = (stripWidth - (all - 1) * kStripColumnSpacing) / all;
    if (all == 1 || sideBySide >= kStripColumnMinWidth) return std::max<qreal>(0, sideBySide);
    // The peek: the spacing, the next row's inset and cover, and as much again after it.
    const qreal peek = kStripColumnSpacing + 2 * kStripRowInset + kStripCover;
    // n columns have only n - 1 gaps, hence the one spacing added before dividing. At least one
    // column is kept, so in a very narrow strip it may fall below the minimum width.
    const int whole = std::max(1, int((stripWidth - peek + kStripColumnSpacing) / (kStripColumnMinWidth + kStripColumnSpacing)));
    return std::max<qreal>(0, (stripWidth - peek - (whole - 1) * kStripColumnSpacing) / whole);
}

// Ignored while any play request is starting, unlike playRecentSong, which replaces it.
void LibraryOverviewController::playLibrary(bool shuffle) {
    if (m_isStartingPlayback) return;
    const QString key = m_services ? m_services->currentDeviceKey() : QString();
    // Stale means the last load did not succeed, the library has no first song, or the overview
    // belongs to another device key.
    const bool stale = !m_overviewIsCurrent || !m_overview.firstSong ||
                       (!m_overview.deviceKey.isEmpty() && m_overview.deviceKey != key);
    if (stale) {
        emit navigateToTab(1);
        return;
    }
    if (!m_services->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"));
        return;
    }
    const int requestId = ++m_playRequestId;
    m_isStartingPlayback = true;
    m_pendingPlayIdentity = m_overview.firstSong->playbackIdentity();
    emit playbackChanged();
    // The song is passed by value, so a reload may replace m_overview while the coroutine is
    // suspended.
    Async::startDetached(performPlay(*m_overview.firstSong, requestId, shuffle ? PlayRoad::Shuffled : PlayRoad::Library),
                         "library play all");
}

// An identity that is not among the recent songs is ignored without a toast.
void LibraryOverviewController::playRecentSong(const QString& identity) {
    const auto song = std::find_if(m_overview.recentSongs.cbegin(), m_overview.recentSongs.cend(),
                                   [&](const MusicModel& s) { return s.playbackIdentity() == identity; });
    if (song == m_overview.recentSongs.cend() || !m_services) return;
    if (!m_services->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"));
        return;
    }
    // Raising the number retires the request before it: if request 4 is waiting and this becomes
    // 5, request 4 resumes, sees the mismatch and returns without a toast or a state change.
    const int requestId = ++m_playRequestId;
    m_isStartingPlayback = true;
    m_pendingPlayIdentity = identity;
    emit playbackChanged();
    Async::startDetached(performPlay(*song, requestId, PlayRoad::Single), "library recent song play");
}

QCoro::Task<> LibraryOverviewController::performPlay(MusicModel song, int requestId, PlayRoad road) {
    const bool single = road == PlayRoad::Single;
    // Read before the song is moved into the play command; the shuffle wait needs them afterwards.
    const QString path = song.path;
    const QString title = song.displayTitle();
    const int trackId = int(song.trackId.value_or(0));
    const QPointer<LibraryOverviewController> self(this);
    const QPointer<LibraryPageServices> services(m_services);
    if (!services) {
        endPlayRequest(requestId);
        co_return;
    }
    const Outcome<> played =
        co_await (single ? services->playSong(std::move(song)) : services->playLibraryFrom(std::move(song)));
    // Only the newest tap speaks.
    if (!self || requestId != m_playRequestId) co_return;
    // An empty key, as for a cancelled play, shows no toast.
    if (!played) {
        qCWarning(lcUi).noquote() << "[MusicLibraryOverviewTab] 播放失败: " + played.message();
        const QString key = single ? LibraryPageServices::playSongFailureKey(played) : QStringLiteral("playFailed");
        if (!key.isEmpty()) emit toastRequested(key);
    } else if (road == PlayRoad::Shuffled) {
        // Shuffle follows a successful play because it waits for this very song. If it fails the
        // song is not stopped; only the mode toast appears.
        const Outcome<> shuffled = co_await services->shuffleWhenPlaying(path, title, trackId);
        if (!self || !services || requestId != m_playRequestId) co_return;
        if (shuffled) {
            services->showPlayMode(3);
        } else {
            qCWarning(lcUi).noquote() << "[MusicLibraryOverviewTab] 随机播放模式切换失败: " + shuffled.message();
            emit toastRequested(QStringLiteral("playModeSwitchFailed"));
        }
    }
    endPlayRequest(requestId);
}

// The number check keeps an older request from clearing the busy state and pending identity of a
// newer one.
void LibraryOverviewController::endPlayRequest(int requestId) {
    if (requestId != m_playRequestId) return;
    m_isStartingPlayback = false;
    m_pendingPlayIdentity.clear();
    emit playbackChanged();
}
#include "moc_library_overview_controller.cpp"
