#include "features/kugou_music/presentation/kugou_mine_list_controller.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_mine_account_service.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/data/kugou_recent_plays.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_paged_rows.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "core/async/clock.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "features/kugou_music/domain/kugou_playback_hooks.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/playback/playback_rules.h"
#include "providers/music_provider.h"

using KugouMineKind = KugouMinePaging::Kind;

namespace {
const QStringList kKugouMineFields{QStringLiteral("id"),       QStringLiteral("title"),   QStringLiteral("subtitle"),
                                   QStringLiteral("cover"),    QStringLiteral("singer"),  QStringLiteral("singerId"),
                                   QStringLiteral("album"),    QStringLiteral("albumId"), QStringLiteral("quality"),
                                   QStringLiteral("extraId"),  QStringLiteral("count"),   QStringLiteral("playing"),
                                   QStringLiteral("duration"), QStringLiteral("avatarText"), QStringLiteral("avatarColor")};

QString kugouMineFailureText(const QString& message, const QString& fallback) {
    const QString t = message.trimmed();
    return t.isEmpty() ? fallback : t;
}

// A favourites read keeps only whether an answer came: none is a connection the kit words as such.
Failure kugouMineFailureOf(const StreamingFavoriteFailure& failure) {
    return Failure{failure.transport ? OutcomeKind::Connection : OutcomeKind::Refused, failure.message};
}

QVariantMap kugouMineSongRow(const QString& id, const QString& name, const QString& singer, const QString& singerId,
                             const QString& album, const QString& albumId, const QString& cover, const QString& quality,
                             qint64 duration, const QString& extraId) {
    const QString shownSinger = singer.trimmed().isEmpty() ? QStringLiteral("未知歌手") : singer.trimmed();
    return {{"id", id.trimmed()},
            {"title", name.trimmed().isEmpty() ? QStringLiteral("-") : name.trimmed()},
            {"subtitle", KugouMinePaging::joinNonEmpty({shownSinger, album})},
            {"cover", cover.trimmed()},
            {"singer", singer.trimmed()},
            {"singerId", singerId.trimmed()},
            {"album", album.trimmed()},
            {"albumId", albumId.trimmed()},
            {"quality", KugouScreenRules::normalizeQualityLabel(quality)},
            {"duration", duration},
            {"extraId", extraId.trimmed()},
            {"playing", false}};
}
}  // namespace


KugouMineListController::KugouMineListController(QObject* parent)
    : QObject(parent),
      m_model(new KugouPagedRows(kKugouMineFields, this, [this](int offset, quint64 generation) { loadPage(offset, generation); })),
      m_feedback(new StreamingPlayFeedback(Clock::system(), this)) {
    m_feedback->setLocaleName(m_localeName);
    connect(m_feedback, &StreamingPlayFeedback::failed, this, &KugouMineListController::toast);
}

void KugouMineListController::setLocaleName(const QString& name) {
    if (name.isEmpty() || m_localeName == name) return;
    m_localeName = name;
    m_feedback->setLocaleName(name);
    emit kindChanged();
}


KugouMineListController::~KugouMineListController() = default;

PagedListModel* KugouMineListController::model() const { return m_model; }

void KugouMineListController::setServices(KugouMineServices* services) {
    if (m_services == services) return;
    if (m_services && m_services->links().sheet) disconnect(m_services->links().sheet, nullptr, this, nullptr);
    m_services = services;
    // The pending play's window runs on the app's clock.
    if (m_services && m_services->rootPieces().clock) m_feedback->useClock(*m_services->rootPieces().clock);
    if (KugouSongSheet* sheet = services ? services->links().sheet : nullptr)
        connect(sheet, &KugouSongSheet::songFavoriteChanged, this, [this](const QString& songId, bool favorite) {
            if (!favorite && m_kind == KugouMineKind::favoriteSongs) removeSong(songId);
        });
    emit servicesChanged();
}

void KugouMineListController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    disconnect(m_musicConnection);
    disconnect(m_appTrackConnection);
    m_music = music;
    // The kit's marks follow the player for the pending play: the tapped song reported ends it.
    delete m_playerFollow;
    m_playerFollow = music ? KugouListMarks::create(*music, m_feedback, this) : nullptr;
    if (music) {
        m_musicConnection = connect(music, &MusicProvider::listTrackChanged, this, [this] { markPlaying(); });
        m_appTrackConnection = connect(music, &MusicProvider::appTrackChanged, this, [this] { dropUnfavoritedTrack(); });
    }
    emit musicChanged();
}

