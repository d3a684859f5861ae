/*
 * Searches NetEase's catalogue for one keyword across five tabs, keeps the recent keywords and hot
 * chart shown before a search, and plays or opens the row that is tapped. submit() gives each tab
 * a fresh source that holds its own copy of the keyword; a source's fetch passes ensureLogin(),
 * asks m_search, and turns the returned cards into rows by the pure rules at the top. Each row
 * carries a NetEaseSearchHit in its record, which openRow() and playRow() read back to decide what
 * to do. The fetches are coroutines, so they hold a QPointer to the controller and look at it
 * again after a wait. setScreens() has to supply a client and a player before a fetch can reach
 * the catalogue.
 */
#include "features/netease_music/presentation/netease_search_page_controller.h"
#include "presentation/widgets/app_clock.h"
#include "features/netease_music/domain/netease_search_rules.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "core/async/clock.h"
#include "data/services/commands/search_play_commands.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_music_search_history.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include <QDateTime>
#include <algorithm>

namespace {
using Kind = NetEaseSearchService::Kind;
// The all tab would fall to Songs here, but makeSource() sends that tab to fetchAll(), which names
// its four kinds itself.
Kind kindOfTab(int tab) {
    switch (tab) {
    case NetEaseSearchPageRules::Artist: return Kind::Artists;
    case NetEaseSearchPageRules::Album: return Kind::Albums;
    case NetEaseSearchPageRules::Playlist: return Kind::Playlists;
    default: return Kind::Songs;
    }
}
// Keys for texts(). Unavailable has no case of its own there and is what the default branch
// answers.
enum Text { Unavailable, UnknownSinger, ArtistLabel, AlbumLabel, PlaylistLabel };
// A record that holds some other type yields a default hit with an empty kind, not an error.
NetEaseSearchHit hitOf(const StreamingRow& row) { return row.record.value<NetEaseSearchHit>(); }

// The tabs' sources: each page asked through `fetch` at its index; the page carries its own has-more.
std::vector<std::unique_ptr<StreamingPageSource>> searchSources(
    const std::function<std::unique_ptr<StreamingPageSource>(int tab)>& make) {
    // `make` runs once per tab in rising order, so a source's place in the vector is its tab
    // number.
    std::vector<std::unique_ptr<StreamingPageSource>> sources;
    for (int tab = 0; tab < NetEaseSearchPageRules::kTabCount; ++tab) sources.push_back(make(tab));
    return sources;
}
}  // namespace

// Only a song without an id can give an empty key: the last fallback contains at least the bar. A
// card without an id titled " Blue " with subtitle "Ann" gets "blue|ann". The id is taken from the
// card because the row's own id has its kind in front.
QString NetEaseSearchPageRules::hitKey(const StreamingRow& row) {
    const NetEaseSearchHit hit = hitOf(row);
    if (hit.kind == u"song") return row.id.trimmed();
    const QString id = hit.card.value(u"id"_qs).toString().trimmed();
    if (!id.isEmpty()) return id;
    return row.title.trimmed().toLower() + u'|' + row.subtitle.trimmed().toLower();
}

// Order is kept, and repeats inside `incoming` go as well as those from earlier pages. With `seen`
// holding 1 and 2, incoming 2, 3, 3 returns one row, 3, and leaves 1, 2, 3 in `seen`. Rows with an
// empty key cannot be compared, so they all stay.
QList<StreamingRow> NetEaseSearchPageRules::unseen(const QList<StreamingRow>& incoming, QSet<QString>& seen) {
    QList<StreamingRow> out;
    for (const StreamingRow& row : incoming) {
        const QString k = hitKey(row);
        if (!k.isEmpty() && seen.contains(k)) continue;
        if (!k.isEmpty()) seen.insert(k);
        out.append(row);
    }
    return out;
}

