#pragma once
#include "app_export.h"
#include <QObject>
#include <QStringList>
#include <qqmlregistration.h>

// A device playlist's cover from the covers of its songs: none gives the
// default picture, one fills the square, two or more fill a 2 x 2 grid (the
// cells beyond the paths show the default picture).
class APP_EXPORT PlaylistCoverRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The cover URL of a device path: base URL unchanged + "/music/cover?path=" + the path as a URI component.
    Q_INVOKABLE static QString coverUrl(const QString& baseUrl, const QString& path);
    // 0: default picture, 1: one picture, 4: the grid.
    Q_INVOKABLE static int cellCount(const QStringList& coverPaths, const QString& baseUrl);
    // The image sources of the cells; "" stands for the default picture.
    Q_INVOKABLE static QStringList cellSources(const QStringList& coverPaths, const QString& baseUrl);
};
