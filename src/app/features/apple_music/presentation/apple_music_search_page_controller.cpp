/*
 * Drives the Apple Music search page: the search state holds keyword, phase, domain and type,
 * while a list page holds the rows for each pair of domain and type. Submitting or selecting
 * changes the state first and then shows the matching tab, whose reads come back through the fetch
 * method and are turned into rows. What QML draws is derived from both sides on demand, and their
 * change signals are merged into one. Nothing can be searched until a screens object with clients
 * has been set, which builds the state once. Coroutines that touch the page after a wait check a
 * shared flag first.
 */
#include "features/apple_music/presentation/apple_music_search_page_controller.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/search_play_commands.h"
#include "features/apple_music/application/apple_music_search_state.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_details.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "features/apple_music/presentation/apple_music_page_song_actions.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include <QJsonObject>

using AmSearchType = AppleMusicSearchState::Type;
using AmSearchDomain = AppleMusicSearchState::Domain;

namespace {
void amSearchPageLog(const QString& line) { qCDebug(lcUi).noquote() << QStringLiteral("[AppleMusicSearchPage] ") + line; }

// The subtitle is carried twice, as it came and trimmed as the artist name: " Abba " stays so in
// the subtitle and becomes "Abba" for the artist.
AppleMusicQueueTrack amSearchQueueTrack(const AppleMusicItem& item) {
    AppleMusicQueueTrack t;
    t.id = item.id;
    t.type = item.type;
    t.title = item.title;
    t.subtitle = item.subtitle;
    t.artistName = item.subtitle.trimmed();
    t.artworkUrl = item.artworkUrl;
    t.targetUrl = item.url;
    t.playableSongId = item.playableSongId;
    t.playabilityKnown = item.playabilityKnown;
    t.hasPlayParameters = item.hasPlayParameters;
    t.isPlayable = item.isPlayable;
    return t;
}
}  // namespace

namespace {
// Tabs 0 to 5 are the catalogue's and 6 to 10 the library's, 11 in all. A type's enum value is its
// offset within its block, so library types must stay within 0 to 4.
constexpr int kAmSearchCatalogTabs = 6;
constexpr int kAmSearchTabs = kAmSearchCatalogTabs + 5;
}  // namespace

AppleMusicSearchPageController::AppleMusicSearchPageController(QObject* parent)
    : AppleMusicSearchPageController(AppClock::forPages(), parent) {}

AppleMusicSearchPageController::AppleMusicSearchPageController(Clock& clock, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_songActions(new AppleMusicSongActionsController(this)),
      m_rowSheet(std::make_unique<AppleMusicRowSheet>(*m_songActions)) {
    std::vector<std::unique_ptr<StreamingPageSource>> sources;
    // Every tab gets its own source, but all of them lead to the one fetch method, with the tab
    // number captured by value to tell them apart.
    for (int tab = 0; tab < kAmSearchTabs; ++tab)
        sources.push_back(std::make_unique<AppleMusicPageSource>([this, tab](int page) { return fetch(tab, page); }));
    m_list = new StreamingListPage(clock, *this, std::move(sources), this);
    for (int tab = 0; tab < kAmSearchTabs; ++tab) {
        StreamingRowModel* rows = m_list->rowsOf(tab);
        // The body shown depends on both the load state and the row count, so either one changing
        // must make QML read again.
        connect(rows->state(), &StreamingLoadState::changed, this, &AppleMusicSearchPageController::changed);
        connect(rows, &StreamingRowModel::countChanged, this, &AppleMusicSearchPageController::changed);
    }
    connect(m_list, &StreamingListPage::tabChanged, this, &AppleMusicSearchPageController::changed);
    // A play's failure, or a player signed out of Apple Music, said once on the page's snack bar.
    connect(m_list, &StreamingListPage::said, this, [this](const QString& text) { showSnack(false, text); });
}

AppleMusicSearchPageController::~AppleMusicSearchPageController() { *m_alive = false; }

void AppleMusicSearchPageController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    emit screensChanged();
    AppleMusicClients* clients = screens ? screens->clients() : nullptr;
    // The state is built only once, with the first screens that bring clients. Later screens
    // replace the pointer used for playing and lookups but leave the state and its keyword alone.
    if (!clients || m_state) return;
    AppleMusicListRoad::useMarks(*m_list, screens, this);
    m_state = std::make_unique<AppleMusicSearchState>(clients->client, m_clock, screens->store());
    // Both signals are connected before the state is started further down, so nothing it reports
    // while starting is missed.
    connect(m_state.get(), &AppleMusicSearchState::changed, this, &AppleMusicSearchPageController::changed);
    connect(m_state.get(), &AppleMusicSearchState::resultsReset, this, &AppleMusicSearchPageController::resetResults);
    m_actions = AppleMusicPageSongActions::attachedTo(
        *m_songActions, *clients, [this](const QString& route, const QVariantMap& properties) { emit openRoute(route, properties); });
    // The storefront is read when the sheet asks for the album, not now; it is the one stored when
    // the sheet was last opened from a row.
    m_songActions->setOptions({.albumOfSong = [this](AppleMusicQueueTrack track) {
        return songAlbum(std::move(track), m_sheetStorefront);
    }});
    // The task runs detached, so the page can draw at once and follows the state's signals as it
    // gets ready.
    Async::startDetached(m_state->initialize(), "apple music search start");
    emit changed();
}

