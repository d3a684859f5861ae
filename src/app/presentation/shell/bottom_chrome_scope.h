#pragma once
#include "app_export.h"
#include "presentation/shell/main_tab_controller.h"
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qqmlregistration.h>

class QQuickItem;

// What a page inside the shell learns of the bottom chrome: whether the tab
// bar is there, how much room to leave at the bottom, and a way to bring a
// hidden tab bar back. Pages outside the shell get the neutral scope.
// Scrollable pages report their scrolling through it.
class APP_EXPORT BottomChromeScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool suppressInlineMiniPlayers READ suppressInlineMiniPlayers WRITE setSuppressInlineMiniPlayers NOTIFY
                   suppressInlineMiniPlayersChanged)
    Q_PROPERTY(bool showsBottomNavigation READ showsBottomNavigation WRITE setShowsBottomNavigation NOTIFY
                   showsBottomNavigationChanged)
    Q_PROPERTY(double contentBottomInset READ contentBottomInset WRITE setContentBottomInset NOTIFY
                   contentBottomInsetChanged)
    // What a list page leaves below its last row so nothing floats over it.
    Q_PROPERTY(double listEndRoom READ listEndRoom NOTIFY listEndRoomChanged)
    // `listEndRoomOr(ownRoom)` in QML: `listEndRoomFor` handed out as a property, so a
    // binding that calls it follows the room's changes as it follows `listEndRoom`.
    Q_PROPERTY(QJSValue listEndRoomOr READ listEndRoomOr NOTIFY listEndRoomChanged)
    // What a page's content that does not scroll leaves free above the page's
    // foot: the inset, and the gap the volume button stands above the bar with,
    // so the button lies over none of it.
    Q_PROPERTY(double footRoom READ footRoom NOTIFY footRoomChanged)
    // What a list row leaves free at its trailing end, so its heart and more
    // button never lie under the floating volume button.
    Q_PROPERTY(double trailingLane READ trailingLane NOTIFY trailingLaneChanged)
    // The shell's tab state, for the streaming entries; null in the neutral scope.
    Q_PROPERTY(MainTabController* tabs READ tabs WRITE setTabs NOTIFY tabsChanged)

public:
    using QObject::QObject;

    bool suppressInlineMiniPlayers() const { return m_suppress; }
    void setSuppressInlineMiniPlayers(bool suppress);
    bool showsBottomNavigation() const { return m_showsBottomNavigation; }
    void setShowsBottomNavigation(bool shows);
    double contentBottomInset() const { return m_contentBottomInset; }
    void setContentBottomInset(double inset);
    double listEndRoom() const;
    // `listEndRoom` for a page that keeps `ownRoom` for its own now-playing bar
    // where that bar is drawn.
    Q_INVOKABLE double listEndRoomFor(double ownRoom) const;
    QJSValue listEndRoomOr() const;
    double footRoom() const { return m_footRoom; }
    double trailingLane() const { return m_trailingLane; }

    MainTabController* tabs() const { return m_tabs; }
    void setTabs(MainTabController* tabs);

    // Shows the tab that already holds `entry`'s page; false when none does.
    Q_INVOKABLE bool showExistingStreamingEntryOf(const QVariant& entry);
    Q_INVOKABLE int streamingHomeResetVersionOf(const QVariant& entry) const;
    // A service page's back: to the player during its hand-over, else pops `page`'s navigator.
    Q_INVOKABLE void closePlayerStreamingOverlayOrPop(QQuickItem* page);

    // The scope around `item` (an ancestor with a `bottomChromeScope`), or null.
    static BottomChromeScope* find(QQuickItem* item);

    Q_INVOKABLE void revealBottomChrome() { emit revealRequested(); }
    // Scrolling of a page in tab `page` (see MainTabController).
    Q_INVOKABLE void reportUserScroll(int page, int direction) { emit userScrolled(page, direction); }
    Q_INVOKABLE void reportScrollUpdate(int page, double delta, bool outOfRange) {
        emit scrollUpdated(page, delta, outOfRange);
    }
    Q_INVOKABLE void reportScrollEnd(int page) { emit scrollEnded(page); }
    Q_INVOKABLE void reportScrollMetrics(int page, bool canScroll) { emit scrollMetricsChanged(page, canScroll); }

signals:
    void suppressInlineMiniPlayersChanged();
    void showsBottomNavigationChanged();
    void contentBottomInsetChanged();
    void listEndRoomChanged();
    void tabsChanged();
    void trailingLaneChanged();
    void footRoomChanged();
    void revealRequested();
    void userScrolled(int page, int direction);
    void scrollUpdated(int page, double delta, bool outOfRange);
    void scrollEnded(int page);
    void scrollMetricsChanged(int page, bool canScroll);

private:
    bool m_suppress = false;
    bool m_showsBottomNavigation = false;
    double m_contentBottomInset = 0;
    QPointer<MainTabController> m_tabs;
    QMetaObject::Connection m_tabsChanges;
    double m_trailingLane = 0;
    double m_footRoom = 0;
    double m_requestedInset = 0;  // the inset last handed in, applied once no popup holds the page
    // Made once: bindings read it again on every frame of the tab bar's slide.
    mutable QJSValue m_endRoomOr;
    bool heldByPopup() const;
    void updateTrailingLane();
    void updateFootRoom();
};
