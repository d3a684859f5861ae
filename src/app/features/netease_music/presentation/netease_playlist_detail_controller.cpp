/*
 * Runs one playlist page: reload() starts the songs, the header and the collected state side by
 * side, and each answer updates the page on its own. Songs go through the list page, which calls
 * back into fetchSongs() for a page and into playRow() or playList() for a play, while the paging
 * helpers turn a reply into rows, an offset and a "more" flag. Nearly every change reaches QML
 * through the one changed() signal. A coroutine may outlive the page, so those that touch it after
 * a wait hold a QPointer and check it first.
 */
#include "features/netease_music/presentation/netease_playlist_detail_controller.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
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

// ---- paging ------------------------------------------------------------------------

NetEasePlaylistPaging::Step NetEasePlaylistPaging::first(const NetEasePlaylistDetail& page) {
    // The count of records read, not of songs listed, drives the paging, because offsets count
    // records.
    const int n = page.pageRecordCount;
    bool more = page.hasMore.value_or(n >= NetEasePlaylistDetailData::kPageSongs);
    // The total outranks the reply's own flag: 60 records of a total of 60 end the list even if
    // hasMore is true.
    if (page.total && n >= *page.total) more = false;
    return {page.songs, n, more};
}

// With offset 100, 100 records, 97 of them new, and a total of 250, the next offset is 200 and the
// reply's flag stands. The page at 200 with 50 records reaches 250 and ends the list.
NetEasePlaylistPaging::Step NetEasePlaylistPaging::next(const NetEasePlaylistDetail& page, int offset,
                                                        const QSet<QString>& loadedIds) {
    Step step;
    for (const NetEasePlaylistSong& song : page.songs) {
        const QString id = song.id.trimmed();
        // Songs without an id are dropped here, as they can't be told from loaded ones.
        if (!id.isEmpty() && !loadedIds.contains(id)) step.kept.append(song);
    }
    const int n = page.pageRecordCount;
    step.hasMore = page.hasMore.value_or(n >= NetEasePlaylistDetailData::kPageSongs);
    // A page that adds nothing ends the paging whatever the reply says; otherwise a host repeating
    // its songs would be asked without end.
    if (n == 0 || step.kept.isEmpty() || (page.total && offset + n >= *page.total)) step.hasMore = false;
    step.nextOffset = offset + n;
    return step;
}

QList<NetEaseSongRecord> NetEasePlaylistPaging::rotated(const QList<NetEaseSongRecord>& rows, int start) {
    // For rows a, b, c, d a start of 2 gives c, d, a, b. Zero, a negative start or one past the
    // end keeps the order.
    if (start <= 0 || start >= rows.size()) return rows;
    return rows.mid(start) + rows.mid(0, start);
}

// ---- the page ----------------------------------------------------------------------

NetEasePlaylistDetailController::NetEasePlaylistDetailController(QObject* parent)
    : NetEasePlaylistDetailController(AppClock::forPages(), parent) {}

