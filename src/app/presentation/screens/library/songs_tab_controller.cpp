/*
 * Drives a tab that shows a player's songs page by page. Setters and refresh make the model
 * reload; the model answers with pageRequested, and onPageRequested either applies the cached
 * first page or starts loadPage, which applies the reply, stores the full records and feeds the
 * selection. Replies are checked against a cancel token and the model's generation, so late ones
 * are dropped. Rows in the model and records in m_songsByIdentity are joined by identity and have
 * to change together. Loading needs an active tab, services and a serial, and the setters load
 * only after start has been called.
 */
#include "presentation/screens/library/songs_tab_controller.h"
#include <algorithm>
#include <limits>
#include <QSet>
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>
#include "platform/memory_release.h"
#include "presentation/screens/library/library_rows.h"

namespace {
// The identity, isFavorite and localPath fields are also read or written by name further down, so
// a rename has to reach those places too.
const QStringList kSongFields{"title", "artist", "album", "format", "path", "identity", "isFavorite", "coverArt", "localPath"};

QList<QVariantMap> songRows(const QList<MusicModel>& songs) {
    QList<QVariantMap> rows;
    rows.reserve(songs.size());
    for (const MusicModel& song : songs) {
        QVariantMap row = LibraryRows::song(song);
        // A song without a local file gets an empty string, the same value reloadWithLocalCovers
        // writes when a file is gone.
        row.insert(QStringLiteral("localPath"), song.localPath.value_or(QString()));
        rows << row;
    }
    return rows;
}
}  // namespace

SongsTabController::SongsTabController(QObject* parent)
    : QObject(parent), m_model(new PagedListModel(kSongFields, this)) {
    m_model->setPageSize(kPageSize);
    m_model->setViewMayFetch(false);
    // A long library keeps only the pages around what is shown, and their songs.
    m_model->setHeldPages(kHeldPages);
    connect(m_model, &PagedListModel::rowsReleased, this, [this](const QList<QVariantMap>& rows) {
        QStringList identities;
        identities.reserve(rows.size());
        for (const QVariantMap& row : rows) identities << row.value(QStringLiteral("identity")).toString();
        // The full records go with their rows; otherwise the map would grow with the scrolled
        // distance although the model holds few pages. Actions on a released row then find no
        // record and do nothing until its page is loaded again.
        for (const QString& identity : std::as_const(identities)) m_songsByIdentity.remove(identity);
        if (m_selection) m_selection->forgetSongs(identities);
        releaseFreedMemorySoon();
    });
    connect(m_model, &PagedListModel::pageRequested, this, &SongsTabController::onPageRequested);
    for (auto changed : {&PagedListModel::countChanged, &PagedListModel::loadingChanged, &PagedListModel::hasMoreChanged})
        connect(m_model, changed, this, &SongsTabController::stateChanged);
    // A total that arrives after the rows still counts for the selection.
    connect(this, &SongsTabController::selectionChanged, this, [this] {
        // The empty list leaves the selection's keys alone and passes on just the total and
        // whether pages remain.
        if (m_selection && m_model->rowCount() > 0)
            m_selection->addLoadedSongs({}, m_model->hasMore(), selectionTotal(m_model->hasMore()));
    });
}

SongsTabController::~SongsTabController() {
    m_activeRequest.cancel(QStringLiteral("SongsTab disposed"));
    // The closed page's rows go back to the system, not only to the allocator.
    releaseFreedMemorySoon();
}

void SongsTabController::setServices(LibraryPageServices* services) {
    if (m_services == services) return;
    // The old services' signals and the timer they created go before the pointer changes, so no
    // refresh scheduled for them runs against the new ones.
    disconnect(m_coverBatches);
    disconnect(m_coverRuns);
    m_coverRefreshTimer.reset();
    m_services = services;
    // A drag of the thumb that stays this long on its way reads the rows there.
    m_model->setSettleTimer(m_services ? m_services->createTimer(nullptr) : nullptr, kPassSettleMs);
    if (m_services) {
        m_coverBatches = connect(m_services, &LibraryPageServices::coverBatchSynced, this,
                                 &SongsTabController::scheduleCoverRefresh);
        m_coverRuns = connect(m_services, &LibraryPageServices::coverSyncFinished, this,
                              &SongsTabController::finishCoverRefresh);
    }
    emit servicesChanged();
}

