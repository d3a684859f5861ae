#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

// The one column rule for the grids of tiles that fill a page's width: as
// few columns as keep a tile no wider than its largest size, but never so
// many that it gets narrower than its smallest; at least `minColumns`, so a
// phone-wide window keeps its design's count.
class APP_EXPORT ResponsiveGrid : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static int columns(double width, double minTile, double maxTile, double gap, int minColumns = 1);
    // The tile's width when `columns` tiles and the gaps between them fill `width`.
    Q_INVOKABLE static double tileWidth(double width, int columns, double gap);
};
