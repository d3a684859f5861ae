#include "features/qq_music/presentation/qq_music_search_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/data/qq_music_values.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include "features/qq_music/presentation/qq_music_page_source.h"
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "features/qq_music/qq_music_service.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "platform/preferences_plugin.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>
#include <QTimer>

namespace {
const QString kSearchTag = QStringLiteral("[QqMusicSearch] ");
void qqSearchLog(const QString& line) { qCInfo(lcUi).noquote() << kSearchTag + line; }
const QqMusicSearchPageData kNoPage;
}  // namespace

QqMusicSearchController::QqMusicSearchController(QObject* parent)
    : QObject(parent), m_model(new StreamingRowModel(this)), m_searchState(new StreamingLoadState(this)),
      m_marks(new RegistryRowMarks(this)) {
    m_model->setMarks(m_marks);
    // Retry on a failed search searches the same words again.
    connect(m_searchState, &StreamingLoadState::retryRequested, this, [this] { submit(m_query); });
    // The list asks for its next page 240 px before its end, through scrolled().
    m_model->setViewFetches(false);
    connect(m_model, &StreamingRowModel::pagingChanged, this, &QqMusicSearchController::changed);
}

QqMusicSearchController::~QqMusicSearchController() = default;

void QqMusicSearchController::setServices(QqMusicPageServices* services) {
    if (m_services == services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    QqMusicRows::followPlayer(*m_marks, services);
    if (m_services) {
        // Another player's answers are not this search's.
        connect(m_services, &QqMusicPageServices::playerChanged, this, [this] {
            ++m_generation;
            m_searching = false;
            m_loadingMore.clear();
            rebuild();
        });
    }
    emit servicesChanged();
}

void QqMusicSearchController::setLocaleName(const QString& name) {
    if (name.isEmpty() || name == m_localeName) return;
    m_localeName = name;
    rebuild();
}

void QqMusicSearchController::setOpensPages(bool opens) {
    if (opens == m_opensPages) return;
    m_opensPages = opens;
    emit changed();
}

QString QqMusicSearchController::ui(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}

QString QqMusicSearchController::state() const {
    if (m_query.isEmpty()) return QStringLiteral("landing");
    if (m_searching) return QStringLiteral("searching");
    if (m_searchError) return QStringLiteral("error");
    if (!m_results.hasContent() || (m_selectedTab != all && page(m_selectedTab).items.isEmpty()))
        return QStringLiteral("empty");
    return QStringLiteral("results");
}

QString QqMusicSearchController::searchError() const {
    return m_searchState->failed() || m_searchState->signedOut() ? m_searchState->message() : QString();
}

void QqMusicSearchController::showSearchState() {
    m_searchState->setLocaleName(m_localeName);
    m_searchState->setEmptyText(emptyText());
    const QString shown = state();
    if (shown == u"landing") m_searchState->reset();
    else if (shown == u"searching") m_searchState->begin();
    else if (shown == u"error") m_searchState->fail(*m_searchError);
    else m_searchState->finish(shown == u"empty" ? 0 : 1);
}

QString QqMusicSearchController::emptyText() const {
    return MessageCatalogue::lookup(QLocale(m_localeName)).message(QStringLiteral("uiNoSearchResultsForQuery"), {m_query});
}

QStringList QqMusicSearchController::tabCaptions() const {
    QStringList out;
    for (const char16_t* t : {u"全部", u"单曲", u"艺人", u"专辑", u"歌单", u"听书"}) out.append(ui(QString::fromUtf16(t)));
    return out;
}

const QqMusicSearchPageData& QqMusicSearchController::page(int tab) const {
    switch (tab) {
    case song: return m_results.songs;
    case artist: return m_results.artists;
    case album: return m_results.albums;
    case playlist: return m_results.playlists;
    case audiobook: return m_results.audiobooks;
    default: return kNoPage;
    }
}

QqMusicSearchPageData& QqMusicSearchController::pageRef(int tab) { return const_cast<QqMusicSearchPageData&>(page(tab)); }

QString QqMusicSearchController::footer() const {
    if (m_selectedTab == all) return {};
    if (!m_model->moreFailure().isEmpty() || m_moreFailed.contains(m_selectedTab)) return QStringLiteral("retry");
    return m_model->loadingMore() || m_loadingMore.contains(m_selectedTab) ? QStringLiteral("loading") : QString();
}

// ---- landing ------------------------------------------------------------------------------

void QqMusicSearchController::start() {
    if (m_started) return;
    m_started = true;
    if (PreferencesPlugin* store = m_services ? m_services->preferenceStore() : nullptr)
        m_history = store->value(kHistoryKey).toStringList().mid(0, kHistoryLimit);
    rebuild();
    Async::startDetached(runHotKeywords(), "QQ Music hot words");
}

QCoro::Task<> QqMusicSearchController::runHotKeywords() {
    QqMusicClient* client = m_services && m_services->service() ? m_services->service()->client() : nullptr;
    if (!client) co_return;
    QPointer<QqMusicSearchController> self(this);
    const QStringList words = co_await client->getHotKeywords();
    if (!self) co_return;
    m_hotKeywords = words;
    emit changed();
}

void QqMusicSearchController::clearHistory() {
    m_history.clear();
    if (PreferencesPlugin* store = m_services ? m_services->preferenceStore() : nullptr) store->remove(kHistoryKey);
    emit changed();
}

// ---- searching ----------------------------------------------------------------------------

void QqMusicSearchController::resetResults() {
    m_results = {};
    m_selectedTab = all;
    m_loadingMore.clear();
    m_moreFailed.clear();
    m_searchError.reset();
    ++m_list;
    m_model->setSource(nullptr);
}

void QqMusicSearchController::submit(const QString& text) {
    const QString q = text.trimmed();
    if (q.isEmpty()) return;
    emit fieldTextChanged(q);
    ++m_generation;
    resetResults();
    m_query = q;
    m_searching = true;
    QStringList next{q};
    for (const QString& h : std::as_const(m_history))
        if (h != q) next.append(h);
    m_history = next.mid(0, kHistoryLimit);
    if (PreferencesPlugin* store = m_services ? m_services->preferenceStore() : nullptr)
        store->setValue(kHistoryKey, m_history);
    rebuild();
    emit listReset();
    Async::startDetached(runSearch(q), "QQ Music search");
}

QCoro::Task<> QqMusicSearchController::runSearch(QString q) {
    QqMusicClient* client = m_services && m_services->service() ? m_services->service()->client() : nullptr;
    QPointer<QqMusicSearchController> self(this);
    const quint64 generation = m_generation;
    if (!client) {
        m_searching = false;
        m_searchError = Failure{OutcomeKind::Failed, QStringLiteral("QQ音乐搜索失败")};
        co_return rebuild();
    }
    const Outcome<QqMusicSearchData> reply = co_await client->search(q);
    if (!self || generation != m_generation) co_return;
    if (reply) m_results = reply.value();
    else m_searchError = reply.failure();
    m_searching = false;
    qqSearchLog(reply ? u"results for a query"_qs : u"search failed"_qs);
    rebuild();
}

void QqMusicSearchController::inputChanged(const QString& text) {
    if (!text.trimmed().isEmpty() || m_query.isEmpty()) return;
    ++m_generation;
    resetResults();
    m_query.clear();
    m_searching = false;
    rebuild();
}

void QqMusicSearchController::close() { ++m_generation; }

void QqMusicSearchController::selectTab(int tab) {
    if (tab < 0 || tab >= kTabCount || tab == m_selectedTab) return;
    m_selectedTab = tab;
    showSelected();
    rebuild();
    emit listReset();
    // A list too short to scroll still pages on, once it is laid out (the view reports it).
}

// ---- paging -------------------------------------------------------------------------------

void QqMusicSearchController::scrolled(double contentY, double contentHeight, double viewHeight) {
    if (m_selectedTab == all || m_searching) return;
    const double remaining = std::max(0.0, contentHeight - viewHeight - contentY);
    if (remaining <= kLoadMoreDistance) loadMore(m_selectedTab);
}

void QqMusicSearchController::retryMore() {
    if (m_selectedTab == all || (m_model->moreFailure().isEmpty() && !m_moreFailed.contains(m_selectedTab))) return;
    m_moreFailed.remove(m_selectedTab);
    emit changed();
    m_model->loadMore();
}

bool QqMusicSearchController::mayLoadMore(int tab) const {
    const QqMusicSearchPageData& p = page(tab);
    return tab != all && p.hasMore && p.page < (p.nextPage ? *p.nextPage : p.page + 1);
}

void QqMusicSearchController::loadMore(int tab) {
    // A failed page waits for its retry.
    if (tab != m_selectedTab || !mayLoadMore(tab) || !m_model->moreFailure().isEmpty() || m_moreFailed.contains(tab)) return;
    m_model->loadMore();
}

StreamingPage QqMusicSearchController::shownPage(int tab) const {
    StreamingPage out;
    for (const QqMusicItem& i : page(tab).items) out.rows.append(rowOf(tab, i));
    out.hasMore = mayLoadMore(tab);
    return out;
}

QCoro::Task<Outcome<StreamingPage>> QqMusicSearchController::fetchMore(int tab, quint64 list) {
    QqMusicClient* client = m_services && m_services->service() ? m_services->service()->client() : nullptr;
    if (!client) co_return Failure{OutcomeKind::NotConfigured};
    // One page a tab at a time: the one on its way redraws the tab when it lands.
    if (m_loadingMore.contains(tab)) co_return Failure{OutcomeKind::Cancelled};
    QPointer<QqMusicSearchController> self(this);
    const quint64 generation = m_generation;
    const QqMusicSearchPageData& p = page(tab);
    const int number = p.nextPage ? *p.nextPage : p.page + 1;
    const QString q = m_query;
    m_loadingMore.insert(tab);
    emit changed();
    Outcome<QqMusicSearchPageData> reply;
    switch (tab) {
    case song: reply = co_await client->searchSongs(q, number); break;
    case artist: reply = co_await client->searchArtists(q, number); break;
    case album: reply = co_await client->searchAlbums(q, number); break;
    case playlist: reply = co_await client->searchPlaylists(q, number); break;
    default: reply = co_await client->searchAudiobooks(q, number); break;
    }
    if (!self || generation != m_generation) co_return Failure{OutcomeKind::Cancelled};
    m_loadingMore.remove(tab);
    if (!reply) {
        qqSearchLog(u"a next page failed"_qs);
        m_moreFailed.insert(tab);
        emit changed();
        co_return reply.failure();
    }
    QqMusicSearchPageData& shown = pageRef(tab);
    const int kept = int(shown.items.size());
    const QqMusicListRules::Merged merged = QqMusicListRules::mergeBySearchKey(shown.items, reply.value().items);
    const int next = reply.value().nextPage ? *reply.value().nextPage : number + 1;
    shown.page = number;
    shown.pageSize = reply.value().pageSize;
    shown.totalCount = reply.value().totalCount;
    shown.cursor = reply.value().cursor;
    shown.nextPage = next;
    shown.hasMore = reply.value().hasMore && !reply.value().items.isEmpty() && number < next;
    shown.items = merged.items;
    rebuild();
    if (tab != m_selectedTab) co_return Failure{OutcomeKind::Cancelled};
    // The tab was left and shown again meanwhile: its list is drawn again with this page in it.
    if (list != m_list) {
        showSelected();
        co_return Failure{OutcomeKind::Cancelled};
    }
    // Repeated hits take their newer fields in place, so the view keeps its place.
    for (int at : merged.replaced) m_model->updateRow(at, rowOf(tab, shown.items.at(at)));
    StreamingPage out;
    for (qsizetype i = kept; i < shown.items.size(); ++i) out.rows.append(rowOf(tab, shown.items.at(i)));
    out.hasMore = mayLoadMore(tab);
    co_return out;
}

// ---- what is shown ------------------------------------------------------------------------

StreamingRow QqMusicSearchController::rowOf(int tab, const QqMusicItem& item) const {
    const QVariantMap map = QqMusicListRules::itemRow(item, m_localeName);
    StreamingRow row{map.value("key").toString(), item.title, map.value("secondary").toString(), map.value("cover").toString(),
                     map.value("qualityTag").toString(), false, map};
    if (tab == song) row.record = QqMusicRows::row(item, map).record;
    return row;
}

void QqMusicSearchController::showSelected() {
    const quint64 list = ++m_list;
    if (m_selectedTab == all) return m_model->setSource(nullptr);
    const int tab = m_selectedTab;
    m_model->setSource(std::make_unique<QqMusicPageSource>(
        20, [self = QPointer(this), tab, list](int index, QString) -> QCoro::Task<Outcome<StreamingPage>> {
            if (!self || list != self->m_list) return QqMusicPageSource::ready(Failure{OutcomeKind::Cancelled});
            // The first page is the hits the search (or an earlier visit) brought.
            if (index == 0) return QqMusicPageSource::ready(self->shownPage(tab));
            return self->fetchMore(tab, list);
        }));
    m_model->reload();
}

void QqMusicSearchController::rebuild() {
    QList<QqMusicSection*> sections;
    static const QList<std::pair<int, const char16_t*>> kinds{
        {song, u"单曲"}, {artist, u"艺人"}, {album, u"专辑"}, {playlist, u"歌单"}, {audiobook, u"听书"}};
    for (const auto& [tab, title] : kinds) {
        const QList<QqMusicItem>& items = page(tab).items;
        if (items.isEmpty()) continue;
        QList<StreamingRow> rows;
        for (const QqMusicItem& i : items.mid(0, 10)) rows.append(rowOf(tab, i));
        sections.append(new QqMusicSection({.id = QString::number(tab), .title = ui(QString::fromUtf16(title))},
                                           std::move(rows), m_marks, this));
    }
    m_sections.replace(std::move(sections));
    showSearchState();
    emit changed();
}

// ---- taps ---------------------------------------------------------------------------------

void QqMusicSearchController::activate(int tab, int index) {
    const QList<QqMusicItem>& items = page(tab).items;
    if (index < 0 || index >= items.size()) return;
    const QqMusicItem& item = items.at(index);
    if (tab == song) {
        if (item.isPlayable()) Async::startDetached(runPlay(item, index), "QQ Music search play");
        return;
    }
    // Opened from the hub the page has nowhere to take these.
    if (!m_opensPages) return;
    if (tab == artist) {
        const QqMusicArtist a = QqMusicPageRules::artistFromItem(item);
        return emit openRoute(QStringLiteral("QqMusicArtistDetailPage"),
                              {{"artist", QVariantMap{{"id", a.id}, {"name", a.name}, {"mid", a.mid},
                                                      {"artworkUrl", a.artworkUrl}, {"resourceId", a.resourceId}}},
                               {"initiallyFollowed", false}});
    }
    emit openRoute(QStringLiteral("QqMusicContentDetailPage"),
                   {{"item", item.raw.toVariantMap()},
                    {"detailKind", tab == playlist ? "playlist" : "album"},
                    {"initiallyCollected", false}});
}

QCoro::Task<> QqMusicSearchController::runPlay(QqMusicItem item, int at) {
    QqMusicDeviceControl* control = m_services && m_services->service() ? m_services->service()->deviceControl() : nullptr;
    if (!control) co_return;
    QPointer<QqMusicSearchController> self(this);
    // The songs page from the hit; the hit alone when it is not in that list.
    const QList<QqMusicItem> songs = m_results.songs.items;
    const bool inList = at >= 0 && at < songs.size() && songs.at(at).songIdentity() == item.songIdentity();
    const QqMusicDeviceControl::Reply reply =
        inList ? co_await control->playPlaylist(songs, at) : co_await control->playSingle(item);
    if (!self) co_return;
    const QJsonObject raw = reply && reply->ok() ? (*reply)->raw : QJsonObject();
    if (QqMusicValues::isSuccessCode(raw.value(u"code"))) co_return;
    const QString said = QqMusicValues::text(raw.value(u"message")).trimmed();
    emit toast(localizeUiError(UiTextContext::forLocale(QLocale(m_localeName)),
                               said.isEmpty() ? QStringLiteral("播放失败，请检查设备状态") : said));
}

void QqMusicSearchController::openSongSheet(int tab, int index) {
    const QList<QqMusicItem>& items = page(tab).items;
    if (tab != song || index < 0 || index >= items.size()) return;
    QqMusicScreens* screens = m_services && m_services->service() ? m_services->service()->screens() : nullptr;
    if (screens) screens->openSongSheet(items.at(index).raw.toVariantMap());
}
#include "moc_qq_music_search_controller.cpp"
