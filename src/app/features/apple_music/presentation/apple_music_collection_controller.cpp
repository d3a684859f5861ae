#include "features/apple_music/presentation/apple_music_collection_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/apple_music/application/apple_music_tab_states.h"
#include "features/apple_music/data/apple_music_browse.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_rankings.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_page_song_actions.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/library/paged_list_model.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include <QSet>

namespace {
const QStringList kAmCollectionFields{QStringLiteral("key"),      QStringLiteral("title"),    QStringLiteral("subtitle"),
                                      QStringLiteral("artwork"),  QStringLiteral("letter"),   QStringLiteral("duration"),
                                      QStringLiteral("unplayable")};
const QString kAmStylePrefix = QStringLiteral("home_style_");

AppleMusicCollectionController::Items amCollectionEmpty() {
    return AppleMusicCollectionController::Items::success(QList<AppleMusicItem>{});
}

AppleMusicQueueTrack amCollectionQueueTrack(const AppleMusicTrackItem& t) {
    AppleMusicQueueTrack q;
    q.id = t.id;
    q.type = t.type.isEmpty() ? QStringLiteral("songs") : t.type;
    q.title = t.title;
    q.subtitle = t.subtitle;
    q.artistName = t.artistName.trimmed().isEmpty() ? t.subtitle.trimmed() : t.artistName.trimmed();
    q.albumName = t.albumName;
    q.artworkUrl = t.artworkUrl;
    q.targetUrl = t.targetUrl;
    q.durationText = t.durationText;
    q.durationMs = t.durationMs;
    q.playableSongId = t.playableSongId;
    q.playabilityKnown = t.playabilityKnown;
    q.hasPlayParameters = t.hasPlayParameters;
    q.isPlayable = t.isPlayable;
    return q;
}

void amCollectionLog(const QString& line) { qCDebug(lcUi).noquote() << QStringLiteral("[AppleMusicPage] ") + line; }
}  // namespace

// Pages are asked by the controller itself, when the list nears its end.
class AppleMusicCollectionController::Model final : public PagedListModel {
public:
    explicit Model(AppleMusicCollectionController* owner) : PagedListModel(kAmCollectionFields, owner), m_owner(owner) {
        setViewMayFetch(false);
        setPageSize(kPageSize);
    }

protected:
    void requestPage(int offset, int, quint64 generation) override { m_owner->pageAsked(offset, generation); }

private:
    AppleMusicCollectionController* m_owner;
};

AppleMusicCollectionController::AppleMusicCollectionController(QObject* parent)
    : QObject(parent),
      m_model(new Model(this)),
      m_songActions(new AppleMusicSongActionsController(this)),
      m_state(new StreamingLoadState(this)) {}

AppleMusicCollectionController::~AppleMusicCollectionController() { *m_alive = false; }

void AppleMusicCollectionController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    emit screensChanged();
    AppleMusicClients* clients = screens ? screens->clients() : nullptr;
    if (!clients) return;
    m_browse = std::make_shared<AppleMusicBrowse>(clients->client);
    m_rankings = std::make_shared<AppleMusicRankings>(clients->client);
    m_actions = AppleMusicPageSongActions::attachedTo(
        *m_songActions, *clients, [this](const QString& route, const QVariantMap& properties) { emit openRoute(route, properties); });
}

void AppleMusicCollectionController::setKind(const QString& kind) {
    if (m_kind == kind) return;
    m_kind = kind;
    emit inputsChanged();
}
void AppleMusicCollectionController::setSectionKey(const QString& key) {
    if (m_sectionKey == key) return;
    m_sectionKey = key;
    emit inputsChanged();
}
void AppleMusicCollectionController::setTitle(const QString& title) {
    if (m_title == title) return;
    m_title = title;
    emit inputsChanged();
}
void AppleMusicCollectionController::setGenreId(const QString& id) {
    if (m_genreId == id) return;
    m_genreId = id;
    emit inputsChanged();
}
void AppleMusicCollectionController::setCollectionType(const QString& type) {
    if (m_collectionType == type) return;
    m_collectionType = type;
    emit inputsChanged();
}
void AppleMusicCollectionController::setInitialItems(const QVariantList& items) {
    m_initialItems = items;
    emit inputsChanged();
}

PagedListModel* AppleMusicCollectionController::model() const { return m_model; }

