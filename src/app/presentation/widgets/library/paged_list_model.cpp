#include "presentation/widgets/library/paged_list_model.h"
#include "core/async/clock.h"
#include <utility>

PagedListModel::PagedListModel(QStringList fieldNames, QObject* parent)
    : QAbstractListModel(parent), m_fields(std::move(fieldNames)) {
    // One shared map for every released row: its fields read as empty text.
    for (const QString& field : std::as_const(m_fields)) m_placeholder.insert(field, QString());
}

PagedListModel::~PagedListModel() = default;

int PagedListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant PagedListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const QVariantMap& row = m_rows.at(index.row());
    if (role == kRowRole) return row;
    const int field = role - kRowRole - 1;
    if (field >= 0 && field < m_fields.size()) return row.value(m_fields.at(field));
    return {};
}

QHash<int, QByteArray> PagedListModel::roleNames() const {
    QHash<int, QByteArray> names{{kRowRole, "row"}};
    for (int i = 0; i < m_fields.size(); ++i) names.insert(kRowRole + 1 + i, m_fields.at(i).toUtf8());
    return names;
}

bool PagedListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_hasMore && !m_loading;
}

void PagedListModel::fetchMore(const QModelIndex& parent) {
    if (!m_viewMayFetch || !canFetchMore(parent)) return;
    startPage();
}

void PagedListModel::fetchNext() {
    // The view reached the end while released pages were asked again: the next page follows them.
    if (m_loading && !m_refetchOffsets.isEmpty() && m_hasMore) m_nextAfterRefetch = true;
    if (canFetchMore()) startPage();
}

void PagedListModel::reload() {
    ++m_generation;
    m_loadedInGeneration = 0;
    m_loading = false;  // the page in flight belongs to the old generation
    m_refetchOffsets.clear();
    m_nextAfterRefetch = false;
    setHasMore(true);
    startPage();
}

bool PagedListModel::shouldFetchMore(int lastVisibleRow) const {
    return canFetchMore() && int(m_rows.size()) - 1 - lastVisibleRow <= m_prefetchRows;
}

void PagedListModel::fetchMoreIfNeeded(int lastVisibleRow) {
    if (shouldFetchMore(lastVisibleRow)) startPage();
}

QVariantMap PagedListModel::rowAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariantMap{}; }

int PagedListModel::indexOfField(const QString& field, const QVariant& value) const {
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).value(field) == value) return row;
    return -1;
}

void PagedListModel::setField(int row, const QString& field, const QVariant& value) {
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).value(field) == value) return;
    m_rows[row].insert(field, value);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void PagedListModel::startPage() {
    m_removedInFlight = 0;
    setErrorText({});
    setLoading(true);
    requestPage(m_loadedInGeneration, m_pageSize, m_generation);
}

void PagedListModel::requestPage(int offset, int limit, quint64 generation) { emit pageRequested(offset, limit, generation); }

bool PagedListModel::applyPage(quint64 generation, int offset, const QList<QVariantMap>& rows, bool hasMore) {
    if (generation == m_generation && m_refetchOffsets.contains(offset)) return applyRefetch(offset, rows);
    // The page was asked for before rows above it were removed.
    if (m_loading) offset -= m_removedInFlight;
    if (generation != m_generation || offset != m_loadedInGeneration) return false;
    m_removedInFlight = 0;
    const int oldCount = int(m_rows.size());
    // Rows already shown at these positions are replaced in place; the rest is appended.
    const int replaced = qMin(int(rows.size()), qMax(0, oldCount - offset));
    int firstChanged = -1, lastChanged = -1;
    // A page that lands over released rows holds them again.
    bool heldAgain = false;
    for (int page = offset / m_pageSize; !rows.isEmpty() && page <= (offset + int(rows.size()) - 1) / m_pageSize; ++page)
        heldAgain |= m_released.remove(page);
    for (int i = 0; i < replaced; ++i) {
        if (m_rows.at(offset + i) == rows.at(i)) continue;
        m_rows[offset + i] = rows.at(i);
        if (firstChanged < 0) firstChanged = offset + i;
        lastChanged = offset + i;
    }
    if (firstChanged >= 0) emit dataChanged(index(firstChanged), index(lastChanged));
    if (replaced < rows.size()) {
        beginInsertRows({}, offset + replaced, offset + int(rows.size()) - 1);
        m_rows.append(rows.mid(replaced));
        endInsertRows();
    }
    m_loadedInGeneration = offset + int(rows.size());
    // The last page: whatever an older load left beyond it is gone.
    if (!hasMore && m_loadedInGeneration < m_rows.size()) {
        beginRemoveRows({}, m_loadedInGeneration, int(m_rows.size()) - 1);
        m_rows.resize(m_loadedInGeneration);
        endRemoveRows();
        recountReleased();
    }
    if (heldAgain) recountReleased();
    if (m_rows.size() != oldCount) emit countChanged();
    setHasMore(hasMore);
    setLoading(false);
    holdAroundShown();
    return true;
}

