/*
 * Runs a four-tab music section, from the device login check to the rows each tab draws and the
 * taps on them. setScreens builds one state per tab and starts checkAccess; a signed-in reply
 * leads to enterTabs, which starts the loads. When a state reports a change, its show method turns
 * the items into row models, and a model is replaced where its rows differ. Presses come back as a
 * row key and an index, which itemOf looks up in the states again, so the keys must agree between
 * drawing and pressing. The member coroutines copy the shared m_alive flag and test it after a
 * wait, because the controller may be gone by then.
 */
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "presentation/widgets/app_clock.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/apple_music/application/apple_music_recent_song_actions.h"
#include "features/apple_music/application/apple_music_tab_states.h"
#include "features/apple_music/application/apple_music_unplayable_songs.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_library.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_feedback_share.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include <QQmlEngine>

namespace {
void amPageLog(const QString& line) { qCDebug(lcUi).noquote() << QStringLiteral("[AppleMusicPage] ") + line; }

QList<StreamingRow> amSectionCards(const QList<AppleMusicItem>& items) {
    QList<StreamingRow> out;
    for (const AppleMusicItem& item : items) out.append(AppleMusicCardRules::cardOf(item));
    return out;
}

// These keys name a lane in its head row and in m_lanes, and itemOf, openRow and retryRow compare
// against them. kSectionRankSongs and kSectionGenres have no lane: they address the ranking's
// songs and the genre cards in presses.
const QString kSectionPersonalized = QStringLiteral("home_personalized");
const QString kSectionTopic = QStringLiteral("home_recommend_topic");
const QString kSectionHotArtists = QStringLiteral("home_hot_artist");
const QString kSectionHotSongs = QStringLiteral("home_hot_song");
const QString kSectionNewReleases = QStringLiteral("home_new_publish");
const QString kSectionGenresLoading = QStringLiteral("home_genres_loading");
const QString kSectionRankSongs = QStringLiteral("rank_songs");
const QString kSectionGenres = QStringLiteral("genres");

// A ranking lane's fixed parts; round becomes the lane's circular flag.
struct AmSectionRankingRow {
    const char* key;
    const char* title;
    bool round;
};
// The order is tied to the lists array in showRanking, which pairs by index: entry 1,
// ranking_artists, draws hotArtists. itemOf spells the same keys out, and retryRow relies on their
// shared ranking_ prefix, so a new row has to be added in all three places.
constexpr AmSectionRankingRow kSectionRankingRows[] = {{"ranking_city", "城市排行", false},
                                         {"ranking_artists", "艺人排行", true},
                                         {"ranking_weekly", "每周热门100首", false},
                                         {"ranking_hot_playlists", "热门歌单排行", false},
                                         {"ranking_hot_albums", "热门专辑排行", false}};

struct AmSectionLibraryEntry {
    const char* label;
    const char* icon;  // the drawn symbol's kind
    const char* type;  // the collection type; empty: the songs page
    // The catalogue's own words where the label's text means something else elsewhere
    // ("播放列表" is also the play queue, "艺人" in Polish the favourite artists); empty: the label,
    // looked up as shown.
    const char* titleKey = "";
};
// openLibraryEntry receives a position in this table, so the order is also the meaning of the
// index: 3 is the entry with the empty type and opens the songs page. Entry 0 leaves titleKey at
// its empty default.
constexpr AmSectionLibraryEntry kSectionLibraryEntries[] = {{"最近添加", "clock", "recentAdded"},
                                              {"播放列表", "queue", "playlists", "appleMusicLibraryPlaylist"},
                                              {"专辑", "album", "albums"},
                                              {"歌曲", "note", ""},
                                              {"艺人", "microphone", "artists", "artistsTab"}};
}  // namespace

