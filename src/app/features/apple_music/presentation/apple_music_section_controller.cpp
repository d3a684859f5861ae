#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/apple_music/application/apple_music_tab_states.h"
#include "features/apple_music/application/apple_music_tile_playback.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_library.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_screens.h"

namespace {
void amPageLog(const QString& line) { qCDebug(lcUi).noquote() << QStringLiteral("[AppleMusicPage] ") + line; }

QVariantList amSectionCards(const QList<AppleMusicItem>& items) {
    QVariantList out;
    for (const AppleMusicItem& item : items) out.append(AppleMusicCardRules::cardOf(item));
    return out;
}

QVariantMap amSectionRow(const QString& key, const QString& title, const QList<AppleMusicItem>& items, bool loading,
                  const QString& error, bool retry, bool circular = false, bool needsUserToken = false,
                  bool more = true) {
    return {{"key", key},          {"title", title}, {"cards", amSectionCards(items)},      {"loading", loading},
            {"error", error},      {"retry", retry}, {"circular", circular},        {"needsUserToken", needsUserToken},
            {"more", more}};
}

const QString kSectionPersonalized = QStringLiteral("home_personalized");
const QString kSectionTopic = QStringLiteral("home_recommend_topic");
const QString kSectionHotArtists = QStringLiteral("home_hot_artist");
const QString kSectionHotSongs = QStringLiteral("home_hot_song");
const QString kSectionNewReleases = QStringLiteral("home_new_publish");
const QString kSectionGenresLoading = QStringLiteral("home_genres_loading");
const QString kSectionRankSongs = QStringLiteral("rank_songs");
const QString kSectionGenres = QStringLiteral("genres");

struct AmSectionRankingRow {
    const char* key;
    const char* title;
    bool round;
};
constexpr AmSectionRankingRow kSectionRankingRows[] = {{"ranking_city", "城市排行", false},
                                         {"ranking_artists", "艺人排行", true},
                                         {"ranking_weekly", "每周热门100首", false},
                                         {"ranking_hot_playlists", "热门歌单排行", false},
                                         {"ranking_hot_albums", "热门专辑排行", false}};

struct AmSectionLibraryEntry {
    const char* label;
    const char* icon;  // the drawn symbol's kind
    const char* type;  // the collection type; empty: the songs page
};
constexpr AmSectionLibraryEntry kSectionLibraryEntries[] = {{"最近添加", "clock", "recentAdded"},
                                              {"播放列表", "queue", "playlists"},
                                              {"专辑", "album", "albums"},
                                              {"歌曲", "note", ""},
                                              {"艺人", "microphone", "artists"}};
}  // namespace

AppleMusicSectionController::AppleMusicSectionController(QObject* parent) : QObject(parent) {}

AppleMusicSectionController::~AppleMusicSectionController() {
    *m_alive = false;
    if (m_tiles && m_screens) m_screens->releaseRealtime();
}

void AppleMusicSectionController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    emit screensChanged();
    AppleMusicClients* clients = screens ? screens->clients() : nullptr;
    if (!clients || m_home) {
        if (!clients) setPhase(QStringLiteral("needLogin"));
        return;
    }
    // This visit's states: pages pushed from the section never see them.
    m_home = std::make_unique<AppleMusicHomeState>(clients->client);
    m_ranking = std::make_unique<AppleMusicRankingState>(clients->client);
    m_genres = std::make_unique<AppleMusicGenresState>(clients->client);
    m_library = std::make_unique<AppleMusicLibrary>(clients->client);
    connect(m_home.get(), &AppleMusicTabState::changed, this, &AppleMusicSectionController::homeChanged);
    connect(m_ranking.get(), &AppleMusicTabState::changed, this, &AppleMusicSectionController::rankingChanged);
    connect(m_genres.get(), &AppleMusicTabState::changed, this, &AppleMusicSectionController::genresChanged);
    m_checking = true;
    Async::startDetached(checkAccess(), "apple music access check");
}

void AppleMusicSectionController::setPhase(const QString& phase) {
    if (m_phase == phase) return;
    m_phase = phase;
    emit phaseChanged();
}

