/*
 * Drives an artist page from the item it was opened with to the loaded detail, and carries its
 * plays, queueing and library additions to the player. start() fixes the item and asks the list
 * page for a reload, which comes back through load(); that stores m_detail, fills the shelves and
 * returns the song rows. Until then shown() answers with the opened item, afterwards with the
 * loaded artist. Row plays return through checkSignIn and playRow, whole-list plays through
 * playList, and all of them end in handOver. Row and shelf plays share m_startingPlayback, and
 * coroutines look at m_alive after a wait before they touch the page again.
 */
#include "features/apple_music/presentation/apple_music_artist_detail_controller.h"
#include "presentation/widgets/app_clock.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_library.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_detail_page_controller.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "core/async/clock.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QJsonObject>

namespace {
const QString kNothingToPlay = QStringLiteral("当前艺人暂无可播放曲目");

StreamingRow shelfCard(const AppleMusicItem& item) {
    StreamingRow row;
    row.id = item.id;
    row.title = item.title;
    row.subtitle = item.subtitle;
    row.cover = AppleMusicCardRules::artworkSource(item.artworkUrl);
    return row;
}

QList<StreamingRow> shelfOf(const QList<AppleMusicItem>& items) {
    QList<StreamingRow> out;
    for (const AppleMusicItem& i : items) out.append(shelfCard(i));
    return out;
}
}  // namespace

AppleMusicArtistDetailController::AppleMusicArtistDetailController(QObject* parent)
    : AppleMusicArtistDetailController(AppClock::forPages(), parent) {}

// m_sheet is declared before m_rowSheet, whose initialiser dereferences it, so that order of the
// members has to stay. The page source only keeps a way to call load(); the list page decides when
// it runs.
AppleMusicArtistDetailController::AppleMusicArtistDetailController(Clock& clock, QObject* parent)
    : QObject(parent), m_sheet(std::make_unique<AppleMusicSongActionsController>()),
      m_list(new StreamingListPage(clock, *this,
                                   std::make_unique<AppleMusicPageSource>([this](int) { return load(); }), this)) {
    connect(&m_palette, &AppleMusicCoverPalette::changed, this, &AppleMusicArtistDetailController::coverColorsChanged);
    // The failure's words follow the page's language.
    connect(state(), &StreamingLoadState::changed, this, &AppleMusicArtistDetailController::detailChanged);
    // A play's failure, or a player signed out of Apple Music, said once on the page's snack bar.
    connect(m_list, &StreamingListPage::said, m_sheet.get(), [this](const QString& text) { m_sheet->showSnack(false, text); });
}

// Each suspended coroutine holds its own copy of the shared pointer, so it can still read false
// here after the members are gone.
AppleMusicArtistDetailController::~AppleMusicArtistDetailController() { *m_alive = false; }

void AppleMusicArtistDetailController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    if (m_screens) m_screens->attachSheet(*m_sheet);
    AppleMusicListRoad::useMarks(*m_list, m_screens, this);
    emit detailChanged();
}

void AppleMusicArtistDetailController::setItem(const QVariantMap& item) {
    // Once started, the id and title being loaded are fixed; a later item would leave the page
    // showing one artist and loading another.
    if (m_started) return;
    m_itemMap = item;
    m_opened = AppleMusicItem::fromJson(QJsonObject::fromVariantMap(item));
    emit detailChanged();
}

QString AppleMusicArtistDetailController::name() const {
    const QString n = shown().title.trimmed();
    return n.isEmpty() ? QStringLiteral("未知艺人") : n;
}

QString AppleMusicArtistDetailController::portraitUrl() const { return AppleMusicCardRules::artworkSource(shown().artworkUrl); }

QString AppleMusicArtistDetailController::bodyState() const {
    // A held detail wins over a failure, so a reload that fails leaves the sections standing.
    // Without one, a blank artist or a failed load shows the error, and a page that has not begun
    // loading counts as "sections".
    if (m_detail) return QStringLiteral("sections");
    if (!m_error.isEmpty() || state()->failed() || state()->signedOut()) return QStringLiteral("error");
    return state()->loading() ? QStringLiteral("loading") : QStringLiteral("sections");
}

