/*
 * Drives one page whose kind decides which reader is asked, how repeats are dropped and whether
 * more pages follow. The list page calls fetchPage with an index; it refreshes the login where the
 * library needs it, gets the entries through fetchItems or librarySongs, and itemsPage or
 * songsPage turns them into rows. Those rows carry their item or track in a record, which tap and
 * playRow read back. Reads are coroutines that may outlast the page or a reload, so m_alive is
 * checked before members are touched again and m_generation before m_seen is changed. Screens with
 * clients must be set before start does anything.
 */
#include "features/apple_music/presentation/apple_music_collection_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_browse.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_rankings.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/presentation/apple_music_page_song_actions.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QSet>

namespace {
const QString kAmStylePrefix = QStringLiteral("home_style_");

// A success with no items, so a section with nothing to ask shows the empty text and not an error.
AppleMusicCollectionController::Items amCollectionEmpty() {
    return AppleMusicCollectionController::Items::success(QList<AppleMusicItem>{});
}

void amCollectionLog(const QString& line) { qCDebug(lcUi).noquote() << QStringLiteral("[AppleMusicPage] ") + line; }
}  // namespace

AppleMusicCollectionController::AppleMusicCollectionController(QObject* parent)
    : AppleMusicCollectionController(AppClock::forPages(), parent) {}

// The list takes this object as its road and its page reads come back through fetchPage, so paging
// and playing both end up in this class.
AppleMusicCollectionController::AppleMusicCollectionController(Clock& clock, QObject* parent)
    : QObject(parent),
      m_songActions(new AppleMusicSongActionsController(this)),
      m_rowSheet(std::make_unique<AppleMusicRowSheet>(*m_songActions)),
      m_list(new StreamingListPage(clock, *this,
                                   std::make_unique<AppleMusicPageSource>([this](int index) { return fetchPage(index); }),
                                   this)) {
    connect(m_list, &StreamingListPage::said, this, &AppleMusicCollectionController::showSnack);
    // body and errorMessage are computed from the load state and the row count together, so a
    // change in either must announce both.
    const auto follow = [this] { emit stateChanged(); };
    connect(state(), &StreamingLoadState::changed, this, follow);
    connect(model(), &StreamingRowModel::countChanged, this, follow);
    connect(model(), &StreamingRowModel::pagingChanged, this, follow);
    // A page that left the list short of the view's end asks for the next one at once.
    connect(model(), &StreamingRowModel::pageLoaded, this, [this] { scrolled(m_remaining); });
}

// Suspended coroutines hold their own copy of this shared flag, so they can still read it after
// the page is destroyed and stop before using a member.
AppleMusicCollectionController::~AppleMusicCollectionController() { *m_alive = false; }

// The readers and song actions are made only when the screens have clients. Until then fetchPage
// answers NotConnected, because m_actions is still null.
void AppleMusicCollectionController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    emit screensChanged();
    AppleMusicClients* clients = screens ? screens->clients() : nullptr;
    if (!clients) return;
    AppleMusicListRoad::useMarks(*m_list, screens, this);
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
// Unlike the other setters this one does not compare, so each assignment emits inputsChanged. Only
// start reads the items; setting them later does not change the rows.
void AppleMusicCollectionController::setInitialItems(const QVariantList& items) {
    m_initialItems = items;
    emit inputsChanged();
}

StreamingRowModel* AppleMusicCollectionController::model() const { return m_list->rows(); }
StreamingLoadState* AppleMusicCollectionController::state() const { return m_list->state(); }

// The songs page ignores the title it was given, home and genre replace a blank one, and other
// kinds show theirs even when it is empty.
QString AppleMusicCollectionController::shownTitle() const {
    if (m_kind == u"home") return m_title.trimmed().isEmpty() ? QStringLiteral("二级页面") : m_title;
    if (m_kind == u"genre") return m_title.trimmed().isEmpty() ? QStringLiteral("音乐类型") : m_title;
    if (m_kind == u"songs") return QStringLiteral("歌曲");
    return m_title;
}

QString AppleMusicCollectionController::emptyText() const {
    return m_kind == u"songs" ? QStringLiteral("暂无歌曲") : QStringLiteral("暂无内容");
}