QString AppleMusicSectionController::needLoginKey() const {
    return m_loginTimedOut ? QStringLiteral("pleaseCheckDeviceSide") : QStringLiteral("neteaseAuthorizeOnDevice");
}

QStringList AppleMusicSectionController::tabLabels() const {
    return {QStringLiteral("主页"), QStringLiteral("排行榜"), QStringLiteral("音乐类型"), QStringLiteral("资料库")};
}

void AppleMusicSectionController::setCurrentTab(int tab) {
    tab = qBound(0, tab, 3);
    if (tab == m_currentTab) return;
    m_currentTab = tab;
    emit currentTabChanged();
}

void AppleMusicSectionController::setResetVersion(int version) {
    if (version == m_resetVersion) return;
    const bool raised = version > m_resetVersion;
    m_resetVersion = version;
    emit resetVersionChanged();
    // The states keep their data: only the view starts over.
    if (raised) {
        setCurrentTab(0);
        emit viewReset();
    }
}

double AppleMusicSectionController::unplayableOpacity() const { return AppleMusicCardRules::kUnplayableOpacity; }

void AppleMusicSectionController::refresh() {
    if (m_checking || !m_home || m_phase == u"tabs") return;
    m_checking = true;
    m_loginTimedOut = false;
    setPhase(QStringLiteral("loading"));
    Async::startDetached(checkAccess(), "apple music access check");
}

QCoro::Task<> AppleMusicSectionController::checkAccess() {
    auto alive = m_alive;
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    if (!clients) co_return;
    const auto reply = co_await clients->deviceControl.login();
    if (!*alive) co_return;
    const bool loggedIn = AppleMusicDeviceControlService::resolveDeviceLoginStatus(reply) ==
                          AppleMusicDeviceControlService::LoginStatus::loggedIn;
    m_checking = false;
    m_loginTimedOut = !loggedIn && AppleMusicDeviceControlService::isLoginTimeoutResponse(reply);
    if (!loggedIn) {
        setPhase(QStringLiteral("needLogin"));
        emit phaseChanged();  // the text may change with the same phase
        co_return;
    }
    enterTabs();
}

void AppleMusicSectionController::enterTabs() {
    if (!m_tiles) {
        if (m_screens) m_screens->holdRealtime();
        m_tiles = std::make_unique<AppleMusicTilePlayback>(m_screens ? m_screens->socket() : nullptr);
        connect(m_tiles.get(), &AppleMusicTilePlayback::changed, this, [this] {
            ++m_tileRevision;
            emit tileRevisionChanged();
        });
    }
    setPhase(QStringLiteral("tabs"));
    if (m_preloaded) return;
    m_preloaded = true;
    Async::startDetached(preload(), "apple music preload");
    Async::startDetached(loadLibraryName(), "apple music profile");
}

QCoro::Task<> AppleMusicSectionController::preload() {
    auto alive = m_alive;
    // Home and ranking together; the genres once both are in.
    auto home = m_home->initialize();
    auto ranking = m_ranking->initialize();
    co_await home;
    if (!*alive) co_return;
    co_await ranking;
    if (!*alive) co_return;
    Async::startDetached(m_genres->initialize(), "apple music genres");
}

QCoro::Task<> AppleMusicSectionController::loadLibraryName() {
    auto alive = m_alive;
    const auto name = co_await m_library->getUserDisplayName();
    if (!*alive) co_return;
    if (!name) {
        amPageLog(QStringLiteral("profile name not read: ") + AppleMusicApiClient::describe(name.failure()));
        co_return;
    }
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty() || trimmed == m_libraryName) co_return;
    m_libraryName = trimmed;
    emit libraryNameChanged();
}

