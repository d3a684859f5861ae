#pragma once
#include "app_export.h"
#include "presentation/navigation/app_route_chrome.h"
#include "presentation/navigation/app_route_motion.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include <optional>

// The numbers behind page routes: defaults per chrome, durations per motion,
// the push lock window and the player drag's settle maths. Pure.
struct APP_EXPORT AppRouteRules {
    static constexpr int kLockSlackMs = 80;
    static constexpr int kPlayerSettleFullMs = 260;
    static constexpr int kPlayerSettleMinMs = 90;
    static constexpr double kPlayerOpeningRadius = 28.0;

    static AppRouteMotion::Value defaultMotion(AppRouteChrome::Value chrome);
    static BottomBarBehavior::Value defaultBottomBarBehavior(AppRouteChrome::Value chrome);
    static AppRouteMotion::Value effectiveMotion(AppRouteChrome::Value chrome, std::optional<AppRouteMotion::Value> given);
    static BottomBarBehavior::Value effectiveBottomBarBehavior(AppRouteChrome::Value chrome,
                                                              std::optional<BottomBarBehavior::Value> given);
    // What a page's route is to the bottom chrome.
    enum class PageKind {
        Screen,                // one of the app's own screens: its opener says, else the chrome's default
        ServicePage,           // a streaming service's page
        ServicePageHidingBar,  // a service's page whose bar hides while it scrolls (a chart)
        WholeWindowPage,       // a service's page whose design takes the window, the chrome's room too
    };
    // The one rule for a pushed page's bottom bar. A service's page in a tab gets
    // the same bar whoever opens it (the service's own pages, the hub, search or
    // a song sheet alike): its route's word, else the bar kept with the page laid
    // out above it, so none leaves the user without the mini player.
    static BottomBarBehavior::Value bottomBarBehaviorOf(PageKind kind, AppRouteChrome::Value chrome,
                                                       std::optional<BottomBarBehavior::Value> given);
    // Immersive routes go to the root navigator unless the caller says otherwise.
    static bool usesRootNavigator(AppRouteChrome::Value chrome, std::optional<bool> rootNavigator);
    // Opaque unless the given motion is player or the chrome is modal.
    static bool opaque(AppRouteChrome::Value chrome, std::optional<AppRouteMotion::Value> givenMotion);
    // A player page brings its own background.
    static bool wrapsInBackground(std::optional<AppRouteMotion::Value> givenMotion);

    static int forwardMs(AppRouteMotion::Value motion);
    static int reverseMs(AppRouteMotion::Value motion);
    // How long a navigator refuses a second push after one went through.
    static int lockMs(AppRouteMotion::Value motion) { return forwardMs(motion) + kLockSlackMs; }

    // Player drag: the settle target (0 closed, 1 open) and its duration.
    static double settleTarget(bool dismiss, bool isCurrentRoute);
    static int settleDurationMs(double value, double target);
    // The rounded top corners while a player page rises; 0 means unclipped.
    static double openingRadius(double animationValue, bool forward);
};
