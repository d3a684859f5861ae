#pragma once
#include "app_export.h"
#include "data/models/library/file_item.h"
#include "data/models/library/folder_item.h"
#include <QVariantMap>

// The rows the storage and server pages show: {name, path, folder, scanned,
// kind, audio}; `kind` names the row's icon.
namespace StorageRows {
APP_EXPORT QVariantMap folderRow(const FolderItem& folder);
// `path` is the path the page plays the file by.
APP_EXPORT QVariantMap fileRow(const QString& name, const QString& path);
// The icon a row of that name shows: folder, music, photo, text or unknown.
APP_EXPORT QString iconName(const QString& name, bool folder);
}  // namespace StorageRows
