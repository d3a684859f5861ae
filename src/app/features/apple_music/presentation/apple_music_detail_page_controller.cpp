/*
 * Runs the detail page of an album or a playlist: it takes the opened item, loads the tracks,
 * turns them into rows and hands them to the player. The kind and item must be set before start,
 * which freezes both and begins the load. Loading and playing go through the list page, which
 * calls back into load, checkSignIn, playRow and playList. Those answer from m_tracks, so rows and
 * tracks must stay in the same order. Coroutines that touch members after a wait copy m_alive
 * first and stop once it is false.
 */
#include "features/apple_music/presentation/apple_music_detail_page_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_details.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_library.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QJsonObject>

// Filled by position in detailTexts, so the order of these fields is the order of the strings
// there. A field added in the middle must be added at the same place in both sets.
struct AppleMusicDetailPageController::Texts {
    QString blankId, loadFailed, empty, nothingToPlay, nothingToAdd, blankLibraryId, sheetSubtitle, noSubtitle;
    QString source, libraryType, tag;
};

// Gives a text key, not the text itself. An empty key means signed in, with nothing to tell.
QString AppleMusicDetailPageController::loginStatusKey(AppleMusicDeviceControlService::LoginStatus status) {
    using S = AppleMusicDeviceControlService::LoginStatus;
    switch (status) {
    case S::loggedIn: return {};
    case S::loggedOut: return QStringLiteral("appleMusicLoginRequired");
    case S::timeout: return QStringLiteral("appleMusicLoginCheckTimeout");
    // Leaves the switch for the last return, so an unknown status reads as a failed check and not
    // as signed out.
    case S::unknown: break;
    }
    return QStringLiteral("appleMusicLoginCheckFailed");
}

namespace {
QString artistOf(const AppleMusicTrackItem& t) {
    return t.artistName.trimmed().isEmpty() ? t.subtitle.trimmed() : t.artistName.trimmed();
}

// Both sets are built once, on the first call, and live until the program ends, so callers may
// keep the reference.
const AppleMusicDetailPageController::Texts& detailTexts(bool playlist) {
    static const AppleMusicDetailPageController::Texts album{
        QStringLiteral("专辑ID为空，无法加载曲目"), QStringLiteral("专辑曲目加载失败: "), QStringLiteral("专辑暂无曲目"),
        QStringLiteral("当前专辑暂无可播放曲目"), QStringLiteral("当前专辑暂无可添加曲目"),
        QStringLiteral("专辑ID为空，无法添加到资料库"), QStringLiteral("专辑"), QStringLiteral("未知艺人"),
        QStringLiteral("album"), QStringLiteral("albums"), QStringLiteral("[AppleMusicAlbumDetailPage] ")};
    static const AppleMusicDetailPageController::Texts list{
        QStringLiteral("歌单ID为空，无法加载曲目"), QStringLiteral("歌单曲目加载失败: "), QStringLiteral("歌单暂无曲目"),
        QStringLiteral("当前歌单暂无可播放曲目"), QStringLiteral("当前歌单暂无可添加曲目"),
        QStringLiteral("歌单ID为空，无法添加到资料库"), QStringLiteral("歌单"), QStringLiteral("未知歌单"),
        QStringLiteral("playlist"), QStringLiteral("playlists"), QStringLiteral("[AppleMusicPlaylistDetailPage] ")};
    return playlist ? list : album;
}
}  // namespace

AppleMusicDetailPageController::AppleMusicDetailPageController(QObject* parent)
    : AppleMusicDetailPageController(AppClock::forPages(), parent) {}

AppleMusicDetailPageController::AppleMusicDetailPageController(Clock& clock, QObject* parent)
    : QObject(parent), m_sheet(std::make_unique<AppleMusicSongActionsController>()),
      m_list(new StreamingListPage(clock, *this,
                                   std::make_unique<AppleMusicPageSource>([this](int) { return load(); }), this)) {
    // Must come after the sheet exists, because setKind writes the sheet's options. A page is an
    // album until it is told otherwise.
    setKind(QStringLiteral("album"));
    // An album's or a playlist's failed reload empties its tracks for the failure and its Retry.
    rows()->setEmptiesOnFailedReload(true);
    connect(&m_palette, &AppleMusicCoverPalette::changed, this, &AppleMusicDetailPageController::coverColorsChanged);
    // The failure's words follow the page's language.
    connect(state(), &StreamingLoadState::changed, this, &AppleMusicDetailPageController::tracksChanged);
    // Whether everything can be played is announced through the same signal as the tracks, so a
    // view needs to follow just one.
    connect(m_list, &StreamingListPage::canPlayAllChanged, this, &AppleMusicDetailPageController::tracksChanged);
    // A play's failure, or a player signed out of Apple Music, said once on the page's snack bar.
    connect(m_list, &StreamingListPage::said, m_sheet.get(), [this](const QString& text) { m_sheet->showSnack(false, text); });
}

