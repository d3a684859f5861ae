#include "features/apple_music/presentation/apple_music_detail_page_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_details.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_library.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include <QJsonObject>

struct AppleMusicDetailPageController::Texts {
    QString blankId, loadFailed, empty, nothingToPlay, nothingToAdd, blankLibraryId, sheetSubtitle, noSubtitle;
    QString source, libraryType, tag;
};

QString AppleMusicDetailPageController::loginStatusKey(AppleMusicDeviceControlService::LoginStatus status) {
    using S = AppleMusicDeviceControlService::LoginStatus;
    switch (status) {
    case S::loggedIn: return {};
    case S::loggedOut: return QStringLiteral("appleMusicLoginRequired");
    case S::timeout: return QStringLiteral("appleMusicLoginCheckTimeout");
    case S::unknown: break;
    }
    return QStringLiteral("appleMusicLoginCheckFailed");
}

namespace {
QString artistOf(const AppleMusicTrackItem& t) {
    return t.artistName.trimmed().isEmpty() ? t.subtitle.trimmed() : t.artistName.trimmed();
}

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
    : QObject(parent), m_sheet(std::make_unique<AppleMusicSongActionsController>()) {
    setKind(QStringLiteral("album"));
    connect(&m_palette, &AppleMusicCoverPalette::changed, this, &AppleMusicDetailPageController::coverColorsChanged);
    connect(m_state, &StreamingLoadState::retryRequested, this, &AppleMusicDetailPageController::reload);
    // The failure's words follow the page's language.
    connect(m_state, &StreamingLoadState::changed, this, &AppleMusicDetailPageController::tracksChanged);
}

QString AppleMusicDetailPageController::errorText() const {
    if (!m_error.isEmpty()) return m_error;
    return m_state->failed() || m_state->signedOut() ? texts().loadFailed + m_state->message() : QString();
}

AppleMusicDetailPageController::~AppleMusicDetailPageController() { *m_alive = false; }

const AppleMusicDetailPageController::Texts& AppleMusicDetailPageController::texts() const {
    return detailTexts(m_playlist);
}

void AppleMusicDetailPageController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    if (m_screens) m_screens->attachSheet(*m_sheet);
    emit headerChanged();
}

void AppleMusicDetailPageController::setKind(const QString& kind) {
    if (m_started) return;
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
    setKind(kind());
}

QString AppleMusicDetailPageController::subtitleLine() const {
    const QString line = header().subtitle.trimmed();
    return line.isEmpty() ? texts().noSubtitle : line;
}

QString AppleMusicDetailPageController::coverUrl() const { return AppleMusicCardRules::artworkSource(header().artworkUrl); }
QString AppleMusicDetailPageController::emptyText() const { return texts().empty; }

QString AppleMusicDetailPageController::storefront() const {
    for (const QString& s : {header().sourceStorefront.trimmed(), m_opened.sourceStorefront.trimmed()})
        if (!s.isEmpty()) return s;
    return QStringLiteral("cn");
}

std::optional<QString> AppleMusicDetailPageController::handOverStorefront() const {
    return m_playlist ? std::optional<QString>(storefront()) : std::nullopt;
}

QString AppleMusicDetailPageController::bodyState() const {
    if (!m_tracks.isEmpty()) return QStringLiteral("rows");
    if (m_loading) return QStringLiteral("loading");
    if (m_state->failed() || m_state->signedOut()) return QStringLiteral("error");
    return QStringLiteral("empty");
}

QString AppleMusicDetailPageController::playlistRowSubtitle(const AppleMusicTrackItem& track) {
    const QString artist = artistOf(track);
    const QString album = track.albumName.trimmed();
    if (!artist.isEmpty() && !album.isEmpty()) return album + QStringLiteral(" · ") + artist;
    return artist.isEmpty() ? album : artist;
}

