#include "features/qq_music/presentation/qq_music_paged_list.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include <QPointer>

QqMusicRowsModel::QqMusicRowsModel(QObject* parent) : PagedListModel(QqMusicListingRules::rowFields(), parent) {
    setViewMayFetch(false);  // the owner decides when a next page is asked for
}

void QqMusicRowsModel::replaceAll(const QList<QVariantMap>& rows) {
    reload();
    applyPage(generation(), 0, rows, false);
}

void QqMusicRowsModel::append(const QList<QVariantMap>& rows) { applyPage(generation(), rowCount(), rows, false); }

void QqMusicRowsModel::replaceRow(int row, const QVariantMap& values) {
    for (auto it = values.cbegin(); it != values.cend(); ++it) setField(row, it.key(), it.value());
}

QqMusicPagedList::QqMusicPagedList(Loader loader, QqMusicListingRules::ItemKey key, QObject* parent)
    : QObject(parent), m_loader(std::move(loader)), m_key(std::move(key)), m_model(new QqMusicRowsModel(this)) {}

PagedListModel* QqMusicPagedList::model() const { return m_model; }

QString QqMusicPagedList::view() const {
    if (m_page && !m_page->items.isEmpty()) return QStringLiteral("items");
    if (!m_page && m_loading) return QStringLiteral("loading");
    if (!m_page && !m_error.isEmpty()) return QStringLiteral("error");
    if (!m_page) return QStringLiteral("loading");
    return QStringLiteral("empty");
}

int QqMusicPagedList::count() const {
    if (!m_page) return 0;
    return int(qMax<qint64>(m_page->items.size(), m_page->totalCount));
}

QqMusicItem QqMusicPagedList::itemAt(int row) const {
    return m_page && row >= 0 && row < m_page->items.size() ? m_page->items.at(row) : QqMusicItem{};
}

void QqMusicPagedList::load() {
    if (m_loading) return;
    const quint64 generation = ++m_generation;
    m_error.clear();
    m_loading = true;
    emit stateChanged();
    Async::startDetached(run(false, 0, {}, generation), "qq listing page");
}

void QqMusicPagedList::loadMore() {
    if (m_loading || m_loadingMore || !m_page || !m_page->hasMore || m_paging == Paging::onePage) return;
    if (m_paging == Paging::byCursor && m_page->cursor.trimmed().isEmpty()) return;
    const quint64 generation = ++m_generation;
    m_error.clear();
    m_loadingMore = true;
    emit stateChanged();
    const int next = m_page->nextPage.value_or(m_page->page + 1);
    Async::startDetached(run(true, next, m_page->cursor, generation), "qq listing next page");
}

QCoro::Task<> QqMusicPagedList::run(bool more, int page, QString cursor, quint64 generation) {
    QPointer<QqMusicPagedList> self(this);
    const Outcome<Reply> answer = co_await m_loader(page, std::move(cursor));
    if (!self || generation != m_generation) co_return;
    const int previous = m_page ? int(m_page->items.size()) : 0;
    QList<qsizetype> replaced;
    const bool merged = more && m_page;
    if (answer.ok()) {
        QqMusicSearchPageData next = answer.value().page;
        if (merged) {
            QList<QqMusicItem> items = std::move(m_page->items);
            QqMusicListingRules::mergeInto(items, m_index, next.items, m_key, &replaced);
            next.items = std::move(items);
            if (m_merged == MergedPaging::replyWithoutCursor) next.cursor.clear();
            if (m_merged == MergedPaging::countMerged) {
                next.cursor.clear();
                next.totalCount = next.items.size();
            }
        }
        m_page = std::move(next);
        if (!merged) reindex();
        if (answer.value().accepted) answer.value().accepted(more);
    } else {
        m_error = answer.message();
        qCInfo(lcUi).noquote() << QStringLiteral("[QqMusicListing] load failed: ") + m_error;
    }
    m_loading = false;
    m_loadingMore = false;
    if (answer.ok()) show(merged ? previous : -1, replaced);
    emit stateChanged();
    if (answer.ok()) emit loaded(more);
    emit finished();
}

void QqMusicPagedList::show(int appendedFrom, const QList<qsizetype>& replaced) {
    const QList<QqMusicItem>& items = m_page->items;
    QList<QVariantMap> rows;
    rows.reserve(items.size() - qMax(0, appendedFrom));
    for (qsizetype i = qMax(0, appendedFrom); i < items.size(); ++i) rows.append(QqMusicListingRules::rowOf(items.at(i)));
    if (appendedFrom < 0) return m_model->replaceAll(rows);
    // A next page: repeated songs change in place, new ones follow.
    for (qsizetype at : replaced) m_model->replaceRow(int(at), QqMusicListingRules::rowOf(items.at(at)));
    m_model->append(rows);
}

void QqMusicPagedList::reindex() {
    m_index.clear();
    if (!m_page) return;
    m_index.reserve(m_page->items.size());
    // A first page that repeats a key keeps both rows; a next page replaces the first.
    for (qsizetype i = m_page->items.size() - 1; i >= 0; --i) m_index.insert(m_key(m_page->items.at(i)), i);
}

void QqMusicPagedList::removeKey(const QString& key) {
    if (!m_page) return;
    bool removed = false;
    for (qsizetype i = m_page->items.size() - 1; i >= 0; --i) {
        if (m_key(m_page->items.at(i)) != key) continue;
        m_page->items.removeAt(i);
        m_model->removeRowAt(int(i));
        removed = true;
    }
    if (!removed) return;
    reindex();
    m_page->totalCount = qMax<qint64>(0, m_page->totalCount - 1);
    emit stateChanged();
}
#include "moc_qq_music_paged_list.cpp"
