#include "features/netease_music/presentation/netease_playlist_detail_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/async/timed_task.h"
#include "data/services/media_sync/cover_palette_extractor.h"
#include "features/netease_music/data/netease_image_cache.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_song_actions.h"
#include "features/netease_music/presentation/netease_cover_colors.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "features/netease_music/presentation/netease_memory_warnings.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/netease_music/presentation/netease_song_sheet.h"
#include "providers/music_provider.h"
#include <QDebug>

namespace {
// The task's answer, or none once `ms` passed on the page's clock (no clock: no limit).
template <class T>
QCoro::Task<std::optional<T>> playlistWithin(Clock* clock, QCoro::Task<T> task, qint64 ms) {
    if (!clock) co_return std::optional<T>(co_await std::move(task));
    co_return co_await Async::withTimeout(std::move(task), *clock, ms);
}

const QStringList kPlaylistRowFields{u"id"_qs,   u"name"_qs,     u"artist"_qs, u"coverUrl"_qs,
                                     u"isLiked"_qs, u"isVip"_qs, u"heart"_qs,  u"tags"_qs};
}  // namespace

// ---- paging ------------------------------------------------------------------------

NetEasePlaylistPaging::Step NetEasePlaylistPaging::first(const NetEasePlaylistDetail& page) {
    const int n = page.pageRecordCount;
    bool more = page.hasMore.value_or(n >= NetEasePlaylistDetailData::kPageSongs);
    if (page.total && n >= *page.total) more = false;
    return {page.songs, n, more};
}

NetEasePlaylistPaging::Step NetEasePlaylistPaging::next(const NetEasePlaylistDetail& page, int offset,
                                                        const QSet<QString>& loadedIds) {
    Step step;
    for (const NetEasePlaylistSong& song : page.songs) {
        const QString id = song.id.trimmed();
        if (!id.isEmpty() && !loadedIds.contains(id)) step.kept.append(song);
    }
    const int n = page.pageRecordCount;
    step.hasMore = page.hasMore.value_or(n >= NetEasePlaylistDetailData::kPageSongs);
    if (n == 0 || step.kept.isEmpty() || (page.total && offset + n >= *page.total)) step.hasMore = false;
    step.nextOffset = offset + n;
    return step;
}

QList<QVariantMap> NetEasePlaylistPaging::rotated(const QList<QVariantMap>& rows, int start) {
    if (start <= 0 || start >= rows.size()) return rows;
    return rows.mid(start) + rows.mid(0, start);
}

// ---- the page ----------------------------------------------------------------------

NetEasePlaylistDetailController::NetEasePlaylistDetailController(QObject* parent)
    : QObject(parent), m_model(new NetEaseRowStore(kPlaylistRowFields, this)), m_state(new StreamingLoadState(this)),
      m_colors(new NetEaseCoverColors(this)), m_collect(new NetEaseDetailCollect(this)) {
    connect(m_state, &StreamingLoadState::retryRequested, this, &NetEasePlaylistDetailController::reload);
    connect(m_collect, &NetEaseDetailCollect::changed, this, &NetEasePlaylistDetailController::changed);
    connect(m_collect, &NetEaseDetailCollect::toast, this, &NetEasePlaylistDetailController::toast);
    connect(m_colors, &NetEaseCoverColors::changed, this, &NetEasePlaylistDetailController::changed);
}

NetEasePlaylistDetailController::~NetEasePlaylistDetailController() {
    // Answers still under way are dropped; the page's pictures go with it.
    ++m_generation;
    releaseImageCaches();
}

QObject* NetEasePlaylistDetailController::screens() const { return m_screens; }
void NetEasePlaylistDetailController::setScreens(QObject* screens) {
    m_screens = screens;
    m_colors->useScreens(services());
    disconnect(m_memoryLow);
    if (NetEaseMemoryWarnings* warnings = services() ? services()->memoryWarnings() : nullptr)
        m_memoryLow = connect(warnings, &NetEaseMemoryWarnings::memoryLow, this, [this] {
            releaseImageCaches();
            emit releaseWindowImages();
        });
    emit changed();
}

