/*
 * Loads a category's detail and answers its song plays, song sheet and links to the full lists.
 * `start` cleans the given id, name and image and begins the first load; a retry runs the same
 * load again. The songs and then the albums are read, and both models are filled only when both
 * reads succeeded. Work that waits on a service holds a weak pointer to the page and tests it on
 * return, because the page may be closed meanwhile.
 */
#include "features/kugou_music/presentation/kugou_category_page_controller.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "core/async/detached_task.h"
#include "domain/playback/playback_rules.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_catalogue_lists.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"


KugouCategoryPageController::KugouCategoryPageController(QObject* parent)
    : KugouCategoryPageController(AppClock::forPages(), parent) {}

KugouCategoryPageController::KugouCategoryPageController(Clock& clock, QObject* parent)
    : KugouCataloguePageController(clock, parent) {
    connect(m_detailState, &StreamingLoadState::retryRequested, this, &KugouCategoryPageController::reload);
}

KugouCategoryPageController::~KugouCategoryPageController() = default;

// Never blank: a name of spaces only falls back to the fixed title, which therefore also goes out
// with plays and to the full lists.
QString KugouCategoryPageController::displayName() const {
    const QString name = m_name.trimmed();
    if (!name.isEmpty()) return name;
    return QStringLiteral("分类详情");
}

bool KugouCategoryPageController::heroImage() const {
    const QString path = m_image.trimmed();
    return path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"));
}

QString KugouCategoryPageController::albumLine(const QString& singer, const QString& year, const QString& separator) {
    return KugouPageActions::albumLine(singer, year, separator);
}

// The id, name, image and services must be set before this call, since the load reads the id and
// services straight away.
void KugouCategoryPageController::start() {
    m_id = m_id.trimmed();
    m_name = m_name.trimmed();
    m_image = m_image.trimmed();
    emit changed();
    reload();
}

// Nobody awaits the load, so its outcome shows only through the load state and `detailChanged`.
void KugouCategoryPageController::reload() {
    Async::startDetached(runDetail(), "kugou category detail");
}

QCoro::Task<> KugouCategoryPageController::runDetail() {
    QPointer<KugouCategoryPageController> self(this);
    KugouCatalogueService* catalogue = m_services ? m_services->links().catalogue : nullptr;
    // Raised before the early return too, so every reload retires the one still waiting. With two
    // quick reloads the first holds 1 and the second 2; when the first resumes it finds 2 and
    // leaves the models and the load state alone.
    const quint64 serial = ++m_detailSerial;
    if (missingId() || !catalogue) co_return;  // the page shows "分类信息错误"
    m_detailState->begin();
    emit detailChanged();
    // A local copy keeps both reads on the same category even if `m_id` changes while the first is
    // waiting.
    const QString id = m_id.trimmed();
    QList<StreamingRow> songs;
    QList<StreamingRow> albums;
    // A failed list is the page's failure, never an empty list.
    const auto hot = co_await catalogue->fetchCategorySongs(id, 1, kHotSongs);
    // The pointer is tested first, as `m_detailSerial` cannot be read once the page is gone.
    if (!self || serial != m_detailSerial) co_return;  // a newer refresh took over
    // Leaving here skips the album read and leaves both models with the rows they had.
    if (!hot) co_return failDetail(hot.failure());
    for (const KugouCategorySongDto& s : *hot) songs.append(KugouCatalogueLists::categorySongRow(s));
    const auto picked = co_await catalogue->fetchCategoryAlbums(id, 1, kDetailAlbums);
    if (!self || serial != m_detailSerial) co_return;
    if (!picked) co_return failDetail(picked.failure());
    for (const KugouCategoryAlbumDto& a : *picked) albums.append(KugouCatalogueLists::albumRow(a, QStringLiteral("·")));
    // Nothing suspends from here on, so songs and albums change together and belong to the same
    // load.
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

// The category has no play-all; the list from its first song.
QCoro::Task<Outcome<>> KugouCategoryPageController::playList() {
    const StreamingRow* first = model()->rowAt(0);
    // The row is copied into `playRow`, so the pointer into the model need not outlive this call.
    // An empty list yields a task that fails as cancelled; the lambda is there because both
    // branches must be tasks of the same type.
    return first ? playRow(*first, 0) : []() -> QCoro::Task<Outcome<>> { co_return Outcome<>::failure(OutcomeKind::Cancelled); }();
}

// Sends a list of one track, starting at 0, with the category as its source and card. The row's
// index is not needed for that, and the songs after the tapped one are not sent.
QCoro::Task<Outcome<>> KugouCategoryPageController::playRow(StreamingRow row, int) {
    QPointer<KugouCategoryPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const KugouDeviceTrack tapped = KugouCatalogueLists::categoryTrack(row);
    const QString name = displayName();
    const KugouDeviceSource source{QStringLiteral("category"), m_id.trimmed(), name, {}};
    const auto reply = co_await device->playTrackList(
        {tapped}, 0, source, KugouCatalogueLists::categoryCard(m_id.trimmed(), tapped.id, name, m_image), name, m_image);
    // A reply that arrives after the page has closed counts as cancelled, not as a failed play.
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("歌曲播放失败"));
}

StreamingRow KugouCategoryPageController::sheetRow(StreamingRow song) const {
    // Works on a copy: the sheet shows the singer taken from the record, while the row in the list
    // keeps its own subtitle.
    song.subtitle = KugouRowRecord::of(song.record).singer;
    return song;
}

QCoro::Task<> KugouCategoryPageController::sheetAnswered(StreamingRow song, StreamingSongSheetAnswer answered) {
    QPointer<KugouCategoryPageController> self(this);
    // Without services the answer is still worked out, on default links, and `show` decides what
    // comes of it.
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    const KugouPageActions::Opening opening = co_await KugouCatalogueLists::categorySheetOpening(links, std::move(song), std::move(answered));
    if (self) show(opening);
}

// The two keys are the property names of `KugouCategoryListGiven`. A blank id opens nothing and
// says the message instead.
void KugouCategoryPageController::openSongsPage() {
    openListPage(QStringLiteral("KugouCategorySongsPage"), m_id,
                 {{"categoryId", m_id.trimmed()}, {"categoryName", displayName()}}, QStringLiteral("分类信息错误"));
}

void KugouCategoryPageController::openAlbumsPage() {
    openListPage(QStringLiteral("KugouCategoryAlbumsPage"), m_id,
                 {{"categoryId", m_id.trimmed()}, {"categoryName", displayName()}}, QStringLiteral("分类信息错误"));
}
#include "moc_kugou_category_page_controller.cpp"
