/*
 * Feeds a view with rows that a caller has already loaded: one method swaps the whole list, the
 * other patches and extends it.
 */
#include "features/qq_music/presentation/qq_music_list_model.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"

QqMusicListModel::QqMusicListModel(QObject* parent) : PagedListModel(QqMusicListRules::rowFields(), parent) {
    setViewMayFetch(false);
}

void QqMusicListModel::replaceRows(const QList<QVariantMap>& rows) {
    reload();
    applyPage(generation(), 0, rows, false);
}

void QqMusicListModel::mergeRows(const QList<std::pair<int, QVariantMap>>& replaced, const QList<QVariantMap>& appended) {
    for (const auto& [row, map] : replaced) {
        // Positions outside the present rows are skipped; in the others, fields missing from the
        // map keep their shown values.
        if (row < 0 || row >= rowCount()) continue;
        for (auto it = map.cbegin(); it != map.cend(); ++it) setField(row, it.key(), it.value());
    }
    if (!appended.isEmpty()) applyPage(generation(), rowCount(), appended, false);
}
#include "moc_qq_music_list_model.cpp"
