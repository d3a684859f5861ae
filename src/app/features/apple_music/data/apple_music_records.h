#pragma once
#include "app_export.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The catalogue's and the library's resources as the app passes them round,
// read leniently from the API's {"id","type","attributes"} objects.
struct APP_EXPORT AppleMusicItem {
    QString id;
    QString type = QStringLiteral("unknown");
    QString title;
    QString subtitle;
    QString artworkUrl;  // 360x360
    QString url;
    QString typeLabel;
    QString releaseDate;
    QString playableSongId;
    QString sourceStorefront;
    bool playabilityKnown = false;
    bool hasPlayParameters = false;
    bool isPlayable = true;
    std::optional<bool> canEdit;

    QString resolvedSongId() const;
    // The id, or type, title and subtitle joined when it has none.
    QString dedupKey() const;
    static AppleMusicItem fromApi(const QJsonObject& resource);
    static QList<AppleMusicItem> fromApiList(const QJsonValue& list);
    // What the app's shared search rows and payloads read.
    QJsonObject toJson() const;
    // The item a page was handed (toJson's form; "kindLabel" stands for the type label).
    static AppleMusicItem fromJson(const QJsonObject& o);
    bool operator==(const AppleMusicItem&) const = default;
};

struct APP_EXPORT AppleMusicTrackItem {
    QString id;
    QString type;
    QString title;
    QString subtitle;
    QString artistName;
    QString albumName;
    QString artworkUrl;  // 200x200
    QString targetUrl;
    QString durationText = QStringLiteral("--:--");
    qint64 durationMs = 0;
    QString playableSongId;
    bool playabilityKnown = false;
    bool hasPlayParameters = false;
    bool isPlayable = true;

    QString resolvedSongId() const;
    static AppleMusicTrackItem fromApi(const QJsonObject& resource);
    static QList<AppleMusicTrackItem> fromApiList(const QJsonValue& list);
    bool operator==(const AppleMusicTrackItem&) const = default;
};

struct APP_EXPORT AppleMusicSearchResult {
    QList<AppleMusicItem> bestMatch;
    QList<AppleMusicItem> songs;
    QList<AppleMusicItem> albums;
    QList<AppleMusicItem> artists;
    QList<AppleMusicItem> playlists;
    QList<AppleMusicItem> musicVideos;
};

// The readers the records and the client share.
namespace AppleMusicRecordReader {
APP_EXPORT QString safeString(const QJsonValue& v);
// Unknown for anything but booleans, numbers and the words true/1/yes, false/0/no.
APP_EXPORT std::optional<bool> safeBool(const QJsonValue& v);
APP_EXPORT qint64 parseDurationMs(const QJsonValue& v);
APP_EXPORT QString durationText(const QJsonValue& v);
// The template with {w}, {h} and {f} filled in; empty without a URL.
APP_EXPORT QString artworkUrl(const QJsonValue& artwork, int size);
APP_EXPORT QString playableSongId(const QJsonObject& playParams, const QString& id, const QString& type);
}  // namespace AppleMusicRecordReader
