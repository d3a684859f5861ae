#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// One Kugou item as the player takes it: a song, or a whole album, playlist,
// singer or category as one resource track. Its JSON is the player's protocol.
struct APP_EXPORT KugouDeviceTrack {
    QString id;
    QString title;
    QString artist;
    QString album;
    QString coverUrl;
    QString resourceType = QStringLiteral("song");
    QString qualityLabel;
    QString highestQuality;
    QStringList supportQuality;
    qint64 duration = 0;
    std::optional<bool> collect;

    bool isValid() const { return !id.trimmed().isEmpty(); }
    QJsonObject toJson() const;
};

// The container a play or queue request comes from.
struct APP_EXPORT KugouDeviceCard {
    QString category;
    QString id;
    QString title;
    QString subtitle;
    QString imageUrl;
    QString resourceType;
    QString artist;
    QString extPlaylistId;
    QString extAlbumId;
    QString extSingerId;
    QString extCategoryId;
    QString extSongId;

    static KugouDeviceCard song(const KugouDeviceTrack& track);
    static KugouDeviceCard album(const QString& albumId, const QString& title, const QString& artist,
                                 const QString& imageUrl, const QString& extSongId = {});
    static KugouDeviceCard playlist(const QString& playlistId, const QString& title, const QString& imageUrl,
                                    const QString& extSongId = {});
    static KugouDeviceCard singer(const QString& singerId, const QString& name, const QString& artist = {},
                                  const QString& imageUrl = {}, const QString& extSongId = {});
    // The one track that stands for the whole container.
    KugouDeviceTrack toResourceTrack() const;
    QJsonObject toJson() const;
};

// The page or list a play or queue request comes from.
struct APP_EXPORT KugouDeviceSource {
    QString type;
    QString id;
    QString name;
    QString keyword;
    QJsonObject toJson() const;
};
