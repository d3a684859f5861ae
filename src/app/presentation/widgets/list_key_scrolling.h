#pragma once
#include "app_export.h"
#include <QPointF>
#include <Qt>

class QQuickItem;
class QQuickWindow;

// Home, End, Page Up and Page Down move a list as a desktop user expects:
// the list holding the focus, else the one under the pointer, else the
// largest one shown. A text field keeps the keys for its cursor. A list with a
// jumpToEnd() function takes End through it (a list that pages to its end).
class APP_EXPORT ListKeyScrolling {
public:
    static bool isScrollKey(int key, Qt::KeyboardModifiers modifiers);
    // True when a list took the key.
    static bool scroll(QQuickWindow* window, int key, QPointF pointer);

    struct Extent {
        double contentY = 0;
        double originY = 0;
        double contentHeight = 0;
        double height = 0;
        double topMargin = 0;
        double bottomMargin = 0;
    };
    // Where the key puts the top of the view: a page is nine tenths of the
    // view, so a line of the last page stays in sight; never past either end.
    static double targetY(int key, const Extent& extent);

private:
    static QQuickItem* target(QQuickWindow* window, QPointF pointer);
    static bool scrollsVertically(const QQuickItem* item);
};
