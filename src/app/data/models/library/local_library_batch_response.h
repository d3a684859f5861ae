#pragma once
#include "app_export.h"
#include "data/models/library/local_library_batch_outcome.h"
#include <QJsonObject>
#include <QList>
#include <optional>

// The device's reply to a batch request. Throws JsonTypeError on a
// non-numeric playlist id or revision, or a malformed outcome.
struct APP_EXPORT LocalLibraryBatchResponse {
    bool success = false;
    QString reason;
    bool outcomeUnknown = false;
    std::optional<qint64> playlistId;
    QList<LocalLibraryBatchOutcome> outcomes;
    std::optional<qint64> revisionAfter;

    static LocalLibraryBatchResponse fromJson(const QJsonObject& json);
    bool operator==(const LocalLibraryBatchResponse&) const = default;
};
