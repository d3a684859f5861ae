#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The body of one library batch request.
struct APP_EXPORT LocalLibraryBatchRequest {
    QString action;  // wire value of a LocalLibraryBatchAction
    QString clientCommandId;
    QList<MusicModel> tracks;
    std::optional<qint64> playlistId;
    std::optional<QString> playlistName;
    std::optional<qint64> expectedRevision;  // playlist catalogue revision the client saw
    std::optional<QString> operationId;      // the logical operation across retries

    // Ordered body: "action", "clientCommandId", the optional members that
    // are set, then "tracks".
    QByteArray toJsonText() const;
    // The same members (QJsonObject sorts them).
    QJsonObject toJson() const;

    // What the device is told about one song: the path without its track
    // suffix, the resolved track number and the segment offsets.
    static QJsonObject trackReference(const MusicModel& song);

    bool operator==(const LocalLibraryBatchRequest&) const = default;
};
