#include "features/kugou_music/application/kugou_music_home_provider.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace {
using Models = KugouScreenModels;

QString boolText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

QString colourText(quint32 c) { return QStringLiteral("0x%1").arg(c, 8, 16, QLatin1Char('0')); }

void logCategoryItems(const QList<KugouCategoryItem>& items) {
    QJsonArray out;
    for (const KugouCategoryItem& c : items)
        out.append(QJsonObject{{"id", c.id}, {"title", c.title}, {"imagePath", c.imagePath},
                               {"startColor", colourText(c.startColor)}, {"endColor", colourText(c.endColor)}});
    qCInfo(lcData).noquote() << QStringLiteral("[KugouCategory][UI] count=%1 items=%2")
                                    .arg(items.size()).arg(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)));
}

// Keys trimmed and kept only with ids; ids trimmed, blanks and repeats dropped, order kept.
KugouTagSelection normalizedFilters(const KugouTagSelection& filters) {
    KugouTagSelection out;
    for (const auto& [key, ids] : filters) {
        QStringList kept;
        for (const QString& id : ids)
            if (const QString t = id.trimmed(); !t.isEmpty() && !kept.contains(t)) kept.append(t);
        if (!key.trimmed().isEmpty() && !kept.isEmpty()) out.append({key.trimmed(), kept});
    }
    return out;
}

bool sameFilters(const KugouTagSelection& a, const KugouTagSelection& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, ids] : a) {
        const auto it = std::find_if(b.begin(), b.end(), [&](const auto& e) { return e.first == key; });
        if (it == b.end() || it->second != ids) return false;
    }
    return true;
}
}  // namespace

const QStringList& KugouMusicHomeProvider::placeholderCovers() {
    static const QStringList covers{QStringLiteral("assets/images/icon_music_cover.webp"),
                                    QStringLiteral("assets/images/icon_music_cover.webp"),
                                    QStringLiteral("assets/images/icon_home_album.png"),
                                    QStringLiteral("assets/images/icon_album_play.png"),
                                    QStringLiteral("assets/images/icon_music_cover.webp")};
    return covers;
}

KugouMusicHomeProvider::KugouMusicHomeProvider(KugouCatalogueService& catalogue, KugouAuthService& auth,
                                               KugouRuntimeConfig& config, MineReader mine, QObject* parent)
    : QObject(parent), m_catalogue(catalogue), m_auth(auth), m_config(config), m_mine(std::move(mine)) {}

KugouMusicHomeProvider::~KugouMusicHomeProvider() { dispose(); }

void KugouMusicHomeProvider::notify() {
    if (!m_disposed) emit changed();
}

void KugouMusicHomeProvider::dispose() {
    if (m_disposed) return;
    m_disposed = true;
    ++m_freeSongsGeneration;
}

QString KugouMusicHomeProvider::normalizeErrorMessage(const QString& error, const QString& prefix) {
    QString rest = error;
    if (const qsizetype at = rest.indexOf(QStringLiteral("HttpException: ")); at >= 0) rest.remove(at, 15);
    rest = rest.trimmed();
    return rest.isEmpty() ? prefix : prefix + QStringLiteral("：") + rest;
}

QCoro::Task<bool> KugouMusicHomeProvider::ensureRuntimeAuthReady(bool syncDevice) {
    QPointer<KugouMusicHomeProvider> self(this);
    if (m_runtimeAuthReady && !syncDevice) co_return true;
    if (m_restoreRunning) {
        // Loads started together share the running step.
        const bool runningSyncs = m_restoreSyncsDevice;
        const int step = m_restoreStep;
        co_await qCoro(this, &KugouMusicHomeProvider::runtimeAuthStepFinished);
        if (!self) co_return false;
        if (syncDevice && !runningSyncs) {
            if (m_restoreRunning && m_restoreStep == step) m_restoreRunning = m_restoreSyncsDevice = false;
            co_return co_await ensureRuntimeAuthReady(true);
        }
        co_return true;
    }
    m_restoreRunning = true;
    m_restoreSyncsDevice = syncDevice;
    const int step = ++m_restoreStep;
    KugouAuthService& auth = m_auth;
    KugouRuntimeConfig& config = m_config;
    if (syncDevice) {
        co_await auth.restoreFromStorageIfNeeded();
        const auto snapshot = co_await auth.syncAuthFromDevice(true);
        qCInfo(lcData).noquote() << "[KugouMineAuth] device sync finished hasAuth=" + boolText(config.hasUserAuth()) +
                                        " succeeded=" + boolText(snapshot.has_value());
    } else {
        const bool loggedIn = co_await auth.isLoggedIn();
        qCInfo(lcData).noquote() << "[KugouMineAuth] initial restore finished loggedIn=" + boolText(loggedIn);
    }
    if (!self) co_return false;
    m_runtimeAuthReady = true;
    if (m_restoreStep == step) m_restoreRunning = m_restoreSyncsDevice = false;
    emit runtimeAuthStepFinished();
    co_return true;
}

