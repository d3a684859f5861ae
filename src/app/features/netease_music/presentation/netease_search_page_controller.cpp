#include "features/netease_music/presentation/netease_search_page_controller.h"
#include "features/netease_music/domain/netease_search_rules.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "data/services/commands/search_play_commands.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_music_search_history.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include <QDateTime>
#include <QSet>

namespace {
using Kind = NetEaseSearchService::Kind;
Kind kindOfTab(int tab) {
    switch (tab) {
    case NetEaseSearchPageRules::Artist: return Kind::Artists;
    case NetEaseSearchPageRules::Album: return Kind::Albums;
    case NetEaseSearchPageRules::Playlist: return Kind::Playlists;
    default: return Kind::Songs;
    }
}
std::optional<QVariantList>& listOf(NetEaseSearchData& d, int tab) {
    switch (tab) {
    case NetEaseSearchPageRules::Artist: return d.artists;
    case NetEaseSearchPageRules::Album: return d.albums;
    case NetEaseSearchPageRules::Playlist: return d.playlists;
    default: return d.songs;
    }
}
enum Text { Unavailable, UnknownSinger, ArtistLabel, AlbumLabel, PlaylistLabel };
}  // namespace

int NetEaseSearchData::itemCountFor(int tab) const {
    if (tab == NetEaseSearchPageRules::All) return 0;
    const auto& list = tab == NetEaseSearchPageRules::Song     ? songs
                       : tab == NetEaseSearchPageRules::Artist ? artists
                       : tab == NetEaseSearchPageRules::Album  ? albums
                                                               : playlists;
    return list ? int(list->size()) : 0;
}

QString NetEaseSearchPageRules::cacheKey(const QString& keyword, int tab) {
    return keyword.trimmed().toLower() + u'|' + QString::number(tab);
}

QString NetEaseSearchPageRules::textItemKey(const QVariantMap& row) {
    const QString id = row.value(u"id"_qs).toString().trimmed();
    if (!id.isEmpty()) return id;
    return row.value(u"title"_qs).toString().trimmed().toLower() + u'|' +
           row.value(u"subtitle"_qs).toString().trimmed().toLower();
}

QVariantList NetEaseSearchPageRules::mergeUnique(const QVariantList& existing, const QVariantList& incoming, bool songs) {
    const auto keyOf = [songs](const QVariant& v) {
        const QVariantMap row = v.toMap();
        return songs ? row.value(u"id"_qs).toString().trimmed() : textItemKey(row);
    };
    QVariantList out = existing;
    QSet<QString> seen;
    for (const QVariant& v : existing)
        if (const QString k = keyOf(v); !k.isEmpty()) seen.insert(k);
    for (const QVariant& v : incoming) {
        const QString k = keyOf(v);
        if (!k.isEmpty() && seen.contains(k)) continue;
        if (!k.isEmpty()) seen.insert(k);
        out.append(v);
    }
    return out;
}

NetEaseSearchData NetEaseSearchPageRules::merge(const NetEaseSearchData& existing, const NetEaseSearchData& page, int tab) {
    if (tab == All) return existing;
    NetEaseSearchData out = existing, in = page;
    listOf(out, tab) = mergeUnique(listOf(out, tab).value_or(QVariantList()), listOf(in, tab).value_or(QVariantList()),
                                   tab == Song);
    return out;
}

QVariantList NetEaseSearchPageRules::songRows(const QList<QJsonObject>& cards, const QString& unknownSinger) {
    QVariantList rows;
    for (const QJsonObject& c : cards) {
        QString artist = c.value(u"artist"_qs).toString().trimmed();
        if (artist.isEmpty()) artist = c.value(u"subtitle"_qs).toString().trimmed();
        if (artist.isEmpty()) artist = unknownSinger;
        rows.append(QVariantMap{{u"kind"_qs, u"song"_qs},
                                {u"id"_qs, c.value(u"id"_qs).toString()},
                                {u"songId"_qs, c.value(u"songId"_qs).toString(c.value(u"id"_qs).toString())},
                                {u"title"_qs, c.value(u"title"_qs).toString()},
                                {u"subtitle"_qs, artist},
                                {u"coverUrl"_qs, c.value(u"coverUrl"_qs).toString()}});
    }
    return rows;
}