void KugouMineListController::setKind(const QString& kind) {
    if (m_kindName == kind) return;
    m_kindName = kind;
    KugouMinePaging::kindFromName(kind, &m_kind);
    m_model->setPageSize(KugouMinePaging::pageSize(m_kind));
    emit kindChanged();
}

void KugouMineListController::setTotal(int total) {
    if (m_total == total) return;
    m_total = total;
    emit totalChanged();
}

QString KugouMineListController::emptyText() const {
    switch (m_kind) {
    case KugouMineKind::favoriteSongs: return QStringLiteral("暂无收藏歌曲");
    case KugouMineKind::favoriteSingers: return QStringLiteral("暂无收藏歌手");
    case KugouMineKind::recentPlays: return QStringLiteral("暂无最近播放");
    default: return QString();  // the page shows its catalogue text
    }
}

int KugouMineListController::loadMoreDistance() const {
    if (m_kind == KugouMineKind::favoriteAlbums) return 240;
    if (m_kind == KugouMineKind::selfPlaylists || m_kind == KugouMineKind::savedPlaylists) return 320;
    return 220;
}

void KugouMineListController::reload() {
    m_force = false;
    m_model->reload();
}

void KugouMineListController::refresh() {
    m_force = m_kind == KugouMineKind::recentPlays;
    m_model->reload();
}

void KugouMineListController::loadMore() {
    if (m_kind == KugouMineKind::recentPlays || m_model->loading() || !m_loaded) return;
    m_model->fetchNext();
}

void KugouMineListController::loadPage(int offset, quint64 generation) {
    const bool append = offset > 0;
    if (!append) m_nextPage = 1;
    const bool force = std::exchange(m_force, false);
    Async::startDetached(runLoad(append ? m_nextPage : 1, generation, append, force), "kugou mine list");
}

