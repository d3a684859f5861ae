#pragma once
#include "app_export.h"
#include "data/models/library/local_library_batch_outcome.h"
#include <QJsonObject>
#include <QList>
#include <optional>

// The device's reply to a batch request. None on a non-numeric or
// out-of-range playlist id, revision or outcome index, or a malformed outcome.
struct APP_EXPORT LocalLibraryBatchResponse {
    bool success = false;
    QString reason;
    bool outcomeUnknown = false;
    std::optional<qint64> playlistId;
    QList<LocalLibraryBatchOutcome> outcomes;
    std::optional<qint64> revisionAfter;

    static std::optional<LocalLibraryBatchResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    bool operator==(const LocalLibraryBatchResponse&) const = default;
};
