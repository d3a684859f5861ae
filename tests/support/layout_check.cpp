#include "layout_check.h"
#include "drawn_pixels.h"
#include "layout_at_rest.h"
#include "quick_items.h"
#include "screen_probe.h"
#include <QDeadlineTimer>
#include <algorithm>
#include <QFont>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlProperty>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace LayoutCheck {
namespace {

bool inheritsAny(const QObject* o, std::initializer_list<const char*> classes) {
    for (const char* c : classes)
        if (o->inherits(c)) return true;
    return false;
}

// What takes a press: the Controls' own kinds, and any other small item that
// takes mouse buttons itself (a row's drawn buttons, a MouseArea on an icon).
// A surface that takes presses for its background (a page, a pane, a scroll
// bar, a MouseArea under a whole card) is no button of its own.
bool isControl(const QQuickItem* item) {
    if (inheritsAny(item, {"QQuickAbstractButton", "QQuickTextInput", "QQuickTextEdit", "QQuickSlider",
                           "QQuickComboBox", "QQuickSpinBox", "QQuickRangeSlider"}))
        return true;
    constexpr qreal kButtonSide = 96;
    return item->acceptedMouseButtons() != Qt::NoButton && item->isEnabled() && !item->inherits("QQuickControl") &&
           !item->inherits("QQuickText") &&
           !item->inherits("QQuickFlickable") && item->width() <= kButtonSide && item->height() <= kButtonSide;
}

QString nameOf(const QQuickItem* item) {
    QString name;
    for (const QQuickItem* at = item; at && name.isEmpty(); at = at->parentItem()) name = at->objectName();
    QString text;
    if (item->inherits("QQuickText")) text = item->property("text").toString().simplified().left(30);
    return QStringLiteral("%1 in %2%3")
        .arg(QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0), name,
             text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

// A list view's delegate: its parent is the view's content item.
bool isRow(const QQuickItem* item) {
    const QQuickItem* content = item->parentItem();
    return content && content->parentItem() && content->parentItem()->inherits("QQuickItemView") &&
           content == content->parentItem()->property("contentItem").value<QQuickItem*>();
}

// A picture a text stands beside: an image of a cover's or a logo's size.
bool isPicture(const QQuickItem* item) {
    constexpr qreal kSmallest = 20;
    return item->inherits("QQuickImageBase") && item->width() >= kSmallest && item->height() >= kSmallest;
}

// What the reading-side rules read of a text: its own box, its text and where it aligns as drawn.
void readText(const QQuickItem* item, const QRectF& own, LayoutRules::Box& b) {
    b.own = own;
    b.text = item->property("text").toString();
    const int drawn = item->property("effectiveHorizontalAlignment").toInt();
    b.alignment = drawn & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
    const QFont font = item->property("font").value<QFont>();
    b.pixelSize = (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72) * item->scale();
}

// A view a wheel or a drag still moves: its content runs past it one way.
bool scrolls(const QQuickItem* item) {
    if (!item->inherits("QQuickFlickable") || !item->property("interactive").toBool()) return false;
    const auto extent = [&](const char* content, const char* before, const char* after) {
        return item->property(content).toReal() + item->property(before).toReal() + item->property(after).toReal();
    };
    return extent("contentHeight", "topMargin", "bottomMargin") > item->height() + 1 ||
           extent("contentWidth", "leftMargin", "rightMargin") > item->width() + 1;
}

struct Walk {
    LayoutRules::Layout& out;
    QList<int> parents;

    void visit(QQuickItem* item, QRectF clip, int row, bool scrolled = false) {
        if (!item->isVisible() || item->opacity() < 0.01) return;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (isRow(item)) {
            row = int(out.rows.size());
            out.rows << box.intersected(clip);
        }
        int pushed = -1;
        const bool text = item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty();
        if (text || isControl(item)) {
            // A text is judged where it draws its letters, which may run past its own box.
            const QRectF drawn = text ? item->mapRectToScene(item->boundingRect()).intersected(clip) : box.intersected(clip);
            if (!drawn.isEmpty() || (text && item->width() <= 0 && clip.intersects(box.adjusted(-1, -1, 1, 1)))) {
                LayoutRules::Box b;
                b.kind = text ? LayoutRules::Box::Text : LayoutRules::Box::Control;
                b.name = nameOf(item);
                b.box = drawn.isEmpty() ? box : drawn;
                b.width = item->width();
                b.row = row;
                b.parents = parents;
                b.whole = box;
                b.scrollsIntoView = scrolled;
                if (text) readText(item, box.intersected(clip), b);
                pushed = int(out.boxes.size());
                out.boxes << b;
            }
        }
        if (isPicture(item)) {
            const QRectF shown = box.intersected(clip);
            if (!shown.isEmpty()) out.pictures << shown;
        }
        // What a clipping item or a scrolling view leaves out is not shown.
        if (item->clip() || item->inherits("QQuickFlickable")) clip = clip.intersected(box);
        if (clip.isEmpty()) return;
        if (pushed >= 0) parents << pushed;
        scrolled = scrolled || scrolls(item);
        for (QQuickItem* child : item->childItems()) visit(child, clip, row, scrolled);
        if (pushed >= 0) parents.removeLast();
    }
};

// A cover counts where it shows: a collapsed pill clips its hidden buttons away.
void addCover(LayoutRules::Layout& out, QQuickItem* item, const QRectF& clip, LayoutRules::Box::Kind kind) {
    if (!item || !item->isVisible() || item->opacity() < 0.01 || item->width() <= 0 || item->height() <= 0) return;
    const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersected(clip);
    if (shown.isEmpty()) return;
    LayoutRules::Box b;
    b.kind = kind;
    b.name = nameOf(item);
    b.box = shown;
    b.width = item->width();
    out.boxes << b;
}

void addFloatingControls(LayoutRules::Layout& out, QQuickItem* from, QRectF clip) {
    if (from->clip()) clip = clip.intersected(from->mapRectToScene(QRectF(0, 0, from->width(), from->height())));
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible() || child->opacity() < 0.01) continue;
        if (isControl(child)) addCover(out, child, clip, LayoutRules::Box::Floating);
        else addFloatingControls(out, child, clip);
    }
}

