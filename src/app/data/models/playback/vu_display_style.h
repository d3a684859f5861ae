#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One VU meter style picture among the app's assets, named
// "assets/images/vu_style_<order>_<id>.png".
struct APP_EXPORT VuDisplayStyle {
    QString id;
    qint64 order = 0;
    QString assetPath;

    // Sorted by order, then id; none (with "Duplicate VU style asset: " + id
    // in `error`) when an id appears twice.
    static std::optional<QList<VuDisplayStyle>> fromAssets(const QStringList& paths, QString* error = nullptr);
    // The styles among the bundled assets.
    static std::optional<QList<VuDisplayStyle>> load(QString* error = nullptr);
    bool operator==(const VuDisplayStyle&) const = default;
};
