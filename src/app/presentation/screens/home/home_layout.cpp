/*
 * Computes the home page's paddings, section widths, shelf height and tile grid as pure functions
 * of the sizes passed in.
 */
#include "presentation/screens/home/home_layout.h"
#include <algorithm>
#include <cmath>

HomeLayout HomeLayout::forWindow(double width, double height) {
    HomeLayout layout;
    layout.wide = width >= kWideMinWidth && width > height;
    // A narrow window keeps the header's default paddings, 20 and 11.
    if (!layout.wide) return layout;
    // Above the column's width plus its two 20s, the column is centred.
    const double side = width > kCentredColumn + 40 ? (width - kCentredColumn) / 2 : 20;
    layout.leftPadding = side;
    layout.rightPadding = side;
    return layout;
}

double HomeLayout::wideSectionWidth(double rowWidth) {
    return std::min(std::max((rowWidth - kSectionGap) / 2, 0.0), kMaxSectionWidth);
}

int HomeLayout::recentShelfHeight(int records) {
    if (records <= 0) return 0;
    // Odd counts round up: 5 records make 3 rows, 3 * 58 + 2 * 8 = 190.
    const int rows = (records + 1) / 2;
    return rows * kRecentRowHeight + (rows - 1) * kRecentRowGap;
}

HomeLayout::FeatureGrid HomeLayout::featureGrid(double width) {
    FeatureGrid grid;
    // Width 360 gives floor(372 / 84) = 4 columns of (360 - 36) / 4 = 81.
    grid.columns = std::clamp(int(std::floor((width + 12) / 84)), 1, 6);
    grid.tileWidth = std::clamp((width - (grid.columns - 1) * 12.0) / grid.columns, 0.0, 96.0);
    return grid;
}