// The shell's bottom bar and floating buttons, as they lie over the page.
void addShellCovers(LayoutRules::Layout& out, QQuickWindow* window) {
    QQuickItem* root = window->contentItem();
    const QRectF all(0, 0, window->width(), window->height());
    addCover(out, QuickItems::findVisible(root, QStringLiteral("bottom-chrome-combined-shell")), all, LayoutRules::Box::Cover);
    if (QQuickItem* slot = QuickItems::findVisible(root, QStringLiteral("homeVolumeSlot"))) addFloatingControls(out, slot, all);
}

// Whether any of the shell's `covers` lies over `area`.
bool underShell(const LayoutRules::Layout& covers, const QRectF& area) {
    return std::any_of(covers.boxes.cbegin(), covers.boxes.cend(), [&](const LayoutRules::Box& b) { return b.box.intersects(area); });
}

// The page's own mirroring, as its items read it (the app's direction where it has no QML context).
bool readsRightToLeft(QQuickItem* page) {
    const QQmlProperty mirrored(page, QStringLiteral("LayoutMirroring.enabled"), qmlContext(page));
    return mirrored.isValid() ? mirrored.read().toBool() : QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

}  // namespace

LayoutRules::Layout read(QQuickWindow* window, QQuickItem* page, Covers covers) {
    LayoutRules::Layout out;
    out.window = QRectF(0, 0, window->width(), window->height());
    out.rightToLeft = readsRightToLeft(page);
    Walk walk{out, {}};
    walk.visit(page, out.window, -1);
    if (covers == Covers::Shell) addShellCovers(out, window);
    return out;
}

namespace {
// The boxes rest is judged by: the texts and controls the rules read, as far
// as they show. A spinner or a progress ring turns for as long as it waits,
// a view's pages out of sight may still be laid out, an empty frame around
// a row may still take its size: what a user reads and presses stays put.
void collectJudged(QQuickItem* from, QRectF clip, QHash<QQuickItem*, QRectF>& out) {
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible() || child->opacity() < 0.01) continue;
        const QRectF box = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
        if (child->inherits("QQuickText") || isControl(child)) {
            const QRectF shown = box.intersected(clip);
            if (!shown.isEmpty()) out.insert(child, shown);
        }
        QRectF inner = clip;
        if (child->clip() || child->inherits("QQuickFlickable")) inner = clip.intersected(box);
        if (!inner.isEmpty()) collectJudged(child, inner, out);
    }
}
}  // namespace