// The artist comes from `artist`, then `subtitle`, then the given label, blanks counting as
// missing. The song's id comes from `songId`, with `id` standing in when that is absent or not a
// string; it may end up empty, which openRow() checks before playing.
QList<StreamingRow> NetEaseSearchPageRules::songRows(const QList<QJsonObject>& cards, const QString& unknownSinger) {
    QList<StreamingRow> rows;
    for (const QJsonObject& c : cards) {
        QString artist = c.value(u"artist"_qs).toString().trimmed();
        if (artist.isEmpty()) artist = c.value(u"subtitle"_qs).toString().trimmed();
        if (artist.isEmpty()) artist = unknownSinger;
        NetEaseSearchHit hit;
        hit.kind = u"song"_qs;
        // The song as the player knows it: its marks go by this id.
        hit.song.id = c.value(u"songId"_qs).toString(c.value(u"id"_qs).toString()).trimmed();
        hit.song.name = c.value(u"title"_qs).toString();
        hit.song.artist = artist;
        hit.song.coverUrl = c.value(u"coverUrl"_qs).toString();
        StreamingRow row;
        row.id = hit.song.id;
        row.title = hit.song.name;
        row.subtitle = artist;
        row.cover = hit.song.coverUrl;
        row.record = QVariant::fromValue(hit);
        rows.append(row);
    }
    return rows;
}

// Handles artist, album and playlist cards alike; the card's `resourceType` becomes the hit's kind
// and so decides which page openRow() opens.
QList<StreamingRow> NetEaseSearchPageRules::textRows(const QList<QJsonObject>& cards, const QString& fallbackSubtitle) {
    QList<StreamingRow> rows;
    for (const QJsonObject& c : cards) {
        QString subtitle = c.value(u"subtitle"_qs).toString().trimmed();
        // An artist card's own word is the Chinese label: the catalogue's reads in the app's language.
        if (subtitle.isEmpty() || (c.value(u"resourceType"_qs).toString() == u"artist" && subtitle == u"歌手"))
            subtitle = fallbackSubtitle;
        NetEaseSearchHit hit;
        hit.kind = c.value(u"resourceType"_qs).toString();
        // The whole card is kept, since the detail page is handed it as a route property and
        // hitKey() reads its id.
        hit.card = c.toVariantMap();
        StreamingRow row;
        // Named by its kind too, so no song's playing mark ever lands on it.
        row.id = hit.kind + u':' + c.value(u"id"_qs).toString();
        row.title = c.value(u"title"_qs).toString();
        row.subtitle = subtitle;
        row.cover = c.value(u"coverUrl"_qs).toString();
        row.record = QVariant::fromValue(hit);
        rows.append(row);
    }
    return rows;
}

// The array must hold songs, artists, albums and playlists in that order, because a section is
// named by its position alone. With 7 songs, no artists, 2 albums and no playlists the result is
// 11 rows: four headers, five songs and two albums.
QList<StreamingRow> NetEaseSearchPageRules::allRows(const S& s, const QList<StreamingRow> (&sections)[4]) {
    if (std::all_of(std::begin(sections), std::end(sections), [](const auto& list) { return list.isEmpty(); })) return {};
    // All four sections always stand, an empty one as its header alone.
    QList<StreamingRow> rows;
    for (int i = 0; i < 4; ++i) {
        // Relies on Song to Playlist being the consecutive values 1 to 4; reordering the enum
        // would put headers over the wrong hits.
        const int tab = Song + i;
        NetEaseSearchHit hit;
        hit.kind = u"section"_qs;
        // The header remembers its tab so that a tap on it can switch there.
        hit.tab = tab;
        StreamingRow header;
        header.id = u"section-"_qs + QString::number(tab);
        header.title = tabLabel(s, tab);
        header.record = QVariant::fromValue(hit);
        rows.append(header);
        // mid() stops at the list's end, so a section with fewer hits than the limit is taken
        // whole.
        rows.append(sections[i].mid(0, kAllLimit));
    }
    return rows;
}

