#pragma once
#include "app_export.h"
#include "data/services/session/device_endpoint_identity.h"
#include "presentation/shell/bottom_chrome_rules.h"
#include "presentation/shell/tab_route_depth_observer.h"
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <array>
#include <optional>

class QQuickItem;
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class CurrentDeviceSource;

// The five-tab shell's state: the current and built tabs, each tab's page
// depth, popups, bottom-bar behaviour and scroll flag, the bottom chrome's
// expansion t and the room pages leave for it, and the reaction to device
// connection, switch and loss. The view binds to it and runs the motions
// and navigator operations it asks for.
class APP_EXPORT MainTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int initialIndex READ initialIndex WRITE setInitialIndex NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(QVariantList visibleTabs READ visibleTabsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList visitedTabs READ visitedTabsForQml NOTIFY visitedTabsChanged)
    Q_PROPERTY(bool searchHidden READ searchHidden NOTIFY changed)
    Q_PROPERTY(bool dacOnly READ dacOnly NOTIFY changed)
    Q_PROPERTY(bool chromeMounted READ chromeMounted NOTIFY changed)
    Q_PROPERTY(bool tabBarMounted READ tabBarMounted NOTIFY changed)
    // Whether the pages' own mini players stay empty (BottomChromeRules).
    Q_PROPERTY(bool suppressesInlineMiniPlayers READ suppressesInlineMiniPlayers NOTIFY changed)
    Q_PROPERTY(double chromeValue READ chromeValue WRITE setChromeValue NOTIFY changed)
    Q_PROPERTY(double tabBarFraction READ tabBarFraction NOTIFY changed)
    Q_PROPERTY(double miniPlayerBarHeight READ miniPlayerBarHeight NOTIFY changed)
    Q_PROPERTY(double tabBarHeight READ tabBarHeight NOTIFY changed)
    Q_PROPERTY(double collapsedHeight READ collapsedHeight NOTIFY changed)
    Q_PROPERTY(double bottomInset READ bottomInset NOTIFY changed)
    Q_PROPERTY(double homeVolumeOverlayHeight READ homeVolumeOverlayHeight NOTIFY changed)
    Q_PROPERTY(double overlayBoxHeight READ overlayBoxHeight NOTIFY changed)
    Q_PROPERTY(double contentPadding READ contentPadding NOTIFY changed)
    Q_PROPERTY(double contentBottomInset READ contentBottomInset NOTIFY changed)
    Q_PROPERTY(QColor surfaceColor READ surfaceColor NOTIFY changed)
    Q_PROPERTY(QColor activeColor READ activeColor NOTIFY changed)
    Q_PROPERTY(QColor inactiveColor READ inactiveColor NOTIFY changed)
    // Per streaming entry (its index as text), how often a reused home page of
    // that service was told to start over; a new map on each change.
    Q_PROPERTY(QVariantMap streamingHomeResetVersions READ streamingHomeResetVersions NOTIFY streamingChanged)
    // A service page is shown in Discover for the player, which stepped aside.
    Q_PROPERTY(bool playerStreamingOverlayActive READ playerStreamingOverlayActive WRITE setPlayerStreamingOverlayActive
                   NOTIFY streamingChanged)
    // Inputs.
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY changed)
    Q_PROPERTY(bool dacConnected READ dacConnected WRITE setDacConnected NOTIFY changed)
    Q_PROPERTY(int rootPopupCount READ rootPopupCount WRITE setRootPopupCount NOTIFY changed)
    Q_PROPERTY(bool landscape READ landscape WRITE setLandscape NOTIFY changed)
    Q_PROPERTY(double bottomViewPadding READ bottomViewPadding WRITE setBottomViewPadding NOTIFY changed)
    Q_PROPERTY(bool lightTheme READ lightTheme WRITE setLightTheme NOTIFY changed)

