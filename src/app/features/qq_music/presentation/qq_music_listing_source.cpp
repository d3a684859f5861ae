/*
 * Loads a paged list through a caller-supplied loader, keeps the merged result in m_page and hands
 * back from a fetch just the rows not yet shown. m_index maps item keys to rows so that a next
 * page can replace a repeated record in place; it has to match m_page->items, so a first page and
 * a removal rebuild it. A load notes m_generation before it waits, and its answer is dropped if a
 * first page has begun since.
 */
#include "features/qq_music/presentation/qq_music_listing_source.h"
#include "core/log/log_categories.h"

QqMusicListingSource::QqMusicListingSource(Loader loader, QqMusicListingRules::ItemKey key, RowOf rowOf)
    : m_loader(std::move(loader)), m_key(std::move(key)), m_rowOf(std::move(rowOf)) {}

QqMusicItem QqMusicListingSource::itemAt(int row) const {
    return m_page && row >= 0 && row < m_page->items.size() ? m_page->items.at(row) : QqMusicItem{};
}

bool QqMusicListingSource::mayLoadMore() const {
    if (!m_page || !m_page->hasMore || m_paging == Paging::onePage) return false;
    return m_paging != Paging::byCursor || !m_page->cursor.trimmed().isEmpty();
}

QCoro::Task<Outcome<StreamingPage>> QqMusicListingSource::fetchPage(int index, QString) {
    // Without a loaded page even an index above 0 counts as a first load, asking for page 0 with
    // no cursor.
    const bool more = index > 0 && m_page.has_value();
    // A first page supersedes whatever is still on its way.
    const quint64 generation = more ? m_generation : ++m_generation;
    const int number = more ? m_page->nextPage.value_or(m_page->page + 1) : 0;
    // Copied: the answer may land after another load began.
    const Loader loader = m_loader;
    const Outcome<Reply> answer = co_await loader(number, more ? m_page->cursor : QString());
    // A superseded load leaves before m_settled, so it reports nothing about a list that is no
    // longer its own.
    if (generation != m_generation) co_return Failure{OutcomeKind::Cancelled, {}};
    if (!answer.ok()) {
        // What was read stays with the rows shown: a failed reload keeps them and their paging.
        qCInfo(lcUi).noquote() << QStringLiteral("[QqMusicListing] load failed: ") + answer.message();
        if (m_settled) m_settled(more, false);
        co_return answer.failure();
    }
    // Rows from here on are new: with 20 held and 20 arriving, 3 of them repeats, the merged list
    // has 37 and 17 go out.
    const int previous = more ? int(m_page->items.size()) : 0;
    QqMusicSearchPageData next = answer.value().page;
    if (more) {
        QList<QqMusicItem> items = std::move(m_page->items);
        QqMusicListingRules::mergeInto(items, m_index, next.items, m_key, nullptr);
        next.items = std::move(items);
        if (m_merged == MergedPaging::replyWithoutCursor) next.cursor.clear();
        if (m_merged == MergedPaging::countMerged) {
            next.cursor.clear();
            next.totalCount = next.items.size();
        }
    }
    m_page = std::move(next);
    if (!more) reindex();
    if (answer.value().accepted) answer.value().accepted(more);
    StreamingPage out;
    for (qsizetype i = previous; i < m_page->items.size(); ++i) out.rows.append(m_rowOf(m_page->items.at(i)));
    out.hasMore = mayLoadMore();
    out.nextCursor = m_page->cursor;
    if (m_settled) m_settled(more, true);
    co_return out;
}

// Walking backwards makes the lowest row win: for a key at rows 2 and 5, inserting 2 overwrites 5.
void QqMusicListingSource::reindex() {
    m_index.clear();
    if (!m_page) return;
    m_index.reserve(m_page->items.size());
    // A first page that repeats a key keeps both rows; a next page replaces the first.
    for (qsizetype i = m_page->items.size() - 1; i >= 0; --i) m_index.insert(m_key(m_page->items.at(i)), i);
}

// Going from the end keeps the rows still to be checked in place; matches at 2 and 5 return as 5,
// 2, and the total still drops by one.
QList<int> QqMusicListingSource::removeKey(const QString& key) {
    QList<int> removed;
    if (!m_page) return removed;
    for (qsizetype i = m_page->items.size() - 1; i >= 0; --i) {
        if (m_key(m_page->items.at(i)) != key) continue;
        m_page->items.removeAt(i);
        removed.append(int(i));
    }
    if (removed.isEmpty()) return removed;
    reindex();
    m_page->totalCount = qMax<qint64>(0, m_page->totalCount - 1);
    return removed;
}