// Rows win over the load state: a reload or a failure with rows on screen still gives "list". The
// spinner and the error appear only while there is nothing to show.
QString AppleMusicCollectionController::body() const {
    const bool empty = model()->rowCount() == 0;
    if (state()->loading() && empty) return QStringLiteral("spinner");
    if ((state()->failed() || state()->signedOut()) && empty) return QStringLiteral("error");
    if (!empty) return QStringLiteral("list");
    return QStringLiteral("empty");
}

QString AppleMusicCollectionController::errorMessage() const {
    const bool ranking = m_kind == u"ranking";
    if (!state()->failed() && !state()->signedOut()) return {};
    // The library's own words for a player that handed no user token over.
    const bool library = m_kind == u"library" || m_kind == u"songs";
    const QString words =
        library && state()->failure().kind == OutcomeKind::NotSignedIn ? kNoUserToken : state()->message();
    return (ranking ? QStringLiteral("内容加载失败: ") : QStringLiteral("加载失败: ")) + words;
}

bool AppleMusicCollectionController::pages() const {
    return m_kind == u"home" || m_kind == u"library" || m_kind == u"songs";
}

// The keys listed here must agree with the ranking branch of fetchItems. That branch tests four of
// them and lets the last, ranking_hot_albums, fall through to the new releases, so a key added
// only here would show new releases too.
bool AppleMusicCollectionController::requestsRanking() const {
    const QString key = m_sectionKey.trimmed();
    return key == u"ranking_city" || key == u"ranking_artists" || key == u"ranking_weekly" ||
           key == u"ranking_hot_playlists" || key == u"ranking_hot_albums";
}

// Two cards and one gap share the width, capped at the largest side and never negative: 200 gives
// (200 - 12) / 2 = 94, 400 gives 194 and is capped to 140, and 10 gives -1 and becomes 0.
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
    // m_started is set only after the screens and clients are found, so a call that came too early
    // can be repeated, while a second successful start does nothing.
    if (m_started || !m_screens || !m_screens->clients()) return;
    m_started = true;
    // The page binds the app's language; without one, the system's.
    if (m_list->localeName().isEmpty()) m_list->setLocaleName(QLocale().name());
    // A full load that fails empties the list for its failure; the ranking keeps what it shows.
    model()->setEmptiesOnFailedReload(m_kind != u"ranking");
    // The ranking does not go through reload here: it first shows the rows it was handed, and asks
    // for its own only when the section key has a request.
    if (m_kind == u"ranking") {
        // The tab's items at once; the ranking's own request replaces them.
        QList<StreamingRow> held;
        for (const QVariant& v : std::as_const(m_initialItems)) held.append(rowOf(itemFromMap(v.toMap())));
        if (!requestsRanking()) {
            model()->setRows(held);
            return;
        }
        // A read that fails keeps them: the kit's rule for rows shown.
        model()->reloadShowing(held);
        return;
    }
    reload();
}

void AppleMusicCollectionController::reload() {
    // A load that is already running is left to finish, so repeated pulls do not start a second
    // one.
    if (state()->loading() || !m_screens || !m_screens->clients()) return;
    if (m_kind == u"ranking" && !requestsRanking()) return;  // the tab's items stay
    // pageLoaded calls scrolled with the stored distance. A small value left from the old list
    // would ask for the second page as soon as the first lands; the maximum lies beyond either
    // threshold and prevents that.
    m_remaining = std::numeric_limits<double>::max();  // the view tells again once the page lands
    m_list->reload();
}

void AppleMusicCollectionController::scrolled(double remaining) {
    if (!pages()) return;
    const double nearEnd = m_kind == u"home" ? kHomeNearEnd : kLibraryNearEnd;
    // Stored before the distance test, so the pageLoaded handler has the latest value even when
    // this call asks for nothing.
    m_remaining = remaining;
    // A view pulled past its end may report a negative distance, which counts as 0. At 200 left, a
    // library list (220) asks for more and a home list (180) does not yet.
    if (qMax(0.0, remaining) > nearEnd) return;
    // The library pages go on only with the tokens of their first load.
    if (m_kind != u"home" && !hasUserToken()) return;
    m_list->loadMore();
}