// Batches that finish within a pending window add nothing to it.
void SongsTabController::scheduleCoverRefresh() {
    if (!m_services) return;
    if (!m_coverRefreshTimer) {
        m_coverRefreshTimer = m_services->createTimer(this);
        m_coverRefreshTimer->setSingleShot(true);
        connect(m_coverRefreshTimer.get(), &ClockTimer::timeout, this, &SongsTabController::reloadWithLocalCovers);
    }
    // A running timer is not restarted: batches at 0, 500 and 1900 ms lead to one reload at 2000
    // ms. Restarting it would let a steady stream of batches put the reload off for as long as it
    // lasts.
    if (!m_coverRefreshTimer->isActive()) m_coverRefreshTimer->start(kCoverRefreshMs);
}

void SongsTabController::finishCoverRefresh() {
    // The reload below covers whatever the pending window was waiting for, so the timer must not
    // fire a second one.
    if (m_coverRefreshTimer) m_coverRefreshTimer->stop();
    reloadWithLocalCovers();
}

// The loaded rows read again from the local store; they change in place, and
// only when a song's cover file really changed.
void SongsTabController::reloadWithLocalCovers() {
    if (!m_services || !m_services->isPrimaryControlAvailable()) return;
    const QString sn = m_deviceSn.trimmed();
    if (sn.isEmpty()) {
        qCInfo(lcUi).noquote() << "[SongsTab] no serial for the local covers";
        return;
    }
    QList<MusicModel> loaded;
    QList<int> rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const auto song = m_songsByIdentity.constFind(m_model->rowAt(row).value(QStringLiteral("identity")).toString());
        // Rows without a record are skipped, so positions in `loaded` no longer equal row numbers;
        // `rows` keeps the row for each entry.
        if (song == m_songsByIdentity.cend()) continue;
        loaded << *song;
        rows << row;
    }
    if (loaded.isEmpty()) return;
    const QList<MusicModel> updated = m_services->withLocalCovers(sn, loaded);
    // The result may be shorter than what was sent, so only the common length is read.
    const qsizetype shared = qMin(updated.size(), loaded.size());
    for (qsizetype i = 0; i < shared; ++i) {
        const MusicModel& now = updated.at(i);
        // Entries are paired by position, and the identity check keeps a cover from landing on
        // another song if the order differs. An unchanged path is skipped so that its row is not
        // touched.
        if (now.playbackIdentity() != loaded.at(i).playbackIdentity() || now.localPath == loaded.at(i).localPath) continue;
        m_songsByIdentity.insert(now.playbackIdentity(), now);
        m_model->setField(rows.at(i), QStringLiteral("localPath"), now.localPath.value_or(QString()));
    }
}

QString SongsTabController::toBackendSortType(const QString& sortId) {
    // An empty value leaves the order to the device; it also differs from NAME_ASC, so the cached
    // page is not used for it.
    if (sortId.isEmpty()) return {};
    if (sortId == u"nameZA" || sortId == u"名称Z-A" || sortId == u"Name Z-A") return QStringLiteral("NAME_DESC");
    if (sortId == u"addedTimeAsc") return QStringLiteral("CREATED_ASC");
    if (sortId == u"addedTimeDesc") return QStringLiteral("CREATED_DESC");
    return QStringLiteral("NAME_ASC");
}

QString SongsTabController::fromBackendSortType(const QString& sortValue) {
    if (sortValue == u"NAME_ASC") return QStringLiteral("nameAZ");
    if (sortValue == u"NAME_DESC") return QStringLiteral("nameZA");
    if (sortValue == u"CREATED_ASC") return QStringLiteral("addedTimeAsc");
    if (sortValue == u"CREATED_DESC") return QStringLiteral("addedTimeDesc");
    // An empty result tells loadPage to keep the current sort id, both for an unknown value and
    // for a reply that names none.
    return {};
}

// The order of the checks decides: an error wins over loaded rows, and rows win over a running
// load, so a reload does not blank the list. Without rows it stays Loading until an answer has
// come, so Empty is not shown too early.
SongsTabController::ContentState SongsTabController::contentState() const {
    if (!m_errorText.isEmpty()) return ContentState::Error;
    if (m_model->rowCount() > 0) return ContentState::Content;
    if (m_model->loading() || !m_hasAnswered) return ContentState::Loading;
    return ContentState::Empty;
}

void SongsTabController::setErrorText(const QString& text, bool isKey) {
    // Nothing is emitted for an unchanged text, which is why callers that change other state emit
    // stateChanged themselves.
    if (text == m_errorText && isKey == m_errorIsKey) return;
    m_errorText = text;
    m_errorIsKey = isKey;
    emit stateChanged();
}

void SongsTabController::cancelRunning(const QString& reason) {
    m_activeRequest.cancel(reason);
    // The cancelled token is replaced, so work started later does not begin already cancelled.
    m_activeRequest = CancelToken();
}