QVariantList NetEaseSearchPageRules::textRows(const QList<QJsonObject>& cards, const QString& fallbackSubtitle) {
    QVariantList rows;
    for (const QJsonObject& c : cards) {
        QString subtitle = c.value(u"subtitle"_qs).toString().trimmed();
        // An artist card's own word is the Chinese label: the catalogue's reads in the app's language.
        if (subtitle.isEmpty() || (c.value(u"resourceType"_qs).toString() == u"artist" && subtitle == u"歌手"))
            subtitle = fallbackSubtitle;
        rows.append(QVariantMap{{u"kind"_qs, c.value(u"resourceType"_qs).toString()},
                                {u"id"_qs, c.value(u"id"_qs).toString()},
                                {u"title"_qs, c.value(u"title"_qs).toString()},
                                {u"subtitle"_qs, subtitle},
                                {u"coverUrl"_qs, c.value(u"coverUrl"_qs).toString()},
                                {u"card"_qs, c.toVariantMap()}});
    }
    return rows;
}

QStringList NetEaseSearchPageRules::withRecent(QStringList recent, const QString& keyword) {
    recent.removeAll(keyword);
    recent.prepend(keyword);
    while (recent.size() > kRecentMax) recent.removeLast();
    return recent;
}

NetEaseSearchPageController::NetEaseSearchPageController(QObject* parent)
    : QObject(parent), m_hotRows(new StreamingRowModel(this)), m_shownRows(new StreamingRowModel(this)) {
    // Connected first, so the models are current before any view re-reads the page.
    connect(this, &NetEaseSearchPageController::changed, this, &NetEaseSearchPageController::publishRows);
}
NetEaseSearchPageController::~NetEaseSearchPageController() = default;

QObject* NetEaseSearchPageController::screens() const { return m_screens; }
void NetEaseSearchPageController::setScreens(QObject* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    m_search.reset();
    auto* s = qobject_cast<NetEaseMusicScreens*>(screens);
    if (s && s->client() && s->player()) m_search = std::make_unique<NetEaseOpenApiSearch>(*s->client(), *s->player());
    emit changed();
}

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

namespace {
QList<StreamingRow> hotRows(const QVariantList& entries) {
    QList<StreamingRow> rows;
    for (const QVariant& v : entries) {
        const QVariantMap entry = v.toMap();
        StreamingRow row;
        row.id = row.title = entry.value(u"keyword"_qs).toString();
        row.record = entry;
        rows.append(row);
    }
    return rows;
}
}  // namespace

void NetEaseSearchPageController::publishRows() {
    m_hotRows->setRows(hotRows(m_hot));
    m_shownRows->setRows(NetEaseHubLanes::cardRows(shownRowList()));
}