bool PagedListModel::applyRefetch(int offset, const QList<QVariantMap>& rows) {
    m_refetchOffsets.remove(offset);
    const int page = offset / m_pageSize;
    const int span = qMin(m_pageSize, int(m_rows.size()) - offset);
    if (m_released.remove(page)) m_releasedRows -= span;
    // The player's list may have changed meanwhile: the page fills what it has.
    const int filled = qMin(span, int(rows.size()));
    for (int i = 0; i < filled; ++i) m_rows[offset + i] = rows.at(i);
    if (span > 0) emit dataChanged(index(offset), index(offset + span - 1));
    // The others asked with it are still on their way.
    if (!m_refetchOffsets.isEmpty()) {
        holdAroundShown();
        return true;
    }
    setLoading(false);
    if (std::exchange(m_nextAfterRefetch, false) && canFetchMore()) {
        startPage();
        return true;
    }
    holdAroundShown();
    return true;
}

void PagedListModel::recountReleased() {
    m_releasedRows = 0;
    for (auto page = m_released.begin(); page != m_released.end();) {
        const int offset = *page * m_pageSize;
        if (offset >= m_rows.size()) {
            page = m_released.erase(page);
            continue;
        }
        m_releasedRows += qMin(m_pageSize, int(m_rows.size()) - offset);
        ++page;
    }
}

void PagedListModel::placeShown(int first, int last) {
    m_shownFirst = qMax(0, first);
    m_shownLast = qMax(m_shownFirst, last);
}

void PagedListModel::showRows(int first, int last) {
    if (m_settle) m_settle->stop();
    placeShown(first, last);
    holdAroundShown();
}

void PagedListModel::passRows(int first, int last) {
    if (!m_settle) return showRows(first, last);
    m_settle->start(m_settleMs);
    placeShown(first, last);
    holdAroundShown();
}

void PagedListModel::setSettleTimer(std::unique_ptr<ClockTimer> timer, qint64 settleMs) {
    m_settle = std::move(timer);
    m_settleMs = qMax<qint64>(0, settleMs);
    if (!m_settle) return;
    m_settle->setSingleShot(true);
    // The view stayed where it passed: that is where it stands now.
    connect(m_settle.get(), &ClockTimer::timeout, this, &PagedListModel::holdAroundShown);
}

void PagedListModel::spanTo(int rows) {
    const int from = int(m_rows.size());
    // The loaded rows end on a page's edge while pages remain; a page in flight lands where it was asked.
    if (m_heldPages <= 0 || !m_hasMore || m_loading || rows <= from || from != m_loadedInGeneration ||
        from % m_pageSize != 0)
        return;
    // The rows now reach the total: nothing is left past them to ask for.
    m_loadedInGeneration = rows;
    beginInsertRows({}, from, rows - 1);
    m_rows.reserve(rows);
    for (int row = from; row < rows; ++row) m_rows.append(m_placeholder);
    for (int page = from / m_pageSize; page * m_pageSize < rows; ++page) m_released.insert(page);
    m_releasedRows += rows - from;
    endInsertRows();
    emit countChanged();
    setHasMore(false);
}

