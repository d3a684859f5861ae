#include "features/kugou_music/presentation/kugou_category_page_controller.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "core/async/detached_task.h"
#include "domain/playback/playback_rules.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_device_track_factories.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_collection_page_controller.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"

namespace {
StreamingRow kugouCategorySongRow(const KugouCategorySongDto& s) {
    const QString album = s.albumName.trimmed();
    const KugouRowRecord record{.singer = s.singerName.trimmed(),
                                .singerId = s.singerId.trimmed(),
                                .album = album,
                                .albumId = s.albumId.trimmed(),
                                .rawQuality = s.qualityLabel,
                                .duration = s.duration,
                                .artLabel = album.isEmpty() ? s.songName.trimmed() : album};
    return {.id = s.songId.trimmed(),
            .title = s.songName.trimmed(),
            .subtitle = record.singer,
            .cover = s.coverUrl.trimmed(),
            .quality = KugouCollectionPageController::albumQualityLabel(s.qualityLabel),
            .record = record.toVariant()};
}

StreamingRow kugouCategoryAlbumRow(const KugouCategoryAlbumDto& a, const QString& separator) {
    return KugouPageActions::albumRow(a.albumId, a.albumName, a.singerName, a.coverUrl, a.qualityLabel, a.publishTime,
                                      a.publishYear, a.intro, separator);
}

KugouDeviceTrack kugouCategoryTrack(const StreamingRow& row) {
    const KugouRowRecord record = KugouRowRecord::of(row.record);
    KugouCategorySongDto song;
    song.songId = row.id;
    song.songName = row.title;
    song.singerName = record.singer;
    song.albumName = record.album;
    song.coverUrl = row.cover;
    song.qualityLabel = record.rawQuality;
    song.duration = record.duration;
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
    : KugouCategoryPageController(AppClock::forPages(), parent) {}

KugouCategoryPageController::KugouCategoryPageController(Clock& clock, QObject* parent)
    : KugouCataloguePageController(clock, parent) {
    connect(m_detailState, &StreamingLoadState::retryRequested, this, &KugouCategoryPageController::reload);
}

KugouCategoryPageController::~KugouCategoryPageController() = default;

QString KugouCategoryPageController::displayName() const {
    const QString name = m_name.trimmed();
    if (!name.isEmpty()) return name;
    return isDetail() ? QStringLiteral("分类详情") : QStringLiteral("分类");
}

QString KugouCategoryPageController::listWords() const {
    return isAlbums() ? QStringLiteral("专辑精选") : QStringLiteral("热门歌曲");
}

QString KugouCategoryPageController::listTitle() const { return displayName() + listWords(); }

QString KugouCategoryPageController::shownListTitle() const {
    // The name is localised on its own first: glued to the list's words it is no text the
    // catalogue knows, and its pattern would keep the raw name ("母带 Hot Songs").
    const UiTextContext context = UiTextContext::forLocale(QLocale(localeName()));
    const QString name = localizeHardcodedUiText(context, displayName());
    return localizeHardcodedUiText(context, name + listWords());
}

bool KugouCategoryPageController::heroImage() const {
    const QString path = m_image.trimmed();
    return path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"));
}

KugouCategoryPageController::PlayList KugouCategoryPageController::playListFrom(const QList<StreamingRow>& loaded, int tapped) {
    // Songs without an id are left out, so the start counts only the songs sent.
    PlayList out;
    for (int i = 0; i < loaded.size(); ++i) {
        if (loaded.at(i).id.trimmed().isEmpty()) continue;
        if (i == tapped) out.start = int(out.rows.size());
        out.rows.append(loaded.at(i));
    }
    if (out.rows.isEmpty() && tapped >= 0 && tapped < loaded.size()) out.rows.append(loaded.at(tapped));
    return out;
}

QString KugouCategoryPageController::albumLine(const QString& singer, const QString& year, const QString& separator) {
    return KugouPageActions::albumLine(singer, year, separator);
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
    else m_page->reload();
}

QCoro::Task<> KugouCategoryPageController::runDetail() {
    QPointer<KugouCategoryPageController> self(this);
    KugouCatalogueService* catalogue = m_services ? m_services->links().catalogue : nullptr;
    const quint64 serial = ++m_detailSerial;
    if (missingId() || !catalogue) co_return;  // the page shows "分类信息错误"
    m_detailState->begin();
    emit detailChanged();
    const QString id = m_id.trimmed();
    QList<StreamingRow> songs;
    QList<StreamingRow> albums;
    // A failed list is the page's failure, never an empty list.
    const auto hot = co_await catalogue->fetchCategorySongs(id, 1, kHotSongs);
    if (!self || serial != m_detailSerial) co_return;  // a newer refresh took over
    if (!hot) co_return failDetail(hot.failure());
    for (const KugouCategorySongDto& s : *hot) songs.append(kugouCategorySongRow(s));
    const auto picked = co_await catalogue->fetchCategoryAlbums(id, 1, kDetailAlbums);
    if (!self || serial != m_detailSerial) co_return;
    if (!picked) co_return failDetail(picked.failure());
    for (const KugouCategoryAlbumDto& a : *picked) albums.append(kugouCategoryAlbumRow(a, QStringLiteral("·")));
    model()->setRows(songs);
    m_albums->setRows(albums);
    // Each section says its own empty text; the page is loaded whatever they hold.
    m_detailState->finish(1);
    emit detailChanged();
}

void KugouCategoryPageController::failDetail(const Failure& failure) {
    m_detailState->fail(failure);
    emit detailChanged();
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
        for (const KugouCategoryAlbumDto& a : *read) out.rows << kugouCategoryAlbumRow(a, QStringLiteral(" · "));
    } else {
        const auto read = co_await catalogue->fetchCategorySongs(id, page, kPageSize);
        if (!self) co_return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled);
        if (!read) co_return failed(read.failure());
        for (const KugouCategorySongDto& s : *read) out.rows << kugouCategorySongRow(s);
    }
    out.hasMore = out.rows.size() >= kPageSize;
    co_return Outcome<StreamingPage>::success(std::move(out));
}

