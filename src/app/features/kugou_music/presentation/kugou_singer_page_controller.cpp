/*
 * Loads a singer's profile, hot songs and albums, keeps the follow state, and plays the singer or
 * one song on the device. QML sets the singer's properties and then calls start(), which trims
 * them and begins two independent tasks, one for the detail and one for the follow state. The
 * detail task gathers its replies in locals and writes them to the members and row models in one
 * step at the end, unless a newer reload has begun. The work is done in coroutines that may
 * outlive the page, so they hold a QPointer to it and test that after a wait before touching a
 * member.
 */
#include "features/kugou_music/presentation/kugou_singer_page_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/log/log_categories.h"
#include "core/async/detached_task.h"
#include "data/services/streaming/recent_song_actions.h"
#include "domain/playback/playback_rules.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_favorite_operations.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_catalogue_lists.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"
#include <QLoggingCategory>



KugouSingerPageController::KugouSingerPageController(QObject* parent)
    : KugouSingerPageController(AppClock::forPages(), parent) {}

KugouSingerPageController::KugouSingerPageController(Clock& clock, QObject* parent)
    : KugouCataloguePageController(clock, parent) {
    // errorText reads m_detailState but is notified through detailChanged, so the state's own
    // changes have to be passed on for QML to read the text again.
    connect(m_detailState, &StreamingLoadState::changed, this, &KugouSingerPageController::detailChanged);
}

KugouSingerPageController::~KugouSingerPageController() = default;

QString KugouSingerPageController::errorText() const { return m_detailState->failed() ? m_detailState->message() : QString(); }

// The failure text comes from m_detailState, so the chosen language has to reach it there.
void KugouSingerPageController::localeChosen(const QString& name) { m_detailState->setLocaleName(name); }

QString KugouSingerPageController::displayName() const {
    return m_name.trimmed().isEmpty() ? QStringLiteral("歌手详情") : m_name.trimmed();
}

QString KugouSingerPageController::displayIntro() const {
    return m_intro.trimmed().isEmpty() ? QStringLiteral("暂未提供歌手介绍") : m_intro.trimmed();
}

// A total below 1 means no number is known and gives an empty text, not "0首歌曲"; 35 gives "35首歌曲".
QString KugouSingerPageController::songTotalText() const {
    return m_total >= 1 ? QString::number(m_total) + QStringLiteral("首歌曲") : QString();
}

// Only rows or an intro count as content; a name or picture handed over at opening does not.
bool KugouSingerPageController::hasContent() const {
    return model()->rowCount() > 0 || m_albums->rowCount() > 0 || !m_intro.trimmed().isEmpty();
}

// The first positive number wins, with the songs' total asked first: (120, 98, 57) gives 98, (120,
// 0, 57) gives 120 and (0, 0, 57) gives 57. runDetail passes m_total as `held`, so a reload that
// brings no count keeps the number already shown.
qint64 KugouSingerPageController::displayTotal(qint64 infoCount, qint64 songsTotal, qint64 held) {
    if (songsTotal > 0) return songsTotal;
    if (infoCount > 0) return infoCount;
    return held;
}

// Must run after QML has set the properties: runDetail and runFollowState test m_singerId with
// isEmpty() and send it as it stands, so an id of blanks is caught only because it is trimmed here
// first.
void KugouSingerPageController::start() {
    m_singerId = m_singerId.trimmed();
    m_name = m_name.trimmed();
    m_image = m_image.trimmed();
    m_intro = m_intro.trimmed();
    reload();
    // The service is a parameter and not a capture: a coroutine copies its parameters into its own
    // frame, while the lambda with its captures is gone once this statement ends. The report does
    // not use the page, so it needs no guard.
    if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr)
        Async::startDetached([](KugouBiReportService* reports) -> QCoro::Task<> {
            co_await reports->reportPageExposure(KugouBiPage::artistDetail);
        }(bi), "kugou singer exposure");
}

// Two separate tasks, so a follow state that cannot be read does not mark the detail as failed,
// and neither waits for the other.
void KugouSingerPageController::reload() {
    Async::startDetached(runDetail(), "kugou singer detail");
    Async::startDetached(runFollowState(), "kugou singer follow state");
}