QVariantList NetEaseSearchPageController::shownRowList() const {
    switch (m_tab) {
    case NetEaseSearchPageRules::Song: return m_songs;
    case NetEaseSearchPageRules::Artist: return m_artists;
    case NetEaseSearchPageRules::Album: return m_albums;
    case NetEaseSearchPageRules::Playlist: return m_playlists;
    default: break;
    }
    if (m_songs.isEmpty() && m_artists.isEmpty() && m_albums.isEmpty() && m_playlists.isEmpty()) return {};
    // All four sections always stand, an empty one as its header alone.
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    const std::pair<int, const QVariantList*> sections[] = {{NetEaseSearchPageRules::Song, &m_songs},
                                                            {NetEaseSearchPageRules::Artist, &m_artists},
                                                            {NetEaseSearchPageRules::Album, &m_albums},
                                                            {NetEaseSearchPageRules::Playlist, &m_playlists}};
    QVariantList rows;
    for (const auto& [tab, list] : sections) {
        rows.append(QVariantMap{{u"kind"_qs, u"section"_qs},
                                {u"id"_qs, u"section-"_qs + QString::number(tab)},
                                {u"tab"_qs, tab},
                                {u"title"_qs, NetEaseSearchPageRules::tabLabel(s, tab)}});
        rows.append(list->mid(0, NetEaseSearchPageRules::kAllLimit));
    }
    return rows;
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

bool NetEaseSearchPageController::canLoadMore() const {
    const QString text = m_keyword.trimmed();
    if (!m_resultsShown || m_tab == NetEaseSearchPageRules::All || text.isEmpty() || m_loading || m_loadingMore)
        return false;
    const auto it = m_cache.constFind(NetEaseSearchPageRules::cacheKey(text, m_tab));
    return it != m_cache.constEnd() && it->hasMore;
}

void NetEaseSearchPageController::start() {
    auto* s = qobject_cast<NetEaseMusicScreens*>(m_screens.data());
    if (s && s->preferenceStore()) {
        const QStringList stored = NeteaseMusicSearchHistory(*s->preferenceStore()).get();
        if (!stored.isEmpty()) m_recent = stored;
    }
    emit changed();
    Async::startDetached(loadHot(), "NetEase search hot keywords");
}

void NetEaseSearchPageController::saveRecent() {
    auto* s = qobject_cast<NetEaseMusicScreens*>(m_screens.data());
    if (s && s->preferenceStore()) NeteaseMusicSearchHistory(*s->preferenceStore()).save(m_recent);
}

void NetEaseSearchPageController::clearHistory() {
    m_recent.clear();
    auto* s = qobject_cast<NetEaseMusicScreens*>(m_screens.data());
    if (s && s->preferenceStore()) NeteaseMusicSearchHistory(*s->preferenceStore()).clear();
    emit changed();
}

void NetEaseSearchPageController::submit(const QString& given) {
    const QString keyword = given.trimmed();
    if (keyword.isEmpty()) return;
    // The field shows the keyword as searched, without its blanks.
    setKeyword(keyword);
    m_resultsShown = true;
    m_tab = NetEaseSearchPageRules::All;
    m_loadingMore = false;
    m_error.clear();
    m_loadMoreError.clear();
    ++m_moreGeneration;
    m_recent = NetEaseSearchPageRules::withRecent(m_recent, keyword);
    saveRecent();
    emit changed();
    Async::startDetached(loadTab(keyword, NetEaseSearchPageRules::All, true), "NetEase search tab");
}

void NetEaseSearchPageController::setTab(int tab) {
    if (tab == m_tab || tab < 0 || tab > NetEaseSearchPageRules::Playlist) return;
    m_tab = tab;
    m_loadingMore = false;
    m_error.clear();
    m_loadMoreError.clear();
    ++m_moreGeneration;
    emit changed();
    if (m_resultsShown && !m_keyword.trimmed().isEmpty())
        Async::startDetached(loadTab(m_keyword.trimmed(), tab, false), "NetEase search tab");
}

bool NetEaseSearchPageController::back() {
    if (!m_resultsShown) return false;
    m_resultsShown = false;
    m_tab = NetEaseSearchPageRules::All;
    m_loading = m_loadingMore = false;
    m_error.clear();
    m_loadMoreError.clear();
    ++m_tabGeneration;
    ++m_moreGeneration;
    emit changed();
    return true;
}

void NetEaseSearchPageController::apply(const NetEaseSearchData& data) {
    if (data.songs) m_songs = *data.songs;
    if (data.artists) m_artists = *data.artists;
    if (data.albums) m_albums = *data.albums;
    if (data.playlists) m_playlists = *data.playlists;
}

QCoro::Task<bool> NetEaseSearchPageController::ensureLogin() {
    // The player hands its token over once per page; a refused login leaves the catalogue's own answer to decide.
    if (m_signedIn || !m_search) co_return m_search != nullptr;
    QPointer<NetEaseSearchPageController> self(this);
    const auto reply = co_await m_search->deviceLogin();
    if (!self || !m_search) co_return false;
    m_signedIn = m_search->adoptDeviceLogin(reply) && NeteaseSearchRules::loginReplySaysSignedIn(*reply);
    co_return true;
}

QCoro::Task<Outcome<NetEaseSearchData>> NetEaseSearchPageController::fetch(QString keyword, int tab, int limit,
                                                                                    int offset) {
    using R = Outcome<NetEaseSearchData>;
    QPointer<NetEaseSearchPageController> self(this);
    if (!co_await ensureLogin() || !self) co_return R::failure(OutcomeKind::NotSignedIn);
    const QString unknown = texts(UnknownSinger);
    const QString fallback = texts(tab == NetEaseSearchPageRules::Artist  ? ArtistLabel
                                   : tab == NetEaseSearchPageRules::Album ? AlbumLabel
                                                                          : PlaylistLabel);
    NetEaseSearchData data;
    if (tab != NetEaseSearchPageRules::All) {
        auto cards = co_await m_search->search(kindOfTab(tab), keyword, limit, offset);
        if (!self) co_return R::failure(OutcomeKind::Cancelled);
        if (!cards) co_return cards.failure();
        listOf(data, tab) = tab == NetEaseSearchPageRules::Song ? NetEaseSearchPageRules::songRows(*cards, unknown)
                                                                : NetEaseSearchPageRules::textRows(*cards, fallback);
        data.hasMore = cards->size() >= limit;
        data.nextOffset = offset + limit;
        co_return R::success(data);
    }
    // All four at once; any failure fails the tab.
    auto songs = m_search->search(Kind::Songs, keyword, limit, 0);
    auto artists = m_search->search(Kind::Artists, keyword, limit, 0);
    auto albums = m_search->search(Kind::Albums, keyword, limit, 0);
    auto playlists = m_search->search(Kind::Playlists, keyword, limit, 0);
    auto s = co_await std::move(songs);
    auto ar = co_await std::move(artists);
    auto al = co_await std::move(albums);
    auto pl = co_await std::move(playlists);
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    for (const auto* r : {&s, &ar, &al, &pl})
        if (!*r) co_return r->failure();
    const S t = NetEaseMusicScreens::textsFor(m_localeName);
    data.songs = NetEaseSearchPageRules::songRows(*s, unknown);
    data.artists = NetEaseSearchPageRules::textRows(*ar, t.neteaseArtistLabel());
    data.albums = NetEaseSearchPageRules::textRows(*al, t.neteaseAlbumLabel());
    data.playlists = NetEaseSearchPageRules::textRows(*pl, t.neteasePlaylistLabel());
    co_return R::success(data);
}

QCoro::Task<> NetEaseSearchPageController::loadTab(QString keyword, int tab, bool forceRefresh) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return;
    const QString key = NetEaseSearchPageRules::cacheKey(keyword, tab);
    const quint64 generation = ++m_tabGeneration;
    ++m_moreGeneration;
    if (!forceRefresh && m_cache.contains(key)) {
        apply(m_cache.value(key));
        m_loading = m_loadingMore = false;
        m_error.clear();
        m_loadMoreError.clear();
        emit changed();
        co_return;
    }
    m_loading = true;
    m_loadingMore = false;
    m_error.clear();
    m_loadMoreError.clear();
    emit changed();
    QPointer<NetEaseSearchPageController> self(this);
    const int limit = tab == NetEaseSearchPageRules::All ? NetEaseSearchPageRules::kAllLimit : NetEaseSearchPageRules::kPageSize;
    const auto answer = co_await fetch(keyword, tab, limit, 0);
    if (!self || generation != m_tabGeneration) co_return;
    m_loading = false;
    if (answer) {
        m_cache.insert(key, *answer);
        apply(*answer);
    } else {
        m_error = texts(Unavailable);
    }
    emit changed();
}