// One lane of cards as a tab shows it.
struct AppleMusicSectionController::Lane {
    // The show methods fill a Lane by position in braces, so moving a field here shifts the values
    // they pass. The key must be unique among the lanes, since it selects the card model in
    // m_lanes.
    QString key;
    QString title;
    QList<AppleMusicItem> items;
    bool loading = false;
    QString error;
    bool circular = false;
    // Changes the lane's empty text to the token hint, and makes a lane without cards show as
    // empty even when it carries an error.
    bool needsUserToken = false;
    // Passed on in the head's record; the genres placeholder is the lane that turns it off.
    bool more = true;
};

AppleMusicSectionController::AppleMusicSectionController(QObject* parent)
    : AppleMusicSectionController(AppClock::forPages(), parent) {}

// m_feedback is initialised from m_own, so m_own must be declared before it in the class. The
// section starts on its own service; shareFeedback may switch it to a shared one later.
AppleMusicSectionController::AppleMusicSectionController(Clock& clock, QObject* parent)
    : QObject(parent), m_own(new StreamingPlayFeedback(clock, this)), m_feedback(m_own) {
    connect(m_own, &StreamingPlayFeedback::failed, this, &AppleMusicSectionController::said);
    QList<StreamingRow> entries;
    // The rows carry what is drawn. The collection type stays in the table, where openLibraryEntry
    // finds it by the same index.
    for (const AmSectionLibraryEntry& e : kSectionLibraryEntries) {
        StreamingRow entry;
        entry.title = QString::fromUtf8(e.label);
        entry.record = QVariantMap{{"icon", QString::fromUtf8(e.icon)}, {"titleKey", QString::fromUtf8(e.titleKey)}};
        entries << entry;
    }
    m_libraryEntries->setRows(entries);
}

// The coroutines hold their own copy of the shared pointer, so the flag outlives this object and a
// resumed one can still read false from it.
AppleMusicSectionController::~AppleMusicSectionController() {
    *m_alive = false;
    // m_unplayable is created in the same step that calls holdRealtime, so its presence tells that
    // there is a hold to give back.
    if (m_unplayable && m_screens) m_screens->releaseRealtime();
}

void AppleMusicSectionController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    emit screensChanged();
    AppleMusicClients* clients = screens ? screens->clients() : nullptr;
    // The states are built once. With m_home in place, another screens object is stored and
    // announced but keeps the loaded data; one without clients sends the page to needLogin.
    if (!clients || m_home) {
        if (!clients) setPhase(QStringLiteral("needLogin"));
        return;
    }
    // The marks follow the pending play over every lane and page.
    if (m_marks) m_marks->deleteLater();
    m_marks = AppleMusicListRoad::marksOver(screens, this);
    shareFeedback(screens->pendingPlay());
    // shareFeedback returns early when the service stays the same, and then it does not touch the
    // marks. This call connects the new marks in that case too.
    if (m_marks) m_marks->followFeedback(m_feedback);
    // Models that lane() made before this point were given the marks of that moment, so they get
    // the new ones here.
    for (StreamingRowModel* cards : std::as_const(m_lanes)) cards->setMarks(m_marks);
    for (StreamingRowModel* page : std::as_const(m_rankPages)) page->setMarks(m_marks);
    // This visit's states: pages pushed from the section never see them.
    m_home = std::make_unique<AppleMusicHomeState>(clients->client);
    m_ranking = std::make_unique<AppleMusicRankingState>(clients->client);
    m_genres = std::make_unique<AppleMusicGenresState>(clients->client);
    m_library = std::make_unique<AppleMusicLibrary>(clients->client);
    // The rows are rewritten before homeChanged goes out, so a handler of the signal reads lanes
    // that match the state. The other two tabs keep the same order.
    connect(m_home.get(), &AppleMusicTabState::changed, this, [this] {
        showHome();
        emit homeChanged();
    });
    connect(m_ranking.get(), &AppleMusicTabState::changed, this, [this] {
        showRanking();
        emit rankingChanged();
    });
    connect(m_genres.get(), &AppleMusicTabState::changed, this, [this] {
        showGenres();
        emit genresChanged();
    });
    // Draws the lanes from the states before any load has begun, so their heads are there while
    // the access check runs.
    showHome();
    showRanking();
    // Set before the call, because a QCoro task starts running at once: if checkAccess finished
    // without suspending, setting the flag afterwards would leave it on and block refresh.
    m_checking = true;
    Async::startDetached(checkAccess(), "apple music access check");
}

