/*
 * Runs a QQ Music search and shows its hits as sections on the all tab and as a paged list for
 * each kind. submit() empties the old results and starts runSearch(), whose reply fills m_results.
 * Each list takes its first page from there through shownPage() and later ones through
 * fetchMore(), which merges them into the same m_results. rebuild() derives the sections and the
 * load state from that data, so it has to follow a change to it. m_generation rises with a new
 * search, a cleared field, a close or a change of player, which makes awaited searches and pages
 * void.
 */
#include "features/qq_music/presentation/qq_music_search_controller.h"
#include "presentation/widgets/app_clock.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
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
#include "core/async/clock.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "platform/preferences_plugin.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>
#include <QTimer>

namespace {
const QString kSearchTag = QStringLiteral("[QqMusicSearch] ");
void qqSearchLog(const QString& line) { qCInfo(lcUi).noquote() << kSearchTag + line; }
// page() returns a reference, so the empty page it gives for the all tab has to outlive the call.
const QqMusicSearchPageData kNoPage;
}  // namespace

QqMusicSearchController::QqMusicSearchController(QObject* parent)
    : QqMusicSearchController(AppClock::forPages(), parent) {}

QqMusicSearchController::QqMusicSearchController(Clock& clock, QObject* parent)
    : QObject(parent), m_searchState(new StreamingLoadState(this)), m_marks(new RegistryRowMarks(this)) {
    // Retry on a failed search searches the same words again.
    connect(m_searchState, &StreamingLoadState::retryRequested, this, [this] { submit(m_query); });
    std::vector<std::unique_ptr<StreamingPageSource>> sources;
    // The list page has no all tab: its tabs count from `song`, so a tab here is `tab - song`
    // there and the song tab is its tab 0.
    for (int tab = song; tab < kTabCount; ++tab) sources.push_back(makeSource(tab));
    // The lists ask for their next page 240 px before their end, through scrolled().
    m_page = new StreamingListPage(clock, *this, std::move(sources), this);
    m_page->setLocaleName(m_localeName);
    m_page->useMarks(m_marks);
    connect(m_page, &StreamingListPage::said, this, &QqMusicSearchController::toast);
    connect(m_page, &StreamingListPage::tabChanged, this, &QqMusicSearchController::changed);
    for (int tab = song; tab < kTabCount; ++tab)
        connect(rowsOf(tab), &StreamingRowModel::pagingChanged, this, &QqMusicSearchController::changed);
}

// The source holds no hits of its own; it reads the controller at each call. The QPointer covers a
// call that comes after the controller is gone, which then answers Cancelled.
std::unique_ptr<StreamingPageSource> QqMusicSearchController::makeSource(int tab) {
    return std::make_unique<QqMusicPageSource>(
        20, [self = QPointer(this), tab](int index, QString) -> QCoro::Task<Outcome<StreamingPage>> {
            if (!self) return QqMusicPageSource::ready(Failure{OutcomeKind::Cancelled});
            // The first page is the hits the search brought.
            if (index == 0) return QqMusicPageSource::ready(self->shownPage(tab));
            // The index is not passed on: fetchMore() works out the page number from what
            // m_results holds for the tab.
            return self->fetchMore(tab);
        });
}

QqMusicSearchController::~QqMusicSearchController() = default;

