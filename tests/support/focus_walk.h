#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

// Tab through a page as a keyboard user does, reading the window's pixels:
// each press must ring a control the user can press or type into, at its
// place, in the page's reading order (right to left in a mirrored one).
namespace FocusWalk {

// The app's focus ring, as Home's shortcut buttons and the sheets' rows draw it.
inline const QColor kRingColour{0x52, 0xC8, 0xFF};

struct Stop {
    QString name;   // objectName, else the class
    QRectF at;      // window points
};

struct Walk {
    QList<Stop> stops;     // the page's stops, in the order Tab reached them
    QStringList faults;    // one line each: "Tab 3 (music-library-tab-0): no ring drawn"
};

// Presses Tab up to `presses` times. The walk starts wherever the window's
// focus is and ends when Tab comes back to a stop it rang before, leaves
// `page` after reaching it, or stays put; or at its third fault, which tells enough.
Walk walk(QQuickWindow* window, QQuickItem* page, int presses, bool rightToLeft);

// Presses Tab, at most `presses` times, until the control named `name` holds
// the focus and it reads as Tab's (`visualFocus`, what the ring shows for);
// the control, or null. `passed` gets the name of each stop on the way.
QQuickItem* tabTo(QQuickWindow* window, const QString& name, int presses, QStringList* passed = nullptr);

// What falls short of the app's ring drawn whole round `control` as the window shows it now
// (read from its pixels, with and without the ring); empty when the ring is drawn.
QString ringMissing(QQuickWindow* window, QQuickItem* control);

// Why `item` is no control but what holds controls (a page, a bar, a list, a
// pager taking the focus itself); empty when it may be a stop.
QString notAControl(const QQuickItem* item);

}  // namespace FocusWalk
