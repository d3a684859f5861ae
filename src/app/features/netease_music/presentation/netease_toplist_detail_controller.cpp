/*
 * Runs the page of one chart. setCard gives the header something to show and must come before
 * start, which follows the cover and reloads the list. The list page then calls back into load,
 * which takes the playlist detail or a title search and replaces the header fields; loaded rows in
 * turn trigger the collected check. Results that arrive late are dropped by comparing m_generation
 * for songs and collected state, and m_backdropAddress for the blurred cover.
 */
#include "features/netease_music/presentation/netease_toplist_detail_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/media/artwork_data_decoder.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/media/artwork_blur.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_image_cache.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "features/netease_music/domain/netease_image_resolver.h"
#include "features/netease_music/presentation/netease_cover_colors.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/netease_music/presentation/netease_song_sheet.h"
#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Blends top over bottom with straight alpha: channels are weighted by coverage, then divided by
// the resulting alpha. Half-opaque black over opaque white gives alpha 0.5 + 1 * 0.5 = 1 and
// channels of (0 + 0.5) / 1 = 0.5.
QColor toplistOver(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF(), b = bottom.alphaF();
    const double out = a + b * (1 - a);
    // Two fully transparent colours would otherwise divide by zero in mix.
    if (out <= 0) return QColor(0, 0, 0, 0);
    const auto mix = [&](double t, double u) { return (t * a + u * b * (1 - a)) / out; };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())), float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())), float(out));
}
}  // namespace

// toString gives an empty string for a field that is missing or not a string, and a blank artist
// falls back to the card's subtitle.
NetEasePlaylistSong NetEaseToplistRules::songOfSearchCard(const QJsonObject& card) {
    NetEasePlaylistSong song;
    song.id = card.value(u"id").toString();
    song.name = card.value(u"title").toString();
    const QString artist = card.value(u"artist").toString().trimmed();
    song.artist = artist.isEmpty() ? card.value(u"subtitle").toString().trimmed() : artist;
    song.coverUrl = card.value(u"coverUrl").toString();
    song.isVip = card.value(u"vipPlayFlag").toBool();
    return song;
}

QColor NetEaseToplistRules::pinnedColor(std::optional<QColor> base) {
    if (!base) return QColor::fromRgba(0xFF394236);
    // The inner call tints the cover, the outer one darkens the result. A white cover ends near
    // red 107, green 114, blue 98, and an opaque cover stays opaque.
    return toplistOver(QColor::fromRgba(0x26000000), toplistOver(QColor::fromRgba(0xB1455135), *base));
}

QImage NetEaseToplistRules::backdrop(const QByteArray& bytes) {
    const std::optional<QImage> image = ArtworkDataDecoder::decodeImage(bytes);
    if (!image) return {};
    return ArtworkBlur::blurredThumbnail(*image, kBackdropSigma);
}

NetEaseToplistDetailController::NetEaseToplistDetailController(QObject* parent)
    : NetEaseToplistDetailController(AppClock::forPages(), parent) {}

// The callbacks given to the list read m_generation and m_localeName when they run, not when they
// are built, so each load carries the generation current at its start.
NetEaseToplistDetailController::NetEaseToplistDetailController(Clock& clock, QObject* parent)
    : QObject(parent),
      // A chart is one page: its playlist's songs, or the first 100 its title finds.
      m_list(new StreamingListPage(clock, *this,
                                   std::make_unique<NetEaseSongSource>(
                                       100, [this](int, QSet<QString>) { return load(m_generation); },
                                       [this](const NetEasePlaylistSong& song, int position) {
                                           return NetEaseDetailRows::row(NetEaseMusicScreens::textsFor(m_localeName), song,
                                                                         NetEaseDetailRows::Kind::toplist, position);
                                       }),
                                   this)),
      m_colors(new NetEaseCoverColors(this)), m_collect(new NetEaseDetailCollect(this)) {
    // Most properties share the one changed signal, so the signals of the list, the collect state
    // and the colours are forwarded into it; without that, bindings such as songCount, collected
    // or barColor would go stale.
    connect(model()->state(), &StreamingLoadState::changed, this, &NetEaseToplistDetailController::changed);
    connect(model(), &StreamingRowModel::countChanged, this, &NetEaseToplistDetailController::changed);
    NetEaseDetailList::speak(*m_list, this, [this] { return NetEaseMusicScreens::textsFor(m_localeName).neteaseAuthorizeOnDevice(); },
                             [this](const QString& text) { emit toast(text); });
    // The collected check waits for the rows because load may replace the id and title that the
    // check sends.
    connect(model(), &StreamingRowModel::pageLoaded, this, [this] {
        Async::startDetached(refreshCollected(m_generation), "NetEase toplist collected state");
    });
    connect(m_collect, &NetEaseDetailCollect::changed, this, &NetEaseToplistDetailController::changed);
    connect(m_collect, &NetEaseDetailCollect::toast, this, &NetEaseToplistDetailController::toast);
    connect(m_colors, &NetEaseCoverColors::changed, this, &NetEaseToplistDetailController::changed);
}

