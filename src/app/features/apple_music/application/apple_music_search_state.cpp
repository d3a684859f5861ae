#include "features/apple_music/application/apple_music_search_state.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "features/apple_music/application/apple_music_tab_states.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include "platform/preferences_plugin.h"
#include <QSet>

struct AppleMusicSearchState::Services {
    explicit Services(AppleMusicApiClient& c) : client(c), catalog(c), library(c) {}
    AppleMusicApiClient& client;
    AppleMusicCatalog catalog;
    AppleMusicLibrary library;
};

namespace {
bool amSearchContains(const QString& text, const QString& query) { return text.toLower().contains(query.toLower()); }

void amAddDistinct(QStringList& out, const QString& text) {
    if (!out.contains(text)) out.append(text);
}

QList<AppleMusicItem> amFilterByKeyword(const QList<AppleMusicItem>& items, const QString& keyword, int limit) {
    QList<AppleMusicItem> out;
    if (keyword.trimmed().isEmpty()) return out;
    for (const auto& item : items) {
        if (out.size() >= limit) break;
        if (amSearchContains(item.title, keyword) || amSearchContains(item.subtitle, keyword)) out.append(item);
    }
    return out;
}
}  // namespace

AppleMusicSearchState::AppleMusicSearchState(AppleMusicApiClient& client, Clock& clock, PreferencesPlugin* preferences,
                                             QObject* parent)
    : QObject(parent), m_services(std::make_shared<Services>(client)), m_clock(clock), m_store(preferences) {}

AppleMusicSearchState::~AppleMusicSearchState() { *m_alive = false; }

QCoro::Task<> AppleMusicSearchState::initialize() {
    if (m_initialized) co_return;
    m_initialized = true;
    const auto alive = m_alive;
    const auto services = m_services;
    // A page opened before the player handed its tokens over asks it once.
    bool held = !services->client.developerToken().isEmpty();
    if (!held) held = co_await services->client.deviceControl().ensureCatalogToken(false, kTokenWaitMs);
    if (!*alive) co_return;
    if (held) {
        m_configError.clear();
        m_preferences = m_store;
        m_recent = readRecentKeywords();
    } else {
        m_configError = AppleMusicTabTexts::kConfigError;
    }
    emit changed();
}

QStringList AppleMusicSearchState::readRecentKeywords() const {
    QStringList out;
    if (!m_preferences) return out;
    QSet<QString> seen;
    for (const QString& entry : m_preferences->value(kRecentKey).toStringList()) {
        const QString t = entry.trimmed();
        if (t.isEmpty() || seen.contains(t.toLower())) continue;
        seen.insert(t.toLower());
        out.append(t);
        if (out.size() >= kMaxRecent) break;
    }
    return out;
}

void AppleMusicSearchState::addRecentKeyword(const QString& keyword) {
    const QString k = keyword.trimmed();
    if (k.isEmpty()) return;
    QStringList next{k};
    for (const QString& entry : m_recent) {
        if (next.size() >= kMaxRecent) break;
        if (entry.trimmed().toLower() != k.toLower()) next.append(entry);
    }
    m_recent = next.mid(0, kMaxRecent);
    persistRecentKeywords();
}

void AppleMusicSearchState::persistRecentKeywords() {
    if (m_preferences) m_preferences->setValue(kRecentKey, m_recent);
}

QStringList AppleMusicSearchState::filterRecentKeywords(const QString& keyword) const {
    QStringList out;
    for (const QString& entry : m_recent) {
        if (out.size() >= kMaxHints) break;
        if (amSearchContains(entry, keyword)) out.append(entry);
    }
    return out;
}

void AppleMusicSearchState::onKeywordChanged(const QString& text) {
    m_keyword = text.trimmed();
    if (!m_keyword.isEmpty()) {
        m_phase = Phase::preview;
        emit changed();
        scheduleHintRequest(m_keyword);
        return;
    }
    if (m_hintTimer) m_hintTimer->stop();
    m_phase = Phase::landing;
    m_hints.clear();
    emit changed();
}

void AppleMusicSearchState::scheduleHintRequest(const QString& keyword) {
    if (!m_hintTimer) {
        m_hintTimer = m_clock.createTimer(this);
        m_hintTimer->setSingleShot(true);
        connect(m_hintTimer.get(), &ClockTimer::timeout, this, [this] {
            Async::startDetached(runHintRequest(m_hintRequestId, m_pendingHintKeyword), "apple music hints");
        });
    }
    m_hintTimer->stop();
    ++m_hintRequestId;
    m_pendingHintKeyword = keyword;
    m_hintTimer->start(kHintDebounceMs);
}

