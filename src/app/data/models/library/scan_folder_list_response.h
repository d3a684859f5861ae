#pragma once
#include "app_export.h"
#include "data/models/library/scan_folder_model.h"
#include <QList>

// The scan snapshot ("/scan/v2/snapshot") or the older folder list ("/scan/list").
struct APP_EXPORT ScanFolderListResponse {
    bool success = false;  // "code" is the number 1, 200 or 202
    std::optional<qint64> code;
    QString errorCode;
    QString message;
    QList<ScanFolderModel> data;
    bool complete = false;
    std::optional<QString> syncEpoch;
    qint64 listRevision = 0;

    // A map or a bare list of folders. None (with the reason) when "data" is
    // not a list, a folder is not a map or holds non-text names, or "message"
    // is not text; callers then use defaultValue().
    static std::optional<ScanFolderListResponse> tryFromJson(const QJsonValue& value, QString* error = nullptr);
    static ScanFolderListResponse defaultValue() { return {}; }
    bool operator==(const ScanFolderListResponse&) const = default;
};