// Old copies are removed before the keyword is put in front, else the new entry would go with
// them. Searching b with a, b, c stored gives b, a, c; a new keyword on a full list of twelve
// pushes out the oldest. The match is exact, so a change of case makes a separate entry.
QStringList NetEaseSearchPageRules::withRecent(QStringList recent, const QString& keyword) {
    recent.removeAll(keyword);
    recent.prepend(keyword);
    while (recent.size() > kRecentMax) recent.removeLast();
    return recent;
}

QString NetEaseSearchPageRules::tabLabel(const S& s, int tab) {
    switch (tab) {
    case Song: return s.neteaseSearchTabSongs();
    case Artist: return s.neteaseSearchTabArtists();
    case Album: return s.neteaseSearchTabAlbums();
    case Playlist: return s.neteaseSearchTabPlaylists();
    default: return s.neteaseSearchTabAll();
    }
}

NetEaseSearchPageController::NetEaseSearchPageController(QObject* parent)
    : NetEaseSearchPageController(AppClock::forPages(), parent) {}

// The hot rows and the list page are children of this object and are deleted with it. The null
// sources are replaced by submit(), while the hot chart gets its real source at once and is read
// when start() reloads it.
NetEaseSearchPageController::NetEaseSearchPageController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_hotRows(new StreamingRowModel(this)) {
    // No keyword yet: every tab's list waits for the first search.
    m_list = new StreamingListPage(clock, *this, searchSources([](int) { return nullptr; }), this);
    m_hotRows->setViewFetches(false);
    // The page index is ignored because fetchHot() returns the whole chart as one page.
    m_hotRows->setSource(std::make_unique<NetEasePageSource>(NetEaseSearchPageRules::kPageSize, [this](int) { return fetchHot(); }));
    connect(m_list, &StreamingListPage::tabChanged, this, &NetEaseSearchPageController::changed);
    // shownRows and canLoadMore are announced by changed() but depend on state inside the tabs'
    // models, so each model's signals are passed on. Without this, QML would keep showing the old
    // values after a load ends.
    for (int tab = 0; tab < NetEaseSearchPageRules::kTabCount; ++tab) {
        StreamingRowModel* rows = m_list->rowsOf(tab);
        connect(rows, &StreamingRowModel::pagingChanged, this, &NetEaseSearchPageController::changed);
        connect(rows->state(), &StreamingLoadState::changed, this, &NetEaseSearchPageController::changed);
    }
    // The sign-in text is looked up when the lambda runs, so it follows a later change of
    // language.
    NetEaseDetailList::speak(*m_list, this, [this] { return NetEaseMusicScreens::textsFor(m_localeName).neteaseAuthorizeOnDevice(); },
                             [this](const QString& text) { emit toast(text); });
}
// Defined here, where NetEaseOpenApiSearch is a complete type; the header only declares it, and
// the unique_ptr needs the full type to delete it.
NetEaseSearchPageController::~NetEaseSearchPageController() = default;

QObject* NetEaseSearchPageController::screens() const { return m_screens; }
// The search object is built only when the screens offer both a client and a player. Otherwise
// m_search stays null, ensureLogin() answers false, and the tabs' fetches fail as not signed in.
void NetEaseSearchPageController::setScreens(QObject* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    m_search.reset();
    auto* s = qobject_cast<NetEaseMusicScreens*>(screens);
    if (s && s->client() && s->player()) m_search = std::make_unique<NetEaseOpenApiSearch>(*s->client(), *s->player());
    NetEaseDetailList::followPlayer(*m_list, s);
    emit changed();
}

// Null when no screens are set, when they have been destroyed, or when the object is of another
// type; callers check before use.
NetEaseMusicScreens* NetEaseSearchPageController::roadScreens() const { return qobject_cast<NetEaseMusicScreens*>(m_screens.data()); }

void NetEaseSearchPageController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    // Stored before the list page is told, so anything that asks roadLocale() during that call
    // already gets the new name.
    m_localeName = name;
    m_list->setLocaleName(name);
    emit changed();
}