QCoro::Task<> KugouMineListController::runLoad(int page, quint64 generation, bool append, bool force) {
    QPointer<KugouMineListController> self(this);
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    const KugouMineKind kind = m_kind;
    const int size = KugouMinePaging::pageSize(kind);
    const int offset = append ? m_model->rowCount() : 0;
    QList<QVariantMap> rows;
    KugouMinePaging::Answer answer;
    Failure failure{OutcomeKind::None, {}};
    bool failed = false;
    if (links.auth && !m_loginRestored) {
        // The account's lists read under the login the player holds, asked once per page.
        m_loginRestored = true;
        co_await links.auth->restoreFromStorageIfNeeded();
        if (!self) co_return;
        co_await links.auth->syncAuthFromDevice();
        if (!self) co_return;
    }
    if (!links.home || !links.recent) {
        failed = true;
        failure = Failure{OutcomeKind::NotConfigured, {}};
    } else if (kind == KugouMineKind::favoriteSongs) {
        const auto read = co_await links.home->fetchMineFavoriteSongs(page, size);
        if (!self) co_return;
        if (!read) {
            failed = true;
            failure = kugouMineFailureOf(read.error());
        } else {
            for (const KugouFavoriteSong& s : read->items)
                rows.append(kugouMineSongRow(s.songId, s.name, s.singer, {}, s.albumName, {}, s.image, s.qualityLabel,
                                             s.duration, s.extraId));
            answer = {int(read->items.size()), offset + int(rows.size()), read->total};
        }
    } else if (kind == KugouMineKind::recentPlays) {
        const auto read = co_await links.recent->fetchMineRecentPlayedSongs(force);
        if (!self) co_return;
        if (!read) {
            failed = true;
            failure = read.failure();
        } else {
            for (const KugouMineRecentSongDto& s : read->songs)
                rows.append(kugouMineSongRow(s.songId, s.songName, s.singerName, s.singerId, s.albumName, s.albumId,
                                             s.coverUrl, s.qualityLabel, s.duration, {}));
            answer = {int(read->songs.size()), int(rows.size()), read->total};
        }
    } else if (kind == KugouMineKind::selfPlaylists || kind == KugouMineKind::savedPlaylists) {
        const auto read = co_await links.home->fetchMinePlaylists(kind == KugouMineKind::selfPlaylists, page, size, false);
        if (!self) co_return;
        if (!read) {
            failed = true;
            failure = read.failure();
        } else {
            for (const KugouMinePlaylistDto& p : read->playlists)
                rows.append({{"id", p.playlistId.trimmed()},
                             {"extraId", p.playlistExtraId.trimmed()},
                             {"title", p.name.trimmed().isEmpty() ? QStringLiteral("我的歌单") : p.name.trimmed()},
                             {"cover", p.coverUrl.trimmed()},
                             {"count", qMax<qint64>(0, p.songCount)},
                             {"subtitle", p.intro}});
            const int pageRows = read->pageItemCount >= 1 ? read->pageItemCount : int(read->playlists.size());
            answer = {pageRows, offset + int(rows.size()), read->total};
        }
    } else {
        const bool albums = kind == KugouMineKind::favoriteAlbums;
        const auto read = co_await (albums ? links.home->fetchMineFavoriteAlbumList(page, size)
                                           : links.home->fetchMineFavoriteSingerList(page, size));
        if (!self) co_return;
        if (!read) {
            failed = true;
            failure = kugouMineFailureOf(read.error());
        } else {
            for (const KugouFavoriteCollection& c : read->items) {
                const QString name = c.name.trimmed().isEmpty() ? QStringLiteral("-") : c.name.trimmed();
                if (albums) {
                    const QString singers = c.singerNames.trimmed().isEmpty() ? QStringLiteral("未知歌手") : c.singerNames;
                    rows.append({{"id", c.id.trimmed()}, {"title", name}, {"cover", c.image.trimmed()},
                                 {"singer", c.singerNames.trimmed()}, {"quality", KugouScreenRules::normalizeQualityLabel(c.qualityLabel)},
                                 {"extraId", c.extraId.trimmed()}, {"count", c.songCount},
                                 {"subtitle", KugouMinePaging::joinNonEmpty(
                                                  {singers, c.songCount >= 1 ? QString::number(c.songCount) + QStringLiteral("首")
                                                                             : QString()})}});
                } else {
                    const QString key = c.id.trimmed().isEmpty() ? name : c.id.trimmed();
                    rows.append({{"id", c.id.trimmed()}, {"title", name}, {"cover", c.image.trimmed()},
                                 {"avatarText", KugouScreenRules::avatarText(name)},
                                 {"avatarColor", KugouScreenRules::avatarColor(key).name(QColor::HexArgb)}});
                }
            }
            answer = {int(read->items.size()), offset + int(rows.size()), read->total};
        }
    }
    if (generation != m_model->generation()) co_return;  // a newer load took over
    if (failed) {
        // The kit's words for the fault, as every streaming list says it.
        const QString text = StreamingFailureText::message(failure, m_localeName);
        const bool listed = m_model->rowCount() > 0;
        m_model->failPage(generation, text);
        if (listed && kind != KugouMineKind::favoriteSongs && kind != KugouMineKind::recentPlays) emit toast(text);
        co_return;
    }
    const KugouMinePaging::Step step = KugouMinePaging::next(kind, answer);
    if (step.advancesPage) m_nextPage = page + 1;
    if (kind == KugouMineKind::favoriteSongs || kind == KugouMineKind::recentPlays) KugouPagedRows::markPage(rows, m_music);
    m_model->applyPage(generation, offset, rows, step.hasMore);
    if (m_total != step.total) {
        m_total = step.total;
        emit totalChanged();
    }
    m_loaded = true;
    emit stateChanged();
}

void KugouMineListController::markPlaying() {
    if (m_kind == KugouMineKind::favoriteSongs || m_kind == KugouMineKind::recentPlays) m_model->markPlaying(m_music);
}

void KugouMineListController::dropUnfavoritedTrack() {
    if (!m_music || m_kind != KugouMineKind::favoriteSongs || m_model->rowCount() == 0) return;
    const std::optional<ThirdPartyMusicInfo>& current = m_music->state().app.thirdPartyMusicInfo;
    // Only a flag the player reported false: a track without one says nothing about the favourite.
    if (!current || current->collect.value_or(true)) return;
    const KugouPlaybackHooks hooks;
    if (!hooks.ownsTrack(*current)) return;
    const QString id = hooks.songId(*current).value_or(QString()).trimmed();
    if (!id.isEmpty() && m_model->indexOfField(QStringLiteral("id"), id) >= 0) removeSong(id);
}

