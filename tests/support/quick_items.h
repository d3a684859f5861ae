#pragma once
#include <QQuickItem>
#include <algorithm>
#include <cmath>
#include <QQuickWindow>
#include <QDebug>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <QString>
#include <QTest>

namespace QuickItems {
// The first visible item named `name` below `from`, through visible items only.
inline QQuickItem* findVisible(QQuickItem* from, const QString& name) {
    if (!from) return nullptr;
    const QList<QQuickItem*> children = from->childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (QQuickItem* hit = findVisible(child, name)) return hit;
    }
    return nullptr;
}

// The first item named `name` below `from`, shown or hidden.
inline QQuickItem* findAny(QQuickItem* from, const QString& name) {
    if (!from) return nullptr;
    const QList<QQuickItem*> children = from->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == name) return child;
        if (QQuickItem* hit = findAny(child, name)) return hit;
    }
    return nullptr;
}

// Every visible item named `name` below `from`, in tree order, through visible items only.
inline QList<QQuickItem*> findAllVisible(QQuickItem* from, const QString& name) {
    QList<QQuickItem*> out;
    if (!from) return out;
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) out << child;
        out << findAllVisible(child, name);
    }
    return out;
}

// Where a Text or Label draws its text, in the scene: as wide as the text, at the
// edge its effective alignment gives it (mirrored layouts included).
inline QRectF drawnTextBox(QQuickItem* text) {
    const QRectF box = text->mapRectToScene(text->boundingRect());
    const double drawnWidth = qMin(box.width(), text->property("contentWidth").toDouble());
    const int align = text->property("effectiveHorizontalAlignment").toInt();
    const double left = align == Qt::AlignRight     ? box.right() - drawnWidth
                        : align == Qt::AlignHCenter ? box.center().x() - drawnWidth / 2
                                                    : box.left();
    return {left, box.top(), drawnWidth, box.height()};
}

// Why `item` is not drawn whole inside `window` (a text judged by where its words
// are drawn, and words wider than the text cut); empty when it is.
inline QString notWholeInWindow(QQuickWindow* window, QQuickItem* item) {
    if (!item || !item->isVisible()) return QStringLiteral("not shown");
    const bool text = item->property("effectiveHorizontalAlignment").isValid();
    const QRectF box = text ? drawnTextBox(item) : item->mapRectToScene(item->boundingRect());
    const QString where = QStringLiteral("%1 drawn at %2,%3 %4x%5")
                              .arg(item->objectName()).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
    if (box.width() <= 0 || !QRectF(QPointF(0, 0), window->size()).contains(box))
        return where + QStringLiteral(", not inside the window");
    if (text && item->property("contentWidth").toDouble() > item->width() + 0.5)
        return where + QStringLiteral(", its words wider than it");
    return {};
}

// The texts of visible items below `from` that match `pattern`.
inline QStringList visibleTexts(QQuickItem* from, const QRegularExpression& pattern) {
    QStringList out;
    if (!from) return out;
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible() || child->opacity() == 0) continue;
        const QVariant text = child->property("text");
        if (text.typeId() == QMetaType::QString && text.toString().contains(pattern)) out << text.toString();
        // Items that draw their texts themselves list them.
        for (const QString& shown : child->property("shownTexts").toStringList())
            if (shown.contains(pattern)) out << shown;
        out << visibleTexts(child, pattern);
    }
    return out;
}

// The texts of visible items below `from` that hold Han characters: in a
// window in a language without them, each is a literal the catalogue missed.
inline QStringList visibleHanTexts(QQuickItem* from) {
    static const QRegularExpression han(QStringLiteral("[\\x{3400}-\\x{9FFF}]"));
    return visibleTexts(from, han);
}

