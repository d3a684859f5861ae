/*
 * Feeds views with rows that come either page by page from a source or whole through setRows().
 * Paged loads run as detached coroutines: reload() and reloadInPlace() take a new m_generation,
 * loadMore() runs under the current one, and an answer returning under an older generation or
 * another source is dropped. m_loading keeps loadMore() from starting beside another load, and
 * m_replaceOnNext decides whether a landing page replaces the rows or joins their end. Setting a
 * source loads nothing by itself, so reload() has to follow.
 */
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "core/async/detached_task.h"
#include "core/common/text_limits.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include <algorithm>

StreamingRowModel::StreamingRowModel(QObject* parent)
    : QAbstractListModel(parent), m_state(new StreamingLoadState(this)) {
    // The load state's Retry starts again from the first page; a later page that failed is retried
    // through loadMore() instead.
    connect(m_state, &StreamingLoadState::retryRequested, this, &StreamingRowModel::reload);
}

StreamingRowModel::~StreamingRowModel() = default;

// A flat list: a valid parent is itself a row, and rows have no children.
int StreamingRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QHash<int, QByteArray> StreamingRowModel::roleNames() const {
    return {{RowIdRole, "rowId"},       {TitleRole, "title"},         {SubtitleRole, "subtitle"},
            {CoverRole, "cover"},       {QualityRole, "quality"},     {FavouriteRole, "favourite"},
            {MarkRole, "mark"},         {RecordRole, "record"},       {IndexRole, "rowIndex"}};
}

QVariant StreamingRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) return {};
    const StreamingRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return TextLimits::elided(row.title);
    case RowIdRole: return row.id;
    case SubtitleRole: return TextLimits::elided(row.subtitle);
    case CoverRole: return row.cover;
    case QualityRole: return row.quality;
    case FavouriteRole: return row.favourite;
    // Without marks, or once they are destroyed and the QPointer reads null, a row shows as idle.
    case MarkRole:
        return StreamingRowMarks::name(m_marks ? m_marks->markFor(row) : StreamingRowMarks::Mark::Idle);
    case RecordRole: return row.record;
    case IndexRole: return index.row();
    default: return {};
    }
}

const StreamingRow* StreamingRowModel::rowAt(int row) const {
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

QVariant StreamingRowModel::recordAt(int row) const {
    const StreamingRow* r = rowAt(row);
    return r ? r->record : QVariant();
}

int StreamingRowModel::indexOfId(const QString& id) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == id) return i;
    return -1;
}

QString StreamingRowModel::moreFailure() const {
    if (m_moreFailure.kind == OutcomeKind::None) return {};
    return StreamingFailureText::message(m_moreFailure, m_state->localeName());
}

void StreamingRowModel::setSource(std::unique_ptr<StreamingPageSource> source) {
    m_source = std::move(source);
    // The new generation turns away an answer still on its way. That answer then returns before it
    // could clear the loading flags, so they are cleared here.
    ++m_generation;
    m_loading = false;
    m_readingInPlace = false;
    clear();
}

void StreamingRowModel::setMarks(StreamingRowMarks* marks) {
    if (m_marks == marks) return;
    // The model does not own the marks, so the old ones may live on and would keep refreshing this
    // list if left connected.
    if (m_marks) disconnect(m_marks, nullptr, this, nullptr);
    m_marks = marks;
    if (m_marks) connect(m_marks, &StreamingRowMarks::changed, this, &StreamingRowModel::refreshMarks);
    refreshMarks();
}

void StreamingRowModel::refreshMarks() {
    // On an empty list the last index would be row -1.
    if (m_rows.isEmpty()) return;
    emit dataChanged(index(0), index(int(m_rows.size()) - 1), {MarkRole});
}

void StreamingRowModel::clear() {
    if (!m_rows.isEmpty()) resetRows({});
    m_nextIndex = 0;
    m_nextCursor.clear();
    m_hasMore = false;
    m_moreFailure = Failure{OutcomeKind::None, {}};
    m_state->reset();
    emit pagingChanged();
}