void AppleMusicSearchPageController::setLocaleName(const QString& name) {
    if (m_list->localeName() == name) return;
    m_list->setLocaleName(name);
    emit changed();
}

// The fetch method undoes this mapping, so the two must change together: library type 2 becomes
// tab 6 + 2 = 8, and tab 8 gives back 8 - 6 = 2.
int AppleMusicSearchPageController::tabOf(AmSearchDomain domain, AmSearchType type) {
    return domain == AmSearchDomain::appleMusic ? int(type) : kAmSearchCatalogTabs + int(type);
}

StreamingRow AppleMusicSearchPageController::rowOf(const AppleMusicItem& item) {
    // The type is compared in lower case, so "Songs" and "songs" give the same kind of row.
    const QString type = item.type.toLower();
    AppleMusicRowRecord record;
    record.song = type == u"songs";
    record.round = type == u"artists";
    // Drawn apart, so the label goes through the UI text gate on its own.
    record.kindLabel = typeLabelOf(item.type);
    // An artist's row has no detail line, whatever subtitle the item carries.
    record.detail = record.round ? QString() : item.subtitle.trimmed();
    record.letter = coverTextOf(item.title);
    record.tint = coverColorOf(item.id).name();
    record.item = item;
    // Only songs carry a queue track, and the row sheet opens on that track alone.
    if (record.song) record.queued = amSearchQueueTrack(item);
    // A song is known by the song the player plays; nothing else is ever marked.
    return {.id = record.song ? item.resolvedSongId() : item.type + u':' + item.id,
            .title = item.title,
            .subtitle = subtitleOf(item),
            .cover = AppleMusicCardRules::artworkSource(item.artworkUrl),
            .record = QVariant::fromValue(record)};
}