// The list page gets this object as its road for plays, a source that reads pages through
// fetchSongs(), and a builder for each row. The builder looks up its texts on each call, so it
// uses the locale set by then.
NetEasePlaylistDetailController::NetEasePlaylistDetailController(Clock& clock, QObject* parent)
    : QObject(parent),
      // The list asks for its next page as it nears its end, through scrolled().
      m_list(new StreamingListPage(clock, *this,
                                   std::make_unique<NetEaseSongSource>(
                                       NetEasePlaylistDetailData::kPageSongs,
                                       [this](int offset, QSet<QString> known) { return fetchSongs(offset, std::move(known)); },
                                       [this](const NetEasePlaylistSong& song, int position) {
                                           return NetEaseDetailRows::row(NetEaseMusicScreens::textsFor(m_localeName), song,
                                                                         NetEaseDetailRows::Kind::playlist, position);
                                       }),
                                   this)),
      m_colors(new NetEaseCoverColors(this)), m_collect(new NetEaseDetailCollect(this)) {
    // The model's own slots on the retry signal are cut first; left in place, they would answer a
    // retry beside reload().
    StreamingRowModel* songs = model();
    // Retry reloads the whole page, its header too.
    disconnect(songs->state(), &StreamingLoadState::retryRequested, songs, nullptr);
    connect(songs->state(), &StreamingLoadState::retryRequested, this, &NetEasePlaylistDetailController::reload);
    // errorText, songCount and actions are worked out from the list's state and rows but notify
    // through changed(), so each signal of the list is passed on to keep them fresh.
    connect(songs->state(), &StreamingLoadState::changed, this, &NetEasePlaylistDetailController::changed);
    connect(songs, &StreamingRowModel::countChanged, this, &NetEasePlaylistDetailController::changed);
    connect(songs, &StreamingRowModel::pagingChanged, this, &NetEasePlaylistDetailController::changed);
    // This text and the next are looked up when they are needed, since the locale is usually set
    // after construction.
    NetEaseDetailList::onMoreFailure(*songs, this, [this] { emit toast(NetEaseMusicScreens::textsFor(m_localeName).loadFailed()); });
    NetEaseDetailList::speak(*m_list, this, [this] { return NetEaseMusicScreens::textsFor(m_localeName).neteaseAuthorizeOnDevice(); },
                             [this](const QString& text) { emit toast(text); });
    connect(m_collect, &NetEaseDetailCollect::changed, this, &NetEasePlaylistDetailController::changed);
    connect(m_collect, &NetEaseDetailCollect::toast, this, &NetEasePlaylistDetailController::toast);
    connect(m_colors, &NetEaseCoverColors::changed, this, &NetEasePlaylistDetailController::changed);
}

NetEasePlaylistDetailController::~NetEasePlaylistDetailController() {
    // Answers still under way are dropped; the page's pictures go with it.
    ++m_generation;
    // Before the members go, because it reads the caches through m_screens.
    releaseImageCaches();
}

QObject* NetEasePlaylistDetailController::screens() const { return m_screens; }
void NetEasePlaylistDetailController::setScreens(QObject* screens) {
    // Any QObject is accepted, but one that isn't a NetEaseMusicScreens makes services() null, and
    // the page then acts as if it had none. Setting screens starts no load.
    m_screens = screens;
    m_colors->useScreens(services());
    NetEaseDetailList::followPlayer(*m_list, services());
    // Drops the link to the previous screens' warnings, so one warning isn't handled twice after a
    // swap. On the first call there is no link and this does nothing.
    disconnect(m_memoryLow);
    if (NetEaseMemoryWarnings* warnings = services() ? services()->memoryWarnings() : nullptr)
        m_memoryLow = connect(warnings, &NetEaseMemoryWarnings::memoryLow, this, [this] {
            releaseImageCaches();
            emit releaseWindowImages();
        });
    emit changed();
}

// The caches belong to the screens' side, not to this page; with the screens already gone there is
// nothing to clear.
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
    // Read before m_card is overwritten. Once started, a change from no id to "42" loads the page,
    // while a change from "42" to "7" only replaces the header and ids and leaves the loaded songs
    // until the next reload().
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
    // Undefined and null both become an invalid QVariant, the "not known" state in which reload()
    // asks the service; true and false are kept as given.
    m_initiallyCollected = value.isValid() && !value.isNull() ? QVariant(value.toBool()) : QVariant();
    if (!m_created && m_initiallyCollected.isValid()) m_collect->setCollected(m_initiallyCollected.toBool());
    emit changed();
}

void NetEasePlaylistDetailController::setCreatedByUser(bool created) {
    m_created = created;
    // The user's own playlist can't be collected, so a state set earlier is cleared.
    if (created) m_collect->setCollected(false);
    emit changed();
}

QString NetEasePlaylistDetailController::shownTitle() const {
    return m_title.trimmed().isEmpty() ? m_card.value(u"title"_qs).toString() : m_title;
}
QString NetEasePlaylistDetailController::shownSubtitle() const {
    // The fallback is never stored in m_subtitle, so playRow() can still send an empty subtitle,
    // while playList() sends this shown text.
    return m_subtitle.isEmpty() ? NetEaseMusicScreens::textsFor(m_localeName).myPlaylistTitle() : m_subtitle;
}
QString NetEasePlaylistDetailController::shownCover() const {
    return m_cover.trimmed().isEmpty() ? m_card.value(u"coverUrl"_qs).toString() : m_cover;
}
bool NetEasePlaylistDetailController::collected() const { return m_collect->collected(); }
int NetEasePlaylistDetailController::songCount() const { return model()->rowCount(); }