// --- recommend home ---

QCoro::Task<> KugouMusicHomeProvider::loadHomeRecommend(bool force) {
    if (m_state.isHomeLoading || (m_homeLoaded && !force)) co_return;
    QPointer<KugouMusicHomeProvider> self(this);
    KugouCatalogueService& catalogue = m_catalogue;
    m_state.isHomeLoading = true;
    m_state.homeError.reset();
    m_state.homeFailure.reset();
    notify();
    if (!co_await ensureRuntimeAuthReady(false)) co_return;
    const auto payload = co_await catalogue.fetchHomeRecommend();
    if (!self) co_return;
    if (payload) {
        // The showcases' previews run side by side; a failed one is an empty showcase.
        std::vector<QCoro::Task<KugouCatalogueService::Result<QList<KugouPlaylistSongDto>>>> requests;
        for (qsizetype i = 3; i < payload->playlists.size(); ++i)
            requests.push_back(catalogue.fetchPlaylistSongsPreview(payload->playlists.at(i).playlistId, 8));
        QList<QList<KugouPlaylistSongDto>> previews;
        for (auto& request : requests) {
            const auto songs = co_await std::move(request);
            previews.append(songs ? *songs : QList<KugouPlaylistSongDto>{});
        }
        if (!self) co_return;
        applyRemoteHome(*payload, previews);
        m_homeLoaded = true;
    } else {
        m_state.homeError = normalizeErrorMessage(payload.message(), QStringLiteral("推荐页接口加载失败"));
        m_state.homeFailure = payload.failure();
    }
    m_state.isHomeLoading = false;
    notify();
}

void KugouMusicHomeProvider::applyRemoteHome(const KugouHomeRecommendPayload& payload,
                                             const QList<QList<KugouPlaylistSongDto>>& previews) {
    State& s = m_state;
    s.banners.clear();
    for (const KugouHomeBannerDto& b : payload.banners) s.banners.append(Models::mapBanner(b));
    s.hotAlbums.clear();
    for (int i = 0; i < payload.hotAlbums.size(); ++i) s.hotAlbums.append(Models::mapHotAlbum(payload.hotAlbums.at(i), i));
    s.editorPicks.clear();
    for (int i = 0; i < payload.editorPicks.size(); ++i) s.editorPicks.append(Models::mapEditorsPick(payload.editorPicks.at(i), i));
    s.perfectionAlbums.clear();
    for (int i = 0; i < payload.perfectionAlbums.size(); ++i)
        s.perfectionAlbums.append(Models::mapPerfectionAlbum(payload.perfectionAlbums.at(i), i));
    s.recommendPlaylists.clear();
    for (int i = 0; i < payload.playlists.size() && i < 3; ++i) s.recommendPlaylists.append(Models::mapPlaylist(payload.playlists.at(i), i));
    s.playlistShowcases.clear();
    for (int i = 3; i < payload.playlists.size(); ++i)
        s.playlistShowcases.append(
            Models::mapPlaylistShowcase(payload.playlists.at(i), previews.value(i - 3, QList<KugouPlaylistSongDto>{})));
}

QCoro::Task<> KugouMusicHomeProvider::refreshRecommendations() {
    QPointer<KugouMusicHomeProvider> self(this);
    auto home = loadHomeRecommend(true);
    auto mine = loadMineData(true);
    co_await std::move(home);
    co_await std::move(mine);
    if (self) co_await loadFreeSongs(true);
}

// --- categories ---

