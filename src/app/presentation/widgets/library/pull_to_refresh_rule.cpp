/*
 * Turns a list's negative top overshoot into a pull fraction and a refresh decision.
 */
#include "presentation/widgets/library/pull_to_refresh_rule.h"
#include <algorithm>

double PullToRefreshRule::progress(double verticalOvershoot) {
    // The negated test also sends NaN to 0; -36 gives 36 / 72 = 0.5.
    if (!(verticalOvershoot < 0)) return 0;
    return std::min(1.0, -verticalOvershoot / kTriggerDistance);
}

bool PullToRefreshRule::refreshesOnRelease(double verticalOvershoot, bool refreshing) {
    return !refreshing && -verticalOvershoot >= kTriggerDistance;
}
#include "moc_pull_to_refresh_rule.cpp"
