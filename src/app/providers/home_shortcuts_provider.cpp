/*
 * Applies the rules for shortcuts to the shared list: hiding the last visible entry is refused,
 * and an accepted change goes through replace() as an edited copy.
 */
#include "providers/home_shortcuts_provider.h"
#include "my_app.h"
#include <algorithm>

HomeShortcutsProvider::HomeShortcutsProvider(Storage storage, QObject* parent)
    : HomeLayoutListProvider(std::move(storage), QStringLiteral("[HomeShortcuts] "), HomeLayoutRules::defaultShortcuts(),
                             &HomeLayoutRules::sanitizeShortcuts, parent) {}

HomeShortcutsProvider* HomeShortcutsProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::homeShortcutsProvider);
}

bool HomeShortcutsProvider::setVisible(const QString& id, bool visible) {
    const auto it = std::find_if(m_items.cbegin(), m_items.cend(), [&](const auto& e) { return e.id == id; });
    // An unknown id counts as nothing to do and gives true, where the sections refuse it.
    if (it == m_items.cend() || it->visible == visible) return true;
    // The last visible shortcut stays.
    if (!visible && visibleIds().size() == 1) return false;
    QList<HomeLayoutEntry> next = m_items;
    next[it - m_items.cbegin()].visible = visible;
    replace(std::move(next));
    // True says the rules allowed the change, not that it was stored.
    return true;
}
#include "moc_home_shortcuts_provider.cpp"
