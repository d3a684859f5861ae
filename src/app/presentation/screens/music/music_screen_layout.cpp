/*
 * Turns the window size, system insets and text scale into sizes and positions for a now-playing
 * page. The constructor derives a few scale factors once, and the methods compute everything else
 * from them on each call, so nothing is cached and call order does not matter. In portrait, a
 * bisection finds how far the gaps must shrink around the cover, and the height left over is split
 * between bottom padding and slack. In landscape, the spacing, the lyric preview and the start of
 * the controls follow from the height the fixed sections leave.
 */
#include "presentation/screens/music/music_screen_layout.h"
#include "presentation/widgets/player_layout_metrics.h"
#include <algorithm>
#include <cmath>

// Initialisers run in declaration order, so m_s and m_w must stay declared before m_c, and
// m_landscape before m_u. With m_s 0.8 and m_w 1.1, m_c is 1.0; with m_w 0.9 it is 0.9. A
// landscape window of 1024 × 640 gives m_u 1.
MusicScreenLayout::MusicScreenLayout(double width, double height, double topInset, double bottomInset, double textScale)
    : m_width(width), m_height(height), m_topInset(topInset), m_bottomInset(bottomInset), m_textScale(textScale),
      m_s(PlayerLayoutMetrics::scaleFor(width, height, topInset, bottomInset)),
      m_w(PlayerLayoutMetrics::widthScaleOf(width)), m_c(std::min(m_w, std::max(m_s, 1.0))), m_landscape(width > height && width >= 760),
      m_u(m_landscape ? std::sqrt(width * height / 655360.0) : 1.0) {}

double MusicScreenLayout::coverTopOffset() const { return PlayerLayoutMetrics::coverTopOffsetOf(m_s, m_topInset); }

double MusicScreenLayout::progressSliderHitHeight() const {
    // Height missing below 850 * m_s is taken from the touch area, down to 22. In portrait with
    // m_s 1 and 840 under the top inset, this gives 39 - 10 = 29.
    return std::max(22.0, gap(39) - std::max(0.0, 850 * m_s - (m_height - m_topInset)));
}

double MusicScreenLayout::progressTimeHeight() const {
    if (!m_landscape) return 17 * m_c;  // the times' line, under the track
    return std::max(gap(17), m_textScale * 12 * 1.35 + 6);
}

double MusicScreenLayout::controlRowInnerHorizontalPadding() const {
    return std::max(0.0, 32 * m_w - (ctl(48) - ctl(28)) / 2 - 16 * m_w);
}

double MusicScreenLayout::songInfoSectionHeight() const {
    return songTitleHeight() + gap(3) + songArtistHeight() + gap(13.5) + audioParametersRowHeight();
}

double MusicScreenLayout::albumCoverSize() const {
    return std::max(0.0, std::min(m_width - m_w * 16 * 2, m_s * 362));
}

double MusicScreenLayout::audioParametersToProgressSpacingFor(double f) const {
    // The track is centred in its touch area, so the part of that area above it already counts
    // towards the visible distance and is subtracted here.
    return std::max(0.0, gap(38.5) * f - progressTrackTopInset());
}

double MusicScreenLayout::reservedHeightWithoutCoverFor(double f) const {
    return gap(24) + gap(34) * f + songInfoSectionHeight() + audioParametersToProgressSpacingFor(f) +
           progressSliderHitHeight() + progressTimeHeight() + gap(16) * f + ctl(60) + gap(32) * f + ctl(32) +
           gap(28) * f + ctl(24);
}

// Bisection works because the reserved height grows with the factor. lo only moves to a factor
// that fits, so the result is the largest fitting one to within a millionth, or 0 when not even
// closed gaps fit.
double MusicScreenLayout::verticalGapFactor(double availableHeight, double coverSize) const {
    const double room = availableHeight - coverSize - playerBottomPadding();
    if (reservedHeightWithoutCoverFor(1) <= room) return 1;
    double lo = 0;
    double hi = 1;
    for (int step = 0; step < kGapFactorSteps; ++step) {
        const double mid = (lo + hi) / 2;
        const double reserved = reservedHeightWithoutCoverFor(mid);
        // A NaN compares false both ways: treat it as not fitting.
        if (!(reserved <= room)) hi = mid;
        else lo = mid;
    }
    return lo;
}

