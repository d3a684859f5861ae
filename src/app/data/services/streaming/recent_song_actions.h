#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/search_queue_hand_overs.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the actions of a recently played streaming song need of its service:
// one small interface per service, each answering "not available" until its
// service builds a real one.

// What a service's own song sheet shows, and which of the caller's entries it adds.
struct APP_EXPORT StreamingSongSheetRequest {
    QString songId;
    QString title;
    QString artist;
    QString album;
    QString artwork;
    bool isFavorite = false;
    bool showFavoriteAction = true;
    bool offersArtist = true;
    bool offersAlbum = true;
    bool offersRemove = false;
};

// The caller's entries a service sheet can hand back.
namespace StreamingSongSheetChoice {
inline const QString kArtist = QStringLiteral("artist");
inline const QString kAlbum = QStringLiteral("album");
inline const QString kRemove = QStringLiteral("remove");
}  // namespace StreamingSongSheetChoice

class APP_EXPORT AppleMusicSongActions {
public:
    virtual ~AppleMusicSongActions() = default;
    // Takes the service tokens from the player.
    virtual QCoro::Task<Outcome<>> login();
    virtual QCoro::Task<Outcome<bool>> addSongToLibrary(QString songId);
    // The user's pick among their Apple Music playlists; an empty id when they picked none.
    virtual QCoro::Task<Outcome<QString>> pickLibraryPlaylist(QString artwork, QString artist, QString title);
    virtual QCoro::Task<Outcome<bool>> addSongsToLibraryPlaylist(QString playlistId, QStringList songIds);
    // The player's reply.
    virtual QCoro::Task<Outcome<QJsonObject>> addToCurrentPlaylistFromTrack(AppleMusicQueueTrack track);
    // Album results of a catalogue search: id, title, subtitle.
    virtual QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogAlbums(QString term, int limit);
    // The service's artist and album pages, for an item of id, type, title, subtitle, artworkUrl, url.
    virtual QCoro::Task<Outcome<>> openArtist(QJsonObject item);
    virtual QCoro::Task<Outcome<>> openAlbum(QJsonObject item);
};

class APP_EXPORT NetEaseSongActions {
public:
    virtual ~NetEaseSongActions() = default;
    // The service's song sheet; the caller's entry the user chose, or empty.
    virtual QCoro::Task<Outcome<QString>> showSongActionSheet(StreamingSongSheetRequest request);
    virtual QCoro::Task<Outcome<>> openArtist(NetEaseQueueCard card);
    virtual QCoro::Task<Outcome<>> openAlbum(NetEaseQueueCard card);
};

class APP_EXPORT KugouSongActions {
public:
    virtual ~KugouSongActions() = default;
    virtual QCoro::Task<Outcome<QString>> showSongActionSheet(StreamingSongSheetRequest request);
    // The service finds the singer or album by the names a recent record carries.
    virtual QCoro::Task<Outcome<>> openSinger(QString songId, QString title, QString singerName);
    virtual QCoro::Task<Outcome<>> openAlbum(QString songId, QString title, QString albumName, QString singerName);
};

struct RecentSongActionServices {
    AppleMusicSongActions* appleMusic = nullptr;
    NetEaseSongActions* netease = nullptr;
    KugouSongActions* kugou = nullptr;
};

// The app's until the streaming services land: all "not available".
struct UnavailableRecentSongActions {
    AppleMusicSongActions appleMusic;
    NetEaseSongActions netease;
    KugouSongActions kugou;
    RecentSongActionServices all() { return {&appleMusic, &netease, &kugou}; }
};
