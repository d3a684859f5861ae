#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include <functional>

// A QQ Music list's pages as its owner reads them from the player. The player
// says itself whether more follows (`hasMore`, a cursor or a next number), so
// a page whose songs were all shown already does not end the list by itself.
class APP_EXPORT QqMusicPageSource final : public StreamingPageSource {
public:
    using Fetch = std::function<QCoro::Task<Outcome<StreamingPage>>(int index, QString cursor)>;
    QqMusicPageSource(int pageSize, Fetch fetch) : m_pageSize(pageSize), m_fetch(std::move(fetch)) {}

    int pageSize() const override { return m_pageSize; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString cursor) override;
    bool hasMoreAfter(const StreamingPage& page, int loadedRows) const override;
    // An answer known at once (no owner left to ask, nothing to send).
    static QCoro::Task<Outcome<StreamingPage>> ready(Outcome<StreamingPage> outcome);

private:
    int m_pageSize;
    Fetch m_fetch;
};
