/*
 * Turns typed text into suggestions and submitted keywords into tabs of results held by a
 * StreamingListPage. start() has to run before typing can bring suggestions, since it creates
 * their timer. A submit stores the keyword and request id, gives each tab a new source and opens
 * the composite tab; pages then come through loadPage and fetchPage. Two counters void late
 * answers: m_serial guards suggestions, m_searchSerial guards result pages. Services are looked up
 * when needed, so without them searches fail and suggestions stay away.
 */
#include "features/kugou_music/presentation/kugou_search_page_controller.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/search_play_commands.h"
#include "domain/playback/playback_rules.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "platform/preferences_plugin.h"
#include "providers/music_provider.h"

#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "presentation/widgets/streaming/streaming_load_state.h"

namespace {
std::vector<std::unique_ptr<StreamingPageSource>> kugouSearchTabs() {
    std::vector<std::unique_ptr<StreamingPageSource>> tabs;
    // Each tab's list comes with its keyword (newLists); none before a search.
    for (int tab = KugouSearchPageRules::Composite; tab <= KugouSearchPageRules::Singers; ++tab) tabs.push_back(nullptr);
    return tabs;
}
}  // namespace

KugouSearchPageController::KugouSearchPageController(QObject* parent)
    : KugouSearchPageController(AppClock::forPages(), parent) {}

// Builds the list page with this controller as its host, then relays its signals. The tab loops
// here and below rely on Composite being the first tab and Singers the last.
KugouSearchPageController::KugouSearchPageController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock),
      m_page(new StreamingListPage(clock, *this, kugouSearchTabs(), this)),
      m_account(new KugouAccountCheck(this)) {
    m_page->setLocaleName(QStringLiteral("zh_CN"));
    // model() means another tab's rows after the change, so the model and the state read from it
    // are both announced.
    connect(m_page, &StreamingListPage::tabChanged, this, [this] {
        emit modelChanged();
        emit stateChanged();
    });
    connect(m_page, &StreamingListPage::said, this, &KugouSearchPageController::hint);
    connect(m_page, &StreamingListPage::signInAsked, this, [this] { emit openRoute(QStringLiteral("KugouLoginPage"), {}); });
    // All tabs are wired, not just the shown one: the connections stay put when the tab changes,
    // and stateChanged also fires for hidden tabs.
    for (int tab = Rules::Composite; tab <= Rules::Singers; ++tab) {
        StreamingRowModel* rows = m_page->rowsOf(tab);
        connect(rows, &StreamingRowModel::countChanged, this, &KugouSearchPageController::stateChanged);
        connect(rows, &StreamingRowModel::pagingChanged, this, &KugouSearchPageController::stateChanged);
        connect(rows->state(), &StreamingLoadState::changed, this, &KugouSearchPageController::stateChanged);
        // Retry on the failed state hides the suggestions as a new search does.
        connect(rows->state(), &StreamingLoadState::retryRequested, this, [this] { setState([this] { m_showHints = false; }); });
    }
}

KugouSearchPageController::~KugouSearchPageController() = default;

StreamingRowModel* KugouSearchPageController::model() const { return m_page->rows(); }

StreamingRowModel* KugouSearchPageController::modelOf(int tab) const { return m_page->rowsOf(tab); }

StreamingPlayFeedback* KugouSearchPageController::feedback() const { return m_page->feedback(); }

QString KugouSearchPageController::localeName() const { return m_page->localeName(); }

void KugouSearchPageController::setLocaleName(const QString& name) {
    if (name.isEmpty() || name == m_page->localeName()) return;
    m_page->setLocaleName(name);
    emit stateChanged();
}

bool KugouSearchPageController::hasMore() const { return model()->hasMore(); }

// Picks one message by rank: a failure or signed-out state of the whole list, then the words of a
// failed reload over kept rows, then a failed next page.
QString KugouSearchPageController::errorText() const {
    const StreamingLoadState* state = model()->state();
    if (state->failed() || state->signedOut()) return state->message();
    return barText().isEmpty() ? model()->moreFailure() : barText();
}

QString KugouSearchPageController::barText() const {
    // A pull that failed keeps the rows under its words; a failed next page is the footer's.
    return model()->state()->reloadFailure();
}

