/*
 * Finds the vertical flickable that a paging key should move and moves it through properties and
 * invokable methods. scroll leaves the key to a focused text item, asks target for a list and
 * copies its geometry into an Extent. Then it either invokes a method of the list for Home or End,
 * or writes the contentY that targetY computes. scroll does not call isScrollKey, so that test is
 * the caller's.
 */
#include "presentation/widgets/list_key_scrolling.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>
#include <functional>

bool ListKeyScrolling::isScrollKey(int key, Qt::KeyboardModifiers modifiers) {
    // Qt sets the keypad modifier for keys on the numeric pad. The whole set is compared, so Shift
    // together with the keypad flag is refused.
    if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier) return false;
    return key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

double ListKeyScrolling::targetY(int key, const Extent& e) {
    const double top = e.originY - e.topMargin;
    // Content shorter than the view would put bottom above top; qMax keeps the range for qBound
    // valid. With origin 0, content 1000, height 400 and no margins, bottom is 600, and Page Down
    // from 300 asks for 660 and gets 600.
    const double bottom = qMax(top, e.originY + e.contentHeight + e.bottomMargin - e.height);
    const double page = e.height * 0.9;
    double y = e.contentY;
    switch (key) {
    case Qt::Key_Home: y = top; break;
    case Qt::Key_End: y = bottom; break;
    case Qt::Key_PageUp: y = e.contentY - page; break;
    case Qt::Key_PageDown: y = e.contentY + page; break;
    default: break;
    }
    return qBound(top, y, bottom);
}

bool ListKeyScrolling::scrollsVertically(const QQuickItem* item) {
    if (!item->inherits("QQuickFlickable") || !item->property("interactive").toBool()) return false;
    // A horizontal strip (a ListView's orientation, a Flickable's direction) is not scrolled by these keys.
    const QVariant orientation = item->property("orientation");
    if (orientation.isValid() && orientation.toInt() != Qt::Vertical) return false;
    if (item->property("flickableDirection").toInt() == 1) return false;  // HorizontalFlick
    const double content = item->property("contentHeight").toDouble() + item->property("topMargin").toDouble() +
                           item->property("bottomMargin").toDouble();
    // The half pixel absorbs rounding: content of 400.3 in a view of 400 does not count as
    // scrollable.
    return content > item->height() + 0.5;
}

QQuickItem* ListKeyScrolling::target(QQuickWindow* window, QPointF pointer) {
    // Climbing from the focused item makes the innermost scrollable list win over one that
    // encloses it.
    for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem())
        if (item->isVisible() && scrollsVertically(item)) return item;
    QQuickItem* underPointer = nullptr;
    QQuickItem* largest = nullptr;
    double largestArea = 0;
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        // Returning here skips the children too, so a list inside a hidden or fully transparent
        // parent is not found.
        if (!item->isVisible() || item->opacity() == 0) return;
        if (scrollsVertically(item)) {
            const QRectF box = item->mapRectToScene(item->boundingRect());
            // The last one in tree order is the one drawn on top.
            if (box.contains(pointer)) underPointer = item;
            // The strict comparison keeps the first of equally large lists.
            if (box.width() * box.height() > largestArea) {
                largestArea = box.width() * box.height();
                largest = item;
            }
        }
        for (QQuickItem* child : item->childItems()) visit(child);
    };
    QQuickItem* root = window->contentItem();
    while (root && root->parentItem()) root = root->parentItem();
    if (root) visit(root);
    return underPointer ? underPointer : largest;
}

bool ListKeyScrolling::scroll(QQuickWindow* window, int key, QPointF pointer) {
    if (!window) return false;
    if (QQuickItem* focus = window->activeFocusItem();
        focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")))
        return false;
    QQuickItem* list = target(window, pointer);
    if (!list) return false;
    Extent e;
    e.contentY = list->property("contentY").toDouble();
    e.originY = list->property("originY").toDouble();
    e.contentHeight = list->property("contentHeight").toDouble();
    e.height = list->height();
    e.topMargin = list->property("topMargin").toDouble();
    e.bottomMargin = list->property("bottomMargin").toDouble();
    // A list that reads its rows a page at a time goes to its real end its own way.
    if (key == Qt::Key_End && list->metaObject()->indexOfMethod("jumpToEnd()") >= 0)
        return QMetaObject::invokeMethod(list, "jumpToEnd");
    // A list view knows its ends exactly only once it has placed them.
    if (list->inherits("QQuickItemView") && (key == Qt::Key_Home || key == Qt::Key_End))
        return QMetaObject::invokeMethod(list, key == Qt::Key_Home ? "positionViewAtBeginning" : "positionViewAtEnd");
    list->setProperty("contentY", targetY(key, e));
    return true;
}