// Changes the field's text only. Nothing is searched until submit(), and the separate signal keeps
// typing from waking everything bound to changed().
void NetEaseSearchPageController::setKeyword(const QString& keyword) {
    if (m_keyword == keyword) return;
    m_keyword = keyword;
    emit keywordChanged();
}

QString NetEaseSearchPageController::texts(int which) const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    switch (which) {
    case UnknownSinger: return s.unknownSinger();
    case ArtistLabel: return s.neteaseArtistLabel();
    case AlbumLabel: return s.neteaseAlbumLabel();
    case PlaylistLabel: return s.neteasePlaylistLabel();
    default: return s.neteaseSearchUnavailable();
    }
}

int NetEaseSearchPageController::currentTab() const { return m_list->tab(); }
StreamingRowModel* NetEaseSearchPageController::shownRows() const { return m_list->rows(); }
StreamingRowModel* NetEaseSearchPageController::rowsOf(int tab) const { return m_list->rowsOf(tab); }

// The all tab is left out because its single page is complete. A failed next page also answers
// false, so further scrolling does not repeat the request while moreFailure() still holds its
// text.
bool NetEaseSearchPageController::canLoadMore() const {
    const StreamingRowModel* rows = shownRows();
    return m_resultsShown && currentTab() != NetEaseSearchPageRules::All && rows->state()->loaded() && rows->hasMore() &&
           !rows->loadingMore() && rows->moreFailure().isEmpty();
}

void NetEaseSearchPageController::start() {
    auto* s = roadScreens();
    if (s && s->preferenceStore()) {
        const QStringList stored = NeteaseMusicSearchHistory(*s->preferenceStore()).get();
        // An empty store leaves the list in memory as it is.
        if (!stored.isEmpty()) m_recent = stored;
    }
    // Announced before the chart is asked for, so the recent keywords need not wait for the
    // network.
    emit changed();
    m_hotRows->reload();
}

// Without a preference store the recent keywords live only as long as this controller.
void NetEaseSearchPageController::saveRecent() {
    auto* s = roadScreens();
    if (s && s->preferenceStore()) NeteaseMusicSearchHistory(*s->preferenceStore()).save(m_recent);
}

void NetEaseSearchPageController::clearHistory() {
    m_recent.clear();
    auto* s = roadScreens();
    if (s && s->preferenceStore()) NeteaseMusicSearchHistory(*s->preferenceStore()).clear();
    emit changed();
}

// Each call makes a separate `seen` set, so tabs and keywords do not hide each other's hits. The
// fetch receives a shared pointer to it, which keeps the set alive for a running request even if
// its source has been replaced.
std::unique_ptr<StreamingPageSource> NetEaseSearchPageController::makeSource(QString keyword, int tab) {
    if (tab == NetEaseSearchPageRules::All)
        return std::make_unique<NetEasePageSource>(NetEaseSearchPageRules::kAllLimit, [this, keyword](int) { return fetchAll(keyword); });
    // The keys listed so far, for the next page's repeats; a first page starts them afresh.
    auto seen = std::make_shared<QSet<QString>>();
    return std::make_unique<NetEasePageSource>(NetEaseSearchPageRules::kPageSize, [this, keyword, tab, seen](int index) {
        return fetchTab(keyword, tab, index, seen);
    });
}

void NetEaseSearchPageController::submit(const QString& given) {
    const QString keyword = given.trimmed();
    // A blank keyword changes nothing: results already shown stay, and the recent list is not
    // touched.
    if (keyword.isEmpty()) return;
    // The field shows the keyword as searched, without its blanks.
    setKeyword(keyword);
    m_resultsShown = true;
    m_recent = NetEaseSearchPageRules::withRecent(m_recent, keyword);
    saveRecent();
    // Every tab searches the new keyword afresh when it shows; answers for the old one are dropped.
    for (int tab = 0; tab < NetEaseSearchPageRules::kTabCount; ++tab) m_list->rowsOf(tab)->setSource(makeSource(keyword, tab));
    // Comes after the new sources are in place, so the tab being shown already belongs to the new
    // keyword.
    m_list->setTab(NetEaseSearchPageRules::All);
    emit changed();
}