QCoro::Task<> AppleMusicSearchState::runHintRequest(quint64 id, QString keyword) {
    const auto alive = m_alive;
    const auto services = m_services;
    QStringList collected = filterRecentKeywords(keyword);
    if (m_domain == Domain::appleMusic) {
        const auto hints = co_await services->catalog.getSearchHints(keyword);
        if (!*alive) co_return;
        if (hints)
            for (const QString& h : *hints) amAddDistinct(collected, h);
    } else {
        const QStringList hints = co_await buildLibraryHints(keyword);
        if (!*alive) co_return;
        for (const QString& h : hints) amAddDistinct(collected, h);
    }
    amAddDistinct(collected, keyword);
    if (id != m_hintRequestId || m_phase != Phase::preview || m_keyword != keyword) co_return;
    QStringList hints;
    for (const QString& h : collected) {
        if (hints.size() >= kMaxHints) break;
        if (const QString t = h.trimmed(); !t.isEmpty()) hints.append(t);
    }
    m_hints = hints;
    emit changed();
}

QCoro::Task<QStringList> AppleMusicSearchState::buildLibraryHints(QString keyword) {
    const LibraryIndex index = co_await ensureLibraryIndex(false);
    QStringList out;
    for (const auto* list : {&index.songs, &index.albums, &index.artists, &index.playlists})
        for (const auto& item : *list)
            if (const QString t = item.title.trimmed(); !t.isEmpty() && amSearchContains(t, keyword)) amAddDistinct(out, t);
    co_return out.mid(0, kMaxHints);
}

AppleMusicItem AppleMusicSearchState::trackToItem(const AppleMusicTrackItem& track) {
    AppleMusicItem item;
    item.id = track.id;
    item.type = QStringLiteral("songs");
    item.title = track.title;
    item.subtitle = track.artistName.trimmed().isEmpty() ? track.subtitle.trimmed() : track.artistName.trimmed();
    item.artworkUrl = track.artworkUrl;
    item.url = track.targetUrl;
    item.typeLabel = QStringLiteral("歌曲");
    return item;
}

QCoro::Task<AppleMusicSearchState::LibraryIndex> AppleMusicSearchState::ensureLibraryIndex(bool reload) {
    if (!reload && m_libraryIndex) {
        // A copy: a co_return of the member would move the kept index out.
        LibraryIndex kept = *m_libraryIndex;
        co_return kept;
    }
    const auto alive = m_alive;
    const auto services = m_services;
    if (!services->client.hasMusicUserToken()) co_return LibraryIndex{};
    // The four lists load together; a failing one reads as empty.
    auto songsTask = services->library.getLibrarySongs(kLibraryIndexLimit);
    auto albumsTask = services->library.getLibraryAlbums(kLibraryIndexLimit);
    auto artistsTask = services->library.getLibraryArtists(kLibraryIndexLimit);
    auto playlistsTask = services->library.getLibraryPlaylists(kLibraryIndexLimit);
    const auto songs = co_await songsTask;
    const auto albums = co_await albumsTask;
    const auto artists = co_await artistsTask;
    const auto playlists = co_await playlistsTask;
    LibraryIndex index;
    if (songs)
        for (const auto& track : *songs) index.songs.append(trackToItem(track));
    if (albums) index.albums = *albums;
    if (artists) index.artists = *artists;
    if (playlists) index.playlists = *playlists;
    if (*alive) m_libraryIndex = index;
    co_return index;
}

QCoro::Task<AppleMusicSearchResult> AppleMusicSearchState::searchLibrary(QString keyword, bool reload) {
    const LibraryIndex index = co_await ensureLibraryIndex(reload);
    AppleMusicSearchResult r;
    r.songs = amFilterByKeyword(index.songs, keyword, kLibraryResultLimit);
    r.artists = amFilterByKeyword(index.artists, keyword, kLibraryResultLimit);
    r.albums = amFilterByKeyword(index.albums, keyword, kLibraryResultLimit);
    r.playlists = amFilterByKeyword(index.playlists, keyword, kLibraryResultLimit);
    QList<AppleMusicItem> best;
    QSet<QString> seen;
    for (const auto& item : r.songs + r.artists + r.albums + r.playlists) {
        const QString key = item.dedupKey();
        if (seen.contains(key)) continue;
        seen.insert(key);
        best.append(item);
    }
    r.bestMatch = best.mid(0, kLibraryResultLimit);
    co_return r;
}

void AppleMusicSearchState::submitSearch(QString keyword) {
    const QString k = keyword.trimmed();
    if (k.isEmpty()) return;
    if (m_hintTimer) m_hintTimer->stop();
    m_keyword = m_committedKeyword = k;
    m_phase = Phase::committed;
    m_type = Type::bestMatch;
    m_hints.clear();
    ++m_committedRequestId;
    m_pages.clear();
    m_coreTypes = false;
    addRecentKeyword(k);
    emit resultsReset();
    emit changed();
}