void KugouMineListController::removeSong(const QString& songId) {
    const int row = m_model->indexOfField(QStringLiteral("id"), songId.trimmed());
    if (row < 0) {
        reload();
        return;
    }
    m_model->removeRowAt(row);
    if (m_total > 0) {
        --m_total;
        emit totalChanged();
    }
}

void KugouMineListController::play(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    if (m_model->rowAt(row).value("id").toString().isEmpty()) {
        emit toast(QStringLiteral("歌曲信息缺失，暂时无法播放"));
        return;
    }
    Async::startDetached(runPlay(row), "kugou mine play");
}

QCoro::Task<> KugouMineListController::runPlay(int row) {
    QPointer<KugouMineListController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return;
    const bool liked = m_kind == KugouMineKind::favoriteSongs;
    QList<KugouDeviceTrack> tracks;
    int start = -1;
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const QVariantMap r = m_model->rowAt(i);
        KugouDeviceTrack t;
        t.id = r.value("id").toString();
        if (t.id.isEmpty()) continue;
        if (i == row) start = int(tracks.size());
        t.title = r.value("title").toString();
        t.artist = r.value("singer").toString();
        t.album = r.value("album").toString();
        t.coverUrl = r.value("cover").toString();
        t.qualityLabel = r.value("quality").toString();
        t.duration = r.value("duration").toLongLong();
        if (liked) t.collect = true;
        tracks.append(t);
    }
    if (start < 0) co_return;
    // The player surfaces show the song at once, before the player confirms it.
    if (m_music) {
        const KugouDeviceTrack& t = tracks.at(start);
        m_music->apply([&](PlaybackRules& rules) {
            rules.previewHandOverTrack(t.id, t.title, t.artist, t.album, t.coverUrl,
                                       t.duration > 0 ? std::optional<qint64>(t.duration) : std::nullopt,
                                       liked ? std::optional<bool>(true) : std::nullopt,
                                       t.qualityLabel.isEmpty() ? std::nullopt : std::optional<QString>(t.qualityLabel));
        });
    }
    const KugouDeviceSource source =
        liked ? KugouDeviceSource{QStringLiteral("favorite_song"), QStringLiteral("favorite_song"), QStringLiteral("收藏歌曲"), {}}
              : KugouDeviceSource{QStringLiteral("recent_play"), QStringLiteral("recent_play"), QStringLiteral("最近播放"), {}};
    // The row prepares until the player reports it; a late answer (past the window, a newer tap) says nothing.
    const quint64 token = m_feedback->begin(tracks.at(start).id);
    const auto reply = co_await device->playTrackList(tracks, start, source);
    if (!self) co_return;
    m_feedback->settle(token, KugouPageActions::playAnswer(reply, QStringLiteral("歌曲播放失败")));
}

void KugouMineListController::openActions(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    Async::startDetached(runActions(m_model->rowAt(row)), "kugou mine sheet");
}

