#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "domain/search/search_rules.h"
#include <optional>

// How Kugou's search pages continue and its songs become hits, pure.
struct APP_EXPORT KugouSearchRules {
    // The continuation page after a page (the first by default): the next
    // whenever the service returned anything before its own filtering.
    static std::optional<int> nextPage(int rawCount, int page = 1) {
        return rawCount >= 1 ? std::optional<int>(page + 1) : std::nullopt;
    }
    static MusicModel song(const StreamingSearchTrack& song);
};