QString AppleMusicCollectionController::shownTitle() const {
    if (m_kind == u"home") return m_title.trimmed().isEmpty() ? QStringLiteral("二级页面") : m_title;
    if (m_kind == u"genre") return m_title.trimmed().isEmpty() ? QStringLiteral("音乐类型") : m_title;
    if (m_kind == u"songs") return QStringLiteral("歌曲");
    return m_title;
}

QString AppleMusicCollectionController::emptyText() const {
    return m_kind == u"songs" ? QStringLiteral("暂无歌曲") : QStringLiteral("暂无内容");
}

QString AppleMusicCollectionController::body() const {
    const bool empty = m_model->rowCount() == 0;
    if (m_loading && empty) return QStringLiteral("spinner");
    if ((m_state->failed() || m_state->signedOut()) && empty) return QStringLiteral("error");
    if (!empty) return QStringLiteral("list");
    return QStringLiteral("empty");
}

bool AppleMusicCollectionController::pages() const {
    return m_kind == u"home" || m_kind == u"library" || m_kind == u"songs";
}

double AppleMusicCollectionController::cardSide(double width) const {
    return qMax(0.0, qMin((width - kGridGap) / 2, kGridMaxSide));
}

bool AppleMusicCollectionController::hasUserToken() const {
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    return clients && clients->tokens.hasMusicUserToken();
}

void AppleMusicCollectionController::componentComplete() {
    start();
}

void AppleMusicCollectionController::start() {
    if (m_started || !m_screens || !m_screens->clients()) return;
    m_started = true;
    if (m_kind == u"ranking") {
        // The tab's items at once; the ranking's own request replaces them.
        QList<QVariantMap> rows;
        for (const QVariant& v : std::as_const(m_initialItems)) {
            const AppleMusicItem item = itemFromMap(v.toMap());
            m_items.append(item);
            rows.append(rowOf(item));
        }
        if (!rows.isEmpty()) m_model->applyPage(m_model->generation(), 0, rows, false);
        if (m_sectionKey.trimmed().isEmpty()) return;
    }
    reload();
}

void AppleMusicCollectionController::reload() {
    if (m_loading || !m_screens || !m_screens->clients()) return;
    if (m_kind == u"ranking") {
        const QString key = m_sectionKey.trimmed();
        if (key != u"ranking_city" && key != u"ranking_artists" && key != u"ranking_weekly" &&
            key != u"ranking_hot_playlists" && key != u"ranking_hot_albums")
            return;  // the tab's items stay
    }
    m_error.clear();
    m_state->setLocaleName(QLocale().name());
    m_state->begin();
    setFlags(true, false);
    m_model->reload();
}

void AppleMusicCollectionController::scrolled(double remaining) {
    if (!pages()) return;
    const double nearEnd = m_kind == u"home" ? kHomeNearEnd : kLibraryNearEnd;
    if (qMax(0.0, remaining) > nearEnd) return;
    if (m_loading || m_loadingMore || !m_hasMore || !m_model->canFetchMore()) return;
    // The library pages go on only with the tokens of their first load.
    if (m_kind != u"home" && (!m_error.isEmpty() || !hasUserToken())) return;
    setFlags(false, true);
    m_model->fetchNext();
}

void AppleMusicCollectionController::setFlags(bool loading, bool loadingMore) {
    m_loading = loading;
    m_loadingMore = loadingMore;
    emit stateChanged();
}

void AppleMusicCollectionController::pageAsked(int offset, quint64 generation) {
    Async::startDetached(loadPage(offset == 0, generation), "apple music collection page");
}

QCoro::Task<std::optional<Failure>> AppleMusicCollectionController::refreshTokens() {
    auto alive = m_alive;
    AppleMusicClients* clients = m_screens->clients();
    (void)co_await clients->deviceControl.login();
    if (!*alive) co_return std::nullopt;
    if (!clients->tokens.hasMusicUserToken()) co_return AppleMusicApiClient::noUserToken();
    co_return std::nullopt;
}

