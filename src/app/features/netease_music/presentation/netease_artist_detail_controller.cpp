/*
 * Shows one artist: the card supplies a name, picture and id at once, then one detail request
 * brings the first songs and first albums together. reload() restarts the song list, whose source
 * calls back into fetchSongs(); that stores the detail and reloads the albums, whose source takes
 * the stored cards through fetchAlbums(). Further songs are asked for by artist id and name,
 * further albums through a search. m_generation ties a detail answer to the load that asked for
 * it, and the fetches use a QPointer to notice that the page is gone after a wait. Card, locale
 * and screens belong before start(), which works once.
 */
#include "features/netease_music/presentation/netease_artist_detail_controller.h"
#include "presentation/widgets/app_clock.h"
#include "features/netease_music/presentation/netease_cover_colors.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "features/netease_music/presentation/netease_detail_page_rules.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/netease_music/presentation/netease_song_sheet.h"
#include "presentation/widgets/streaming/streaming_load_state.h"

namespace {
using ArtistRules = NetEaseDetailPageRules;
QString artistTrimmed(const QJsonObject& o, const char16_t* key) { return o.value(QStringView(key)).toString().trimmed(); }

}  // namespace

namespace {
// The order fixes the tab numbers: songs become tab 0 and albums tab 1, as the Tab enum and
// rowsOf() expect. The vector is filled by moves because an initializer list would have to copy
// the unique_ptrs.
std::vector<std::unique_ptr<StreamingPageSource>> artistSources(std::unique_ptr<StreamingPageSource> songs,
                                                                std::unique_ptr<StreamingPageSource> albums) {
    std::vector<std::unique_ptr<StreamingPageSource>> sources;
    sources.push_back(std::move(songs));
    sources.push_back(std::move(albums));
    return sources;
}
}  // namespace

NetEaseArtistDetailController::NetEaseArtistDetailController(QObject* parent)
    : NetEaseArtistDetailController(AppClock::forPages(), parent) {}

NetEaseArtistDetailController::NetEaseArtistDetailController(Clock& clock, QObject* parent)
    : QObject(parent),
      m_list(new StreamingListPage(
          clock, *this,
          artistSources(
              std::make_unique<NetEaseSongSource>(
                  kPage, [this](int offset, QSet<QString> listed) { return fetchSongs(offset, std::move(listed)); },
                  [this](const NetEasePlaylistSong& song, int position) {
                      // fetchSongs() stores m_detail before its page is shaped, so the fallback
                      // below is the detail's name when it has one, not just the card's.
                      NetEaseSongRecord row = NetEaseDetailRows::row(texts(), song, NetEaseDetailRows::Kind::artist, position);
                      // An artist row's second line: the song's artists, else the page's artist.
                      if (row.artist.trimmed().isEmpty()) row.artist = shownName();
                      return row;
                  }),
              std::make_unique<NetEasePageSource>(kPage, [this](int index) { return fetchAlbums(index); })),
          this)),
      m_colors(new NetEaseCoverColors(this)) {
    connect(m_colors, &NetEaseCoverColors::changed, this, &NetEaseArtistDetailController::changed);
    m_list->openOnly(Albums);
    connect(m_list, &StreamingListPage::tabChanged, this, &NetEaseArtistDetailController::changed);
    // errorText reads the songs' state and the play-all label their row count, so the models'
    // signals are passed on as changed(). Without this, QML bindings on those properties would
    // keep old values.
    for (StreamingRowModel* rows : {songs(), albums()}) {
        connect(rows->state(), &StreamingLoadState::changed, this, &NetEaseArtistDetailController::changed);
        connect(rows, &StreamingRowModel::countChanged, this, &NetEaseArtistDetailController::changed);
        connect(rows, &StreamingRowModel::pagingChanged, this, &NetEaseArtistDetailController::changed);
        NetEaseDetailList::onMoreFailure(*rows, this, [this] { emit toast(texts().loadFailed()); });
    }
    NetEaseDetailList::speak(*m_list, this, [this] { return texts().neteaseAuthorizeOnDevice(); },
                             [this](const QString& text) { emit toast(text); });
}

NetEaseArtistDetailController::~NetEaseArtistDetailController() = default;

QObject* NetEaseArtistDetailController::screens() const { return m_screens; }
// An object of another type casts to null and counts as having no screens: a new detail load then
// fails and the play calls answer NotConnected.
void NetEaseArtistDetailController::setScreens(QObject* screens) {
    if (m_screens == screens) return;
    m_screens = qobject_cast<NetEaseMusicScreens*>(screens);
    m_colors->useScreens(m_screens);
    NetEaseDetailList::followPlayer(*m_list, m_screens);
    // The search is built from the client and player of one screens object, so a change drops the
    // old one first. If either is absent it stays null, and loadMore() then does nothing on the
    // albums tab.
    m_search.reset();
    if (m_screens && m_screens->client() && m_screens->player())
        m_search = std::make_unique<NetEaseOpenApiSearch>(*m_screens->client(), *m_screens->player());
    emit changed();
}

