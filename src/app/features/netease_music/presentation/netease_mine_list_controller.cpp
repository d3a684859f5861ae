#include "features/netease_music/presentation/netease_mine_list_controller.h"
#include "features/netease_music/presentation/netease_detail_page_rules.h"
#include "presentation/widgets/library/paged_list_model.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_favorite_library.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_playlist_square.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "features/netease_music/presentation/netease_music_screens.h"

namespace {
const QStringList kMineRowFields{u"id"_qs,       u"name"_qs,    u"title"_qs, u"subtitle"_qs,
                                 u"artist"_qs,   u"coverUrl"_qs, u"isLiked"_qs, u"card"_qs};
QString mineText(const QJsonObject& card, const char* key) { return card.value(QLatin1String(key)).toString().trimmed(); }
}  // namespace

QString NetEaseMineListRules::title(const QString& kind, const QString& label, int knownCount, int loaded) {
    if (knownCount >= 1) return label + u'(' + QString::number(knownCount) + u')';
    if (loaded > 0 || isSongList(kind)) return label + u'(' + QString::number(loaded) + u')';
    return label;
}

QList<QVariantMap> NetEaseMineListRules::queueFrom(const QList<QVariantMap>& rows, int start) {
    QList<QVariantMap> out;
    if (start < 0 || start >= rows.size()) return out;
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantMap& row = rows.at((start + i) % rows.size());
        if (!row.value(u"id"_qs).toString().trimmed().isEmpty()) out << row;
    }
    return out;
}

QVariantMap NetEaseMineListRules::songRow(const QJsonObject& card, bool liked) {
    QString id = mineText(card, "songId");
    if (id.isEmpty()) id = mineText(card, "extSongId");
    if (id.isEmpty()) id = mineText(card, "id");
    QString artist = mineText(card, "artist");
    if (artist.isEmpty()) artist = mineText(card, "artistName");
    if (artist.isEmpty()) artist = mineText(card, "subtitle");
    return {{u"id"_qs, id},
            {u"name"_qs, card.value(u"title").toString()},
            {u"title"_qs, card.value(u"title").toString()},
            {u"artist"_qs, artist},
            {u"subtitle"_qs, artist},
            {u"coverUrl"_qs, card.value(u"coverUrl").toString()},
            {u"isVip"_qs, card.value(u"vipPlayFlag").toBool()},
            {u"isLiked"_qs, liked},
            {u"card"_qs, card.toVariantMap()}};
}

NetEaseMineListController::NetEaseMineListController(QObject* parent) : QObject(parent), m_model(new PagedListModel(kMineRowFields, this)) {
    // One answer is the whole list; the view never asks for more.
    m_model->setViewMayFetch(false);
}
NetEaseMineListController::~NetEaseMineListController() { ++m_generation; }

QObject* NetEaseMineListController::screens() const { return m_screens; }
void NetEaseMineListController::setScreens(QObject* screens) {
    m_screens = screens;
    emit changed();
}
NetEaseMusicScreens* NetEaseMineListController::services() const {
    return qobject_cast<NetEaseMusicScreens*>(m_screens.data());
}
void NetEaseMineListController::setKind(const QString& kind) {
    m_kind = kind.trimmed().isEmpty() ? QStringLiteral("created") : kind.trimmed();
    emit changed();
}
PagedListModel* NetEaseMineListController::model() const { return m_model; }
int NetEaseMineListController::count() const { return m_model->rowCount(); }

QString NetEaseMineListController::label() const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    if (m_kind == u"collected") return s.neteaseMineCollectedPlaylists();
    if (m_kind == u"recommend") return s.neteaseSectionRecommendedPlaylists();
    if (m_kind == u"albums") return s.neteaseMineCollectedAlbums();
    if (m_kind == u"artists") return s.neteaseMineFollowedArtists();
    if (m_kind == u"liked") return s.neteaseMineLiked();
    if (m_kind == u"recent") return s.recentPlayed();
    return s.neteaseMineCreatedPlaylists();
}

QString NetEaseMineListController::title() const {
    return NetEaseMineListRules::title(m_kind, label(), m_knownCount, count());
}

