#pragma once
#include "app_export.h"
#include "data/models/library/folder_continuation_preview_data.h"
#include <QJsonValue>
#include <optional>

// The device's reply to a folder continuation preview request.
struct APP_EXPORT FolderContinuationPreviewResponse {
    qint64 code = 0;
    FolderContinuationPreviewData data = FolderContinuationPreviewData::unavailable();
    std::optional<QString> message;

    static FolderContinuationPreviewResponse fromJson(const QJsonObject& json);
    bool hasDisplayableItems() const { return code == 1 && data.hasDisplayableItems(); }
    // The preview's text rule: trimmed; none when empty or "null" in any case.
    static std::optional<QString> readText(const QJsonValue& v);
    bool operator==(const FolderContinuationPreviewResponse&) const = default;
};
