#pragma once
#include "app_export.h"
#include "domain/playback/play_queue_window.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QPointer>

class PlayQueueSource;

// The rows of the queue sheet over the shared paged list. The sheet's
// controller loads the device's pages and merges them into its window; the
// model shows that window: appended pages as inserts, any other change as one
// position-by-position merge, so the view keeps its delegates.
class APP_EXPORT PlayQueueListModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the queue sheet's controller owns it")
public:
    explicit PlayQueueListModel(QObject* parent = nullptr);

    // Where a streaming entry's small service picture comes from; none: no picture.
    void useIcons(const PlayQueueSource* source) { m_icons = source; }
    // Shows `window`, whose first `unchangedRows` rows are already shown as they are.
    void show(const PlayQueueWindow& window, int unchangedRows);
    QVariantMap row(const PlayQueueWindow& window, int position) const;

protected:
    // The controller decides when a page loads; the view's requests end here.
    void requestPage(int, int, quint64) override {}

private:
    QPointer<const PlayQueueSource> m_icons;
};