QString AppleMusicArtistDetailController::errorText() const {
    if (!m_error.isEmpty()) return m_error;
    return state()->failed() || state()->signedOut() ? QStringLiteral("艺人详情加载失败: ") + state()->message() : QString();
}

QString AppleMusicArtistDetailController::formatReleaseDate(const QString& text) {
    const QString t = text.trimmed();
    const QStringList parts = t.split(u'-');
    if (t.isEmpty() || parts.size() != 3) return t;
    // A part that is no number is kept as written: "2024-03-05T00" becomes "2024-3-05T00". The
    // year is never converted.
    const auto number = [](const QString& part) {
        bool ok = false;
        const int n = part.toInt(&ok);
        return ok ? QString::number(n) : part;
    };
    return parts[0] + u'-' + number(parts[1]) + u'-' + number(parts[2]);
}

QString AppleMusicArtistDetailController::coverLetters(const QString& title) {
    const QString t = title.trimmed();
    // left(2) counts UTF-16 units, so a single emoji stored as a surrogate pair uses up both.
    return t.isEmpty() ? QStringLiteral("\u266A") : t.left(2);
}

StreamingRow AppleMusicArtistDetailController::latestRelease() const {
    // An empty row stands for no release. A release with a blank subtitle gets the word for album
    // in its place.
    if (!m_detail || !m_detail->latestRelease) return {};
    const AppleMusicItem& r = *m_detail->latestRelease;
    StreamingRow card = shelfCard(r);
    if (r.subtitle.trimmed().isEmpty()) card.subtitle = QStringLiteral("专辑");
    card.record = QVariantMap{{"date", formatReleaseDate(r.releaseDate)}};
    return card;
}

QString AppleMusicArtistDetailController::artistTextOf(const AppleMusicItem& song) const {
    return song.subtitle.trimmed().isEmpty() ? shown().title.trimmed() : song.subtitle.trimmed();
}

QList<StreamingRow> AppleMusicArtistDetailController::songRowsOf() const {
    QList<StreamingRow> rows;
    const QList<AppleMusicItem> songs = topSongs();
    // Rows are the first songs in their original order, so a row's index is also its index in
    // topSongs(), and playRow relies on that. With 30 songs the rows are 0 to 11, and playing row
    // 11 hands over all 30 starting at 11. Sorting or skipping songs here would start the wrong
    // one.
    for (int i = 0; i < std::min<int>(kShownSongs, songs.size()); ++i) {
        const AppleMusicItem& s = songs.at(i);
        AppleMusicRowRecord record;
        record.artist = artistTextOf(s);
        record.letter = coverLetters(s.title);
        record.item = s;
        record.queued = AppleMusicDeviceHandOver::queueTrackOf(s, record.artist);
        // A row is known by the song the player plays.
        rows.append({.id = s.resolvedSongId(),
                     .title = s.title,
                     .subtitle = record.artist,
                     .cover = AppleMusicCardRules::artworkSource(s.artworkUrl),
                     .record = QVariant::fromValue(record)});
    }
    return rows;
}

void AppleMusicArtistDetailController::fillShelves() {
    // The rows keep the order of the detail's lists, since openShelfItem uses a card's index to
    // look up the item in them.
    m_albums->setRows(m_detail ? shelfOf(m_detail->albums) : QList<StreamingRow>{});
    m_related->setRows(m_detail ? shelfOf(m_detail->relatedCollections) : QList<StreamingRow>{});
}

bool AppleMusicArtistDetailController::showsShuffle() const {
    AppleMusicClients* c = clients();
    return c && c->deviceControl.supportsContainerPlaylistProtocol();
}

void AppleMusicArtistDetailController::start() {
    if (m_started) return;
    // Set before the reload, so setItem is already closed when loading begins. The screens must be
    // in place by now: the clients and the palette's artwork source are both taken from them here.
    m_started = true;
    reload();
    m_palette.useSource(m_screens ? m_screens->artwork() : nullptr);
    m_palette.follow(m_opened.artworkUrl);
}

