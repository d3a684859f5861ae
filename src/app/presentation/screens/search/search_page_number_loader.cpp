/*
 * Works out the next page number for two services' paging through SearchRules.
 */
#include "presentation/screens/search/search_page_number_loader.h"
#include "domain/search/search_rules.h"

std::optional<int> SearchPageCursor::kugouNext(int cursor, int rawCount) { return SearchRules::kugouNextPage(rawCount, cursor); }

std::optional<int> SearchPageCursor::qqNext(int cursor, bool hasMore, std::optional<int> nextPage) {
    const std::optional<int> next = SearchRules::qqNextPage(hasMore, nextPage, cursor);
    // A page not after the cursor ends the paging: at cursor 3, 3 gives none.
    return next && *next > cursor ? next : std::nullopt;
}