QString AppleMusicSectionController::visualState(const QString& songId, bool markedUnplayable) const {
    const AppleMusicVisualPlaybackState state =
        m_tiles ? m_tiles->resolveVisualState(songId, markedUnplayable)
                : (markedUnplayable ? AppleMusicVisualPlaybackState::unplayable : AppleMusicVisualPlaybackState::idle);
    switch (state) {
    case AppleMusicVisualPlaybackState::preparing: return QStringLiteral("preparing");
    case AppleMusicVisualPlaybackState::playing: return QStringLiteral("playing");
    case AppleMusicVisualPlaybackState::unplayable: return QStringLiteral("unplayable");
    case AppleMusicVisualPlaybackState::idle: break;
    }
    return QStringLiteral("idle");
}

// ---------------------------------------------------------------- what the tabs draw

QString AppleMusicSectionController::homeConfigError() const { return m_home ? m_home->configErrorMessage() : QString(); }

QVariantList AppleMusicSectionController::homeRows() const {
    if (!m_home) return {};
    const AppleMusicHomeState& h = *m_home;
    QVariantList rows;
    if (h.hasPersonalizedContent())
        rows.append(amSectionRow(kSectionPersonalized, QStringLiteral("专属推荐"), h.personalizedItems(), h.isLoadingPersonalized(), {},
                          true, false, h.personalizedNeedsUserToken()));
    rows.append(amSectionRow(kSectionTopic, QStringLiteral("专题推荐"), h.topic().items, h.topic().loading, h.topic().error, true));
    rows.append(amSectionRow(kSectionHotArtists, QStringLiteral("热门艺人"), h.hotArtists().items, h.hotArtists().loading,
                      h.hotArtists().error, true, true));
    rows.append(amSectionRow(kSectionHotSongs, QStringLiteral("热门歌曲"), h.hotSongs().items, h.hotSongs().loading, h.hotSongs().error, true));
    rows.append(amSectionRow(kSectionNewReleases, QStringLiteral("最新发布"), h.newReleases().items, h.newReleases().loading,
                      h.newReleases().error, true));
    for (const AppleMusicStyleSection& s : h.styleSections()) rows.append(amSectionRow(s.key, s.title, s.items, false, {}, false));
    if (h.isLoadingGenres() && h.styleSections().isEmpty())
        rows.append(amSectionRow(kSectionGenresLoading, QStringLiteral("类别"), {}, true, {}, false, false, false, false));
    return rows;
}

QString AppleMusicSectionController::rankingConfigError() const {
    return m_ranking ? m_ranking->configErrorMessage() : QString();
}
bool AppleMusicSectionController::rankingLoading() const { return m_ranking && m_ranking->isLoading(); }
QString AppleMusicSectionController::rankingError() const { return m_ranking ? m_ranking->errorMessage() : QString(); }

QVariantList AppleMusicSectionController::rankPages() const {
    if (!m_ranking) return {};
    QVariantList pages;
    int index = 0;
    for (const QList<AppleMusicItem>& chunk : AppleMusicCardRules::chunk(m_ranking->hotSongs())) {
        QVariantList tiles;
        for (const AppleMusicItem& song : chunk) {
            QVariantMap tile = AppleMusicCardRules::cardOf(song);
            tile.insert("index", index++);
            tile.insert("line", song.subtitle.isEmpty() ? QStringLiteral("热门榜单") : song.subtitle);
            tiles.append(tile);
        }
        pages.append(QVariant(tiles));
    }
    return pages;
}

QVariantList AppleMusicSectionController::rankingRows() const {
    if (!m_ranking) return {};
    const AppleMusicRankingState& r = *m_ranking;
    const QList<AppleMusicItem>* lists[] = {&r.cityCharts(), &r.hotArtists(), &r.weeklyTop100(), &r.hotPlaylists(),
                                            &r.hotAlbums()};
    QVariantList rows;
    for (int i = 0; i < 5; ++i)
        rows.append(amSectionRow(QString::fromUtf8(kSectionRankingRows[i].key), QString::fromUtf8(kSectionRankingRows[i].title), *lists[i],
                          r.isLoading(), r.errorMessage(), false, kSectionRankingRows[i].round));
    return rows;
}

QString AppleMusicSectionController::genresConfigError() const { return m_genres ? m_genres->configErrorMessage() : QString(); }
bool AppleMusicSectionController::genresLoading() const { return m_genres && m_genres->isLoading(); }
QString AppleMusicSectionController::genresError() const { return m_genres ? m_genres->errorMessage() : QString(); }