void AppleMusicArtistDetailController::reload() {
    // A reload asked for during a load is dropped, not queued. After that either an id or a title
    // is enough to go on; only an artist with both blank is refused.
    if (state()->loading()) return;
    if (m_opened.id.trimmed().isEmpty() && m_opened.title.trimmed().isEmpty()) {
        // Nothing to read: the page says why.
        m_error = QStringLiteral("艺人信息为空，无法加载详情");
        emit detailChanged();
        return;
    }
    if (clients()) m_list->reload();
}

QCoro::Task<Outcome<StreamingPage>> AppleMusicArtistDetailController::load() {
    // The copy lives in the coroutine's frame and outlasts the page, which may be closed while the
    // request is out.
    auto alive = m_alive;
    if (!clients()) co_return Failure{OutcomeKind::NotConnected, {}, 0};
    AppleMusicDetails details(clients()->client);
    const auto loaded = co_await details.getArtistDetail(m_opened.id.trimmed(), m_opened.title.trimmed(), m_opened.artworkUrl);
    // This has to come before any use of a member, m_detail included, because the page may no
    // longer exist.
    if (!*alive) co_return Failure{OutcomeKind::Cancelled, {}, 0};
    if (!loaded.ok()) {
        qCWarning(lcUi).noquote() << QStringLiteral("[AppleMusicArtistDetailPage] detail failed: ") + AppleMusicApiClient::describe(loaded.failure());
        // A detail held from before stays shown, its songs with it (the kit keeps rows over a failed reload).
        co_return loaded.failure();
    }
    // Stored first, because fillShelves, songRowsOf and shown() all read it; filling the rows
    // earlier would use the previous artist's data.
    m_detail = *loaded;
    fillShelves();
    // The loaded artist may bring another portrait.
    m_palette.follow(m_detail->artist.artworkUrl);
    emit detailChanged();
    co_return StreamingPage{songRowsOf(), false, {}, -1};
}

void AppleMusicArtistDetailController::playAt(int index) {
    // An artist without songs gets a message, whereas an index outside the shown rows is ignored
    // silently.
    if (topSongs().isEmpty()) return m_sheet->showSnack(false, kNothingToPlay);
    if (index < 0 || index >= songRows()->rowCount() || !clients()) return;
    // A row's plays go one at a time.
    if (m_startingPlayback) return emit toast(QString(), AppleMusicDetailPageController::kBusy);
    // Held until checkSignIn or playRow lets it go; a second tap meanwhile is answered with the
    // busy text.
    m_startingPlayback = true;
    m_list->play(index);
}

QCoro::Task<Outcome<>> AppleMusicArtistDetailController::checkSignIn() {
    auto alive = m_alive;
    const Outcome<> signedIn = co_await AppleMusicListRoad::checkSignIn(clients());
    // A play that ends at the sign-in never gets to playRow, the other place that clears the flag.
    // Left set, it would have every later row or shelf play refused as busy.
    if (*alive && keepsPlayBack(signedIn)) m_startingPlayback = false;
    co_return signedIn;
}

QCoro::Task<Outcome<>> AppleMusicArtistDetailController::playRow(StreamingRow, int index) {
    auto alive = m_alive;
    // The row itself is not needed: its index picks the start within all the top songs, also those
    // beyond the shown rows.
    const Outcome<> answer = co_await handOver(topSongs(), index, 0);
    if (*alive) m_startingPlayback = false;
    co_return answer;
}

QCoro::Task<Outcome<>> AppleMusicArtistDetailController::playList() {
    // Reading the flag also resets it, so a shuffle holds for one play and the next play-all runs
    // in order.
    const bool shuffled = std::exchange(m_shuffleNext, false);
    // Shuffled plays name no starting song and use mode 1; plain ones start at song 0 with mode 0.
    return handOver(topSongs(), shuffled ? std::nullopt : std::optional<int>(0), shuffled ? 1 : 0);
}

