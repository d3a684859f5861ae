#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// NetEase OpenAPI replies read defensively: a record list gathered from the
// places a reply may hold it, and each record mapped to a card (id, title,
// subtitle, coverUrl, resourceType, extSongId, songId, artist, artistLine,
// vipPlayFlag; a song also qualityLevel when one is known, and hasDolby).
// Records that do not map are skipped.
struct APP_EXPORT NetEaseOpenApiRecords {
    // Where a list may stand: "data.records", "records" (the reply), "result.songs".
    static QList<QJsonObject> gather(const QJsonObject& reply, const QStringList& places);
    // `kind` "song" or "album": the record's song as a card, or its album.
    static std::optional<QJsonObject> songCard(const QJsonObject& record, const QString& kind = QStringLiteral("song"));
    static std::optional<QJsonObject> artistCard(const QJsonObject& record);
    static std::optional<QJsonObject> albumCard(const QJsonObject& record);
    static std::optional<QJsonObject> playlistCard(const QJsonObject& record);
    // In order, without a second card of one resourceType:id, at most `limit`.
    static QList<QJsonObject> deduplicate(const QList<QJsonObject>& cards, int limit);

    // The OpenAPI song id: the first candidate that looks like one (24+ hex
    // characters with a letter), else the first candidate.
    static QString songId(const QJsonObject& record);
    static QString imageUrl(const QJsonObject& record, const QList<QJsonValue>& extra = {});
    // Names joined with "/", blanks and repeats dropped.
    static QString joinNames(const QStringList& names);
};
