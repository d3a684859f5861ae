/*
 * Computes the page's row sizes from the window size alone, with one branch for phones and one for
 * tablets. Each branch fixes the widths and the scale first, then the rows, and gives the touch
 * pad what remains, so the order of the steps matters.
 */
#include "presentation/screens/music/fullscreen/fullscreen_player_layout.h"
#include <algorithm>
#include <cmath>

namespace {
// Title and artist lines at 24 and 16 scaled, with their line heights.
double songInfoHeightFor(double scale) {
    // Each line is rounded up on its own: at scale 1 this is 29 + 4 + 19 = 52.
    return std::ceil(24 * scale * 29 / 24) + 4 * scale + std::ceil(16 * scale * 19 / 16);
}
}  // namespace

FullscreenPlayerLayout FullscreenPlayerLayout::compute(double width, double height) {
    FullscreenPlayerLayout l;
    width = std::max(0.0, width);
    height = std::max(0.0, height);
    l.tablet = width >= kTabletWidth;
    if (!l.tablet) {
        l.columnWidth = std::min(width, kPhoneColumn);
        l.contentWidth = l.columnWidth;
        l.scale = std::min(width / kPhoneColumn, 1.0);
        // A short window squeezes the gaps further than the rows, which follow the width alone.
        l.gapScale = std::min(l.scale, height / kPhoneHeight);
        l.topBarHeight = 40 * l.scale;
        l.songInfoHeight = songInfoHeightFor(l.scale);
        l.sideButtonsHeight = 58 * l.scale;
        l.transportHeight = 72 * l.scale;
        l.volumeHeight = 48 * l.scale;
        const double gaps = (21 + 28 + 16 + 28 + 35) * l.gapScale;
        const double others = l.topBarHeight + l.songInfoHeight + l.sideButtonsHeight + l.transportHeight +
                              l.volumeHeight + gaps;
        // At 402 by 778 the rows take 270 and the gaps 128, leaving 380; the width then limits the
        // pad to 362. In short windows the pad keeps 180 scaled, even if the column overflows.
        const double left = std::max(180 * l.scale, height - others);
        l.touchpadSize = std::max(0.0, std::min(l.columnWidth - 40 * l.scale, left));
        return l;
    }
    l.landscape = width > height;
    l.contentWidth = std::min(width, 1120.0) - 64;
    l.columnWidth = l.landscape ? (l.contentWidth - 48) / 2 : std::min(l.contentWidth, 480.0);
    l.scale = std::min(l.columnWidth / 320, 1.15);
    l.topBarHeight = 48;
    l.songInfoHeight = songInfoHeightFor(l.scale);
    l.sideButtonsHeight = 58 * l.scale;
    l.transportHeight = 72 * l.scale;
    l.volumeHeight = 48 * l.scale;
    // Margins of 24 above and below, the top bar and the 32 under it.
    const double body = height - 48 - l.topBarHeight - 32;
    const double controls = l.songInfoHeight + l.sideButtonsHeight + l.transportHeight + l.volumeHeight + 3 * 24;
    // Beside the controls the pad may use the whole body; above them it gets the rest. At 1000 by
    // 700 the body is 572, but the 444 column limits the pad.
    const double left = l.landscape ? body : body - controls - 24;
    l.touchpadSize = std::max(0.0, std::min({l.landscape ? 520.0 : 480.0, l.columnWidth, left}));
    return l;
}

QVariantMap FullscreenPlayerLayout::toMap() const {
    return {{"tablet", tablet},
            {"landscape", landscape},
            {"scale", scale},
            {"gapScale", gapScale},
            {"columnWidth", columnWidth},
            {"contentWidth", contentWidth},
            {"topBarHeight", topBarHeight},
            {"songInfoHeight", songInfoHeight},
            {"sideButtonsHeight", sideButtonsHeight},
            {"transportHeight", transportHeight},
            {"volumeHeight", volumeHeight},
            {"touchpadSize", touchpadSize}};
}