QCoro::Task<AppleMusicCollectionController::Items> AppleMusicCollectionController::fetchItems(int offset) {
    // The readers stay until their replies are in, even when the page has gone meanwhile.
    const std::shared_ptr<AppleMusicBrowse> browse = m_browse;
    const std::shared_ptr<AppleMusicRankings> rankings = m_rankings;
    if (m_kind == u"home") {
        const QString key = m_sectionKey.trimmed();
        if (key == u"home_personalized") {
            // One page only: a later offset asks nothing.
            if (offset > 0) co_return amCollectionEmpty();
            co_return co_await browse->getHomePersonalizedRecommendations(kPageSize);
        }
        if (key == u"home_recommend_topic") co_return co_await browse->getHomeTopicRecommendations(kPageSize, offset);
        if (key == u"home_hot_artist") co_return co_await browse->getHomeHotArtists(kPageSize, offset);
        if (key == u"home_hot_song") co_return co_await browse->getHomeHotSongs(kPageSize, QStringLiteral("cn"), offset);
        if (key == u"home_new_publish") co_return co_await browse->getHomeNewReleases(kPageSize, offset);
        const QString genre = extractStyleGenreId(key);
        if (!genre.isEmpty()) co_return co_await browse->getGenreSectionContent(genre, m_title, kPageSize, offset);
        co_return amCollectionEmpty();
    }
    if (m_kind == u"genre") co_return co_await browse->getGenreSectionContent(m_genreId, m_title, kGenreLimit);
    if (m_kind == u"ranking") {
        const QString key = m_sectionKey.trimmed();
        if (key == u"ranking_city") co_return co_await rankings->getRankingCityCharts(kPageSize);
        if (key == u"ranking_artists") co_return co_await browse->getHomeHotArtists(kPageSize);
        if (key == u"ranking_weekly") co_return co_await rankings->getRankingWeekly(kPageSize);
        if (key == u"ranking_hot_playlists") co_return co_await browse->getHomeTopicRecommendations(kPageSize);
        co_return co_await browse->getHomeNewReleases(kPageSize);
    }
    // Strict reads: a cut connection is a failure to show with Retry, not an empty library.
    const std::shared_ptr<AppleMusicLibrary> library = m_actions->sharedLibrary();
    if (m_collectionType == u"recentAdded")
        co_return co_await library->libraryRecentlyAdded(AppleMusicLibrary::kMaxRecentlyAdded, offset);
    if (m_collectionType == u"playlists") co_return co_await library->libraryItems(u"playlists"_qs, kPageSize, offset);
    if (m_collectionType == u"albums") co_return co_await library->libraryItems(u"albums"_qs, kPageSize, offset);
    co_return co_await library->libraryArtistsWithArtwork(kPageSize, offset);
}

QCoro::Task<AppleMusicApiClient::Result<QList<AppleMusicTrackItem>>> AppleMusicCollectionController::fetchSongs(
    int offset) {
    const std::shared_ptr<AppleMusicLibrary> library = m_actions->sharedLibrary();  // may outlive the page
    co_return co_await library->librarySongs(kPageSize, offset);
}

QCoro::Task<> AppleMusicCollectionController::loadPage(bool first, quint64 generation) {
    auto alive = m_alive;
    const bool library = m_kind == u"library" || m_kind == u"songs";
    if (first && library) {
        const std::optional<Failure> missing = co_await refreshTokens();
        if (!*alive || generation != m_model->generation()) co_return;
        if (missing) co_return failFirst(*missing, kNoUserToken);
    }
    // Further pages: home after its last offset, the library by page index.
    const qint64 offset = first ? 0 : (library ? (m_currentPage + 1) * kPageSize : m_offset + kPageSize);
    if (m_kind == u"songs") {
        const auto page = co_await fetchSongs(int(offset));
        if (!*alive || generation != m_model->generation()) co_return;
        if (!page) {
            if (first) co_return failFirst(page.failure(), StreamingFailureText::message(page.failure(), QLocale().name()));
            m_hasMore = false;
            m_model->applyPage(generation, int(m_model->rowCount()), {}, false);
            co_return setFlags(m_loading, false);
        }
        co_return applySongs(first, generation, *page);
    }
    const Items page = co_await fetchItems(int(offset));
    if (!*alive || generation != m_model->generation()) co_return;
    if (!page) {
        if (first) co_return failFirst(page.failure(), StreamingFailureText::message(page.failure(), QLocale().name()));
        // A further page that failed ends the paging; the items stay.
        m_hasMore = false;
        m_model->failPage(generation, StreamingFailureText::message(page.failure(), QLocale().name()));
        if (m_kind == u"home") showSnack(QStringLiteral("加载更多失败: ") + StreamingFailureText::message(page.failure(), QLocale().name()));
        co_return setFlags(m_loading, false);
    }
    if (m_kind == u"home" && !first && !page->isEmpty()) m_offset = offset;
    applyItems(first, generation, *page);
}

