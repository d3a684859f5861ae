// The search page's row actions: plays, the pages a row opens, the song
// sheet and the album, playlist and singer sheets with their favourite and
// queue options.
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "domain/playback/playback_rules.h"
#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "features/kugou_music/presentation/kugou_search_page_controller.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "providers/music_provider.h"

namespace {
const QString kKugouSearchMoreQueue = QStringLiteral("queue");
const QString kKugouSearchMoreFavorite = QStringLiteral("favorite");

QString kugouSearchText(const QVariantMap& row, const char* field) { return row.value(QLatin1String(field)).toString(); }
}  // namespace

void KugouSearchPageController::openItem(int index) {
    if (index < 0 || index >= m_items.size()) return;
    const QVariantMap row = m_items.at(index);
    emit keyboardDismissAsked();
    const QString kind = kugouSearchText(row, "kind");
    if (kind == u"more") return openMoreTab(kugouSearchText(row, "moreKind"));
    reportClick(KugouBiPage::searchResult, Rules::elementOfKind(kind));
    if (kind == u"song") Async::startDetached(runPlay(row), "kugou search play");
    else openCollection(row);
}

void KugouSearchPageController::openCollection(const QVariantMap& row) {
    const QString kind = kugouSearchText(row, "kind");
    const QString id = kugouSearchText(row, "recordId").trimmed();
    if (kind == u"album") {
        if (id.isEmpty()) return emit hint(QStringLiteral("专辑信息错误"));
        emit openRoute(QStringLiteral("KugouAlbumDetailPage"),
                       {{"albumId", id}, {"albumTitle", kugouSearchText(row, "name")}, {"albumImagePath", kugouSearchText(row, "cover")},
                        {"artistName", kugouSearchText(row, "singer")}, {"publishTime", kugouSearchText(row, "publishTime")},
                        {"qualityLabel", kugouSearchText(row, "rawQuality")}, {"intro", kugouSearchText(row, "intro")},
                        {"albumExtraId", QString()}});
    } else if (kind == u"playlist") {
        if (id.isEmpty()) return emit hint(QStringLiteral("歌单信息错误"));
        emit openRoute(QStringLiteral("KugouPlaylistDetailPage"),
                       {{"playlistId", id}, {"playlistExtraId", QString()}, {"playlistTitle", kugouSearchText(row, "name")},
                        {"coverUrl", kugouSearchText(row, "cover")}, {"intro", kugouSearchText(row, "intro")},
                        {"source", QStringLiteral("regular")}, {"songCount", 0}});
    } else if (kind == u"singer") {
        if (id.isEmpty()) return emit hint(QStringLiteral("歌手信息错误"));
        emit openRoute(QStringLiteral("KugouSingerDetailPage"),
                       {{"singerId", id}, {"singerName", kugouSearchText(row, "name")}, {"imageUrl", kugouSearchText(row, "cover")},
                        {"intro", kugouSearchText(row, "intro")}});
    }
}

QCoro::Task<> KugouSearchPageController::runPlay(QVariantMap row) {
    QPointer<KugouSearchPageController> self(this);
    const QString songId = kugouSearchText(row, "recordId").trimmed();
    if (songId.isEmpty()) co_return emit hint(QStringLiteral("歌曲信息缺失，暂时无法播放"));
    if (!m_keepQueuePlay) co_return co_await runListPlay(row, songId);
    const qint64 micros = m_clock ? m_clock->uniqueWallMicros() : QDateTime::currentMSecsSinceEpoch() * 1000;
    // The row prepares from the tap; the player's silence ends it after the pending window.
    if (m_feedback) m_feedback->setLocaleName(localeName());
    const quint64 token = m_feedback ? m_feedback->begin(songId) : 0;
    const SearchPlayResult receipt =
        co_await m_keepQueuePlay(Rules::keepQueueItem(row), QStringLiteral("search_kugou_") + QString::number(micros),
                                 QStringLiteral("kugou"));
    if (!self) co_return;
    // A player that cannot keep its queue takes the song results as its list.
    if (receipt.isUnsupported()) {
        if (m_feedback) m_feedback->drop(token);
        co_return co_await runListPlay(row, songId);
    }
    if (!m_feedback) {
        if (!receipt.accepted && !receipt.message.trimmed().isEmpty()) emit hint(receipt.message);
        co_return;
    }
    const Failure refused{OutcomeKind::Refused, receipt.message.trimmed()};
    // A late receipt (after the window, or a newer tap) says nothing more.
    m_feedback->settle(token, receipt.accepted ? nullptr : &refused);
    markRows();
}