void StreamingRowModel::setFavourite(int row, bool favourite) {
    if (row < 0 || row >= m_rows.size() || m_rows[row].favourite == favourite) return;
    m_rows[row].favourite = favourite;
    emit dataChanged(index(row), index(row), {FavouriteRole});
}

void StreamingRowModel::updateRow(int row, StreamingRow value) {
    if (row < 0 || row >= m_rows.size()) return;
    m_rows[row] = std::move(value);
    emit dataChanged(index(row), index(row));
}

void StreamingRowModel::removeRow(int row) {
    if (row < 0 || row >= m_rows.size()) return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit countChanged();
    // Removing the last row of a loaded list settles the load state with a count of 0; in other
    // phases the state is left alone.
    if (m_rows.isEmpty() && m_state->loaded()) m_state->finish(0);
}

// Matches rows from both ends and edits only the middle. Held A B C D against new A X D gives head
// 1 and tail 1, so the old middle is 2 rows and the new one 1: X overwrites B in place, row 2 is
// removed, and A and D are never touched. A B grown to A B C has no old middle and becomes one
// insert at row 2.
bool StreamingRowModel::keepStandingRows(const QList<StreamingRow>& rows) {
    const int before = int(m_rows.size()), after = int(rows.size()), shorter = qMin(before, after);
    int head = 0;
    while (head < shorter && m_rows.at(head) == rows.at(head)) ++head;
    // The tail may only use what the head left over, so no row counts twice: for A A against A the
    // head takes 1 and the tail stops at 0, leaving one row to remove.
    int tail = 0;
    while (tail < shorter - head && m_rows.at(before - 1 - tail) == rows.at(after - 1 - tail)) ++tail;
    if (head + tail == 0) return false;  // nothing stands: the list starts afresh
    const int oldMiddle = before - head - tail, newMiddle = after - head - tail, kept = qMin(oldMiddle, newMiddle);
    for (int i = 0; i < kept; ++i) m_rows[head + i] = rows.at(head + i);
    if (kept > 0) emit dataChanged(index(head), index(head + kept - 1));
    if (oldMiddle > kept) {
        beginRemoveRows({}, head + kept, head + oldMiddle - 1);
        m_rows.remove(head + kept, oldMiddle - kept);
        endRemoveRows();
    } else if (newMiddle > kept) {
        beginInsertRows({}, head + kept, head + newMiddle - 1);
        for (int i = kept; i < newMiddle; ++i) m_rows.insert(head + i, rows.at(head + i));
        endInsertRows();
    }
    if (before != after) emit countChanged();
    // The load state is settled here, so a caller settles it only when this returned false.
    m_state->finish(after);
    return true;
}

bool StreamingRowModel::setRows(QList<StreamingRow> rows) {
    // True only for a list already settled without a source. A model that has not settled yet goes
    // on even when given no rows, so that finish(0) is still reached.
    const bool whole = !m_source && !m_loading && (m_state->loaded() || m_state->empty());
    if (whole && rows == m_rows) return false;
    // Rows that stand at the head or the tail stay, and so do their delegates: a lane grown by a
    // page, a list of lanes where one lane came or went. Only the rows between change, so the view
    // keeps its place and no row still being built (a lane's cards) is torn down under it.
    if (whole && !m_rows.isEmpty() && !rows.isEmpty() && keepStandingRows(rows)) return true;
    // From here the list is a whole one: without a source reload(), reloadInPlace() and loadMore()
    // do nothing, and the new generation discards a page still in flight.
    m_source.reset();
    ++m_generation;
    m_loading = false;
    m_readingInPlace = false;
    m_replaceOnNext = false;
    m_nextIndex = 0;
    m_nextCursor.clear();
    m_hasMore = false;
    m_moreFailure = Failure{OutcomeKind::None, {}};
    resetRows(std::move(rows));
    m_state->finish(int(m_rows.size()));
    emit pagingChanged();
    return true;
}

