#include "features/apple_music/application/apple_music_tab_states.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include <algorithm>
#include <vector>

namespace {
void amHomeLog(const QString& line) { qCDebug(lcData).noquote() << QStringLiteral("[AppleMusicHomeProvider] ") + line; }

}  // namespace

// ---------------------------------------------------------------- shared

AppleMusicTabState::AppleMusicTabState(AppleMusicApiClient& client, QObject* parent)
    : QObject(parent), m_client(client), m_browse(std::make_shared<AppleMusicBrowse>(client)) {}

AppleMusicTabState::~AppleMusicTabState() { *m_alive = false; }

QCoro::Task<> AppleMusicTabState::initialize() {
    if (m_initialized) co_return;
    m_initialized = true;
    co_await loadAll();
}

QCoro::Task<bool> AppleMusicTabState::haveToken() {
    const auto alive = m_alive;
    // The retry after a missing token first asks the player for one.
    bool held = !m_client.developerToken().isEmpty();
    if (!held) held = co_await m_client.deviceControl().ensureCatalogToken(false, AppleMusicTabTexts::kTokenWaitMs);
    if (!*alive) co_return false;
    if (held) m_configError.clear();
    else m_configError = AppleMusicTabTexts::kConfigError;
    emit changed();
    co_return held;
}

void AppleMusicTabState::startLoading() {
    m_error.clear();
    m_loading = true;
    emit changed();
}

void AppleMusicTabState::endLoading(const QString& error) {
    m_error = error;
    m_loading = false;
    emit changed();
}

// ---------------------------------------------------------------- home

AppleMusicHomeState::AppleMusicHomeState(AppleMusicApiClient& client, QObject* parent)
    : AppleMusicTabState(client, parent) {}

QCoro::Task<> AppleMusicHomeState::loadAll() {
    const auto alive = m_alive;
    if (!co_await haveToken() || !*alive) co_return;
    // Started together; each marks itself loading before its first request.
    std::vector<QCoro::Task<>> loads;
    loads.push_back(loadPersonalized());
    loads.push_back(loadTopic());
    loads.push_back(loadHotArtists());
    loads.push_back(loadHotSongs());
    loads.push_back(loadNewReleases());
    loads.push_back(loadGenres());
    for (auto& load : loads) co_await load;
    if (!*alive) co_return;
    rebuildStyleSections(true);
}

QCoro::Task<> AppleMusicHomeState::loadTopic() { co_await loadSection(Kind::Topic); }
QCoro::Task<> AppleMusicHomeState::loadHotArtists() { co_await loadSection(Kind::HotArtists); }
QCoro::Task<> AppleMusicHomeState::loadHotSongs() { co_await loadSection(Kind::HotSongs); }
QCoro::Task<> AppleMusicHomeState::loadNewReleases() { co_await loadSection(Kind::NewReleases); }

QCoro::Task<> AppleMusicHomeState::loadSection(Kind kind) {
    const auto alive = m_alive;
    const auto browse = m_browse;
    Section* section = nullptr;
    QString prefix;
    switch (kind) {
    case Kind::Topic: section = &m_topic, prefix = QStringLiteral("专题推荐加载失败: "); break;
    case Kind::HotArtists: section = &m_hotArtists, prefix = QStringLiteral("热门艺人加载失败: "); break;
    case Kind::HotSongs: section = &m_hotSongs, prefix = QStringLiteral("热门歌曲加载失败: "); break;
    case Kind::NewReleases: section = &m_newReleases, prefix = QStringLiteral("最新发布加载失败: "); break;
    }
    section->loading = true;
    section->error.clear();
    emit changed();
    AppleMusicBrowse::Items result = AppleMusicBrowse::Items::success({});
    switch (kind) {
    case Kind::Topic: result = co_await browse->getHomeTopicRecommendations(kSectionLimit); break;
    case Kind::HotArtists: result = co_await browse->getHomeHotArtists(kSectionLimit); break;
    case Kind::HotSongs: result = co_await browse->getHomeHotSongs(kSectionLimit); break;
    case Kind::NewReleases: result = co_await browse->getHomeNewReleases(kSectionLimit); break;
    }
    if (!*alive) co_return;
    if (result) {
        section->items = AppleMusicBrowse::primaryOnly(*result).mid(0, kSectionLimit);
    } else {
        section->error = prefix + StreamingFailureText::message(result.failure(), QLocale().name());
        section->items.clear();
    }
    section->loading = false;
    emit changed();
}

QCoro::Task<> AppleMusicHomeState::loadPersonalized() {
    const auto alive = m_alive;
    const auto browse = m_browse;
    m_loadingPersonalized = true;
    m_personalizedNeedsUserToken = false;
    m_hasPersonalized = false;
    emit changed();
    if (!m_client.hasMusicUserToken()) {
        m_personalizedNeedsUserToken = true;
        m_loadingPersonalized = false;
        m_personalized.clear();
    } else {
        const auto result = co_await browse->getHomePersonalizedRecommendations();
        if (!*alive) co_return;
        if (result) {
            m_personalized = *result;
            m_hasPersonalized = !m_personalized.isEmpty();
        } else {
            amHomeLog(QStringLiteral("personalized load failed error=%1").arg(AppleMusicApiClient::describe(result.failure())));
            m_personalized.clear();
        }
        m_loadingPersonalized = false;
    }
    emit changed();
}

