#pragma once
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <functional>
#include <limits>

// Where a list stands as the user sees it: its first row drawn inside it and
// how far that row stands from the list's top. A page the user comes back to
// shows the same row at the same height.
namespace ListPlace {
struct Place {
    QString first;     // the object name of the first row drawn inside the list; empty: none
    qreal offset = 0;  // its top, from the list's top edge
    // "row@offset", the offset to the pixel: two places the user tells apart read differently.
    QString text() const { return first + u'@' + QString::number(qRound(offset)); }
};

// The first row drawn inside a view's shown area `shown`, offered row by row.
struct Topmost {
    QRectF shown;
    qreal top = std::numeric_limits<qreal>::max(), left = std::numeric_limits<qreal>::max();
    QQuickItem* first = nullptr;
    void offer(QQuickItem* row) {
        const QRectF box = row->mapRectToScene(row->boundingRect());
        // A row built beyond either edge (the view's cache) is not in sight.
        if (box.bottom() <= shown.top() + 0.5 || box.top() >= shown.bottom() - 0.5) return;
        // Cells of a grid's row stand at one height: the leftmost names the row.
        const bool higher = box.top() < top - 0.5, level = qAbs(box.top() - top) <= 0.5;
        if (!higher && !(level && box.left() < left)) return;
        top = box.top();
        left = box.left();
        first = row;
    }
    Place place(const std::function<QString(QQuickItem*)>& name) const {
        return first ? Place{name(first), top - shown.top()} : Place{};
    }
};

// The rows are the items under `list` whose object names start with `prefix`
// (their own children are not looked into).
inline Place of(QQuickItem* list, const QString& prefix) {
    if (!list || !list->isVisible()) return {};
    Topmost topmost{list->mapRectToScene(list->boundingRect())};
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* from) {
        for (QQuickItem* child : from->childItems()) {
            if (!child->isVisible()) continue;
            if (child->objectName().startsWith(prefix)) topmost.offer(child);
            else walk(child);
        }
    };
    walk(list);
    return topmost.place([](QQuickItem* row) { return row->objectName(); });
}

// What names a row the user tells apart from the others: its object name, else its first text.
inline QString rowName(QQuickItem* row) {
    if (!row->objectName().isEmpty()) return row->objectName();
    const std::function<QString(QQuickItem*)> text = [&](QQuickItem* from) -> QString {
        if (from->inherits("QQuickText") && !from->property("text").toString().trimmed().isEmpty())
            return u'"' + from->property("text").toString().trimmed().left(40) + u'"';
        for (QQuickItem* child : from->childItems())
            if (child->isVisible())
                if (QString found = text(child); !found.isEmpty()) return found;
        return {};
    };
    const QString found = text(row);
    return found.isEmpty() ? QString::fromLatin1(row->metaObject()->className()) : found;
}

// The same for any scrolling view, whose rows have no common prefix: its rows are the items its
// content holds (a column alone in it is looked through), each named by rowName.
inline Place ofView(QQuickItem* view) {
    auto* content = view && view->isVisible() ? view->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!content) return {};
    const auto shownChildren = [](QQuickItem* from) {
        QList<QQuickItem*> out;
        for (QQuickItem* child : from->childItems())
            if (child->isVisible() && child->width() > 0 && child->height() > 0) out << child;
        return out;
    };
    QList<QQuickItem*> rows = shownChildren(content);
    while (rows.size() == 1 && !shownChildren(rows.first()).isEmpty()) rows = shownChildren(rows.first());
    Topmost topmost{view->mapRectToScene(view->boundingRect())};
    for (QQuickItem* row : std::as_const(rows)) topmost.offer(row);
    return topmost.place(rowName);
}
}  // namespace ListPlace