// QPointer is cleared only in QObject's own destructor, so the raised generation also marks as
// stale a load or collected check that resumes before that point.
NetEaseToplistDetailController::~NetEaseToplistDetailController() { ++m_generation; }

QObject* NetEaseToplistDetailController::screens() const { return m_screens; }
void NetEaseToplistDetailController::setScreens(QObject* screens) {
    m_screens = screens;
    m_colors->useScreens(services());
    NetEaseDetailList::followPlayer(*m_list, services());
    emit changed();
}
// Null when nothing is set, when the object has been destroyed or when it is of another type.
// Fetch it again after a wait rather than keeping the old pointer.
NetEaseMusicScreens* NetEaseToplistDetailController::services() const {
    return qobject_cast<NetEaseMusicScreens*>(m_screens.data());
}
bool NetEaseToplistDetailController::collected() const { return m_collect->collected(); }
int NetEaseToplistDetailController::songCount() const { return model()->rowCount(); }

// Fills the header at once but starts no load. load reads m_card instead of these fields, so a
// reload starts from the card and not from an earlier reply.
void NetEaseToplistDetailController::setCard(const QVariantMap& card) {
    m_card = card;
    m_title = card.value(u"title"_qs).toString();
    m_subtitle = card.value(u"subtitle"_qs).toString().trimmed();
    m_cover = card.value(u"coverUrl"_qs).toString();
    m_id = card.value(u"id"_qs).toString().trimmed();
    emit changed();
}

QString NetEaseToplistDetailController::shownTitle() const {
    return m_title.trimmed().isEmpty() ? m_card.value(u"title"_qs).toString() : m_title;
}
// The last fallback is a localized text, which is why playList and runMore can use the subtitle in
// place of a blank title.
QString NetEaseToplistDetailController::shownSubtitle() const {
    return m_subtitle.trimmed().isEmpty() ? NetEaseMusicScreens::textsFor(m_localeName).myPlaylistTitle() : m_subtitle;
}
QString NetEaseToplistDetailController::shownCover() const {
    return m_cover.trimmed().isEmpty() ? m_card.value(u"coverUrl"_qs).toString() : m_cover;
}
// Empty when neither the load nor the card gave an id. The play and queue calls then use "toplist"
// as the source id, and the collected check is skipped.
QString NetEaseToplistDetailController::toplistId() const {
    return (m_id.trimmed().isEmpty() ? m_card.value(u"id"_qs).toString() : m_id).trimmed();
}
NetEaseDetailActions NetEaseToplistDetailController::actions() const {
    return NetEaseDetailRows::actions(NetEaseMusicScreens::textsFor(m_localeName), NetEaseDetailRows::Kind::toplist,
                                      songCount(), m_collect->collected(), true);
}
QColor NetEaseToplistDetailController::barColor() const { return NetEaseToplistRules::pinnedColor(m_colors->base()); }

QList<NetEaseSongRecord> NetEaseToplistDetailController::rows() const { return NetEaseDetailList::records(*model()); }

// Empty while loading or after success, so a view can bind to it at all times.
QString NetEaseToplistDetailController::errorText() const {
    const StreamingLoadState* state = model()->state();
    if (!state->failed() && !state->signedOut()) return {};
    return NetEaseMusicScreens::textsFor(m_localeName)
        .neteasePlaylistLoadFailed(StreamingFailureText::message(state->failure(), m_localeName));
}

// Works once; later calls do nothing, and a retry goes through reload. The card's cover is
// followed first, so colour and backdrop need not wait for the songs.
void NetEaseToplistDetailController::start() {
    if (m_started) return;
    m_started = true;
    m_colors->follow(shownCover());
    Async::startDetached(blurCover(shownCover()), "NetEase toplist backdrop");
    reload();
}

void NetEaseToplistDetailController::reload() {
    m_list->setLocaleName(m_localeName);
    model()->state()->setEmptyText(NetEaseMusicScreens::textsFor(m_localeName).playlistNoSongs());
    // Must come before the list reloads, because the list's callback passes this value to load.
    // Raised afterwards, it would make the new load cancel itself. If it goes from 1 to 2, a load
    // still holding 1 finds 2 after its wait and returns Cancelled.
    ++m_generation;
    m_list->reload();
}