QCoro::Task<> KugouSingerPageController::runDetail() {
    QPointer<KugouSingerPageController> self(this);
    KugouCatalogueService* catalogue = m_services ? m_services->links().catalogue : nullptr;
    // Raised before the id is checked, so a run still waiting from an earlier reload is dropped
    // even when this one is refused.
    const quint64 serial = ++m_detailSerial;
    if (m_singerId.isEmpty() || !catalogue) {
        m_detailState->fail(Failure{OutcomeKind::Refused, QStringLiteral("歌手信息错误")});
        emit detailChanged();
        co_return;
    }
    m_detailState->begin();
    emit detailChanged();
    // The locals start from what the page holds; a reply overwrites one only with text that is not
    // blank, so a failed or sparse profile keeps the name, picture and intro given at opening.
    QString name = m_name, image = m_image, intro = m_intro;
    qint64 infoCount = 0, songsTotal = 0;
    QList<Failure> failures;
    QList<StreamingRow> songs;
    QList<StreamingRow> albums;
    // The requests go out one after another and a failure is only noted, so the later ones are
    // still sent. Nothing new is shown until the last has answered. The page may be deleted during
    // any of the waits, hence the test after each.
    const auto info = co_await catalogue->fetchSingerInfo(m_singerId);
    if (!self) co_return;
    if (info) {
        if (!info->singerName.trimmed().isEmpty()) name = info->singerName.trimmed();
        if (!info->singerImage.trimmed().isEmpty()) image = info->singerImage.trimmed();
        if (!info->intro.trimmed().isEmpty()) intro = info->intro.trimmed();
        infoCount = info->songCount;
    } else {
        failures << info.failure();
    }
    const auto hot = co_await catalogue->fetchSingerHotSongsPayload(1, m_singerId, kHotSongs);
    if (!self) co_return;
    if (hot) {
        for (const KugouSingerSongDto& s : hot->songs) songs.append(KugouCatalogueLists::singerSongRow(s));
        songsTotal = hot->total;
    } else {
        failures << hot.failure();
    }
    const auto list = co_await catalogue->fetchSingerAlbums(1, m_singerId, kDetailAlbums);
    if (!self) co_return;
    if (list) {
        for (const KugouSingerAlbumDto& a : *list)
            albums.append(KugouCatalogueLists::albumRow(a, QStringLiteral("·")));
    } else {
        failures << list.failure();
    }
    const qint64 total = displayTotal(infoCount, songsTotal, m_total);
    // Names for the log where `total` came from. The order repeats displayTotal's, so a change to
    // one needs the same change in the other.
    const QString source = songsTotal > 0 ? QStringLiteral("singer_songs")
                           : infoCount > 0 ? QStringLiteral("singer_info")
                           : m_total >= 1  ? QStringLiteral("cached")
                                           : QStringLiteral("none");
    qCInfo(lcStreaming).noquote() << QStringLiteral("[KugouSingerDetail][DisplayTotal] singerId=%1 singerName=%2 singerInfoSongCount=%3 "
                                        "singerSongsTotal=%4 displayTotal=%5 source=%6 hotSongCount=%7")
                             .arg(m_singerId, name).arg(infoCount).arg(songsTotal).arg(total).arg(source).arg(songs.size());
    // Without this test a slow older run could overwrite the rows of a newer one. It leaves
    // m_detailState alone too, as the newer run finishes it.
    if (serial != m_detailSerial) co_return;  // a newer refresh took over
    m_name = name;
    m_image = image;
    m_intro = intro;
    m_total = total;
    model()->setRows(songs);
    m_albums->setRows(albums);
    // Judged on the merged locals, so a name held from opening counts as known. When nothing is
    // known and something failed, the first failure in request order is the one shown; when
    // nothing is known and nothing failed, the load still counts as finished.
    const bool known = !name.trimmed().isEmpty() || !image.isEmpty() || !intro.isEmpty() || !songs.isEmpty() || !albums.isEmpty();
    // A part that failed beside others that answered is no failure of the page.
    if (known || failures.isEmpty()) m_detailState->finish(1);
    else m_detailState->fail(failures.first());
    emit detailChanged();
}

QCoro::Task<> KugouSingerPageController::runFollowState() {
    QPointer<KugouSingerPageController> self(this);
    KugouFavoriteOperations* favorites = m_services ? m_services->links().favorites : nullptr;
    if (!favorites || m_singerId.isEmpty()) co_return;
    // The account is restored first, so the question is asked with the stored login in place. A
    // failed answer leaves m_followed as it was.
    co_await m_account->restore();
    if (!self) co_return;
    const auto state = co_await favorites->fetchSingerFavoriteState(m_singerId);
    if (!self || !state) co_return;
    m_followed = state->isFavorite;
    emit followChanged();
}