void StreamingRowModel::resetRows(QList<StreamingRow> rows) {
    // Compared before the swap, while the old count is still there; 20 rows replaced by 20 others
    // reset the model without a countChanged.
    const bool counted = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (counted) emit countChanged();
}

StreamingRow StreamingRowModel::rowValue(int row) const {
    const StreamingRow* r = rowAt(row);
    return r ? *r : StreamingRow{};
}

bool StreamingRowModel::canFetchMore(const QModelIndex& parent) const {
    // A failed later page stops the view's own asks, which could otherwise repeat the failing
    // fetch; loadMore() clears the failure and tries again.
    return m_viewFetches && !parent.isValid() && m_source && m_hasMore && !m_loading &&
           m_moreFailure.kind == OutcomeKind::None;
}

void StreamingRowModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent)) loadMore();
}

void StreamingRowModel::reload() {
    if (!m_source) return;
    const quint64 generation = ++m_generation;
    m_replaceOnNext = true;
    // The next page stays where it was until the first page lands: after a reload that fails, the
    // list's end asks for it again (its footer's failure is not said twice).
    m_moreFailure = Failure{OutcomeKind::None, {}};
    m_loading = true;
    m_readingInPlace = false;
    m_state->begin();
    emit pagingChanged();
    Async::startDetached(load(0, QString(), generation), "streaming list page");
}

void StreamingRowModel::reloadInPlace() {
    if (!m_source) return;
    // Nothing shown yet (or only a first page on its way): there is no place to keep.
    if (m_rows.isEmpty() || m_replaceOnNext) return reload();
    const quint64 generation = ++m_generation;
    // A next page on its way is overtaken: the pages read again end where it would have.
    const int pages = qMax(1, m_nextIndex);
    // Silent: the rows stay loaded meanwhile, with no spinner over them or below them.
    m_moreFailure = Failure{OutcomeKind::None, {}};
    m_loading = true;
    m_readingInPlace = true;
    emit pagingChanged();
    Async::startDetached(loadInPlace(pages, generation), "streaming list pages again");
}

// Gathers the pages in a local list and changes the rows only after the last one, so a failure
// midway leaves rows, index and cursor as they were. With m_nextIndex at 3 it reads pages 0, 1 and
// 2, each with the cursor the one before returned, and stops sooner when the source has no more.
QCoro::Task<> StreamingRowModel::loadInPlace(int pages, quint64 generation) {
    QPointer<StreamingRowModel> self(this);
    const std::shared_ptr<StreamingPageSource> source = m_source;
    QList<StreamingRow> rows;
    QString cursor;
    bool more = true;
    int read = 0;
    while (read < pages && more) {
        const Outcome<StreamingPage> page = co_await source->fetchPage(read, cursor);
        // Checked after every wait, and `self` first: once the model is gone its members must not
        // be read.
        if (!self || generation != m_generation || source != m_source) co_return;
        if (!page) {
            m_loading = false;
            m_readingInPlace = false;
            if (page.kind() == OutcomeKind::Cancelled) m_state->finish(int(m_rows.size()));
            else m_state->failOver(page.failure(), int(m_rows.size()));
            emit pagingChanged();
            co_return;
        }
        rows.append(page->rows);
        cursor = page->nextCursor;
        more = source->hasMoreAfter(*page, int(rows.size()));
        ++read;
    }
    m_loading = false;
    m_readingInPlace = false;
    // The number of pages really read: a list that shrank from 3 pages to 2 ends at index 2 with
    // nothing more to fetch.
    m_nextIndex = read;
    m_nextCursor = cursor;
    m_hasMore = more;
    if (rows.isEmpty() || !keepStandingRows(rows)) {
        resetRows(std::move(rows));
        m_state->finish(int(m_rows.size()));
    }
    emit pagingChanged();
}

void StreamingRowModel::reloadShowing(QList<StreamingRow> shown) {
    if (!m_source) return;
    // Put in before reload(), because load() looks at whether rows are held to decide if a failed
    // first page keeps the list.
    resetRows(std::move(shown));
    reload();
}