void NetEasePlaylistDetailController::releaseImageCaches() {
    NetEaseMusicScreens* screens = services();
    if (!screens) return;
    if (CoverPaletteExtractor* palette = screens->palette()) palette->clearCache();
    if (NetEaseImageCache* covers = screens->imageCache()) covers->clear();
}
NetEaseMusicScreens* NetEasePlaylistDetailController::services() const {
    return qobject_cast<NetEaseMusicScreens*>(m_screens.data());
}
PagedListModel* NetEasePlaylistDetailController::model() const { return m_model; }

void NetEasePlaylistDetailController::setCard(const QVariantMap& card) {
    const bool hadId = !m_card.value(u"id"_qs).toString().trimmed().isEmpty();
    m_card = card;
    m_title = card.value(u"title"_qs).toString();
    m_subtitle = card.value(u"subtitle"_qs).toString().trimmed();
    m_cover = card.value(u"coverUrl"_qs).toString();
    m_id = card.value(u"id"_qs).toString().trimmed();
    emit changed();
    // A card that comes after the page started loads then.
    if (m_started && !hadId && !m_id.isEmpty()) reload();
}

void NetEasePlaylistDetailController::setInitiallyCollected(const QVariant& value) {
    m_initiallyCollected = value.isValid() && !value.isNull() ? QVariant(value.toBool()) : QVariant();
    if (!m_created && m_initiallyCollected.isValid()) m_collect->setCollected(m_initiallyCollected.toBool());
    emit changed();
}

void NetEasePlaylistDetailController::setCreatedByUser(bool created) {
    m_created = created;
    if (created) m_collect->setCollected(false);
    emit changed();
}

QString NetEasePlaylistDetailController::shownTitle() const {
    return m_title.trimmed().isEmpty() ? m_card.value(u"title"_qs).toString() : m_title;
}
QString NetEasePlaylistDetailController::shownSubtitle() const {
    return m_subtitle.isEmpty() ? NetEaseMusicScreens::textsFor(m_localeName).myPlaylistTitle() : m_subtitle;
}
QString NetEasePlaylistDetailController::shownCover() const {
    return m_cover.trimmed().isEmpty() ? m_card.value(u"coverUrl"_qs).toString() : m_cover;
}
bool NetEasePlaylistDetailController::collected() const { return m_collect->collected(); }
int NetEasePlaylistDetailController::songCount() const { return m_model->rowCount(); }

QVariantMap NetEasePlaylistDetailController::actions() const {
    return NetEaseDetailRows::actions(NetEaseMusicScreens::textsFor(m_localeName), NetEaseDetailRows::Kind::playlist,
                                      songCount(), m_collect->collected(), !m_created);
}

QColor NetEasePlaylistDetailController::barColor() const { return m_colors->base().value_or(QColor(0x05, 0x05, 0x05)); }

QVariantList NetEasePlaylistDetailController::gradient() const {
    QVariantList out;
    for (const QColor& c : m_colors->gradient()) out << c;
    return out;
}

QString NetEasePlaylistDetailController::playlistId() const {
    return (m_id.trimmed().isEmpty() ? m_card.value(u"id"_qs).toString() : m_id).trimmed();
}

NetEasePlaylistDetailData::Known NetEasePlaylistDetailController::known() const {
    return {m_cover, m_subtitle, shownTitle()};
}

QList<QVariantMap> NetEasePlaylistDetailController::rows() const { return m_model->all(); }

QList<QVariantMap> NetEasePlaylistDetailController::toRows(const QList<NetEasePlaylistSong>& songs) const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    QList<QVariantMap> out;
    out.reserve(songs.size());
    for (const NetEasePlaylistSong& song : songs)
        out << NetEaseDetailRows::row(s, song, NetEaseDetailRows::Kind::playlist, m_model->rowCount() + int(out.size()));
    return out;
}

