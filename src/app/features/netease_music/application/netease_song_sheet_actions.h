#pragma once
#include "app_export.h"
#include "features/netease_music/data/netease_song_actions.h"
#include <QPointer>

class NetEaseDeviceControl;
class NetEaseMineData;
class NetEaseSongSheet;
class S;
class StreamingService;

// NetEase's own song sheet: it adds the song to the player's queue, to the
// liked songs or to one of the listener's playlists itself, each ending in
// one toast, and hands the caller's entries (artist, album, remove) back.
// Without the sheet or the service's client it is not available.
class APP_EXPORT NetEaseSongSheetActions : public NetEaseSongActions {
public:
    static inline const QString kQueue = QStringLiteral("queue");
    static inline const QString kLike = QStringLiteral("like");
    static inline const QString kPlaylist = QStringLiteral("playlist");

    void use(NetEaseSongSheet& sheet, NetEaseDeviceControl& control, NetEaseMineData& mine);
    // The service whose page road the artist and album entries take.
    void usePages(const StreamingService& service) { m_service = &service; }

    QCoro::Task<Outcome<StreamingSongSheetAnswer>> showSongSheet(StreamingSongSheetRequest request) override;
    // The artist and album pages of a card (an album without id is found by its texts).
    QCoro::Task<Outcome<>> openArtist(NetEaseQueueCard card) override;
    QCoro::Task<Outcome<>> openAlbum(NetEaseQueueCard card) override;

    // The rows a request shows, in order.
    static QList<std::pair<QString, QString>> optionKeys(const StreamingSongSheetRequest& request);

private:
    QCoro::Task<> addToQueue(StreamingSongSheetRequest request);
    // Whether the song is liked now.
    // Likes the song, or takes its like back; true when the platform took it.
    QCoro::Task<bool> setLiked(QString songId, bool liked);
    QCoro::Task<> addToPlaylist(QString songId);
    S catalogue() const;

    QPointer<NetEaseSongSheet> m_sheet;
    NetEaseDeviceControl* m_control = nullptr;
    NetEaseMineData* m_mine = nullptr;
    const StreamingService* m_service = nullptr;
};