QCoro::Task<> KugouSearchPageController::runListPlay(QVariantMap row, QString songId) {
    QPointer<KugouSearchPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return;
    const QString previous = m_preparingSongId;
    if (previous != songId) {
        setState([&] { m_preparingSongId = songId; });
        markRows();
    }
    const KugouDeviceTrack tapped = Rules::trackOf(row);
    // The player surfaces show the song at once, before the player confirms it.
    if (m_music)
        m_music->apply([&](PlaybackRules& rules) {
            rules.previewHandOverTrack(tapped.id, tapped.title, tapped.artist, tapped.album, tapped.coverUrl,
                                       tapped.duration > 0 ? std::optional<qint64>(tapped.duration) : std::nullopt,
                                       std::nullopt,
                                       tapped.qualityLabel.isEmpty() ? std::nullopt : std::optional<QString>(tapped.qualityLabel));
        });
    const Rules::ListPlay list = Rules::listPlay(m_items, row);
    const KugouDeviceSource source{QStringLiteral("search"), QStringLiteral("search_song_") + m_keyword.trimmed(),
                                   QStringLiteral("搜索结果-单曲"), m_keyword};
    const auto reply = co_await device->playTrackList(list.tracks, list.startIndex, source);
    if (!self) co_return;
    if (KugouMusicDeviceControlService::isSuccess(reply)) co_return;
    // The mark goes back to the song that had it before.
    if (m_preparingSongId == songId) {
        setState([&] { m_preparingSongId = previous; });
        markRows();
    }
    emit hint(KugouMusicDeviceControlService::messageOf(reply, QStringLiteral("歌曲播放失败")));
}

void KugouSearchPageController::openItemMore(int index) {
    if (index < 0 || index >= m_items.size()) return;
    const QVariantMap row = m_items.at(index);
    emit keyboardDismissAsked();
    const QString kind = kugouSearchText(row, "kind");
    if (kind == u"song") {
        if (const StreamingRow* song = model()->rowAt(index)) Async::startDetached(runSongSheet(*song), "kugou search song sheet");
    }
    else if (kind != u"more") Async::startDetached(runCollectionSheet(row), "kugou search more sheet");
}

QCoro::Task<> KugouSearchPageController::runSongSheet(StreamingRow song) {
    QPointer<KugouSearchPageController> self(this);
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    if (!links.sheet || !links.songActions) co_return;
    const QVariantMap row = song.record.toMap();
    // The hit's platform id; a hit without one offers nothing that needs it.
    song.id = kugouSearchText(row, "recordId");
    song.subtitle = kugouSearchText(row, "singer").trimmed();
    const auto answered = co_await StreamingSongSheetHost::open(*links.songActions, this, song, model());
    if (!self || !answered.ok()) co_return;
    if (answered->chosen == StreamingSongSheetChoice::kArtist) co_await openSongSinger(row, links.sheet->chosenSinger());
    else if (answered->chosen == StreamingSongSheetChoice::kAlbum) openSongAlbum(row);
}

void KugouSearchPageController::openSongAlbum(const QVariantMap& row) {
    emit openRoute(QStringLiteral("KugouAlbumDetailPage"),
                   {{"albumId", kugouSearchText(row, "albumId").trimmed()}, {"albumTitle", kugouSearchText(row, "album")},
                    {"albumImagePath", kugouSearchText(row, "cover")}, {"artistName", kugouSearchText(row, "singer")},
                    {"qualityLabel", kugouSearchText(row, "rawQuality")}, {"publishTime", QString()}, {"intro", QString()},
                    {"albumExtraId", QString()}});
}

QCoro::Task<> KugouSearchPageController::openSongSinger(QVariantMap row, KugouSongSingerDto chosen) {
    QPointer<KugouSearchPageController> self(this);
    const bool picked = !chosen.id.trimmed().isEmpty() || !chosen.name.trimmed().isEmpty();
    // Known by name only: the exact name among five hits, else the first with an id.
    const auto properties = co_await KugouNameLookup::singerPageOf(
        m_services ? m_services->links().home : nullptr, picked ? chosen.id : kugouSearchText(row, "singerId"),
        picked ? chosen.name : kugouSearchText(row, "singer"), picked ? chosen.imageUrl : QString());
    if (!self) co_return;
    if (!properties) co_return emit hint(QStringLiteral("歌手信息缺失，暂时无法打开"));
    emit openRoute(QStringLiteral("KugouSingerDetailPage"), *properties);
}