// Pieces given here win: start() fills in only those still unset, so the call belongs before it.
void KugouSearchPageController::useRootPieces(PreferencesPlugin* preferences, KeepQueuePlay keepQueuePlay) {
    m_preferences = preferences;
    m_keepQueuePlay = std::move(keepQueuePlay);
}

KugouMineServices* KugouSearchPageController::services() const { return m_services; }

MusicProvider* KugouSearchPageController::music() const { return m_music; }

// Passes the new auth service on to the account check, or null when the services go away, so
// m_account does not keep using the old one.
void KugouSearchPageController::setServices(KugouMineServices* services) {
    if (m_services == services) return;
    m_services = services;
    m_account->useAuth(services ? services->links().auth : nullptr);
    emit changed();
}

void KugouSearchPageController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    m_music = music;
    KugouListMarks::follow(*m_page, music, this);
    emit changed();
}

// Runs the change at once and then emits one stateChanged, so several fields move together and
// callers may capture locals by reference.
void KugouSearchPageController::setState(const std::function<void()>& change) {
    change();
    emit stateChanged();
}

// Prepares the page: borrow the root pieces, create the suggestion timer, load the history and
// report the exposure. A second call keeps the timer and the pieces but reads the history and
// reports again.
void KugouSearchPageController::start() {
    const KugouMineServices::RootPieces root = m_services ? m_services->rootPieces() : KugouMineServices::RootPieces{};
    if (!m_preferences) m_preferences = root.preferences;
    if (!m_keepQueuePlay && root.searchPlay)
        m_keepQueuePlay = [play = root.searchPlay](QJsonObject item, QString requestId, QString source) {
            return play->playSearchSongKeepingQueue(std::move(item), std::move(requestId), std::move(source));
        };
    if (!m_hintTimer) {
        m_hintTimer = m_clock.createTimer(this);
        m_hintTimer->setSingleShot(true);
        // The timer reads m_pendingHint when it fires, so the last text typed is the one asked
        // for.
        connect(m_hintTimer.get(), &ClockTimer::timeout, this,
                [this] { Async::startDetached(runHints(m_pendingHint), "kugou search tips"); });
    }
    if (m_preferences) {
        m_history = Rules::readHistory(m_preferences->value(Rules::kHistoryKey).toString());
        emit historyChanged();
    }
    if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr)
        KugouBiReportService::fireAndForget(bi->reportPageExposure(KugouBiPage::search));
}

// Voids suggestions and result pages together: runHints compares the returned m_serial after its
// await, loadPage compares m_searchSerial.
quint64 KugouSearchPageController::bumpSerial() {
    ++m_serial;
    ++m_searchSerial;
    // The requests that owned the tabs' loads are void now.
    for (int tab = Rules::Composite; tab <= Rules::Singers; ++tab) m_page->rowsOf(tab)->cancel();
    return m_serial;
}

// Stopping the timer covers a delay still running; the bump covers a request already sent.
void KugouSearchPageController::cancelHints() {
    if (m_hintTimer) m_hintTimer->stop();
    bumpSerial();
}

// Sorts the field's text into three cases: blank returns to the state before a search, text unlike
// the keyword (or with no rows to show) waits for suggestions, and the keyword itself brings its
// results back into view by hiding the suggestions.
void KugouSearchPageController::inputChanged(const QString& text) {
    if (m_fieldText != text) {
        m_fieldText = text;
        emit fieldTextChanged();
    }
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        cancelHints();
        setState([this] {
            m_keyword.clear();
            m_hasSearched = false;
            m_showHints = false;
            m_hints.clear();
        });
        // Sources are taken away so that no tab can load for the cleared keyword.
        for (int tab = Rules::Composite; tab <= Rules::Singers; ++tab) m_page->rowsOf(tab)->setSource(nullptr);
        return;
    }
    if (t != m_keyword || model()->rowCount() == 0) {
        m_pendingHint = t;
        // Each change restarts the delay, so suggestions are asked for only once typing pauses.
        if (m_hintTimer) m_hintTimer->start(Rules::kHintDelayMs);
        return;
    }
    // A request already sent is not voided here; runHints drops its answer because the field no
    // longer holds that text or holds the keyword.
    if (m_hintTimer) m_hintTimer->stop();
    setState([this] {
        m_showHints = false;
        m_hints.clear();
    });
}