// Reads one page for one tab and turns the matching items into rows. The two checks before the
// read end it without a request, and their failure kinds differ so that a missing connection and a
// missing setup can be told apart.
QCoro::Task<Outcome<StreamingPage>> AppleMusicSearchPageController::fetch(int tab, int page) {
    auto alive = m_alive;
    if (!m_state) co_return Failure{OutcomeKind::NotConnected, {}, 0};
    // Without a developer token the page shows only what to configure, and asks nothing.
    if (!m_state->configErrorMessage().isEmpty()) co_return Failure{OutcomeKind::NotConfigured, {}, 0};
    const AmSearchDomain domain = tab < kAmSearchCatalogTabs ? AmSearchDomain::appleMusic : AmSearchDomain::library;
    const auto type = AmSearchType(tab < kAmSearchCatalogTabs ? tab : tab - kAmSearchCatalogTabs);
    // The state is asked by domain and page, not by type: one result holds a list for each type,
    // and this tab picks out its own.
    const Outcome<AppleMusicSearchResult> read = co_await m_state->results(domain, page);
    // The flag is tested before the result, as even the failure branch belongs to a page that may
    // be gone.
    if (!*alive) co_return Failure{OutcomeKind::Cancelled, {}, 0};
    if (!read) {
        amSearchPageLog(QStringLiteral("search failed tab=%1 page=%2 error=%3")
                            .arg(tab).arg(page).arg(StreamingFailureText::keyFor(read.kind())));
        co_return read.failure();
    }
    StreamingPage out;
    // This refers into the result above, which stays alive in the coroutine frame until the rows
    // are built.
    const QList<AppleMusicItem>& items = AppleMusicSearchState::listOf(*read, type);
    for (const AppleMusicItem& item : items) out.rows.append(rowOf(item));
    // The catalogue pages on while a type's page comes full; the library's matches come whole.
    out.hasMore = domain == AmSearchDomain::appleMusic && items.size() >= AppleMusicSearchState::kCatalogPage;
    co_return out;
}

void AppleMusicSearchPageController::resetResults() {
    // All 11 tabs are emptied, hidden ones too, so switching tabs cannot bring back rows of an
    // earlier search.
    for (int tab = 0; tab < kAmSearchTabs; ++tab) {
        StreamingRowModel* rows = m_list->rowsOf(tab);
        // Cancelling comes first, so a read under way is called off before its rows are emptied.
        rows->cancel();
        rows->clear();
    }
}

void AppleMusicSearchPageController::showTab() {
    // Before a search is committed there are no results to show, so a domain or type picked then
    // leaves the list's tab as it is.
    if (!m_state || m_state->phase() != AppleMusicSearchState::Phase::committed) return;
    m_list->setTab(tabOf(m_state->domain(), m_state->selectedType()));
}

// Returns a pointer into the model's rows, so use it at once and do not keep it across a wait or a
// reload. It is null whenever the page shows something other than results, even if the list still
// has rows.
const StreamingRow* AppleMusicSearchPageController::shownRow(int index) const {
    if (!m_state || body() != u"results") return nullptr;
    return m_list->rows()->rowAt(index);
}

// The order of the checks decides what is shown. Setup trouble hides everything else, and a failed
// load wins over rows: with 20 rows loaded and the state failed, the answer is "error", which also
// turns off taps and loading more.
QString AppleMusicSearchPageController::body() const {
    if (!m_state) return QStringLiteral("config");
    const AppleMusicSearchState& s = *m_state;
    if (!s.configErrorMessage().isEmpty()) return QStringLiteral("config");
    using Phase = AppleMusicSearchState::Phase;
    // A landing without recent keywords, like a preview without hints, falls through to "empty".
    if (s.phase() == Phase::landing && !s.recentKeywords().isEmpty()) return QStringLiteral("recent");
    if (s.phase() == Phase::preview && !s.hints().isEmpty()) return QStringLiteral("hints");
    if (s.phase() == Phase::committed) {
        const StreamingLoadState* state = m_list->state();
        if (state->failed() || state->signedOut()) return QStringLiteral("error");
        if (m_list->rows()->rowCount() > 0) return QStringLiteral("results");
        // Loading is reported only while there are no rows, so fetching a further page does not
        // replace the results on screen.
        if (state->loading()) return QStringLiteral("loading");
    }
    return QStringLiteral("empty");
}

