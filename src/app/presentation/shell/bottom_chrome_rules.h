#pragma once
#include "app_export.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include <QColor>
#include <QList>

// The bottom chrome's decisions: when it and its tab bar exist, where the
// tab bar should go, how long a drive takes, how scrolling moves it and how
// much room pages leave for it. Pure.
struct APP_EXPORT BottomChromeRules {
    enum class ScrollDirection { Idle, Forward, Reverse };

    static constexpr int kHome = 0, kDiscover = 1, kDevice = 2, kSearch = 3, kSettings = 4;
    static constexpr int kShowMs = 300;
    static constexpr int kHideMs = 280;
    static constexpr int kMinDriveMs = 90;
    static constexpr double kScrollPixelsForFullHeight = 96;
    static constexpr double kHandleStrip = 14;
    static constexpr double kSettledAt = 0.98;

    // What the chrome sees of the shell at one moment.
    struct Situation {
        int currentPage = kHome;
        bool networkConnected = false;
        bool dacConnected = false;
        int rootPopups = 0;
        int tabPopups = 0;
        BottomBarBehavior::Value behavior = BottomBarBehavior::HideOnScroll;
        bool scrollVisible = true;
    };

    static bool dacOnly(bool networkConnected, bool dacConnected) { return dacConnected && !networkConnected; }
    static QList<int> visibleTabs(bool searchHidden);

    // Rule 1: the Device tab with nothing connected.
    static bool hiddenForDisconnectedDevice(const Situation& s);
    // Rule 2.
    static bool anyPopup(const Situation& s) { return s.rootPopups >= 1 || s.tabPopups >= 1; }
    // Rule 3.
    static bool chromeMounted(const Situation& s);
    // Rule 4.
    static bool tabBarMounted(const Situation& s);
    // Whether the mini players pages place at their bottom stay empty: only
    // while the shell's own one is there for the page. A popup takes the chrome
    // only while it is open, and a page's bar must not jump in under it.
    static bool suppressesInlineMiniPlayers(const Situation& s);
    // Rule 5: where t should be.
    static bool shouldShow(const Situation& s);
    // Rule 6: whether the back key has something to reveal.
    static bool shouldReveal(const Situation& s, double t);

    // Drive duration for t → target; 0 when nothing is to be done.
    static int driveDurationMs(double t, bool show);
    // t after a scroll update of `delta` pixels (positive towards the end).
    static double tAfterScroll(double t, double delta);
    static bool settleShows(double t, ScrollDirection last);

    // Sizes.
    static double miniPlayerBarHeight(bool landscape) { return landscape ? 52 : 64; }
    static double tabBarHeight(bool landscape) { return landscape ? 54 : 70; }
    static double collapsedHeight(bool landscape) { return miniPlayerBarHeight(landscape) + kHandleStrip; }
    static double expandedHeight(bool landscape) { return collapsedHeight(landscape) + tabBarHeight(landscape); }
    static double bottomInset(double bottomViewPadding) { return bottomViewPadding + 10; }
    static double reservedHeight(bool chromeMounted, bool tabBarMounted, bool landscape, double bottomViewPadding);
    static double homeVolumeOverlayHeight(bool chromeMounted, bool tabBarMounted, bool searchHidden);
    static double overlayBoxHeight(bool landscape, double bottomViewPadding, double homeVolumeOverlay);

    // Room for content: padding under the tab stack and the inset pages add.
    struct Room {
        double padding = 0;
        double contentBottomInset = 0;
    };
    static bool reservesSpace(bool landscape, bool chromeMounted, int routeDepth, BottomBarBehavior::Value behavior);
    // `s`: t while the tab bar is mounted, else 0.
    static Room room(bool reserve, bool landscape, double reserved, double homeVolumeOverlay, double bottomViewPadding,
                     double s);
    // Room a list leaves under its last row: what the shell floats over the
    // page's end (`contentBottomInset`: the mini player, the tab bar, the volume
    // button) and a gap. Only where the page draws its own now-playing bar
    // (outside the shell, or while the chrome steps away) is it never less than
    // that bar needs: inside the shell the bar gives way to the chrome, and a
    // low view spared for it would show no row at its end.
    static constexpr double kOwnBarRoom = 80;
    static double listEndRoom(double contentBottomInset, bool ownBarShown);
    // The same for a page that sizes the room for its own bar itself: that
    // room where its bar is drawn, and only the shell's where the bar gives way.
    static double listEndRoomOr(double contentBottomInset, bool ownBarShown, double ownRoom);
    // The width a list row keeps free at its trailing end while the collapsed
    // volume button floats there (its margin, its width and a gap); none without it.
    static double trailingLane(double homeVolumeOverlay) { return homeVolumeOverlay > 0 ? 14 + 52 + 8 : 0; }

    // Colours.
    static QColor surfaceColor(bool dacOnly, bool lightTheme);
    static QColor activeTabColor(const QColor& surface);
    static QColor inactiveTabColor(const QColor& surface);
};
