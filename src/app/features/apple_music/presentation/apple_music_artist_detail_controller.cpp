#include "features/apple_music/presentation/apple_music_artist_detail_controller.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_library.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_detail_page_controller.h"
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
    : QObject(parent), m_sheet(std::make_unique<AppleMusicSongActionsController>()) {
    connect(&m_palette, &AppleMusicCoverPalette::changed, this, &AppleMusicArtistDetailController::coverColorsChanged);
}

AppleMusicArtistDetailController::~AppleMusicArtistDetailController() { *m_alive = false; }

void AppleMusicArtistDetailController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    if (m_screens) m_screens->attachSheet(*m_sheet);
    emit detailChanged();
}

void AppleMusicArtistDetailController::setItem(const QVariantMap& item) {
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
    if (m_loading && !m_detail) return QStringLiteral("loading");
    if (m_error.isEmpty() || m_detail) return QStringLiteral("sections");
    return QStringLiteral("error");
}

QString AppleMusicArtistDetailController::formatReleaseDate(const QString& text) {
    const QString t = text.trimmed();
    const QStringList parts = t.split(u'-');
    if (t.isEmpty() || parts.size() != 3) return t;
    const auto number = [](const QString& part) {
        bool ok = false;
        const int n = part.toInt(&ok);
        return ok ? QString::number(n) : part;
    };
    return parts[0] + u'-' + number(parts[1]) + u'-' + number(parts[2]);
}

QString AppleMusicArtistDetailController::coverLetters(const QString& title) {
    const QString t = title.trimmed();
    return t.isEmpty() ? QStringLiteral("\u266A") : t.left(2);
}

