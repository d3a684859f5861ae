/*
 * Applies the rules for sections to the shared list: an unknown id or an entry that must always
 * show is refused, and a request that changes nothing succeeds without a write.
 */
#include "providers/home_sections_provider.h"
#include "my_app.h"
#include <algorithm>

HomeSectionsProvider::HomeSectionsProvider(Storage storage, QObject* parent)
    : HomeLayoutListProvider(std::move(storage), QStringLiteral("[HomeSections] "), HomeLayoutRules::defaultSections(),
                             &HomeLayoutRules::sanitizeSections, parent) {}

HomeSectionsProvider* HomeSectionsProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::homeSectionsProvider);
}

bool HomeSectionsProvider::setVisible(const QString& id, bool visible) {
    const auto it = std::find_if(m_items.cbegin(), m_items.cend(), [&](const auto& e) { return e.id == id; });
    if (it == m_items.cend() || it->alwaysVisible) return false;
    if (it->visible == visible) return true;
    // A copy is edited because m_items must stay as it is when the save fails.
    QList<HomeLayoutEntry> next = m_items;
    next[it - m_items.cbegin()].visible = visible;
    replace(std::move(next));
    return true;
}
#include "moc_home_sections_provider.cpp"