// Does nothing while the start view shows, for the current tab, or outside 0 to 4.
void NetEaseSearchPageController::setTab(int tab) {
    if (!m_resultsShown || tab == currentTab() || tab < 0 || tab >= NetEaseSearchPageRules::kTabCount) return;
    // A tab shown again keeps what it loaded (and its footer's retry); one that failed searches again.
    m_list->setTab(tab);
    emit changed();
}

// The keyword and the recent list survive. With m_resultsShown false, setTab() and canLoadMore()
// refuse until the next submit().
bool NetEaseSearchPageController::back() {
    if (!m_resultsShown) return false;
    m_resultsShown = false;
    // What is still on its way is neither shown nor kept.
    for (int tab = 0; tab < NetEaseSearchPageRules::kTabCount; ++tab) m_list->rowsOf(tab)->cancel();
    emit changed();
    return true;
}

// True means the catalogue can be asked, not that the login worked: a refused login still returns
// true but leaves m_signedIn false, so the next fetch tries again. False means there is no search
// object or the page has gone.
QCoro::Task<bool> NetEaseSearchPageController::ensureLogin() {
    // The player hands its token over once per page; a refused login leaves the catalogue's own answer to decide.
    if (m_signedIn || !m_search) co_return m_search != nullptr;
    QPointer<NetEaseSearchPageController> self(this);
    const auto reply = co_await m_search->deviceLogin();
    // Both are checked again because the page may have been destroyed, or setScreens() may have
    // dropped the search object, during the wait.
    if (!self || !m_search) co_return false;
    // The reply is read only once adoptDeviceLogin() has accepted it, and both tests must hold to
    // count as signed in.
    m_signedIn = m_search->adoptDeviceLogin(reply) && NeteaseSearchRules::loginReplySaysSignedIn(*reply);
    co_return true;
}

// The keyword is taken by value so the coroutine owns it across its waits. A failed search is
// passed on with its own reason, and `seen` is not touched by it.
QCoro::Task<Outcome<StreamingPage>> NetEaseSearchPageController::fetchTab(QString keyword, int tab, int index,
                                                                          std::shared_ptr<QSet<QString>> seen) {
    using R = Outcome<StreamingPage>;
    QPointer<NetEaseSearchPageController> self(this);
    if (!co_await ensureLogin() || !self) co_return R::failure(OutcomeKind::NotSignedIn);
    const int limit = NetEaseSearchPageRules::kPageSize;
    // The last argument is an offset in hits, not a page number: index 2 with 20 per page starts
    // at 40.
    auto cards = co_await m_search->search(kindOfTab(tab), keyword, limit, index * limit);
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    if (!cards) co_return cards.failure();
    // On the songs tab this picks the playlist label, which goes unused because songRows() takes
    // the unknown-singer text instead.
    const QString fallback = texts(tab == NetEaseSearchPageRules::Artist  ? ArtistLabel
                                   : tab == NetEaseSearchPageRules::Album ? AlbumLabel
                                                                          : PlaylistLabel);
    // Reloading the first page would otherwise find its own hits in the set and drop them as
    // repeats.
    if (index == 0) seen->clear();
    // Whether more follows is judged by the cards received, before repeats are dropped: 20 cards
    // with 3 repeats give 17 rows and paging goes on, while 12 cards end it.
    StreamingPage page;
    page.rows = NetEaseSearchPageRules::unseen(tab == NetEaseSearchPageRules::Song
                                                   ? NetEaseSearchPageRules::songRows(*cards, texts(UnknownSinger))
                                                   : NetEaseSearchPageRules::textRows(*cards, fallback),
                                               *seen);
    // A full page that adds nothing new ends the paging.
    page.hasMore = cards->size() >= limit && (index == 0 || !page.rows.isEmpty());
    co_return R::success(page);
}

