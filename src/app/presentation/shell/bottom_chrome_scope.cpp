#include "presentation/shell/bottom_chrome_scope.h"
#include <QQuickItem>
#include <cmath>

void BottomChromeScope::setSuppressInlineMiniPlayers(bool suppress) {
    if (suppress == m_suppress) return;
    m_suppress = suppress;
    emit suppressInlineMiniPlayersChanged();
}

void BottomChromeScope::setShowsBottomNavigation(bool shows) {
    if (shows == m_showsBottomNavigation) return;
    m_showsBottomNavigation = shows;
    emit showsBottomNavigationChanged();
}

void BottomChromeScope::setContentBottomInset(double inset) {
    // A NaN never equals itself, so it always counts as a change.
    if (inset == m_contentBottomInset && !std::isnan(inset)) return;
    m_contentBottomInset = inset;
    emit contentBottomInsetChanged();
}

BottomChromeScope* BottomChromeScope::find(QQuickItem* item) {
    for (QQuickItem* it = item; it; it = it->parentItem())
        if (auto* scope = qobject_cast<BottomChromeScope*>(it->property("bottomChromeScope").value<QObject*>()))
            return scope;
    return nullptr;
}