QCoro::Task<Outcome<>> AppleMusicArtistDetailController::handOver(QList<AppleMusicItem> items, std::optional<int> start,
                                                                 int songMode) {
    auto alive = m_alive;
    if (!clients()) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    // The items came by value, so the coroutine owns its list while it waits, even if a reload
    // replaces m_detail.
    const auto reply = co_await clients()->deviceControl.playPlaylistFromItems(items, shown().id, start, songMode);
    if (!*alive) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return AppleMusicListRoad::playAnswer(reply, AppleMusicDetailPageController::kPlayFailed);
}

// A shelf's song not among the shown rows: the player's login, then the songs from it.
void AppleMusicArtistDetailController::guardedPlay(QList<AppleMusicItem> items, int index) {
    // The same flag as in playAt, so a shelf song and a row cannot both be starting.
    if (m_startingPlayback) return emit toast(QString(), AppleMusicDetailPageController::kBusy);
    if (!clients()) return;
    m_startingPlayback = true;
    Async::startDetached(runGuarded(std::move(items), index), "apple music artist shelf song");
}

QCoro::Task<> AppleMusicArtistDetailController::runGuarded(QList<AppleMusicItem> items, int index) {
    // This play bypasses the list page's play(), so the sign-in, the hand-over, clearing the flag
    // and telling of a failure are all done here.
    auto alive = m_alive;
    const Outcome<> signedIn =
        co_await StreamingListPage::signInWithin(AppleMusicListRoad::checkSignIn(clients()), m_list->feedback()->clock());
    if (!*alive) co_return;
    // A failed sign-in becomes the answer itself, so the one check below reports either kind of
    // failure. A cancelled play says nothing.
    const Outcome<> answer = signedIn.ok() ? co_await handOver(items, index, 0) : signedIn;
    if (!*alive) co_return;
    m_startingPlayback = false;
    if (!answer.ok() && answer.kind() != OutcomeKind::Cancelled) m_sheet->showSnack(false, StreamingFailureText::message(answer.failure(), m_list->localeName()));
}

void AppleMusicArtistDetailController::playAll() {
    if (topSongs().isEmpty()) return m_sheet->showSnack(false, kNothingToPlay);
    m_list->playAll();
}

void AppleMusicArtistDetailController::shuffle() {
    // Checked before the flag is set: a shuffle that cannot run must not leave m_shuffleNext
    // behind to turn a later play-all into a shuffled one.
    if (topSongs().isEmpty() || !m_list->canPlayAll()) return;
    m_shuffleNext = true;
    m_list->playAll();
}

void AppleMusicArtistDetailController::openItem(const AppleMusicItem& item) {
    const QString type = item.type.toLower();
    const QVariantMap properties{{"item", item.toJson().toVariantMap()}};
    // The type only has to contain the word, so "song", "songs" and "library-songs" all play.
    // Types that match none of the four words do nothing.
    if (type.contains(u"song")) {
        // A song among the shown rows plays as that row, going through the list page. One further
        // down starts the whole list at its place, and one that is not a top song is played alone.
        const int shown = songRows()->indexOfId(item.resolvedSongId());
        if (shown >= 0) return playAt(shown);
        const QList<AppleMusicItem> songs = topSongs();
        for (int i = 0; i < songs.size(); ++i)
            if (songs.at(i).id == item.id) return guardedPlay(songs, i);
        return guardedPlay({item}, 0);
    }
    if (type.contains(u"album")) emit openRoute(QStringLiteral("AppleMusicAlbumDetailPage"), properties);
    else if (type.contains(u"playlist")) emit openRoute(QStringLiteral("AppleMusicPlaylistDetailPage"), properties);
    else if (type.contains(u"artist")) emit openRoute(QStringLiteral("AppleMusicArtistDetailPage"), properties);
}

void AppleMusicArtistDetailController::openLatestRelease() {
    if (m_detail && m_detail->latestRelease) openItem(*m_detail->latestRelease);
}

void AppleMusicArtistDetailController::openShelfItem(const QString& shelf, int index) {
    if (!m_detail) return;
    // Any name other than "albums" reads the related shelf. The index is checked against the
    // detail's list, not the row model.
    const QList<AppleMusicItem>& items = shelf == u"albums" ? m_detail->albums : m_detail->relatedCollections;
    if (index >= 0 && index < items.size()) openItem(items.at(index));
}