void SongsTabController::start() {
    if (m_started) return;
    m_started = true;
    // If the tab is not active yet, setActive loads later, as it finds no rows.
    if (m_active) loadFirstPage(true);
}

void SongsTabController::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    emit activeChanged();
    if (!m_started) return;
    if (!active) {
        // A page asked for meanwhile is dropped; the rows stay.
        cancelRunning(QStringLiteral("SongsTab became inactive"));
        return;
    }
    // A load cancelled by leaving the tab returns without applying or failing its page, so the
    // model can still report loading here; the reload gets it out of that state. Otherwise
    // existing rows are shown again without a request.
    if (m_model->rowCount() == 0 || m_pendingReload || m_model->loading()) {
        // A reload owed to the refresh counter skips the cache, as the list may have changed
        // meanwhile.
        const bool useCache = !m_pendingReload;
        m_pendingReload = false;
        loadFirstPage(useCache);
    }
}

void SongsTabController::setDeviceSn(const QString& sn) {
    if (sn == m_deviceSn) return;
    m_deviceSn = sn;
    emit deviceSnChanged();
    // Another player: nothing of the old one's list stays or is asked for again.
    cancelRunning(QStringLiteral("device changed"));
    m_songsByIdentity.clear();
    // The serial is compared as given but judged trimmed, so one made of blanks counts as no
    // player and starts no load.
    startOver(!sn.trimmed().isEmpty());
    if (sn.trimmed().isEmpty()) {
        // No request will follow without a serial, so this counts as answered; contentState would
        // otherwise stay at Loading.
        m_hasAnswered = true;
        emit stateChanged();
    }
}

void SongsTabController::setSortType(const QString& sortId) {
    // That echo works because loadPage stores the device's order before it emits sortTypeChanged.
    if (sortId == m_sortType) return;  // also the page echoing a sort the device chose
    m_sortType = sortId;
    emit sortTypeChanged();
    startOver(true);
}

void SongsTabController::setFormatFilter(const QString& format) {
    if (format == m_formatFilter) return;
    m_formatFilter = format;
    emit formatFilterChanged();
    startOver(true);
}

void SongsTabController::setRefreshCounter(int counter) {
    if (counter == m_refreshCounter) return;
    m_refreshCounter = counter;
    emit refreshCounterChanged();
    qCDebug(lcUi).noquote() << "[SongsTab] 检测到 refreshCounter 变化，触发刷新";
    if (m_active && m_started)
        loadFirstPage(true);
    else
        m_pendingReload = true;
}

// Empties the list; the next first page goes to the player, not the cache.
void SongsTabController::startOver(bool load) {
    m_model->clear();
    // The selection's available keys and total are emptied with the rows, with more pages marked
    // as expected.
    if (m_selection) m_selection->updateSongs({}, true, std::nullopt);
    m_hasAnswered = false;
    setErrorText({});
    emit stateChanged();
    // An inactive or unstarted tab stays empty for now; start or setActive loads it later.
    if (load && m_active && m_started) loadFirstPage(false);
}

void SongsTabController::loadFirstPage(bool useCache) {
    // Without a serial there is no player to ask; the serial's arrival loads.
    if (!m_active || !m_services || m_deviceSn.trimmed().isEmpty()) return;
    cancelRunning(QStringLiteral("new first-page request"));
    // Set before reload, because the page request that reload causes reads this flag in
    // onPageRequested.
    m_useCacheNext = useCache;
    m_model->reload();
}

void SongsTabController::nearEnd() {
    // While a page is loading the model drops the ask, or keeps it for after a page asked again.
    if (!m_active || !m_model->hasMore() || m_model->rowCount() == 0) return;
    m_model->fetchNext();
}

bool SongsTabController::spanLibrary() {
    if (!m_active || m_model->rowCount() == 0) return false;
    // With 200 rows loaded, pages remaining and a total of 950, the model is stretched to 950
    // rows.
    const int total = scrollSpanRows(m_model->rowCount(), m_model->hasMore(), m_totalSongs);
    m_model->spanTo(total);
    return !m_model->hasMore() || m_model->rowCount() >= total;
}

void SongsTabController::refresh() {
    // The rows a selection names may be gone after the reload.
    if (m_selection) m_selection->clear();
    setErrorText({});
    loadFirstPage(true);
    emit refreshed();
}