QStringList restWithin(QQuickWindow* window, QQuickItem* page, int frames, int withinMs) {
    LayoutAtRest::PolishLoopWatch loops;
    const QPointer<QQuickItem> watched(page);
    const QDeadlineTimer deadline(withinMs);
    QHash<QQuickItem*, QRectF> before, after;
    QStringList moved;
    for (int frame = 0; frame <= frames && !deadline.hasExpired(); ++frame) {
        if (!QuickItems::waitForFrame(window, int(qMax<qint64>(1, deadline.remainingTime()))))
            return {QStringLiteral("no frame drawn within %1 ms").arg(withinMs)};
        if (!watched) return {QStringLiteral("page went away")};
        after.clear();
        collectJudged(page, QRectF(0, 0, window->width(), window->height()), after);
        if (frame > 0 && after == before) {
            if (loops.count() > 0) return {QStringLiteral("polish loop reported %1 times").arg(loops.count())};
            return {};
        }
        moved.clear();
        for (auto it = after.cbegin(); it != after.cend() && moved.size() < 3; ++it)
            if (before.value(it.key()) != it.value()) {
                const QRectF a = before.value(it.key()), b = it.value();
                moved << QStringLiteral("%1 (%2,%3 %4x%5 → %6,%7 %8x%9)")
                             .arg(nameOf(it.key()))
                             .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                             .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
            }
        before.swap(after);
    }
    moved.prepend(QStringLiteral("still moving after %1 frames").arg(frames));
    if (loops.count() > 0) moved.prepend(QStringLiteral("polish loop reported %1 times").arg(loops.count()));
    return moved;
}

namespace {
qreal verticalExtent(const QQuickItem* view) {
    return view->property("contentHeight").toReal() + view->property("topMargin").toReal() +
           view->property("bottomMargin").toReal();
}

// The views a user scrolls up and down; a view inside one moves with it.
void collectVerticalViews(QQuickItem* from, QList<QQuickItem*>& out) {
    constexpr qreal kSmallestView = 100;
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible() || child->opacity() < 0.01) continue;
        if (child->inherits("QQuickFlickable") && child->property("interactive").toBool() &&
            child->height() >= kSmallestView && verticalExtent(child) > child->height() + 1) {
            out << child;
            continue;
        }
        collectVerticalViews(child, out);
    }
}

// The lowest text, control or running spinner drawn below `from` that reaches
// into `shown`, in window coordinates: a view's pooled rows wait out of sight,
// still visible. A section still loading ends with its spinner, what the user sees last.
void lowestItem(QQuickItem* from, const QRectF& shown, QRectF& last) {
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible() || child->opacity() < 0.01) continue;
        const bool text = child->inherits("QQuickText") && !child->property("text").toString().trimmed().isEmpty();
        const bool spinner = child->inherits("QQuickBusyIndicator") && child->property("running").toBool();
        if ((text || spinner || isControl(child)) && child->height() > 0) {
            const QRectF box = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
            if (box.top() < shown.bottom() && (last.isNull() || box.bottom() > last.bottom())) last = box;
        }
        lowestItem(child, shown, last);
    }
}

bool settled(QQuickWindow* window, QQuickItem* view) {
    return QTest::qWaitFor([&] { return !view->property("moving").toBool(); }, 5000) && QuickItems::waitForFrame(window, 5000);
}

QString placeOf(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(qRound(r.x())).arg(qRound(r.y())).arg(qRound(r.width())).arg(qRound(r.height()));
}
}  // namespace

QList<QQuickItem*> verticalViews(QQuickItem* page) {
    QList<QQuickItem*> views;
    collectVerticalViews(page, views);
    return views;
}

bool wheelToEnd(QQuickWindow* window, QQuickItem* view) {
    const QRectF shown = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()))
                             .intersected(QRectF(0, 0, window->width(), window->height()));
    const QPointF at = shown.center();
    const qreal start = view->property("contentY").toReal();
    constexpr int kMostTurns = 60, kNotchesATurn = 5;
    for (int turn = 0, still = 0; turn < kMostTurns && still < 2; ++turn) {
        const qreal before = view->property("contentY").toReal();
        ScreenProbe::wheelAt(window, at, -kNotchesATurn);
        if (!settled(window, view)) return true;
        still = qFuzzyCompare(before + 1, view->property("contentY").toReal() + 1) ? still + 1 : 0;
    }
    return !qFuzzyCompare(start + 1, view->property("contentY").toReal() + 1);
}

