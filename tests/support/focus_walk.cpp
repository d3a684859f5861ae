#include "focus_walk.h"
#include "drawn_pixels.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cstdlib>

namespace FocusWalk {
namespace {

QString nameOf(const QQuickItem* item) {
    return item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
}

bool inside(const QQuickItem* item, const QQuickItem* page) {
    for (const QQuickItem* p = item; p; p = p->parentItem())
        if (p == page) return true;
    return false;
}

// The pixels of the ring's colour in the four bands a ring takes round `area` (top, bottom, the
// leading and trailing sides, each with no corner of the others): just outside it, where the app's
// ring stands, else just inside it (a ring kept within a clipped tile). The control's own face,
// whose fill may be of that colour too, is left out. Counted by colour, not against a ground: a
// page's gradient has no commonest colour that a thin band could be read against.
struct Sides {
    int top = 0, bottom = 0, left = 0, right = 0;
};
Sides ringPixels(const QImage& shot, const QRectF& area, bool inner) {
    constexpr double kBand = 5;
    const QRectF outer = inner ? area : area.adjusted(-kBand, -kBand, kBand, kBand);
    const QRectF hole = inner ? area.adjusted(kBand, kBand, -kBand, -kBand) : area;
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    const qreal scale = shot.devicePixelRatio();
    const QRect px = QRectF(outer.topLeft() * scale, outer.size() * scale).toAlignedRect().intersected(image.rect());
    const QRectF inside(hole.topLeft() * scale, hole.size() * scale);
    constexpr int kWithin = 40;
    Sides lit;
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x) {
            const QPointF at(x + 0.5, y + 0.5);
            if (inside.contains(at)) continue;
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - kRingColour.red()) > kWithin || std::abs(qGreen(p) - kRingColour.green()) > kWithin ||
                std::abs(qBlue(p) - kRingColour.blue()) > kWithin)
                continue;
            if (at.y() < inside.top()) ++lit.top;
            else if (at.y() > inside.bottom()) ++lit.bottom;
            else if (at.x() < inside.left()) ++lit.left;
            else ++lit.right;
        }
    return lit;
}

// What Tab added on each side, and what fell short of a ring.
struct Added {
    Sides sides;
    QString weakest;
    bool whole = false;
};
// A ring two points wide round the whole control draws twice its perimeter; rounded corners and
// blending at its edges take some off. Three eighths of it more than before are a ring, no stray
// pixel of that colour is. And each side shows its share of the ring's colour, an eighth of what a
// straight side draws (a round ring touches a side's band along an arc only), so a ring cut off
// on one side or two is none: read as drawn, since a ring that stood beside it before (a row's,
// a neighbour's) may have lit that band already.
Added added(const QImage& ground, const QImage& shot, const QRectF& area, bool inner) {
    const Sides before = ringPixels(ground, area, inner);
    const Sides after = ringPixels(shot, area, inner);
    Added out;
    out.sides = after;
    const int more = after.top + after.bottom + after.left + after.right - before.top - before.bottom - before.left - before.right;
    const double across = qMax(3.0, 0.25 * area.width());
    const double down = qMax(3.0, 0.25 * area.height());
    const struct {
        const char* name;
        int lit;
        double needs;
    } sides[] = {{"top", after.top, across}, {"bottom", after.bottom, across}, {"left", after.left, down}, {"right", after.right, down}};
    const int needs = int(0.75 * (area.width() + area.height() + 12));
    out.whole = !area.isEmpty() && more >= needs;
    if (more < needs) out.weakest += QStringLiteral("all %1 more of %2; ").arg(more).arg(needs);
    for (const auto& side : sides)
        if (side.lit < side.needs) {
            out.whole = false;
            out.weakest += QStringLiteral("%1 %2 of %3; ").arg(QLatin1String(side.name)).arg(side.lit).arg(int(side.needs));
        }
    return out;
}

// The app's ring on `control` (the child that knows which dialog it answers first), if it has one.
QQuickItem* ringOf(const QQuickItem* control) {
    for (QQuickItem* child : control->childItems())
        if (child->metaObject()->indexOfProperty("answersFirst") >= 0) return child;
    return nullptr;
}

// Whether `next` comes after `previous` in reading order: on a lower line, or further along
// the line in the page's direction. A column of tiles read top to bottom and then the next
// column to its side reads in order as well.
bool readsAfter(const QRectF& previous, const QRectF& next, bool rightToLeft) {
    const bool forward = rightToLeft ? next.center().x() < previous.center().x() - 0.5
                                     : next.center().x() > previous.center().x() + 0.5;
    return forward || next.center().y() > previous.center().y() + 0.5;
}

}  // namespace

QQuickItem* tabTo(QQuickWindow* window, const QString& name, int presses, QStringList* passed) {
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window)) return nullptr;
    for (int press = 0; press < presses; ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* focused = window->activeFocusItem();
        if (!focused) continue;
        if (focused->objectName() == name)
            return QTest::qWaitFor([&] { return focused->property("visualFocus").toBool(); }, 3000) ? focused : nullptr;
        if (passed) *passed << nameOf(focused);
    }
    return nullptr;
}