void NetEaseSearchPageController::loadMore() {
    if (canLoadMore()) Async::startDetached(loadNextPage(), "NetEase search next page");
}

QCoro::Task<> NetEaseSearchPageController::loadNextPage() {
    const int tab = m_tab;
    const QString key = NetEaseSearchPageRules::cacheKey(m_keyword, tab);
    const NetEaseSearchData cached = m_cache.value(key);
    const quint64 generation = ++m_moreGeneration;
    m_loadingMore = true;
    m_loadMoreError.clear();
    emit changed();
    QPointer<NetEaseSearchPageController> self(this);
    const auto page = co_await fetch(m_keyword.trimmed(), tab, NetEaseSearchPageRules::kPageSize, cached.nextOffset);
    if (!self) co_return;
    const bool current = generation == m_moreGeneration && NetEaseSearchPageRules::cacheKey(m_keyword, m_tab) == key;
    if (!page) {
        if (!current) co_return;
        m_loadingMore = false;
        m_loadMoreError = texts(Unavailable);
        emit changed();
        co_return;
    }
    NetEaseSearchData merged = NetEaseSearchPageRules::merge(m_cache.value(key, cached), *page, tab);
    // A full page that adds nothing new ends the paging.
    merged.hasMore = page->hasMore && merged.itemCountFor(tab) > m_cache.value(key, cached).itemCountFor(tab);
    merged.nextOffset = cached.nextOffset + NetEaseSearchPageRules::kPageSize;
    m_cache.insert(key, merged);
    if (!current) co_return;
    apply(merged);
    m_loadingMore = false;
    m_loadMoreError.clear();
    emit changed();
}

