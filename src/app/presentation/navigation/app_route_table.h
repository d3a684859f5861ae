#pragma once
#include "app_export.h"
#include <QString>
#include <QStringList>
#include <QUrl>

// Every screen that can be pushed, by name. A screen that is not built yet
// opens as a placeholder page naming it.
struct APP_EXPORT AppRouteTable {
    static bool contains(const QString& name);
    static QStringList names();
    // The screen's page, or an empty URL while it is a placeholder.
    static QUrl pageUrl(const QString& name);
    // "AlbumSongsScreen" → "Album Songs": what a placeholder shows.
    static QString displayName(const QString& name);
    static QUrl placeholderUrl();
    // A service's own sheet by name (its quality sheet, say), or an empty URL.
    static QUrl sheetUrl(const QString& name);
    // The sheets the window holds from the start, which the services open from C++.
    static QList<QUrl> rootSheetUrls();
};
