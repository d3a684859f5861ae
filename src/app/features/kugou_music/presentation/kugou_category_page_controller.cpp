#include "features/kugou_music/presentation/kugou_category_page_controller.h"
#include "core/async/detached_task.h"
#include "domain/playback/playback_rules.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_device_track_factories.h"
#include "features/kugou_music/presentation/kugou_collection_page_controller.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"

namespace {
QVariantMap kugouCategorySongRow(const KugouCategorySongDto& s) {
    const QString album = s.albumName.trimmed();
    return {{"id", s.songId.trimmed()},
            {"title", s.songName.trimmed()},
            {"singer", s.singerName.trimmed()},
            {"singerId", s.singerId.trimmed()},
            {"album", album},
            {"albumId", s.albumId.trimmed()},
            {"cover", s.coverUrl.trimmed()},
            {"quality", KugouCollectionPageController::albumQualityLabel(s.qualityLabel)},
            {"rawQuality", s.qualityLabel},
            {"duration", s.duration},
            {"artLabel", album.isEmpty() ? s.songName.trimmed() : album}};
}

QVariantMap kugouCategoryAlbumRow(const KugouCategoryAlbumDto& a, const QString& separator) {
    return {{"id", a.albumId.trimmed()},
            {"title", a.albumName.trimmed()},
            {"singer", a.singerName.trimmed()},
            {"cover", a.coverUrl.trimmed()},
            {"quality", KugouCollectionPageController::albumQualityLabel(a.qualityLabel)},
            {"rawQuality", a.qualityLabel},
            {"subtitle", KugouCategoryPageController::albumLine(a.singerName, a.publishYear, separator)},
            {"publishTime", a.publishTime},
            {"intro", a.intro}};
}

KugouDeviceTrack kugouCategoryTrack(const QVariantMap& row) {
    KugouCategorySongDto song;
    song.songId = row.value("id").toString();
    song.songName = row.value("title").toString();
    song.singerName = row.value("singer").toString();
    song.albumName = row.value("album").toString();
    song.coverUrl = row.value("cover").toString();
    song.qualityLabel = row.value("rawQuality").toString();
    song.duration = row.value("duration").toLongLong();
    return KugouDeviceTracks::fromCategorySong(song);
}

// The category as the container of a play: the tapped song rides along.
KugouDeviceCard kugouCategoryCard(const QString& id, const QString& songId, const QString& title, const QString& image) {
    KugouDeviceCard card;
    card.category = card.resourceType = QStringLiteral("category");
    card.id = card.extCategoryId = id;
    card.extSongId = songId;
    card.title = title;
    card.imageUrl = image;
    return card;
}
}  // namespace

KugouCategoryPageController::KugouCategoryPageController(QObject* parent)
    : QObject(parent), m_songs(new StreamingRowModel(this)), m_albums(new StreamingRowModel(this)),
      m_list(new StreamingRowModel(this)), m_detailState(new StreamingLoadState(this)) {
    m_list->setSource(std::make_unique<KugouListSource>(kPageSize, [this](int index) { return fetchPage(index); }));
    // The page asks for more within its distance of the end.
    m_list->setViewFetches(false);
    connect(m_detailState, &StreamingLoadState::retryRequested, this, &KugouCategoryPageController::reload);
}

KugouCategoryPageController::~KugouCategoryPageController() = default;

void KugouCategoryPageController::setServices(KugouMineServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit changed();
}

void KugouCategoryPageController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    m_music = music;
    for (StreamingRowModel* rows : {m_songs, m_list}) KugouListRows::followPlayer(*rows, m_music, nullptr);
    emit changed();
}

QString KugouCategoryPageController::displayName() const {
    const QString name = m_name.trimmed();
    if (!name.isEmpty()) return name;
    return isDetail() ? QStringLiteral("分类详情") : QStringLiteral("分类");
}

QString KugouCategoryPageController::listTitle() const {
    return displayName() + (isAlbums() ? QStringLiteral("专辑精选") : QStringLiteral("热门歌曲"));
}

