#include "layout_rules.h"

namespace LayoutRules {
namespace {

// Whether `inner` lies inside `outer`, allowing a rounding's worth.
bool inside(const QRectF& inner, const QRectF& outer) {
    return inner.left() >= outer.left() - kSlack && inner.top() >= outer.top() - kSlack &&
           inner.right() <= outer.right() + kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

bool overlap(const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    return both.width() > kSlack && both.height() > kSlack;
}

QString where(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(qRound(r.x())).arg(qRound(r.y())).arg(qRound(r.width())).arg(qRound(r.height()));
}

// Whether the floating `cover` hides `control`: its middle, or a quarter of it.
bool hides(const QRectF& cover, const QRectF& control) {
    const QRectF both = cover.intersected(control);
    if (both.width() <= kSlack || both.height() <= kSlack) return false;
    return cover.contains(control.center()) || both.width() * both.height() >= control.width() * control.height() / 4;
}

QString describe(const Box& b) { return QStringLiteral("%1 [%2]").arg(b.name, where(b.box)); }

}  // namespace

QStringList findings(const Layout& layout) {
    QStringList out;
    const auto& boxes = layout.boxes;
    for (int i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        if (b.kind == Box::Text) {
            if (b.width <= 0) {
                out << QStringLiteral("text has no width: %1").arg(describe(b));
                continue;
            }
            if (b.pixelSize > 0 && b.pixelSize < kSmallestLetters)
                out << QStringLiteral("text drawn at %1 px: %2").arg(b.pixelSize, 0, 'f', 1).arg(describe(b));
            if (!inside(b.box, layout.window)) out << QStringLiteral("text leaves the window: %1").arg(describe(b));
            else if (b.row >= 0 && !inside(b.box, layout.rows[b.row]))
                out << QStringLiteral("text leaves its row [%1]: %2").arg(where(layout.rows[b.row]), describe(b));
            for (int j = 0; j < boxes.size(); ++j) {
                const Box& o = boxes[j];
                if (j == i || o.kind == Box::Cover || b.parents.contains(j) || o.parents.contains(i)) continue;
                if (o.kind == Box::Floating) {
                    if (overlap(b.box, o.box)) out << QStringLiteral("text under %1: %2").arg(describe(o), describe(b));
                    continue;
                }
                if (o.kind == Box::Text && j < i) continue;  // each pair of texts once
                if (o.kind == Box::Text && (o.width <= 0)) continue;
                // A text on a control's face (a button behind a row's labels) stands on it, not over it.
                if (o.kind == Box::Control && inside(b.box, o.box)) continue;
                if (overlap(b.box, o.box))
                    out << QStringLiteral("%1 overlaps %2").arg(describe(b), describe(o));
            }
        } else if (b.kind == Box::Control) {
            const QRectF whole = b.whole.isEmpty() ? b.box : b.whole;
            if (!b.scrollsIntoView && !inside(whole, layout.window))
                out << QStringLiteral("control cut by the window [%1 of %2]: %3").arg(where(whole), where(layout.window), describe(b));
            // Both ways small: a thin separator or a crumb's edge may be narrow, a button is not this small.
            if (qMax(whole.width(), whole.height()) < kSmallestButton && qMin(whole.width(), whole.height()) > 0)
                out << QStringLiteral("control shrunk to %1: %2").arg(where(whole), describe(b));
            // A tile or a row's own button (at most half the window wide) is pressed anywhere: no part of it
            // may lie under a floating button. Only a row across the page runs beneath one.
            const bool small = b.box.width() <= layout.window.width() / 2;
            for (const Box& c : boxes)
                if ((c.kind == Box::Cover && overlap(b.box, c.box)) ||
                    (c.kind == Box::Floating && (hides(c.box, b.box) || (small && overlap(b.box, c.box)))))
                    out << QStringLiteral("control under %1: %2").arg(describe(c), describe(b));
        }
    }
    out << readingSideFindings(layout);
    return out;
}

QString endFinding(const QRectF& last, qreal top, qreal foot) {
    if (last.bottom() <= top + kSlack)
        return QStringLiteral("scrolls past its end: its last item [%1] is off the top").arg(where(last));
    if (last.bottom() > foot + kSlack)
        return QStringLiteral("at its end, its last item [%1] runs %2 px under the view's foot").arg(where(last)).arg(qRound(last.bottom() - foot));
    return {};
}

QStringList readingSideFindings(const Layout& layout) {
    QStringList out;
    if (!layout.rightToLeft) return out;
    // How far letters may stand from their box's edge, and a picture from its text, and still count as beside it.
    constexpr qreal kLetterSlack = 6, kBeside = 48, kUnder = 24;
    for (const Box& b : layout.boxes) {
        if (b.kind != Box::Text || b.width <= 0 || b.own.isEmpty()) continue;
        if (b.alignment == Qt::AlignHCenter || b.box.width() >= b.own.width() - kLetterSlack) continue;
        for (const QRectF& p : layout.pictures) {
            const qreal middle = b.own.center().y();
            const bool beside = b.own.right() <= p.left() + kSlack && p.left() - b.own.right() <= kBeside &&
                                middle >= p.top() - kSlack && middle <= p.bottom() + kSlack;
            // Under a picture (a grid cell's title): from the picture's right edge, as far as the text reaches it.
            const bool under = b.own.top() >= p.bottom() - kSlack && b.own.top() - p.bottom() <= kUnder &&
                               p.right() >= b.own.left() && p.right() <= b.own.right() + kSlack;
            const qreal start = beside ? b.own.right() : qMin(b.own.right(), p.right());
            if ((beside || under) && b.box.right() < start - kLetterSlack) {
                out << QStringLiteral("text starts away from its picture [%1]: %2").arg(where(p), describe(b));
                break;
            }
        }
    }
    return out;
}

}  // namespace LayoutRules
