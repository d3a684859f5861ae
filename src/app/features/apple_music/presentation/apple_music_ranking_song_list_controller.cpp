/*
 * Turns a song chart handed over as QML maps into numbered rows and plays one song from it at a
 * time. The songs setter fills three parallel lists: the maps QML reads back, the parsed items
 * that playing uses, and the rows the list shows, so one index means the same song in all of them.
 * A tap goes through the list page, which calls back into this class as its road for the sign-in
 * check and the play itself. Both need the screens object to be set first, since the clients come
 * from it.
 */
#include "features/apple_music/presentation/apple_music_ranking_song_list_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/presentation/apple_music_detail_page_controller.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include <QJsonObject>

AppleMusicRankingSongListController::AppleMusicRankingSongListController(QObject* parent)
    : AppleMusicRankingSongListController(AppClock::forPages(), parent) {}

// The sheet is made in the initializer list because the row sheet member, declared after it, binds
// to it by reference.
AppleMusicRankingSongListController::AppleMusicRankingSongListController(Clock& clock, QObject* parent)
    : QObject(parent), m_sheet(std::make_unique<AppleMusicSongActionsController>()),
      // The chart comes whole from its opener: its one page is what was handed over.
      m_list(new StreamingListPage(clock, *this, std::make_unique<AppleMusicPageSource>([this](int) {
                                       // The rows go in as a parameter, so the coroutine frame
                                       // owns its copy and needs neither this temporary lambda nor
                                       // the member afterwards.
                                       return [](QList<StreamingRow> rows) -> QCoro::Task<Outcome<StreamingPage>> {
                                           co_return Outcome<StreamingPage>::success(StreamingPage{std::move(rows), false});
                                       }(m_shown);
                                   }),
                                   this)) {
    connect(m_list, &StreamingListPage::said, m_sheet.get(), [this](const QString& text) { m_sheet->showSnack(false, text); });
}

// Coroutines waiting on the player hold a copy of this flag and read it before they go on.
AppleMusicRankingSongListController::~AppleMusicRankingSongListController() { *m_alive = false; }

StreamingRowModel* AppleMusicRankingSongListController::rows() const { return m_list->rows(); }

void AppleMusicRankingSongListController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    if (m_screens) m_screens->attachSheet(*m_sheet);
    // The marks are set up again on each change of screens, also when the new pointer is null.
    AppleMusicListRoad::useMarks(*m_list, m_screens, this);
    emit songsChanged();
}

void AppleMusicRankingSongListController::setSongs(const QVariantList& songs) {
    m_songMaps = songs;
    m_songs.clear();
    for (const QVariant& s : songs) m_songs.append(AppleMusicItem::fromJson(QJsonObject::fromVariantMap(s.toMap())));
    QList<StreamingRow> rows;
    // Each song gives exactly one row, blank ones included, because a skipped row would shift the
    // indexes that playing relies on.
    for (int i = 0; i < m_songs.size(); ++i) {
        const AppleMusicItem& s = m_songs.at(i);
        const QString title = s.title.trimmed();
        const QString cover = s.artworkUrl.trimmed();
        const bool web = cover.startsWith(u"https://") || cover.startsWith(u"http://");
        StreamingRow row;
        row.id = s.id;
        row.title = s.title;
        row.subtitle = s.subtitle.trimmed().isEmpty() ? QString() : s.subtitle;
        row.cover = web ? cover : QString();
        AppleMusicRowRecord record;
        // A title of " Hello" gives "H", and a blank title gives the note sign.
        record.letter = title.isEmpty() ? QStringLiteral("\u266A") : title.left(1);
        record.item = s;
        record.queued = AppleMusicDeviceHandOver::queueTrackOf(s, s.subtitle);
        row.record = QVariant::fromValue(record);
        rows << row;
    }
    // The page source reads this member, so it is replaced before the list reloads.
    m_shown = rows;
    m_list->rows()->reloadShowing(rows);
    emit songsChanged();
}

void AppleMusicRankingSongListController::playAt(int index) {
    if (index < 0 || index >= m_songs.size()) return;
    m_list->play(index);
}

QCoro::Task<Outcome<>> AppleMusicRankingSongListController::checkSignIn() {
    return AppleMusicListRoad::checkSignIn(m_screens ? m_screens->clients() : nullptr);
}

QCoro::Task<Outcome<>> AppleMusicRankingSongListController::playRow(StreamingRow, int index) {
    auto alive = m_alive;
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    if (!clients) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    // The index is checked again here, since the songs may have been replaced between the tap and
    // this call.
    if (index < 0 || index >= m_songs.size()) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    const auto reply = co_await clients->deviceControl.playSingleFromItem(m_songs.at(index));
    // Past the wait no member may be touched until the flag says the page still exists.
    if (!*alive) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return AppleMusicListRoad::playAnswer(reply, AppleMusicDetailPageController::kPlayFailed);
}

QCoro::Task<Outcome<>> AppleMusicRankingSongListController::playList() { co_return Outcome<>::failure(OutcomeKind::Unsupported); }

void AppleMusicRankingSongListController::songMore(int index) {
    AppleMusicRowSheet::open(m_rowSheet, this, rows(), index);
}
#include "moc_apple_music_ranking_song_list_controller.cpp"