// Waits for the window's next frame. The threaded render loop signals a frame
// from its own thread: the count is taken on this thread through a queued
// call, so nothing here can be reached from the render thread once it returns.
inline bool waitForFrame(QQuickWindow* window, int timeoutMs = 20000) {
    QObject receiver;
    auto frames = std::make_shared<int>(0);
    QObject::connect(window, &QQuickWindow::frameSwapped, &receiver, [frames] { ++*frames; }, Qt::QueuedConnection);
    // update(), not requestUpdate(): only update() forces a render pass, so a
    // scene with nothing dirty still swaps a frame instead of timing out.
    window->update();
    return QTest::qWaitFor([&] { return *frames > 0; }, timeoutMs);
}

// The names of the visible named items below `from`, in tree order: what a
// failed press or wait says was on screen.
inline QStringList shownNames(QQuickItem* from) {
    QStringList out;
    if (!from) return out;
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (!child->objectName().isEmpty()) out << child->objectName();
        out << shownNames(child);
    }
    return out;
}

// A shown wheel (a Tumbler) whose current value does not yet stand in its middle.
inline bool wheelTurning(QQuickItem* wheel) {
    auto* current = wheel && wheel->isVisible() ? wheel->property("currentItem").value<QQuickItem*>() : nullptr;
    return current && std::abs(current->mapToItem(wheel, QPointF(0, current->height() / 2)).y() - wheel->height() / 2) > 0.5;
}

// The sheets, dialogs and page stacks of `window` still sliding or fading: a
// popup shown but not yet opened (or on its way out), a stack view that is busy,
// a pushed page still on its way in, a wheel still turning.
// A press lands where a moving item is drawn at the time, or on a fading overlay.
// Pages a stack view made from a component have no owner object, so both the
// item tree and the object tree are walked.
inline QStringList moving(QQuickWindow* window) {
    QStringList out;
    if (!window) return out;
    QSet<QObject*> seen;
    const std::function<void(QObject*)> visit = [&](QObject* o) {
        if (!o || seen.contains(o)) return;
        seen.insert(o);
        const bool inTransition =
            o->inherits("QQuickPopup") ? o->property("visible").toBool() && !o->property("opened").toBool()
            // A wheel turns to a new value on its own, outside the window's animations.
            : o->inherits("QQuickTumbler") ? wheelTurning(qobject_cast<QQuickItem*>(o))
            : o->inherits("QQuickStackView") ? o->property("busy").toBool()
            // A page the app's navigator pushed slides in on its own, outside the stack's transition.
            : o->property("isAppPageRoute").toBool() && o->property("visible").toBool() &&
                  (o->property("opening").toBool() || o->property("closing").toBool());
        if (inTransition) {
            QString name = o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
            // A route says which page it holds and which way it moves.
            if (o->property("isAppPageRoute").toBool())
                name = QStringLiteral("route %1 %2 at %3")
                           .arg(o->property("routeName").toString(),
                                o->property("closing").toBool() ? QStringLiteral("closing") : QStringLiteral("opening"))
                           .arg(o->property("value").toDouble());
            out << name;
        }
        for (QObject* child : o->children()) visit(child);
        if (auto* item = qobject_cast<QQuickItem*>(o))
            for (QQuickItem* child : item->childItems()) visit(child);
    };
    visit(window);
    visit(window->contentItem());
    return out;
}

// The animations, animators, behaviours' animations and transitions running below `root`
// (its objects and items, hidden ones too), each named by its nearest named owner and its
// type. A Timer is left out: a cursor's blink is one. An animation running there makes the
// window draw frames whether or not what it moves is shown.
inline QStringList runningAnimations(QObject* root) {
    QStringList out;
    QSet<QObject*> seen;
    const std::function<void(QObject*)> visit = [&](QObject* o) {
        if (!o || seen.contains(o)) return;
        seen.insert(o);
        const bool animation = o->inherits("QQuickAbstractAnimation") || o->inherits("QQuickTransition");
        if (animation && o->property("running").toBool()) {
            QString owner;
            for (QObject* p = o->parent(); p && owner.isEmpty(); p = p->parent()) owner = p->objectName();
            out << (owner.isEmpty() ? QStringLiteral("?") : owner) + u'/' + QString::fromLatin1(o->metaObject()->className());
        }
        for (QObject* child : o->children()) visit(child);
        if (auto* item = qobject_cast<QQuickItem*>(o))
            for (QQuickItem* child : item->childItems()) visit(child);
    };
    visit(root);
    if (auto* window = qobject_cast<QQuickWindow*>(root)) visit(window->contentItem());
    return out;
}

