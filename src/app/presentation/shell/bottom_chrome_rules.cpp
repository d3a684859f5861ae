/*
 * Turns a snapshot of the shell and a few sizes into decisions about the bottom chrome, keeping no
 * state between calls. The tab bar's position t runs from 0, collapsed, to 1, fully shown.
 * Scrolling moves t, the end of a scroll picks one of the two ends, and the drive time follows
 * from the distance left. The size functions turn the mounted state and t into the room pages must
 * leave.
 */
#include "presentation/shell/bottom_chrome_rules.h"
#include <algorithm>
#include <cmath>

QList<int> BottomChromeRules::visibleTabs(bool searchHidden) {
    return searchHidden ? QList<int>{kHome, kDiscover, kDevice, kSettings}
                        : QList<int>{kHome, kDiscover, kDevice, kSearch, kSettings};
}

bool BottomChromeRules::hiddenForDisconnectedDevice(const Situation& s) {
    return s.currentPage == kDevice && !s.networkConnected && !s.dacConnected;
}

bool BottomChromeRules::chromeMounted(const Situation& s) {
    return !hiddenForDisconnectedDevice(s) && !anyPopup(s) && s.behavior != BottomBarBehavior::Hidden;
}

// Narrower than chromeMounted: with MiniPlayerOnly the chrome exists without a tab bar, and
// reservedHeight then counts only the collapsed height.
bool BottomChromeRules::tabBarMounted(const Situation& s) {
    return !hiddenForDisconnectedDevice(s) && !anyPopup(s) &&
           (s.behavior == BottomBarBehavior::Fixed || s.behavior == BottomBarBehavior::HideOnScroll);
}

bool BottomChromeRules::suppressesInlineMiniPlayers(const Situation& s) {
    return !hiddenForDisconnectedDevice(s) && s.behavior != BottomBarBehavior::Hidden;
}

bool BottomChromeRules::shouldShow(const Situation& s) {
    if (hiddenForDisconnectedDevice(s) || anyPopup(s)) return false;
    switch (s.behavior) {
    case BottomBarBehavior::Fixed:
    case BottomBarBehavior::MiniPlayerOnly: return true;
    case BottomBarBehavior::HideOnScroll: return s.scrollVisible;
    case BottomBarBehavior::Hidden: break;
    }
    return false;
}

bool BottomChromeRules::shouldReveal(const Situation& s, double t) {
    if (anyPopup(s)) return false;
    switch (s.behavior) {
    case BottomBarBehavior::Fixed: return t < kSettledAt;
    // A cleared scroll flag is enough, even if t is still near 1 because the hiding drive has only
    // begun.
    case BottomBarBehavior::HideOnScroll: return !s.scrollVisible || t < kSettledAt;
    default: break;
    }
    return false;
}

int BottomChromeRules::driveDurationMs(double t, bool show) {
    const double target = show ? 1.0 : 0.0;
    if (std::abs(t - target) < 0.001) return 0;
    const int full = show ? kShowMs : kHideMs;
    // The time shrinks with the distance but not below kMinDriveMs: showing from 0.5 takes 150 ms,
    // and from 0.9 the computed 30 ms become 90.
    return std::clamp(int(std::lround(full * std::abs(t - target))), kMinDriveMs, full);
}

double BottomChromeRules::tAfterScroll(double t, double delta) {
    // Scrolling towards the end lowers t: 48 px from 1 gives 0.5.
    return std::clamp(t - delta / kScrollPixelsForFullHeight, 0.0, 1.0);
}

bool BottomChromeRules::settleShows(double t, ScrollDirection last) {
    switch (last) {
    case ScrollDirection::Reverse: return t >= 0.72;
    case ScrollDirection::Forward: return t > 0.08;
    case ScrollDirection::Idle: break;
    }
    return t >= 0.45;
}

double BottomChromeRules::reservedHeight(bool chromeMounted, bool tabBarMounted, bool landscape,
                                         double bottomViewPadding) {
    if (!chromeMounted) return 0;
    // In portrait with no view padding this is 10 + 148 = 158 with the tab bar and 10 + 78 = 88
    // without.
    return bottomInset(bottomViewPadding) + (tabBarMounted ? expandedHeight(landscape) : collapsedHeight(landscape));
}

double BottomChromeRules::homeVolumeOverlayHeight(bool chromeMounted, bool tabBarMounted, bool searchHidden) {
    return chromeMounted && tabBarMounted && !searchHidden ? 58 : 0;
}

double BottomChromeRules::overlayBoxHeight(bool landscape, double bottomViewPadding, double homeVolumeOverlay) {
    return bottomInset(bottomViewPadding) + expandedHeight(landscape) + 80 + homeVolumeOverlay;
}

bool BottomChromeRules::reservesSpace(bool landscape, bool chromeMounted, int routeDepth,
                                      BottomBarBehavior::Value behavior) {
    if (!chromeMounted) return false;
    return landscape || (routeDepth > 1 && behavior == BottomBarBehavior::Fixed);
}

BottomChromeRules::Room BottomChromeRules::room(bool reserve, bool landscape, double reserved,
                                                double homeVolumeOverlay, double bottomViewPadding, double s) {
    if (!reserve) return {0, reserved + homeVolumeOverlay};
    if (!landscape) return {reserved, homeVolumeOverlay};
    // Landscape blends by s: at 1 the reserved height is all padding, at 0 the padding is gone and
    // the inset covers the collapsed bar instead.
    return {reserved * s, (bottomInset(bottomViewPadding) + collapsedHeight(true)) * (1 - s) + homeVolumeOverlay * s};
}

double BottomChromeRules::listEndRoom(double contentBottomInset, bool ownBarShown) {
    constexpr double kGap = 16;
    const double chrome = contentBottomInset + kGap;
    // An inset of 40 gives 56, raised to 80 where the page shows its own bar.
    return ownBarShown ? std::max(kOwnBarRoom, chrome) : chrome;
}

double BottomChromeRules::listEndRoomOr(double contentBottomInset, bool ownBarShown, double ownRoom) {
    const double room = listEndRoom(contentBottomInset, ownBarShown);
    return ownBarShown ? std::max(ownRoom, room) : room;
}

QColor BottomChromeRules::surfaceColor(bool dacOnly, bool lightTheme) {
    if (dacOnly) return QColor(0xFF111111);
    return lightTheme ? QColor(0xFFF2F4F7) : QColor(0xFF141414);
}

namespace {
bool chromeSurfaceIsDark(const QColor& surface) {
    // Relative luminance, as a toolkit estimates brightness.
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double l = 0.2126 * channel(surface.redF()) + 0.7152 * channel(surface.greenF()) + 0.0722 * channel(surface.blueF());
    // Holds up to a luminance of about 0.337, so both dark surfaces above get the light tab
    // colours.
    return (l + 0.05) * (l + 0.05) <= 0.15;
}
}  // namespace

QColor BottomChromeRules::activeTabColor(const QColor& surface) {
    return chromeSurfaceIsDark(surface) ? QColor(Qt::white) : QColor(0xFF171719);
}

QColor BottomChromeRules::inactiveTabColor(const QColor& surface) {
    return chromeSurfaceIsDark(surface) ? QColor(0xFF77787D) : QColor(0xFF707277);
}