QString AppleMusicSearchPageController::message() const {
    if (!m_state) return kConfigText;
    const QString kind = body();
    // The section's tabs say the same; the UI text gate knows this form.
    if (kind == u"config") return kConfigText;
    if (kind == u"error") {
        // A signed-out state with its own message shows that message bare; every other error gets
        // the search-failed prefix.
        const StreamingLoadState* state = m_list->state();
        // The library's own words for a player that handed over no user token.
        if (state->signedOut() && !state->failure().message.isEmpty()) return state->failure().message;
        return QStringLiteral("搜索失败: ") + state->message();
    }
    if (kind == u"empty") return m_state->emptyMessage();
    // Results, loading, recent keywords and hints have no message of their own.
    return {};
}

QString AppleMusicSearchPageController::keyword() const { return m_state ? m_state->keyword() : QString(); }
QStringList AppleMusicSearchPageController::recentKeywords() const {
    return m_state ? m_state->recentKeywords() : QStringList();
}
QStringList AppleMusicSearchPageController::hints() const { return m_state ? m_state->hints() : QStringList(); }
bool AppleMusicSearchPageController::showDomainTabs() const { return m_state && m_state->showDomainTabs(body() == u"results"); }
// These tabs stay up through loading, error and empty results of a committed search, so another
// type can still be picked.
bool AppleMusicSearchPageController::showTypeTabs() const {
    return m_state && m_state->configErrorMessage().isEmpty() &&
           m_state->phase() == AppleMusicSearchState::Phase::committed;
}

QVariantList AppleMusicSearchPageController::domainTabs() const {
    QVariantList out;
    // The order here is the one the domain selection counts by: 0 is the catalogue, 1 the library.
    // Without a state both tabs are listed and neither is selected.
    for (AmSearchDomain d : {AmSearchDomain::appleMusic, AmSearchDomain::library})
        out.append(QVariantMap{{"label", AppleMusicSearchState::domainLabel(d)},
                               {"selected", m_state && m_state->domain() == d}});
    return out;
}

QVariantList AppleMusicSearchPageController::typeTabs() const {
    QVariantList out;
    if (!m_state) return out;
    // The type selection looks its index up in this same list, so labels and indexes stay matched
    // within each domain.
    for (AmSearchType t : AppleMusicSearchState::typesOf(m_state->domain()))
        out.append(QVariantMap{{"label", AppleMusicSearchState::typeLabel(t)}, {"selected", m_state->selectedType() == t}});
    return out;
}

void AppleMusicSearchPageController::edited(const QString& text) {
    if (m_state) m_state->onKeywordChanged(text);
}

// Returns the keyword really searched, trimmed, so "  jazz " gives "jazz"; an empty answer means
// that nothing was submitted.
QString AppleMusicSearchPageController::submit(const QString& text) {
    const QString k = text.trimmed();
    if (k.isEmpty() || !m_state) return {};
    m_state->submitSearch(k);
    // This must follow the submit, as the tab changes only once the state is in its committed
    // phase.
    showTab();
    return k;
}

void AppleMusicSearchPageController::clear() {
    if (m_state) m_state->clearKeyword();
}
void AppleMusicSearchPageController::clearHistory() {
    if (m_state) m_state->clearHistory();
}

void AppleMusicSearchPageController::selectDomain(int index) {
    if (!m_state || index < 0 || index > 1) return;
    m_state->selectDomain(index == 0 ? AmSearchDomain::appleMusic : AmSearchDomain::library);
    showTab();
}

void AppleMusicSearchPageController::selectType(int index) {
    if (!m_state) return;
    // The index counts within the current domain's types, which need not be the enum values, so it
    // is turned into a type before it is stored.
    const QList<AmSearchType> types = AppleMusicSearchState::typesOf(m_state->domain());
    if (index < 0 || index >= types.size()) return;
    m_state->selectType(types.at(index));
    showTab();
}

void AppleMusicSearchPageController::retry() {
    if (!m_state) return;
    // After a committed search the shown tab alone is reloaded; in the earlier phases the state
    // itself has to try again.
    if (m_state->phase() == AppleMusicSearchState::Phase::committed) m_list->reload();
    else m_state->retry();
}

void AppleMusicSearchPageController::loadMore() {
    if (body() == u"results") m_list->loadMore();
}

