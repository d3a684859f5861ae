#include "presentation/screens/search/search_page_number_loader.h"

std::optional<int> SearchPageCursor::kugouNext(int cursor, int rawCount) {
    if (rawCount <= 0) return std::nullopt;
    return cursor + 1;
}

std::optional<int> SearchPageCursor::qqNext(int cursor, bool hasMore, std::optional<int> nextPage) {
    if (!hasMore) return std::nullopt;
    const int next = nextPage.value_or(cursor + 1);
    return next > cursor ? std::optional<int>(next) : std::nullopt;
}
