#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// Status of a whole-library task on the device. A present count or playlist
// id that is not a number throws JsonTypeError.
struct APP_EXPORT LocalLibraryAllTaskStatus {
    bool success = false;
    QString taskId;
    QString state;
    QString reason;
    qint64 total = 0;
    qint64 succeeded = 0;
    qint64 remaining = 0;
    bool resolved = false;
    bool outcomeUnknown = false;
    std::optional<qint64> playlistId;

    static LocalLibraryAllTaskStatus fromJson(const QJsonObject& json);
    bool terminal() const { return state == u"succeeded" || state == u"failed" || state == u"partial"; }
    bool operator==(const LocalLibraryAllTaskStatus&) const = default;
};
