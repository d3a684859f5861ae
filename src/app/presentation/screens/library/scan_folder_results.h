#pragma once
#include "app_export.h"
#include <QObject>
#include <QVariant>
#include <qqmlregistration.h>

// What the pages of adding a scan folder close with. The page that added a
// folder closes with {folderPath, folderName}, which every page on the way
// back passes on; the server list closes with "serverAdded" after a server
// was added by hand, which added no folder.
class APP_EXPORT ScanFolderResults : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ScanFolderResults(QObject* parent = nullptr) : QObject(parent) {}
    static inline const QString kServerAdded = QStringLiteral("serverAdded");

    Q_INVOKABLE static bool isFolderAdded(const QVariant& result);
    Q_INVOKABLE static bool isServerAdded(const QVariant& result);
};