QCoro::Task<> KugouMineListController::runActions(QVariantMap row) {
    using Keys = KugouRecentSongActions::RecordKeys;
    QPointer<KugouMineListController> self(this);
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    KugouSongSheet* sheet = links.sheet;
    if (!sheet || !links.songActions) co_return;
    const bool liked = m_kind == KugouMineKind::favoriteSongs;
    const QString singer = row.value("singer").toString();
    const QString albumId = row.value("albumId").toString();
    StreamingRow song = KugouPageActions::songRow(row);
    song.subtitle = singer;
    if (liked && !row.contains(QStringLiteral("favourite"))) song.favourite = true;
    QVariantMap record = row;
    // A liked song's album is found by its name when the row has no id.
    record.insert(Keys::offersAlbum, liked || !albumId.isEmpty() || !row.value("album").toString().isEmpty());
    song.record = record;
    const auto answered = co_await StreamingSongSheetHost::open(*links.songActions, this, song);
    if (!self || !answered.ok()) co_return;
    if (answered->favourite) KugouPageActions::keepFavourite(*m_model, song.id, *answered->favourite);
    const QString chosen = answered->chosen;
    KugouMusicHomeService* home = m_services ? m_services->links().home : nullptr;
    if (chosen == StreamingSongSheetChoice::kArtist) {
        const KugouSongSingerDto picked = sheet->chosenSinger();
        const bool wasPicked = !picked.id.isEmpty() || !picked.name.isEmpty();
        QString id = wasPicked ? picked.id : row.value("singerId").toString();
        QString name = wasPicked ? picked.name : singer;
        QString image = picked.imageUrl;
        if (id.isEmpty()) {
            // Without an id the singer is found by the name first.
            const auto hit = co_await KugouNameLookup::findSinger(home, name);
            if (!self) co_return;
            if (hit) std::tie(id, name, image) = std::tie(hit->id, hit->name, hit->image);
        }
        if (id.isEmpty()) emit toast(QStringLiteral("歌手信息缺失，暂时无法打开"));
        else emit openRoute(QStringLiteral("KugouSingerDetailPage"), {{"singerId", id}, {"singerName", name}, {"imageUrl", image}}, false);
    } else if (chosen == StreamingSongSheetChoice::kAlbum) {
        QVariantMap album{{"albumId", albumId}, {"albumTitle", row.value("album")}, {"artistName", singer}};
        if (albumId.isEmpty()) {
            const auto hit = co_await KugouNameLookup::findAlbum(home, row.value("album").toString(), singer);
            if (!self) co_return;
            if (hit)
                album = {{"albumId", hit->id}, {"albumTitle", hit->name}, {"albumImagePath", hit->cover},
                         {"artistName", hit->singer}, {"qualityLabel", hit->quality}, {"publishTime", hit->publishTime},
                         {"intro", hit->intro}};
        }
        if (album.value("albumId").toString().isEmpty()) emit toast(QStringLiteral("专辑信息缺失，暂时无法打开"));
        else emit openRoute(QStringLiteral("KugouAlbumDetailPage"), album, false);
    }
}

void KugouMineListController::open(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    const QVariantMap r = m_model->rowAt(row);
    const QString id = r.value("id").toString();
    switch (m_kind) {
    case KugouMineKind::favoriteAlbums:
        if (id.isEmpty()) return emit toast(QStringLiteral("专辑信息缺失，暂时无法打开"));
        emit openRoute(QStringLiteral("KugouAlbumDetailPage"),
                       {{"albumId", id}, {"albumTitle", r.value("title")}, {"albumImagePath", r.value("cover")},
                        {"artistName", r.value("singer")}, {"qualityLabel", r.value("quality")}, {"albumExtraId", r.value("extraId")}},
                       true);
        return;
    case KugouMineKind::favoriteSingers:
        if (id.isEmpty()) return emit toast(QStringLiteral("歌手信息缺失，暂时无法打开"));
        emit openRoute(QStringLiteral("KugouSingerDetailPage"),
                       {{"singerId", id}, {"singerName", r.value("title")}, {"imageUrl", r.value("cover")}}, true);
        return;
    case KugouMineKind::selfPlaylists:
    case KugouMineKind::savedPlaylists:
        if (id.isEmpty()) return emit toastKey(QStringLiteral("kugouPlaylistIdInvalid"));
        emit openRoute(QStringLiteral("KugouPlaylistDetailPage"),
                       {{"playlistId", id}, {"playlistExtraId", r.value("extraId")}, {"playlistTitle", r.value("title")},
                        {"coverUrl", r.value("cover")}, {"songCount", r.value("count")},
                        {"source", m_kind == KugouMineKind::savedPlaylists ? QStringLiteral("favorite") : QStringLiteral("selfBuilt")}},
                       m_kind == KugouMineKind::selfPlaylists);
        return;
    default: play(row);
    }
}

void KugouMineListController::createPlaylist(const QString& name) {
    const QString accepted = KugouScreenRules::acceptedPlaylistName(name);
    if (m_kind != KugouMineKind::selfPlaylists || m_creating || accepted.isEmpty()) return;
    Async::startDetached(runCreate(accepted), "kugou mine create playlist");
}

QCoro::Task<> KugouMineListController::runCreate(QString name) {
    QPointer<KugouMineListController> self(this);
    KugouMineAccountService* mine = m_services ? m_services->links().mine : nullptr;
    if (!mine) co_return;
    m_creating = true;
    emit stateChanged();
    const auto created = co_await mine->createMinePlaylist(name);
    if (!self) co_return;
    m_creating = false;
    emit stateChanged();
    if (!created) {
        emit toast(kugouMineFailureText(created.message(), QStringLiteral("新建歌单失败")));
        co_return;
    }
    emit toast(QStringLiteral("歌单创建成功"));
    reload();
}
#include "moc_kugou_mine_list_controller.cpp"
