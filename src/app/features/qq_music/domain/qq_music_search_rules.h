#pragma once
#include "app_export.h"
#include <optional>

// How QQ Music's search pages continue, pure.
struct APP_EXPORT QqMusicSearchRules {
    // The continuation page after `page`: the one the reply names, else the next; none without more.
    static std::optional<int> nextPage(bool hasMore, std::optional<int> nextPage, int page) {
        if (!hasMore) return std::nullopt;
        return nextPage ? nextPage : std::optional<int>(page + 1);
    }
};