// Gives the failure that forbids reading, or nothing when reading may go on. It uses m_screens
// without a test, so the caller must have checked screens and clients first, as fetchPage does.
QCoro::Task<std::optional<Failure>> AppleMusicCollectionController::refreshTokens() {
    auto alive = m_alive;
    AppleMusicClients* clients = m_screens->clients();
    (void)co_await clients->deviceControl.login();
    // The login's own reply is dropped; what decides is whether a user token is held afterwards.
    // If the page is gone, nothing is returned here and fetchPage makes its own alive check.
    if (!*alive) co_return std::nullopt;
    if (!clients->tokens.hasMusicUserToken()) co_return AppleMusicApiClient::noUserToken();
    co_return std::nullopt;
}

// Members are read only before the awaited request; after it the reply is passed straight on, so
// this coroutine touches nothing of a page that was closed meanwhile.
QCoro::Task<AppleMusicCollectionController::Items> AppleMusicCollectionController::fetchItems(int offset) {
    // The readers stay until their replies are in, even when the page has gone meanwhile.
    const std::shared_ptr<AppleMusicBrowse> browse = m_browse;
    const std::shared_ptr<AppleMusicRankings> rankings = m_rankings;
    if (m_kind == u"home") {
        const QString key = m_sectionKey.trimmed();
        // Without this test each later offset would fetch the same recommendations again, since
        // the request takes no offset.
        if (key == u"home_personalized") {
            // One page only: a later offset asks nothing.
            if (offset > 0) co_return amCollectionEmpty();
            co_return co_await browse->getHomePersonalizedRecommendations(kPageSize);
        }
        if (key == u"home_recommend_topic") co_return co_await browse->getHomeTopicRecommendations(kPageSize, offset);
        if (key == u"home_hot_artist") co_return co_await browse->getHomeHotArtists(kPageSize, offset);
        if (key == u"home_hot_song") co_return co_await browse->getHomeHotSongs(kPageSize, QStringLiteral("cn"), offset);
        if (key == u"home_new_publish") co_return co_await browse->getHomeNewReleases(kPageSize, offset);
        // An unknown home key gives an empty genre id and ends as an empty success, not as a
        // failure.
        const QString genre = extractStyleGenreId(key);
        if (!genre.isEmpty()) co_return co_await browse->getGenreSectionContent(genre, m_title, kPageSize, offset);
        co_return amCollectionEmpty();
    }
    // A genre is read in one request of up to kGenreLimit items and takes no offset; itemsPage
    // reports no further page for it.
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
    if (m_collectionType == u"recentAdded") co_return co_await library->getLibraryRecentlyAdded(offset);
    if (m_collectionType == u"playlists") co_return co_await library->libraryItems(u"playlists"_qs, kPageSize, offset);
    if (m_collectionType == u"albums") co_return co_await library->libraryItems(u"albums"_qs, kPageSize, offset);
    // Any collection type not matched above, including an empty one, is read as artists.
    co_return co_await library->libraryArtistsWithArtwork(kPageSize, offset);
}

