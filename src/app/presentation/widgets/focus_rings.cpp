#include "presentation/widgets/focus_rings.h"
#include "core/log/log_categories.h"
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

FocusRings::FocusRings(QObject* parent) : QObject(parent) {}

FocusRings::~FocusRings() = default;

void FocusRings::watch(QQuickWindow* window) {
    if (m_window == window) return;
    if (m_window) disconnect(m_window.data(), nullptr, this, nullptr);
    m_window = window;
    if (window) connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusRings::focusMoved);
}

bool FocusRings::takesRing(const QQuickItem* item) {
    if (!item) return false;
    // A popup's own frame takes the focus as it opens; it is never a stop of its own. A container
    // (a tab bar, a pager) would take a ring given to it for one of its own tabs or pages.
    if (item->inherits("QQuickPopupItem") || item->inherits("QQuickContainer")) return false;
    if (item->inherits("QQuickControl") || item->inherits("QQuickTextField") || item->inherits("QQuickTextArea")) return true;
    // An item of the app's own that tells when the keyboard put the focus there (a song row).
    return item->metaObject()->indexOfProperty("visualFocus") >= 0;
}

bool FocusRings::hasRing(const QQuickItem* item) {
    // FocusRing.qml, or a ring made from it, is the child that knows which dialog it answers first.
    for (const QQuickItem* child : item->childItems())
        if (child->metaObject()->indexOfProperty("answersFirst") >= 0) return true;
    return false;
}

QQmlComponent* FocusRings::ringComponent(QQmlEngine* engine) {
    if (QQmlComponent* known = m_components.value(engine)) return known;
    auto* component = new QQmlComponent(engine, this);
    component->setData("import Vessany\nFocusRing {}", QUrl());
    if (component->isError()) qCWarning(lcUi).noquote() << "[FocusRings] no ring:" << component->errorString();
    connect(engine, &QObject::destroyed, this, [this, engine] { delete m_components.take(engine); });
    m_components.insert(engine, component);
    return component;
}

void FocusRings::scrollClearOfBottomBar(QQuickItem* item) {
    // A control of the app's own (a song row) tells by its visualFocus that Tab put the focus there.
    const int reason = item->property("focusReason").toInt();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && !item->property("visualFocus").toBool()) return;
    auto* bar = m_window->findChild<QQuickItem*>(QStringLiteral("bottomChrome"));
    if (!bar || !bar->isVisible() || bar->opacity() == 0 || bar->isAncestorOf(item)) return;
    constexpr double kRoom = 8;
    // The page fades out just above the bar: a ring under that fade is half drawn.
    double barTop = bar->mapToScene(QPointF(0, 0)).y();
    if (const auto* fade = bar->findChild<QQuickItem*>(QStringLiteral("bottom-chrome-backdrop")); fade && fade->isVisible())
        barTop = qMin(barTop, fade->mapToScene(QPointF(0, 0)).y());
    const double below = item->mapToScene(QPointF(0, item->height())).y() + kRoom - barTop;
    if (below <= 0) return;
    for (QQuickItem* list = item->parentItem(); list; list = list->parentItem()) {
        if (!list->inherits("QQuickFlickable")) continue;
        if (list->property("contentHeight").toDouble() <= list->height()) continue;
        const double top = list->property("originY").toDouble() - list->property("topMargin").toDouble();
        const double end = list->property("originY").toDouble() + list->property("contentHeight").toDouble() +
                           list->property("bottomMargin").toDouble() - list->height();
        const double y = list->property("contentY").toDouble();
        // Never past the list's end: what is left is its own bottom room's to give.
        list->setProperty("contentY", qBound(top, y + below, qMax(top, end)));
        return;
    }
}

void FocusRings::focusMoved() {
    QQuickItem* item = m_window ? m_window->activeFocusItem() : nullptr;
    if (!takesRing(item)) return;
    scrollClearOfBottomBar(item);
    if (hasRing(item)) return;
    QQmlEngine* engine = qmlEngine(item);
    if (!engine) return;
    QQmlComponent* component = ringComponent(engine);
    if (!component->isReady()) return;
    // The ring itself finds where it stands: inside a control that something clips.
    const QVariantMap properties{{QStringLiteral("parent"), QVariant::fromValue<QObject*>(item)}};
    QQmlContext* context = qmlContext(item);
    QObject* ring = component->createWithInitialProperties(properties, context ? context : engine->rootContext());
    if (ring) ring->setParent(item);
}