public:
    using Direction = BottomChromeRules::ScrollDirection;
    static constexpr int kTabs = 5;

    // On the app's clock, as QML makes it; a test hands its own.
    explicit MainTabController(QObject* parent = nullptr);
    explicit MainTabController(Clock& clock, QObject* parent = nullptr);
    ~MainTabController() override;

    int initialIndex() const { return m_initialIndex; }
    void setInitialIndex(int index);
    int currentIndex() const { return m_current; }
    QList<int> visibleTabs() const { return BottomChromeRules::visibleTabs(searchHidden()); }
    bool visited(int page) const { return page >= 0 && page < kTabs && m_visited[page]; }
    bool searchHidden() const { return dacOnly(); }
    bool dacOnly() const { return BottomChromeRules::dacOnly(m_networkConnected, m_dacConnected); }
    bool networkConnected() const { return m_networkConnected; }
    bool chromeMounted() const { return BottomChromeRules::chromeMounted(situation()); }
    bool tabBarMounted() const { return BottomChromeRules::tabBarMounted(situation()); }
    bool suppressesInlineMiniPlayers() const { return BottomChromeRules::suppressesInlineMiniPlayers(situation()); }
    bool shouldShowChrome() const { return BottomChromeRules::shouldShow(situation()); }
    double chromeValue() const { return m_t; }
    void setChromeValue(double t);
    double tabBarFraction() const { return tabBarMounted() ? m_t : 0; }
    double miniPlayerBarHeight() const { return BottomChromeRules::miniPlayerBarHeight(m_landscape); }
    double tabBarHeight() const { return BottomChromeRules::tabBarHeight(m_landscape); }
    double collapsedHeight() const { return BottomChromeRules::collapsedHeight(m_landscape); }
    double bottomInset() const { return BottomChromeRules::bottomInset(m_bottomViewPadding); }
    double reservedHeight() const;
    double homeVolumeOverlayHeight() const;
    double overlayBoxHeight() const;
    double contentPadding() const { return room().padding; }
    double contentBottomInset() const { return room().contentBottomInset; }
    QColor surfaceColor() const { return BottomChromeRules::surfaceColor(dacOnly(), m_lightTheme); }
    QColor activeColor() const { return BottomChromeRules::activeTabColor(surfaceColor()); }
    QColor inactiveColor() const { return BottomChromeRules::inactiveTabColor(surfaceColor()); }
    int routeDepth(int page) const { return m_routeDepth[page]; }
    int popupDepth(int page) const { return m_popupDepth[page]; }
    bool scrollVisible(int page) const { return m_scrollVisible[page]; }
    int behavior(int page) const { return m_behavior[page]; }

    CurrentDeviceSource* session() const;
    // `owner` is the object whose life bounds the source's (the façade, or the source itself).
    void setSession(CurrentDeviceSource* session, QObject* owner);
    QObject* sessionObject() const;
    // The façade QML hands over, or any object that is a `CurrentDeviceSource` (C++ tests).
    void setSessionObject(QObject* session);
    bool dacConnected() const { return m_dacConnected; }
    void setDacConnected(bool connected);
    int rootPopupCount() const { return m_rootPopups; }
    void setRootPopupCount(int count);
    bool landscape() const { return m_landscape; }
    void setLandscape(bool landscape);
    double bottomViewPadding() const { return m_bottomViewPadding; }
    void setBottomViewPadding(double padding);
    bool lightTheme() const { return m_lightTheme; }
    void setLightTheme(bool light);

    // Tabs.
    Q_INVOKABLE void tabTap(int position);
    Q_INVOKABLE void prepareTab(int position);
    Q_INVOKABLE void showExistingTab(int page);
    // The back key, after the current tab's navigator was asked to pop.
    Q_INVOKABLE void systemBack(bool nestedNavigatorPopped);
    Q_INVOKABLE void revealBottomChrome();
    Q_INVOKABLE bool shouldRevealBottomChrome() const;

    // Streaming service pages. Only Discover hosts them for reuse.
    Q_INVOKABLE void setTabObserver(int page, TabRouteDepthObserver* observer);
    Q_INVOKABLE QVariant tabStreamingEntry(int page) const;
    // The Discover home page of `entry` when Discover shows that service, else null.
    Q_INVOKABLE QObject* existingStreamingHome(const QVariant& entry) const;
    Q_INVOKABLE int existingStreamingEntryTab(const QVariant& entry) const;
    // Switches to the tab already showing `entry`; false when none does.
    Q_INVOKABLE bool showExistingStreamingEntry(const QVariant& entry);
    Q_INVOKABLE void bumpStreamingHomeReset(const QVariant& entry);
    Q_INVOKABLE int streamingHomeResetVersion(const QVariant& entry) const;
    QVariantMap streamingHomeResetVersions() const { return m_streamingHomeResetVersions; }
    bool playerStreamingOverlayActive() const { return m_playerStreamingOverlayActive; }
    void setPlayerStreamingOverlayActive(bool active);
    // Ends the player's hand-over; false when none runs.
    Q_INVOKABLE bool closePlayerStreamingOverlay();
    // The navigator the hand-over shows its service's entry page in, as it stands with that page on top.
    Q_INVOKABLE void notePlayerStreamingOverlayEntry(QQuickItem* navigator);
    // Whether Back on a page of `navigator` pops a page the user opened inside the hand-over
    // (rather than leaving the hand-over from its entry page).
    bool popsInsidePlayerStreamingOverlay(QQuickItem* navigator) const;
    Q_INVOKABLE void ensureVisited(int page);

    // Reports of the tab navigators' observers.
    Q_INVOKABLE void tabRouteDepthChanged(int page, int change);
    Q_INVOKABLE void tabPopupDepthChanged(int page, int change);
    Q_INVOKABLE void tabBottomBarBehaviorChanged(int page, int behavior);
    Q_INVOKABLE void tabPagePopped(int page, bool landedOnFirst);

    // Scrolling inside a tab. `direction`: 0 idle, 1 forward (towards the
    // start), 2 reverse (towards the end); `delta` positive towards the end.
    Q_INVOKABLE void userScroll(int page, int direction);
    Q_INVOKABLE void scrollUpdate(int page, double delta, bool outOfRange);
    Q_INVOKABLE void scrollEnd(int page);
    Q_INVOKABLE void scrollMetrics(int page, bool canScroll);

    // Device state: a ready network player, a DAC, a connect or switch
    // running, and the endpoint in use.
    void deviceStateChanged(bool networkConnected, bool dacConnected, bool transitionInProgress,
                            const std::optional<DeviceEndpointIdentity>& identity);

