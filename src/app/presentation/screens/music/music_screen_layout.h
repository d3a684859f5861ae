#pragma once
#include "app_export.h"
#include <QRectF>

// Every size of the now-playing page, from the window and its system insets.
// Portrait sections keep their heights; only the five spacings between them
// shrink (by one common factor) before the column has to scroll. A window
// lower than the design (a laptop at 200 %) shrinks the cover and the
// spacings, never the texts and buttons below their design size: their
// letters do not shrink with them, so they would be drawn over each other.
class APP_EXPORT MusicScreenLayout {
public:
    MusicScreenLayout(double width, double height, double topInset = 0, double bottomInset = 0, double textScale = 1);

    static constexpr int kGapFactorSteps = 20;

    double width() const { return m_width; }
    double height() const { return m_height; }
    double scale() const { return m_s; }
    // The sections' own scale in portrait: the window's, but no lower than the
    // design where only the height is short (the width still fits them).
    double sectionScale() const { return m_c; }
    double widthScale() const { return m_w; }
    bool isLandscapeTablet() const { return m_landscape; }
    double landscapeUnit() const { return m_u; }

    double gap(double x) const { return m_landscape ? x * 0.705 * m_u : x * m_s; }
    double ctl(double x) const { return m_landscape ? x * 0.811 * m_u : x * m_c; }
    double content(double x) const { return m_landscape ? x * m_u : x * m_c; }

    double horizontalPadding() const { return 16 * m_w; }
    double topBarHorizontalSpacing() const { return 20 * m_w; }
    double coverTopOffset() const;
    double playerTopPadding() const { return coverTopOffset() - gap(24); }
    double playerBottomPadding() const { return gap(16); }
    double progressSliderHitHeight() const;
    double progressTimeHeight() const;
    double progressSectionHeight() const { return progressSliderHitHeight() + progressTimeHeight(); }
    double progressTrackTopInset() const { return (progressSliderHitHeight() - gap(3)) / 2; }
    double playButtonSize() const { return ctl(60); }
    double controlButtonSlotSize() const { return ctl(48); }
    double controlButtonSize() const { return ctl(28); }
    double controlRowInnerHorizontalPadding() const;
    double volumeSectionHeight() const { return ctl(32); }
    double audioIoSectionHeight() const { return ctl(24); }

    // Song information.
    double songInfoVisualScale() const { return m_landscape ? m_u * 1.35 : m_c; }
    double songTitleFontSize() const { return m_landscape ? content(24) : 20; }
    double songTitleHeight() const { return m_landscape ? content(48) : m_c * 29; }
    double songArtistFontSize() const { return m_landscape ? content(18) : 14; }
    double songArtistHeight() const { return m_landscape ? content(26) : m_c * 20; }
    double songActionButtonWidth() const { return m_landscape ? content(48) : m_c * 36; }
    double favoriteIconScale() const { return m_landscape ? m_u * 2.128 : 1; }
    double moreIconSide() const { return m_landscape ? m_u * 30 : m_c * 24; }
    double audioParametersRowHeight() const { return m_landscape ? m_u * 38 : m_c * 24; }
    double songInfoSectionHeight() const;

    // Cover and the portrait column.
    double albumCoverSize() const;
    double audioParametersToProgressSpacingFor(double f) const;
    double reservedHeightWithoutCoverFor(double f) const;
    // Factor in [0, 1] for the spacings, given the content box height and the cover side.
    double verticalGapFactor(double availableHeight, double coverSize) const;
    // Height of the portrait content box (under the top inset).
    double portraitContentHeight() const { return m_height - playerTopPadding(); }
    double portraitContentWidth() const { return m_width - 2 * horizontalPadding(); }
    double sectionSideInset() const;
    double portraitGapFactor() const;
    // Space left below the audio-route row, and its part kept as the bottom padding.
    double portraitSlack() const;
    double portraitBottomSpace() const;
    bool portraitScrolls() const;

    // Landscape row.
    double landscapeContentHeight() const;
    double landscapeLeftColumnWidth() const;
    double landscapeCoverSize() const;
    double landscapeSpacing() const;
    double landscapeBaseHeight() const;
    bool landscapeShowsLyricPreview() const;
    double landscapeTotalHeight() const;
    double landscapeControlsTop() const;
    QRectF landscapeCoverRect() const;

private:
    double m_width;
    double m_height;
    double m_topInset;
    double m_bottomInset;
    double m_textScale;
    double m_s;
    double m_w;
    double m_c;
    bool m_landscape;
    double m_u;
};