double MusicScreenLayout::sectionSideInset() const { return std::max(0.0, topBarHorizontalSpacing() - 16 * m_w); }

double MusicScreenLayout::portraitGapFactor() const { return verticalGapFactor(portraitContentHeight(), albumCoverSize()); }

double MusicScreenLayout::portraitSlack() const {
    const double d = std::max(0.0, portraitContentHeight() - albumCoverSize() - reservedHeightWithoutCoverFor(portraitGapFactor()));
    return std::max(0.0, d - portraitBottomSpace());
}

double MusicScreenLayout::portraitBottomSpace() const {
    // The bottom padding is served first and portraitSlack gets the rest: with a padding of 16, a
    // leftover of 40 splits into 16 and 24, and a leftover of 10 into 10 and 0.
    const double d = std::max(0.0, portraitContentHeight() - albumCoverSize() - reservedHeightWithoutCoverFor(portraitGapFactor()));
    return std::min(playerBottomPadding(), d);
}

bool MusicScreenLayout::portraitScrolls() const {
    // The bottom padding is not counted, so it is used up before the column starts to scroll.
    return portraitContentHeight() < reservedHeightWithoutCoverFor(portraitGapFactor()) + albumCoverSize();
}

double MusicScreenLayout::landscapeContentHeight() const {
    return m_height - playerTopPadding() - std::max(m_bottomInset, 24.0);
}

double MusicScreenLayout::landscapeLeftColumnWidth() const { return std::min((m_width - 80 - 48) * 0.42, 520.0); }

double MusicScreenLayout::landscapeCoverSize() const {
    return std::min(landscapeLeftColumnWidth(), std::min(0.84 * landscapeContentHeight(), 480.0));
}

double MusicScreenLayout::landscapeBaseHeight() const {
    return songInfoSectionHeight() + progressSliderHitHeight() + progressTimeHeight() + ctl(60) + ctl(32) + ctl(24);
}

double MusicScreenLayout::landscapeSpacing() const {
    // The clamp applies before scaling: a content height of 560 and a base of 350 give (560 - 350
    // - 130) / 4 = 20, times m_u.
    return std::clamp((landscapeContentHeight() - landscapeBaseHeight() - 130) / 4, 10.0, 22.0) * m_u;
}

bool MusicScreenLayout::landscapeShowsLyricPreview() const {
    const double v = landscapeSpacing();
    // The extra 24 is not part of landscapeTotalHeight, so at least that much stays free when the
    // preview is shown.
    return landscapeContentHeight() - (landscapeBaseHeight() + 4 * v) >= 108 * m_u + v + 24;
}

double MusicScreenLayout::landscapeTotalHeight() const {
    const double v = landscapeSpacing();
    return landscapeBaseHeight() + 4 * v + (landscapeShowsLyricPreview() ? 108 * m_u + v : 0);
}

double MusicScreenLayout::landscapeControlsTop() const {
    const double free = landscapeContentHeight() - landscapeTotalHeight();
    // std::clamp needs an upper bound no lower than 0, so an overfull column, or a NaN, must leave
    // here.
    if (!(free >= 0)) return 0;
    return std::clamp(m_height * 0.18 - playerTopPadding(), 0.0, free);
}

QRectF MusicScreenLayout::landscapeCoverRect() const {
    const double top = playerTopPadding();
    // These three values follow the formulas of landscapeContentHeight, landscapeLeftColumnWidth
    // and landscapeCoverSize; change them together, or the cover's place and its size disagree.
    const double free = m_height - top - std::max(m_bottomInset, 24.0);
    const double a = std::min((m_width - 80 - 48) * 0.42, 520.0);
    const double side = std::min(a, std::min(0.84 * free, 480.0));
    return QRectF((a - side) / 2 + 40, top + (free - side) / 2, side, side);
}