void AppleMusicCollectionController::failFirst(const Failure& failure, const QString& message) {
    amCollectionLog(QStringLiteral("collection %1 failed: %2").arg(m_kind, message));
    m_hasMore = false;
    m_state->fail(failure);
    if (m_kind == u"ranking") {
        // The tab's items stay; the error shows only over an empty page.
        m_error = QStringLiteral("内容加载失败: ") + message;
        m_model->failPage(m_model->generation(), m_error);
    } else {
        m_error = QStringLiteral("加载失败: ") + message;
        m_items.clear();
        m_tracks.clear();
        m_offset = 0;
        m_currentPage = 0;
        m_model->clear();
    }
    setFlags(false, false);
}

void AppleMusicCollectionController::applyItems(bool first, quint64 generation, const QList<AppleMusicItem>& page) {
    const int before = first ? 0 : int(m_items.size());
    if (m_kind == u"home") {
        m_items = dedupeItems(first ? page : m_items + page);
        if (first) m_offset = 0;
        m_hasMore = page.size() >= kPageSize;
    } else if (m_kind == u"library") {
        QSet<QString> seen;
        if (first) m_items.clear();
        for (const AppleMusicItem& i : std::as_const(m_items)) seen.insert(i.id.trimmed());
        const QList<AppleMusicItem> fresh = freshById(page, seen);
        m_items += fresh;
        if (first) m_currentPage = 0;
        else if (!fresh.isEmpty()) ++m_currentPage;
        m_hasMore = fresh.size() >= kPageSize;
    } else {
        m_items = page;
        m_hasMore = false;
    }
    if (first) m_itemByRow.clear();
    QList<QVariantMap> rows;
    for (int i = before; i < m_items.size(); ++i) rows.append(rowOf(m_items.at(i)));
    m_error.clear();
    m_model->applyPage(generation, before, rows, m_hasMore);
    if (first) m_state->finish(int(m_model->rowCount()));
    setFlags(false, false);
}

void AppleMusicCollectionController::applySongs(bool first, quint64 generation, const QList<AppleMusicTrackItem>& page) {
    QSet<QString> seen;
    if (first) {
        m_tracks.clear();
        m_trackByRow.clear();
    }
    const int before = int(m_tracks.size());
    for (const AppleMusicTrackItem& t : std::as_const(m_tracks)) seen.insert(t.id.trimmed());
    const QList<AppleMusicTrackItem> fresh = freshById(page, seen);
    m_tracks += fresh;
    if (first) m_currentPage = 0;
    else if (!fresh.isEmpty()) ++m_currentPage;
    m_hasMore = fresh.size() >= kPageSize;
    QList<QVariantMap> rows;
    for (const AppleMusicTrackItem& t : fresh) rows.append(rowOf(t));
    m_error.clear();
    m_model->applyPage(generation, before, rows, m_hasMore);
    if (first) m_state->finish(int(m_model->rowCount()));
    setFlags(false, false);
}

QVariantMap AppleMusicCollectionController::rowOf(const AppleMusicItem& item) {
    const QString key = QString::number(m_itemByRow.size());
    m_itemByRow.insert(key, item);
    const QString subtitle = item.subtitle.trimmed();
    return {{"key", key},
            {"title", item.title},
            {"subtitle", subtitle.isEmpty() ? AppleMusicCardRules::badgeText(item) : subtitle},
            {"artwork", AppleMusicCardRules::artworkSource(item.artworkUrl)},
            {"letter", QString()},
            {"duration", QString()},
            {"unplayable", false}};
}

QVariantMap AppleMusicCollectionController::rowOf(const AppleMusicTrackItem& track) {
    const QString key = track.id.trimmed();
    m_trackByRow.insert(key, track);
    const bool unplayable = track.playabilityKnown && (!track.isPlayable || !track.hasPlayParameters);
    return {{"key", key},
            {"title", track.title},
            {"subtitle", trackSubtitle(track)},
            {"artwork", AppleMusicCardRules::artworkSource(track.artworkUrl)},
            {"letter", trackLetter(track.title)},
            {"duration", track.durationText},
            {"unplayable", unplayable}};
}

