#include "features/apple_music/presentation/apple_music_ranking_song_list_controller.h"
#include "core/async/detached_task.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include <QJsonObject>

AppleMusicRankingSongListController::AppleMusicRankingSongListController(QObject* parent)
    : QObject(parent), m_sheet(std::make_unique<AppleMusicSongActionsController>()) {}

AppleMusicRankingSongListController::~AppleMusicRankingSongListController() = default;

void AppleMusicRankingSongListController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    if (m_screens) m_screens->attachSheet(*m_sheet);
    emit songsChanged();
}

void AppleMusicRankingSongListController::setSongs(const QVariantList& songs) {
    m_songMaps = songs;
    m_songs.clear();
    for (const QVariant& s : songs) m_songs.append(AppleMusicItem::fromJson(QJsonObject::fromVariantMap(s.toMap())));
    QList<StreamingRow> rows;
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
        record.letter = title.isEmpty() ? QStringLiteral("\u266A") : title.left(1);
        record.item = s;
        record.queued = AppleMusicDeviceHandOver::queueTrackOf(s, s.subtitle);
        row.record = QVariant::fromValue(record);
        rows << row;
    }
    m_rows->setRows(rows);
    emit songsChanged();
}

void AppleMusicRankingSongListController::playAt(int index) {
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    if (!clients || index < 0 || index >= m_songs.size()) return;
    // No login check and no message: the player's now playing tells how it went.
    Async::startDetached(
        [](AppleMusicDeviceControlService& control, AppleMusicItem song) -> QCoro::Task<> {
            (void)co_await control.playSingleFromItem(song);
        }(clients->deviceControl, m_songs.at(index)),
        "apple music ranking song");
}

void AppleMusicRankingSongListController::songMore(int index) {
    AppleMusicRowSheet::open(m_rowSheet, this, m_rows, index);
}
#include "moc_apple_music_ranking_song_list_controller.cpp"