// The order after each await matters: first whether the page still exists, then whether the read
// failed, then whether a newer reload has overtaken it. Only after that may the rows and m_seen be
// built.
QCoro::Task<Outcome<StreamingPage>> AppleMusicCollectionController::fetchPage(int index) {
    auto alive = m_alive;
    if (!m_screens || !m_screens->clients() || !m_actions) co_return Failure{OutcomeKind::NotConnected, {}, 0};
    // A reload starts a new list: a later page of the older one changes nothing here.
    const quint64 generation = index == 0 ? ++m_generation : m_generation;
    const bool library = m_kind == u"library" || m_kind == u"songs";
    // Only the first page of a library list asks for the login; the later ones rely on the token
    // test in scrolled.
    if (index == 0 && library) {
        const std::optional<Failure> missing = co_await refreshTokens();
        if (!*alive) co_return Failure{OutcomeKind::Cancelled, {}, 0};
        if (missing) {
            amCollectionLog(QStringLiteral("collection %1 failed: no user token").arg(m_kind));
            co_return *missing;
        }
    }
    // Page 0 starts at 0, page 1 at 25 and page 2 at 50. The offset counts entries asked for, not
    // rows left after repeats are dropped.
    const int offset = index * kPageSize;
    // Uses members and captures by reference, so it may be called only while this coroutine runs
    // and after the alive check.
    const auto failed = [&](const Failure& failure) -> Outcome<StreamingPage> {
        amCollectionLog(QStringLiteral("collection %1 page %2 failed: %3")
                            .arg(m_kind).arg(index).arg(AppleMusicApiClient::describe(failure)));
        const QString words = StreamingFailureText::message(failure, m_list->localeName());
        // Only a later home page reports its failure as a snack here; for the other cases the
        // failure is just logged and returned.
        if (index > 0 && m_kind == u"home") showSnack(QStringLiteral("加载更多失败: ") + words);
        return failure;
    };
    if (m_kind == u"songs") {
        const std::shared_ptr<AppleMusicLibrary> reader = m_actions->sharedLibrary();  // may outlive the page
        const auto page = co_await reader->librarySongs(kPageSize, offset);
        if (!*alive) co_return Failure{OutcomeKind::Cancelled, {}, 0};
        if (!page) co_return failed(page.failure());
        // An overtaken page must not reach songsPage, which would put its ids into the new list's
        // m_seen and so hide rows there.
        if (generation != m_generation) co_return StreamingPage{};
        co_return songsPage(index, *page);
    }
    const Items page = co_await fetchItems(offset);
    if (!*alive) co_return Failure{OutcomeKind::Cancelled, {}, 0};
    if (!page) co_return failed(page.failure());
    if (generation != m_generation) co_return StreamingPage{};
    co_return itemsPage(index, *page);
}

// Changes m_seen, so it must run once per page and in page order; index 0 clears it for a new
// list.
StreamingPage AppleMusicCollectionController::itemsPage(int index, const QList<AppleMusicItem>& page) {
    if (index == 0) m_seen.clear();
    StreamingPage out;
    if (m_kind == u"home") {
        for (const AppleMusicItem& item : page) {
            const QString key = item.dedupKey();
            if (m_seen.contains(key)) continue;
            m_seen.insert(key);
            out.rows.append(rowOf(item));
        }
        // Measured on the reply, not on the rows kept: 25 items with 3 repeats give 22 rows and
        // paging still goes on.
        out.hasMore = page.size() >= kPageSize;
    } else if (m_kind == u"library") {
        for (const AppleMusicItem& item : freshById(page, m_seen)) out.rows.append(rowOf(item));
        // Here the rows kept are counted, after blank and repeated ids are dropped, so a page made
        // only of repeats ends the list.
        out.hasMore = out.rows.size() >= kPageSize;
    } else {
        // Genre and ranking lists come in a single page and keep their repeats.
        for (const AppleMusicItem& item : page) out.rows.append(rowOf(item));
        out.hasMore = false;
    }
    return out;
}

// Same counting as the library's cards: another page is expected only when a full 25 new songs
// were kept.
StreamingPage AppleMusicCollectionController::songsPage(int index, const QList<AppleMusicTrackItem>& page) {
    if (index == 0) m_seen.clear();
    StreamingPage out;
    for (const AppleMusicTrackItem& track : freshById(page, m_seen)) out.rows.append(rowOf(track));
    out.hasMore = out.rows.size() >= kPageSize;
    return out;
}

// A blank subtitle is replaced by the item's badge text, so a card without one can still show its
// type.
StreamingRow AppleMusicCollectionController::rowOf(const AppleMusicItem& item) const {
    const QString subtitle = item.subtitle.trimmed();
    const bool song = item.type.toLower().contains(u"song");
    AppleMusicRowRecord record;
    record.item = item;
    // A song card is known by the song the player plays; another card by its entry.
    return {.id = song ? item.resolvedSongId() : item.dedupKey(),
            .title = item.title,
            .subtitle = subtitle.isEmpty() ? AppleMusicCardRules::badgeText(item) : subtitle,
            .cover = AppleMusicCardRules::artworkSource(item.artworkUrl),
            .record = QVariant::fromValue(record)};
}