QStringList scrolledToEnd(QQuickWindow* window, QQuickItem* page, Covers covers) {
    const QList<QQuickItem*> views = verticalViews(page);
    QStringList out;
    for (QQuickItem* view : views) {
        const QPointer<QQuickItem> watched(view);
        const QString name = nameOf(view);
        const qreal start = view->property("contentY").toReal();
        if (!wheelToEnd(window, view)) {
            out << QStringLiteral("does not scroll with the wheel: %1").arg(name);
            continue;
        }
        // A list that pages asks for more at its end: wheeled on until no more come.
        constexpr int kMostPages = 5;
        for (int more = 0; more < kMostPages && watched; ++more) {
            const qreal extent = verticalExtent(view);
            (void)restWithin(window, page);
            if (!watched || qFuzzyCompare(extent + 1, verticalExtent(view) + 1)) break;
            (void)wheelToEnd(window, view);
        }
        if (!watched) return out << QStringLiteral("the view went away while scrolled: %1").arg(name);
        const qreal end = view->property("originY").toReal() + verticalExtent(view) - view->property("topMargin").toReal() -
                          view->height();
        const qreal past = view->property("contentY").toReal() - end;
        if (past > LayoutRules::kSlack) out << QStringLiteral("%1 scrolls %2 px past its content").arg(name).arg(qRound(past));
        const QRectF shown = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()))
                                 .intersected(QRectF(0, 0, window->width(), window->height()));
        QRectF last;
        if (auto* content = view->property("contentItem").value<QQuickItem*>()) lowestItem(content, shown, last);
        qreal foot = shown.bottom();
        if (covers == Covers::Shell)
            if (QQuickItem* bar = QuickItems::findVisible(window->contentItem(), QStringLiteral("bottom-chrome-combined-shell"));
                bar && bar->opacity() >= 0.01) {
                const QRectF barBox = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
                if (barBox.intersects(shown)) foot = qMin(foot, barBox.top());
            }
        if (!last.isNull())
            if (const QString why = LayoutRules::endFinding(last, shown.top(), foot); !why.isEmpty())
                out << QStringLiteral("%1 %2 (view %3, scrolled %4 of %5)")
                           .arg(name, why, placeOf(shown))
                           .arg(qRound(view->property("contentY").toReal()))
                           .arg(qRound(verticalExtent(view)));
        view->setProperty("contentY", start);
        (void)restWithin(window, page);
    }
    return out;
}

QString notWhole(QQuickWindow* window, QQuickItem* item, Covers covers) {
    const QRectF whole = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    QRectF shown = whole.intersected(QRectF(0, 0, window->width(), window->height()));
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->clip() || up->inherits("QQuickFlickable")) shown = shown.intersected(up->mapRectToScene(QRectF(0, 0, up->width(), up->height())));
    if (shown.isEmpty()) return QStringLiteral("is out of sight [%1]").arg(placeOf(whole));
    if (shown.height() < whole.height() - LayoutRules::kSlack || shown.width() < whole.width() - LayoutRules::kSlack)
        return QStringLiteral("is cut [%1 of %2]").arg(placeOf(shown), placeOf(whole));
    LayoutRules::Layout shell;
    if (covers == Covers::Shell) addShellCovers(shell, window);
    for (const LayoutRules::Box& b : std::as_const(shell.boxes))
        if (b.kind == LayoutRules::Box::Cover && b.box.intersected(whole).height() > LayoutRules::kSlack)
            return QStringLiteral("lies under %1 [%2]").arg(b.name, placeOf(whole));
    return {};
}

QString wheelIntoView(QQuickWindow* window, QQuickItem* item, Covers covers) {
    QQuickItem* view = item->parentItem();
    while (view && !(view->inherits("QQuickFlickable") && verticalExtent(view) > view->height() + 1)) view = view->parentItem();
    const QPointer<QQuickItem> watched(item);
    QString why = notWhole(window, item, covers);
    if (!view || why.isEmpty()) return why;
    const QRectF area = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()))
                            .intersected(QRectF(0, 0, window->width(), window->height()));
    // One notch at a time, down while the item lies below the view's middle, up while above it.
    constexpr int kMostNotches = 120;
    for (int notch = 0, still = 0; notch < kMostNotches && still < 2 && !why.isEmpty(); ++notch) {
        const qreal before = view->property("contentY").toReal();
        const bool below = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).center().y() > area.center().y();
        ScreenProbe::wheelAt(window, area.center(), below ? -1 : 1);
        if (!settled(window, view) || !watched) return QStringLiteral("the view does not settle");
        still = qFuzzyCompare(before + 1, view->property("contentY").toReal() + 1) ? still + 1 : 0;
        why = notWhole(window, item, covers);
    }
    return why;
}

