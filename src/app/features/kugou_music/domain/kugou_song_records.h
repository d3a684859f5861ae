#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QString>

// One singer of a song.
struct APP_EXPORT KugouSongSingerDto {
    QString id;
    QString name;
    QString imageUrl;
};

// A song of a playlist, the favourites or a search.
struct APP_EXPORT KugouPlaylistSongDto {
    QString songId;
    QString songName;
    QString singerName;
    QString singerId;
    QString albumId;
    QString albumName;
    QString coverUrl;
    QString qualityLabel;
    qint64 duration = 0;
    QString extraId;
    QList<KugouSongSingerDto> singers;
};
// A recently played song: the same fields, read by the same rules.
using KugouMineRecentSongDto = KugouPlaylistSongDto;

// One of the user's own or collected playlists.
struct APP_EXPORT KugouMinePlaylistDto {
    QString playlistId;
    QString name;
    QString coverUrl;
    qint64 songCount = 0;
    QString intro;
    QString playlistExtraId;
};

// The readers of Kugou's song, playlist, album and singer items, pure.
struct APP_EXPORT KugouSongRecords {
    static QList<KugouSongSingerDto> parseSongSingers(const QJsonObject& record);
    static QStringList splitSingerNames(const QString& text);
    static QString singerDisplayName(const QList<KugouSongSingerDto>& singers, const QString& fallback);
    static QString singerFirstId(const QList<KugouSongSingerDto>& singers);

    static KugouPlaylistSongDto parseFavoriteSong(const QJsonObject& item);
    static KugouPlaylistSongDto parseSearchSong(const QJsonObject& item);
    static KugouMinePlaylistDto parseMinePlaylist(const QJsonObject& item);
    // Search albums and singers as the results page keeps them (camelCase JSON).
    static QJsonObject parseSearchAlbum(const QJsonObject& item);
    static QJsonObject parseSearchSinger(const QJsonObject& item);
    // A favourite album or followed singer, the same shapes.
    static QJsonObject parseMineFavoriteAlbum(const QJsonObject& item);
    static QJsonObject parseMineFavoriteSinger(const QJsonObject& item);

    // The favourite-songs containers among the own playlists.
    static bool isFavoriteContainerPlaylistName(const QString& name);
    static bool isDefaultFavoritePlaylist(const KugouMinePlaylistDto& playlist);
    static bool isLikedFavoriteSongsPlaylist(const KugouMinePlaylistDto& playlist);
    static bool isHiddenSelfPlaylist(const KugouMinePlaylistDto& playlist) {
        return isLikedFavoriteSongsPlaylist(playlist) || isDefaultFavoritePlaylist(playlist);
    }
};
