#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the search results hand to a streaming service's own device control
// when the player cannot play a hit while keeping its queue: the service's
// search hits as its queue, with the tapped song as the start. One small
// interface per service; each answers "not available" until its service
// builds a real one.

// A NetEase Cloud Music song as its device control takes it.
struct APP_EXPORT NetEaseQueueCard {
    QString id;
    QString title;
    QString subtitle;
    QString coverUrl;
    QString kind = QStringLiteral("song");
    QString songId;
    QString artistName;
    bool vipPlay = false;

    // The song id the player plays: the song id, else the card id.
    QString resolvedSongId() const { return songId.trimmed().isEmpty() ? id.trimmed() : songId.trimmed(); }
};

class APP_EXPORT NetEaseQueueHandOver {
public:
    virtual ~NetEaseQueueHandOver() = default;
    // Succeeds when the player took the queue or accepted it for later.
    virtual QCoro::Task<Outcome<>> playListFromCards(QList<NetEaseQueueCard> cards, int currentIndex,
                                                     bool useCorrelatedResultV2);
};

// A Rodaz OvAv (Kugou) song as its device control takes it.
struct APP_EXPORT KugouQueueTrack {
    QString id;
    QString title;
    QString artist;
    QString album;
    QString albumImage;
    QString resourceType = QStringLiteral("song");
    QString mediaId;
    QString audioUrl;
    QString qualityLabel;
    QString highestQuality;
    qint64 durationMs = 0;
};

// Where a Kugou queue came from.
struct APP_EXPORT KugouQueueOrigin {
    QString type;
    QString id;
    QString name;
    QString keyword;
};

class APP_EXPORT KugouQueueHandOver {
public:
    virtual ~KugouQueueHandOver() = default;
    // Succeeds also when the player reports the playback as pending; a
    // failure's message is the player's own text (may be empty).
    virtual QCoro::Task<Outcome<>> playTrackList(QList<KugouQueueTrack> tracks, int index, KugouQueueOrigin origin,
                                                 KugouQueueTrack card, QString defaultAlbum, QString defaultCoverUrl);
};

// What the user chose in QQ Music's own song sheet: "album" or "artist"
// (empty for nothing), with the item the sheet passes back.
struct APP_EXPORT QqMusicSongSheetChoice {
    QString entry;
    QJsonObject item;
};

class APP_EXPORT QqMusicQueueHandOver {
public:
    virtual ~QqMusicQueueHandOver() = default;
    // A QQ Music playback of any screen is still waiting for the player.
    virtual bool hasPendingPlayback() const { return false; }
    // How the service shows an item against what the player plays: "idle",
    // "preparing", "playing" or "paused".
    virtual QString playbackVisualState(const QJsonObject&) const { return QStringLiteral("idle"); }
    // The QQ Music items as they stand; the service builds the player's queue. The player's reply.
    virtual QCoro::Task<Outcome<QJsonObject>> playPlaylist(QList<QJsonObject> items, int currentIndex);
    // The service's own song sheet for an item.
    virtual QCoro::Task<Outcome<QqMusicSongSheetChoice>> showSongActionSheet(QJsonObject item);
    // The service's album page for an item, and its artist page for an artist record.
    virtual QCoro::Task<Outcome<>> openAlbum(QJsonObject item);
    virtual QCoro::Task<Outcome<>> openArtist(QJsonObject artist);
};

// An Apple Music song as its device control takes it.
struct APP_EXPORT AppleMusicQueueTrack {
    QString id;
    QString type = QStringLiteral("songs");
    QString title;
    QString subtitle;
    QString artistName;
    QString albumName;
    QString artworkUrl;
    QString targetUrl;
    QString durationText;
    qint64 durationMs = 0;
    QString playableSongId;
    bool playabilityKnown = false;
    bool hasPlayParameters = false;
    bool isPlayable = true;

    QString resolvedSongId() const {
        return playableSongId.trimmed().isEmpty() ? id.trimmed() : playableSongId.trimmed();
    }
};

enum class AppleMusicLoginStatus { LoggedIn, LoggedOut, Timeout, Unknown };

class APP_EXPORT AppleMusicQueueHandOver {
public:
    virtual ~AppleMusicQueueHandOver() = default;
    // The player's Apple Music sign-in.
    virtual QCoro::Task<Outcome<AppleMusicLoginStatus>> checkLogin();
    // "am-" + microseconds + "-" + a running number.
    virtual QString nextRequestId();
    // The player's reply to the queue.
    virtual QCoro::Task<Outcome<QJsonObject>> playPlaylistFromTracks(QList<AppleMusicQueueTrack> tracks,
                                                                     QString source, int startIndex,
                                                                     QString requestId);

private:
    int m_requests = 0;
};

// The four hand-overs a results page uses; none may be missing.
struct SearchQueueHandOvers {
    NetEaseQueueHandOver* netease = nullptr;
    KugouQueueHandOver* kugou = nullptr;
    QqMusicQueueHandOver* qqMusic = nullptr;
    AppleMusicQueueHandOver* appleMusic = nullptr;
};

// The app's hand-overs until the streaming services land: all "not available".
struct UnavailableSearchQueueHandOvers {
    NetEaseQueueHandOver netease;
    KugouQueueHandOver kugou;
    QqMusicQueueHandOver qqMusic;
    AppleMusicQueueHandOver appleMusic;
    SearchQueueHandOvers all() { return {&netease, &kugou, &qqMusic, &appleMusic}; }
};