QCoro::Task<> AppleMusicHomeState::loadGenres() {
    const auto alive = m_alive;
    const auto browse = m_browse;
    m_loadingGenres = true;
    m_previews.clear();
    m_styleSections.clear();
    emit changed();
    const auto genres = co_await browse->getHomeGenres();
    if (!*alive) co_return;
    bool ok = genres.ok();
    if (ok) {
        m_genres = *genres;
        ok = co_await loadGenreStylePreviews();
        if (!*alive) co_return;
    }
    if (!ok) {
        m_genres.clear();
        m_previews.clear();
        m_styleSections.clear();
    }
    m_loadingGenres = false;
    rebuildStyleSections(false);
    emit changed();
}

QCoro::Task<bool> AppleMusicHomeState::loadGenreStylePreviews() {
    const auto alive = m_alive;
    const auto browse = m_browse;
    QList<AppleMusicItem> candidates;
    for (const auto& genre : m_genres)
        if (!genre.id.trimmed().isEmpty()) candidates.append(genre);
    if (candidates.isEmpty()) {
        m_previews.clear();
        rebuildStyleSections(false);
        co_return true;
    }
    QHash<QString, QList<AppleMusicItem>> accumulated;
    for (qsizetype start = 0; start < candidates.size(); start += kPreviewGroup) {
        const QList<AppleMusicItem> group = candidates.mid(start, kPreviewGroup);
        std::vector<QCoro::Task<AppleMusicBrowse::Items>> previews;
        for (const auto& genre : group) previews.push_back(browse->getHomeGenrePreview(genre.id.trimmed(), genre.title));
        QList<QList<AppleMusicItem>> got;
        for (qsizetype i = 0; i < group.size(); ++i) {
            const auto preview = co_await previews[size_t(i)];
            if (!preview)
                amHomeLog(QStringLiteral("style preview failed genre=%1 error=%2")
                              .arg(group[i].id.trimmed(), AppleMusicApiClient::describe(preview.failure())));
            got.append(preview ? *preview : QList<AppleMusicItem>());
        }
        if (!*alive) co_return false;
        for (qsizetype i = 0; i < group.size(); ++i) accumulated.insert(group[i].id.trimmed(), got[i]);
        m_previews = accumulated;
        rebuildStyleSections(false);
        emit changed();
    }
    co_return true;
}

void AppleMusicHomeState::rebuildStyleSections(bool notify) {
    QList<AppleMusicStyleSection> sections;
    for (const auto& genre : m_genres) {
        const QString id = genre.id.trimmed();
        const auto preview = m_previews.constFind(id);
        if (id.isEmpty() || preview == m_previews.cend() || preview->isEmpty()) continue;
        sections.append({AppleMusicStyleSection::kKeyPrefix + id,
                         genre.title.isEmpty() ? QStringLiteral("未命名类别") : genre.title, *preview});
    }
    const bool same = sameStyleSections(m_styleSections, sections);
    m_styleSections = sections;
    if (notify && !same) emit changed();
}

bool AppleMusicHomeState::sameStyleSections(const QList<AppleMusicStyleSection>& a,
                                            const QList<AppleMusicStyleSection>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].title != b[i].title || a[i].items.size() != b[i].items.size()) return false;
        for (qsizetype j = 0; j < a[i].items.size(); ++j)
            if (a[i].items[j].id != b[i].items[j].id) return false;
    }
    return true;
}

// ---------------------------------------------------------------- genres

QCoro::Task<> AppleMusicGenresState::loadAll() {
    const auto alive = m_alive;
    const auto browse = m_browse;
    if (!co_await haveToken() || !*alive) co_return;
    startLoading();
    const auto genres = co_await browse->getGenresWithArtwork();
    if (!*alive) co_return;
    m_genres = genres ? *genres : QList<AppleMusicItem>();
    endLoading(genres ? QString() : QStringLiteral("音乐类型加载失败: ") + StreamingFailureText::message(genres.failure(), QLocale().name()));
}

// ---------------------------------------------------------------- ranking

AppleMusicRankingState::AppleMusicRankingState(AppleMusicApiClient& client, QObject* parent)
    : AppleMusicTabState(client, parent), m_rankings(std::make_shared<AppleMusicRankings>(client)) {}

QCoro::Task<> AppleMusicRankingState::loadAll() {
    const auto alive = m_alive;
    const auto browse = m_browse;
    const auto rankings = m_rankings;
    if (!co_await haveToken() || !*alive) co_return;
    startLoading();
    std::vector<QCoro::Task<AppleMusicBrowse::Items>> loads;
    loads.push_back(browse->getHomeHotSongs(kLimit));
    loads.push_back(browse->getHomeNewReleases(kLimit));
    loads.push_back(browse->getHomeHotArtists(kLimit));
    loads.push_back(browse->getHomeTopicRecommendations(kLimit));
    loads.push_back(rankings->getRankingCityCharts(kLimit));
    loads.push_back(rankings->getRankingWeekly(kLimit));
    QList<AppleMusicBrowse::Items> results;
    for (auto& load : loads) results.append(co_await load);
    if (!*alive) co_return;
    QList<QList<AppleMusicItem>*> targets{&m_hotSongs, &m_hotAlbums, &m_hotArtists, &m_hotPlaylists, &m_cityCharts,
                                          &m_weekly};
    const auto failed = std::find_if(results.cbegin(), results.cend(), [](const auto& r) { return !r.ok(); });
    for (qsizetype i = 0; i < targets.size(); ++i)
        *targets[i] = failed == results.cend() ? *results[i] : QList<AppleMusicItem>();
    m_hotSongs = m_hotSongs.mid(0, kHotSongs);
    endLoading(failed == results.cend() ? QString() : QStringLiteral("排行榜加载失败: ") + StreamingFailureText::message(failed->failure(), QLocale().name()));
}
#include "moc_apple_music_tab_states.cpp"