bool KugouCategoryPageController::heroImage() const {
    const QString path = m_image.trimmed();
    return path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"));
}

KugouCategoryPageController::PlayList KugouCategoryPageController::playListFrom(const QList<QVariantMap>& loaded, int tapped) {
    // Songs without an id are left out, so the start counts only the songs sent.
    PlayList out;
    for (int i = 0; i < loaded.size(); ++i) {
        if (loaded.at(i).value("id").toString().trimmed().isEmpty()) continue;
        if (i == tapped) out.start = int(out.rows.size());
        out.rows.append(loaded.at(i));
    }
    if (out.rows.isEmpty() && tapped >= 0 && tapped < loaded.size()) out.rows.append(loaded.at(tapped));
    return out;
}

QString KugouCategoryPageController::albumLine(const QString& singer, const QString& year, const QString& separator) {
    QStringList parts;
    if (!singer.trimmed().isEmpty()) parts << singer.trimmed();
    if (!year.trimmed().isEmpty()) parts << year.trimmed();
    return parts.isEmpty() ? QStringLiteral("专辑") : parts.join(separator);
}

void KugouCategoryPageController::start() {
    m_id = m_id.trimmed();
    m_name = m_name.trimmed();
    m_image = m_image.trimmed();
    emit changed();
    reload();
}

void KugouCategoryPageController::reload() {
    if (isDetail()) Async::startDetached(runDetail(), "kugou category detail");
    else m_list->reload();
}

QCoro::Task<> KugouCategoryPageController::runDetail() {
    QPointer<KugouCategoryPageController> self(this);
    KugouCatalogueService* catalogue = m_services ? m_services->links().catalogue : nullptr;
    const quint64 serial = ++m_detailSerial;
    if (missingId() || !catalogue) co_return;  // the page shows "分类信息错误"
    m_loading = true;
    m_detailState->begin();
    emit detailChanged();
    const QString id = m_id.trimmed();
    QList<QVariantMap> songs, albums;
    // A failed list is the page's failure, never an empty list.
    const auto hot = co_await catalogue->fetchCategorySongs(id, 1, kHotSongs);
    if (!self || serial != m_detailSerial) co_return;  // a newer refresh took over
    if (!hot) co_return failDetail(hot.failure());
    for (const KugouCategorySongDto& s : *hot) songs.append(kugouCategorySongRow(s));
    const auto picked = co_await catalogue->fetchCategoryAlbums(id, 1, kDetailAlbums);
    if (!self || serial != m_detailSerial) co_return;
    if (!picked) co_return failDetail(picked.failure());
    for (const KugouCategoryAlbumDto& a : *picked) albums.append(kugouCategoryAlbumRow(a, QStringLiteral("·")));
    m_songs->setRows(KugouListRows::rowsOf(songs));
    m_albums->setRows(KugouListRows::rowsOf(albums));
    m_loading = false;
    // Each section says its own empty text; the page is loaded whatever they hold.
    m_detailState->finish(1);
    emit detailChanged();
}

void KugouCategoryPageController::failDetail(const Failure& failure) {
    m_loading = false;
    m_detailState->fail(failure);
    emit detailChanged();
}

void KugouCategoryPageController::loadMore() {
    if (isDetail() || m_list->loadingMore() || !m_list->hasMore()) return;
    m_list->loadMore();
}

