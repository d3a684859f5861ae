#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <QStringList>

// The measured lyric rows, in the normal and the focused style, and the
// scroll offset that puts each line's top at the focus anchor. Built once per
// lyric and viewport; the list takes its item sizes from here instead of
// measuring while it scrolls.
class APP_EXPORT LyricsTextLayout {
public:
    struct Style {
        int pixelSize;
        int weight;
        double rowHeight;  // QML draws with a fixed row height, so rows match
    };
    static constexpr Style kNormal{16, 400, 19};
    static constexpr Style kFocused{28, 700, 34};
    static constexpr double kGap = 32;
    static constexpr double kAnchorRatio = 153.0 / 541.0;

    LyricsTextLayout() = default;
    LyricsTextLayout(QStringList credits, QStringList lines, const QString& fontFamily, double maxWidth,
                     double viewportHeight);

    // Rows of `text` laid out in `style` within `width`.
    static int rowsOf(const QString& text, const Style& style, const QString& fontFamily, double width);

    bool isEmpty() const { return m_lines.isEmpty() && m_credits.isEmpty(); }
    const QStringList& credits() const { return m_credits; }
    const QStringList& lines() const { return m_lines; }
    double viewportHeight() const { return m_viewportHeight; }
    double anchor() const { return m_viewportHeight * kAnchorRatio; }
    double leadingSpace() const { return m_leadingSpace; }
    double creditHeight(int i) const { return m_creditHeights.value(i); }
    bool singleLineRow(int i) const { return m_singleLineRows.value(i); }

    double offsetFor(int index) const;
    double heightFor(int index, double emphasis) const;
    double trailingSpace(double lastEmphasis) const;
    // Ties keep the earlier line.
    int nearestIndex(double offset) const;

private:
    QStringList m_credits;
    QStringList m_lines;
    double m_viewportHeight = 0;
    QList<double> m_creditHeights;
    QList<double> m_normalHeights;
    QList<double> m_focusedHeights;
    QList<bool> m_singleLineRows;
    double m_leadingSpace = 0;
    QList<double> m_offsets;
};