StreamingRow AppleMusicArtistDetailController::latestRelease() const {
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

void AppleMusicArtistDetailController::fillRows() {
    QList<StreamingRow> rows;
    const QList<AppleMusicItem> songs = topSongs();
    for (int i = 0; i < std::min<int>(kShownSongs, songs.size()); ++i) {
        const AppleMusicItem& s = songs.at(i);
        StreamingRow row;
        row.id = s.id;
        row.title = s.title;
        row.subtitle = artistTextOf(s);
        row.cover = AppleMusicCardRules::artworkSource(s.artworkUrl);
        row.record = AppleMusicRowSheet::recordOf(AppleMusicDeviceHandOver::queueTrackOf(s, row.subtitle),
                                                  {{"letters", coverLetters(s.title)}});
        rows.append(row);
    }
    m_songRows->setRows(rows);
    m_albums->setRows(m_detail ? shelfOf(m_detail->albums) : QList<StreamingRow>{});
    m_related->setRows(m_detail ? shelfOf(m_detail->relatedCollections) : QList<StreamingRow>{});
}

bool AppleMusicArtistDetailController::showsShuffle() const {
    AppleMusicClients* c = clients();
    return c && c->deviceControl.supportsContainerPlaylistProtocol();
}

void AppleMusicArtistDetailController::start() {
    if (m_started) return;
    m_started = true;
    reload();
    m_palette.useSource(m_screens ? m_screens->artwork() : nullptr);
    m_palette.follow(m_opened.artworkUrl);
}

void AppleMusicArtistDetailController::reload() {
    if (m_loading) return;
    if (m_opened.id.trimmed().isEmpty() && m_opened.title.trimmed().isEmpty()) {
        m_error = QStringLiteral("艺人信息为空，无法加载详情");
        emit detailChanged();
        return;
    }
    if (clients()) Async::startDetached(load(), "apple music artist detail");
}

QCoro::Task<> AppleMusicArtistDetailController::load() {
    auto alive = m_alive;
    m_loading = true;
    m_error.clear();
    emit detailChanged();
    AppleMusicDetails details(clients()->client);
    const auto loaded = co_await details.getArtistDetail(m_opened.id.trimmed(), m_opened.title.trimmed(), m_opened.artworkUrl);
    if (!*alive) co_return;
    if (loaded.ok()) {
        m_detail = *loaded;
        fillRows();
        // The loaded artist may bring another portrait.
        m_palette.follow(m_detail->artist.artworkUrl);
    } else {
        // A detail held from before stays shown.
        m_error = QStringLiteral("艺人详情加载失败: ") + StreamingFailureText::message(loaded.failure(), QLocale().name());
        qCWarning(lcUi).noquote() << QStringLiteral("[AppleMusicArtistDetailPage] detail failed: ") + AppleMusicApiClient::describe(loaded.failure());
    }
    m_loading = false;
    emit detailChanged();
}

void AppleMusicArtistDetailController::playAt(int index) {
    const QList<AppleMusicItem> songs = topSongs();
    if (songs.isEmpty()) return m_sheet->showSnack(false, kNothingToPlay);
    if (index >= 0 && index < songs.size()) guardedPlay(songs, index);
}

void AppleMusicArtistDetailController::guardedPlay(QList<AppleMusicItem> items, int index) {
    if (m_startingPlayback) {
        emit toast(QString(), AppleMusicDetailPageController::kBusy);
        return;
    }
    if (!clients()) return;
    m_startingPlayback = true;
    Async::startDetached(runGuarded(std::move(items), index), "apple music artist row");
}

QCoro::Task<> AppleMusicArtistDetailController::runGuarded(QList<AppleMusicItem> items, int index) {
    auto alive = m_alive;
    const auto reply = co_await clients()->deviceControl.login(kLoginCheckMs);
    if (!*alive) co_return;
    const auto status = AppleMusicDeviceControlService::resolveDeviceLoginStatus(reply);
    if (status == AppleMusicDeviceControlService::LoginStatus::loggedIn) {
        (void)co_await clients()->deviceControl.playPlaylistFromItems(items, shown().id, index);
        if (!*alive) co_return;
    } else {
        emit toast(AppleMusicDetailPageController::loginStatusKey(status), QString());
    }
    m_startingPlayback = false;
}

void AppleMusicArtistDetailController::playAll() {
    const QList<AppleMusicItem> songs = topSongs();
    if (songs.isEmpty()) return m_sheet->showSnack(false, kNothingToPlay);
    if (!clients()) return;
    Async::startDetached(
        [](AppleMusicDeviceControlService& control, QList<AppleMusicItem> items, QString id) -> QCoro::Task<> {
            (void)co_await control.playPlaylistFromItems(items, id, 0);
        }(clients()->deviceControl, songs, shown().id),
        "apple music artist play all");
}

void AppleMusicArtistDetailController::shuffle() {
    const QList<AppleMusicItem> songs = topSongs();
    if (songs.isEmpty() || !clients()) return;
    Async::startDetached(
        [](AppleMusicDeviceControlService& control, QList<AppleMusicItem> items, QString id) -> QCoro::Task<> {
            (void)co_await control.playPlaylistFromItems(items, id, std::nullopt, 1);
        }(clients()->deviceControl, songs, shown().id),
        "apple music artist shuffle");
}

void AppleMusicArtistDetailController::openItem(const AppleMusicItem& item) {
    const QString type = item.type.toLower();
    const QVariantMap properties{{"item", item.toJson().toVariantMap()}};
    if (type.contains(u"song")) {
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
    const QList<AppleMusicItem>& items = shelf == u"albums" ? m_detail->albums : m_detail->relatedCollections;
    if (index >= 0 && index < items.size()) openItem(items.at(index));
}

void AppleMusicArtistDetailController::songMore(int index) {
    AppleMusicRowSheet::open(m_rowSheet, this, m_songRows, index);
}

void AppleMusicArtistDetailController::openMore() { Async::startDetached(runWholeEntry(), "apple music artist sheet"); }

QCoro::Task<> AppleMusicArtistDetailController::runWholeEntry() {
    auto alive = m_alive;
    const AppleMusicItem artist = shown();
    const QString subtitle = artist.subtitle.trimmed().isEmpty() ? QStringLiteral("艺人") : artist.subtitle.trimmed();
    QStringList keys{QStringLiteral("add_to_library"), QStringLiteral("add_to_playlist"), QStringLiteral("add_to_queue")};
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
    const QList<AppleMusicItem> songs = topSongs();
    if (songs.isEmpty()) co_return m_sheet->showSnack(false, QStringLiteral("当前艺人暂无可添加曲目"));
    if (!clients()) co_return;
    AppleMusicDeviceControlService& control = clients()->deviceControl;
    (void)co_await control.login();
    if (!*alive) co_return;
    const auto reply = co_await control.addToCurrentPlaylistFromItems(songs, shown().id);
    if (!*alive) co_return;
    const bool ok = AppleMusicDeviceControlService::isSuccess(reply);
    m_sheet->showSnack(ok, AppleMusicDeviceControlService::messageOf(
                               reply, ok ? QStringLiteral("已添加到当前播放列表") : QStringLiteral("添加到当前播放列表失败")));
}
#include "moc_apple_music_artist_detail_controller.cpp"