// Fills the track and leaves the item empty, the reverse of the overload above; tap and playRow
// tell the two apart by that.
StreamingRow AppleMusicCollectionController::rowOf(const AppleMusicTrackItem& track) const {
    AppleMusicRowRecord record;
    record.letter = trackLetter(track.title);
    record.duration = track.durationText;
    // Dimmed only when the playability is known: a track with no play parameters but unknown
    // playability stays normal, while a known one needs both flags to be playable.
    record.unplayable = track.playabilityKnown && (!track.isPlayable || !track.hasPlayParameters);
    record.track = track;
    record.queued = AppleMusicDeviceHandOver::queueTrackOf(track);
    return {.id = track.resolvedSongId(),
            .title = track.title,
            .subtitle = trackSubtitle(track),
            .cover = AppleMusicCardRules::artworkSource(track.artworkUrl),
            .record = QVariant::fromValue(record)};
}

// Songs and tracks are played through the list, which leads to playRow; other cards open a route.
// A row index without a row, a row without a record and an item without a route do nothing.
void AppleMusicCollectionController::tap(int row) {
    const StreamingRow* r = model()->rowAt(row);
    const std::optional<AppleMusicRowRecord> record = r ? AppleMusicRowRecord::of(*r) : std::nullopt;
    if (!record) return;
    if (record->track || (record->item && record->item->type.toLower().contains(u"song"))) return m_list->play(row);
    if (!record->item) return;
    const QString route = AppleMusicSectionController::routeOfItem(*record->item);
    if (!route.isEmpty()) emit openRoute(route, AppleMusicSectionController::routeProperties(*record->item));
}

void AppleMusicCollectionController::more(int row) {
    // Cards have no sheet to open, so other kinds ignore the call.
    if (m_kind == u"songs") m_list->openMore(row);
}

QCoro::Task<Outcome<>> AppleMusicCollectionController::checkSignIn() {
    return AppleMusicListRoad::checkSignIn(m_screens ? m_screens->clients() : nullptr);
}

QCoro::Task<Outcome<>> AppleMusicCollectionController::playRow(StreamingRow row, int) {
    auto alive = m_alive;
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    const std::optional<AppleMusicRowRecord> record = AppleMusicRowRecord::of(row);
    if (!clients || !record) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    // rowOf fills either the track or the item, so a record without a track has an item to
    // dereference.
    const auto reply = record->track ? co_await clients->deviceControl.playSingleFromTrack(*record->track, {})
                                     : co_await clients->deviceControl.playSingleFromItem(*record->item);
    if (!*alive) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return AppleMusicListRoad::playAnswer(reply, QStringLiteral("播放失败，请稍后重试"));
}

// The collection pages offer no Play All.
QCoro::Task<Outcome<>> AppleMusicCollectionController::playList() { co_return Outcome<>::failure(OutcomeKind::Unsupported); }

void AppleMusicCollectionController::showSnack(const QString& text) {
    // Emitted even for the same text, so a message that repeats is announced again.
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
    // Starts false for an empty tail, so "home_style_21_" keeps its underscore and gives "21_".
    bool digits = !tail.isEmpty();
    for (const QChar c : tail) digits = digits && c >= u'0' && c <= u'9';
    return digits ? rest.left(i) : rest;
}

// Keeps the order of the input; a later item with the same key is dropped even if its other fields
// differ.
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

// A missing type keeps the record's own default and a missing isPlayable counts as true, while the
// other flags default to false. A map without playability keys therefore yields an item whose
// playability is unknown, not one marked unplayable.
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
    // A blank artist name falls back to the track's subtitle, so that text can take the artist's
    // place after the album.
    const QString artist = track.artistName.trimmed().isEmpty() ? track.subtitle.trimmed() : track.artistName.trimmed();
    const QString album = track.albumName.trimmed();
    if (!album.isEmpty() && !artist.isEmpty()) return album + QStringLiteral(" · ") + artist;
    return artist.isEmpty() ? album : artist;
}

QString AppleMusicCollectionController::trackLetter(const QString& title) {
    const QString t = title.trimmed();
    // A blank title gives the note sign, so the letter is never empty.
    return t.isEmpty() ? QStringLiteral("♪") : t.left(1);
}
#include "moc_apple_music_collection_controller.cpp"
