#pragma once
#include "app_export.h"

// The home page's frame: narrow or wide, its side paddings and the section
// maths that QML binds to.
struct APP_EXPORT HomeLayout {
    bool wide = false;
    double leftPadding = 20;
    double rightPadding = 11;

    static constexpr double kWideMinWidth = 760;
    static constexpr double kCentredColumn = 1304;
    static constexpr double kSectionGap = 24;
    static constexpr double kMaxSectionWidth = 640;
    static constexpr int kRecentRowHeight = 58;
    static constexpr int kRecentRowGap = 8;

    // Wide needs both the width and a landscape window.
    static HomeLayout forWindow(double width, double height);
    // The width each section of a wide row gets.
    static double wideSectionWidth(double rowWidth);
    // Two columns of recent plays: rows of 58 with 8 between.
    static int recentShelfHeight(int records);

    struct FeatureGrid {
        int columns = 1;
        double tileWidth = 0;
    };
    // Shortcut tiles 12 apart: as many 84-wide slots as fit, one to six, each at most 96 wide.
    static FeatureGrid featureGrid(double width);
};