QString AppleMusicDetailPageController::errorText() const {
    // m_error is set only for a blank id and is shown without the "load failed" words in front.
    // Other failures get those words followed by the state's message.
    if (!m_error.isEmpty()) return m_error;
    return state()->failed() || state()->signedOut() ? texts().loadFailed + state()->message() : QString();
}

// Coroutines still waiting hold their own copy of this shared flag. Setting it to false tells them
// the members are gone before they touch one.
AppleMusicDetailPageController::~AppleMusicDetailPageController() { *m_alive = false; }

const AppleMusicDetailPageController::Texts& AppleMusicDetailPageController::texts() const {
    return detailTexts(m_playlist);
}

// A null value is accepted and detaches the page from its screens; the sheet is attached only to
// real ones.
void AppleMusicDetailPageController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    if (m_screens) m_screens->attachSheet(*m_sheet);
    AppleMusicListRoad::useMarks(*m_list, m_screens, this);
    emit headerChanged();
}

void AppleMusicDetailPageController::setKind(const QString& kind) {
    // Refused once started, as the tracks were asked for by kind and a change would leave them
    // under the wrong texts and ids.
    if (m_started) return;
    // Any text other than "playlist" means an album.
    m_playlist = kind == u"playlist";
    // An album's songs are on it already: no album entry, and its artist line opens the artist.
    m_sheet->setOptions({.offersLibrary = true, .offersArtistAndAlbum = m_playlist, .containerUrl = header().url});
    emit headerChanged();
}

void AppleMusicDetailPageController::setItem(const QVariantMap& item) {
    // The page shows what it opened with.
    if (m_started) return;
    m_itemMap = item;
    m_opened = AppleMusicItem::fromJson(QJsonObject::fromVariantMap(item));
    // Run again with the same kind because the header has changed: the sheet gets the new
    // container address, and headerChanged tells the view.
    setKind(kind());
}

QString AppleMusicDetailPageController::subtitleLine() const {
    const QString line = header().subtitle.trimmed();
    return line.isEmpty() ? texts().noSubtitle : line;
}

QString AppleMusicDetailPageController::coverUrl() const { return AppleMusicCardRules::artworkSource(header().artworkUrl); }
QString AppleMusicDetailPageController::emptyText() const { return texts().empty; }

// The header's storefront comes first and the opened item's second, so a header with a blank one
// does not lose the storefront the page was opened with. With both blank it is "cn".
QString AppleMusicDetailPageController::storefront() const {
    for (const QString& s : {header().sourceStorefront.trimmed(), m_opened.sourceStorefront.trimmed()})
        if (!s.isEmpty()) return s;
    return QStringLiteral("cn");
}

// Only a playlist names its storefront to the player; for an album the field stays unset.
std::optional<QString> AppleMusicDetailPageController::handOverStorefront() const {
    return m_playlist ? std::optional<QString>(storefront()) : std::nullopt;
}

QString AppleMusicDetailPageController::bodyState() const {
    // Tracks come first, so a reload keeps the rows on screen instead of the loading view. A
    // failed load clears the tracks, and only then does "error" show.
    if (!m_tracks.isEmpty()) return QStringLiteral("rows");
    if (state()->loading()) return QStringLiteral("loading");
    if (state()->failed() || state()->signedOut()) return QStringLiteral("error");
    return QStringLiteral("empty");
}

// "Album · Artist" when both are there, otherwise the one that is. The artist is chosen by
// artistOf, so a blank artist name falls back to the track's subtitle.
QString AppleMusicDetailPageController::playlistRowSubtitle(const AppleMusicTrackItem& track) {
    const QString artist = artistOf(track);
    const QString album = track.albumName.trimmed();
    if (!artist.isEmpty() && !album.isEmpty()) return album + QStringLiteral(" · ") + artist;
    return artist.isEmpty() ? album : artist;
}