void AppleMusicDetailPageController::fillRows() {
    QList<StreamingRow> rows;
    for (const AppleMusicTrackItem& t : std::as_const(m_tracks)) {
        const QString title = t.title.trimmed();
        StreamingRow row;
        row.id = t.id;
        row.title = t.title;
        row.subtitle = m_playlist ? playlistRowSubtitle(t) : artistOf(t);
        row.cover = AppleMusicCardRules::artworkSource(t.artworkUrl);
        row.record = AppleMusicRowSheet::recordOf(AppleMusicDeviceHandOver::queueTrackOf(t),
                                                  {{"artist", artistOf(t)},
                                                   {"duration", t.durationText},
                                                   {"letter", title.isEmpty() ? QStringLiteral("\u266A") : title.left(1)}});
        rows.append(row);
    }
    m_rows->setRows(rows);
}

bool AppleMusicDetailPageController::showsShuffle() const {
    AppleMusicClients* c = clients();
    return c && c->deviceControl.supportsContainerPlaylistProtocol();
}

void AppleMusicDetailPageController::start() {
    if (m_started) return;
    m_started = true;
    reload();
    m_palette.useSource(m_screens ? m_screens->artwork() : nullptr);
    m_palette.follow(m_opened.artworkUrl);
}

void AppleMusicDetailPageController::reload() {
    if (m_loading) return;
    if (m_opened.id.trimmed().isEmpty()) {
        m_error = texts().blankId;
        m_tracks.clear();
        fillRows();
        m_state->fail(Failure{OutcomeKind::Failed, m_error, 0});
        emit tracksChanged();
        return;
    }
    if (!clients()) return;
    Async::startDetached(load(), "apple music detail tracks");
}

QCoro::Task<> AppleMusicDetailPageController::load() {
    auto alive = m_alive;
    m_loading = true;
    m_error.clear();
    m_state->begin();
    emit tracksChanged();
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
    if (!*alive) co_return;
    // Either read failing fails the page, as a failure and never as an empty list.
    Outcome<> outcome;
    if (!loaded) outcome = loaded.failure();
    else if (detail && !detail->ok()) outcome = detail->failure();
    if (outcome) {
        if (detail && **detail) m_detail = ***detail;
        m_tracks = *loaded;
        if (detail) emit headerChanged();
        // A playlist's loaded cover may be another picture; the same one is not read again.
        if (m_playlist) m_palette.follow(header().artworkUrl);
    } else {
        m_tracks.clear();
        qCWarning(lcStreaming).noquote() << texts().tag + QStringLiteral("tracks failed ") +
                                                AppleMusicApiClient::describe(outcome.failure());
    }
    m_loading = false;
    fillRows();
    m_state->settle(outcome, int(m_tracks.size()));
    emit tracksChanged();
}

void AppleMusicDetailPageController::playAt(int index) {
    if (m_playlist) {
        if (m_tracks.isEmpty()) return m_sheet->showSnack(false, texts().nothingToPlay);
        if (index >= 0 && index < m_tracks.size()) handOver(index, 0);
        return;
    }
    if (m_startingPlayback) {
        emit toast(QString(), kBusy);
        return;
    }
    if (m_tracks.isEmpty()) return m_sheet->showSnack(false, texts().nothingToPlay);
    if (index < 0 || index >= m_tracks.size() || !clients()) return;
    m_startingPlayback = true;
    Async::startDetached(guardedPlay(index), "apple music album row");
}

QCoro::Task<> AppleMusicDetailPageController::guardedPlay(int index) {
    auto alive = m_alive;
    const auto reply = co_await clients()->deviceControl.login(kLoginCheckMs);
    if (!*alive) co_return;
    const auto status = AppleMusicDeviceControlService::resolveDeviceLoginStatus(reply);
    if (status == AppleMusicDeviceControlService::LoginStatus::loggedIn) {
        // The player's now playing tells how the hand-over went.
        (void)co_await clients()->deviceControl.playPlaylistFromTracks(
            m_tracks, {.source = texts().source, .startIndex = index, .containerId = header().id,
                       .fallbackTargetUrl = header().url});
        if (!*alive) co_return;
    } else {
        emit toast(loginStatusKey(status), QString());
    }
    m_startingPlayback = false;
}