QCoro::Task<Outcome<NetEaseSongPage>> NetEaseToplistDetailController::load(quint64 generation) {
    using R = Outcome<NetEaseSongPage>;
    // The page can be destroyed during a wait. After each co_await, self is tested before
    // m_generation, since the generation is itself a member.
    QPointer<NetEaseToplistDetailController> self = this;
    NetEaseMusicScreens* screens = services();
    // Copied before the first wait, so a setCard call meanwhile cannot mix two charts in one
    // result.
    const QString cardId = m_card.value(u"id"_qs).toString().trimmed();
    const QString cardTitle = m_card.value(u"title"_qs).toString();
    const QString cardSubtitle = m_card.value(u"subtitle"_qs).toString().trimmed();
    const QString cardCover = m_card.value(u"coverUrl"_qs).toString();
    QList<NetEasePlaylistSong> songs;
    QString title = cardTitle, subtitle = cardSubtitle, cover = cardCover, date, id = cardId;
    bool found = false;
    if (!cardId.isEmpty() && screens && screens->playlistDetails()) {
        const auto detail = co_await screens->playlistDetails()->getPlaylistDetail(cardId, {cardCover, cardSubtitle, cardTitle});
        if (!self || generation != m_generation) co_return R::failure(OutcomeKind::Cancelled);
        // A detail with no songs still counts as found and gives an empty chart; the title search
        // runs just when there is no detail at all.
        if (detail) {
            found = true;
            songs = detail->songs;
            // Blank fields in the reply keep the card's values: a card titled "Hot" stays "Hot" if
            // the reply's name is only spaces.
            if (!detail->name.trimmed().isEmpty()) title = detail->name.trimmed();
            if (!detail->creator.trimmed().isEmpty()) subtitle = detail->creator.trimmed();
            if (!detail->coverUrl.trimmed().isEmpty()) cover = detail->coverUrl.trimmed();
            date = detail->dateText.value_or(QString()).trimmed();
            if (!detail->id.trimmed().isEmpty()) id = detail->id.trimmed();
        }
    }
    if (!found) {
        // A chart without its playlist: the songs a search for its title finds.
        std::unique_ptr<NetEaseOpenApiSearch> search;
        if (screens && screens->client() && screens->player())
            search = std::make_unique<NetEaseOpenApiSearch>(*screens->client(), *screens->player());
        // Starts as a failure, so that without a client or player the load ends as failed and not
        // as an empty chart.
        Outcome<QList<QJsonObject>> cards = Outcome<QList<QJsonObject>>::failure(OutcomeKind::Failed);
        if (search) cards = co_await search->search(NetEaseSearchService::Kind::Songs, cardTitle, 100, 0);
        if (!self || generation != m_generation) co_return R::failure(OutcomeKind::Cancelled);
        if (!cards) co_return cards.failure();
        for (const QJsonObject& card : *cards) songs << NetEaseToplistRules::songOfSearchCard(card);
    }
    // Written after the last wait and check, so the header changes as a whole, and a failed or
    // cancelled load leaves the earlier one in place.
    m_title = title;
    m_subtitle = subtitle;
    m_cover = cover;
    m_date = date;
    m_id = id;
    emit changed();
    // The reply may have brought another cover. For an unchanged address blurCover returns early.
    m_colors->follow(shownCover());
    Async::startDetached(blurCover(shownCover()), "NetEase toplist backdrop");
    co_return R::success({songs, false, int(songs.size())});
}

QCoro::Task<> NetEaseToplistDetailController::blurCover(QString address) {
    QPointer<NetEaseToplistDetailController> self = this;
    const QString key = NetEaseImageResolver::normalizeRawUrl(address.trimmed());
    if (key == m_backdropAddress) co_return;
    // Set before the wait, this both stops repeated work and names the wanted cover. If B is
    // requested while A is loading, A's bytes find B here and are dropped.
    m_backdropAddress = key;
    NetEaseImageCache* cache = services() ? services()->imageCache() : nullptr;
    if (key.isEmpty() || !cache) {
        // The signal is sent only if there was an image to clear.
        if (!m_backdrop.isNull()) {
            m_backdrop = {};
            emit backdropChanged();
        }
        co_return;
    }
    const std::optional<QByteArray> bytes = co_await cache->load(key);
    if (!self || key != m_backdropAddress || !bytes) co_return;
    // Runs on a thread pool, so the lambda takes its own copy of the bytes and touches no member
    // of the page.
    QFuture<QImage> blurring = QtConcurrent::run([data = *bytes] { return NetEaseToplistRules::backdrop(data); });
    const QImage image = co_await blurring;
    // Checked a second time because the cover can also change while the blur is running.
    if (!self || key != m_backdropAddress) co_return;
    m_backdrop = image;
    emit backdropChanged();
}