QVariantList AppleMusicSectionController::genreCards() const {
    if (!m_genres) return {};
    QVariantList out;
    int position = 0;
    for (const AppleMusicItem& genre : m_genres->genres()) {
        const auto colors = AppleMusicCardRules::genreColors(position);
        out.append(QVariantMap{{"title", genre.title},
                               {"artwork", AppleMusicCardRules::artworkSource(genre.artworkUrl)},
                               {"gradientFrom", colors.first},
                               {"gradientTo", colors.second},
                               {"index", position}});
        ++position;
    }
    return out;
}

double AppleMusicSectionController::genreSide(double width) const { return AppleMusicCardRules::genreSide(width); }
int AppleMusicSectionController::genreColumns(double width) const { return AppleMusicCardRules::genreColumns(width); }

QVariantList AppleMusicSectionController::libraryEntries() const {
    QVariantList out;
    for (const AmSectionLibraryEntry& e : kSectionLibraryEntries)
        out.append(QVariantMap{{"label", QString::fromUtf8(e.label)}, {"icon", QString::fromUtf8(e.icon)}});
    return out;
}

// ---------------------------------------------------------------- presses

std::optional<AppleMusicItem> AppleMusicSectionController::itemOf(const QString& row, int index) const {
    const QList<AppleMusicItem>* list = nullptr;
    QList<AppleMusicItem> styleItems;
    if (m_home) {
        if (row == kSectionPersonalized) list = &m_home->personalizedItems();
        else if (row == kSectionTopic) list = &m_home->topic().items;
        else if (row == kSectionHotArtists) list = &m_home->hotArtists().items;
        else if (row == kSectionHotSongs) list = &m_home->hotSongs().items;
        else if (row == kSectionNewReleases) list = &m_home->newReleases().items;
        else if (row.startsWith(AppleMusicStyleSection::kKeyPrefix)) {
            for (const AppleMusicStyleSection& s : m_home->styleSections())
                if (s.key == row) styleItems = s.items;
            list = &styleItems;
        }
    }
    if (m_ranking) {
        if (row == kSectionRankSongs) list = &m_ranking->hotSongs();
        else if (row == u"ranking_city") list = &m_ranking->cityCharts();
        else if (row == u"ranking_artists") list = &m_ranking->hotArtists();
        else if (row == u"ranking_weekly") list = &m_ranking->weeklyTop100();
        else if (row == u"ranking_hot_playlists") list = &m_ranking->hotPlaylists();
        else if (row == u"ranking_hot_albums") list = &m_ranking->hotAlbums();
    }
    if (m_genres && row == kSectionGenres) list = &m_genres->genres();
    if (!list || index < 0 || index >= list->size()) return std::nullopt;
    return list->at(index);
}

QString AppleMusicSectionController::routeOfItem(const AppleMusicItem& item) {
    const QString t = item.type.toLower();
    if (t.contains(u"song")) return {};
    if (t.contains(u"album")) return QStringLiteral("AppleMusicAlbumDetailPage");
    if (t.contains(u"playlist")) return QStringLiteral("AppleMusicPlaylistDetailPage");
    if (t.contains(u"artist")) return QStringLiteral("AppleMusicArtistDetailPage");
    return {};
}

QVariantMap AppleMusicSectionController::routeProperties(const AppleMusicItem& item) {
    return {{"item", item.toJson().toVariantMap()}};
}

void AppleMusicSectionController::playItem(const AppleMusicItem& item) {
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    if (!clients) return;
    // The tiles and the player's now playing tell how it went.
    Async::startDetached(
        [](AppleMusicDeviceControlService& control, AppleMusicItem item) -> QCoro::Task<> {
            (void)co_await control.playSingleFromItem(item);
        }(clients->deviceControl, item),
        "apple music play");
}

