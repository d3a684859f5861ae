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
    : QObject(parent), m_model(new StreamingRowModel(this)), m_colors(new NetEaseCoverColors(this)),
      m_collect(new NetEaseDetailCollect(this)) {
    // Retry reloads the whole page, its header too.
    disconnect(m_model->state(), &StreamingLoadState::retryRequested, m_model, nullptr);
    connect(m_model->state(), &StreamingLoadState::retryRequested, this, &NetEasePlaylistDetailController::reload);
    connect(m_model->state(), &StreamingLoadState::changed, this, &NetEasePlaylistDetailController::changed);
    // The list asks for its next page as it nears its end, through scrolled().
    m_model->setViewFetches(false);
    m_model->setSource(std::make_unique<NetEaseSongSource>(
        NetEasePlaylistDetailData::kPageSongs,
        [this](int offset, QSet<QString> known) { return fetchSongs(offset, std::move(known)); },
        [this](const NetEasePlaylistSong& song, int position) {
            return NetEaseDetailRows::row(NetEaseMusicScreens::textsFor(m_localeName), song,
                                          NetEaseDetailRows::Kind::playlist, position);
        }));
    connect(m_model, &StreamingRowModel::countChanged, this, &NetEasePlaylistDetailController::changed);
    connect(m_model, &StreamingRowModel::pagingChanged, this, &NetEasePlaylistDetailController::changed);
    NetEaseDetailList::onMoreFailure(*m_model, this, [this] { emit toast(NetEaseMusicScreens::textsFor(m_localeName).loadFailed()); });
    connect(m_model, &StreamingRowModel::pageLoaded, this, [this](int index) {
        if (index == 0 && !m_created && !m_initiallyCollected.isValid())
            Async::startDetached(refreshCollected(m_generation), "NetEase playlist collected state");
    });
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
    NetEaseDetailList::followPlayer(*m_model, services());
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

NetEaseDetailActions NetEasePlaylistDetailController::actions() const {
    return NetEaseDetailRows::actions(NetEaseMusicScreens::textsFor(m_localeName), NetEaseDetailRows::Kind::playlist,
                                      songCount(), m_collect->collected(), !m_created);
}

QColor NetEasePlaylistDetailController::barColor() const { return m_colors->base().value_or(QColor(0x05, 0x05, 0x05)); }

QList<QColor> NetEasePlaylistDetailController::gradient() const { return m_colors->gradient(); }

QString NetEasePlaylistDetailController::playlistId() const {
    return (m_id.trimmed().isEmpty() ? m_card.value(u"id"_qs).toString() : m_id).trimmed();
}

NetEasePlaylistDetailData::Known NetEasePlaylistDetailController::known() const {
    return {m_cover, m_subtitle, shownTitle()};
}

QList<QVariantMap> NetEasePlaylistDetailController::rows() const { return NetEaseDetailList::records(*m_model); }

QString NetEasePlaylistDetailController::errorText() const {
    const StreamingLoadState* state = m_model->state();
    if (!state->failed() && !state->signedOut()) return {};
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    // A playlist without an id and the page's own limit have their own words; any other failure its kind's.
    switch (state->failure().kind) {
    case OutcomeKind::NotConfigured: return s.neteasePlaylistLoadFailed(s.playlistNoSongs());
    case OutcomeKind::Timeout: return s.neteasePlaylistLoadFailed(s.neteasePlaylistSongsLoadTimeout());
    default: return s.neteasePlaylistLoadFailed(StreamingFailureText::message(state->failure(), m_localeName));
    }
}

void NetEasePlaylistDetailController::start() {
    if (m_started) return;
    m_started = true;
    m_colors->follow(shownCover());
    reload();
}

void NetEasePlaylistDetailController::reload() {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    m_model->state()->setLocaleName(m_localeName);
    m_model->state()->setEmptyText(s.playlistNoSongs());
    // A new load retires the answers of every request in flight, a next page's too.
    const quint64 generation = ++m_generation;
    m_model->reload();
    if (!m_card.value(u"id"_qs).toString().trimmed().isEmpty())
        Async::startDetached(loadMetadata(generation), "NetEase playlist header");
}

QCoro::Task<Outcome<NetEaseSongPage>> NetEasePlaylistDetailController::fetchSongs(int offset, QSet<QString> listed) {
    using R = Outcome<NetEaseSongPage>;
    QPointer<NetEasePlaylistDetailController> self = this;
    NetEasePlaylistDetailData* data = services() ? services()->playlistDetails() : nullptr;
    const QString id = offset == 0 ? m_card.value(u"id"_qs).toString().trimmed() : playlistId();
    // Nothing is asked for a playlist without an id.
    if (id.isEmpty()) co_return R::failure(OutcomeKind::NotConfigured);
    if (!data) co_return R::failure(OutcomeKind::Failed);
    const NetEasePlaylistDetailData::Known knownTexts =
        offset == 0 ? NetEasePlaylistDetailData::Known{m_card.value(u"coverUrl"_qs).toString(),
                                                       m_card.value(u"subtitle"_qs).toString(),
                                                       m_card.value(u"title"_qs).toString()}
                    : known();
    // The client's deadline is the one limit: a silent host ends as its Timeout.
    const NetEasePlaylistDetailData::Detail page = co_await data->getPlaylistSongsPage(id, offset, knownTexts);
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    if (!page) {
        qCDebug(lcStreaming).noquote() << u"[NetEasePlaylistDetail] songs at"_qs << offset
                                       << u"failed:"_qs << neteaseFailureText(page.failure());
        co_return page.failure();
    }
    const NetEasePlaylistPaging::Step step =
        offset == 0 ? NetEasePlaylistPaging::first(*page) : NetEasePlaylistPaging::next(*page, offset, listed);
    co_return R::success({step.kept, step.hasMore, step.nextOffset});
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
    if (songCount() == 0 || playlistId().isEmpty()) return;
    m_model->loadMore();
}

void NetEasePlaylistDetailController::scrolled(qreal contentY, qreal maxContentY, qreal titleTop, qreal topInset) {
    const bool pinned = titleTop <= topInset + kPinSlack;
    if (pinned != m_pinned) {
        m_pinned = pinned;
        emit changed();
    }
    // A list shorter than its view never moves; a negative offset is no move at all.
    // After a failed next page its Retry asks again, not every move of the list.
    if (contentY >= 0 && maxContentY > 0 && contentY >= maxContentY - kLoadMoreDistance && moreFailure().isEmpty())
        loadMore();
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
    QPointer<NetEasePlaylistDetailController> self = this;
    const Outcome<> played = co_await NetEaseDetailSongSheet::playSignedIn(screens, [&] {
        return control->playCollectionFromSource(std::move(cards), std::move(source),
                                                 NetEaseDetailSongSheet::playCheck(this, screens));
    });
    if (self && played.kind() == OutcomeKind::NotSignedIn) emit toast(NetEaseMusicScreens::textsFor(m_localeName).neteaseAuthorizeOnDevice());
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

void NetEasePlaylistDetailController::showSongSheet(int index) {
    const StreamingRow* row = m_model->rowAt(index);
    if (row) Async::startDetached(runSongSheet(*row), "NetEase playlist song sheet");
}

QCoro::Task<> NetEasePlaylistDetailController::runSongSheet(StreamingRow song) {
    const QVariantMap row = song.record.toMap();
    QPointer<NetEasePlaylistDetailController> self = this;
    const QString subtitle = row.value(u"artist"_qs).toString().trimmed();
    const auto open = co_await NetEaseDetailSongSheet::show(services(), m_localeName, song, m_model, subtitle,
                                                             row.value(u"name"_qs).toString(), subtitle);
    if (self && open) emit openRoute(open->route, open->properties);
}
#include "moc_netease_playlist_detail_controller.cpp"
