#include "presentation/screens/music/queue/play_queue_list_model.h"
#include "presentation/screens/music/queue/play_queue_source.h"

PlayQueueListModel::PlayQueueListModel(QObject* parent)
    : PagedListModel({QStringLiteral("key"), QStringLiteral("label"), QStringLiteral("title"), QStringLiteral("artist"),
                      QStringLiteral("playing"), QStringLiteral("serviceIcon")}, parent) {}

QVariantMap PlayQueueListModel::row(const PlayQueueWindow& window, int position) const {
    const CurrentPlaylistItem& item = window.items().at(position);
    const QString title = item.displayTitle();
    // Entries of one title from two services read apart by their service's picture.
    const QString service = PlayQueueWindow::controlSource(window.playbackHooks(), item);
    return {{QStringLiteral("key"), PlayQueueWindow::stableKey(window.playbackHooks(), item)},
            {QStringLiteral("label"), window.indexLabel(position)},
            {QStringLiteral("title"), title},
            // Empty when unknown: the sheet shows the catalogue's text in the user's language.
            {QStringLiteral("artist"), item.artist},
            {QStringLiteral("playing"), item.isCurrentPlaying == 1},
            {QStringLiteral("serviceIcon"), m_icons && !service.isEmpty() ? m_icons->serviceIcon(service) : QString()}};
}

void PlayQueueListModel::show(const PlayQueueWindow& window, int unchangedRows) {
    if (window.isEmpty()) {
        clear();
        return;
    }
    const int from = unchangedRows >= 0 && unchangedRows == rowCount() && unchangedRows <= window.size() ? unchangedRows : 0;
    if (from == 0) reload();  // a new generation whose first page is the whole window
    QList<QVariantMap> rows;
    rows.reserve(window.size() - from);
    for (int i = from; i < window.size(); ++i) rows << row(window, i);
    applyPage(generation(), from, rows, from > 0);
}
#include "moc_play_queue_list_model.cpp"
