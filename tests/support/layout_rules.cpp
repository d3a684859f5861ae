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
            for (const Box& c : boxes)
                if ((c.kind == Box::Cover && overlap(b.box, c.box)) || (c.kind == Box::Floating && hides(c.box, b.box)))
                    out << QStringLiteral("control under %1: %2").arg(describe(c), describe(b));
        }
    }
    return out;
}

}  // namespace LayoutRules
