#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One singer of a song, offered when the user opens the singer of a song.
struct APP_EXPORT QqMusicArtistChoice {
    QString singerId;
    QString singerMid;
    QString name;
    QString artworkUrl;

    bool hasIdentity() const { return !singerId.isEmpty() || !singerMid.isEmpty(); }
    static QqMusicArtistChoice fromJson(const QJsonObject& json);
};

// A singer of the singer lists, followed singers and the singer page.
struct APP_EXPORT QqMusicArtist {
    QString id;
    QString name;
    QString mid;
    QString artworkUrl;
    QString resourceId;

    static QqMusicArtist fromJson(const QJsonObject& json);
};

// QQ Music's one record of every kind (song, album, playlist, singer, rank,
// audiobook, MV), read from the player's maps: each field from its alias keys
// in order, every value converted without failing.
struct APP_EXPORT QqMusicItem {
    QString id;
    QString title;
    QString subtitle;
    QString artist;
    QString artworkUrl;
    QString resourceType;
    QString resourceId;
    QString songId;
    QString songMid;
    QString singerId;
    QString singerMid;
    QList<QqMusicArtistChoice> singers;
    qint64 songType = 0;
    bool vip = false;
    bool playable = false;
    QString qualityTag;
    QString album;
    QString albumId;
    QString albumMid;
    QString folderId;
    QString vid;
    qint64 listenCount = 0;
    qint64 songCount = 0;
    bool hasSongCount = false;
    QString popularity;
    bool preferPreviewMetadata = false;
    QString previewDescription;
    // The map the item was read from, as the screens hand it back.
    QJsonObject raw;

    static QqMusicItem fromJson(const QJsonObject& json);
    // `isPlayable` of the item a map reads as, without reading the rest of it.
    static bool isPlayableJson(const QJsonObject& json);
    bool isSong() const { return resourceType.toLower() == u"song"; }
    // Marked playable and named by an id or a mid.
    bool isPlayable() const { return playable && (!songId.isEmpty() || !songMid.isEmpty()); }
    // The line under a title: the artist, else the subtitle.
    QString secondaryText() const { return artist.isEmpty() ? subtitle : artist; }
    QList<QqMusicArtistChoice> artistChoices() const;
    // What names the song to the player's play and queue routes: "songId" (an
    // integer when it reads as one), "songMid", and "songType" when not negative.
    QJsonObject toPlaybackJson() const;
    // "qqmusic:song:mid:<mid>" or "qqmusic:song:id:<n>", or none.
    std::optional<QString> songIdentity() const;

    // The badge word of a quality text ("flac" is "SQ"); unknown words as sent, trimmed.
    static QString normalizeQualityDisplayTag(const QString& text);
    // The singers of a "singers" list, duplicates dropped.
    static QList<QqMusicArtistChoice> artistChoicesOf(const QJsonValue& list);
    // The items of a list value; elements that are not maps, or empty ones, give none.
    static QList<QqMusicItem> itemsOf(const QJsonValue& list);
};