void SongsTabController::onPageRequested(int offset, int, quint64 generation) {
    const QString sortValue = toBackendSortType(m_sortType);
    if (offset == 0 && m_useCacheNext) {
        // Cleared before anything else: the reload below asks for offset 0 again, and with the
        // flag still set it would find the cache again instead of reaching the player.
        m_useCacheNext = false;
        // The cache holds a name-ordered, unfiltered first page, so any other order or a filter
        // has to go to the player.
        const QList<MusicModel> cached = sortValue == u"NAME_ASC" && m_formatFilter.isEmpty() && m_services
                                             ? m_services->cachedSongs(m_deviceSn.trimmed())
                                             : QList<MusicModel>{};
        if (!cached.isEmpty()) {
            // Shown at once; the player's first page replaces it row by row.
            for (const MusicModel& song : cached) m_songsByIdentity.insert(song.playbackIdentity(), song);
            // Applied as a last page, so rows of an earlier load beyond it go.
            m_model->applyPage(generation, 0, songRows(cached), false);
            // Passed as having more, unlike the page applied above, so the selection counts
            // against the library's total and not against the few cached rows.
            feedSelection(0, cached, true);
            m_model->reload();
            return;
        }
    }
    m_useCacheNext = false;
    // Kept as a member so that cancelRunning can stop this load from outside.
    m_activeRequest = CancelToken();
    Async::startDetached(loadPage(offset, generation, sortValue, m_activeRequest), "songs page");
}

// The sort value and token are taken by value, since the coroutine outlives the call that started
// it.
QCoro::Task<> SongsTabController::loadPage(int offset, quint64 generation, QString sortValue, CancelToken token) {
    // The controller or the services may be destroyed during a wait, so both are held by guarded
    // pointers and tested after it, before members are used.
    const QPointer<SongsTabController> self(this);
    const QPointer<LibraryPageServices> services(m_services);
    if (!services) co_return;
    if (!services->isPrimaryControlAvailable()) {
        // A tab opened while the player connects loads once it is connected.
        const bool available = co_await services->ensurePrimaryControl();
        if (!self || !services || token.isCancelled() || generation != m_model->generation()) co_return;
        if (!available || !services->isPrimaryControlAvailable()) {
            // The model is told of the failure too, so the page does not stay pending.
            m_model->failPage(generation, {});
            m_hasAnswered = true;
            setErrorText(QStringLiteral("pleaseConnectDeviceFirst"), true);
            co_return;
        }
    }
    // Offsets count rows while the service counts pages from zero: offset 400 is page 2.
    const int page = offset / kPageSize;
    const auto reply = co_await services->musicListPage(page, kPageSize, sortValue, m_formatFilter, token);
    // A device, sort or filter change during the wait makes this reply stale; applying it would
    // mix two lists. The self check comes first, as the others read members.
    if (!self || token.isCancelled() || generation != m_model->generation()) {
        if (self) qCDebug(lcUi).noquote() << "[SongsTab] 忽略已过期的音乐列表响应";
        co_return;
    }
    if (!reply.ok() || reply->code != 1) {
        // A reply can fail in transport or arrive with a code other than 1; the message comes from
        // whichever level failed.
        const QString message = reply.ok() ? reply->message : reply.error.message;
        m_model->failPage(generation, message);
        m_hasAnswered = true;
        // Only a first page with nothing shown turns into the error view.
        if (offset == 0 && m_model->rowCount() == 0)
            setErrorText(message.isEmpty() ? QStringLiteral("getMusicListFailed") : message, message.isEmpty());
        emit stateChanged();
        co_return;
    }
    const QString answeredSort = fromBackendSortType(reply->sortType.value_or(QString()));
    if (!answeredSort.isEmpty() && answeredSort != m_sortType) {
        // Stored without startOver, since the rows at hand are already in this order.
        m_sortType = answeredSort;
        emit sortTypeChanged();
        emit sortTypeResolved(answeredSort);
    }
    const QString effectiveSort = reply->sortType.value_or(sortValue);
    for (const MusicModel& song : reply->data) m_songsByIdentity.insert(song.playbackIdentity(), song);
    // A full page means there may be another: 137 rows end the list, while a library of exactly
    // 400 needs a third, empty page to find its end.
    const bool more = reply->data.size() >= kPageSize;
    // A released page shown again: the selection knew its songs already.
    const bool again = offset < m_model->rowCount() && !m_model->isRowHeld(offset);
    m_model->applyPage(generation, offset, songRows(reply->data), more);
    if (!again) feedSelection(offset, reply->data, more);
    if (!more) qCDebug(lcUi).noquote() << "[SongsTab] 已加载全部数据";
    m_hasAnswered = true;
    setErrorText({});
    emit stateChanged();
    // Judged by the order the device reports, if it reports one, so a page in another order is not
    // cached as name-ordered. An empty reply leaves the cache as it was.
    if (offset == 0 && !reply->data.isEmpty() && effectiveSort == u"NAME_ASC" && m_formatFilter.isEmpty())
        services->setCachedSongs(m_deviceSn.trimmed(), reply->data);
}