QString ringMissing(QQuickWindow* window, QQuickItem* control) {
    QQuickItem* ring = control ? ringOf(control) : nullptr;
    if (!ring || !ring->isVisible()) return QStringLiteral("no ring shown");
    if (!QuickItems::waitForFrame(window)) return QStringLiteral("nothing drawn");
    const QRectF area = DrawnPixels::areaOf(window, control);
    ring->setOpacity(0);
    (void)QuickItems::waitForFrame(window);
    const QImage ground = DrawnPixels::grab(window);
    ring->setOpacity(1);
    (void)QuickItems::waitForFrame(window);
    const QImage shot = DrawnPixels::grab(window);
    const Added outside = added(ground, shot, area, false);
    const Added inside = added(ground, shot, area, true);
    if (outside.whole || inside.whole) return {};
    return QStringLiteral("short of a ring round %1,%2 %3x%4: outside %5inside %6")
        .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).arg(outside.weakest, inside.weakest);
}

QString notAControl(const QQuickItem* item) {
    // What holds controls rather than being one: a page, a bar, a list, a pager, a loader.
    static const char* const holders[] = {"QQuickLoader", "QQuickFlickable", "QQuickContainer", "QQuickPane",
                                          "QQuickToolBar", "QQuickScrollView", "QQuickStackView", "QQuickPopupItem",
                                          "QQuickFocusScope", "QQuickLayout", "QQuickBasePositioner"};
    for (const char* kind : holders)
        if (item->inherits(kind))
            return QStringLiteral("the focus is on %1 (%2), which holds controls and is no control itself")
                .arg(nameOf(item), QString::fromLatin1(kind));
    return {};
}

Walk walk(QQuickWindow* window, QQuickItem* page, int presses, bool rightToLeft) {
    Walk out;
    QList<const QQuickItem*> rung;
    QPointer<QQuickItem> previousStop;
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window)) {
        out.faults << QStringLiteral("the window never becomes active");
        return out;
    }
    constexpr int kEnoughFaults = 3;
    for (int press = 1; press <= presses && out.faults.size() < kEnoughFaults; ++press) {
        const QQuickItem* before = window->activeFocusItem();
        const QImage unrung = DrawnPixels::grab(window);
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* focused = window->activeFocusItem();
        if (!focused || focused == before) break;  // nowhere further to go
        if (!inside(focused, page)) {
            if (!out.stops.isEmpty()) break;  // out of the page after its last stop
            continue;                         // the controls before the page in the window's order
        }
        if (rung.contains(focused)) break;  // round to a stop already rung
        rung << focused;
        const QString where = QStringLiteral("Tab %1 (%2)").arg(press).arg(nameOf(focused));
        if (const QString why = notAControl(focused); !why.isEmpty()) {
            out.faults << where + QStringLiteral(": ") + why;
            continue;
        }
        // Drawn where the control stands once a list has brought it in, on all four sides.
        QRectF area;
        Added outside, inside;
        const auto ringed = [&] {
            (void)QuickItems::waitForFrame(window);
            area = DrawnPixels::areaOf(window, focused);
            // What the page draws there without the ring: a list that scrolled the control in has
            // moved what the picture before the press showed (a ring on the tile before, say).
            QImage ground = unrung;
            if (QQuickItem* ring = ringOf(focused); ring && ring->isVisible()) {
                ring->setOpacity(0);
                (void)QuickItems::waitForFrame(window);
                ground = DrawnPixels::grab(window);
                ring->setOpacity(1);
                (void)QuickItems::waitForFrame(window);
            }
            const QImage shot = DrawnPixels::grab(window);
            outside = added(ground, shot, area, false);
            inside = added(ground, shot, area, true);
            return outside.whole || inside.whole;
        };
        if (!QTest::qWaitFor(ringed, 3000)) {
            // What the user sees instead, beside the other pictures.
            ScreenCapture::save(window, QStringLiteral("focus_walk_unringed_%1").arg(nameOf(focused)), 0);
            out.faults << QStringLiteral("%1: no whole ring drawn round it at %2,%3 %4x%5 (short of a ring: "
                                         "outside %6inside %7)")
                              .arg(where).arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())
                              .arg(outside.weakest, inside.weakest);
            out.stops << Stop{nameOf(focused), area};
            previousStop = focused;
            continue;
        }
        // Both where they stand now: a list may have scrolled the new stop in.
        const QRectF previous = previousStop ? previousStop->mapRectToScene(previousStop->boundingRect()) : QRectF();
        if (previousStop && !readsAfter(previous, area, rightToLeft))
            out.faults << QStringLiteral("%1: at %2,%3, before %4 at %5,%6 in reading order")
                              .arg(where).arg(area.x()).arg(area.y()).arg(out.stops.last().name)
                              .arg(previous.x()).arg(previous.y());
        previousStop = focused;
        out.stops << Stop{nameOf(focused), area};
    }
    return out;
}

}  // namespace FocusWalk