// An unchanged phase emits nothing, which is why checkAccess emits phaseChanged itself when just
// the prompt differs.
void AppleMusicSectionController::setPhase(const QString& phase) {
    if (m_phase == phase) return;
    m_phase = phase;
    emit phaseChanged();
}

QString AppleMusicSectionController::needLoginKey() const {
    return m_loginTimedOut ? QStringLiteral("pleaseCheckDeviceSide") : S::streamingAuthorizeOnDeviceKey();
}

QStringList AppleMusicSectionController::tabLabels() const {
    return {QStringLiteral("主页"), QStringLiteral("排行榜"), QStringLiteral("音乐类型"), QStringLiteral("资料库")};
}

void AppleMusicSectionController::setCurrentTab(int tab) {
    // Clamped to the four labels of tabLabels: 7 becomes 3 and -1 becomes 0.
    tab = qBound(0, tab, 3);
    if (tab == m_currentTab) return;
    m_currentTab = tab;
    emit currentTabChanged();
}

void AppleMusicSectionController::setResetVersion(int version) {
    if (version == m_resetVersion) return;
    // Compared before the stored version is overwritten. Going from 2 to 3 returns to the first
    // tab and emits viewReset; going from 3 to 0 is just stored.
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
    // Ignored while a check is running, before the states exist, and once the tabs are open, so at
    // most one access check is under way and open tabs do not fall back to loading.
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
    // Cleared before the phase is announced, so a handler of phaseChanged may call refresh
    // straight away.
    m_checking = false;
    // Set before phaseChanged as well, since needLoginKey reads it to choose between the timeout
    // text and the authorise text.
    m_loginTimedOut = !loggedIn && AppleMusicDeviceControlService::isLoginTimeoutResponse(reply);
    if (!loggedIn) {
        setPhase(QStringLiteral("needLogin"));
        emit phaseChanged();  // the text may change with the same phase
        co_return;
    }
    enterTabs();
}

void AppleMusicSectionController::enterTabs() {
    // Entering again keeps the existing tracker, so one holdRealtime stands against the one
    // release in the destructor.
    if (!m_unplayable) {
        if (m_screens) m_screens->holdRealtime();
        m_unplayable = std::make_unique<AppleMusicUnplayableSongs>(m_screens ? m_screens->socket() : nullptr);
        connect(m_unplayable.get(), &AppleMusicUnplayableSongs::changed, this, [this] {
            // unplayable and tileVisual are calls with arguments and have no change signal of
            // their own; the rising number gives bindings something to depend on.
            ++m_tileRevision;
            emit tileRevisionChanged();
        });
    }
    setPhase(QStringLiteral("tabs"));
    // The first loads start once per controller. Later ones come from the reload methods and
    // retryRow.
    if (m_preloaded) return;
    m_preloaded = true;
    Async::startDetached(preload(), "apple music preload");
    Async::startDetached(loadLibraryName(), "apple music profile");
}

QCoro::Task<> AppleMusicSectionController::preload() {
    auto alive = m_alive;
    // Home and ranking together; the genres once both are in.
    auto home = m_home->initialize();
    // A QCoro task runs from the moment it is created, so both loads are under way before the
    // first co_await. Awaiting home before this line would put them one after the other.
    auto ranking = m_ranking->initialize();
    co_await home;
    if (!*alive) co_return;
    co_await ranking;
    // m_genres belongs to the controller, so the flag has to be tested before it is used.
    if (!*alive) co_return;
    Async::startDetached(m_genres->initialize(), "apple music genres");
}

QCoro::Task<> AppleMusicSectionController::loadLibraryName() {
    auto alive = m_alive;
    const auto name = co_await m_library->getUserDisplayName();
    if (!*alive) co_return;
    // A failed read is logged and the name stays as it was; it does not affect the phase or the
    // tabs.
    if (!name) {
        amPageLog(QStringLiteral("profile name not read: ") + AppleMusicApiClient::describe(name.failure()));
        co_return;
    }
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty() || trimmed == m_libraryName) co_return;
    m_libraryName = trimmed;
    emit libraryNameChanged();
}