// The last argument is false for the user's own playlist, in line with toggleCollect(), which does
// nothing for one.
NetEaseDetailActions NetEasePlaylistDetailController::actions() const {
    return NetEaseDetailRows::actions(NetEaseMusicScreens::textsFor(m_localeName), NetEaseDetailRows::Kind::playlist,
                                      songCount(), m_collect->collected(), !m_created);
}

// Near-black as long as the cover has given no base colour.
QColor NetEasePlaylistDetailController::barColor() const { return m_colors->base().value_or(QColor(0x05, 0x05, 0x05)); }

QList<QColor> NetEasePlaylistDetailController::gradient() const { return m_colors->gradient(); }

// m_id may have been replaced by the id in the header's reply; the card's id serves when it is
// blank.
QString NetEasePlaylistDetailController::playlistId() const {
    return (m_id.trimmed().isEmpty() ? m_card.value(u"id"_qs).toString() : m_id).trimmed();
}

NetEasePlaylistDetailData::Known NetEasePlaylistDetailController::known() const {
    return {m_cover, m_subtitle, shownTitle()};
}

// Only the songs loaded so far: with one page read of a 250-song playlist, a play or "add all"
// gets at most 100.
QList<NetEaseSongRecord> NetEasePlaylistDetailController::rows() const { return NetEaseDetailList::records(*model()); }

QString NetEasePlaylistDetailController::errorText() const {
    const StreamingLoadState* state = model()->state();
    if (!state->failed() && !state->signedOut()) return {};
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    // A playlist without an id and the page's own limit have their own words; any other failure its kind's.
    switch (state->failure().kind) {
    // fetchSongs() answers with this kind when the card has no id, so the text speaks of no songs.
    case OutcomeKind::NotConfigured: return s.neteasePlaylistLoadFailed(s.playlistNoSongs());
    case OutcomeKind::Timeout: return s.neteasePlaylistLoadFailed(s.neteasePlaylistSongsLoadTimeout());
    default: return s.neteasePlaylistLoadFailed(StreamingFailureText::message(state->failure(), m_localeName));
    }
}

// Locale, screens and card belong before this call. A card with an id may still come later, as
// setCard() then loads; screens that come later need a reload().
void NetEasePlaylistDetailController::start() {
    if (m_started) return;
    m_started = true;
    m_colors->follow(shownCover());
    reload();
}

void NetEasePlaylistDetailController::reload() {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    // Locale and empty text go in before the list reloads, so the new rows and an empty result use
    // the current language.
    m_list->setLocaleName(m_localeName);
    model()->state()->setEmptyText(s.playlistNoSongs());
    // A new load retires the answers of every request in flight, a next page's too.
    const quint64 generation = ++m_generation;
    m_list->reload();
    // loadMetadata() asks by the card's id, so without one there is no header to fetch and the
    // card's texts stay.
    if (!m_card.value(u"id"_qs).toString().trimmed().isEmpty())
        Async::startDetached(loadMetadata(generation), "NetEase playlist header");
    // Asked beside the songs, not after them: songs that fail must not leave the button saying "not collected".
    if (!m_created && !m_initiallyCollected.isValid())
        Async::startDetached(refreshCollected(generation), "NetEase playlist collected state");
}

