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

// The pixels of the ring's colour in the band a ring takes round `area`: just outside it, where the
// app's ring stands, else just inside it (a ring kept within a clipped tile). The control's own
// face, whose fill may be of that colour too, is left out. Counted by colour, not against a ground:
// a page's gradient has no commonest colour that a thin band could be read against.
int ringPixels(const QImage& shot, const QRectF& area, bool inner) {
    const QRectF outer = inner ? area : area.adjusted(-5, -5, 5, 5);
    const QRectF hole = inner ? area.adjusted(5, 5, -5, -5) : area;
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    const qreal scale = shot.devicePixelRatio();
    const QRect px = QRectF(outer.topLeft() * scale, outer.size() * scale).toAlignedRect().intersected(image.rect());
    const QRectF inside(hole.topLeft() * scale, hole.size() * scale);
    constexpr int kWithin = 40;
    int lit = 0;
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x) {
            if (inside.contains(QPointF(x + 0.5, y + 0.5))) continue;
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - kRingColour.red()) <= kWithin && std::abs(qGreen(p) - kRingColour.green()) <= kWithin &&
                std::abs(qBlue(p) - kRingColour.blue()) <= kWithin)
                ++lit;
        }
    return lit;
}

// A ring two points wide round the whole control draws twice its perimeter; rounded corners and
// blending at its edges take some off. Three eighths of it are a ring, no stray pixel of that colour is.
int ringNeeds(const QRectF& area) { return int(0.75 * (area.width() + area.height() + 12)); }

// Whether `next` comes after `previous` in reading order: on a lower line, or further along
// the line in the page's direction. A column of tiles read top to bottom and then the next
// column to its side reads in order as well.
bool readsAfter(const QRectF& previous, const QRectF& next, bool rightToLeft) {
    const bool forward = rightToLeft ? next.center().x() < previous.center().x() - 0.5
                                     : next.center().x() > previous.center().x() + 0.5;
    return forward || next.center().y() > previous.center().y() + 0.5;
}

}  // namespace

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
        // Drawn where the control stands once a list has brought it in.
        QRectF area;
        int added = 0;
        const auto ringed = [&] {
            (void)QuickItems::waitForFrame(window);
            area = DrawnPixels::areaOf(window, focused);
            const QImage shot = DrawnPixels::grab(window);
            added = qMax(ringPixels(shot, area, false) - ringPixels(unrung, area, false),
                         ringPixels(shot, area, true) - ringPixels(unrung, area, true));
            return !area.isEmpty() && added >= ringNeeds(area);
        };
        if (!QTest::qWaitFor(ringed, 3000)) {
            // What the user sees instead, beside the other pictures.
            ScreenCapture::save(window, QStringLiteral("focus_walk_unringed_%1").arg(nameOf(focused)), 0);
            out.faults << QStringLiteral("%1: no ring drawn round it at %2,%3 %4x%5 (%6 pixels of the ring's colour more, %7 needed)")
                              .arg(where).arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())
                              .arg(added).arg(ringNeeds(area));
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
