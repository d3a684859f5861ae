#include "presentation/widgets/responsive_grid.h"
#include <algorithm>
#include <cmath>

int ResponsiveGrid::columns(double width, double minTile, double maxTile, double gap, int minColumns) {
    const int least = std::max(1, minColumns);
    if (!(width > 0) || !(maxTile > 0)) return least;
    const double g = std::max(0.0, gap);
    // A hair of slack so a width that fits a count exactly is not lost to rounding.
    const double span = width + g + 1e-6;
    const int needed = int(std::ceil((width + g) / (maxTile + g) - 1e-9));
    const int fitting = minTile > 0 ? int(std::floor(span / (std::min(minTile, maxTile) + g))) : needed;
    return std::max(least, std::min(needed, fitting));
}

double ResponsiveGrid::tileWidth(double width, int columns, double gap) {
    const int n = std::max(1, columns);
    return std::max(0.0, (width - std::max(0.0, gap) * (n - 1)) / n);
}
#include "moc_responsive_grid.cpp"
