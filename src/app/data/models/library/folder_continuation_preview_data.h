#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>

// Which files of the same folder follow the local track the device plays.
struct APP_EXPORT FolderContinuationPreviewData {
    static constexpr int kMaxFiles = 100;

    qint64 version = 0;
    QString status;
    QString reason;
    QString contextKey;
    QString currentPath;
    qint64 trackId = 0;
    QString folderPath;
    QStringList files;  // at most kMaxFiles, in play order
    qint64 totalCount = 0;

    static FolderContinuationPreviewData fromJson(const QJsonObject& json);
    // What a reply without a data object carries.
    static FolderContinuationPreviewData unavailable();
    bool hasDisplayableItems() const;
    bool operator==(const FolderContinuationPreviewData&) const = default;
};