// Stores the card without loading anything. A detail already held still wins over the new card's
// name and picture, so a reload() is needed to show another artist.
void NetEaseArtistDetailController::setCard(const QVariantMap& card) {
    m_card = QJsonObject::fromVariantMap(card);
    emit changed();
}

S NetEaseArtistDetailController::texts() const { return NetEaseMusicScreens::textsFor(m_localeName); }

// A blank name in the detail does not hide the card's title. The text is returned untrimmed;
// queryName() trims it for requests.
QString NetEaseArtistDetailController::shownName() const {
    if (m_detail && !m_detail->name.trimmed().isEmpty()) return m_detail->name;
    return m_card.value(u"title").toString();
}
QString NetEaseArtistDetailController::shownAvatar() const {
    if (m_detail && !m_detail->avatarUrl.trimmed().isEmpty()) return m_detail->avatarUrl;
    return m_card.value(u"coverUrl").toString();
}
// With 30 songs loaded the label ends in "(30)". It counts loaded rows, so it grows with further
// pages and is not the artist's total.
NetEaseDetailActions NetEaseArtistDetailController::actions() const {
    return NetEaseDetailRows::actions(texts(), NetEaseDetailRows::Kind::artist, songs()->rowCount(), false, false);
}
QColor NetEaseArtistDetailController::pinnedColor() const { return ArtistRules::pinnedHeaderColor(m_colors->base()); }
QList<QColor> NetEaseArtistDetailController::background() const {
    return ArtistRules::coverBackground(m_colors->gradient());
}
QList<QColor> NetEaseArtistDetailController::gradient() const { return m_colors->gradient(); }
// Read from the card and not from m_detail->id, so the player is told the same source before and
// after the detail arrives.
QString NetEaseArtistDetailController::sourceId() const {
    const QString id = artistTrimmed(m_card, u"id");
    return id.isEmpty() ? QStringLiteral("artist") : id;
}
QString NetEaseArtistDetailController::queryName() const { return shownName().trimmed(); }

// A blank subtitle becomes the shown artist name, so the detail has to be stored before rows are
// built if its name is to appear there.
QList<StreamingRow> NetEaseArtistDetailController::albumRows(const QList<QJsonObject>& cards) const {
    QList<StreamingRow> rows;
    for (const QJsonObject& c : cards) {
        const QString subtitle = artistTrimmed(c, u"subtitle");
        // The record is the album's card, as the album page opens with it.
        rows.append({artistTrimmed(c, u"id"), c.value(u"title").toString(), subtitle.isEmpty() ? shownName() : subtitle,
                     c.value(u"coverUrl").toString(), {}, false, c.toVariantMap()});
    }
    return rows;
}

// Follows the songs' load alone: a failure of the albums is not reported here. A missing sign-in
// is tested separately because the state keeps it apart from failed().
QString NetEaseArtistDetailController::errorText() const {
    const StreamingLoadState* state = songs()->state();
    if (!state->failed() && !state->signedOut()) return {};
    // A failed refresh keeps the detail shown above its words.
    return texts().getArtistListException(NetEaseDetailPageRules::failureText(state->failure(), m_localeName));
}

QList<NetEaseSongRecord> NetEaseArtistDetailController::loadedSongRows() const { return NetEaseDetailList::records(*songs()); }

// Works once, so calling it again keeps the rows already loaded. The colours start from the card's
// picture and need not wait for the detail; fetchSongs() follows the picture again once the detail
// is there.
void NetEaseArtistDetailController::start() {
    if (m_started) return;
    m_started = true;
    m_colors->follow(shownAvatar());
    reload();
}

void NetEaseArtistDetailController::reload() {
    // Raised before the new request starts, so that a detail still on its way counts as replaced
    // when it lands.
    ++m_generation;
    // The locale and the empty texts are handed over at each reload, since localeName may have
    // changed after the last one.
    m_list->setLocaleName(m_localeName);
    songs()->state()->setEmptyText(texts().noSongsForArtist());
    albums()->state()->setEmptyText(texts().noAlbums());
    // Shown rows stay until the new detail replaces them; the albums follow the detail.
    songs()->reload();
}

