#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

struct MusicModel;

// One entry of the device's play queue, read leniently from whatever key
// names the firmware uses.
struct APP_EXPORT CurrentPlaylistItem {
    qint64 addedTime = 0;
    QString album;
    QString arranger;
    QString artist;
    qint64 bitDepth = 0;
    qint64 bitRate = 0;
    qint64 channels = 0;
    QString composer;
    QString coverArt;
    qint64 duration = 0;
    QString format;
    QString genre;
    qint64 id = 0;
    qint64 isCurrentPlaying = 0;  // 1 marks the entry the device plays
    qint64 isFavorite = 0;
    QString isCue;
    QString lyricist;
    QString musicPath;  // file path, or a service's song/media id
    QString name;
    qint64 playOrder = 0;
    qint64 playPosition = 0;
    QString producer;
    qint64 releaseYear = 0;
    qint64 sampleRate = 0;
    QString sourcePlatform;
    QString sourceId;
    QString sourceCategory;
    QString sourceTitle;
    QString sourceSubtitle;
    QString sourceCoverUrl;
    QString title;
    qint64 trackId = 0;
    qint64 startOffset = 0;
    qint64 endOffset = 0;
    QString platformURL;

    static CurrentPlaylistItem fromJson(const QJsonObject& json);
    // Keys are the field names; QJsonObject writes them sorted (no peer needs the order).
    QJsonObject toJson() const;
    MusicModel toMusicModel() const;

    QString displayTitle() const { return title.isEmpty() ? name : title; }
    QString displayArtist() const;

    bool operator==(const CurrentPlaylistItem&) const = default;
};
