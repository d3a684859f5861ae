#pragma once
#include "app_export.h"
#include <QVariantMap>

// Where the remote control page puts its rows. Below 600 wide one column of
// at most 402, scaled down with the window; from 600 the tablet layout, two
// columns when wider than tall.
struct APP_EXPORT FullscreenPlayerLayout {
    bool tablet = false;
    bool landscape = false;   // tablet only: the touch pad beside the controls
    double scale = 1;         // of the rows' sizes
    double gapScale = 1;      // of the phone's vertical gaps
    double columnWidth = 0;   // of the controls' column
    double contentWidth = 0;  // tablet: both columns and the gap between them
    double topBarHeight = 40;
    double songInfoHeight = 0;
    double sideButtonsHeight = 58;
    double transportHeight = 72;
    double volumeHeight = 48;
    double touchpadSize = 0;

    static constexpr double kTabletWidth = 600;
    static constexpr double kPhoneColumn = 402;
    static constexpr double kPhoneHeight = 778;

    static FullscreenPlayerLayout compute(double width, double height);
    QVariantMap toMap() const;
};