void AppleMusicDetailPageController::handOver(std::optional<int> start, int songMode) {
    if (!clients()) return;
    const AppleMusicDeviceControlService::ListPlay how{.source = texts().source, .startIndex = start,
                                                       .containerId = header().id,
                                                       .containerStorefront = handOverStorefront(),
                                                       .fallbackTargetUrl = header().url, .songMode = songMode};
    Async::startDetached(
        [](AppleMusicDeviceControlService& control, QList<AppleMusicTrackItem> tracks,
           AppleMusicDeviceControlService::ListPlay how, std::shared_ptr<bool> alive, AppleMusicSongActionsController* sheet,
           bool tellsRefusal) -> QCoro::Task<> {
            const auto reply = co_await control.playPlaylistFromTracks(tracks, how);
            // An album leaves the outcome to the player's now playing.
            if (!*alive || !tellsRefusal || AppleMusicDeviceControlService::isSuccess(reply)) co_return;
            sheet->showSnack(false, AppleMusicDeviceControlService::messageOf(reply, kPlayFailed));
        }(clients()->deviceControl, m_tracks, how, m_alive, m_sheet.get(), m_playlist),
        "apple music detail hand-over");
}

void AppleMusicDetailPageController::playAll() {
    if (m_tracks.isEmpty()) return m_sheet->showSnack(false, texts().nothingToPlay);
    handOver(0, 0);
}

void AppleMusicDetailPageController::shuffle() {
    if (!m_tracks.isEmpty()) handOver(std::nullopt, 1);
}

void AppleMusicDetailPageController::addToLibrary() {
    if (header().id.trimmed().isEmpty()) return m_sheet->showSnack(false, texts().blankLibraryId);
    if (clients()) Async::startDetached(addWhole(), "apple music detail to library");
}

QCoro::Task<> AppleMusicDetailPageController::addWhole() {
    auto alive = m_alive;
    AppleMusicClients& c = *clients();
    (void)co_await c.deviceControl.login();
    if (!*alive) co_return;
    AppleMusicLibrary library(c.client);
    const bool ok = co_await library.addCatalogResourceToLibrary(header().id.trimmed(), texts().libraryType);
    if (!*alive) co_return;
    // A missing token is a failed addition like any other.
    if (!ok) qCWarning(lcUi).noquote() << texts().tag + QStringLiteral("library addition failed");
    m_sheet->showSnack(ok, ok ? QStringLiteral("已添加到资料库") : QStringLiteral("添加到资料库失败"));
}

void AppleMusicDetailPageController::openMore() { Async::startDetached(runWholeEntry(), "apple music detail sheet"); }

QCoro::Task<> AppleMusicDetailPageController::runWholeEntry() {
    auto alive = m_alive;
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
        for (const AppleMusicTrackItem& t : m_tracks) ids << t.resolvedSongId();
        m_sheet->addSongIdsToMyPlaylist(shown.artworkUrl, ids, subtitle, shown.title);
    } else if (key == u"add_to_queue") {
        co_await addAllToQueue();
    }
}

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
    m_sheet->showSnack(ok, AppleMusicDeviceControlService::messageOf(
                               reply, ok ? QStringLiteral("已添加到当前播放列表") : QStringLiteral("添加到当前播放列表失败")));
}

void AppleMusicDetailPageController::trackMore(int index) {
    if (index < 0 || index >= m_tracks.size()) return;
    m_sheet->setOptions({.offersLibrary = true, .offersArtistAndAlbum = m_playlist, .containerUrl = header().url});
    AppleMusicRowSheet::open(m_rowSheet, this, m_rows, index);
}

void AppleMusicDetailPageController::openArtist() {
    if (m_playlist) return;
    const QString name = m_opened.subtitle.trimmed();
    if (name.isEmpty()) return m_sheet->showSnack(true, StreamingSongActionTexts::kNoArtist);
    AppleMusicItem artist;
    artist.id = AppleSongSheetEntries::artistId(name, m_opened.id);
    artist.type = QStringLiteral("artists");
    artist.title = name;
    artist.subtitle = QStringLiteral("艺人");
    artist.artworkUrl = m_opened.artworkUrl;
    artist.url = m_opened.url;
    artist.typeLabel = QStringLiteral("艺人");
    emit openRoute(QStringLiteral("AppleMusicArtistDetailPage"), {{"item", artist.toJson().toVariantMap()}});
}
#include "moc_apple_music_detail_page_controller.cpp"
