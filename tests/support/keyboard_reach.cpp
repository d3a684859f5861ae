#include "keyboard_reach.h"
#include "quick_items.h"
#include <QCoreApplication>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <functional>

namespace KeyboardReach {
namespace {

// What a press on each kind acts through: a handler of the control's own, not a
// binding to its pressed state (a highlight), which every drawn button has.
constexpr const char* kPressSignals[] = {"clicked", "pressed", "released", "pressAndHold", "doubleClicked",
                                         "toggled", "tapped", "singleTapped", "doubleTapped", "longPressed"};

// isSignalConnected is the object's own question; a QML handler (onClicked) counts as a receiver.
struct SignalPeek : QObject {
    static bool anyConnected(const QObject* object) {
        const QMetaObject* meta = object->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() != QMetaMethod::Signal) continue;
            for (const char* name : kPressSignals)
                if (m.name() == name && static_cast<const SignalPeek*>(object)->isSignalConnected(m)) return true;
        }
        return false;
    }
};

QString shortClass(const QObject* object) {
    QString name = QString::fromLatin1(object->metaObject()->className());
    if (const qsizetype cut = name.indexOf(QLatin1String("_QML")); cut > 0) name.truncate(cut);
    if (name.startsWith(QLatin1String("QQuick"))) name.remove(0, 6);
    return name;
}

QString nameOf(const QQuickItem* item, const QObject* handler) {
    if (!item->objectName().isEmpty() && !handler) return item->objectName();
    const QString text = item->property("text").toString().simplified();
    if (!text.isEmpty() && !handler) return QStringLiteral("\"%1\"").arg(text.left(40));
    QString where;
    for (const QQuickItem* p = item->parentItem(); p && where.isEmpty(); p = p->parentItem()) where = p->objectName();
    const QString kind = handler ? shortClass(handler) + QStringLiteral(" on ") + (item->objectName().isEmpty() ? shortClass(item) : item->objectName())
                                 : shortClass(item);
    return where.isEmpty() ? kind : kind + QStringLiteral(" in ") + where;
}

// The handler that makes `item` pressable when it is no control of its own, or null.
const QObject* tapHandlerOf(const QQuickItem* item) {
    for (const QObject* child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool() && SignalPeek::anyConnected(child))
            return child;
    return nullptr;
}

bool pressableKind(const QQuickItem* item) {
    if (item->inherits("QQuickAbstractButton"))
        return SignalPeek::anyConnected(item) || item->property("checkable").toBool() ||
               item->property("action").value<QObject*>() != nullptr;
    // What a press opens or moves of its own.
    if (item->inherits("QQuickSlider") || item->inherits("QQuickComboBox") || item->inherits("QQuickSpinBox") ||
        item->inherits("QQuickDial"))
        return true;
    if (item->inherits("QQuickMouseArea"))
        return (item->acceptedMouseButtons() & Qt::LeftButton) && SignalPeek::anyConnected(item);
    return false;
}

// Whether `item` is drawn where its centre lies: shown, not faded out, not clipped away, in the window.
bool drawnAtCentre(QQuickWindow* window, const QQuickItem* item) {
    if (item->width() < 1 || item->height() < 1) return false;
    const QPointF centre = QuickItems::sceneCentre(item);
    if (!QRectF(QPointF(0, 0), window->size()).contains(centre)) return false;
    qreal opacity = 1;
    for (const QQuickItem* p = item; p; p = p->parentItem()) {
        opacity *= p->opacity();
        if (p != item && p->clip() && !p->contains(p->mapFromScene(centre))) return false;
    }
    return opacity > 0.01;
}

// Whether what a press at the centre of `item` reaches first is someone else's.
bool covered(QQuickWindow* window, const QQuickItem* item) {
    const QQuickItem* target = QuickItems::pressTargetAt(window, QuickItems::sceneCentre(item));
    if (!target || target == item) return false;
    return !item->isAncestorOf(target) && !target->isAncestorOf(item);
}

double area(const QRectF& r) { return r.isEmpty() ? 0 : r.width() * r.height(); }

}  // namespace

QList<Pressable> pressables(QQuickWindow* window) {
    QList<Pressable> out;
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!item->isVisible() || !item->isEnabled()) return;
        const QObject* handler = pressableKind(item) ? nullptr : tapHandlerOf(item);
        if ((handler || pressableKind(item)) && drawnAtCentre(window, item) && !covered(window, item))
            out << Pressable{item, nameOf(item, handler), item->mapRectToScene(item->boundingRect())};
        for (QQuickItem* child : item->childItems()) visit(child);
    };
    if (window && window->contentItem()) visit(window->contentItem());
    return out;
}

QList<QPointer<QQuickItem>> tabCycle(QQuickWindow* window, int presses) {
    QList<QPointer<QQuickItem>> out;
    QSet<const QQuickItem*> seen;
    for (int press = 0; press < presses; ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* focused = window->activeFocusItem();
        if (!focused) break;
        // Round once the first stop comes back; a stop met again before that (a lane whose ring
        // scrolled it, a row the list built anew) does not end the walk short of the rest.
        if (!out.isEmpty() && focused == out.first()) break;
        if (!seen.contains(focused)) {
            seen.insert(focused);
            out << focused;
        }
        // A list the ring scrolled builds the rows it brought in before the next press looks for them.
        for (QQuickItem* p = focused->parentItem(); p; p = p->parentItem())
            if (p->inherits("QQuickItemView")) p->ensurePolished();
        QCoreApplication::processEvents();
    }
    return out;
}

QStringList unreached(const QList<Pressable>& shown, const QList<QPointer<QQuickItem>>& stops) {
    QStringList out;
    for (const Pressable& p : shown) {
        if (!p.item) continue;
        const QRectF control = p.item->mapRectToScene(p.item->boundingRect());
        bool reached = false;
        for (const QPointer<QQuickItem>& stop : stops) {
            if (!stop) continue;
            const QRectF face = stop->mapRectToScene(stop->boundingRect());
            const double shared = area(face.intersected(control));
            if (stop == p.item || (stop->isAncestorOf(p.item) && shared >= 0.8 * area(face)) ||
                (p.item->isAncestorOf(stop) && shared >= 0.8 * area(control))) {
                reached = true;
                break;
            }
        }
        if (!reached) out << p.name;
    }
    out.removeDuplicates();
    return out;
}

bool tabTo(QQuickWindow* window, const QQuickItem* item, int presses) {
    for (int press = 0; press < presses && item; ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        if (item->hasActiveFocus()) return true;
    }
    return false;
}

QStringList unreachedNow(QQuickWindow* window, int presses) {
    const QList<Pressable> shown = pressables(window);
    return unreached(shown, tabCycle(window, presses));
}

}  // namespace KeyboardReach
