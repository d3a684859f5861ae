#pragma once
#include "fake_search_lanes.h"
#include "my_app_streaming_table.h"

// The search page's tests' streaming side: the app's services in a registry, in
// the table's order, each searching through its fake client (its
// fake_<service>_search.h, which a test that builds them includes), their checks
// on one shared queue.
namespace FakeSearch {
using Streaming = StreamingOf<AppStreamingServiceTable>;
}  // namespace FakeSearch