QCoro::Task<Outcome<NetEaseSongPage>> NetEasePlaylistDetailController::fetchSongs(int offset, QSet<QString> listed) {
    using R = Outcome<NetEaseSongPage>;
    // Taken before the wait, after which the page may be gone.
    QPointer<NetEasePlaylistDetailController> self = this;
    NetEasePlaylistDetailData* data = services() ? services()->playlistDetails() : nullptr;
    // A first page starts over from the card, both id and texts; later pages use the id and texts
    // the header may have replaced since.
    const QString id = offset == 0 ? m_card.value(u"id"_qs).toString().trimmed() : playlistId();
    // Nothing is asked for a playlist without an id.
    if (id.isEmpty()) co_return R::failure(OutcomeKind::NotConfigured);
    // Tested after the id, so a playlist without an id gets its own words even when the service is
    // missing too.
    if (!data) co_return R::failure(OutcomeKind::Failed);
    const NetEasePlaylistDetailData::Known knownTexts =
        offset == 0 ? NetEasePlaylistDetailData::Known{m_card.value(u"coverUrl"_qs).toString(),
                                                       m_card.value(u"subtitle"_qs).toString(),
                                                       m_card.value(u"title"_qs).toString()}
                    : known();
    // The client's deadline is the one limit: a silent host ends as its Timeout.
    const NetEasePlaylistDetailData::Detail page = co_await data->getPlaylistSongsPage(id, offset, knownTexts);
    // The page was closed during the wait; nothing may be read through it any more.
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    if (!page) {
        qCDebug(lcStreaming).noquote() << u"[NetEasePlaylistDetail] songs at"_qs << offset
                                       << u"failed:"_qs << neteaseFailureText(page.failure());
        co_return page.failure();
    }
    // At offset 0 the listed ids are ignored, so a reload keeps songs the old list also had.
    const NetEasePlaylistPaging::Step step =
        offset == 0 ? NetEasePlaylistPaging::first(*page) : NetEasePlaylistPaging::next(*page, offset, listed);
    // The order here is rows, more, offset, unlike Step, which declares the offset before the
    // flag.
    co_return R::success({step.kept, step.hasMore, step.nextOffset});
}

QCoro::Task<> NetEasePlaylistDetailController::loadMetadata(quint64 generation) {
    QPointer<NetEasePlaylistDetailController> self = this;
    NetEasePlaylistDetailData* data = services() ? services()->playlistDetails() : nullptr;
    if (!data) co_return;
    const QString id = m_card.value(u"id"_qs).toString().trimmed();
    // The client's deadline is the one limit here too.
    const NetEasePlaylistDetailData::Detail header = co_await data->getPlaylistMetadata(
        id, {m_card.value(u"coverUrl"_qs).toString(), m_card.value(u"subtitle"_qs).toString(), m_card.value(u"title"_qs).toString()});
    // self comes first, as m_generation can't be read from a destroyed page. A header asked for
    // before the latest reload() stops here and can't overwrite newer texts.
    if (!self || generation != m_generation) co_return;
    // A failed header is only logged: the card's texts stay, and errorText() follows the songs'
    // load alone.
    if (!header) {
        qCDebug(lcStreaming).noquote() << u"[NetEasePlaylistDetail] header load failed:"_qs << neteaseFailureText(header.failure());
        co_return;
    }
    const QString cover = header->coverUrl.trimmed();
    // Each field falls back to the card by itself: a reply named " Mix " with a blank creator
    // gives the title "Mix" and the card's subtitle.
    m_title = header->name.trimmed().isEmpty() ? m_card.value(u"title"_qs).toString() : header->name.trimmed();
    m_subtitle = header->creator.trimmed().isEmpty() ? m_card.value(u"subtitle"_qs).toString().trimmed()
                                                     : header->creator.trimmed();
    m_cover = cover.isEmpty() ? m_card.value(u"coverUrl"_qs).toString() : cover;
    // From here on next pages, plays and the collect button use the reply's id.
    if (!header->id.trimmed().isEmpty()) m_id = header->id.trimmed();
    emit changed();
    // After m_cover is set, since shownCover() reads it.
    m_colors->follow(shownCover());
}

void NetEasePlaylistDetailController::loadMore() {
    // Only after a first page: a failed one is retried whole, never paged on from 0.
    if (songCount() == 0 || playlistId().isEmpty()) return;
    m_list->loadMore();
}

// With an inset of 44 the header pins once the title's top is at 52 or less. With a maxContentY of
// 1000 the next page is asked for from a contentY of 740 on.
void NetEasePlaylistDetailController::scrolled(qreal contentY, qreal maxContentY, qreal titleTop, qreal topInset) {
    const bool pinned = titleTop <= topInset + kPinSlack;
    // This runs on every move of the list, so changed(), which makes QML read all the properties
    // again, is sent only when the pin flips.
    if (pinned != m_pinned) {
        m_pinned = pinned;
        emit changed();
    }
    // A list shorter than its view never moves; a negative offset is no move at all.
    // After a failed next page its Retry asks again, not every move of the list.
    if (contentY >= 0 && maxContentY > 0 && contentY >= maxContentY - kLoadMoreDistance)
        loadMore();
}

