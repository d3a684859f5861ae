/*
 * Turns a route's chrome and the caller's optional overrides into definite choices: transition,
 * bottom bar, navigator, opacity and durations. No function keeps state, so they can be called in
 * any order. Where an override is empty, the chrome decides. The settle and radius functions at
 * the end serve the player drag, on a scale where 1 is open and 0 is closed.
 */
#include "presentation/navigation/app_route_rules.h"
#include <QtGlobal>
#include <algorithm>
#include <cmath>

AppRouteMotion::Value AppRouteRules::defaultMotion(AppRouteChrome::Value chrome) {
    switch (chrome) {
    case AppRouteChrome::Immersive: return AppRouteMotion::Fullscreen;
    case AppRouteChrome::Modal: return AppRouteMotion::Modal;
    case AppRouteChrome::Standard: break;
    }
    // Standard chrome breaks out to here, and so would an integer cast to a value outside the
    // enum.
    return AppRouteMotion::Standard;
}

BottomBarBehavior::Value AppRouteRules::defaultBottomBarBehavior(AppRouteChrome::Value chrome) {
    return chrome == AppRouteChrome::Standard ? BottomBarBehavior::Fixed : BottomBarBehavior::Hidden;
}

AppRouteMotion::Value AppRouteRules::effectiveMotion(AppRouteChrome::Value chrome,
                                                     std::optional<AppRouteMotion::Value> given) {
    return given.value_or(defaultMotion(chrome));
}

BottomBarBehavior::Value AppRouteRules::effectiveBottomBarBehavior(AppRouteChrome::Value chrome,
                                                                   std::optional<BottomBarBehavior::Value> given) {
    return given.value_or(defaultBottomBarBehavior(chrome));
}

BottomBarBehavior::Value AppRouteRules::bottomBarBehaviorOf(PageKind kind, AppRouteChrome::Value chrome,
                                                            std::optional<BottomBarBehavior::Value> given) {
    // Over the whole shell or as a modal there is no tab chrome to keep.
    if (kind == PageKind::Screen || chrome != AppRouteChrome::Standard) return effectiveBottomBarBehavior(chrome, given);
    // Only a service's page in Standard chrome gets this far, and from here `given` is not read: a
    // ServicePage pushed with Hidden still ends up Fixed.
    switch (kind) {
    case PageKind::ServicePageHidingBar: return BottomBarBehavior::HideOnScroll;
    case PageKind::WholeWindowPage: return BottomBarBehavior::Hidden;
    case PageKind::Screen:
    case PageKind::ServicePage: break;
    }
    return BottomBarBehavior::Fixed;
}

bool AppRouteRules::usesRootNavigator(AppRouteChrome::Value chrome, std::optional<bool> rootNavigator) {
    return rootNavigator.value_or(chrome == AppRouteChrome::Immersive);
}

bool AppRouteRules::opaque(AppRouteChrome::Value chrome, std::optional<AppRouteMotion::Value> givenMotion) {
    // An empty optional is unequal to every value, so only an explicitly given Player counts here.
    // The motion is not resolved through effectiveMotion first.
    return givenMotion != AppRouteMotion::Player && chrome != AppRouteChrome::Modal;
}

bool AppRouteRules::wrapsInBackground(std::optional<AppRouteMotion::Value> givenMotion) {
    return givenMotion != AppRouteMotion::Player;
}

int AppRouteRules::forwardMs(AppRouteMotion::Value motion) {
    switch (motion) {
    case AppRouteMotion::Standard: return 220;
    case AppRouteMotion::Fade: return 180;
    case AppRouteMotion::Modal:
    case AppRouteMotion::Fullscreen: return 260;
    case AppRouteMotion::Player: return 530;
    case AppRouteMotion::None: return 0;
    }
    return 0;
}

int AppRouteRules::reverseMs(AppRouteMotion::Value motion) {
    switch (motion) {
    case AppRouteMotion::Standard: return 190;
    case AppRouteMotion::Fade: return 160;
    case AppRouteMotion::Modal:
    case AppRouteMotion::Fullscreen: return 220;
    case AppRouteMotion::Player: return 260;
    case AppRouteMotion::None: return 0;
    }
    return 0;
}

double AppRouteRules::settleTarget(bool dismiss, bool isCurrentRoute) {
    // A route no longer on top springs back rather than popping someone else's page.
    return dismiss && isCurrentRoute ? 0.0 : 1.0;
}

int AppRouteRules::settleDurationMs(double value, double target) {
    // The time is in proportion to the distance left: from 0.4 to 0 it is 0.4 * 260 = 104 ms. From
    // 0.1 it would be 26 ms, which the lower bound lifts to 90.
    const double ms = std::clamp(std::abs(value - target) * kPlayerSettleFullMs, double(kPlayerSettleMinMs),
                                 double(kPlayerSettleFullMs));
    return int(std::lround(ms));
}

double AppRouteRules::openingRadius(double animationValue, bool forward) {
    if (!forward) return 0.0;
    // The radius stays full up to 0.9 and shrinks over the last tenth: at 0.95, t is 0.5 and the
    // radius 14.
    const double t = std::clamp((animationValue - 0.9) / 0.1, 0.0, 1.0);
    const double radius = (1.0 - t) * kPlayerOpeningRadius;
    // A rounding remainder near the end becomes an exact 0, the value that means unclipped.
    return radius > 0.01 ? radius : 0.0;
}
