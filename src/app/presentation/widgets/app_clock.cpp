/*
 * Keeps the living AppClocks in creation order and serves the clock of the last one, so destroying
 * the newest puts the one before it back in force.
 */
#include "presentation/widgets/app_clock.h"
#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace {
// Pages are built on the GUI thread only.
std::vector<AppClock*>& served() {
    static std::vector<AppClock*> clocks;
    return clocks;
}
} // namespace

AppClock::AppClock(Clock& clock) : m_clock(clock) { served().push_back(this); }

AppClock::~AppClock() {
    auto& clocks = served();
    // Erasing by value lets instances die in any order.
    clocks.erase(std::remove(clocks.begin(), clocks.end(), this), clocks.end());
}

Clock& AppClock::forPages() {
    const auto& clocks = served();
    if (clocks.empty())
        qFatal("[AppClock] a page was built with no clock served: build the root (or serve a test's clock) first");
    return clocks.back()->clock();
}
