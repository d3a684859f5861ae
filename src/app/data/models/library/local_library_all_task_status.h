#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// Status of a whole-library task on the device. A present count or playlist
// id that is not a number reads as none.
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

    static std::optional<LocalLibraryAllTaskStatus> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    bool terminal() const { return state == u"succeeded" || state == u"failed" || state == u"partial"; }
    bool operator==(const LocalLibraryAllTaskStatus&) const = default;
};