void KugouSearchPageController::clearInput() {
    emit fieldTextAsked(QString());
    inputChanged(QString());
    emit focusFieldAsked();
}

QCoro::Task<> KugouSearchPageController::runHints(QString text) {
    QPointer<KugouSearchPageController> self(this);
    const QString t = text.trimmed();
    KugouCatalogueService* catalogue = m_services ? m_services->links().catalogue : nullptr;
    if (t.isEmpty() || !catalogue) co_return;
    // This also cancels result loads, as a new suggestion request takes over from them.
    const quint64 serial = bumpSerial();
    const auto tips = co_await catalogue->fetchSearchTips(t);
    if (!self) co_return;
    if (serial != m_serial) {
        qCInfo(lcUi).noquote() << QStringLiteral("[KugouSearch] dropped older suggestions");
        co_return;
    }
    // The newest answer can still be unwanted: the field may have been edited while the next delay
    // runs, or the text may be the keyword already searched for.
    if (m_fieldText.trimmed() != t || t == m_keyword) co_return;
    setState([&] {
        // A failed or empty answer offers the typed text itself.
        m_hints = tips && !tips->isEmpty() ? *tips : QStringList{t};
        m_showHints = true;
    });
}

QVariantList KugouSearchPageController::highlightSpans(const QString& suggestion) const {
    return Rules::highlightSpans(suggestion, m_fieldText);
}

void KugouSearchPageController::submitField() { submit(m_fieldText, KugouBiElement::search); }

void KugouSearchPageController::submitHint(int index) {
    if (index >= 0 && index < m_hints.size()) submit(m_hints.at(index), KugouBiElement::sug);
}

void KugouSearchPageController::submitHistory(int index) {
    if (index >= 0 && index < m_history.size()) submit(m_history.at(index), KugouBiElement::searchHistory);
}

int KugouSearchPageController::keywordMax() const { return Rules::kKeywordMax; }

// Starts a new search. The order matters: cancelHints voids the old requests, the keyword and
// request id are stored before newLists because each source copies them, and setTab comes last so
// that the load runs on a new source.
void KugouSearchPageController::submit(const QString& text, const KugouBiElement& element) {
    // Copied first: text can refer to an entry of m_hints or m_history, and both lists change
    // further down.
    const QString k = Rules::cleanKeyword(text);
    emit keyboardDismissAsked();
    cancelHints();
    if (k.isEmpty()) {
        setState([this] {
            m_keyword.clear();
            m_hasSearched = false;
            m_showHints = false;
        });
        for (int tab = Rules::Composite; tab <= Rules::Singers; ++tab) m_page->rowsOf(tab)->setSource(nullptr);
        return;
    }
    if (m_fieldText.trimmed() != k) {
        m_fieldText = k;
        emit fieldTextChanged();
        emit fieldTextAsked(k);
    }
    reportClick(KugouBiPage::search, element);
    KugouMusicHomeService* home = m_services ? m_services->links().home : nullptr;
    m_requestId = home ? home->createSearchRequestId() : QString();
    setState([&] {
        m_keyword = k;
        m_hasSearched = true;
        m_showHints = false;
        m_hints.clear();
    });
    saveHistory(k);
    newLists();
    // The composite tab of the new keyword, from its first page.
    ++m_serial;
    m_page->setTab(Rules::Composite);
}

void KugouSearchPageController::saveHistory(const QString& keyword) {
    if (keyword.trimmed().isEmpty()) return;
    m_history = Rules::withKeyword(m_history, keyword);
    emit historyChanged();
    if (m_preferences) m_preferences->setValue(Rules::kHistoryKey, m_history.join(Rules::kHistorySeparator));
}

void KugouSearchPageController::clearHistory() {
    m_history.clear();
    emit historyChanged();
    if (m_preferences) m_preferences->remove(Rules::kHistoryKey);
}