QCoro::Task<Outcome<StreamingPage>> KugouCategoryPageController::fetchPage(int index) {
    QPointer<KugouCategoryPageController> self(this);
    KugouCatalogueService* catalogue = m_services ? m_services->links().catalogue : nullptr;
    const QString id = m_id.trimmed();
    if (id.isEmpty() || !catalogue) co_return Outcome<StreamingPage>::failure(OutcomeKind::Refused, QStringLiteral("分类信息错误"));
    const int page = index + 1;
    // The failure keeps its kind: the list words it as every streaming list does.
    const auto failed = [](const Failure& failure) { return Outcome<StreamingPage>(failure); };
    StreamingPage out;
    if (isAlbums()) {
        const auto read = co_await catalogue->fetchCategoryAlbums(id, page, kPageSize);
        if (!self) co_return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled);
        if (!read) co_return failed(read.failure());
        for (const KugouCategoryAlbumDto& a : *read) out.rows << KugouListRows::rowOf(kugouCategoryAlbumRow(a, QStringLiteral(" · ")));
    } else {
        const auto read = co_await catalogue->fetchCategorySongs(id, page, kPageSize);
        if (!self) co_return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled);
        if (!read) co_return failed(read.failure());
        for (const KugouCategorySongDto& s : *read) out.rows << KugouListRows::rowOf(kugouCategorySongRow(s));
    }
    out.hasMore = out.rows.size() >= kPageSize;
    co_return Outcome<StreamingPage>::success(std::move(out));
}

QVariantMap KugouCategoryPageController::rowAt(int row) const {
    return KugouListRows::recordAt(isDetail() ? *m_songs : *m_list, row);
}

void KugouCategoryPageController::show(const KugouPageActions::Opening& opening) {
    if (!opening.route.isEmpty()) emit openRoute(opening.route, opening.properties);
    else if (!opening.hint.isEmpty()) emit hint(opening.hint);
}

void KugouCategoryPageController::play(int row) {
    const QVariantMap r = rowAt(row);
    if (r.isEmpty()) return;
    if (r.value("id").toString().isEmpty()) return emit hint(QStringLiteral("歌曲信息缺失，暂时无法播放"));
    Async::startDetached(runPlay(r, row), "kugou category play");
}

QCoro::Task<> KugouCategoryPageController::runPlay(QVariantMap row, int position) {
    QPointer<KugouCategoryPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return;
    const KugouDeviceTrack tapped = kugouCategoryTrack(row);
    // The player surfaces show the song at once, before the player confirms it.
    if (m_music)
        m_music->apply([&](PlaybackRules& rules) {
            rules.previewHandOverTrack(tapped.id, tapped.title, tapped.artist, tapped.album, tapped.coverUrl,
                                       tapped.duration > 0 ? std::optional<qint64>(tapped.duration) : std::nullopt, std::nullopt,
                                       tapped.qualityLabel.isEmpty() ? std::nullopt : std::optional<QString>(tapped.qualityLabel));
        });
    const QString name = displayName();
    const KugouDeviceSource source{QStringLiteral("category"), isDetail() ? m_id.trimmed() : m_id, name, {}};
    std::optional<QJsonObject> reply;
    if (isDetail()) {
        reply = co_await device->playTrackList({tapped}, 0, source, kugouCategoryCard(m_id.trimmed(), tapped.id, name, m_image),
                                               name, m_image);
    } else {
        const PlayList list = playListFrom(KugouListRows::records(*m_list), position);
        QList<KugouDeviceTrack> tracks;
        for (const QVariantMap& r : list.rows) tracks.append(kugouCategoryTrack(r));
        reply = co_await device->playTrackList(tracks, list.start, source, kugouCategoryCard(m_id, tapped.id, name, {}));
    }
    if (self && !KugouMusicDeviceControlService::isSuccess(reply))
        emit hint(KugouMusicDeviceControlService::messageOf(reply, QStringLiteral("歌曲播放失败")));
}

void KugouCategoryPageController::openActions(int row) {
    StreamingRowModel* rows = isDetail() ? m_songs : m_list;
    if (const StreamingRow* song = rows->rowAt(row)) Async::startDetached(runActions(*song, rows), "kugou category song sheet");
}

