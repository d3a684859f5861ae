#include "features/qq_music/presentation/qq_music_page_source.h"

QCoro::Task<Outcome<StreamingPage>> QqMusicPageSource::fetchPage(int index, QString cursor) {
    // Copied: the owner may replace the source while this page is on its way.
    const Fetch fetch = m_fetch;
    co_return co_await fetch(index, cursor);
}

bool QqMusicPageSource::hasMoreAfter(const StreamingPage& page, int loadedRows) const {
    if (page.hasMore) return *page.hasMore;
    return StreamingPageSource::hasMoreAfter(page, loadedRows);
}

QCoro::Task<Outcome<StreamingPage>> QqMusicPageSource::ready(Outcome<StreamingPage> outcome) { co_return outcome; }