void QqMusicSearchController::setServices(QqMusicPageServices* services) {
    if (m_services == services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    // The page's own pending play marks its hit; the player's report ends it.
    QqMusicRows::followPlayer(*m_marks, services, false);
    QqMusicRows::sharePendingPlay(*m_page, services);
    if (m_services) {
        // Another player's answers are not this search's.
        connect(m_services, &QqMusicPageServices::playerChanged, this, [this] {
            ++m_generation;
            m_searching = false;
            // The query and the hits already shown stay. Only what is on its way is dropped: the
            // search by the raised generation, the lists' paging by cancel().
            for (int tab = song; tab < kTabCount; ++tab) rowsOf(tab)->cancel();
            rebuild();
        });
    }
    emit servicesChanged();
}

void QqMusicSearchController::setLocaleName(const QString& name) {
    if (name.isEmpty() || name == m_localeName) return;
    m_localeName = name;
    m_page->setLocaleName(name);
    // Section titles and quality tags are put into words while the sections are built, so another
    // locale needs them built again.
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

// The order of the checks matters, as several can hold at once: during a search the results are
// empty too, so "searching" has to come before "empty". The last check depends on the tab: with
// three songs and no albums the all tab gives "results" and the album tab "empty".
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

// Carries state() over to the load state. m_searchError may be dereferenced in the "error" case
// because state() gives that word only while it is set.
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

// The all tab comes first, then the kinds in the same order as in rebuild(). The Chinese words are
// the source texts ui() looks up.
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

// Only for the five kinds. Another tab would give the constant kNoPage, and writing to a const
// object is undefined behaviour.
QqMusicSearchPageData& QqMusicSearchController::pageRef(int tab) { return const_cast<QqMusicSearchPageData&>(page(tab)); }

// ---- landing ------------------------------------------------------------------------------

void QqMusicSearchController::start() {
    // setServices() has to come first: a start without services still counts as the one start,
    // leaving the history unread and the hot words unasked.
    if (m_started) return;
    m_started = true;
    // A stored list longer than the limit is cut to its first entries, which are the newest as
    // submit() writes them.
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
    // Only the controller's life is checked, not m_generation: the hot words belong to no query,
    // so a search begun meanwhile doesn't void them.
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
    // Both callers also raise m_generation, or a reply to the former query could fill the emptied
    // results again.
    m_results = {};
    m_selectedTab = all;
    m_searchError.reset();
    // Every tab starts a new list; the song tab stays the list page's, for the all tab's song hits.
    for (int tab = song; tab < kTabCount; ++tab) rowsOf(tab)->setSource(makeSource(tab));
    m_page->setTab(song - song);
}

void QqMusicSearchController::submit(const QString& text) {
    // On a retry `text` is m_query itself; q is a string of its own, so the steps below can change
    // m_query freely.
    const QString q = text.trimmed();
    if (q.isEmpty()) return;
    // Should the field answer with inputChanged(), that returns at once, as q is not blank.
    emit fieldTextChanged(q);
    ++m_generation;
    resetResults();
    m_query = q;
    m_searching = true;
    // The newest query goes first and is not repeated: with {b, a, c} stored, a search for a gives
    // {a, b, c}. The comparison is exact, so words differing in case are kept as two entries. Past
    // the limit the oldest falls off.
    QStringList next{q};
    for (const QString& h : std::as_const(m_history))
        if (h != q) next.append(h);
    m_history = next.mid(0, kHistoryLimit);
    if (PreferencesPlugin* store = m_services ? m_services->preferenceStore() : nullptr)
        store->setValue(kHistoryKey, m_history);
    // Shows the searching state before runSearch() begins, which without a client goes straight on
    // to the error.
    rebuild();
    emit listReset();
    Async::startDetached(runSearch(q), "QQ Music search");
}

QCoro::Task<> QqMusicSearchController::runSearch(QString q) {
    QqMusicClient* client = m_services && m_services->service() ? m_services->service()->client() : nullptr;
    QPointer<QqMusicSearchController> self(this);
    // Taken before the first co_await, so it is the number submit() has just raised for this
    // search.
    const quint64 generation = m_generation;
    if (!client) {
        m_searching = false;
        m_searchError = Failure{OutcomeKind::Failed, QStringLiteral("QQ音乐搜索失败")};
        co_return rebuild();
    }
    const Outcome<QqMusicSearchData> reply = co_await client->search(q);
    // If a search for a is number 1 and one for b number 2, a's reply finds 1 against 2 and is
    // dropped, whichever of them arrives first.
    if (!self || generation != m_generation) co_return;
    // A failure leaves m_results as resetResults() left it, empty, so no hits of the former query
    // stand beside the error.
    if (reply) m_results = reply.value();
    else m_searchError = reply.failure();
    // Has to be cleared before rebuild(): state() asks for it ahead of the error and the results.
    m_searching = false;
    qqSearchLog(reply ? u"results for a query"_qs : u"search failed"_qs);
    // Each tab's first page is its share of the hits.
    if (reply)
        for (int tab = song; tab < kTabCount; ++tab) rowsOf(tab)->reload();
    rebuild();
}

void QqMusicSearchController::inputChanged(const QString& text) {
    // Only an emptied field counts: other typing leaves the shown results alone until submit(),
    // and without a query the landing already shows. The history is kept.
    if (!text.trimmed().isEmpty() || m_query.isEmpty()) return;
    ++m_generation;
    resetResults();
    m_query.clear();
    m_searching = false;
    rebuild();
}

// Late searches and pages find an older number and end without touching the results.
void QqMusicSearchController::close() { ++m_generation; }

void QqMusicSearchController::selectTab(int tab) {
    if (tab < 0 || tab >= kTabCount || tab == m_selectedTab) return;
    m_selectedTab = tab;
    // The all tab's song hits play from the song tab's list.
    m_page->setTab((tab == all ? song : tab) - song);
    // Needed though the hits are the same, as state() and the load state depend on the selected
    // tab.
    rebuild();
    emit listReset();
    // A list too short to scroll still pages on, once it is laid out (the view reports it).
}

// ---- paging -------------------------------------------------------------------------------

void QqMusicSearchController::scrolled(double contentY, double contentHeight, double viewHeight) {
    if (m_selectedTab == all || m_searching) return;
    // With a content height of 2000, a view of 700 and an offset of 1100, 200 px remain and the
    // next page is asked for. A list of 300 in the same view would give -400, which is raised to 0
    // and so asks too.
    const double remaining = std::max(0.0, contentHeight - viewHeight - contentY);
    // A failed page waits for its retry.
    if (remaining <= kLoadMoreDistance && mayLoadMore(m_selectedTab)) m_page->loadMore();
}

void QqMusicSearchController::retryMore() {
    // On the all tab the list page stands on the song tab, so a retry there would page a list that
    // isn't shown.
    if (m_selectedTab != all) m_page->retryMore();
}

bool QqMusicSearchController::mayLoadMore(int tab) const {
    const QqMusicSearchPageData& p = page(tab);
    // The next page must have a higher number than the last one. After page 1 with no nextPage
    // given, 1 < 2 lets it go on; a nextPage of 1 gives 1 < 1 and stops, so the same page is not
    // asked for over and over.
    return tab != all && p.hasMore && p.page < (p.nextPage ? *p.nextPage : p.page + 1);
}

StreamingPage QqMusicSearchController::shownPage(int tab) const {
    StreamingPage out;
    // One row per hit in the same order, so a row's index is also the hit's index in m_results;
    // activate() and playRow() count on it.
    for (const QqMusicItem& i : page(tab).items) out.rows.append(rowOf(tab, i));
    out.hasMore = mayLoadMore(tab);
    return out;
}

QCoro::Task<Outcome<StreamingPage>> QqMusicSearchController::fetchMore(int tab) {
    QqMusicClient* client = m_services && m_services->service() ? m_services->service()->client() : nullptr;
    if (!client) co_return Failure{OutcomeKind::NotConfigured};
    QPointer<QqMusicSearchController> self(this);
    const quint64 generation = m_generation;
    // Used only up to the co_await. During the wait m_results may be replaced, so the page is
    // fetched again with pageRef() once the generation has been checked.
    const QqMusicSearchPageData& p = page(tab);
    const int number = p.nextPage ? *p.nextPage : p.page + 1;
    // A copy, as m_query may change while the request is out.
    const QString q = m_query;
    Outcome<QqMusicSearchPageData> reply;
    switch (tab) {
    case song: reply = co_await client->searchSongs(q, number); break;
    case artist: reply = co_await client->searchArtists(q, number); break;
    case album: reply = co_await client->searchAlbums(q, number); break;
    case playlist: reply = co_await client->searchPlaylists(q, number); break;
    default: reply = co_await client->searchAudiobooks(q, number); break;
    }
    if (!self || generation != m_generation) co_return Failure{OutcomeKind::Cancelled};
    if (!reply) {
        qqSearchLog(u"a next page failed"_qs);
        co_return reply.failure();
    }
    QqMusicSearchPageData& shown = pageRef(tab);
    // The rest counts on the merge leaving known hits in their places and adding new ones behind
    // them. With 20 shown and a reply of 20 of which 3 are known, 37 remain: 3 rows are updated in
    // place and rows 20 to 36 are returned as the new page.
    const int kept = int(shown.items.size());
    const QqMusicListRules::Merged merged = QqMusicListRules::mergeBySearchKey(shown.items, reply.value().items);
    const int next = reply.value().nextPage ? *reply.value().nextPage : number + 1;
    shown.page = number;
    shown.pageSize = reply.value().pageSize;
    shown.totalCount = reply.value().totalCount;
    shown.cursor = reply.value().cursor;
    shown.nextPage = next;
    // All three must hold: an empty page ends the list even if the player reports more, and so
    // does a next number that doesn't rise.
    shown.hasMore = reply.value().hasMore && !reply.value().items.isEmpty() && number < next;
    shown.items = merged.items;
    // The all tab's sections show the first hits of each kind, and a repeated hit may be one of
    // those.
    rebuild();
    // Repeated hits take their newer fields in place, so the view keeps its place.
    for (int at : merged.replaced) rowsOf(tab)->updateRow(at, rowOf(tab, shown.items.at(at)));
    StreamingPage out;
    for (qsizetype i = kept; i < shown.items.size(); ++i) out.rows.append(rowOf(tab, shown.items.at(i)));
    out.hasMore = mayLoadMore(tab);
    co_return out;
}

// ---- what is shown ------------------------------------------------------------------------

StreamingRow QqMusicSearchController::rowOf(int tab, const QqMusicItem& item) const {
    // Every tab's hit is known by its key; only a song's names the song the player's is matched to.
    StreamingRow row = QqMusicRows::songRow(item, item.isPlayable(), m_localeName);
    // Replaces the id of songRow(), which is empty for a hit that can't be played.
    row.id = QqMusicListRules::detailItemKey(item);
    if (tab != song) {
        auto record = row.record.value<QqMusicRowRecord>();
        // songRow() copies the song's id and mid from an item of any kind, so they are taken out
        // again here.
        record.songId.clear();
        record.songMid.clear();
        row.record = QVariant::fromValue(record);
    }
    return row;
}

void QqMusicSearchController::rebuild() {
    QList<QqMusicSection*> sections;
    static const QList<std::pair<int, const char16_t*>> kinds{
        {song, u"单曲"}, {artist, u"艺人"}, {album, u"专辑"}, {playlist, u"歌单"}, {audiobook, u"听书"}};
    for (const auto& [tab, title] : kinds) {
        const QList<QqMusicItem>& items = page(tab).items;
        // A kind without hits gets no section, so a section's position doesn't tell its kind; its
        // id, the tab number, does.
        if (items.isEmpty()) continue;
        QList<StreamingRow> rows;
        // At most the first ten, counted from the start of the kind's hits, so an index in the
        // section is valid for the whole list as well.
        for (const QqMusicItem& i : items.mid(0, 10)) rows.append(rowOf(tab, i));
        sections.append(new QqMusicSection({.id = QString::number(tab), .title = ui(QString::fromUtf16(title))},
                                           std::move(rows), m_marks, this));
    }
    m_sections.replace(std::move(sections));
    // Comes before the signal, so that whoever reads on `changed` finds the sections and the load
    // state in step.
    showSearchState();
    emit changed();
}

// ---- taps ---------------------------------------------------------------------------------

void QqMusicSearchController::activate(int tab, int index) {
    const QList<QqMusicItem>& items = page(tab).items;
    // `tab` is the kind of the hit. For the all tab page() is empty, so any index ends here.
    if (index < 0 || index >= items.size()) return;
    const QqMusicItem& item = items.at(index);
    if (tab == song) {
        // The song tab's list is the list page's whichever tab shows (the all tab shows its first hits).
        if (item.isPlayable()) m_page->play(index);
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
    // Albums and audiobooks both open as "album"; only a playlist has a kind of its own here.
    emit openRoute(QStringLiteral("QqMusicContentDetailPage"),
                   {{"item", item.raw.toVariantMap()},
                    {"detailKind", tab == playlist ? "playlist" : "album"},
                    {"initiallyCollected", false}});
}

QCoro::Task<Outcome<>> QqMusicSearchController::checkSignIn() { return QqMusicRows::checkSignIn(m_services); }

// The hits can't be played as a whole; a play starts from one song, through playRow().
QCoro::Task<Outcome<>> QqMusicSearchController::playList() { co_return Failure{OutcomeKind::Unsupported, {}}; }

QCoro::Task<Outcome<>> QqMusicSearchController::playRow(StreamingRow, int at) {
    QqMusicDeviceControl* control = m_services && m_services->service() ? m_services->service()->deviceControl() : nullptr;
    // A copy, so a new search or a further page during the wait doesn't change the list being
    // played. `at` fits it because the song rows keep the order of these hits.
    const QList<QqMusicItem> songs = m_results.songs.items;
    if (!control || at < 0 || at >= songs.size()) co_return Failure{OutcomeKind::NotConnected, {}};
    QPointer<QqMusicSearchController> self(this);
    // The songs page from the hit.
    const QqMusicDeviceControl::Reply reply = co_await control->playPlaylist(songs, at);
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}};
    co_return QqMusicListingRules::playAnswer(reply);
}

void QqMusicSearchController::openSongSheet(int tab, int index) {
    const QList<QqMusicItem>& items = page(tab).items;
    // Other kinds have no song sheet and are turned away before their index is used.
    if (tab != song || index < 0 || index >= items.size()) return;
    QqMusicScreens* screens = m_services && m_services->service() ? m_services->service()->screens() : nullptr;
    // The liked state is not passed, so it goes out as undefined.
    if (screens) screens->openSongSheet(items.at(index).raw.toVariantMap());
}
#include "moc_qq_music_search_controller.cpp"