// A song plays by its index in the shown tab, while other items open a page if their type has a
// route. A song without an id is turned away here with a message, before the play road starts.
void AppleMusicSearchPageController::tap(int index) {
    const StreamingRow* row = shownRow(index);
    const std::optional<AppleMusicRowRecord> record = row ? AppleMusicRowRecord::of(*row) : std::nullopt;
    if (!record || !record->item) return;
    if (record->song) {
        if (row->id.isEmpty()) return showSnack(false, kNoSongId);
        return m_list->play(index);
    }
    // Music videos and stations open nothing.
    const QString route = AppleMusicSectionController::routeOfItem(*record->item);
    if (!route.isEmpty()) emit openRoute(route, AppleMusicSectionController::routeProperties(*record->item));
}

void AppleMusicSearchPageController::more(int index) {
    const StreamingRow* row = shownRow(index);
    const std::optional<AppleMusicRowRecord> record = row ? AppleMusicRowRecord::of(*row) : std::nullopt;
    if (!record || !record->song || !record->item) return;
    // Stored before the sheet opens, because the sheet's album lookup reads it later and the queue
    // track does not carry it from here.
    m_sheetStorefront = record->item->sourceStorefront;
    m_list->openMore(index);
}

// Track and storefront are taken by value, so they outlast the wait. Having no clients, no song id
// or a failed lookup all give the sheet the same empty answer, and only the failed lookup is
// logged.
QCoro::Task<std::optional<AppleMusicItem>> AppleMusicSearchPageController::songAlbum(AppleMusicQueueTrack track,
                                                                                    QString storefront) {
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    const QString songId = track.resolvedSongId().trimmed();
    if (!clients || songId.isEmpty()) co_return std::nullopt;
    // Nothing of the page is touched after the read: the sheet that asked checks its own life.
    AppleMusicDetails details(clients->client);
    const auto found = co_await details.getSongAlbum(songId, storefront);
    if (!found.ok()) {
        amSearchPageLog(QStringLiteral("song album lookup failed song=%1 error=%2").arg(songId, AppleMusicApiClient::describe(found.failure())));
        co_return std::nullopt;
    }
    co_return *found;
}

QJsonObject AppleMusicSearchPageController::playItemOf(const AppleMusicItem& item) {
    // The resolved song id is used both as the item's id and in its metadata, so the two cannot
    // differ.
    const QString songId = item.resolvedSongId();
    QJsonObject o{{"id", songId}, {"title", item.title}, {"artist", item.subtitle}};
    // Blank cover and page addresses are left out altogether, not sent as empty strings.
    if (!item.artworkUrl.trimmed().isEmpty()) o.insert("coverArt", item.artworkUrl);
    if (!item.url.trimmed().isEmpty()) o.insert("platformUrl", item.url);
    o.insert("sourceMetadata", QJsonObject{{"songId", songId},
                                           {"playabilityKnown", item.playabilityKnown},
                                           {"hasPlayParameters", item.hasPlayParameters},
                                           {"isPlayable", item.isPlayable}});
    return o;
}

QCoro::Task<Outcome<>> AppleMusicSearchPageController::checkSignIn() {
    co_return co_await AppleMusicListRoad::checkSignIn(m_screens ? m_screens->clients() : nullptr);
}

QCoro::Task<Outcome<>> AppleMusicSearchPageController::playList() { co_return Outcome<>::failure(OutcomeKind::Unsupported); }