namespace {
bool bearsPicture(const QQuickItem* item) {
    if (item->inherits("RoundedLayerMask")) return true;
    // An Image's status 1 is Ready: a picture still loading or failed is no fault of drawing.
    return item->inherits("QQuickImage") && item->property("status").toInt() == 1;
}

void collectPictures(QQuickItem* from, QRectF clip, qreal opacity, QList<QPair<QQuickItem*, QRectF>>& out) {
    for (QQuickItem* child : from->childItems()) {
        const qreal shown = opacity * child->opacity();
        if (!child->isVisible() || shown < 0.2) continue;
        const QRectF box = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
        // Too small to tell a picture from its edge; a sliver a view's edge leaves of a cover may
        // hold one colour only (its sky, its margin), so less than half of it is not judged.
        if (constexpr qreal kSmallest = 12; bearsPicture(child)) {
            const QRectF area = box.intersected(clip);
            if (area.width() >= qMax(kSmallest, box.width() / 2) && area.height() >= qMax(kSmallest, box.height() / 2))
                out.append({child, area});
        }
        QRectF inner = clip;
        if (child->clip() || child->inherits("QQuickFlickable")) inner = clip.intersected(box);
        if (!inner.isEmpty()) collectPictures(child, inner, shown, out);
    }
}
}  // namespace

QStringList blankPictures(QQuickWindow* window, QQuickItem* page, Covers covers) {
    QList<QPair<QQuickItem*, QRectF>> pictures;
    collectPictures(page, QRectF(0, 0, window->width(), window->height()), page->opacity(), pictures);
    if (pictures.isEmpty()) return {};
    const QImage shot = DrawnPixels::grab(window);
    // Under the shell's bar or a floating button the window shows the shell's own pixels.
    LayoutRules::Layout shell;
    if (covers == Covers::Shell) addShellCovers(shell, window);
    QStringList out;
    for (const auto& [item, area] : std::as_const(pictures))
        if (!underShell(shell, area) && DrawnPixels::blank(shot, area))
            out << QStringLiteral("picture drawn blank: %1 [%2,%3 %4x%5]")
                       .arg(nameOf(item)).arg(qRound(area.x())).arg(qRound(area.y()))
                       .arg(qRound(area.width())).arg(qRound(area.height()));
    return out;
}

namespace {
// What the window shows of `item`: its box cut by every item above it that clips.
QRectF shownArea(QQuickWindow* window, const QQuickItem* item) {
    QRectF area = DrawnPixels::areaOf(window, item);
    for (const QQuickItem* up = item->parentItem(); up && !area.isEmpty(); up = up->parentItem())
        if (up->clip()) area = area.intersected(up->mapRectToScene(QRectF(0, 0, up->width(), up->height())));
    return area;
}
}  // namespace

QStringList backwardChevrons(QQuickWindow* window, QQuickItem* page, Covers covers) {
    const QList<QQuickItem*> chevrons = QuickItems::findAllVisible(page, QStringLiteral("forward-chevron"));
    if (chevrons.isEmpty()) return {};
    const int reading = readsRightToLeft(page) ? -1 : 1;
    const QImage shot = DrawnPixels::grab(window);
    // Where the shell lies over the page its own pixels show, not a chevron's below.
    LayoutRules::Layout shell;
    if (covers == Covers::Shell) addShellCovers(shell, window);
    QStringList out;
    for (const QQuickItem* chevron : chevrons) {
        const QRectF area = shownArea(window, chevron);
        if (area.isEmpty() || underShell(shell, area)) continue;
        const int way = DrawnPixels::chevronPointing(shot, area);
        if (way != 0 && way != reading)
            out << QStringLiteral("a chevron drawn pointing %1 at [%2,%3]")
                       .arg(way < 0 ? QStringLiteral("left") : QStringLiteral("right"))
                       .arg(qRound(area.x()))
                       .arg(qRound(area.y()));
    }
    return out;
}

}  // namespace LayoutCheck
