#pragma once

class StreamingServiceRegistry;
struct StreamingRootLinks;

// How the root fills its registry: each service of a table built over the root's links
// (StreamingServiceTable::addTo).
using StreamingServicesBuild = void (*)(const StreamingRootLinks& links, StreamingServiceRegistry& registry);
