#pragma once
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_services_build.h"
#include <memory>

// A list of streaming service types in the order a registry lists them. The
// root builds each over its links and the tests' registries build each bare:
// both loop over one list, so a service joins every registry with one line.
template <class... Services>
struct StreamingServiceTable {
    // Calls `visit.template operator()<Service>()` for each service, in order.
    template <class Visit>
    static void forEach(Visit&& visit) {
        (visit.template operator()<Services>(), ...);
    }
    // The root's loop: each service built over `links` into `registry`, in order.
    static void addTo(const StreamingRootLinks& links, StreamingServiceRegistry& registry) {
        forEach([&]<class Service>() { registry.add(std::make_unique<Service>(links)); });
    }
    // This table with more services after its own (a test's stand-in service).
    template <class... More>
    using With = StreamingServiceTable<Services..., More...>;
};
