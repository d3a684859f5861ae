#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include <QCoroTask>
#include <QHash>
#include <functional>
#include <optional>

// One QQ Music listing as the player sends it, a page at a time: the first
// page and the next ones (by number or by cursor, or one page only), pages
// merged by the list's item key, and the rows not shown yet. A first page
// supersedes whatever is still on its way; its late answer changes nothing.
class APP_EXPORT QqMusicListingSource final : public StreamingPageSource {
public:
    // A page the player answered; `accepted` runs only when the page is taken.
    struct Reply {
        QqMusicSearchPageData page;
        std::function<void(bool loadMore)> accepted;
    };
    // `page`: 0 for a first load, else the next; `cursor`: the loaded page's, for a next page.
    using Loader = std::function<QCoro::Task<Outcome<Reply>>(int page, QString cursor)>;
    using RowOf = std::function<StreamingRow(const QqMusicItem&)>;
    enum class Paging { byNumber, byCursor, onePage };
    enum class MergedPaging { reply, replyWithoutCursor, countMerged };

    QqMusicListingSource(Loader loader, QqMusicListingRules::ItemKey key, RowOf rowOf);
    void setPaging(Paging paging) { m_paging = paging; }
    void setMergedPaging(MergedPaging merged) { m_merged = merged; }
    // Told when a load of the current list ends: whether it was a next page, and whether it was taken.
    void onSettled(std::function<void(bool more, bool taken)> settled) { m_settled = std::move(settled); }

    int pageSize() const override { return 20; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString cursor) override;
    // The player says itself whether more follows.
    bool hasMoreAfter(const StreamingPage& page, int) const override { return page.hasMore.value_or(false); }

    const std::optional<QqMusicSearchPageData>& page() const { return m_page; }
    QList<QqMusicItem> items() const { return m_page ? m_page->items : QList<QqMusicItem>{}; }
    QqMusicItem itemAt(int row) const;
    // A page is loaded and the player offers another the paging can ask for.
    bool mayLoadMore() const;
    // The list's loads so far: a first page starts a new one.
    quint64 generation() const { return m_generation; }
    // The rows keyed `key` leave (their places, last first) and the total drops by one (not below 0).
    QList<int> removeKey(const QString& key);

private:
    void reindex();

    Loader m_loader;
    QqMusicListingRules::ItemKey m_key;
    RowOf m_rowOf;
    Paging m_paging = Paging::byNumber;
    MergedPaging m_merged = MergedPaging::reply;
    std::function<void(bool, bool)> m_settled;
    std::optional<QqMusicSearchPageData> m_page;
    QHash<QString, qsizetype> m_index;  // item key → row, for the next page's merge
    quint64 m_generation = 0;
};