void KugouSearchPageController::selectTab(int tab) {
    // The range test also covers openMoreTab, whose tab comes from a kind string.
    if (tab < Rules::Composite || tab > Rules::Singers) return;
    emit keyboardDismissAsked();
    if (m_keyword.trimmed().isEmpty()) return;
    if (tab == m_page->tab()) return reloadShown();
    reportClick(KugouBiPage::searchResult, Rules::elementOfTab(Rules::Tab(tab)));
    // Only m_serial moves: raising m_searchSerial too would void pages that other tabs are still
    // loading.
    ++m_serial;  // suggestions still on their way are void
    setState([&] { m_showHints = false; });
    // A tab that loaded keeps its rows and its footer's Retry; one never loaded, or that failed, loads now.
    m_page->setTab(tab);
}

void KugouSearchPageController::openMoreTab(const QString& kind) { selectTab(Rules::tabOfKind(kind)); }

void KugouSearchPageController::refresh() { reloadShown(); }

void KugouSearchPageController::retry() { reloadShown(); }

void KugouSearchPageController::loadMore() {
    if (!m_keyword.trimmed().isEmpty()) m_page->loadMore();
}

// Gives every tab a source tied to this search. Keyword and request id are copied into it, so
// later pages keep asking for the search they belong to. Raising m_searchSerial first makes pages
// of the replaced sources count as old.
void KugouSearchPageController::newLists() {
    ++m_searchSerial;
    for (int tab = Rules::Composite; tab <= Rules::Singers; ++tab) {
        StreamingRowModel* rows = m_page->rowsOf(tab);
        rows->setSource(std::make_unique<KugouListSource>(
            Rules::kPageSize, [this, self = QPointer<KugouSearchPageController>(this), tab = Rules::Tab(tab), keyword = m_keyword,
                               requestId = m_requestId](int index) -> QCoro::Task<Outcome<StreamingPage>> {
                // The lambda is a plain function that returns a task: loadPage takes the captures
                // as its own parameters, so they live in the coroutine's frame even if the source
                // is replaced during the load.
                if (!self) return readyPage(Failure{OutcomeKind::Cancelled});
                return loadPage(tab, index, keyword, requestId);
            }));
        rows->state()->setEmptyText(emptyText());
    }
}

void KugouSearchPageController::reloadShown() {
    if (m_keyword.trimmed().isEmpty()) return;
    // The newest request owns the flags: suggestions still on their way are void.
    ++m_serial;
    setState([this] { m_showHints = false; });
    if (!model()->source()) newLists();
    model()->reload();
}

QCoro::Task<Outcome<StreamingPage>> KugouSearchPageController::readyPage(Outcome<StreamingPage> outcome) {
    co_return outcome;
}

// Loads one page and turns it into rows for the list page. A page that comes back after a newer
// search is answered as Cancelled, so its rows and its failure both stay out of the new results.
QCoro::Task<Outcome<StreamingPage>> KugouSearchPageController::loadPage(Rules::Tab tab, int index, QString keyword,
                                                                        QString requestId) {
    QPointer<KugouSearchPageController> self(this);
    const quint64 serial = m_searchSerial;
    // The list counts from 0 and the services from 1: index 0 asks for page 1.
    const int page = index + 1;
    const auto answer = co_await fetchPage(tab, page, keyword, requestId);
    if (!self) co_return Failure{OutcomeKind::Cancelled};
    if (serial != m_searchSerial) {
        qCInfo(lcUi).noquote() << QStringLiteral("[KugouSearch] dropped an older answer: tab=") + Rules::logTabName(tab) +
                                      QStringLiteral(", page=") + QString::number(page);
        co_return Failure{OutcomeKind::Cancelled};
    }
    if (!answer) {
        qCInfo(lcUi).noquote() << QStringLiteral("[KugouSearch] search failed: tab=") + Rules::logTabName(tab) +
                                      QStringLiteral(", page=") + QString::number(page);
        co_return answer.failure();
    }
    // For the log: rows already there when this page is added. With 20 shown, a second page of 20
    // logs 20 before and 40 after; a first page replaces the rows and counts from 0.
    const int before = index > 0 ? m_page->rowsOf(tab)->rowCount() : 0;
    qCInfo(lcUi).noquote() << Rules::logLine({tab, keyword, requestId, page, answer->rawReturned, answer->total,
                                              answer->hasMore, before, answer->rows, int(before + answer->rows.size())});
    StreamingPage out;
    out.rows = answer->rows;
    // An empty page ends the list whatever the answer claims, or the list could go on asking for
    // more without gaining a row.
    out.hasMore = answer->hasMore && !answer->rows.isEmpty();
    // Reported for a first page, not for the pages after it; a reload or another tab's first load
    // reports again.
    if (index == 0)
        if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr) {
            KugouBiReportService::fireAndForget(bi->reportPageExposure(KugouBiPage::searchResult));
            KugouBiReportService::fireAndForget(
                bi->reportSearch(keyword, requestId, Rules::resultIds(answer->rows), Rules::urlPath(tab)));
        }
    co_return out;
}