void AppleMusicCollectionController::tap(int row) {
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    if (!clients) return;
    const QString key = m_model->rowAt(row).value("key").toString();
    if (m_kind == u"songs") {
        if (!m_trackByRow.contains(key)) return;
        // The player's now playing tells how it went.
        Async::startDetached(
            [](AppleMusicDeviceControlService& control, AppleMusicTrackItem track) -> QCoro::Task<> {
                (void)co_await control.playSingleFromTrack(track, {});
            }(clients->deviceControl, m_trackByRow.value(key)),
            "apple music library song");
        return;
    }
    if (!m_itemByRow.contains(key)) return;
    const AppleMusicItem item = m_itemByRow.value(key);
    if (item.type.toLower().contains(u"song")) {
        Async::startDetached(
            [](AppleMusicDeviceControlService& control, AppleMusicItem item) -> QCoro::Task<> {
                (void)co_await control.playSingleFromItem(item);
            }(clients->deviceControl, item),
            "apple music collection play");
        return;
    }
    const QString route = AppleMusicSectionController::routeOfItem(item);
    if (!route.isEmpty()) emit openRoute(route, AppleMusicSectionController::routeProperties(item));
}

void AppleMusicCollectionController::more(int row) {
    const QString key = m_model->rowAt(row).value("key").toString();
    if (m_kind != u"songs" || !m_trackByRow.contains(key)) return;
    m_songActions->open(amCollectionQueueTrack(m_trackByRow.value(key)));
}

void AppleMusicCollectionController::showSnack(const QString& text) {
    m_snackText = text;
    emit snackChanged();
}

// ---------------------------------------------------------------- rules

QString AppleMusicCollectionController::extractStyleGenreId(const QString& key) {
    if (!key.startsWith(kAmStylePrefix)) return {};
    const QString rest = key.mid(kAmStylePrefix.size()).trimmed();
    if (rest.isEmpty()) return {};
    const qsizetype i = rest.lastIndexOf(u'_');
    if (i <= 0) return rest;
    const QString tail = rest.mid(i + 1);
    bool digits = !tail.isEmpty();
    for (const QChar c : tail) digits = digits && c >= u'0' && c <= u'9';
    return digits ? rest.left(i) : rest;
}

QList<AppleMusicItem> AppleMusicCollectionController::dedupeItems(const QList<AppleMusicItem>& items) {
    QList<AppleMusicItem> out;
    QSet<QString> seen;
    for (const AppleMusicItem& item : items) {
        const QString key = item.dedupKey();
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.append(item);
    }
    return out;
}

AppleMusicItem AppleMusicCollectionController::itemFromMap(const QVariantMap& m) {
    AppleMusicItem item;
    item.id = m.value("id").toString();
    item.type = m.value("type", item.type).toString();
    item.title = m.value("title").toString();
    item.subtitle = m.value("subtitle").toString();
    item.artworkUrl = m.value("artworkUrl").toString();
    item.url = m.value("url").toString();
    item.typeLabel = m.value("typeLabel").toString();
    item.releaseDate = m.value("releaseDate").toString();
    item.playableSongId = m.value("playableSongId").toString();
    item.sourceStorefront = m.value("sourceStorefront").toString();
    item.playabilityKnown = m.value("playabilityKnown").toBool();
    item.hasPlayParameters = m.value("hasPlayParameters").toBool();
    item.isPlayable = m.value("isPlayable", true).toBool();
    return item;
}

QString AppleMusicCollectionController::trackSubtitle(const AppleMusicTrackItem& track) {
    const QString artist = track.artistName.trimmed().isEmpty() ? track.subtitle.trimmed() : track.artistName.trimmed();
    const QString album = track.albumName.trimmed();
    if (!album.isEmpty() && !artist.isEmpty()) return album + QStringLiteral(" · ") + artist;
    return artist.isEmpty() ? album : artist;
}

QString AppleMusicCollectionController::trackLetter(const QString& title) {
    const QString t = title.trimmed();
    return t.isEmpty() ? QStringLiteral("♪") : t.left(1);
}
#include "moc_apple_music_collection_controller.cpp"