void NetEasePlaylistDetailController::start() {
    if (m_started) return;
    m_started = true;
    m_colors->follow(shownCover());
    reload();
}

void NetEasePlaylistDetailController::reload() {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    const QString id = m_card.value(u"id"_qs).toString().trimmed();
    m_state->setLocaleName(m_localeName);
    m_state->setEmptyText(s.playlistNoSongs());
    if (id.isEmpty()) {
        m_error = s.neteasePlaylistLoadFailed(s.playlistNoSongs());
        m_loading = false;
        m_state->fail(Failure{OutcomeKind::NotConfigured});
        emit changed();
        return;
    }
    // A new load retires the answers of every request in flight, a next page's too.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_loadingMore = false;
    m_error.clear();
    m_state->begin();
    emit changed();
    Async::startDetached(loadMetadata(generation), "NetEase playlist header");
    Async::startDetached(loadFirst(generation), "NetEase playlist first page");
}

QCoro::Task<> NetEasePlaylistDetailController::loadFirst(quint64 generation) {
    QPointer<NetEasePlaylistDetailController> self = this;
    NetEasePlaylistDetailData* data = services() ? services()->playlistDetails() : nullptr;
    if (!data) {
        m_loading = false;
        m_error = NetEaseMusicScreens::textsFor(m_localeName).neteasePlaylistLoadFailed(
            NetEaseMusicScreens::textsFor(m_localeName).loadFailed());
        m_state->fail(Failure{OutcomeKind::Failed});
        emit changed();
        co_return;
    }
    const QString id = m_card.value(u"id"_qs).toString().trimmed();
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    const auto answer = co_await playlistWithin(services()->clock(),
                                                data->getPlaylistSongsPage(id, 0, {m_card.value(u"coverUrl"_qs).toString(),
                                                                                   m_card.value(u"subtitle"_qs).toString(),
                                                                                   m_card.value(u"title"_qs).toString()}),
                                                kFirstPageLimitMs);
    if (!self || generation != m_generation) co_return;
    m_loading = false;
    const NetEasePlaylistDetailData::Detail page =
        answer ? *answer : NetEasePlaylistDetailData::Detail::failure(OutcomeKind::Timeout);
    if (!page) {
        // The page's own limit has its own words; any other failure its kind's.
        const QString why = answer ? StreamingFailureText::message(page.failure(), m_localeName) : s.neteasePlaylistSongsLoadTimeout();
        m_error = s.neteasePlaylistLoadFailed(why);
        m_state->fail(page.failure());
        emit changed();
        co_return;
    }
    const NetEasePlaylistPaging::Step step = NetEasePlaylistPaging::first(*page);
    QList<QVariantMap> rows;
    for (int i = 0; i < step.kept.size(); ++i)
        rows << NetEaseDetailRows::row(s, step.kept.at(i), NetEaseDetailRows::Kind::playlist, i);
    m_model->replaceAll(rows, step.hasMore);
    m_loadedIds.clear();
    for (const NetEasePlaylistSong& song : step.kept) m_loadedIds.insert(song.id.trimmed());
    m_nextOffset = step.nextOffset;
    m_hasMore = step.hasMore;
    m_state->finish(int(rows.size()));
    emit changed();
    if (!m_created && !m_initiallyCollected.isValid()) co_await refreshCollected(generation);
}

