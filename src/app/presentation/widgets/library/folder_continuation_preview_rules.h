#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

// What the folder continuation footer shows of the files the device says it
// would play next: three while collapsed, all it sent when expanded, a note
// when it sent fewer than its total.
class APP_EXPORT FolderContinuationPreviewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kCollapsedRows = 3;

    using QObject::QObject;

    Q_INVOKABLE static int rowCount(int fileCount, bool expanded) {
        return expanded ? fileCount : qMin(fileCount, kCollapsedRows);
    }
    Q_INVOKABLE static bool showsTruncatedNote(int totalCount, int fileCount) { return totalCount > fileCount; }
    Q_INVOKABLE static bool showsToggle(int fileCount) { return fileCount > kCollapsedRows; }
    // 1-based, at least two digits: "01", "10", "100".
    Q_INVOKABLE static QString positionText(int index) {
        return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
    }
};
