#include "presentation/screens/search/search_source_filter_controller.h"
#include <QVariantMap>

SearchSourceFilterController::SearchSourceFilterController(QObject* parent) : QObject(parent) {}

void SearchSourceFilterController::setInitialSources(const QVariantList& sources) {
    m_initial = sources;
    m_selected.clear();
    for (const QVariant& v : sources) m_selected.insert(v.toInt());
    emit initialSourcesChanged();
    emit tilesChanged();
}

void SearchSourceFilterController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit tilesChanged();
}

QVariantList SearchSourceFilterController::tiles() const {
    QVariantList tiles;
    for (SearchMusicSource source : SearchMusicSourceRules::all()) {
        const int value = int(source);
        tiles.append(QVariantMap{{"value", value},
                                 {"label", SearchMusicSourceRules::fixedLabel(source, m_localeName)},
                                 {"icon", SearchMusicSourceRules::iconName(source)},
                                 {"selected", m_selected.contains(value)}});
    }
    return tiles;
}

void SearchSourceFilterController::toggle(int source) {
    if (source < int(SearchMusicSource::Local) || source > int(SearchMusicSource::Spotify)) return;
    if (m_selected.contains(source))
        m_selected.remove(source);
    else
        m_selected.insert(source);
    emit tilesChanged();
}

bool SearchSourceFilterController::isSelected(int source) const { return m_selected.contains(source); }

QVariantList SearchSourceFilterController::confirmed() const {
    QVariantList chosen;
    for (SearchMusicSource source : SearchMusicSourceRules::all())
        if (m_selected.contains(int(source))) chosen.append(int(source));
    return chosen;
}
