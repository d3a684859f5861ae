/*
 * Keeps the chosen source numbers in a set apart from the offered tiles and joins the two on each
 * read, so toggling edits the set alone and tilesChanged makes the page read again.
 */
#include "presentation/screens/search/search_source_filter_controller.h"
#include <QVariantMap>

SearchSourceFilterController::SearchSourceFilterController(QObject* parent) : QObject(parent) {}

// No equality check here: giving the same set again throws away the toggles made since.
void SearchSourceFilterController::setInitialSources(const QVariantList& sources) {
    m_initial = sources;
    m_selected.clear();
    for (const QVariant& v : sources) m_selected.insert(v.toInt());
    emit initialSourcesChanged();
    emit tilesChanged();
}

void SearchSourceFilterController::setSources(const QVariantList& sources) {
    if (m_sources == sources) return;
    m_sources = sources;
    emit tilesChanged();
}

QVariantList SearchSourceFilterController::tiles() const {
    QVariantList tiles;
    for (const QVariant& source : m_sources) {
        QVariantMap tile = source.toMap();
        tile.insert("selected", m_selected.contains(tile.value("value").toInt()));
        tiles.append(tile);
    }
    return tiles;
}

void SearchSourceFilterController::toggle(int source) {
    bool offered = false;
    for (const QVariant& tile : m_sources) offered = offered || tile.toMap().value("value").toInt() == source;
    if (!offered) return;
    if (m_selected.contains(source))
        m_selected.remove(source);
    else
        m_selected.insert(source);
    emit tilesChanged();
}

bool SearchSourceFilterController::isSelected(int source) const { return m_selected.contains(source); }

// Walks the offered sources, not the set, which has no order. With 1, 2, 3 offered and 3, 1, 9
// chosen the answer is 1, 3: an initial number that isn't offered drops out.
QVariantList SearchSourceFilterController::confirmed() const {
    QVariantList chosen;
    for (const QVariant& tile : m_sources) {
        const int value = tile.toMap().value("value").toInt();
        if (m_selected.contains(value)) chosen.append(value);
    }
    return chosen;
}
#include "moc_search_source_filter_controller.cpp"
