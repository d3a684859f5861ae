/*
 * Keeps the whole listing in m_rows and answers each page request of the model with a slice of it.
 */
#include "presentation/screens/storage/storage_row_pages.h"

StorageRowPages::StorageRowPages(const QStringList& roles, int pageSize, QObject* parent)
    : QObject(parent), m_model(new PagedListModel(roles, this)) {
    m_model->setPageSize(pageSize);
    connect(m_model, &PagedListModel::pageRequested, this, [this](int offset, int limit, quint64 generation) {
        const QList<QVariantMap> page = m_rows.mid(offset, limit);
        // Of 250 rows, offset 200 with limit 100 yields 50, so no more follow.
        m_model->applyPage(generation, offset, page, offset + page.size() < m_rows.size());
    });
}

void StorageRowPages::show(QList<QVariantMap> rows) {
    m_rows = std::move(rows);
    m_model->clear();
    m_model->reload();
}
#include "moc_storage_row_pages.cpp"
