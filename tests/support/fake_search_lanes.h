#pragma once
#include "core/async/clock.h"
#include "data/services/device_api/api_service.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_service_table.h"
#include <memory>
#include <tuple>
#include <type_traits>

// The search page's tests' streaming side, over any table of services. Each
// service's fake search header completes `Lane` for it, and its fake hand-over
// header `HandOverLane`; a test that builds these includes those headers.
namespace FakeSearch {

// A service searching through its fake client: `client`, `search` (the lane, owned by the
// service) and `build(api, checks)`, which makes the service over them.
template <class Service>
struct Lane;

// A lane of `Service` whose search `Search` reads the fake `Client`: what each service's Lane is.
// The service is built bare, or over the api when its quality client asks one.
template <class Service, class Search, class Client>
struct LaneOver {
    Client client;
    Search* search = nullptr;  // owned by the service
    std::unique_ptr<StreamingService> build(ApiService& api, StreamingSearchChecks& checks) {
        std::unique_ptr<Service> service;
        if constexpr (std::is_default_constructible_v<Service>) service = std::make_unique<Service>();
        else service = std::make_unique<Service>(api);
        auto owned = std::make_unique<Search>(client, checks);
        search = owned.get();
        service->useSearch(std::move(owned));
        return service;
    }
};

// A service's queue hand-over and song actions as a test scripts them: `handOver`,
// `attach(lane)`, which gives them to its search's results controls.
template <class Service>
struct HandOverLane;

// The services of `Table` in a registry, in its order, each searching through its fake client,
// their checks on one shared queue.
template <class Table>
struct StreamingOf;

template <class... Services>
struct StreamingOf<StreamingServiceTable<Services...>> {
    explicit StreamingOf(Clock& clock) : checks(clock) { (registry.add(lane<Services>().build(api, checks)), ...); }
    template <class Service>
    Lane<Service>& lane() {
        return std::get<Lane<Service>>(lanes);
    }

    std::tuple<Lane<Services>...> lanes;
    StreamingSearchChecks checks;
    ApiService api{nullptr, checks.clock()};  // a quality client's, on the checks' clock; never asked by search
    StreamingServiceRegistry registry;
};

// The same, the results page's flows of their hits through the services' scripted hand-overs.
template <class Table>
struct StreamingWithHandOversOf;

template <class... Services>
struct StreamingWithHandOversOf<StreamingServiceTable<Services...>> : StreamingOf<StreamingServiceTable<Services...>> {
    explicit StreamingWithHandOversOf(Clock& clock) : StreamingOf<StreamingServiceTable<Services...>>(clock) {
        (handOverLane<Services>().attach(this->template lane<Services>()), ...);
    }
    template <class Service>
    HandOverLane<Service>& handOverLane() {
        return std::get<HandOverLane<Service>>(handOverLanes);
    }

    std::tuple<HandOverLane<Services>...> handOverLanes;
};

}  // namespace FakeSearch
