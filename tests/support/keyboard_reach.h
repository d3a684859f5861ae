#pragma once
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

// What a pointer can press in a window against what Tab reaches: every
// control a click would act on (a button, a slider, a mouse area or tap
// handler with a handler of its own), shown and not covered where its centre
// lies, must be a stop of the window's Tab cycle.
namespace KeyboardReach {

struct Pressable {
    QPointer<QQuickItem> item;
    QString name;  // objectName, else its text, else the class in its nearest named parent
    QRectF at;     // window points
};

// The controls a pointer presses in `window` as it is drawn now.
QList<Pressable> pressables(QQuickWindow* window);

// Every item Tab puts the focus on, once round the window's Tab cycle (at most `presses`).
QList<QPointer<QQuickItem>> tabCycle(QQuickWindow* window, int presses);

// The names of `shown` that no stop of `stops` is, or stands for: a stop
// whose face the control nearly fills, or a stop filling the control.
QStringList unreached(const QList<Pressable>& shown, const QList<QPointer<QQuickItem>>& stops);

// Presses Tab (at most `presses` times) until `item` holds the focus; false when it never does.
bool tabTo(QQuickWindow* window, const QQuickItem* item, int presses);

// Both at once, as a keyboard user meets the window now.
QStringList unreachedNow(QQuickWindow* window, int presses);

}  // namespace KeyboardReach
