#pragma once
#include "app_export.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QList>
#include <QObject>
#include <QVariantMap>

// A listing's rows, handed to the view a page at a time: a folder of
// thousands of files never builds thousands of delegates at once.
class APP_EXPORT StorageRowPages : public QObject {
    Q_OBJECT
public:
    StorageRowPages(const QStringList& roles, int pageSize, QObject* parent = nullptr);
    PagedListModel* model() const { return m_model; }
    const QList<QVariantMap>& rows() const { return m_rows; }
    void show(QList<QVariantMap> rows);

private:
    PagedListModel* m_model;
    QList<QVariantMap> m_rows;
};