QCoro::Task<> KugouMusicHomeProvider::loadCategoryList(bool force) {
    if (m_state.isCategoryLoading || (m_categoryLoaded && !force)) co_return;
    QPointer<KugouMusicHomeProvider> self(this);
    KugouCatalogueService& catalogue = m_catalogue;
    m_state.isCategoryLoading = true;
    m_state.categoryError.reset();
    notify();
    if (!co_await ensureRuntimeAuthReady(false)) co_return;
    const auto categories = co_await catalogue.fetchCategoryList();
    if (!self) co_return;
    if (categories) {
        m_state.categories.clear();
        for (int i = 0; i < categories->size(); ++i) m_state.categories.append(Models::mapCategory(categories->at(i), i));
        logCategoryItems(m_state.categories);
        m_categoryLoaded = true;
    } else {
        m_state.categoryError = normalizeErrorMessage(categories.message(), QStringLiteral("分类曲库加载失败"));
    }
    m_state.isCategoryLoading = false;
    notify();
}

// --- free songs ---

void KugouMusicHomeProvider::scheduleFreeSongs() {
    if (m_state.freeSongs || m_state.isFreeSongsLoading || m_state.freeSongsDismissed) return;
    QTimer::singleShot(0, this, [this] { Async::startDetached(loadFreeSongs(), "kugou free songs"); });
}

QCoro::Task<> KugouMusicHomeProvider::loadFreeSongs(bool force) {
    if (!m_state.hasMineSnapshot || m_state.freeSongsDismissed || m_disposed || m_state.isFreeSongsLoading) co_return;
    if (!force && m_state.freeSongs) co_return;
    QPointer<KugouMusicHomeProvider> self(this);
    const int g = ++m_freeSongsGeneration;
    m_state.isFreeSongsLoading = true;
    m_state.freeSongsError.reset();
    notify();
    const auto zone = co_await m_catalogue.fetchFreeSongs();
    if (!self || m_disposed) co_return;
    const bool current = g == m_freeSongsGeneration;
    if (current && m_state.hasMineSnapshot && !m_state.freeSongsDismissed) {
        if (zone) m_state.freeSongs = *zone;
        else m_state.freeSongsError = QStringLiteral("load_failed");
    }
    if (current) {
        m_state.isFreeSongsLoading = false;
        notify();
    }
}

void KugouMusicHomeProvider::dismissFreeSongsEntry() {
    m_state.freeSongsDismissed = true;
    notify();
}

void KugouMusicHomeProvider::invalidateFreeSongs() {
    ++m_freeSongsGeneration;
    m_state.isFreeSongsLoading = false;
    m_state.freeSongs.reset();
    m_state.freeSongsError.reset();
}

// --- curated albums ---

QCoro::Task<Outcome<KugouFeaturedAlbumPayload>> KugouMusicHomeProvider::fetchFeaturedAlbums(int page) {
    QPointer<KugouMusicHomeProvider> self(this);
    KugouCatalogueService& catalogue = m_catalogue;
    const KugouTagSelection filters = m_filters;
    if (!co_await ensureRuntimeAuthReady(false) || !self)
        co_return Outcome<KugouFeaturedAlbumPayload>::failure(OutcomeKind::Cancelled);
    auto payload = co_await catalogue.fetchFeaturedAlbums(page, filters);
    if (self && payload && !m_featuredTagsLoaded && !m_state.isFeaturedAlbumTagsLoading)
        Async::startDetached(loadFeaturedAlbumTags(), "kugou curated tags");
    co_return payload;
}

QCoro::Task<> KugouMusicHomeProvider::loadFeaturedAlbumTags() {
    if (m_state.isFeaturedAlbumTagsLoading || m_featuredTagsLoaded) co_return;
    QPointer<KugouMusicHomeProvider> self(this);
    KugouCatalogueService& catalogue = m_catalogue;
    m_state.isFeaturedAlbumTagsLoading = true;
    if (!co_await ensureRuntimeAuthReady(false)) co_return;
    const auto groups = co_await catalogue.fetchFeaturedAlbumTagGroups();
    if (!self) co_return;
    // A failure is silent; the next call tries again.
    if (groups) {
        m_state.featuredAlbumTagGroups = *groups;
        m_featuredTagsLoaded = true;
    }
    m_state.isFeaturedAlbumTagsLoading = false;
    notify();
}