QCoro::Task<> NetEasePlaylistDetailController::loadMetadata(quint64 generation) {
    QPointer<NetEasePlaylistDetailController> self = this;
    NetEasePlaylistDetailData* data = services() ? services()->playlistDetails() : nullptr;
    if (!data) co_return;
    const QString id = m_card.value(u"id"_qs).toString().trimmed();
    const auto answer = co_await playlistWithin(services()->clock(),
                                                data->getPlaylistMetadata(id, {m_card.value(u"coverUrl"_qs).toString(),
                                                                               m_card.value(u"subtitle"_qs).toString(),
                                                                               m_card.value(u"title"_qs).toString()}),
                                                kHeaderLimitMs);
    if (!self || generation != m_generation) co_return;
    const NetEasePlaylistDetailData::Detail header =
        answer ? *answer
               : NetEasePlaylistDetailData::Detail::failure(OutcomeKind::Timeout);
    if (!header) {
        qCDebug(lcStreaming).noquote() << u"[NetEasePlaylistDetail] header load failed:"_qs << neteaseFailureText(header.failure());
        co_return;
    }
    const QString cover = header->coverUrl.trimmed();
    m_title = header->name.trimmed().isEmpty() ? m_card.value(u"title"_qs).toString() : header->name.trimmed();
    m_subtitle = header->creator.trimmed().isEmpty() ? m_card.value(u"subtitle"_qs).toString().trimmed()
                                                     : header->creator.trimmed();
    m_cover = cover.isEmpty() ? m_card.value(u"coverUrl"_qs).toString() : cover;
    if (!header->id.trimmed().isEmpty()) m_id = header->id.trimmed();
    emit changed();
    m_colors->follow(shownCover());
}

void NetEasePlaylistDetailController::loadMore() {
    // Only after a first page: a failed one is retried whole, never paged on from 0.
    if (m_loading || m_loadingMore || !m_hasMore || songCount() == 0 || playlistId().isEmpty()) return;
    m_loadingMore = true;
    emit changed();
    Async::startDetached(loadNext(m_generation, m_nextOffset), "NetEase playlist next page");
}

QCoro::Task<> NetEasePlaylistDetailController::loadNext(quint64 generation, int offset) {
    QPointer<NetEasePlaylistDetailController> self = this;
    NetEasePlaylistDetailData* data = services() ? services()->playlistDetails() : nullptr;
    if (!data) co_return;
    const auto answer = co_await playlistWithin(services()->clock(),
                                                data->getPlaylistSongsPage(playlistId(), offset, known()),
                                                kNextPageLimitMs);
    if (!self || generation != m_generation) co_return;
    m_loadingMore = false;
    const NetEasePlaylistDetailData::Detail page =
        answer ? *answer
               : NetEasePlaylistDetailData::Detail::failure(OutcomeKind::Timeout);
    if (!page) {
        qCDebug(lcStreaming).noquote() << u"[NetEasePlaylistDetail] next page failed:"_qs << neteaseFailureText(page.failure());
        emit toast(NetEaseMusicScreens::textsFor(m_localeName).loadFailed());
        emit changed();
        co_return;
    }
    const NetEasePlaylistPaging::Step step = NetEasePlaylistPaging::next(*page, offset, m_loadedIds);
    for (const NetEasePlaylistSong& song : step.kept) m_loadedIds.insert(song.id.trimmed());
    m_model->append(toRows(step.kept), step.hasMore);
    m_nextOffset = step.nextOffset;
    m_hasMore = step.hasMore;
    emit changed();
}

void NetEasePlaylistDetailController::scrolled(qreal contentY, qreal maxContentY, qreal titleTop, qreal topInset) {
    const bool pinned = titleTop <= topInset + kPinSlack;
    if (pinned != m_pinned) {
        m_pinned = pinned;
        emit changed();
    }
    // A list shorter than its view never moves; a negative offset is no move at all.
    if (contentY >= 0 && maxContentY > 0 && contentY >= maxContentY - kLoadMoreDistance) loadMore();
}

QCoro::Task<> NetEasePlaylistDetailController::refreshCollected(quint64 generation) {
    QPointer<NetEasePlaylistDetailController> self = this;
    co_await NetEaseDetailSongSheet::ensureDeviceLogin(services());
    if (!self || generation != m_generation) co_return;
    const QString id = playlistId();
    NetEaseMineData* mine = services() ? services()->mineData() : nullptr;
    if (m_created) co_return;
    if (id.isEmpty() || !mine) {
        m_collect->setCollected(false);
        emit changed();
        co_return;
    }
    // A late or failed answer leaves the state as it was.
    const auto state = co_await playlistWithin(services()->clock(),
                                               mine->getDetailCollectedState(id, u"playlist"_qs, shownTitle()),
                                               kCollectedLimitMs);
    if (!self || generation != m_generation || !state || !*state) co_return;
    m_collect->setCollected(**state);
    emit changed();
}

