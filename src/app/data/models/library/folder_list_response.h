#pragma once
#include <optional>
#include "app_export.h"
#include "data/models/library/file_item.h"
#include "data/models/library/folder_item.h"
#include <QList>

// A folder listing. Tells a reported success (hasExplicitSuccess) from an
// assumed one; a malformed reply reads as the failure value.
struct APP_EXPORT FolderListResponse {
    QList<FolderItem> folders;
    QList<FileItem> files;
    bool isSuccess = true;
    bool hasExplicitSuccess = false;
    QString message = QStringLiteral("获取成功");
    QString errorCode;

    static FolderListResponse fromJson(const QJsonObject& json);
    // The record, or none with the reason in `error`.
    static std::optional<FolderListResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    static FolderListResponse defaultValue();
    bool isEmpty() const { return folders.isEmpty() && files.isEmpty(); }
    bool isWebDavNotConfigured() const { return errorCode == u"webdav_not_configured"; }
    QString toString() const;
    bool operator==(const FolderListResponse&) const = default;
};
