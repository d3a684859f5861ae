#pragma once
#include "app_export.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One track everywhere in the app: library rows, folder listings, favourites,
// recently played, queue entries and what the device plays now.
// Build with designated initialisers: MusicModel{.name = n, .path = p, ...}.
namespace JsonReader {
class Strict;
}

struct APP_EXPORT MusicModel {
    using Int = std::optional<qint64>;
    using Text = std::optional<QString>;

    Int id;
    Text musicId;
    Text createdAt;
    Text updatedAt;
    Text album;
    Text arranger;
    Text artist;
    Int bitDepth;
    Int bitRate;
    Int channels;
    Text composer;
    Text coverArt;
    Int duration;  // ms
    Text format;
    Text genre;
    Int isFavorite;
    Int isArtistFollowed;
    Int lastModified;
    Int addPlay;
    Int addalbum;
    Text lyricist;
    QString name;
    QString path;
    Text producer;
    Int releaseYear;
    Int sampleRate;  // Hz
    Int size;
    Text title;
    Text localPath;
    Int playlistId;
    Text singerPhoto;
    Text isCue;
    Int trackId;
    Int startOffset;
    Int endOffset;
    Int playOrder;
    std::optional<bool> isCurrentPlaying;
    Int playPosition;  // ms
    Int addedTime;
    QString sourcePlatform;
    QString sourceId;
    QString sourceCategory;
    QString sourceTitle;
    QString sourceSubtitle;
    QString sourceCoverUrl;
    QString platformUrl;

    // Reads one song object of a device reply. None (with the reason in
    // `error`) when "name" is missing or a typed field has the wrong kind.
    static std::optional<MusicModel> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // Every element must read; one bad song fails the list.
    static std::optional<QList<MusicModel>> tryListFromJson(const QList<QJsonObject>& items, QString* error = nullptr);
    // The songs under `key` of a strictly read reply; a bad song fails `reader`.
    static QList<MusicModel> readList(JsonReader::Strict& reader, const QString& key);
    static QJsonArray toJsonArray(const QList<MusicModel>& songs);
    // All forty-six keys; absent values as null. QJsonObject sorts the keys;
    // no peer depends on their order.
    QJsonObject toJson() const;

    // The fields copyWith can change; an unset member keeps the current value.
    struct Changes {
        Text album, artist;
        Int bitDepth, bitRate, channels;
        Text coverArt;
        Int duration, endOffset;
        Text format, genre, isCue;
        Int isFavorite;
        Text localPath;
        std::optional<QString> name, path;
        Int sampleRate;
        Text singerPhoto;
        Int startOffset;
        Text title;
        Int trackId;
    };
    MusicModel copyWith(const Changes& c) const;

    QString displayTitle() const;
    QString displayArtist() const;
    QString playbackIdentity() const;
    bool hasSamePlaybackIdentity(const MusicModel& other) const {
        return playbackIdentity() == other.playbackIdentity();
    }
    bool hasTrackSegment() const;
    bool isCueOrIsoContainer() const;
    bool isCueFile() const;
    bool isIsoFile() const;

    // The track number at the end of a path ("#track=3", "#3", "%23TRACK3").
    static std::optional<qint64> trackNumberFromPath(const QString& path);
    // The path without that suffix.
    static QString stripTrackSuffix(const QString& path);

    bool operator==(const MusicModel&) const = default;

private:
    bool hasCueFlag() const;
    QString normalizedContainerPath() const;
    QString normalizedFormat() const;
};