void NetEasePlaylistDetailController::toggleCollect() {
    if (m_created) return;
    m_collect->toggle(services(), m_localeName, playlistId(), shownTitle());
}

void NetEasePlaylistDetailController::play(int row) {
    const QList<QVariantMap> all = rows();
    if (row < 0 || row >= all.size() || all.at(row).value(u"id"_qs).toString().trimmed().isEmpty()) return;
    // A tapped song sends no subtitle of its own when the playlist has none.
    Async::startDetached(runPlay(NetEasePlaylistPaging::rotated(all, row), m_subtitle.trimmed()), "NetEase playlist play");
}

void NetEasePlaylistDetailController::playAll() {
    if (songCount() == 0) return;
    Async::startDetached(runPlay(rows(), shownSubtitle()), "NetEase playlist play all");
}

QCoro::Task<> NetEasePlaylistDetailController::runPlay(QList<QVariantMap> rows, QString subtitle) {
    NetEaseMusicScreens* screens = services();
    NetEaseDeviceControl* control = screens ? screens->deviceControl() : nullptr;
    if (!control) co_return;
    QList<NetEaseQueueCard> cards;
    cards.reserve(rows.size());
    for (const QVariantMap& row : rows) cards << NetEaseDetailRows::songCard(row);
    const QString id = playlistId();
    NetEaseDeviceControl::Source source{id.isEmpty() ? u"playlist"_qs : id, u"playlist"_qs, shownTitle(), subtitle,
                                        shownCover()};
    co_await control->playCollectionFromSource(std::move(cards), std::move(source),
                                               NetEaseDetailSongSheet::playCheck(this, screens));
}

void NetEasePlaylistDetailController::showMore() { Async::startDetached(runMore(), "NetEase playlist more sheet"); }

QCoro::Task<> NetEasePlaylistDetailController::runMore() {
    QPointer<NetEasePlaylistDetailController> self = this;
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    const QString collect = m_created ? QString() : m_collect->collected() ? s.unfavoriteAction() : s.favoriteAction();
    const std::optional<QString> chosen = co_await NetEaseDetailSongSheet::askMore(
        services(), m_localeName, shownTitle(), shownSubtitle(), shownCover(), collect, u"icon_add_collection.svg"_qs);
    if (!self || !chosen) co_return;
    if (*chosen == NetEaseDetailSongSheet::kCollectKey) {
        toggleCollect();
        co_return;
    }
    const QString id = playlistId();
    const QString text = co_await NetEaseDetailSongSheet::addAllToQueue(
        services(), m_localeName, {id.isEmpty() ? u"playlist"_qs : id, u"playlist"_qs, shownTitle(), {}, shownCover()},
        rows());
    if (self) emit toast(text);
}

void NetEasePlaylistDetailController::showSongSheet(int row) {
    const QVariantMap song = m_model->rowAt(row);
    if (song.isEmpty()) return;
    Async::startDetached(runSongSheet(song), "NetEase playlist song sheet");
}

QCoro::Task<> NetEasePlaylistDetailController::runSongSheet(QVariantMap row) {
    QPointer<NetEasePlaylistDetailController> self = this;
    const QString subtitle = row.value(u"artist"_qs).toString().trimmed();
    const auto open = co_await NetEaseDetailSongSheet::show(services(), m_localeName, row, subtitle,
                                                             row.value(u"name"_qs).toString(), subtitle);
    if (self && open) emit openRoute(open->route, open->properties);
}
#include "moc_netease_playlist_detail_controller.cpp"
