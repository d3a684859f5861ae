/*
 * Keeps one process-wide list of routes grouped by package: add() appends to it, while of() and
 * all() build fresh lists from it.
 */
#include "data/services/streaming/streaming_service_routes.h"
#include <utility>

namespace {
// Filled while the library loads, read after: one list per package.
QList<std::pair<QString, QList<StreamingRoute>>>& lists() {
    // A function-local static is built on first use, so an add() run from a static initializer
    // finds it ready.
    static QList<std::pair<QString, QList<StreamingRoute>>> all;
    return all;
}
}  // namespace

bool StreamingServiceRoutes::add(const char* packageName, std::initializer_list<StreamingRoute> routes) {
    lists().append({QString::fromLatin1(packageName), QList<StreamingRoute>(routes)});
    return true;
}

QList<StreamingRoute> StreamingServiceRoutes::of(const QString& packageName) {
    QList<StreamingRoute> out;
    // A package added twice has two entries; both are joined here.
    for (const auto& [package, routes] : lists())
        if (package == packageName) out += routes;
    return out;
}

QList<StreamingRoute> StreamingServiceRoutes::all() {
    QList<StreamingRoute> out;
    for (const auto& entry : lists()) out += entry.second;
    return out;
}