QString NetEaseMineListController::emptyText() const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    if (m_kind == u"created") return s.noPlaylistsAvailable();
    if (m_kind == u"albums") return s.noFavoriteAlbums();
    if (m_kind == u"artists") return s.noFavoriteArtists();
    if (m_kind == u"liked") return s.noFavoriteSongs();
    if (m_kind == u"recent") return s.noPlayHistory();
    return s.playlistNoSongs();
}

QString NetEaseMineListController::failureText(const QString& error) const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    if (m_kind == u"albums") return s.getAlbumListException(error);
    if (m_kind == u"artists") return s.getArtistListException(error);
    if (m_kind == u"liked") return s.favoriteOperationFailed() + u": "_qs + error;
    if (m_kind == u"recent") return s.loadFailed() + u": "_qs + error;
    return s.neteasePlaylistLoadFailed(error);
}

QString NetEaseMineListController::category() const {
    return m_kind == u"liked" ? u"favorite_music"_qs : u"recently_played"_qs;
}

void NetEaseMineListController::start() {
    if (m_started) return;
    m_started = true;
    reload();
}

void NetEaseMineListController::reload() {
    m_loading = true;
    m_error.clear();
    emit changed();
    Async::startDetached(load(++m_generation), "NetEase mine list");
}

QCoro::Task<NetEaseMineListController::Loaded> NetEaseMineListController::fetch() {
    NetEaseMusicScreens* screens = services();
    NetEaseMineData* mine = screens ? screens->mineData() : nullptr;
    NetEaseFavoriteLibrary* library = screens ? screens->library() : nullptr;
    const auto fromLibrary = [](const NetEaseFavoriteLibrary::Cards& cards) {
        if (!cards) return Loaded::failure(cards.error().transport ? OutcomeKind::Connection : OutcomeKind::Failed, cards.error().message);
        QList<QJsonObject> out;
        for (const NetEaseFavoriteCard& card : *cards) {
            QJsonObject raw = card.raw;
            for (const auto& [key, value] : {std::pair{u"id"_qs, card.id}, std::pair{u"title"_qs, card.title},
                                             std::pair{u"subtitle"_qs, card.subtitle}, std::pair{u"coverUrl"_qs, card.coverUrl}})
                if (!raw.contains(key)) raw.insert(key, value);
            out << raw;
        }
        return Loaded::success(out);
    };
    if (m_kind == u"created" && mine) co_return co_await mine->getMineCreatedPlaylists(100, 0);
    if (m_kind == u"collected" && mine) co_return co_await mine->getMineCollectedPlaylists(100, 0);
    if (m_kind == u"recent" && mine) co_return co_await mine->getMineRecentPlaySongs();
    if (m_kind == u"recommend" && screens && screens->client()) {
        NetEasePlaylistSquare square(*screens->client());
        co_return co_await square.recommendPlaylistGridCards();
    }
    if (m_kind == u"albums" && library) co_return fromLibrary(co_await library->getMineCollectedAlbums(100, 0));
    if (m_kind == u"artists" && library) co_return fromLibrary(co_await library->getMineCollectedArtists(100, 0));
    if (m_kind == u"liked" && library) co_return fromLibrary(co_await library->getMineLikedSongs(500, 0));
    co_return Loaded::failure(OutcomeKind::Failed);
}