// Plays from the record inside the row and ignores the index, so a list that changed since the tap
// cannot switch the song.
QCoro::Task<Outcome<>> AppleMusicSearchPageController::playRow(StreamingRow row, int) {
    auto alive = m_alive;
    const std::optional<AppleMusicRowRecord> record = AppleMusicRowRecord::of(row);
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    SearchPlayCommands* searchPlay = m_screens ? m_screens->searchPlay() : nullptr;
    if (!clients || !record || !record->item) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    // A copy of the item is held in the frame, since it is needed again after the first wait if
    // the song has to be played alone.
    const AppleMusicItem item = *record->item;
    // The clock's microseconds tell requests apart: a reading of 1234567 gives
    // "search_apple_music_1234567".
    const QString requestId = QStringLiteral("search_apple_music_%1").arg(m_clock.wallMicros());
    // A missing search play is treated as an unsupported answer, so it takes the same fallback as
    // a player that refuses to keep its queue.
    const SearchPlayResult result =
        searchPlay ? co_await searchPlay->playSearchSongKeepingQueue(playItemOf(item), requestId,
                                                                     QStringLiteral("apple_music"))
                   : SearchPlayResult::failure(QStringLiteral("unsupported"), QString());
    if (!*alive) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    if (result.isUnsupported()) {
        // This player cannot keep its queue for the song: it gets the song alone.
        const AppleMusicDeviceControlService::Reply reply = co_await clients->deviceControl.playSingleFromItem(item);
        // The second wait needs its own check, as the page may have closed during it although it
        // was there after the first.
        if (!*alive) co_return Outcome<>::failure(OutcomeKind::Cancelled);
        co_return AppleMusicListRoad::playAnswer(reply, QString());
    }
    // Unsupported answers were dealt with above, so what arrives here is a refusal or a request
    // left without an answer.
    if (!result.accepted) {
        // A request that never got its answer is said as that, not as the player refusing it.
        if (result.unanswered == OutcomeKind::None)
            amSearchPageLog(QStringLiteral("search play refused: ") + result.errorCode);
        co_return result.outcome();
    }
    co_return Outcome<>();
}

void AppleMusicSearchPageController::showSnack(bool success, const QString& text) {
    // Empty text is dropped, so the last message stays stored and no empty bar is raised.
    if (text.isEmpty()) return;
    m_snackText = text;
    m_snackSuccess = success;
    // Sent without comparing old and new text, so the same failure twice in a row is announced
    // twice.
    emit snackChanged();
}

// ---------------------------------------------------------------- rules

QString AppleMusicSearchPageController::coverTextOf(const QString& title) {
    // Trimming comes before the cut, so "  Hello" gives "He" and not two spaces; a one-letter
    // title gives that letter.
    const QString t = title.trimmed();
    return t.isEmpty() ? QStringLiteral("音") : t.left(2);
}

QColor AppleMusicSearchPageController::coverColorOf(const QString& id) {
    // The hue comes from a hash of the id, so an item keeps its colour from one search to the
    // next. A hash of 725 leaves 5 after the division by 360, a hue of about 0.014; the remainder
    // is at most 359, so the hue stays below 1.
    return QColor::fromHsvF(float(AppleMusicCardRules::fnv1a(id) % 360) / 360.0f, 0.56f, 0.82f);
}

QString AppleMusicSearchPageController::typeLabelOf(const QString& type) {
    const QString t = type.toLower();
    if (t == u"songs") return QStringLiteral("歌曲");
    if (t == u"albums") return QStringLiteral("专辑");
    if (t == u"artists") return QStringLiteral("艺人");
    if (t == u"playlists") return QStringLiteral("播放列表");
    if (t == u"music-videos") return QStringLiteral("音乐视频");
    if (t == u"stations") return QStringLiteral("电台");
    // Any other type, an empty one included, gets the general label, so a row is never without
    // one.
    return QStringLiteral("内容");
}

QString AppleMusicSearchPageController::subtitleOf(const AppleMusicItem& item) {
    const QString label = typeLabelOf(item.type);
    const QString sub = item.subtitle.trimmed();
    // An artist shows the label alone even when the item has a subtitle. A song with the subtitle
    // " Abba " reads "歌曲 · Abba", and with a blank one just "歌曲", with no dangling dot.
    if (item.type.toLower() == u"artists" || sub.isEmpty()) return label;
    return label + QStringLiteral(" · ") + sub;
}
#include "moc_apple_music_search_page_controller.cpp"