// Offset 0 asks for the whole detail, while a larger offset asks for one more page of songs.
// `listed` holds the ids already shown and matters for further pages alone.
QCoro::Task<Outcome<NetEaseSongPage>> NetEaseArtistDetailController::fetchSongs(int offset, QSet<QString> listed) {
    using R = Outcome<NetEaseSongPage>;
    NetEaseArtistDetailData* data = m_screens ? m_screens->artistDetails() : nullptr;
    // The controller can be destroyed while a request is awaited, so after each wait `self` is
    // tested before a member is touched.
    QPointer<NetEaseArtistDetailController> self(this);
    if (offset > 0) {
        if (!data || !m_detail) co_return R::failure(OutcomeKind::Failed);
        const auto page = co_await data->getArtistSongs(m_detail->id, queryName(), offset);
        if (!self) co_return R::failure(OutcomeKind::Cancelled);
        if (!page) co_return page.failure();
        // Of 30 songs with 28 already listed, 2 are kept and paging goes on. A short page ends it,
        // and so does a full page with nothing new, or a service that repeats itself would be
        // asked again and again. The next offset moves by a whole page whatever was kept: from 30
        // to 60, then 90.
        const QList<NetEasePlaylistSong> kept = ArtistRules::newSongs(*page, listed);
        co_return R::success({kept, page->size() >= kPage && !kept.isEmpty(), offset + kPage});
    }
    const quint64 generation = m_generation;
    // Starts as a failure, so having no data service ends on the same path as a failed request.
    auto answer = Outcome<NetEaseArtistDetail>::failure(OutcomeKind::Failed);
    if (data)
        answer = co_await data->getArtistDetail(m_card.value(u"id").toString(), m_card.value(u"title").toString(),
                                                m_card.value(u"coverUrl").toString());
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    // A newer load replaced this one: the answer that came last is not the one shown.
    if (generation != m_generation) {
        emit loadEnded(false);
        co_return R::failure(OutcomeKind::Cancelled);
    }
    // A failed load leaves m_detail as it was, so after a failed refresh the name, picture and
    // hasDetail stay. loadEnded(true) is still sent, because this answer belongs to the newest
    // load.
    if (!answer) {
        emit changed();
        emit loadEnded(true);
        co_return answer.failure();
    }
    // The order matters. shownAvatar(), the row shaping and the albums' fallback subtitle read
    // m_detail, so it is stored first. m_detailAlbums has to be filled before albums()->reload(),
    // because fetchAlbums(0) takes it from there; left empty, the albums would be requested a
    // second time.
    m_detail = *answer;
    m_colors->follow(shownAvatar());
    m_detailAlbums = m_detail->albums;
    albums()->reload();
    emit changed();
    emit loadEnded(true);
    // 30 songs or more mean that another page may exist. It is asked from offset 30 even if the
    // detail brought more, and newSongs() drops the overlap.
    co_return R::success({m_detail->songs, m_detail->songs.size() >= kPage, kPage});
}

void NetEaseArtistDetailController::loadMore() {
    // Without a detail there is no artist id to page by, and a load of the songs may be about to
    // replace it. The albums tab needs m_search as well, since its further pages come from there;
    // the songs tab does not.
    if (!m_detail || songs()->state()->loading() || queryName().isEmpty()) return;
    if (currentTab() == Songs || m_search) m_list->loadMore();
}

QCoro::Task<Outcome<StreamingPage>> NetEaseArtistDetailController::fetchAlbums(int index) {
    using R = Outcome<StreamingPage>;
    QPointer<NetEaseArtistDetailController> self(this);
    if (index == 0) {
        auto albums = Outcome<QList<QJsonObject>>::failure(OutcomeKind::Failed);
        if (m_detailAlbums) {
            // The exchange empties the store, so the detail's albums serve one load. A later retry
            // finds nothing there and asks the service.
            albums = *std::exchange(m_detailAlbums, std::nullopt);
        } else {
            NetEaseArtistDetailData* data = m_screens ? m_screens->artistDetails() : nullptr;
            if (!data || !m_detail) co_return R::failure(OutcomeKind::Failed);
            albums = co_await data->getArtistAlbums(m_detail->id, queryName());
            if (!self) co_return R::failure(OutcomeKind::Cancelled);
        }
        if (!albums) co_return albums.failure();
        // Albums are paged by index, so the cursor stays empty. A full first page makes a search
        // for more worthwhile.
        co_return R::success({albumRows(*albums), albums->size() >= kPage, {}});
    }
    if (!m_search) co_return R::failure(OutcomeKind::Failed);
    // The first page comes from the artist and later ones from a search, two lists that can
    // overlap, so the listed ids are needed to keep an album from showing twice.
    QSet<QString> known;
    for (const StreamingRow& row : albums()->rows())
        if (!row.id.isEmpty()) known.insert(row.id);
    // Further albums of an artist are an album search for its name.
    const auto page = co_await m_search->search(NetEaseSearchService::Kind::Albums, queryName(), kPage, index * kPage);
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    if (!page) co_return page.failure();
    QList<QJsonObject> kept;
    // A card without an id cannot be compared with the listed ones and is dropped. If nothing is
    // left, paging ends even after a full page, as it does for songs.
    for (const QJsonObject& c : *page)
        if (const QString id = artistTrimmed(c, u"id"); !id.isEmpty() && !known.contains(id)) kept.append(c);
    co_return R::success({albumRows(kept), page->size() >= kPage && !kept.isEmpty(), {}});
}