QCoro::Task<> NetEasePlaylistDetailController::refreshCollected(quint64 generation) {
    QPointer<NetEasePlaylistDetailController> self = this;
    // The login step is waited for before the state is read, and the page may close or reload
    // meanwhile, hence the check after it.
    co_await NetEaseDetailSongSheet::ensureDeviceLogin(services());
    if (!self || generation != m_generation) co_return;
    // Read after the wait, so an id the header brought in the meantime is the one asked about.
    const QString id = playlistId();
    NetEaseMineData* mine = services() ? services()->mineData() : nullptr;
    // Checked again, as createdByUser may have been set during the wait.
    if (m_created) co_return;
    // With no id or no user data there is nothing to ask, so the button settles on "not
    // collected".
    if (id.isEmpty() || !mine) {
        m_collect->setCollected(false);
        emit changed();
        co_return;
    }
    // A late or failed answer leaves the state as it was.
    const auto state = co_await mine->getDetailCollectedState(id, u"playlist"_qs, shownTitle());
    if (!self || generation != m_generation || !state) co_return;
    m_collect->setCollected(*state);
    emit changed();
}

void NetEasePlaylistDetailController::toggleCollect() {
    if (m_created) return;
    m_collect->toggle(services(), m_localeName, playlistId(), shownTitle());
}

QCoro::Task<Outcome<>> NetEasePlaylistDetailController::playRow(StreamingRow row, int index) {
    // The tapped song first; it sends no subtitle of its own when the playlist has none.
    auto [songs, start] = NetEaseDetailList::tappedIn(rows(), row, index);
    // For rows a, b, c with b tapped the queue is b, c, a, so the songs before the tapped one
    // still play, at the end.
    return runPlay(NetEasePlaylistPaging::rotated(songs, start), m_subtitle.trimmed());
}

// Rows and subtitle come by value, because the coroutine can run on after the caller's own lists
// are gone. Everything read from the page is read before the wait, so no check of the page follows
// it.
QCoro::Task<Outcome<>> NetEasePlaylistDetailController::runPlay(QList<NetEaseSongRecord> rows, QString subtitle) {
    NetEaseMusicScreens* screens = services();
    NetEaseDeviceControl* control = screens ? screens->deviceControl() : nullptr;
    // Covers missing screens as well as a missing device control.
    if (!control) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    QList<NetEaseQueueCard> cards;
    cards.reserve(rows.size());
    for (const NetEaseSongRecord& row : rows) cards << NetEaseDetailRows::songCard(row);
    const QString id = playlistId();
    // A blank id is sent as the word "playlist", so the source is never without an id.
    NetEaseDeviceControl::Source source{id.isEmpty() ? u"playlist"_qs : id, u"playlist"_qs, shownTitle(), subtitle,
                                        shownCover()};
    co_return co_await control->playCollectionFromSource(std::move(cards), std::move(source),
                                                         NetEaseDetailSongSheet::playCheck(this, screens, m_list->clock()));
}

void NetEasePlaylistDetailController::showMore() { Async::startDetached(runMore(), "NetEase playlist more sheet"); }

QCoro::Task<> NetEasePlaylistDetailController::runMore() {
    QPointer<NetEasePlaylistDetailController> self = this;
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    // An empty label for the user's own playlist, which has no collect action.
    const QString collect = m_created ? QString() : m_collect->collected() ? s.unfavoriteAction() : s.favoriteAction();
    const std::optional<QString> chosen = co_await NetEaseDetailSongSheet::askMore(
        services(), m_localeName, shownTitle(), shownSubtitle(), shownCover(), collect, u"icon_add_collection.svg"_qs);
    // No choice means the sheet gave no answer, and nothing is done.
    if (!self || !chosen) co_return;
    // Any other key falls through to adding the songs to the queue.
    if (*chosen == NetEaseDetailSongSheet::kCollectKey) {
        toggleCollect();
        co_return;
    }
    // Id, texts and rows are read after the sheet closes, so songs loaded while it was open are
    // added too.
    const QString id = playlistId();
    const QString text = co_await NetEaseDetailSongSheet::addAllToQueue(
        services(), m_localeName, {id.isEmpty() ? u"playlist"_qs : id, u"playlist"_qs, shownTitle(), {}, shownCover()},
        rows());
    // The queue call finishes even if the page has closed; only its message is dropped.
    if (self) emit toast(text);
}

#include "moc_netease_playlist_detail_controller.cpp"