// Waits until nothing in `window` slides or fades; false (with what still moves) at the time-out.
inline bool waitAtRest(QQuickWindow* window, int timeoutMs = 15000) {
    if (QTest::qWaitFor([&] { return moving(window).isEmpty(); }, timeoutMs)) return true;
    qWarning().noquote() << "[QuickItems] still moving:" << moving(window).join(u", ");
    return false;
}

// Why `items`, a strip's entries in their order, do not start within `margin` of the window's
// leading side (the right one in a right-to-left language) and run on away from it; empty when they do.
// Measured once nothing slides: a page still sliding in has its strip off by the slide.
inline QString notFromLeadingEdge(QQuickWindow* window, const QList<QQuickItem*>& items, double margin, bool rightToLeft) {
    if (!waitAtRest(window)) return QStringLiteral("the window never came to rest: %1").arg(moving(window).join(u", "));
    double edge = rightToLeft ? window->width() : 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i)) return QStringLiteral("entry %1 missing").arg(i);
        const QRectF box = items.at(i)->mapRectToScene(items.at(i)->boundingRect());
        const double near = rightToLeft ? box.right() : box.left();
        const double gap = rightToLeft ? edge - near : near - edge;
        if (gap < -0.5 || (i == 0 && gap > margin))
            return QStringLiteral("%1 starts at %2, %3 from the strip's leading edge at %4")
                .arg(items.at(i)->objectName()).arg(near).arg(gap).arg(edge);
        edge = rightToLeft ? box.left() : box.right();
    }
    return {};
}

