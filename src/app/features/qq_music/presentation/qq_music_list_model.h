#pragma once
#include "app_export.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QList>
#include <utility>

// The rows of a QQ Music detail or listing page. Its controller loads and
// merges the pages (by cursor or number, keyed); the model only shows the
// outcome, replacing rows in place and appending, so the view keeps its place.
class APP_EXPORT QqMusicListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a QQ Music page's controller")

public:
    explicit QqMusicListModel(QObject* parent = nullptr);

    // The rows of a fresh first page, in place of those shown.
    void replaceRows(const QList<QVariantMap>& rows);
    // A further page: rows at these positions take their newer maps, the new ones follow.
    void mergeRows(const QList<std::pair<int, QVariantMap>>& replaced, const QList<QVariantMap>& appended);

protected:
    void requestPage(int, int, quint64) override {}
};
