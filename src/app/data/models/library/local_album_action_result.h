#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The device's receipt of an album or artist collection action or query.
// It always has a status, so screens can show a reason.
struct APP_EXPORT LocalAlbumActionResult {
    QString status;  // "OK", "DISPATCHED", "NO_CHANGE", "PENDING", "UNSUPPORTED_VERSION", "UNAVAILABLE", ...
    QString groupIdentity;
    std::optional<bool> selected;
    qint64 revision = 0;
    qint64 count = 0;
    qint64 completed = 0;
    qint64 total = 0;
    bool catalogChanged = false;
    bool outcomeUnknown = false;

    static LocalAlbumActionResult fromJson(const QJsonObject& json);
    bool isSuccess() const;
    bool operator==(const LocalAlbumActionResult&) const = default;
};