void PagedListModel::holdAroundShown() {
    if (m_heldPages <= 0 || m_rows.isEmpty() || m_shownLast < 0) return;
    const int lastPage = (int(m_rows.size()) - 1) / m_pageSize;
    const int shownFirstPage = qMin(m_shownFirst / m_pageSize, lastPage);
    const int shownLastPage = qMin(m_shownLast / m_pageSize, lastPage);
    // The pages shown, then as many on either side as the window allows.
    const int spare = qMax(0, m_heldPages - (shownLastPage - shownFirstPage + 1));
    int from = shownFirstPage - spare / 2, to = shownLastPage + (spare - spare / 2);
    if (from < 0) to -= from, from = 0;
    if (to > lastPage) from = qMax(0, from - (to - lastPage)), to = lastPage;

    QList<QVariantMap> released;
    for (int page = 0; page <= lastPage; ++page) {
        if ((page >= from && page <= to) || m_released.contains(page)) continue;
        const int offset = page * m_pageSize;
        if (m_refetchOffsets.contains(offset)) continue;
        const int span = qMin(m_pageSize, int(m_rows.size()) - offset);
        for (int i = offset; i < offset + span; ++i) {
            released << m_rows.at(i);
            m_rows[i] = m_placeholder;
        }
        m_released.insert(page);
        m_releasedRows += span;
        emit dataChanged(index(offset), index(offset + span - 1));
    }
    if (!released.isEmpty()) emit rowsReleased(released);
    // The released pages in view are asked again all at once; once they are
    // in, the one above and the one below them, where the scroll goes next.
    // None past the last row, none while the next page is on its way, and none where the view
    // only passes: a jump's pages go first, and the ones it flew over never go.
    if ((m_loading && m_refetchOffsets.isEmpty()) || (m_settle && m_settle->isActive())) return;
    const auto ask = [&](const QList<int>& pages) {
        bool pending = false;
        for (int page : pages) {
            if (page < from || page > to) continue;
            const int offset = page * m_pageSize;
            pending |= m_refetchOffsets.contains(offset);
            if (!m_released.contains(page) || m_refetchOffsets.contains(offset)) continue;
            m_refetchOffsets.insert(offset);
            pending = true;
            setLoading(true);
            requestPage(offset, m_pageSize, m_generation);
        }
        return pending;
    };
    QList<int> inView;
    for (int page = shownFirstPage; page <= shownLastPage; ++page) inView << page;
    if (!ask(inView)) ask({shownFirstPage - 1, shownLastPage + 1});
}

bool PagedListModel::failPage(quint64 generation, const QString& message) {
    if (generation != m_generation) return false;
    m_refetchOffsets.clear();
    m_nextAfterRefetch = false;
    setLoading(false);
    setErrorText(message);
    return true;
}

void PagedListModel::prependRows(const QList<QVariantMap>& rows) {
    if (rows.isEmpty() || m_loading) return;
    beginInsertRows({}, 0, int(rows.size()) - 1);
    m_rows = rows + m_rows;
    m_loadedInGeneration += int(rows.size());
    endInsertRows();
    emit countChanged();
}

void PagedListModel::removeRowAt(int row) {
    if (row < 0 || row >= m_loadedInGeneration || row >= m_rows.size()) return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    --m_loadedInGeneration;
    if (m_loading) ++m_removedInFlight;
    recountReleased();
    emit countChanged();
}

void PagedListModel::clear() {
    ++m_generation;
    m_loadedInGeneration = 0;
    m_refetchOffsets.clear();
    m_nextAfterRefetch = false;
    m_released.clear();
    m_releasedRows = 0;
    if (!m_rows.isEmpty()) {
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
        emit countChanged();
    }
    setLoading(false);
    setHasMore(true);
    setErrorText({});
}

void PagedListModel::setLoading(bool loading) {
    if (m_loading == loading) return;
    m_loading = loading;
    emit loadingChanged();
}

void PagedListModel::setHasMore(bool hasMore) {
    if (m_hasMore == hasMore) return;
    m_hasMore = hasMore;
    emit hasMoreChanged();
}

void PagedListModel::setErrorText(const QString& text) {
    if (m_errorText == text) return;
    m_errorText = text;
    emit errorTextChanged();
}
#include "moc_paged_list_model.cpp"