QCoro::Task<Outcome<AppleMusicSearchResult>> AppleMusicSearchState::results(Domain domain, int page) {
    const auto alive = m_alive;
    const auto services = m_services;
    const quint64 id = m_committedRequestId;
    const QString keyword = m_committedKeyword;
    if (keyword.isEmpty()) co_return Outcome<AppleMusicSearchResult>::success({});
    // Each type's list of a place reads the same pages: one read serves them all.
    if (const auto kept = m_pages.find({domain, page}); kept != m_pages.end()) {
        AppleMusicSearchResult copy = kept->second;
        co_return Outcome<AppleMusicSearchResult>::success(copy);
    }
    AppleMusicSearchResult result;
    if (domain == Domain::library) {
        if (!services->client.hasMusicUserToken()) co_return Failure{OutcomeKind::NotSignedIn, kNeedsUserToken, 0};
        // The library's matches come whole with its index.
        if (page == 0) result = co_await searchLibrary(keyword, true);
    } else {
        const auto read = co_await services->catalog.searchCatalogPage(keyword, kCatalogPage, page * kCatalogPage, m_coreTypes);
        if (!*alive || id != m_committedRequestId) co_return Failure{OutcomeKind::Cancelled, {}, 0};
        if (!read) co_return read.failure();
        m_coreTypes = read->coreTypes;
        result = read->result;
    }
    if (!*alive || id != m_committedRequestId) co_return Failure{OutcomeKind::Cancelled, {}, 0};
    m_pages[{domain, page}] = result;
    co_return Outcome<AppleMusicSearchResult>::success(result);
}

void AppleMusicSearchState::clearKeyword() {
    ++m_committedRequestId;
    ++m_hintRequestId;
    if (m_hintTimer) m_hintTimer->stop();
    m_keyword.clear();
    m_committedKeyword.clear();
    m_phase = Phase::landing;
    m_hints.clear();
    m_pages.clear();
    emit resultsReset();
    emit changed();
}

void AppleMusicSearchState::clearHistory() {
    if (m_recent.isEmpty()) return;
    m_recent.clear();
    persistRecentKeywords();
    emit changed();
}

void AppleMusicSearchState::selectDomain(Domain domain) {
    if (domain == m_domain) return;
    m_domain = domain;
    m_type = Type::bestMatch;
    emit changed();
    if (m_phase == Phase::preview && !m_keyword.isEmpty()) scheduleHintRequest(m_keyword);
}

void AppleMusicSearchState::selectType(Type type) {
    if (type == m_type || !typesOf(m_domain).contains(type)) return;
    m_type = type;
    emit changed();
}

void AppleMusicSearchState::retry() {
    if (m_phase == Phase::preview && !m_keyword.isEmpty()) scheduleHintRequest(m_keyword);
}

QList<AppleMusicSearchState::Type> AppleMusicSearchState::typesOf(Domain domain) {
    QList<Type> types{Type::bestMatch, Type::artists, Type::albums, Type::songs, Type::playlists};
    if (domain == Domain::appleMusic) types.append(Type::musicVideos);
    return types;
}

QString AppleMusicSearchState::typeLabel(Type type) {
    switch (type) {
    case Type::bestMatch: return QStringLiteral("最佳结果");
    case Type::artists: return QStringLiteral("艺人");
    case Type::albums: return QStringLiteral("专辑");
    case Type::songs: return QStringLiteral("歌曲");
    case Type::playlists: return QStringLiteral("播放列表");
    case Type::musicVideos: return QStringLiteral("音乐视频");
    }
    return {};
}

QString AppleMusicSearchState::domainLabel(Domain domain) {
    return domain == Domain::appleMusic ? QStringLiteral("Apple Music") : QStringLiteral("你的资料库");
}

const QList<AppleMusicItem>& AppleMusicSearchState::listOf(const AppleMusicSearchResult& r, Type type) {
    switch (type) {
    case Type::bestMatch: return r.bestMatch;
    case Type::artists: return r.artists;
    case Type::albums: return r.albums;
    case Type::songs: return r.songs;
    case Type::playlists: return r.playlists;
    case Type::musicVideos: return r.musicVideos;
    }
    return r.bestMatch;
}

bool AppleMusicSearchState::showDomainTabs(bool resultsShown) const {
    if (m_phase == Phase::committed && resultsShown) return false;
    return !(m_phase == Phase::committed && (m_type == Type::playlists || m_type == Type::musicVideos));
}

QString AppleMusicSearchState::emptyMessage() const {
    switch (m_phase) {
    case Phase::landing: return hasNoHistory() ? QStringLiteral("暂无搜索内容") : QString();
    case Phase::preview: return m_keyword.isEmpty() ? QStringLiteral("请输入关键词") : QStringLiteral("暂无搜索建议");
    case Phase::committed:
        if (m_committedKeyword.isEmpty()) return QStringLiteral("暂无搜索结果");
        if (m_domain == Domain::library) return QStringLiteral("未在资料库中找到“%1”相关内容").arg(m_committedKeyword);
        return QStringLiteral("未找到“%1”相关内容").arg(m_committedKeyword);
    }
    return {};
}
#include "moc_apple_music_search_state.cpp"
