#include "presentation/widgets/streaming/streaming_list_route.h"
#include <deque>

namespace {
// Filled while the library loads, read after; a deque keeps each route where it was put.
std::deque<StreamingListRoute>& routes() {
    static std::deque<StreamingListRoute> all;
    return all;
}
}  // namespace

bool StreamingListRoutes::add(std::initializer_list<StreamingListRoute> list) {
    for (const StreamingListRoute& route : list) routes().push_back(route);
    return true;
}

const StreamingListRoute* StreamingListRoutes::find(const QString& name) {
    for (const StreamingListRoute& route : routes())
        if (route.name == name) return &route;
    return nullptr;
}