signals:
    void changed();
    void visitedTabsChanged();
    // Animate t to `target` in `durationMs` (ease-out cubic).
    void chromeDriveRequested(double target, int durationMs);
    void chromeAnimationStopRequested();
    void popTabToRootRequested(int page);
    void popAllTabsToRootRequested();
    // Close everything above the shell on the root navigator.
    void closeRootOverlaysRequested();
    void homeBecameVisible();
    void homeBecameHidden();
    // Discover, Device or Search came into view (after a tap or switch).
    void tabBecameVisible(int page);
    // Another device became current: per-device state is cleared.
    void deviceSwitched();
    void redirectedToDeviceTab();
    void streamingChanged();
    // Pop the hand-over's pass-through route off the root navigator.
    void closePlayerStreamingOverlayRequested();

private:
    QVariantList visibleTabsForQml() const;
    QVariantList visitedTabsForQml() const;
    BottomChromeRules::Situation situation() const;
    BottomChromeRules::Room room() const;
    bool acceptsScroll(int page) const;
    void switchTo(int page, bool resetScrollFlag);
    void drive(bool show, bool animated);
    void setScrollVisible(bool visible);
    void notifyHomeVisible();
    void ensureCurrentTabVisible();
    void readSession();
    void confirmDisconnected();
    void redirectToDeviceTab();
    void handleDeviceSwitched();
    bool anyConnected() const { return m_networkConnected || m_dacConnected; }
    void stopConfirmTimer();

    Clock& m_clock;
    int m_initialIndex = 0;
    int m_current = 0;
    std::array<bool, kTabs> m_visited{true, false, false, false, false};
    std::array<int, kTabs> m_routeDepth{1, 1, 1, 1, 1};
    std::array<int, kTabs> m_popupDepth{};
    std::array<int, kTabs> m_behavior;
    std::array<bool, kTabs> m_scrollVisible{true, true, true, true, true};
    std::array<QList<bool>, kTabs> m_scrollVisibleStack;
    Direction m_lastDirection = Direction::Idle;
    double m_t = 1.0;
    bool m_handlingBack = false;

    CurrentDeviceSource* m_session = nullptr;
    QPointer<QObject> m_sessionGuard;  // the source's owner, while it lives
    QMetaObject::Connection m_sessionConnection;
    bool m_networkConnected = false;
    bool m_dacConnected = false;
    bool m_transitionInProgress = false;
    int m_rootPopups = 0;
    bool m_landscape = false;
    double m_bottomViewPadding = 0;
    bool m_lightTheme = false;

    bool m_wasAnyDeviceConnected = false;
    std::optional<DeviceEndpointIdentity> m_lastIdentity;
    std::optional<DeviceEndpointIdentity> m_identity;
    ClockTimer* m_disconnectConfirm = nullptr;

    std::array<QPointer<TabRouteDepthObserver>, kTabs> m_tabObservers;
    QVariantMap m_streamingHomeResetVersions;
    bool m_playerStreamingOverlayActive = false;
    QPointer<QQuickItem> m_overlayNavigator;
    int m_overlayEntryDepth = 0;
};