void KugouMusicHomeProvider::applyFeaturedAlbumFilters(KugouTagSelection filters) {
    const KugouTagSelection normalized = normalizedFilters(filters);
    if (sameFilters(normalized, m_filters)) return;
    m_filters = normalized;
    notify();
    emit featuredFiltersChanged();
}

bool KugouMusicHomeProvider::hasFeaturedAlbumFilters() const {
    return std::any_of(m_filters.begin(), m_filters.end(), [](const auto& e) { return !e.second.isEmpty(); });
}

QString KugouMusicHomeProvider::featuredAlbumFilterLabel() const {
    const QString none = QStringLiteral("专辑筛选");
    if (!hasFeaturedAlbumFilters()) return none;
    QStringList labels;
    for (const KugouFeaturedAlbumTagGroupDto& group : m_state.featuredAlbumTagGroups) {
        const auto chosen = std::find_if(m_filters.begin(), m_filters.end(), [&](const auto& e) { return e.first == group.typeId; });
        if (chosen == m_filters.end()) continue;
        for (const KugouFeaturedAlbumTagDto& tag : group.tags)
            if (chosen->second.contains(tag.tagId) && !tag.tagName.trimmed().isEmpty()) labels.append(tag.tagName.trimmed());
    }
    if (labels.isEmpty())
        for (const auto& entry : m_filters) labels.append(entry.second);
    const QString joined = labels.join(QStringLiteral("、"));
    return joined.trimmed().isEmpty() ? none : joined;
}

// --- account ---

QCoro::Task<> KugouMusicHomeProvider::loadMineData(bool force, bool forceRecentPlayed, bool syncDeviceAuth) {
    if (m_state.isMineLoading) {
        // Asks made during a load collapse into one forced reload afterwards.
        if (force || forceRecentPlayed || syncDeviceAuth) m_mineReloadPending = true;
        m_pendingForceRecentPlayed = m_pendingForceRecentPlayed || forceRecentPlayed;
        m_pendingSyncDeviceAuth = m_pendingSyncDeviceAuth || syncDeviceAuth;
        co_return;
    }
    if (m_mineLoaded && !force && !forceRecentPlayed) co_return;
    QPointer<KugouMusicHomeProvider> self(this);
    KugouRuntimeConfig& config = m_config;
    m_state.isMineLoading = true;
    m_state.mineError.reset();
    const int g = m_mineGeneration;
    notify();
    if (!co_await ensureRuntimeAuthReady(syncDeviceAuth)) co_return;
    qCInfo(lcData).noquote() << "[KugouMineAuth] overview request begin hasAuth=" + boolText(config.hasUserAuth()) +
                                    " syncDevice=" + boolText(syncDeviceAuth);
    if (g == m_mineGeneration && config.hasUserAuth() && !m_state.mineLoggedIn) {
        m_state.mineLoggedIn = true;
        notify();
    }
    KugouPlatformClient::Result<MineOverview> overview = KugouPlatformClient::Result<MineOverview>::success({});
    if (m_mine && config.hasUserAuth()) {
        auto core = [self, g](const MineOverview& first) {
            if (!self || g != self->m_mineGeneration) return;
            self->applyMinePayload(first);
            qCInfo(lcData).noquote() << QStringLiteral("[KugouMine] core overview loaded loggedIn=%1 favoriteSongs=%2 selfPlaylists=%3 favoritePlaylists=%4")
                                            .arg(boolText(first.loggedIn)).arg(first.favoriteSongTotal)
                                            .arg(first.selfPlaylists.total).arg(first.favoritePlaylists.total);
            self->notify();
        };
        overview = co_await m_mine(forceRecentPlayed, core);
    } else {
        // Signed out: the anonymous account, nothing asked.
        overview = KugouPlatformClient::Result<MineOverview>::success(MineOverview::anonymous());
    }
    if (!self) co_return;
    if (g != m_mineGeneration) {
        qCInfo(lcData).noquote() << QStringLiteral("[KugouMineAuth] ignored stale overview response requestGeneration=%1 currentGeneration=%2")
                                        .arg(g).arg(m_mineGeneration);
    } else if (overview) {
        applyMinePayload(*overview);
        qCInfo(lcData).noquote() << QStringLiteral("[KugouMine] overview loaded loggedIn=%1 favoriteSongs=%2 selfPlaylists=%3 favoritePlaylists=%4")
                                        .arg(boolText(overview->loggedIn)).arg(overview->favoriteSongTotal)
                                        .arg(overview->selfPlaylists.total).arg(overview->favoritePlaylists.total);
        m_mineLoaded = true;
    } else if (overview.kind() == OutcomeKind::LoginExpired) {
        // An expired login is no error: the anonymous account, and the tab asks for a login.
        applyMinePayload(MineOverview::anonymous());
        m_mineLoaded = true;
        m_state.mineError.reset();
        ++m_state.mineAuthExpiredCount;
    } else {
        m_state.mineError = normalizeErrorMessage(overview.message(), QStringLiteral("我的页面加载失败"));
    }
    m_state.isMineLoading = false;
    notify();
    if (m_mineReloadPending) {
        const bool recent = m_pendingForceRecentPlayed;
        const bool sync = m_pendingSyncDeviceAuth;
        m_mineReloadPending = m_pendingForceRecentPlayed = m_pendingSyncDeviceAuth = false;
        co_await loadMineData(true, recent, sync);
    }
}

