/*
 * Keeps an ordered list of home layout entries in memory and puts each later change through
 * storage before showing it. A change reaches replace() as a complete new list, which is saved
 * first and taken over once the save succeeds, so memory does not run ahead of the store. Both
 * outcomes emit changed(), which makes QML read the lists again.
 */
#include "providers/home_layout_list_provider.h"
#include "core/log/log_categories.h"

HomeLayoutListProvider::HomeLayoutListProvider(Storage storage, QString tag, QList<HomeLayoutEntry> defaults,
                                               std::function<QList<HomeLayoutEntry>(const QStringList&)> sanitize,
                                               QObject* parent)
    : QObject(parent), m_items(std::move(defaults)), m_storage(std::move(storage)), m_tag(std::move(tag)),
      m_sanitize(std::move(sanitize)) {}

QVariantList HomeLayoutListProvider::itemsForQml() const {
    QVariantList out;
    for (const HomeLayoutEntry& e : m_items)
        out << QVariantMap{{"id", e.id}, {"visible", e.visible}, {"alwaysVisible", e.alwaysVisible}};
    return out;
}

QStringList HomeLayoutListProvider::visibleIds() const {
    QStringList out;
    for (const HomeLayoutEntry& e : m_items)
        if (e.visible) out << e.id;
    return out;
}

void HomeLayoutListProvider::initialize() {
    if (m_initialized) return;
    // Set before the load, so a second call cannot replace the user's later changes with a fresh
    // read.
    m_initialized = true;
    // The cleaned list is written back only with the next change the user makes.
    m_items = m_sanitize(m_storage.load ? m_storage.load() : QStringList());
    emit changed();
}

void HomeLayoutListProvider::reorder(int from, int to) {
    if (auto moved = HomeLayoutRules::reordered(m_items, from, to)) replace(std::move(*moved));
}

void HomeLayoutListProvider::replace(QList<HomeLayoutEntry> items) {
    // Without a save function the new list is taken in memory alone.
    if (m_storage.save && !m_storage.save(HomeLayoutRules::toStorage(items))) {
        qCDebug(lcApp).noquote() << m_tag + QStringLiteral("Failed to save config");
        // A moved row goes back where the stored list has it.
        emit changed();
        return;
    }
    m_items = std::move(items);
    emit changed();
}
#include "moc_home_layout_list_provider.cpp"
