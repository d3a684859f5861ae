#include "data/services/streaming/platform/streaming_page_source.h"

StreamingPageSource::~StreamingPageSource() = default;

bool StreamingPageSource::hasMoreAfter(const StreamingPage& page, int loadedRows) const {
    if (page.rows.isEmpty()) return false;
    if (page.hasMore) return *page.hasMore;
    if (page.total >= 0) return loadedRows < page.total;
    return page.rows.size() >= pageSize();
}
#include "moc_streaming_page_source.cpp"