QCoro::Task<> NetEaseMineListController::load(quint64 generation) {
    QPointer<NetEaseMineListController> self = this;
    co_await NetEaseDetailSongSheet::ensureDeviceLogin(services());
    if (!self || generation != m_generation) co_return;
    const Loaded cards = co_await fetch();
    if (!self || generation != m_generation) co_return;
    m_loading = false;
    if (!cards) {
        // A failed reload keeps what is shown: the error stands only over an empty list.
        m_error = failureText(StreamingFailureText::message(cards.failure(), m_localeName));
        emit changed();
        co_return;
    }
    const bool songs = NetEaseMineListRules::isSongList(m_kind);
    QList<QVariantMap> rows;
    for (const QJsonObject& card : *cards) {
        if (songs) {
            rows << NetEaseMineListRules::songRow(card, m_kind == u"liked");
            continue;
        }
        QString subtitle = mineText(card, "artist");
        if (subtitle.isEmpty() && NetEaseMineListRules::isPlaylistGrid(m_kind))
            subtitle = NetEaseMusicScreens::textsFor(m_localeName).songsCountShort(0);
        rows << QVariantMap{{u"id"_qs, mineText(card, "id")},
                            {u"title"_qs, card.value(u"title").toString()},
                            {u"subtitle"_qs, subtitle},
                            {u"coverUrl"_qs, card.value(u"coverUrl").toString()},
                            {u"card"_qs, card.toVariantMap()}};
    }
    // A shorter list starts afresh; a longer one replaces the rows in place.
    if (m_model->rowCount() > rows.size()) m_model->clear();
    else m_model->reload();
    m_model->applyPage(m_model->generation(), 0, rows, false);
    emit changed();
}

void NetEaseMineListController::open(int row) {
    const QVariantMap item = m_model->rowAt(row);
    if (item.isEmpty()) return;
    const QVariantMap card = item.value(u"card"_qs).toMap();
    if (card.value(u"id"_qs).toString().trimmed().isEmpty()) {
        emit toast(NetEaseMusicScreens::textsFor(m_localeName).loadFailed());
        return;
    }
    if (NetEaseMineListRules::isPlaylistGrid(m_kind)) {
        QVariantMap properties{{u"card"_qs, card}, {u"createdByUser"_qs, m_kind == u"created"}};
        if (m_kind != u"recommend") properties.insert(u"initiallyCollected"_qs, m_kind == u"collected");
        emit openRoute(u"NetEasePlaylistDetailPage"_qs, properties);
    } else if (m_kind == u"albums") {
        emit openRoute(u"NetEaseAlbumDetailPage"_qs, {{u"card"_qs, card}, {u"isDailyRecommendEntry"_qs, false}});
    } else if (m_kind == u"artists") {
        emit openRoute(u"NetEaseArtistDetailPage"_qs, {{u"card"_qs, card}});
    }
}

void NetEaseMineListController::play(int row) {
    const QList<QVariantMap> rows = NetEaseDetailPageRules::rowsOf(*m_model);
    if (row < 0 || row >= rows.size() || rows.at(row).value(u"id"_qs).toString().trimmed().isEmpty()) return;
    const QList<QVariantMap> queue = NetEaseMineListRules::queueFrom(rows, row);
    if (queue.isEmpty()) return;
    Async::startDetached(runPlay(queue), "NetEase mine list play");
}

QCoro::Task<> NetEaseMineListController::runPlay(QList<QVariantMap> queue) {
    NetEaseMusicScreens* screens = services();
    NetEaseDeviceControl* control = screens ? screens->deviceControl() : nullptr;
    if (!control) co_return;
    QList<NetEaseQueueCard> cards;
    for (const QVariantMap& row : queue) {
        NetEaseQueueCard card = NetEaseDetailRows::songCard(row);
        card.category = category();
        cards << card;
    }
    const QString cover = cards.first().coverUrl;
    co_await control->playCollectionFromSource(std::move(cards), {category(), category(), label(), {}, cover},
                                               NetEaseDetailSongSheet::playCheck(this, screens));
}

void NetEaseMineListController::showSongSheet(int row) {
    const QVariantMap song = m_model->rowAt(row);
    if (song.isEmpty()) return;
    Async::startDetached(runSongSheet(song), "NetEase mine list song sheet");
}

QCoro::Task<> NetEaseMineListController::runSongSheet(QVariantMap row) {
    // This list keeps its own rows: the sheet opens from the row its record makes.
    QPointer<NetEaseMineListController> self = this;
    const QString artist = row.value(u"artist"_qs).toString().trimmed();
    const auto open = co_await NetEaseDetailSongSheet::show(services(), m_localeName, NetEaseSongSource::rowOf(row), {}, artist,
                                                             row.value(u"name"_qs).toString(), artist);
    if (self && open) emit openRoute(open->route, open->properties);
}
#include "moc_netease_mine_list_controller.cpp"