// The category has no play-all; the list from its first song.
QCoro::Task<Outcome<>> KugouCategoryPageController::playList() {
    const StreamingRow* first = model()->rowAt(0);
    return first ? playRow(*first, 0) : []() -> QCoro::Task<Outcome<>> { co_return Outcome<>::failure(OutcomeKind::Cancelled); }();
}

QCoro::Task<Outcome<>> KugouCategoryPageController::playRow(StreamingRow row, int position) {
    QPointer<KugouCategoryPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const KugouDeviceTrack tapped = kugouCategoryTrack(row);
    const QString name = displayName();
    const KugouDeviceSource source{QStringLiteral("category"), isDetail() ? m_id.trimmed() : m_id, name, {}};
    KugouMusicDeviceControlService::PlayReply reply;
    if (isDetail()) {
        reply = co_await device->playTrackList({tapped}, 0, source, kugouCategoryCard(m_id.trimmed(), tapped.id, name, m_image),
                                               name, m_image);
    } else {
        const PlayList list = playListFrom(model()->rows(), position);
        QList<KugouDeviceTrack> tracks;
        for (const StreamingRow& r : list.rows) tracks.append(kugouCategoryTrack(r));
        reply = co_await device->playTrackList(tracks, list.start, source, kugouCategoryCard(m_id, tapped.id, name, {}));
    }
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("歌曲播放失败"));
}

StreamingRow KugouCategoryPageController::sheetRow(StreamingRow song) const {
    song.subtitle = KugouRowRecord::of(song.record).singer;
    return song;
}

QCoro::Task<> KugouCategoryPageController::sheetAnswered(StreamingRow song, StreamingSongSheetAnswer answered) {
    QPointer<KugouCategoryPageController> self(this);
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    if (!links.sheet) co_return;
    const KugouRowRecord row = KugouRowRecord::of(song.record);
    if (answered.chosen == StreamingSongSheetChoice::kAlbum) co_return show(KugouPageActions::albumPageOfSong(song));
    if (answered.chosen != StreamingSongSheetChoice::kArtist) co_return;
    // The singer picked in the sheet, else the song's own.
    const KugouSongSingerDto picked = links.sheet->chosenSinger();
    const bool wasPicked = !picked.id.isEmpty() || !picked.name.isEmpty();
    const KugouPageActions::Opening opening =
        wasPicked ? co_await KugouPageActions::singerPage(links.home, picked.id, picked.name, picked.imageUrl)
                  : co_await KugouPageActions::singerPage(links.home, row.singerId, row.singer, {});
    if (self) show(opening);
}

void KugouCategoryPageController::openAlbumMore(int row) {
    if (isAlbums())
        openAlbumSheet(row, QStringLiteral("专辑"),
                       {QStringLiteral("category_album"), m_id, displayName() + QStringLiteral("专辑精选"), {}});
}

void KugouCategoryPageController::openSongsPage() {
    openListPage(QStringLiteral("KugouCategorySongsPage"), m_id,
                 {{"categoryId", m_id.trimmed()}, {"categoryName", displayName()}}, QStringLiteral("分类信息错误"));
}

void KugouCategoryPageController::openAlbumsPage() {
    openListPage(QStringLiteral("KugouCategoryAlbumsPage"), m_id,
                 {{"categoryId", m_id.trimmed()}, {"categoryName", displayName()}}, QStringLiteral("分类信息错误"));
}
#include "moc_kugou_category_page_controller.cpp"
