#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <QVariantMap>
#include <initializer_list>

// One of a streaming service's pages: its route name and the qrc path of its QML.
// A "…Sheet" opens over the page that asks; a "…WindowLayer" is loaded once into the window.
struct StreamingRoute {
    const char* name;
    const char* page;
    // What the page is given whenever this route opens it, so one page can
    // stand under several names; the caller's own properties win.
    QVariantMap properties = {};
    // What its page asks of the shell's bottom chrome, wherever it opens from: kept under it
    // (the page laid out above), hidden while the page scrolls, or none (its design takes the window).
    enum class BottomChrome { Kept, HidesOnScroll, None };
    BottomChrome bottomChrome = BottomChrome::Kept;
};

// The streaming services' pages, each service's listed once in its own folder as the library
// loads; the app's route table merges them with its own, so a new page adds no shared line.
namespace StreamingServiceRoutes {
// Always true, so a service can keep its list in a static initializer.
APP_EXPORT bool add(const char* packageName, std::initializer_list<StreamingRoute> routes);
// One service's, in its order; none for a package that listed none.
APP_EXPORT QList<StreamingRoute> of(const QString& packageName);
// Every service's, in the order they were listed.
APP_EXPORT QList<StreamingRoute> all();
}  // namespace StreamingServiceRoutes
