/*
 * Text is wrapped by rowsOf() with Qt's own layout engine, and the row count times the style's
 * fixed row height gives a height. The constructor does this for all credits and lines and sums
 * the results into offsets, so the lookups below never measure again.
 */
#include "presentation/widgets/lyrics/lyrics_text_layout.h"
#include <QFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {
QFont lyricFont(const LyricsTextLayout::Style& style, const QString& family) {
    QFont font;
    if (!family.isEmpty()) font.setFamily(family);
    font.setPixelSize(style.pixelSize);
    font.setWeight(QFont::Weight(style.weight));
    return font;
}
}  // namespace

int LyricsTextLayout::rowsOf(const QString& text, const Style& style, const QString& fontFamily, double width) {
    QTextLayout layout(text, lyricFont(style, fontFamily));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int rows = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of zero or less is raised to one pixel, so wrapping still has a usable width.
        line.setLineWidth(std::max(1.0, width));
        ++rows;
    }
    layout.endLayout();
    return std::max(rows, 1);
}

LyricsTextLayout::LyricsTextLayout(QStringList credits, QStringList lines, const QString& fontFamily, double maxWidth,
                                   double viewportHeight)
    : m_credits(std::move(credits)), m_lines(std::move(lines)), m_viewportHeight(viewportHeight) {
    double creditsTotal = 0;
    for (const QString& credit : m_credits) {
        const double h = rowsOf(credit, kNormal, fontFamily, maxWidth) * kNormal.rowHeight;
        m_creditHeights << h;
        creditsTotal += h + kGap;
    }
    for (const QString& line : m_lines) {
        const int normalRows = rowsOf(line, kNormal, fontFamily, maxWidth);
        const int focusedRows = rowsOf(line, kFocused, fontFamily, maxWidth);
        m_normalHeights << normalRows * kNormal.rowHeight;
        m_focusedHeights << focusedRows * kFocused.rowHeight;
        m_singleLineRows << (normalRows == 1 && focusedRows == 1);
    }
    // With a 541 high viewport the anchor is 153. One single-row credit takes 19 + 32 = 51, so the
    // leading space is 102 and the first offset 0. Credits taller than the anchor leave no leading
    // space and push the first offset above 0.
    m_leadingSpace = std::max(0.0, anchor() - creditsTotal);
    double running = m_leadingSpace + creditsTotal - anchor();
    for (double h : m_normalHeights) {
        // Offsets add up normal heights only, so they don't depend on which line is focused.
        m_offsets << running;
        running += h + kGap;
    }
}

double LyricsTextLayout::offsetFor(int index) const {
    if (m_offsets.isEmpty()) return 0;
    return m_offsets[std::clamp(index, 0, int(m_offsets.size()) - 1)];
}

double LyricsTextLayout::heightFor(int index, double emphasis) const {
    if (index < 0 || index >= m_normalHeights.size()) return 0;
    // Emphasis blends linearly: a single-row line at 0.5 is 19 + 15 * 0.5 = 26.5 high.
    return m_normalHeights[index] + (m_focusedHeights[index] - m_normalHeights[index]) * emphasis;
}

double LyricsTextLayout::trailingSpace(double lastEmphasis) const {
    const double last = m_lines.isEmpty() ? 0 : heightFor(int(m_lines.size()) - 1, lastEmphasis);
    // Lets the last line still reach the anchor.
    return std::max(0.0, m_viewportHeight - anchor() - last);
}

// Returns 0 without lines too.
int LyricsTextLayout::nearestIndex(double offset) const {
    int best = 0;
    for (int i = 1; i < m_offsets.size(); ++i)
        if (std::abs(m_offsets[i] - offset) < std::abs(m_offsets[best] - offset)) best = i;
    return best;
}
