#pragma once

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
    // This table with more services after its own (a test's stand-in service).
    template <class... More>
    using With = StreamingServiceTable<Services..., More...>;
};