void KugouSingerPageController::toggleFollow() {
    // m_followBusy drops further taps while a change is under way. A QCoro task runs at once up to
    // its first wait, so runFollow has set the flag before this method returns.
    if (m_singerId.trimmed().isEmpty() || m_followBusy) return;
    Async::startDetached(runFollow(), "kugou singer follow");
}

QCoro::Task<> KugouSingerPageController::runFollow() {
    QPointer<KugouSingerPageController> self(this);
    KugouFavoriteOperations* favorites = m_services ? m_services->links().favorites : nullptr;
    if (!favorites) co_return;
    // Set only after the service check, because the early return above would otherwise leave the
    // button locked. It is cleared before the reply is looked at, so a refusal unlocks it too.
    m_followBusy = true;
    co_await m_account->restore();
    if (!self) co_return;
    const auto state = co_await favorites->setSingerFavorite(!m_followed, m_singerId.trimmed());
    if (!self) co_return;
    m_followBusy = false;
    if (!state) co_return;  // silent: the button keeps its state
    // The reply's state is taken, not the one asked for, so the button shows what the service
    // reports.
    m_followed = state->isFavorite;
    emit followChanged();
}

void KugouSingerPageController::playAll() {
    // The kit's list page knows nothing of the singer's id, so a missing one is told here before
    // the play is handed over.
    if (m_singerId.trimmed().isEmpty()) return emit hint(QStringLiteral("歌手信息缺失，暂时无法播放"));
    m_page->playAll();
}

// Sends the singer as a collection and not the hot songs held here. If the page goes while the
// device answers, the outcome is Cancelled, though the request has already been sent.
QCoro::Task<Outcome<>> KugouSingerPageController::playList() {
    QPointer<KugouSingerPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const QString id = m_singerId.trimmed();
    const QString name = displayName();
    const KugouDeviceSource source{QStringLiteral("singer"), id, name, {}};
    const auto reply = co_await device->playCollection(KugouDeviceCard::singer(id, name, name, m_image), name, m_image, source);
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("操作失败"));
}

// The row's index is not needed: the device gets a list of just this song, so the position to play
// is 0. The card carries the track's id beside the singer's, which playList's card does not.
QCoro::Task<Outcome<>> KugouSingerPageController::playRow(StreamingRow row, int) {
    QPointer<KugouSingerPageController> self(this);
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (!device) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const QString id = m_singerId.trimmed();
    const QString name = displayName();
    const KugouDeviceTrack track = KugouCatalogueLists::singerTrack(row);
    const KugouDeviceSource source{QStringLiteral("singer"), id, name, {}};
    const auto reply = co_await device->playTrackList({track}, 0, source,
                                                      KugouDeviceCard::singer(id, name, name, m_image, track.id), name, m_image);
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("歌曲播放失败"));
}

// Works on its own copy, so the row in the list stays as it is. The page's singer id is written
// into the record, and the subtitle becomes the record's singer, since that is the text the sheet
// is to show.
StreamingRow KugouSingerPageController::sheetRow(StreamingRow song) const {
    KugouRowRecord record = KugouRowRecord::of(song.record);
    record.singerId = m_singerId.trimmed();
    song.subtitle = record.singer;
    song.record = record.toVariant();
    return song;
}

QCoro::Task<> KugouSingerPageController::sheetAnswered(StreamingRow song, StreamingSongSheetAnswer answered) {
    QPointer<KugouSingerPageController> self(this);
    // The links are copied before the wait, so the coroutine does not reach through the page for
    // them. Without services an empty set is passed on.
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    const KugouPageActions::Opening opening = co_await KugouCatalogueLists::singerSheetOpening(
        links, std::move(song), std::move(answered), {displayName(), m_name, QStringLiteral("已在歌手详情页")});
    if (self) show(opening);
}

void KugouSingerPageController::openSongsPage() {
    // displayName() fills in for a blank name, so the list page gets "歌手详情" when the singer's name
    // is unknown.
    openListPage(QStringLiteral("KugouSingerSongsPage"), m_singerId, {{"singerId", m_singerId}, {"singerName", displayName()}},
                 QStringLiteral("歌手信息错误"));
}

void KugouSingerPageController::openAlbumsPage() {
    openListPage(QStringLiteral("KugouSingerAlbumsPage"), m_singerId, {{"singerId", m_singerId}, {"singerName", displayName()}},
                 QStringLiteral("歌手信息错误"));
}
#include "moc_kugou_singer_page_controller.cpp"
