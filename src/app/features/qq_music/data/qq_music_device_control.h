#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_client.h"
#include <QCoroTask>
#include <QStringList>
#include <functional>
#include <optional>

// Where the play path marks the one pending play: the kit's play feedback,
// handed in by the service (its window, its end when the player plays).
class APP_EXPORT QqMusicPlayMarking {
public:
    virtual ~QqMusicPlayMarking();
    // A play of the song `id` went out; its token.
    virtual quint64 begin(const QString& id) = 0;
    // The mark of `token` ends without a word (now, or once the row that read it is drawn).
    virtual void drop(quint64 token) = 0;
    virtual void dropLater(quint64 token) = 0;
    virtual bool pending() const = 0;
};

// QQ Music's play path: one song or a window of a list handed to the player,
// the tapped song pending (known by its identities by mid and by id) until
// the player plays it or its window runs out. A refusal or a missing reply
// ends the mark that tap set, never a newer one.
class APP_EXPORT QqMusicDeviceControl {
public:
    using Reply = std::optional<QqMusicApi::Result>;  // none: nothing was sent

    QqMusicDeviceControl(QqMusicClient& client, QqMusicPlayMarking& marking) : m_client(client), m_marking(marking) {}

    QCoro::Task<Reply> playSingle(QqMusicItem item, bool allowIdentityFallback = false);
    // POST "/qq/music/playlist" with at most 500 tracks around `currentIndex`.
    QCoro::Task<Reply> playPlaylist(QList<QqMusicItem> items, int currentIndex, bool allowIdentityFallback = false);

    // POST "/qq/music/list/add": the submittable songs in order, without a window; no mark.
    QCoro::Task<Reply> addToCurrentPlaylist(QList<QqMusicItem> items, bool allowIdentityFallback = false);
    // A whole singer, album, own playlist or the recent plays, played by the player from
    // `selected` (marked preparing); a selected song without an id, or not playable, sends nothing.
    QCoro::Task<Reply> playArtistSource(QString singerId, QString singerMid, std::optional<QqMusicItem> selected = {});
    QCoro::Task<Reply> playAlbumSource(QString albumId, QString albumMid, std::optional<QqMusicItem> selected = {});
    QCoro::Task<Reply> playPlaylistSource(QString folderId, std::optional<QqMusicItem> selected = {});
    QCoro::Task<Reply> playRecentSource(QqMusicItem item);

    // A song's identities by mid, then by id, as far as they can be built.
    static QStringList songIdentities(const QString& songId, const QString& songMid);
    // The pending song's identities; none while nothing prepares.
    QStringList pendingKeys() const;
    bool pending() const { return !pendingKeys().isEmpty(); }
    // Whether `item` is the song that prepares.
    bool pends(const QqMusicItem& item) const;
    // The pending mark ends without a word (another player is current); later: once the row
    // that found the player playing its song is drawn.
    void endPending() { m_marking.drop(m_token); }
    void endPendingLater() { m_marking.dropLater(m_token); }

private:
    // The new mark's token; none (and nothing changed) for a song without an identity,
    // or one that is not playable unless `allowIdentityFallback`.
    std::optional<quint64> begin(const QqMusicItem& item, bool allowIdentityFallback);
    using Send = std::function<QCoro::Task<QqMusicApi::Result>(QJsonObject selectedSong)>;
    QCoro::Task<Reply> playSource(std::optional<QqMusicItem> selected, Send send);
    // Ends the tap's mark unless the player accepted.
    void settle(const QqMusicApi::Result& reply, std::optional<quint64> token, quint64 counterAtTap);

    QqMusicClient& m_client;
    QqMusicPlayMarking& m_marking;
    QStringList m_pendingKeys;  // of the mark `m_token` began
    quint64 m_token = 0;
};