// Makes one row per track with none left out, so a row's index is also the track's index in
// m_tracks. playAt, playRow and trackMore rely on that.
QList<StreamingRow> AppleMusicDetailPageController::rowsOf() const {
    QList<StreamingRow> rows;
    for (const AppleMusicTrackItem& t : std::as_const(m_tracks)) {
        const QString title = t.title.trimmed();
        AppleMusicRowRecord record;
        record.artist = artistOf(t);
        record.duration = t.durationText;
        record.letter = title.isEmpty() ? QStringLiteral("\u266A") : title.left(1);
        record.track = t;
        record.queued = AppleMusicDeviceHandOver::queueTrackOf(t);
        // A row is known by the song the player plays.
        rows.append({.id = t.resolvedSongId(),
                     .title = t.title,
                     .subtitle = m_playlist ? playlistRowSubtitle(t) : artistOf(t),
                     .cover = AppleMusicCardRules::artworkSource(t.artworkUrl),
                     .record = QVariant::fromValue(record)});
    }
    return rows;
}

bool AppleMusicDetailPageController::showsShuffle() const {
    AppleMusicClients* c = clients();
    return c && c->deviceControl.supportsContainerPlaylistProtocol();
}

void AppleMusicDetailPageController::start() {
    if (m_started) return;
    // Set before the reload so that the kind and the item are fixed by the time load reads them. A
    // second start does nothing.
    m_started = true;
    reload();
    m_palette.useSource(m_screens ? m_screens->artwork() : nullptr);
    // The colours begin with the opened item's cover, without waiting for the load; a playlist's
    // load may move them to another picture.
    m_palette.follow(m_opened.artworkUrl);
}

void AppleMusicDetailPageController::reload() {
    // One load at a time: a second call while one runs is dropped, not queued.
    if (state()->loading()) return;
    if (m_opened.id.trimmed().isEmpty()) {
        // Nothing to read: the page says why, and Retry tells the same.
        m_error = texts().blankId;
        m_tracks.clear();
        rows()->clear();
        state()->fail(Failure{OutcomeKind::Failed, m_error, 0});
        emit tracksChanged();
        return;
    }
    if (!clients()) return;
    m_list->reload();
}

// Reads the tracks and, for a playlist, its details, and gives the rows as one single page.
// m_tracks is replaced only after both reads are in, so the old tracks stay usable while a reload
// runs.
QCoro::Task<Outcome<StreamingPage>> AppleMusicDetailPageController::load() {
    auto alive = m_alive;
    if (!clients()) co_return Failure{OutcomeKind::NotConnected, {}, 0};
    // Removes the blank-id text of an earlier try, which would otherwise hide this load's own
    // failure in errorText.
    m_error.clear();
    AppleMusicDetails details(clients()->client);
    const QString id = m_opened.id.trimmed();
    std::optional<AppleMusicDetails::Result<std::optional<AppleMusicItem>>> detail;
    AppleMusicDetails::Tracks loaded = AppleMusicDetails::Tracks::success({});
    if (m_playlist) {
        const QString store = storefront();
        // Both at once.
        auto detailTask = details.getPlaylistDetail(id, store);
        auto tracksTask = details.getPlaylistTracks(id, store);
        detail = co_await std::move(detailTask);
        loaded = co_await std::move(tracksTask);
    } else {
        loaded = co_await details.getAlbumTracks(id);
    }
    if (!*alive) co_return Failure{OutcomeKind::Cancelled, {}, 0};
    // Either read failing fails the page, as a failure and never as an empty list.
    Outcome<> outcome;
    // When both reads fail, the tracks' failure is the one reported.
    if (!loaded) outcome = loaded.failure();
    else if (detail && !detail->ok()) outcome = detail->failure();
    if (!outcome) {
        // Without this bodyState would go on answering "rows" and the failure would not show.
        m_tracks.clear();
        qCWarning(lcStreaming).noquote() << texts().tag + QStringLiteral("tracks failed ") +
                                                AppleMusicApiClient::describe(outcome.failure());
        co_return outcome.failure();
    }
    // Three layers: whether details were asked for, whether that read succeeded, and whether it
    // found an item. A read that succeeds without an item leaves m_detail as it was.
    if (detail && **detail) m_detail = ***detail;
    m_tracks = *loaded;
    if (detail) emit headerChanged();
    // A playlist's loaded cover may be another picture; the same one is not read again.
    if (m_playlist) m_palette.follow(header().artworkUrl);
    // The false says that no further page follows: the whole track list is in this one.
    co_return StreamingPage{rowsOf(), false, {}, -1};
}