void StreamingRowModel::loadMore() {
    // A recorded failure lets the call through as well, so a footer's Retry works while
    // canFetchMore() still refuses.
    if (!m_source || m_loading || (!m_hasMore && m_moreFailure.kind == OutcomeKind::None)) return;
    m_loading = true;
    m_moreFailure = Failure{OutcomeKind::None, {}};
    emit pagingChanged();
    Async::startDetached(load(m_nextIndex, m_nextCursor, m_generation), "streaming list page");
}

void StreamingRowModel::revisit() {
    const StreamingLoadState::Phase phase = m_state->phase();
    if (phase == StreamingLoadState::Phase::Idle || phase == StreamingLoadState::Phase::Failed) reload();
}

void StreamingRowModel::cancel() {
    if (!m_loading) return;
    // The coroutine itself is not stopped. Its answer will be ignored as stale, so what it would
    // have settled is settled here.
    ++m_generation;
    m_loading = false;
    m_readingInPlace = false;
    settleCancelled(m_replaceOnNext);
}

// Only a first page called begin() on the load state, so only a first page has to take it back: to
// its reset state with no rows, to finished with the rows still shown. A called-off later page
// just announces the paging change.
void StreamingRowModel::settleCancelled(bool first) {
    m_replaceOnNext = false;
    if (first && m_rows.isEmpty()) m_state->reset();
    else if (first) m_state->finish(int(m_rows.size()));
    emit pagingChanged();
}

QCoro::Task<> StreamingRowModel::load(int index, QString cursor, quint64 generation) {
    QPointer<StreamingRowModel> self(this);
    const std::shared_ptr<StreamingPageSource> source = m_source;
    const Outcome<StreamingPage> page = co_await source->fetchPage(index, cursor);
    // A newer load, a new source or the model's end makes this answer stale.
    if (!self || generation != m_generation || source != m_source) co_return;
    m_loading = false;
    // Held in a local because the branches below clear the member while still needing the answer.
    const bool first = m_replaceOnNext;
    // A page its source called off changes nothing: the rows and the next page stay as they were.
    if (!page && page.kind() == OutcomeKind::Cancelled) co_return settleCancelled(first);
    if (!page) {
        if (first && !m_rows.isEmpty() && !m_emptiesOnFailedReload) {
            // The rows, their paging and the view's place stay; the page says the failure as it will.
            m_replaceOnNext = false;
            m_state->failOver(page.failure(), int(m_rows.size()));
        } else if (first || m_rows.isEmpty()) {
            // Either no rows are held or this list is to be emptied on failure, so the load state
            // carries the failure instead of the footer.
            m_replaceOnNext = false;
            if (!m_rows.isEmpty()) resetRows({});
            m_hasMore = false;
            m_state->fail(page.failure());
        } else {
            // The next index and cursor stay untouched, so loadMore() asks for this same page
            // again.
            m_moreFailure = page.failure();
        }
        emit pagingChanged();
        co_return;
    }
    // Settled before the rows land: a view that asks for more as rows arrive must see the new end.
    m_nextIndex = index + 1;
    m_nextCursor = page->nextCursor;
    // The source is told the total with this page included: 40 rows held and 20 landing make 60,
    // while a first page of 20 counts as 20 whatever it replaces.
    const int total = first ? int(page->rows.size()) : int(m_rows.size() + page->rows.size());
    m_hasMore = source->hasMoreAfter(*page, total);
    if (first) {
        m_replaceOnNext = false;
        resetRows(page->rows);
    } else if (!page->rows.isEmpty()) {
        // The last row is inclusive: 20 rows landing after 40 are announced as 40 to 59. m_loading
        // is already false, so a view may start the next page from within endInsertRows().
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page->rows.size()) - 1);
        m_rows.append(page->rows);
        endInsertRows();
        emit countChanged();
    }
    m_state->finish(int(m_rows.size()));
    emit pagingChanged();
    emit pageLoaded(index);
}
#include "moc_streaming_row_model.cpp"