void KugouMusicHomeProvider::applyMinePayload(const MineOverview& o) {
    State& s = m_state;
    s.userName = Models::ifEmpty(o.nickname, kAnonymousName);
    s.avatarUrl = o.avatarUrl;
    s.mineLoggedIn = o.loggedIn;
    s.hasMineSnapshot = true;
    scheduleFreeSongs();
    s.favoriteSongCount = o.favoriteSongTotal;
    s.favoriteSongCovers = o.favoriteSongCovers.isEmpty() ? placeholderCovers() : o.favoriteSongCovers.mid(0, 5);
    s.selfPlaylistCount = o.selfPlaylists.total;
    s.favoritePlaylistCount = o.favoritePlaylists.total;
    s.favoriteSingerCount = o.favoriteSingers;
    s.favoriteAlbumCount = o.favoriteAlbums;
    s.recentPlayedCount = o.recentPlayed;
    s.selfPlaylists.clear();
    for (int i = 0; i < o.selfPlaylists.playlists.size(); ++i)
        s.selfPlaylists.append(Models::mapMinePlaylist(o.selfPlaylists.playlists.at(i), i));
    s.favoritePlaylists.clear();
    for (int i = 0; i < o.favoritePlaylists.playlists.size(); ++i)
        s.favoritePlaylists.append(Models::mapMinePlaylist(o.favoritePlaylists.playlists.at(i), i + 5));
}

void KugouMusicHomeProvider::setMinePlaylistMode(bool showCollected) {
    const MinePlaylistMode mode = showCollected ? MinePlaylistMode::Favorite : MinePlaylistMode::Self;
    if (mode == m_state.minePlaylistMode) return;
    m_state.minePlaylistMode = mode;
    notify();
}

void KugouMusicHomeProvider::clearMineDataForAuthTransition() {
    State& s = m_state;
    s.hasMineSnapshot = false;
    s.freeSongsDismissed = false;
    invalidateFreeSongs();
    s.userName = kAnonymousName;
    s.avatarUrl.clear();
    s.mineLoggedIn = m_config.hasUserAuth();
    s.favoriteSongCount = 0;
    s.favoriteSongCovers = placeholderCovers();
    s.selfPlaylistCount = s.favoritePlaylistCount = s.favoriteSingerCount = s.favoriteAlbumCount = s.recentPlayedCount = 0;
    s.selfPlaylists.clear();
    s.favoritePlaylists.clear();
}

void KugouMusicHomeProvider::clearMineAfterSignOut() {
    ++m_mineGeneration;
    m_runtimeAuthReady = false;
    m_mineLoaded = false;
    m_state.mineError.reset();
    clearMineDataForAuthTransition();
    notify();
}

QCoro::Task<> KugouMusicHomeProvider::refreshMineAfterAuthChanged() {
    clearMineAfterSignOut();
    co_await loadMineData(true, true, true);
}
#include "moc_kugou_music_home_provider.cpp"