// Builds the all tab in one page. The sections are not passed through unseen(), which only serves
// lists that page on.
QCoro::Task<Outcome<StreamingPage>> NetEaseSearchPageController::fetchAll(QString keyword) {
    using R = Outcome<StreamingPage>;
    QPointer<NetEaseSearchPageController> self(this);
    if (!co_await ensureLogin() || !self) co_return R::failure(OutcomeKind::NotSignedIn);
    // All four at once; any failure fails the tab.
    const int limit = NetEaseSearchPageRules::kAllLimit;
    // A QCoro task starts running when it is called, so all four requests are under way before the
    // first wait; awaiting them in turn does not make them run one after another.
    auto songs = m_search->search(Kind::Songs, keyword, limit, 0);
    auto artists = m_search->search(Kind::Artists, keyword, limit, 0);
    auto albums = m_search->search(Kind::Albums, keyword, limit, 0);
    auto playlists = m_search->search(Kind::Playlists, keyword, limit, 0);
    auto s = co_await std::move(songs);
    auto ar = co_await std::move(artists);
    auto al = co_await std::move(albums);
    auto pl = co_await std::move(playlists);
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    // Checked after all four have finished. If several failed, the first in the order songs,
    // artists, albums, playlists gives the reason.
    for (const auto* r : {&s, &ar, &al, &pl})
        if (!*r) co_return r->failure();
    const S t = NetEaseMusicScreens::textsFor(m_localeName);
    // The order here must match Song to Playlist, as allRows() titles each section by its index.
    const QList<StreamingRow> sections[4] = {NetEaseSearchPageRules::songRows(*s, t.unknownSinger()),
                                             NetEaseSearchPageRules::textRows(*ar, t.neteaseArtistLabel()),
                                             NetEaseSearchPageRules::textRows(*al, t.neteaseAlbumLabel()),
                                             NetEaseSearchPageRules::textRows(*pl, t.neteasePlaylistLabel())};
    StreamingPage page;
    page.rows = NetEaseSearchPageRules::allRows(t, sections);
    page.hasMore = false;
    co_return R::success(page);
}

// With no search object the chart is an empty page that counts as success, so the start view shows
// no error for it. Only a page destroyed meanwhile is reported, as cancelled.
QCoro::Task<Outcome<StreamingPage>> NetEaseSearchPageController::fetchHot() {
    QPointer<NetEaseSearchPageController> self(this);
    QStringList words;
    if (co_await ensureLogin() && self && m_search) words = co_await m_search->hotKeywords();
    if (!self) co_return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled);
    StreamingPage page;
    for (int i = 0; i < words.size(); ++i) {
        StreamingRow row;
        row.id = row.title = words.at(i);
        // Ranks count from one: the third keyword has i = 2, rank 3 and is hot; the fourth has
        // rank 4 and is not.
        row.record = QVariant::fromValue(NetEaseHotKeyword{i + 1, i < 3});
        page.rows.append(row);
    }
    page.hasMore = false;
    co_return Outcome<StreamingPage>::success(page);
}

void NetEaseSearchPageController::loadMore() {
    // The test is repeated here so that a call arriving while a page is still loading asks for
    // nothing twice.
    if (canLoadMore()) m_list->loadMore();
}