void AppleMusicSectionController::tapItem(const QString& row, int index) {
    const std::optional<AppleMusicItem> item = itemOf(row, index);
    if (!item) return;
    if (row == kSectionGenres) {
        const QString id = item->id.trimmed();
        if (!id.isEmpty())
            emit openRoute(QStringLiteral("AppleMusicGenreCollectionPage"), {{"genreId", id}, {"title", item->title}});
        return;
    }
    if (AppleMusicCardRules::markedUnplayable(*item)) return;
    if (item->type.toLower().contains(u"song")) {
        playItem(*item);
        return;
    }
    const QString route = routeOfItem(*item);
    if (!route.isEmpty()) emit openRoute(route, routeProperties(*item));
}

void AppleMusicSectionController::songMore(int index) {
    const std::optional<AppleMusicItem> song = itemOf(kSectionRankSongs, index);
    if (!song || AppleMusicCardRules::markedUnplayable(*song)) return;
    emit songActionsRequested(song->toJson().toVariantMap());
}

void AppleMusicSectionController::openRow(const QString& row) {
    auto itemsOf = [](const QList<AppleMusicItem>& items) {
        QVariantList out;
        for (const AppleMusicItem& i : items) out.append(i.toJson().toVariantMap());
        return out;
    };
    if (row == kSectionRankSongs && m_ranking) {
        emit openRoute(QStringLiteral("AppleMusicRankingSongListPage"),
                       {{"title", QStringLiteral("歌曲排行")}, {"songs", itemsOf(m_ranking->hotSongs())}});
        return;
    }
    for (const AmSectionRankingRow& r : kSectionRankingRows) {
        if (row != QLatin1String(r.key)) continue;
        QList<AppleMusicItem> items;
        for (int i = 0; const auto next = itemOf(row, i); ++i) items.append(*next);
        emit openRoute(QStringLiteral("AppleMusicRankingCollectionPage"),
                       {{"title", QString::fromUtf8(r.title)}, {"items", itemsOf(items)}, {"sectionKey", row}});
        return;
    }
    if (row == kSectionGenresLoading) return;
    for (const QVariant& v : homeRows()) {
        const QVariantMap r = v.toMap();
        if (r.value("key").toString() != row) continue;
        emit openRoute(QStringLiteral("AppleMusicHomeCollectionPage"), {{"sectionKey", row}, {"title", r.value("title")}});
        return;
    }
}

void AppleMusicSectionController::retryRow(const QString& row) {
    if (!m_home) return;
    if (row == kSectionPersonalized) Async::startDetached(m_home->loadPersonalized(), "apple music row retry");
    else if (row == kSectionTopic) Async::startDetached(m_home->loadTopic(), "apple music row retry");
    else if (row == kSectionHotArtists) Async::startDetached(m_home->loadHotArtists(), "apple music row retry");
    else if (row == kSectionHotSongs) Async::startDetached(m_home->loadHotSongs(), "apple music row retry");
    else if (row == kSectionNewReleases) Async::startDetached(m_home->loadNewReleases(), "apple music row retry");
    else if (row == kSectionRankSongs && m_ranking) reloadRanking();
}

void AppleMusicSectionController::reloadHome() {
    if (m_home) Async::startDetached(m_home->loadAll(), "apple music home reload");
}
void AppleMusicSectionController::reloadRanking() {
    if (m_ranking) Async::startDetached(m_ranking->loadAll(), "apple music ranking reload");
}
void AppleMusicSectionController::reloadGenres() {
    if (m_genres) Async::startDetached(m_genres->loadAll(), "apple music genres reload");
}

void AppleMusicSectionController::openLibraryEntry(int index) {
    if (index < 0 || index >= int(std::size(kSectionLibraryEntries))) return;
    const AmSectionLibraryEntry& e = kSectionLibraryEntries[index];
    if (QLatin1String(e.type).isEmpty()) {
        emit openRoute(QStringLiteral("AppleMusicLibrarySongsPage"), {});
        return;
    }
    emit openRoute(QStringLiteral("AppleMusicLibraryCollectionPage"),
                   {{"title", QString::fromUtf8(e.label)}, {"collectionType", QString::fromUtf8(e.type)}});
}
#include "moc_apple_music_section_controller.cpp"
