#include "presentation/widgets/focus_reading_order.h"
#include <QKeyEvent>
#include <QQuickWindow>
#include <algorithm>

namespace {
// Enough for any scope's controls; a chain that never leaves the scope ends here.
constexpr int kMostStops = 1000;

bool inside(const QQuickItem* scope, const QQuickItem* item) { return item && scope->isAncestorOf(item); }

// A scope that scrolls (a strip of columns wider than the window) brings the stop Tab moved to into
// sight, so its ring is seen: the list follows only its own current item, which Tab never moves.
void bringIntoSight(QQuickItem* scope, const QQuickItem* stop) {
    if (!scope->inherits("QQuickFlickable")) return;
    const QRectF at = stop->mapRectToItem(scope, stop->boundingRect());
    const auto follow = [&](const char* position, const char* origin, const char* extent, const char* before, const char* after,
                            qreal low, qreal high, qreal size) {
        qreal by = 0;
        if (low < 0) by = low;
        else if (high > size) by = std::min(high - size, low);
        if (by == 0) return;
        const qreal start = scope->property(origin).toReal() - scope->property(before).toReal();
        const qreal end = scope->property(origin).toReal() + scope->property(extent).toReal() + scope->property(after).toReal() - size;
        scope->setProperty(position, std::clamp(scope->property(position).toReal() + by, start, std::max(start, end)));
    };
    follow("contentX", "originX", "contentWidth", "leftMargin", "rightMargin", at.left(), at.right(), scope->width());
    follow("contentY", "originY", "contentHeight", "topMargin", "bottomMargin", at.top(), at.bottom(), scope->height());
}
}  // namespace

FocusReadingOrder::FocusReadingOrder(QObject* parent) : QObject(parent) {}

FocusReadingOrder::~FocusReadingOrder() { watchWindow(nullptr); }

void FocusReadingOrder::setScope(QQuickItem* scope) {
    if (m_scope == scope) return;
    if (m_scope) disconnect(m_scope.data(), nullptr, this, nullptr);
    m_scope = scope;
    if (scope) connect(scope, &QQuickItem::windowChanged, this, &FocusReadingOrder::watchWindow);
    watchWindow(scope ? scope->window() : nullptr);
    emit scopeChanged();
}

void FocusReadingOrder::setMirrored(bool mirrored) {
    if (m_mirrored == mirrored) return;
    m_mirrored = mirrored;
    emit mirroredChanged();
}

void FocusReadingOrder::watchWindow(QQuickWindow* window) {
    if (m_window == window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (window) window->installEventFilter(this);
}

QList<QQuickItem*> FocusReadingOrder::chainStops(QQuickItem* scope) {
    QList<QQuickItem*> out;
    if (!scope || !scope->window()) return out;
    // The chain runs through the window in the items' tree order: the scope's stops follow it at once.
    QQuickItem* at = scope->nextItemInFocusChain(true);
    while (inside(scope, at) && !out.contains(at) && out.size() < kMostStops) {
        out << at;
        at = at->nextItemInFocusChain(true);
    }
    return out;
}

QList<QQuickItem*> FocusReadingOrder::readingOrder(QQuickItem* scope, bool mirrored) {
    struct Placed {
        QQuickItem* item;
        QRectF at;
        int chain;
        int line = 0;
    };
    QList<Placed> placed;
    const QList<QQuickItem*> stops = chainStops(scope);
    for (int i = 0; i < stops.size(); ++i)
        placed.append({stops[i], stops[i]->mapRectToItem(scope, stops[i]->boundingRect()), i});
    // Lines from the top: a stop whose middle lies within the line's height so far is on that
    // line (a row's own buttons stand on its line).
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.at.center().y() < b.at.center().y(); });
    int line = -1;
    qreal lineBottom = 0;
    for (Placed& p : placed) {
        if (line < 0 || p.at.center().y() > lineBottom) {
            ++line;
            lineBottom = p.at.bottom();
        } else {
            lineBottom = std::max(lineBottom, p.at.bottom());
        }
        p.line = line;
    }
    std::stable_sort(placed.begin(), placed.end(), [mirrored](const Placed& a, const Placed& b) {
        if (a.line != b.line) return a.line < b.line;
        const qreal ax = a.at.center().x();
        const qreal bx = b.at.center().x();
        if (qAbs(ax - bx) > 0.5) return mirrored ? ax > bx : ax < bx;
        return a.chain < b.chain;
    });
    QList<QQuickItem*> out;
    for (const Placed& p : placed) out << p.item;
    return out;
}

QQuickItem* FocusReadingOrder::next(QQuickItem* scope, const QQuickItem* focused, bool forward, bool mirrored) {
    const QList<QQuickItem*> chain = chainStops(scope);
    const QList<QQuickItem*> order = readingOrder(scope, mirrored);
    const qsizetype at = order.indexOf(const_cast<QQuickItem*>(focused));
    if (at < 0) return nullptr;
    const qsizetype to = at + (forward ? 1 : -1);
    if (to >= 0 && to < order.size()) return order[to];
    // Out of the scope on the side Tab leaves it, as the window's chain goes from its end.
    return forward ? chain.last()->nextItemInFocusChain(true) : chain.first()->nextItemInFocusChain(false);
}

bool FocusReadingOrder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_scope || !m_window) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QObject::eventFilter(watched, event);
    const bool backward = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!backward && key->key() != Qt::Key_Tab) return QObject::eventFilter(watched, event);
    QQuickItem* focused = m_window->activeFocusItem();
    if (!focused) return QObject::eventFilter(watched, event);
    QQuickItem* to = nullptr;
    if (inside(m_scope, focused)) {
        to = next(m_scope, focused, !backward, m_mirrored);
    } else if (inside(m_scope, focused->nextItemInFocusChain(!backward))) {
        // Coming in from outside: Backtab enters at the last stop read, not the last one built.
        const QList<QQuickItem*> order = readingOrder(m_scope, m_mirrored);
        if (!order.isEmpty()) to = backward ? order.last() : order.first();
    }
    if (!to) return QObject::eventFilter(watched, event);
    to->forceActiveFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (inside(m_scope, to)) bringIntoSight(m_scope, to);
    return true;
}
#include "moc_focus_reading_order.cpp"