// A song counts as unplayable through the caller's mark or through the live tracker, which does
// not exist before enterTabs.
bool AppleMusicSectionController::unplayable(const QString& songId, bool marked) const {
    return marked || (m_unplayable && m_unplayable->contains(songId));
}

QString AppleMusicSectionController::tileVisual(const QString& songId, bool marked, const QString& mark) const {
    return AppleMusicCardRules::tileVisual(songId, unplayable(songId, marked), mark, m_unplayable && m_unplayable->preparing(songId));
}

void AppleMusicSectionController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    m_own->setLocaleName(name);
    // The section's own service is updated even while a shared one is in use, so its language is
    // right if the section goes back to it.
    if (m_feedback != m_own) m_feedback->setLocaleName(name);
    emit localeNameChanged();
}

// Switches the section to another play service. A null service comes from the share's own
// callback, and share decides which service follows from that.
void AppleMusicSectionController::shareFeedback(StreamingPlayFeedback* service) {
    // Only the section's taps are its to say; the service's other places say their own.
    const StreamingFeedbackShare share{this, m_own, m_localeName, [this](const QString& text) { emit said(text); },
                                       [this] { shareFeedback(nullptr); }};
    StreamingPlayFeedback* next = share.share(m_feedback, service);
    if (next == m_feedback) return;
    m_feedback = next;
    // The sign-in text is set on a service that came from outside; the section's own one is left
    // as it is.
    if (next != m_own) next->setSignInWords(QStringLiteral("appleMusicLoginRequired"));
    if (m_marks) m_marks->followFeedback(m_feedback);
    emit feedbackChanged();
}

// ---------------------------------------------------------------- what the tabs draw

QString AppleMusicSectionController::homeConfigError() const { return m_home ? m_home->configErrorMessage() : QString(); }

// Returns the same model for a key each time, so a view may keep it while its cards change.
// Nothing here removes one: a lane that leaves the tab and comes back finds its earlier model.
StreamingRowModel* AppleMusicSectionController::lane(const QString& key) {
    if (StreamingRowModel* known = m_lanes.value(key)) return known;
    auto* cards = new StreamingRowModel(this);
    cards->setMarks(m_marks);
    // The model is handed to QML by a call; this keeps the engine from claiming it, and the
    // controller stays its owner as parent.
    QQmlEngine::setObjectOwnership(cards, QQmlEngine::CppOwnership);
    // The key is captured by value because the connection outlives this call; a Retry in the lane
    // comes back through retryRow.
    connect(cards->state(), &StreamingLoadState::retryRequested, this, [this, key] { retryRow(key); });
    m_lanes.insert(key, cards);
    return cards;
}

// Fills two levels: the given model gets one head per lane, and the lane's cards go to its own
// model from lane().
void AppleMusicSectionController::showLanes(StreamingRowModel& lanes, const QList<Lane>& shown) {
    QList<StreamingRow> heads;
    for (const Lane& l : shown) {
        StreamingRow head;
        head.id = l.key;
        head.title = l.title;
        head.record = QVariantMap{{"circular", l.circular}, {"needsUserToken", l.needsUserToken}, {"more", l.more}};
        heads << head;
        StreamingRowModel* cards = lane(l.key);
        StreamingLoadState* state = cards->state();
        state->setEmptyText(l.needsUserToken ? QStringLiteral("请先配置 Music-User-Token") : QStringLiteral("暂无内容"));
        // With no cards, a loading lane goes to begin, error "x" goes to fail, and neither of them
        // gives the empty text. With 3 cards the error is not shown.
        const QList<StreamingRow> rows = amSectionCards(l.items);
        // Cards held stay shown while the lane loads again or fails.
        if (!rows.isEmpty() || (!l.loading && (l.error.isEmpty() || l.needsUserToken))) {
            // Equal rows are skipped once the state has settled. After begin or fail they are set
            // again even if unchanged: a load that returns nothing has the same empty rows as
            // before and would otherwise stay on loading.
            if (rows != cards->rows() || !(state->loaded() || state->empty())) cards->setRows(rows);
        } else if (l.loading) {
            // A state that changes several times during one load does not restart the lane's
            // loading.
            if (!state->loading()) state->begin();
        } else {
            state->fail(Failure{OutcomeKind::Failed, l.error, 0});
        }
    }
    // The heads go last, so a lane that appears through this change already has its card model
    // filled.
    if (heads != lanes.rows()) lanes.setRows(heads);
}

