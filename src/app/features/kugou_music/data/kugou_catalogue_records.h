#pragma once
#include "app_export.h"
#include "features/kugou_music/domain/kugou_song_records.h"
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The catalogue's records as the section's pages read them. Texts arrive
// trimmed and are empty when the platform gave none; integers 0.

struct APP_EXPORT KugouHomeBannerDto {
    QString title;
    QString imageUrl;
    QString resourceId;
    qint64 resourceType = 0;
    QString intro;
    qint64 jumpType = 0;  // -1: sent but unreadable
    QString jumpUrl;
};

struct APP_EXPORT KugouHomeAlbumDto {
    QString albumId;
    QString albumName;
    QString singerName;
    QString coverUrl;
    QString qualityLabel;
    QString publishTime;
    QString intro;
    QStringList supportQualities;
};

// An album of a singer, of a category or of the home's curated row.
struct APP_EXPORT KugouCatalogueAlbumDto {
    QString albumId;
    QString albumName;
    QString singerName;
    QString coverUrl;
    QString qualityLabel;
    QString publishTime;
    QString publishYear;
    QString intro;
};
using KugouCategoryAlbumDto = KugouCatalogueAlbumDto;
using KugouSingerAlbumDto = KugouCatalogueAlbumDto;
using KugouHomePerfectionAlbumDto = KugouCatalogueAlbumDto;

struct APP_EXPORT KugouHomeEditorPickDto {
    QString title;
    QString imageUrl;
    QString intro;
    QString resourceId;
    qint64 resourceType = 0;
};

struct APP_EXPORT KugouHomePlaylistDto {
    QString playlistId;
    QString name;
    QString intro;
    QString imageUrl;
};

struct APP_EXPORT KugouHomeRecommendPayload {
    QList<KugouHomeBannerDto> banners;
    QList<KugouHomeAlbumDto> hotAlbums;
    QList<KugouHomeEditorPickDto> editorPicks;
    QList<KugouHomePerfectionAlbumDto> perfectionAlbums;
    QList<KugouHomePlaylistDto> playlists;
};

struct APP_EXPORT KugouCategoryDto {
    QString categoryId;
    QString name;
    QString imageUrl;
};

struct APP_EXPORT KugouFeaturedAlbumTagDto {
    QString tagId;
    QString tagName;
};

struct APP_EXPORT KugouFeaturedAlbumTagGroupDto {
    QString typeId;
    QString tagType;
    bool multipleChoice = false;
    QList<KugouFeaturedAlbumTagDto> tags;
};

// A tag group's id and the tag ids chosen in it, in the order chosen.
using KugouTagSelection = QList<std::pair<QString, QStringList>>;

struct APP_EXPORT KugouFeaturedAlbumDto {
    QString albumId;
    QString albumName;
    QString singerName;
    QString coverUrl;
    QString qualityLabel;
    QString publishTime;
    QString publishYear;
    QString intro;
    QString styleTag;
    QString rankName;
};

struct APP_EXPORT KugouFeaturedAlbumPayload {
    QList<KugouFeaturedAlbumDto> albums;
    qint64 total = 0;
};

struct APP_EXPORT KugouAlbumSongDto {
    QString songId;
    QString songName;
    QString singerName;
    QString qualityLabel;
    QList<KugouSongSingerDto> singers;
};

struct APP_EXPORT KugouAlbumDetailPayload {
    QString albumName;
    QString coverUrl;
    QString singerName;
    QString singerId;
    QString singerImage;
    QString intro;
    QString qualityLabel;
    QString publishTime;
    QString albumExtraId;
    QList<KugouAlbumSongDto> songs;
};

struct APP_EXPORT KugouFreeSongDto {
    KugouPlaylistSongDto song;
    QString ticket;
    qint64 openTime = 0;  // seconds since the epoch
    QStringList supportQualities;
    QString qualityLabel;
    // Playable while a ticket is held and its window has not opened to everyone.
    bool isAvailableAt(const QDateTime& at) const {
        return !ticket.trimmed().isEmpty() && at.toMSecsSinceEpoch() / 1000 < openTime;
    }
};

struct APP_EXPORT KugouFreeSongsPayload {
    QString title;
    QString imageUrl;
    QString intro;
    QList<KugouFreeSongDto> songs;
};


struct APP_EXPORT KugouCategorySongDto {
    QString songId;
    QString songName;
    QString singerId;
    QString singerName;
    QString albumId;
    QString albumName;
    QString coverUrl;
    QString qualityLabel;
    qint64 duration = 0;
    QList<KugouSongSingerDto> singers;
};

struct APP_EXPORT KugouSingerSongDto {
    QString songId;
    QString songName;
    QString singerName;
    QString albumId;
    QString albumName;
    QString coverUrl;
    QString qualityLabel;
    QList<KugouSongSingerDto> singers;
};

struct APP_EXPORT KugouSingerSongsPayload {
    QList<KugouSingerSongDto> songs;
    qint64 total = 0;
};

struct APP_EXPORT KugouSingerInfoDto {
    QString singerName;
    QString singerImage;
    QString intro;
    qint64 songCount = 0;
};

struct APP_EXPORT KugouSearchPlaylistDto {
    QString playlistId;
    QString name;
    QString coverUrl;
    QString intro;
    qint64 songCount = 0;
    QString authorName;
};

struct APP_EXPORT KugouSearchPlaylistPage {
    QList<KugouSearchPlaylistDto> items;
    qint64 total = 0;
    int rawCount = 0;
};

// Songs, albums and playlists of one composite search; albums in the results page's JSON.
struct APP_EXPORT KugouSearchCompositePayload {
    QList<KugouPlaylistSongDto> songs;
    QList<QJsonObject> albums;
    QList<KugouSearchPlaylistDto> playlists;
};