int SongsTabController::scrollSpanRows(int loaded, bool hasMore, const QVariant& total) {
    if (!hasMore || !total.isValid() || total.isNull()) return loaded;
    // A total below the loaded rows cannot shorten the list: 200 loaded with a total of 150 gives
    // 200. The upper bound keeps the cast to int from overflowing.
    return int(std::clamp<qint64>(total.toLongLong(), loaded, std::numeric_limits<int>::max()));
}

std::optional<qint64> SongsTabController::selectionTotal(bool hasMore) const {
    // While pages remain the page's count is the total; a complete list counts itself.
    if (!hasMore) return m_model->rowCount();
    if (m_totalSongs.isValid() && !m_totalSongs.isNull()) return m_totalSongs.toLongLong();
    return std::nullopt;
}

void SongsTabController::feedSelection(int offset, const QList<MusicModel>& songs, bool hasMore) {
    if (!m_selection) return;
    // For a last page this reads the model's row count, so the page must have been applied first.
    const std::optional<qint64> total = selectionTotal(hasMore);
    // Offset 0 starts a new list and replaces the available songs; later pages are added to them.
    if (offset == 0)
        m_selection->updateSongs(songs, hasMore, total);
    else
        m_selection->addLoadedSongs(songs, hasMore, total);
}

void SongsTabController::toggleSelection(int row) {
    const QString identity = m_model->rowAt(row).value(QStringLiteral("identity")).toString();
    const auto song = m_songsByIdentity.constFind(identity);
    // The full record is handed over, not just the identity, so the selection can still supply the
    // song after its row is released.
    if (song == m_songsByIdentity.cend() || !m_selection) return;
    m_selection->toggleSong(*song);
}

void SongsTabController::markFavorites(const QStringList& identities) {
    const QSet<QString> marked(identities.cbegin(), identities.cend());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString identity = m_model->rowAt(row).value(QStringLiteral("identity")).toString();
        if (!marked.contains(identity)) continue;
        // Row and record are both updated, so the heart in the list and the data from songRecord
        // agree.
        m_model->setField(row, QStringLiteral("isFavorite"), qint64(1));
        if (auto song = m_songsByIdentity.find(identity); song != m_songsByIdentity.end()) song->isFavorite = 1;
    }
}

void SongsTabController::playRow(int row) {
    const QString identity = m_model->rowAt(row).value(QStringLiteral("identity")).toString();
    if (!m_songsByIdentity.contains(identity) || !m_services) return;
    if (!m_services->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"));
        return;
    }
    // The number marks the newest tap. If song A gets 1 and song B gets 2, A's result no longer
    // matches and neither shows a toast nor clears B's pending mark.
    const int requestId = ++m_playRequestId;
    m_pendingPlayIdentity = identity;
    emit playbackChanged();
    // The song is passed as a copy, because its record may leave the map while playback is being
    // started.
    Async::startDetached(performPlay(m_songsByIdentity.value(identity), requestId), "songs tab play");
}

QVariantMap SongsTabController::songRecord(int row) const {
    const QString identity = m_model->rowAt(row).value(QStringLiteral("identity")).toString();
    const auto song = m_songsByIdentity.constFind(identity);
    return song == m_songsByIdentity.cend() ? QVariantMap{} : song->toJson().toVariantMap();
}

QCoro::Task<> SongsTabController::performPlay(MusicModel song, int requestId) {
    const QPointer<SongsTabController> self(this);
    const QPointer<LibraryPageServices> services(m_services);
    if (!services) co_return;
    const Outcome<> played = co_await services->playSong(std::move(song));
    // Only the newest tap speaks.
    if (!self || requestId != m_playRequestId) co_return;
    // A cancelled attempt shows no toast but still clears the pending mark below.
    if (!played && played.kind() != OutcomeKind::Cancelled)
        emit toastRequested(played.kind() == OutcomeKind::Refused ? QStringLiteral("addFailedCheckConnection")
                                                                  : QStringLiteral("playFailed"));
    m_pendingPlayIdentity.clear();
    emit playbackChanged();
}

QString SongsTabController::deviceText(const QString& text, const QString& localeName) {
    // The language comes from the caller's locale name alone; no controller state is read.
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName)), text);
}
#include "moc_songs_tab_controller.cpp"
