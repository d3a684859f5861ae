#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <QStringList>

// One VU meter style picture among the app's assets, named
// "assets/images/vu_style_<order>_<id>.png".
struct APP_EXPORT VuDisplayStyle {
    QString id;
    qint64 order = 0;
    QString assetPath;

    // Sorted by order, then id. Throws std::invalid_argument
    // ("Duplicate VU style asset: " + id) when an id appears twice.
    static QList<VuDisplayStyle> fromAssets(const QStringList& paths);
    // The styles among the bundled assets.
    static QList<VuDisplayStyle> load();
    bool operator==(const VuDisplayStyle&) const = default;
};