// The index counts the rows of the current tab, headers included. The hit's kind alone picks the
// action, and an index without a row is ignored.
void NetEaseSearchPageController::openRow(int index) {
    const StreamingRow* row = shownRows()->rowAt(index);
    if (!row) return;
    const NetEaseSearchHit hit = hitOf(*row);
    if (hit.kind == u"section") {
        setTab(hit.tab);
    } else if (hit.kind == u"song") {
        // A song without an id cannot be named to the player, so the user is told instead of a
        // request being sent.
        if (hit.song.id.isEmpty()) emit toast(NetEaseMusicScreens::textsFor(m_localeName).neteaseSongIdMissingCannotPlay());
        else m_list->play(index);
    } else if (hit.kind == u"playlist") {
        // Only playlists are checked for an id before opening; albums and artists go to their page
        // with the card as it is.
        if (hit.card.value(u"id"_qs).toString().trimmed().isEmpty())
            emit toast(NetEaseMusicScreens::textsFor(m_localeName).neteasePlaylistInfoIncomplete());
        else
            emit openRoute(QStringLiteral("NetEasePlaylistDetailPage"), {{QStringLiteral("card"), hit.card}});
    } else if (hit.kind == u"album") {
        emit openRoute(QStringLiteral("NetEaseAlbumDetailPage"),
                       {{QStringLiteral("card"), hit.card}, {QStringLiteral("isDailyRecommendEntry"), false}});
    } else {
        // Any kind not matched above ends here, not just "artist".
        emit openRoute(QStringLiteral("NetEaseArtistDetailPage"), {{QStringLiteral("card"), hit.card}});
    }
}

// Required by the road's interface; the search page has no list to play as a whole.
QCoro::Task<Outcome<>> NetEaseSearchPageController::playList() {
    co_return Outcome<>::failure(OutcomeKind::Unsupported);
}

// Tries the request that keeps the player's queue first, and falls back to a single-song command
// only when the player reports that request as unsupported. Any other answer ends the method, so a
// refused song is not sent a second time.
QCoro::Task<Outcome<>> NetEaseSearchPageController::playRow(StreamingRow row, int) {
    const S t = NetEaseMusicScreens::textsFor(m_localeName);
    const NetEaseSongRecord song = hitOf(row).song;
    NetEaseMusicScreens* screens = roadScreens();
    if (!screens || !screens->searchPlay()) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    QPointer<NetEaseSearchPageController> self(this);
    // The id is given twice, as the item's own id and as `songId` in its source metadata; the
    // cover is added only when it is not blank.
    QJsonObject item{{u"id"_qs, song.id}, {u"title"_qs, song.name}, {u"artist"_qs, song.artist},
                     {u"sourceMetadata"_qs, QJsonObject{{u"songId"_qs, song.id}}}};
    if (!song.coverUrl.trimmed().isEmpty()) item.insert(u"coverArt"_qs, song.coverUrl);
    const QString requestId = u"search_netease_"_qs + QString::number(m_clock.uniqueWallMicros());
    const SearchPlayResult result = co_await screens->searchPlay()->playSearchSongKeepingQueue(item, requestId, u"netease"_qs);
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    if (!result.isUnsupported()) {
        if (result.accepted) co_return Outcome<>();
        // A request that never got its answer is said as that, not as the player refusing it.
        if (result.unanswered != OutcomeKind::None) co_return result.outcome();
        co_return Outcome<>::failure(OutcomeKind::Failed, result.message);
    }
    // A player that cannot keep its queue for a search hit takes it as one NetEase song.
    NetEaseDeviceControl* control = screens->deviceControl();
    if (!control) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    NetEaseQueueCard card = NetEaseDetailRows::songCard(song);
    card.artistName = song.artist.trimmed();
    const Outcome<> reply = co_await control->playSingleFromCard(card);
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    if (reply.ok()) {
        // The player's own words are preferred; the app's text is used when they are blank.
        const QString message = reply.message().trimmed();
        emit toast(message.isEmpty() ? t.neteasePlayCommandSent() : message);
    } else if (reply.kind() == OutcomeKind::NotSignedIn) {
        // The player's own refusal names the sign-in, in its words, once.
        m_signedIn = false;
        // With m_signedIn cleared, the next fetch goes through the device login again instead of
        // relying on the earlier one.
        emit m_list->signInAsked();
    }
    // Returned whatever it says; a failure other than a missing sign-in has shown no toast here
    // and is left to the caller.
    co_return reply;
}
#include "moc_netease_search_page_controller.cpp"