void AppleMusicDetailPageController::playAt(int index) {
    if (m_tracks.isEmpty()) return m_sheet->showSnack(false, texts().nothingToPlay);
    // Must come before the busy flag is set. A refused index would otherwise leave the flag up
    // with no play to clear it, and the album would answer busy from then on.
    if (index < 0 || index >= m_tracks.size() || !clients()) return;
    // An album's row plays go one at a time.
    if (!m_playlist && m_startingPlayback) return emit toast(QString(), kBusy);
    // Raised for albums only. playRow lowers it when the player has answered, and checkSignIn
    // lowers it when the sign-in result stops the play before that.
    m_startingPlayback = !m_playlist;
    m_list->play(index);
}

QCoro::Task<Outcome<>> AppleMusicDetailPageController::checkSignIn() {
    auto alive = m_alive;
    const Outcome<> signedIn = co_await AppleMusicListRoad::checkSignIn(clients());
    // If the sign-in check holds the play back, playRow will not run, so the flag has to be
    // lowered here or the next click would be told to wait.
    if (*alive && keepsPlayBack(signedIn)) m_startingPlayback = false;
    co_return signedIn;
}

// The row itself is not needed: its index is the start position in m_tracks, and the whole list is
// handed over so that play can go on from there.
QCoro::Task<Outcome<>> AppleMusicDetailPageController::playRow(StreamingRow, int index) {
    auto alive = m_alive;
    const Outcome<> answer = co_await handOver(index, 0);
    if (*alive) m_startingPlayback = false;
    co_return answer;
}

QCoro::Task<Outcome<>> AppleMusicDetailPageController::playList() {
    // Reads the shuffle wish and clears it in one step, so it holds for a single play. Shuffled
    // gives no start index and song mode 1; in order gives start 0 and song mode 0.
    const bool shuffled = std::exchange(m_shuffleNext, false);
    return handOver(shuffled ? std::nullopt : std::optional<int>(0), shuffled ? 1 : 0);
}

// The one way to the player for a row, for all and for shuffle. It sends all the tracks along with
// the container's id and address.
QCoro::Task<Outcome<>> AppleMusicDetailPageController::handOver(std::optional<int> start, int songMode) {
    auto alive = m_alive;
    if (!clients()) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const AppleMusicDeviceControlService::ListPlay how{.source = texts().source, .startIndex = start,
                                                       .containerId = header().id,
                                                       .containerStorefront = handOverStorefront(),
                                                       .fallbackTargetUrl = header().url, .songMode = songMode};
    const auto reply = co_await clients()->deviceControl.playPlaylistFromTracks(m_tracks, how);
    // The player may already have taken the list by now; cancelled only means that no page is left
    // to tell.
    if (!*alive) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return AppleMusicListRoad::playAnswer(reply, kPlayFailed);
}

void AppleMusicDetailPageController::playAll() {
    if (m_tracks.isEmpty()) return m_sheet->showSnack(false, texts().nothingToPlay);
    m_list->playAll();
}

// Unlike playAll it says nothing when there is nothing to play; it just returns.
void AppleMusicDetailPageController::shuffle() {
    if (m_tracks.isEmpty() || !m_list->canPlayAll()) return;
    // Set only after the checks above and just before playAll, because playList takes the flag.
    // Set earlier, it could outlive a refused call and shuffle the next ordinary play.
    m_shuffleNext = true;
    m_list->playAll();
}

void AppleMusicDetailPageController::addToLibrary() {
    if (header().id.trimmed().isEmpty()) return m_sheet->showSnack(false, texts().blankLibraryId);
    // The test for clients belongs to addWhole, which uses them without one of its own.
    if (clients()) Async::startDetached(addWhole(), "apple music detail to library");
}

QCoro::Task<> AppleMusicDetailPageController::addWhole() {
    auto alive = m_alive;
    AppleMusicClients& c = *clients();
    (void)co_await c.deviceControl.login();
    // Both the page and its sheet may be gone after the login, so the flag is tested before header
    // or texts are read.
    if (!*alive) co_return;
    AppleMusicLibrary library(c.client);
    const bool ok = co_await library.addCatalogResourceToLibrary(header().id.trimmed(), texts().libraryType);
    if (!*alive) co_return;
    // A missing token is a failed addition like any other.
    if (!ok) qCWarning(lcUi).noquote() << texts().tag + QStringLiteral("library addition failed");
    m_sheet->showSnack(ok, ok ? QStringLiteral("已添加到资料库") : QStringLiteral("添加到资料库失败"));
}