void AppleMusicSectionController::showHome() {
    if (!m_home) return;
    const AppleMusicHomeState& h = *m_home;
    QList<Lane> lanes;
    // The personalised lane is left out altogether without content, while the four fixed sections
    // below are listed even when empty.
    if (h.hasPersonalizedContent())
        lanes.append({kSectionPersonalized, QStringLiteral("专属推荐"), h.personalizedItems(), h.isLoadingPersonalized(), {}, false,
                      h.personalizedNeedsUserToken()});
    const auto section = [&](const QString& key, const QString& title, const AppleMusicHomeState::Section& s,
                             bool circular = false) {
        lanes.append({key, title, s.items, s.loading, s.error, circular});
    };
    section(kSectionTopic, QStringLiteral("专题推荐"), h.topic());
    section(kSectionHotArtists, QStringLiteral("热门艺人"), h.hotArtists(), true);
    section(kSectionHotSongs, QStringLiteral("热门歌曲"), h.hotSongs());
    section(kSectionNewReleases, QStringLiteral("最新发布"), h.newReleases());
    // Style lanes carry neither loading nor error, so they show as cards or as empty.
    for (const AppleMusicStyleSection& s : h.styleSections()) lanes.append({s.key, s.title, s.items, false, {}});
    // A loading placeholder stands in until the first style section arrives; then the real lanes
    // take its place.
    if (h.isLoadingGenres() && h.styleSections().isEmpty())
        lanes.append({kSectionGenresLoading, QStringLiteral("类别"), {}, true, {}, false, false, false});
    showLanes(*m_homeLanes, lanes);
}

QString AppleMusicSectionController::rankingConfigError() const {
    return m_ranking ? m_ranking->configErrorMessage() : QString();
}
namespace {
// A tab's one load as the kit's state: loading, failed with the tab's words, or loaded with what it shows.
void amFollowTabLoad(StreamingLoadState& load, const AppleMusicTabState& tab, int shown) {
    // Loading is tested first, so an error left from an earlier load does not show during a new
    // one.
    if (tab.isLoading()) {
        if (!load.loading()) load.begin();
    } else if (!tab.errorMessage().isEmpty()) {
        load.fail(Failure{OutcomeKind::Failed, tab.errorMessage(), 0});
    } else {
        load.finish(shown);
    }
}
}  // namespace

QString AppleMusicSectionController::rankingError() const { return m_ranking ? m_ranking->errorMessage() : QString(); }

// Gives null outside the current pages, which a caller can meet when the list has just become
// shorter.
StreamingRowModel* AppleMusicSectionController::rankPage(int index) const {
    return index >= 0 && index < m_rankPages.size() ? m_rankPages.at(index) : nullptr;
}

