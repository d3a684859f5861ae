#pragma once
#include "search_streaming_fakes.h"
#include "domain/search/search_rules.h"

// The app's services searching through fake clients, the results page's flows of
// their hits through each service's scripted hand-over and song actions (its
// fake_<service>_queue_hand_over.h, which a test that builds them includes).
namespace FakeSearch {

using StreamingWithHandOvers = StreamingWithHandOversOf<AppStreamingServiceTable>;

// A streaming hit for the lanes with this id.
inline StreamingSearchTrack streamingTrack(const QString& id) {
    StreamingSearchTrack t;
    t.id = id;
    t.title = "Track " + id;
    t.artist = "Artist";
    return t;
}
}  // namespace FakeSearch