void AppleMusicDetailPageController::openMore() { Async::startDetached(runWholeEntry(), "apple music detail sheet"); }

// Opens the sheet for the whole album or playlist, waits for the chosen entry and runs it. A key
// that is none of the three, such as an empty one, does nothing.
QCoro::Task<> AppleMusicDetailPageController::runWholeEntry() {
    auto alive = m_alive;
    // A copy, since the header can change while the sheet is open. The playlist entry then uses
    // the title and cover the user saw.
    const AppleMusicItem shown = header();
    const QString subtitle = shown.subtitle.trimmed().isEmpty() ? texts().sheetSubtitle : shown.subtitle.trimmed();
    const QString key = co_await m_sheet->askEntry(
        AppleMusicQueueTrack{.id = shown.id, .type = shown.type, .title = shown.title, .subtitle = subtitle,
                             .artistName = subtitle, .artworkUrl = shown.artworkUrl, .targetUrl = shown.url},
        {QStringLiteral("add_to_library"), QStringLiteral("add_to_playlist"), QStringLiteral("add_to_queue")});
    if (!*alive) co_return;
    if (key == u"add_to_library") {
        addToLibrary();
    } else if (key == u"add_to_playlist") {
        QStringList ids;
        // The ids are the player's song ids in track order, taken from the tracks present when the
        // entry is chosen and not when the sheet was opened.
        for (const AppleMusicTrackItem& t : m_tracks) ids << t.resolvedSongId();
        m_sheet->addSongIdsToMyPlaylist(shown.artworkUrl, ids, subtitle, shown.title);
    } else if (key == u"add_to_queue") {
        co_await addAllToQueue();
    }
}

// Adds all tracks to the player's current list after asking for the login. The login's own answer
// is dropped; the user is told the result of the addition.
QCoro::Task<> AppleMusicDetailPageController::addAllToQueue() {
    auto alive = m_alive;
    if (m_tracks.isEmpty()) co_return m_sheet->showSnack(false, texts().nothingToAdd);
    if (!clients()) co_return;
    AppleMusicDeviceControlService& control = clients()->deviceControl;
    (void)co_await control.login();
    if (!*alive) co_return;
    const auto reply = co_await control.addToCurrentPlaylistFromTracks(m_tracks, header().id, header().url,
                                                                       texts().source, handOverStorefront());
    if (!*alive) co_return;
    const bool ok = AppleMusicDeviceControlService::isSuccess(reply);
    // The player's message is asked for first, with the fixed text handed along as the fallback
    // for success or failure.
    m_sheet->showSnack(ok, AppleMusicDeviceControlService::messageOf(
                               reply, ok ? QStringLiteral("已添加到当前播放列表") : QStringLiteral("添加到当前播放列表失败")));
}

void AppleMusicDetailPageController::trackMore(int index) {
    if (index < 0 || index >= m_tracks.size()) return;
    // Set again for each opening because setKind is refused after start, while a playlist's loaded
    // details may have changed the container's address since.
    m_sheet->setOptions({.offersLibrary = true, .offersArtistAndAlbum = m_playlist, .containerUrl = header().url});
    m_list->openMore(index);
}

// For albums only, whose subtitle line is the artist's name. No artist record has been loaded, so
// one is built from the opened item.
void AppleMusicDetailPageController::openArtist() {
    if (m_playlist) return;
    const QString name = m_opened.subtitle.trimmed();
    if (name.isEmpty()) return m_sheet->showSnack(true, StreamingSongActionTexts::kNoArtist);
    AppleMusicItem artist;
    // The id is worked out from the name and the album's id, as the opened item carries no artist
    // id of its own here.
    artist.id = AppleSongSheetEntries::artistId(name, m_opened.id);
    artist.type = QStringLiteral("artists");
    artist.title = name;
    artist.subtitle = QStringLiteral("艺人");
    // The artist page opens with the album's cover and address, the only ones at hand at this
    // point.
    artist.artworkUrl = m_opened.artworkUrl;
    artist.url = m_opened.url;
    artist.typeLabel = QStringLiteral("艺人");
    emit openRoute(QStringLiteral("AppleMusicArtistDetailPage"), {{"item", artist.toJson().toVariantMap()}});
}
#include "moc_apple_music_detail_page_controller.cpp"