QCoro::Task<> KugouSearchPageController::runCollectionSheet(QVariantMap row) {
    QPointer<KugouSearchPageController> self(this);
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    if (!links.sheet) co_return;
    const QString kind = kugouSearchText(row, "kind");
    const QString id = kugouSearchText(row, "recordId").trimmed();
    KugouFavoriteState state;
    if (!id.isEmpty() && links.favorites) {
        co_await ensureRuntimeAuth();
        if (!self) co_return;
        const auto read = kind == u"album"      ? co_await links.favorites->fetchAlbumFavoriteState(id)
                          : kind == u"playlist" ? co_await links.favorites->fetchPlaylistFavoriteState(id)
                                                : co_await links.favorites->fetchSingerFavoriteState(id);
        if (!self) co_return;
        // A state that cannot be read shows as not a favourite.
        if (read) state = *read;
    }
    QString subtitle = kind == u"album"      ? kugouSearchText(row, "singer").trimmed()
                       : kind == u"playlist" ? kugouSearchText(row, "author").trimmed()
                                             : QStringLiteral("歌手");
    if (subtitle.isEmpty()) subtitle = kugouSearchText(row, "subtitle");
    const QList<StreamingSongSheetOption> options{
        {kKugouSearchMoreQueue, QStringLiteral("添加到当前播放列表"), QStringLiteral("assets/images/svg/icon_kugou_add_play.svg")},
        state.isFavorite ? StreamingSongSheetOption{kKugouSearchMoreFavorite, QStringLiteral("取消收藏"),
                                                    QStringLiteral("assets/images/svg/icon_kugou_collection_yes.svg")}
                         : StreamingSongSheetOption{kKugouSearchMoreFavorite, QStringLiteral("收藏"),
                                                    QStringLiteral("assets/images/svg/icon_add_net_collection.svg")}};
    StreamingSongSheetRequest request{.title = kugouSearchText(row, "title"),
                                      .artist = subtitle,
                                      .artwork = kugouSearchText(row, "cover"),
                                      .options = options};
    const auto chosen = co_await links.sheet->showSongActionSheet(request);
    if (!self || !chosen.ok()) co_return;
    if (chosen.value() == kKugouSearchMoreQueue) co_await runAddToQueue(row);
    else if (chosen.value() == kKugouSearchMoreFavorite) toggleFavorite(row, state);
}

void KugouSearchPageController::toggleFavorite(const QVariantMap& row, const KugouFavoriteState& state) {
    if (kugouSearchText(row, "recordId").trimmed().isEmpty() || m_favoriteBusy) return;
    m_favoriteBusy = true;
    Async::startDetached(runFavorite(row, state), "kugou search favourite");
}

QCoro::Task<> KugouSearchPageController::runFavorite(QVariantMap row, KugouFavoriteState state) {
    QPointer<KugouSearchPageController> self(this);
    KugouFavoriteOperations* favorites = m_services ? m_services->links().favorites : nullptr;
    if (!favorites) {
        m_favoriteBusy = false;
        co_return;
    }
    co_await ensureRuntimeAuth();
    if (!self) co_return;
    const QString kind = kugouSearchText(row, "kind");
    const QString id = kugouSearchText(row, "recordId").trimmed();
    const bool wanted = !state.isFavorite;
    const auto changed =
        kind == u"album"
            ? co_await favorites->setAlbumFavorite(id, wanted, state.extraId,
                                                   {QStringLiteral("/search/album"), m_keyword, KugouBiPage::searchResult, m_requestId})
        : kind == u"playlist"
            ? co_await favorites->setPlaylistFavorite({QStringLiteral("/search/playlist"), m_keyword, KugouBiPage::searchResult, m_requestId},
                                                      wanted, state.extraId, id)
            : co_await favorites->setSingerFavorite(wanted, id);
    if (!self) co_return;
    m_favoriteBusy = false;
    if (changed) co_return;
    const QString what = kind == u"album" ? QStringLiteral("专辑") : kind == u"playlist" ? QStringLiteral("歌单") : QStringLiteral("歌手");
    emit hint(KugouPageActions::failureText(
        changed.failure(), (state.isFavorite ? QStringLiteral("取消收藏") : QStringLiteral("收藏")) + what + QStringLiteral("失败")));
}

QCoro::Task<> KugouSearchPageController::runAddToQueue(QVariantMap row) {
    QPointer<KugouSearchPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    const QString kind = kugouSearchText(row, "kind");
    const QString id = kugouSearchText(row, "recordId").trimmed();
    const QString what = kind == u"album" ? QStringLiteral("专辑") : kind == u"playlist" ? QStringLiteral("歌单") : QStringLiteral("歌手");
    if (id.isEmpty()) co_return emit hint(what + QStringLiteral("信息缺失，暂时无法添加"));
    if (!device) co_return;
    const QString name = kugouSearchText(row, "name").isEmpty() ? kugouSearchText(row, "title") : kugouSearchText(row, "name");
    const QString cover = kugouSearchText(row, "cover");
    const KugouDeviceCard card = kind == u"album"      ? KugouDeviceCard::album(id, name, kugouSearchText(row, "singer"), cover)
                                 : kind == u"playlist" ? KugouDeviceCard::playlist(id, name, cover)
                                                       : KugouDeviceCard::singer(id, name, {}, cover);
    const auto reply = co_await device->addCollectionToCurrentPlaylist(
        card, card.title, card.imageUrl, KugouDeviceSource{QStringLiteral("search"), {}, QStringLiteral("搜索结果"), {}});
    if (self && !KugouMusicDeviceControlService::isSuccess(reply))
        emit hint(KugouMusicDeviceControlService::messageOf(reply, QStringLiteral("添加到当前播放失败")));
}