QCoro::Task<> NetEaseToplistDetailController::refreshCollected(quint64 generation) {
    QPointer<NetEaseToplistDetailController> self = this;
    co_await NetEaseDetailSongSheet::ensureDeviceLogin(services());
    if (!self || generation != m_generation) co_return;
    NetEaseMineData* mine = services() ? services()->mineData() : nullptr;
    // Without an id or the service there is nothing to ask, so the chart shows as not collected.
    if (toplistId().isEmpty() || !mine) {
        m_collect->setCollected(false);
        emit changed();
        co_return;
    }
    const auto state = co_await mine->getDetailCollectedState(toplistId(), u"playlist"_qs, shownTitle());
    // When no state comes back, the one already shown is kept.
    if (!self || generation != m_generation || !state) co_return;
    m_collect->setCollected(*state);
    emit changed();
}

void NetEaseToplistDetailController::scrolled(qreal titleTop, qreal topInset) {
    // With an inset of 24 the bar pins at a title top of 32 or less. The early return below keeps
    // scrolling from emitting changed, and re-evaluating its many bindings, at each step.
    const bool pinned = titleTop <= topInset + 8;
    if (pinned == m_pinned) return;
    m_pinned = pinned;
    emit changed();
}

void NetEaseToplistDetailController::toggleCollect() {
    // The outcome returns through the changed and toast signals of m_collect, which the
    // constructor forwards.
    m_collect->toggle(services(), m_localeName, toplistId(), shownTitle());
}

// The chart is passed as the source of the single song. Its subtitle is the raw one, so a blank
// stays blank here, while playList sends the localized fallback.
QCoro::Task<Outcome<>> NetEaseToplistDetailController::playRow(StreamingRow row, int) {
    NetEaseDeviceControl* control = services() ? services()->deviceControl() : nullptr;
    if (!control) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const QString id = toplistId();
    co_return co_await control->playSingleFromSource(
        NetEaseDetailRows::songCard(NetEaseDetailList::recordOf(row)),
        {id.isEmpty() ? u"toplist"_qs : id, u"toplist"_qs, shownTitle(), m_subtitle.trimmed(), shownCover()});
}

QCoro::Task<Outcome<>> NetEaseToplistDetailController::playList() {
    NetEaseMusicScreens* screens = services();
    NetEaseDeviceControl* control = screens ? screens->deviceControl() : nullptr;
    if (!control) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    // Built from the rows now in the model, so what is queued matches the songs listed.
    QList<NetEaseQueueCard> cards;
    for (const NetEaseSongRecord& row : rows()) cards << NetEaseDetailRows::songCard(row);
    const QString id = toplistId();
    const QString title = shownTitle().trimmed().isEmpty() ? shownSubtitle() : shownTitle();
    co_return co_await control->playCollectionFromSource(
        std::move(cards), {id.isEmpty() ? u"toplist"_qs : id, u"toplist"_qs, title, shownSubtitle(), shownCover()},
        NetEaseDetailSongSheet::playCheck(this, screens, m_list->clock()));
}

void NetEaseToplistDetailController::showMore() { Async::startDetached(runMore(), "NetEase toplist more sheet"); }

QCoro::Task<> NetEaseToplistDetailController::runMore() {
    QPointer<NetEaseToplistDetailController> self = this;
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    // The icon shows the collected state at the moment the sheet opens; it is not updated while
    // the sheet waits.
    const std::optional<QString> chosen = co_await NetEaseDetailSongSheet::askMore(
        services(), m_localeName, shownTitle(), shownSubtitle(), shownCover(), s.favoriteAction(),
        m_collect->collected() ? u"icon_collected.svg"_qs : u"icon_add_collection.svg"_qs);
    // Covers both a sheet closed without a choice and a page destroyed while it was open.
    if (!self || !chosen) co_return;
    if (*chosen == NetEaseDetailSongSheet::kCollectKey) {
        toggleCollect();
        co_return;
    }
    // Any key other than the collect key means queueing the whole chart. Id, name and rows are
    // read after the sheet closes, so a load that finished meanwhile is included.
    const QString id = toplistId();
    const QString name = shownTitle().trimmed().isEmpty() ? shownSubtitle() : shownTitle();
    const QString text = co_await NetEaseDetailSongSheet::addAllToQueue(
        services(), m_localeName, {id.isEmpty() ? u"toplist"_qs : id, u"toplist"_qs, name, {}, shownCover()}, rows());
    // Queueing may outlast the page, in which case the message is dropped.
    if (self) emit toast(text);
}

#include "moc_netease_toplist_detail_controller.cpp"