QCoro::Task<> KugouCategoryPageController::runActions(StreamingRow song, QPointer<StreamingRowModel> rows) {
    QPointer<KugouCategoryPageController> self(this);
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    if (!links.sheet || !links.songActions) co_return;
    const QVariantMap row = song.record.toMap();
    song.subtitle = row.value("singer").toString();
    const auto answered = co_await StreamingSongSheetHost::open(*links.songActions, this, song, rows);
    if (!self || !answered.ok()) co_return;
    if (answered->chosen == StreamingSongSheetChoice::kAlbum) co_return show(KugouPageActions::albumPageOfSong(row));
    if (answered->chosen != StreamingSongSheetChoice::kArtist) co_return;
    // The singer picked in the sheet, else the song's own.
    const KugouSongSingerDto picked = links.sheet->chosenSinger();
    const bool wasPicked = !picked.id.isEmpty() || !picked.name.isEmpty();
    const KugouPageActions::Opening opening =
        wasPicked ? co_await KugouPageActions::singerPage(links.home, picked.id, picked.name, picked.imageUrl)
                  : co_await KugouPageActions::singerPage(links.home, row.value("singerId").toString(),
                                                          row.value("singer").toString(), {});
    if (self) show(opening);
}

void KugouCategoryPageController::openAlbum(int row) {
    const QVariantMap a = isDetail() ? KugouListRows::recordAt(*m_albums, row) : rowAt(row);
    if (!a.isEmpty()) show(KugouPageActions::albumPage(a));
}

void KugouCategoryPageController::openAlbumMore(int row) {
    const QVariantMap a = rowAt(row);
    if (!a.isEmpty() && isAlbums()) Async::startDetached(runAlbumMore(a), "kugou category album sheet");
}

QCoro::Task<> KugouCategoryPageController::runAlbumMore(QVariantMap album) {
    QPointer<KugouCategoryPageController> self(this);
    KugouSongSheet* sheet = m_services ? m_services->links().sheet : nullptr;
    if (!sheet) co_return;
    const QString singer = album.value("singer").toString();
    const auto chosen = co_await sheet->showSongActionSheet(
        {.title = album.value("title").toString().isEmpty() ? QStringLiteral("-") : album.value("title").toString(),
         .artist = singer.isEmpty() ? QStringLiteral("专辑") : singer,
         .artwork = album.value("cover").toString(),
         .options = KugouPageActions::albumMoreOptions(QStringLiteral("assets/images/svg/icon_kugou_add_play.svg"))});
    if (!self || !chosen.ok() || !m_services) co_return;
    const KugouMineServices::Links links = m_services->links();
    if (chosen.value() == KugouPageActions::kQueueAlbum) {
        const QString said = co_await KugouPageActions::queueAlbum(
            links.device, album, {QStringLiteral("category_album"), m_id, displayName() + QStringLiteral("专辑精选"), {}});
        if (self) emit hint(said);
    } else if (chosen.value() == KugouPageActions::kCollectAlbum) {
        const QString id = album.value("id").toString().trimmed();
        if (id.isEmpty()) co_return emit hint(QStringLiteral("专辑信息缺失，暂时无法收藏"));
        if (m_collectBusy) co_return;  // one favourite call at a time
        m_collectBusy = true;
        if (!m_loginRestored && links.auth) {
            m_loginRestored = true;
            co_await links.auth->restoreFromStorageIfNeeded();
            if (!self) co_return;
        }
        const QString said = co_await KugouPageActions::collectAlbum(links.favorites, id);
        if (!self) co_return;
        m_collectBusy = false;
        emit hint(said);
    }
}

void KugouCategoryPageController::openSongsPage() {
    if (missingId()) return emit hint(QStringLiteral("分类信息错误"));
    emit openRoute(QStringLiteral("KugouCategorySongsPage"), {{"categoryId", m_id.trimmed()}, {"categoryName", displayName()}});
}

void KugouCategoryPageController::openAlbumsPage() {
    if (missingId()) return emit hint(QStringLiteral("分类信息错误"));
    emit openRoute(QStringLiteral("KugouCategoryAlbumsPage"), {{"categoryId", m_id.trimmed()}, {"categoryName", displayName()}});
}
#include "moc_kugou_category_page_controller.cpp"