QCoro::Task<> NetEaseSearchPageController::loadHot() {
    const quint64 generation = ++m_hotGeneration;
    m_hotLoading = true;
    emit changed();
    QPointer<NetEaseSearchPageController> self(this);
    QStringList words;
    if (co_await ensureLogin() && self && m_search) words = co_await m_search->hotKeywords();
    if (!self || generation != m_hotGeneration) co_return;
    m_hot.clear();
    for (int i = 0; i < words.size(); ++i)
        m_hot.append(QVariantMap{{u"rank"_qs, i + 1}, {u"keyword"_qs, words.at(i)}, {u"hot"_qs, i < 3}});
    m_hotLoading = false;
    emit changed();
}

void NetEaseSearchPageController::openRow(int index) {
    const QVariantList rows = shownRowList();
    if (index < 0 || index >= rows.size()) return;
    const QVariantMap row = rows.at(index).toMap();
    const QString kind = row.value(u"kind"_qs).toString();
    if (kind == u"section") {
        setTab(row.value(u"tab"_qs).toInt());
    } else if (kind == u"song") {
        Async::startDetached(playSong(row), "NetEase search song play");
    } else if (kind == u"playlist") {
        if (row.value(u"id"_qs).toString().trimmed().isEmpty())
            emit toast(NetEaseMusicScreens::textsFor(m_localeName).neteasePlaylistInfoIncomplete());
        else
            emit openRoute(QStringLiteral("NetEasePlaylistDetailPage"), {{QStringLiteral("card"), row.value(u"card"_qs)}});
    } else if (kind == u"album") {
        emit openRoute(QStringLiteral("NetEaseAlbumDetailPage"),
                       {{QStringLiteral("card"), row.value(u"card"_qs)}, {QStringLiteral("isDailyRecommendEntry"), false}});
    } else {
        emit openRoute(QStringLiteral("NetEaseArtistDetailPage"), {{QStringLiteral("card"), row.value(u"card"_qs)}});
    }
}

QCoro::Task<> NetEaseSearchPageController::playSong(QVariantMap row) {
    const S t = NetEaseMusicScreens::textsFor(m_localeName);
    const QString songId = row.value(u"songId"_qs).toString().trimmed();
    auto* screens = qobject_cast<NetEaseMusicScreens*>(m_screens.data());
    if (songId.isEmpty()) {
        emit toast(t.neteaseSongIdMissingCannotPlay());
        co_return;
    }
    if (!screens || !screens->searchPlay()) co_return;
    QPointer<NetEaseSearchPageController> self(this);
    // The catalogue answers without the player's login, the player does not play without it.
    if (!co_await ensureLogin() || !self) co_return;
    if (!m_signedIn) {
        emit toast(t.neteaseAuthorizeOnDevice());
        co_return;
    }
    const QString title = row.value(u"title"_qs).toString(), artist = row.value(u"subtitle"_qs).toString();
    const QString cover = row.value(u"coverUrl"_qs).toString();
    QJsonObject item{{u"id"_qs, songId}, {u"title"_qs, title}, {u"artist"_qs, artist},
                     {u"sourceMetadata"_qs, QJsonObject{{u"songId"_qs, songId}}}};
    if (!cover.trimmed().isEmpty()) item.insert(u"coverArt"_qs, cover);
    const QString requestId = u"search_netease_"_qs + QString::number(QDateTime::currentMSecsSinceEpoch() * 1000);
    const SearchPlayResult result = co_await screens->searchPlay()->playSearchSongKeepingQueue(item, requestId, u"netease"_qs);
    if (!self) co_return;
    if (result.isUnsupported()) {
        NetEaseDeviceControl* control = screens->deviceControl();
        if (!control) co_return;
        NetEaseQueueCard card;
        card.id = card.songId = songId;
        card.title = title;
        card.subtitle = artist;
        card.coverUrl = cover;
        card.artistName = artist.trimmed();
        const Outcome<> reply = co_await control->playSingleFromCard(card);
        if (!self) co_return;
        const QString message = reply.message().trimmed();
        if (!reply.ok() && reply.kind() == OutcomeKind::NotSignedIn) m_signedIn = false;
        emit toast(!message.isEmpty()                                     ? message
                   : reply.ok()                                           ? t.neteasePlayCommandSent()
                   : reply.kind() == OutcomeKind::NotSignedIn ? t.neteaseAuthorizeOnDevice()
                                                                          : t.neteaseSinglePlayFailed());
        co_return;
    }
    if (!result.accepted && !result.message.isEmpty()) emit toast(result.message);
}
#include "moc_netease_search_page_controller.cpp"