void AppleMusicSectionController::showRanking() {
    if (!m_ranking) return;
    const AppleMusicRankingState& r = *m_ranking;
    const QList<QList<AppleMusicItem>> chunks = AppleMusicCardRules::chunk(r.hotSongs());
    // Pages past the last go with the list's change; the pager drops them first.
    while (m_rankPages.size() > chunks.size()) m_rankPages.takeLast()->deleteLater();
    // Counts on across the pages, since itemOf looks songs up in the unsplit list. If the first
    // page holds 4 songs, the second page starts at index 4.
    int index = 0;
    for (int page = 0; page < chunks.size(); ++page) {
        QList<StreamingRow> tiles;
        for (const AppleMusicItem& song : chunks.at(page)) {
            StreamingRow tile = AppleMusicCardRules::cardOf(song);
            AppleMusicRowRecord record;
            record.letter = AppleMusicCardRules::coverText(song.title);
            record.detail = song.subtitle.isEmpty() ? QStringLiteral("热门榜单") : song.subtitle;
            record.unplayable = AppleMusicCardRules::markedUnplayable(song);
            record.index = index++;
            record.songId = song.resolvedSongId();
            record.item = song;
            tile.record = QVariant::fromValue(record);
            tiles.append(tile);
        }
        // Pages are visited in order, so a missing model is always the next one to append.
        // Existing pages are reused and get new rows just where their tiles differ.
        if (page == m_rankPages.size()) {
            auto* model = new StreamingRowModel(this);
            model->setMarks(m_marks);
            QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
            m_rankPages.append(model);
        }
        if (tiles != m_rankPages.at(page)->rows()) m_rankPages.at(page)->setRows(tiles);
    }
    // Pointers into the ranking state, in the order of kSectionRankingRows; they are used within
    // this call, while the state stays unchanged.
    const QList<AppleMusicItem>* lists[] = {&r.cityCharts(), &r.hotArtists(), &r.weeklyTop100(), &r.hotPlaylists(),
                                            &r.hotAlbums()};
    QList<Lane> lanes;
    // The five lanes share the state's one loading flag and one error, so without cards they load
    // and fail together.
    for (int i = 0; i < 5; ++i)
        lanes.append({QString::fromUtf8(kSectionRankingRows[i].key), QString::fromUtf8(kSectionRankingRows[i].title), *lists[i],
                      r.isLoading(), r.errorMessage(), kSectionRankingRows[i].round});
    showLanes(*m_rankingLanes, lanes);
    // The tab's load is finished with the number of hot songs; the five lanes do not count towards
    // it.
    amFollowTabLoad(*m_rankingLoad, r, int(r.hotSongs().size()));
}

QString AppleMusicSectionController::genresConfigError() const { return m_genres ? m_genres->configErrorMessage() : QString(); }
QString AppleMusicSectionController::genresError() const { return m_genres ? m_genres->errorMessage() : QString(); }

void AppleMusicSectionController::showGenres() {
    if (!m_genres) return;
    QList<StreamingRow> cards;
    int position = 0;
    for (const AppleMusicItem& genre : m_genres->genres()) {
        // The colours follow the position and not the genre's id, so a genre that moves in the
        // list changes its gradient.
        const auto colors = AppleMusicCardRules::genreColors(position++);
        StreamingRow card;
        card.id = genre.id;
        card.title = genre.title;
        card.cover = AppleMusicCardRules::artworkSource(genre.artworkUrl);
        card.record = QVariantMap{{"gradientFrom", colors.first}, {"gradientTo", colors.second}};
        cards << card;
    }
    if (cards != m_genreCards->rows()) m_genreCards->setRows(cards);
    amFollowTabLoad(*m_genresLoad, *m_genres, int(cards.size()));
}

double AppleMusicSectionController::genreSide(double width) const { return AppleMusicCardRules::genreSide(width); }
int AppleMusicSectionController::genreColumns(double width) const { return AppleMusicCardRules::genreColumns(width); }

// ---------------------------------------------------------------- presses

std::optional<AppleMusicItem> AppleMusicSectionController::itemOf(const QString& row, int index) const {
    const QList<AppleMusicItem>* list = nullptr;
    // Declared outside the branch because list may point at it until the final lookup; inside, the
    // pointer would dangle.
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
    // An unknown key, a state not built yet and an index past the end all give no item. The loop
    // in openRow depends on this to stop.
    if (!list || index < 0 || index >= list->size()) return std::nullopt;
    return list->at(index);
}