// Fetches and converts one page without changing the controller's state. The composite tab joins
// two answers and ignores page; it returns before the hasMore step, so its total and counts keep
// their defaults. The other tabs ask one service each and work out hasMore at the end.
QCoro::Task<Outcome<KugouSearchPageController::PageAnswer>> KugouSearchPageController::fetchPage(
    Rules::Tab tab, int page, QString keyword, QString requestId) {
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    if (!links.home || !links.catalogue) co_return Failure{OutcomeKind::NotConfigured};
    using Kind = KugouSearchService::Kind;
    PageAnswer out;
    if (tab == Rules::Composite) {
        QPointer<KugouSearchPageController> self(this);
        const auto composite = co_await links.catalogue->fetchSearchComposite(keyword, requestId);
        if (!composite) co_return composite.failure();
        // The app may have ended its services while the answer was on its way.
        if (!self || !m_services) co_return Failure{OutcomeKind::Cancelled};
        // The singers are a part of their own: without them the tab still shows.
        const auto singers = co_await m_services->links().home->fetchSearch(Kind::Singers, keyword, Rules::kPageSize, 1,
                                                                            requestId);
        QList<StreamingRow> songs, albums, playlists, singerRows;
        for (const KugouPlaylistSongDto& s : composite->songs) songs.append(Rules::songRow(s));
        for (const QJsonObject& a : composite->albums) albums.append(Rules::albumRow(a));
        for (const KugouSearchPlaylistDto& p : composite->playlists) playlists.append(Rules::playlistRow(p));
        if (singers)
            for (const QJsonObject& s : singers->items) singerRows.append(Rules::singerRow(s));
        Rules::appendSection(out.rows, QStringLiteral("song"), QStringLiteral("查看更多歌曲"), songs);
        Rules::appendSection(out.rows, QStringLiteral("album"), QStringLiteral("查看更多专辑"), albums);
        Rules::appendSection(out.rows, QStringLiteral("playlist"), QStringLiteral("查看更多歌单"), playlists);
        Rules::appendSection(out.rows, QStringLiteral("singer"), QStringLiteral("查看更多歌手"), singerRows);
        co_return out;
    }
    if (tab == Rules::Playlists) {
        const auto found = co_await links.catalogue->fetchSearchPlaylists(keyword, page, requestId);
        if (!found) co_return found.failure();
        for (const KugouSearchPlaylistDto& p : found->items) out.rows.append(Rules::playlistRow(p));
        out.total = found->total;
        out.rawReturned = found->rawCount;
    } else {
        const Kind kind = tab == Rules::Songs ? Kind::Songs : tab == Rules::Albums ? Kind::Albums : Kind::Singers;
        const auto found = co_await links.home->fetchSearch(kind, keyword, Rules::kPageSize, page, requestId);
        if (!found) co_return found.failure();
        if (kind == Kind::Songs)
            for (const KugouPlaylistSongDto& s : found->songRecords) out.rows.append(Rules::songRow(s, true));
        else
            for (const QJsonObject& item : found->items)
                out.rows.append(kind == Kind::Albums ? Rules::albumRow(item) : Rules::singerRow(item));
        out.total = found->total;
        out.rawReturned = found->rawCount;
    }
    // Uses the answer's raw count rather than the number of rows built above, so the two may
    // differ without affecting this test.
    out.hasMore = Rules::hasMore(page, out.total, out.rawReturned);
    co_return out;
}

// Sends and forgets: no result is waited for, and without a report service nothing is sent.
void KugouSearchPageController::reportClick(const KugouBiPage& page, const KugouBiElement& element) const {
    if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr)
        KugouBiReportService::fireAndForget(bi->reportPageClick(page, element));
}

#include "moc_kugou_search_page_controller.cpp"