void AppleMusicArtistDetailController::openMore() { Async::startDetached(runWholeEntry(), "apple music artist sheet"); }

QCoro::Task<> AppleMusicArtistDetailController::runWholeEntry() {
    auto alive = m_alive;
    // A copy, because shown() returns a reference into m_detail or m_opened, and a reload
    // finishing while the sheet is open would replace what it refers to.
    const AppleMusicItem artist = shown();
    const QString subtitle = artist.subtitle.trimmed().isEmpty() ? QStringLiteral("艺人") : artist.subtitle.trimmed();
    QStringList keys{QStringLiteral("add_to_library"), QStringLiteral("add_to_playlist"), QStringLiteral("add_to_queue")};
    // The album entry is offered only with a release at hand, and the release is tested again
    // after the answer, since m_detail may have changed while the sheet was open.
    if (m_detail && m_detail->latestRelease) keys << QStringLiteral("album");
    const QString key = co_await m_sheet->askEntry(
        AppleMusicQueueTrack{.id = artist.id, .type = artist.type, .title = artist.title, .subtitle = subtitle,
                             .artistName = subtitle, .artworkUrl = artist.artworkUrl, .targetUrl = artist.url},
        keys);
    if (!*alive) co_return;
    if (key == u"add_to_library") {
        if (artist.id.trimmed().isEmpty()) co_return m_sheet->showSnack(false, QStringLiteral("艺人ID为空，无法添加到资料库"));
        co_await addArtist();
    } else if (key == u"add_to_playlist") {
        QStringList ids;
        for (const AppleMusicItem& s : topSongs()) ids << s.resolvedSongId();
        m_sheet->addSongIdsToMyPlaylist(artist.artworkUrl, ids, subtitle, artist.title);
    } else if (key == u"add_to_queue") {
        co_await addAllToQueue();
    } else if (key == u"album" && m_detail && m_detail->latestRelease) {
        emit openRoute(QStringLiteral("AppleMusicAlbumDetailPage"), {{"item", m_detail->latestRelease->toJson().toVariantMap()}});
    }
}

QCoro::Task<> AppleMusicArtistDetailController::addArtist() {
    auto alive = m_alive;
    if (!clients()) co_return;
    // The login's answer is dropped, so the addition is tried whatever it was, and only the
    // addition's own result decides the message.
    AppleMusicClients& c = *clients();
    (void)co_await c.deviceControl.login();
    if (!*alive) co_return;
    AppleMusicLibrary library(c.client);
    const bool ok = co_await library.addCatalogResourceToLibrary(shown().id.trimmed(), QStringLiteral("artists"));
    if (!*alive) co_return;
    if (!ok) qCWarning(lcUi).noquote() << QStringLiteral("[AppleMusicArtistDetailPage] library addition failed");
    m_sheet->showSnack(ok, ok ? QStringLiteral("已添加到资料库") : QStringLiteral("添加到资料库失败"));
}

QCoro::Task<> AppleMusicArtistDetailController::addAllToQueue() {
    auto alive = m_alive;
    // Taken before the login, so a reload during the wait does not change which songs are queued.
    const QList<AppleMusicItem> songs = topSongs();
    if (songs.isEmpty()) co_return m_sheet->showSnack(false, QStringLiteral("当前艺人暂无可添加曲目"));
    if (!clients()) co_return;
    AppleMusicDeviceControlService& control = clients()->deviceControl;
    (void)co_await control.login();
    if (!*alive) co_return;
    const auto reply = co_await control.addToCurrentPlaylistFromItems(songs, shown().id);
    if (!*alive) co_return;
    const bool ok = AppleMusicDeviceControlService::isSuccess(reply);
    // The reply and a fallback text go in together, and the fallback is picked by the same success
    // test that sets the snack bar's tone.
    m_sheet->showSnack(ok, AppleMusicDeviceControlService::messageOf(
                               reply, ok ? QStringLiteral("已添加到当前播放列表") : QStringLiteral("添加到当前播放列表失败")));
}
#include "moc_apple_music_artist_detail_controller.cpp"
