#pragma once
#include "layout_rules.h"
#include <QStringList>

class QQuickItem;
class QQuickWindow;

// The layout check over a scene: reads the boxes below a page and the shell's
// floating parts over it, then judges them with LayoutRules.
namespace LayoutCheck {

// What lies over the page: the shell's bottom bar and its floating volume
// buttons, or nothing (a sheet or dialog drawn over the shell).
enum class Covers { Shell, None };

// The texts, controls and list rows below `page` as the window shows them,
// with `covers` over them.
LayoutRules::Layout read(QQuickWindow* window, QQuickItem* page, Covers covers = Covers::Shell);

// Waits up to `frames` frames, and `withinMs` in all, for two frames in a row
// that draw everything below `page` in the same place; empty once they do,
// else what still moved (a layout that feeds on itself, a polish loop). A
// slide or a fade ends within the frames; a page that never rests fails here
// instead of holding the test.
QStringList restWithin(QQuickWindow* window, QQuickItem* page, int frames = 90, int withinMs = 30'000);

// Each vertical view below `page` scrolled to its end with the wheel, as a
// user scrolls it: it must move, stop within its content with its last
// item shown and clear above the view's foot (the bar's top, with
// `covers`). Each view is put back where it was after.
QStringList scrolledToEnd(QQuickWindow* window, QQuickItem* page, Covers covers = Covers::Shell);

// The views below `page` a user scrolls up and down (a view inside one moves with it and is not named).
QList<QQuickItem*> verticalViews(QQuickItem* page);

// The vertical view `view` wheeled down at its middle, as a user scrolls it,
// until it moves no more; whether it moved at all.
bool wheelToEnd(QQuickWindow* window, QQuickItem* view);

// Empty when `item` shows whole: inside the window and every item above it
// that clips (a scrolling view), and, with `covers`, clear of the shell's
// bar; else what cuts it.
QString notWhole(QQuickWindow* window, QQuickItem* item, Covers covers = Covers::Shell);

// Wheels the vertical view that holds `item` as a user scrolls to it, until
// it shows whole (notWhole) or the view moves no more; empty once it shows
// whole, else what still cuts it.
QString wheelIntoView(QQuickWindow* window, QQuickItem* item, Covers covers = Covers::Shell);

// The pictures below `page` (an Image that has its picture, a rounded
// picture) drawn as one flat colour: a shader the renderer cannot run, a
// mask that lost its picture. Read from one grab of the page at rest; with
// `covers`, a picture under the shell's bar or floating buttons is not read.
QStringList blankPictures(QQuickWindow* window, QQuickItem* page, Covers covers = Covers::Shell);

// The forward chevrons below `page` whose drawn tip points against the way
// the page reads (left in English, right in Arabic), read from their pixels:
// a mirrored glyph turns round again in a right-to-left paragraph. Only what
// shows of each is read: not what a clipping view cuts away, nor, with
// `covers`, what lies under the shell's bar or floating buttons.
QStringList backwardChevrons(QQuickWindow* window, QQuickItem* page, Covers covers = Covers::Shell);

}  // namespace LayoutCheck