QString AppleMusicSectionController::routeOfItem(const AppleMusicItem& item) {
    // Matches part of the lower-cased type, so both "albums" and "library-albums" reach the album
    // page. An empty route means there is no page: tapItem plays songs itself and ignores other
    // unmatched types.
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
    // Its tiles prepare from the tap until the player reports the song; a refusal, or a player
    // silent for the whole window, is said once.
    const quint64 token = m_feedback->begin(item.id, this);
    // The coroutine takes its values as parameters, which are copied into its frame; captures
    // would die with the temporary lambda at the first suspension. The control service is passed
    // by reference, so the clients have to outlive the request.
    Async::startDetached(
        [](AppleMusicDeviceControlService& control, AppleMusicItem item, QPointer<StreamingPlayFeedback> feedback,
           quint64 token) -> QCoro::Task<> {
            const AppleMusicDeviceControlService::Reply reply = co_await control.playSingleFromItem(item);
            // The guarded pointer turns null if the service is destroyed during the wait, and the
            // answer is then dropped. The token ties the answer to the begin call of this tap.
            if (feedback) feedback->settle(token, AppleMusicListRoad::playAnswer(reply, QString()));
        }(clients->deviceControl, item, m_feedback, token),
        "apple music play");
}

void AppleMusicSectionController::tapItem(const QString& row, int index) {
    const std::optional<AppleMusicItem> item = itemOf(row, index);
    if (!item) return;
    // Genres come first because they open by id and title instead of by item type. A genre with a
    // blank id opens nothing.
    if (row == kSectionGenres) {
        const QString id = item->id.trimmed();
        if (!id.isEmpty())
            emit openRoute(QStringLiteral("AppleMusicGenreCollectionPage"), {{"genreId", id}, {"title", item->title}});
        return;
    }
    // Tests the mark on the item itself; the live tracker is not asked here.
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
    if (m_screens) m_screens->openSongSheet(AppleMusicRecentSongActions::rowOf(*song));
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
        // Collects the lane through itemOf until it returns nothing, so the key-to-list mapping
        // stays in one place. An empty lane still opens its page with an empty list.
        for (int i = 0; const auto next = itemOf(row, i); ++i) items.append(*next);
        emit openRoute(QStringLiteral("AppleMusicRankingCollectionPage"),
                       {{"title", QString::fromUtf8(r.title)}, {"items", itemsOf(items)}, {"sectionKey", row}});
        return;
    }
    if (row == kSectionGenresLoading) return;
    // Looks the key up among the heads on show, which supplies the title, and a key that is not a
    // current home lane opens nothing.
    for (const StreamingRow& r : m_homeLanes->rows()) {
        if (r.id != row) continue;
        emit openRoute(QStringLiteral("AppleMusicHomeCollectionPage"), {{"sectionKey", row}, {"title", r.title}});
        return;
    }
}

// A home lane reloads by itself, while any ranking row reloads the whole tab because its lanes
// share one load. Style lanes and the placeholder match nothing here; they are drawn without an
// error and so do not fail.
void AppleMusicSectionController::retryRow(const QString& row) {
    if (!m_home) return;
    if (row == kSectionPersonalized) Async::startDetached(m_home->loadPersonalized(), "apple music row retry");
    else if (row == kSectionTopic) Async::startDetached(m_home->loadTopic(), "apple music row retry");
    else if (row == kSectionHotArtists) Async::startDetached(m_home->loadHotArtists(), "apple music row retry");
    else if (row == kSectionHotSongs) Async::startDetached(m_home->loadHotSongs(), "apple music row retry");
    else if (row == kSectionNewReleases) Async::startDetached(m_home->loadNewReleases(), "apple music row retry");
    else if (row == kSectionRankSongs || row.startsWith(u"ranking_")) reloadRanking();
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
    // Passes both the label and the title key, the latter empty for entries whose label is looked
    // up as it stands.
    emit openRoute(QStringLiteral("AppleMusicLibraryCollectionPage"),
                   {{"title", QString::fromUtf8(e.label)}, {"titleKey", QString::fromUtf8(e.titleKey)},
                    {"collectionType", QString::fromUtf8(e.type)}});
}
#include "moc_apple_music_section_controller.cpp"