// A row without an id gets its own message here and goes no further. A null row, from an index
// that matches nothing, is passed on to the list page.
void NetEaseArtistDetailController::playSong(int index) {
    const StreamingRow* row = songs()->rowAt(index);
    if (row && row->id.isEmpty()) return emit toast(texts().neteaseSongIdMissingCannotPlay());
    m_list->play(index);
}

// The row is taken by value, so the coroutine owns it across the wait. The card is built from the
// record inside the row, which is why the index goes unused.
QCoro::Task<Outcome<>> NetEaseArtistDetailController::playRow(StreamingRow row, int) {
    NetEaseDeviceControl* control = m_screens ? m_screens->deviceControl() : nullptr;
    if (!control) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    NetEaseDeviceControl::Source source{sourceId(), QStringLiteral("artist"), shownName().trimmed(), {}, shownAvatar()};
    co_return co_await control->playSingleFromSource(NetEaseDetailRows::songCard(NetEaseDetailList::recordOf(row)), source);
}

void NetEaseArtistDetailController::playAll() {
    if (m_detail) m_list->playAll();
}

QCoro::Task<Outcome<>> NetEaseArtistDetailController::playList() {
    NetEaseDeviceControl* control = m_screens ? m_screens->deviceControl() : nullptr;
    if (!control) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const NetEaseDeviceControl::Source source{sourceId(), QStringLiteral("artist"), shownName().trimmed(), {}, shownAvatar()};
    // Start 0 means no rotation: the cards keep the order of the list.
    co_return co_await control->playCollectionFromSource(ArtistRules::rotatedCards(loadedSongRows(), 0), source,
                                                         NetEaseDetailSongSheet::playCheck(this, m_screens, m_list->clock()));
}

// Having no detail and having a detail without songs are told apart, each with its own words. The
// work then runs detached and its result comes back as a toast.
void NetEaseArtistDetailController::addAllToQueue() {
    if (!m_detail) {
        emit toast(texts().loadFailed());
        return;
    }
    if (songs()->rowCount() == 0) {
        emit toast(texts().noSongsForArtist());
        return;
    }
    Async::startDetached(runAddAll(), "NetEase artist queue add");
}

QCoro::Task<> NetEaseArtistDetailController::runAddAll() {
    QPointer<NetEaseArtistDetailController> self(this);
    // Source and rows are gathered before the wait, so the songs queued are those loaded when the
    // call was made; a page arriving meanwhile does not join them.
    const QString text = co_await NetEaseDetailSongSheet::addAllToQueue(
        m_screens, m_localeName, {sourceId(), QStringLiteral("artist"), shownName().trimmed(), {}, shownAvatar()},
        loadedSongRows());
    if (self) emit toast(text);
}

// The record was put into the row by albumRows() and is the album's card itself, so the album page
// can open with no lookup.
void NetEaseArtistDetailController::openAlbum(int index) {
    const StreamingRow* row = albums()->rowAt(index);
    if (!row) return;
    emit openRoute(QStringLiteral("NetEaseAlbumDetailPage"),
                   {{QStringLiteral("card"), row->record}, {QStringLiteral("isDailyRecommendEntry"), false}});
}

void NetEaseArtistDetailController::openMoreSheet() { Async::startDetached(runMoreSheet(), "NetEase artist more sheet"); }

QCoro::Task<> NetEaseArtistDetailController::runMoreSheet() {
    NetEaseSongSheet* sheet = m_screens ? m_screens->songSheet() : nullptr;
    if (!sheet) co_return;
    const S s = texts();
    const QString key = QStringLiteral("queue");
    NetEaseSongSheet::Content content{shownName(), s.neteaseArtistLabel(), shownAvatar(),
                                      {{key, s.addToCurrentPlayQueue(), u"qrc:/Vessany/assets/images/netease/icon_add_play.svg"_qs}}};
    QPointer<NetEaseArtistDetailController> self(this);
    const std::optional<QString> chosen = co_await sheet->ask(content);
    // The page may be gone by the time the sheet answers, so `self` is tested first. An empty
    // answer is unequal to the key and does nothing.
    if (self && chosen == key) addAllToQueue();
}

#include "moc_netease_artist_detail_controller.cpp"
