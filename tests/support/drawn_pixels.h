#pragma once
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QQuickItem;
class QQuickWindow;

// Whether what an item should draw (an icon, a picture, a shadow) is on
// screen, read from the window's pixels rather than from its properties: an
// effect the renderer cannot run leaves its item's area flat.
namespace DrawnPixels {

// An area (window points) of a grab: its pixels, how many stand off the
// area's most common colour (its ground), and how many of those are the
// asked colour laid over the ground at half cover or more.
struct Reading {
    int total = 0;
    int lit = 0;
    int inColour = 0;
    QColor ground;
};
Reading read(const QImage& shot, const QRectF& area, const QColor& wanted = {});

// Empty when at least `minLitShare` of the area stands off its ground and,
// with `wanted` given, at least half of that is in `wanted`; else what it shows.
QString notLit(const QImage& shot, const QRectF& area, double minLitShare, const QColor& wanted = {});

// The area one flat colour: nothing of its picture shows.
bool blank(const QImage& shot, const QRectF& area);

// Which way a drawn chevron's tip points: -1 left, 1 right, 0 nothing to tell.
// Read from its lit pixels: the tip is the side its middle rows reach further
// to than its top and bottom rows.
int chevronPointing(const QImage& shot, const QRectF& area);

// The span (window points) of the area's pixels brighter than `minGray`: where
// white letters stand over a darker field, grey hints and icons left out; empty
// when none is.
QRectF brightSpan(const QImage& shot, const QRectF& area, int minGray = 200);

// The mean grey level (0..255) of the area's pixels; 0 when none is in the grab.
double meanGray(const QImage& shot, const QRectF& area);

// Where `item` draws, in window points, cut to the window.
QRectF areaOf(QQuickWindow* window, const QQuickItem* item);

// A grab of `window` that knows its device pixel ratio: the software
// renderer's grab leaves the ratio at 1 whatever the window draws at.
QImage grab(QQuickWindow* window);

// Rows of one test at several device pixel ratios. The screens' ratio is
// fixed when a program starts (QT_SCALE_FACTOR), so a row for another ratio
// than this program's runs in a program of its own at that ratio, under the
// same renderer: the first such row starts one for all the rows of its ratio.
qreal screenRatio();
// Whether this program was started for the rows of one ratio (it skips the others).
bool startedForOneRatio();
// The current row's outcome in the program at `ratio`: empty when it passed
// or was skipped there, else what that program printed for it.
QString outcomeAtRatio(qreal ratio);

// The renderer `window` draws with ("software", "opengl", ...), and empty when
// it is the one the test was started for (the software one when
// QT_QUICK_BACKEND says so, else OpenGL), else why it is not.
QString rendererName(QQuickWindow* window);
QString rendererMismatch(QQuickWindow* window);

}  // namespace DrawnPixels

// A row for another device pixel ratio than this program's runs in a program
// at that ratio; this one then takes its outcome and goes on to the next row.
#define RUN_AT_RATIO(ratio)                                                                   \
    do {                                                                                      \
        if (!qFuzzyCompare(DrawnPixels::screenRatio(), ratio)) {                              \
            if (DrawnPixels::startedForOneRatio()) QSKIP("a row for another ratio");          \
            const QString outcome = DrawnPixels::outcomeAtRatio(ratio);                       \
            QVERIFY2(outcome.isEmpty(), qPrintable(outcome));                                 \
            return;                                                                           \
        }                                                                                     \
    } while (false)