// Scrolls the nearest list holding `item` until the item stands in its middle
// (or as near as the list's ends allow).
inline void scrollIntoView(QQuickItem* item) {
    for (QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable")) continue;
        // A strip that only scrolls sideways (a shelf of cards in a page) leaves it to the page around it.
        const double maxY = qMax(0.0, p->property("contentHeight").toDouble() - p->height());
        if (maxY <= 0) continue;
        const double top = item->mapToItem(p->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
        p->setProperty("contentY", qBound(0.0, top + item->height() / 2 - p->height() / 2, maxY));
        return;
    }
}

// Whether the app under test would drop a press on `target` now (its navigator
// still locked by a push); set by the stage that owns the app, empty otherwise.
inline std::function<bool(QQuickItem*)>& pressRefused() {
    static std::function<bool(QQuickItem*)> refused;
    return refused;
}

// The visible item at the end of `path` below `from`: each name looked for inside
// the item found for the one before it.
inline QQuickItem* findPath(QQuickItem* from, const QStringList& path) {
    for (const QString& name : path)
        if (!(from = findVisible(from, name))) return nullptr;
    return from;
}

// Presses the item `find` answers at its centre once it is shown, taken by the app
// (its navigator unlocked) and drawn at one place in two frames in a row. It is looked
// up afresh at every frame: a list that re-reads its rows after the last action has
// them missing or moving for a while. False when none was ready within `timeoutMs`,
// or it is disabled (a test may press a button that must refuse), saying what was on
// screen instead.
inline bool pressWhenReady(QQuickWindow* window, const std::function<QQuickItem*()>& find, const QString& what,
                           int timeoutMs = 15000) {
    // A renderer that draws a frame in a few milliseconds gets here while the page
    // that holds the item still slides in, or before its navigator's lock is up.
    if (!waitAtRest(window)) return false;
    QQuickItem* target = nullptr;
    QPointF last(-1, -1);
    bool framed = true;
    const bool ready = QTest::qWaitFor([&] {
        if (!(framed = waitForFrame(window))) return true;  // a loaded machine can take seconds
        target = find();
        if (!target || (pressRefused() && pressRefused()(target))) {
            last = QPointF(-1, -1);
            return false;
        }
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        const bool still = at == last;
        last = at;
        return still;
    }, timeoutMs);
    if (!framed) {
        qWarning().noquote() << "[QuickItems] no frame drawn before pressing" << what;
        return false;
    }
    if (!ready || !target->isEnabled()) {
        qWarning().noquote() << "[QuickItems]" << (!ready ? "not shown, or never still:" : "disabled:") << what
                             << "| shown:" << shownNames(window->contentItem()).join(u' ');
        return false;
    }
    QTest::mouseClick(window, Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    return true;
}

// Presses the visible item `name` (inside `within` when given) where it is drawn, as
// pressWhenReady() does; false too once `within` has gone.
inline bool pressWhereDrawn(QQuickWindow* window, const QString& name, QQuickItem* within = nullptr) {
    const QPointer<QQuickItem> scope(within);
    return pressWhenReady(
        window, [&]() -> QQuickItem* { return within && !scope ? nullptr : findVisible(within ? scope.data() : window->contentItem(), name); },
        name);
}

// Presses the item at the end of `path` (see findPath()) as pressWhenReady() does.
inline bool pressPath(QQuickWindow* window, const QStringList& path) {
    return pressWhenReady(window, [&] { return findPath(window->contentItem(), path); }, path.join(u'/'));
}
// Pulls the visible list `name` down from near its top and lets go, as a finger
// drags it past the refresh distance; false when the list is not shown. The
// caller waits for the list to stand still first.
inline bool pullDown(QQuickWindow* window, const QString& name) {
    QQuickItem* list = findVisible(window->contentItem(), name);
    if (!list) {
        qWarning().noquote() << "[QuickItems] not shown:" << name;
        return false;
    }
    const QPointF top = list->mapToScene(QPointF(list->width() / 2, 30));
    QTest::mousePress(window, Qt::LeftButton, {}, top.toPoint());
    for (int i = 1; i <= 12; ++i) QTest::mouseMove(window, (top + QPointF(0, 25 * i)).toPoint(), 16);
    QTest::mouseRelease(window, Qt::LeftButton, {}, (top + QPointF(0, 300)).toPoint(), 16);
    return true;
}
// The topmost item below `root` at `scenePos` that `takes` accepts, walked as the window
// stacks them: later siblings and higher z on top, a clipping item hiding what lies outside
// it; an item `enters` refuses counts for nothing, its children neither.
inline QQuickItem* topmostAt(QQuickItem* root, QPointF scenePos, const std::function<bool(QQuickItem*)>& enters,
                             const std::function<bool(QQuickItem*)>& takes) {
    const std::function<QQuickItem*(QQuickItem*)> visit = [&](QQuickItem* item) -> QQuickItem* {
        if (!enters(item)) return nullptr;
        const bool inside = item->contains(item->mapFromScene(scenePos));
        if (item->clip() && !inside) return nullptr;
        QList<QQuickItem*> children = item->childItems();
        std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            if (QQuickItem* hit = visit(*it)) return hit;
        return inside && takes(item) ? item : nullptr;
    };
    return root ? visit(root) : nullptr;
}

// The item a press at `scenePos` reaches first, found as the window delivers
// it: the topmost visible, enabled item under the point that takes the left
// button (popups included, they sit on the overlay above the content).
inline QQuickItem* pressTargetAt(QQuickWindow* window, QPointF scenePos) {
    return topmostAt(
        window ? window->contentItem() : nullptr, scenePos,
        [](QQuickItem* item) { return item->isVisible() && item->isEnabled(); },
        // The overlay itself takes a press only for a popup on it, which the walk finds first.
        [](QQuickItem* item) { return !item->inherits("QQuickOverlay") && (item->acceptedMouseButtons() & Qt::LeftButton); });
}

// The centre of `item` in the window.
inline QPointF sceneCentre(const QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// The first shown row named `prefix` + index whose box overlaps the height
// of `button` (a scene rectangle), with a shown row after it so it is not the
// list's last; null when none of the first `count` does.
// The rows are named in list order by `names`.
inline QQuickItem* rowAcross(QQuickWindow* window, const QRectF& button, const QStringList& names) {
    for (int index = 0; index < names.size(); ++index) {
        QQuickItem* candidate = findVisible(window->contentItem(), names.at(index));
        if (!candidate) continue;
        const QRectF box = candidate->mapRectToScene(candidate->boundingRect());
        if (box.top() < button.bottom() && box.bottom() > button.top())
            return index + 1 < names.size() && findVisible(window->contentItem(), names.at(index + 1)) ? candidate : nullptr;
    }
    return nullptr;
}
inline QQuickItem* rowAcross(QQuickWindow* window, const QRectF& button, const QString& prefix, int count = 60) {
    QStringList names;
    for (int index = 0; index < count; ++index) names << prefix + QString::number(index);
    return rowAcross(window, button, names);
}
// The collapsed volume button of the shell, once it is shown at rest; an empty rectangle when it never is.
inline QRectF volumeButtonAtRest(QQuickWindow* window) {
    QQuickItem* toggle = findVisible(window->contentItem(), QStringLiteral("home-volume-toggle"));
    if (!toggle || !QTest::qWaitFor([&] { return toggle->isVisible() && toggle->isEnabled() && toggle->opacity() > 0.98; },
                                    10'000) ||
        !waitAtRest(window))
        return {};
    return toggle->mapRectToScene(toggle->boundingRect());
}

// Why `control` does not lie clear of `button` or take a press at its own
// centre (itself or an item inside it); empty when it does.
inline QString notClearOf(QQuickWindow* window, QQuickItem* control, const QRectF& button) {
    const QRectF box = control->mapRectToScene(control->boundingRect());
    if (box.intersects(button))
        return QStringLiteral("%1 at %2,%3 %4x%5 lies under the button at %6,%7")
            .arg(control->objectName()).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
            .arg(button.x()).arg(button.y());
    // A label inside the control lets the press through to it.
    QQuickItem* target = pressTargetAt(window, sceneCentre(control));
    if (target != control && !(target && control->isAncestorOf(target)))
        return QStringLiteral("a press on %1 reaches %2 (%3)")
            .arg(control->objectName(), target ? target->objectName() : QStringLiteral("nothing"),
                 target ? QString::fromLatin1(target->metaObject()->className()) : QString());
    return {};
}
inline bool clearOfAndPressable(QQuickWindow* window, QQuickItem* control, const QRectF& button) {
    return notClearOf(window, control, button).isEmpty();
}
// The `control` of the list row named `prefix` + index that lies across the shell's
// volume button, once it stands clear of that button and takes a press at its centre;
// null, with the reason in `why`, when no row lies there or the control stays covered.
inline QQuickItem* rowControlClearOfVolumeButton(QQuickWindow* window, const QString& prefix, const QString& control,
                                                 QString* why) {
    const QRectF button = volumeButtonAtRest(window);
    if (button.isEmpty()) return *why = QStringLiteral("no volume button shown"), nullptr;
    QQuickItem* row = rowAcross(window, button, prefix);
    if (!row) return *why = QStringLiteral("no row lies across the volume button"), nullptr;
    QQuickItem* found = findVisible(row, control);
    if (!found) return *why = row->objectName() + QStringLiteral(" shows no ") + control, nullptr;
    if (QTest::qWaitFor([&] { return clearOfAndPressable(window, found, button); }, 5000)) return found;
    *why = notClearOf(window, found, button);
    return nullptr;
}
}  // namespace QuickItems
