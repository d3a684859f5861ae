#include "presentation/navigation/root_popup_route_provider.h"
#include "core/log/log_categories.h"
#include "my_app.h"
#include <QMetaMethod>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>
#include <type_traits>

static_assert(!std::is_default_constructible_v<RootPopupRouteProvider>, "QML would bypass create()");

namespace {
// The box a popup draws in: its content's parent, a child of the window's overlay.
QQuickItem* frameOf(const QObject* popup) {
    auto* content = popup->property("contentItem").value<QQuickItem*>();
    return content ? content->parentItem() : nullptr;
}
// A modal popup owns the keyboard while it is open: the focus moves into it
// (its own choice of item stays), so no key reaches the page behind it.
void takeKeyboard(QObject* popup) {
    if (!popup->property("modal").toBool()) return;
    QQuickItem* frame = frameOf(popup);
    if (!frame || !frame->window()) return;
    for (const QQuickItem* at = frame->window()->activeFocusItem(); at; at = at->parentItem())
        if (at == frame) return;
    frame->forceActiveFocus(Qt::PopupFocusReason);
}

// A modal popup covers the page: a tooltip still open over a control of the page
// goes (its pointer never left the control, so nothing else would close it), while
// the popup's own controls keep theirs.
void closeToolTipsUnder(const QObject* popup) {
    QQuickItem* frame = frameOf(popup);
    QQuickItem* overlay = frame ? frame->parentItem() : nullptr;
    if (!overlay) return;
    for (QQuickItem* shown : overlay->childItems()) {
        QObject* tip = shown->parent();
        if (!tip || !tip->inherits("QQuickToolTip") || !tip->property("visible").toBool()) continue;
        const auto* control = tip->property("parent").value<QQuickItem*>();
        if (control && frame->isAncestorOf(control)) continue;
        QMetaObject::invokeMethod(tip, "close");
    }
}
}  // namespace

RootPopupRouteProvider::RootPopupRouteProvider(QObject* parent) : QObject(parent) {}

RootPopupRouteProvider* RootPopupRouteProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::rootPopupRoutes);
}

bool RootPopupRouteProvider::popupRouteKeepsBottomChrome(const QObject* popup) {
    return popup && popup->property("keepsBottomChrome").toBool();
}

bool RootPopupRouteProvider::standsClearOfBottomChrome(const QObject* popup, double reach) {
    const auto* item = qobject_cast<const QQuickItem*>(popup ? popup->property("parent").value<QObject*>() : nullptr);
    if (!item || !popup->property("modal").toBool()) return false;
    const double bottom = popup->property("y").toDouble() + popup->property("height").toDouble();
    return bottom <= item->height() - reach;
}

bool RootPopupRouteProvider::counted(const QObject* popup) const {
    return popup && !popupRouteKeepsBottomChrome(popup) &&
           !(m_bottomChromeReach > 0 && standsClearOfBottomChrome(popup, m_bottomChromeReach));
}

void RootPopupRouteProvider::setBottomChromeReach(double reach) {
    if (reach == m_bottomChromeReach) return;
    m_bottomChromeReach = reach;
    emit bottomChromeReachChanged();
}

QString RootPopupRouteProvider::describe(const QObject* route) {
    if (!route) return QStringLiteral("null");
    QString name = route->property("routeName").toString();
    if (name.isEmpty()) name = QStringLiteral("<unnamed>");
    QString type = QString::fromLatin1(route->metaObject()->className());
    type = type.section(QStringLiteral("_QML"), 0, 0);
    return QStringLiteral("%1/%2#%3").arg(name, type).arg(quintptr(route), 0, 16);
}

void RootPopupRouteProvider::didPush(QObject* popup, QObject* adjacent) {
    qCDebug(lcUi).noquote() << "[RootNavigator] didPush route=" + describe(popup) + " adjacent=" + describe(adjacent);
    if (counted(popup)) pushPopup();
}

void RootPopupRouteProvider::didPop(QObject* popup, QObject* adjacent) {
    qCDebug(lcUi).noquote() << "[RootNavigator] didPop route=" + describe(popup) + " adjacent=" + describe(adjacent);
    if (counted(popup)) popPopup();
}

void RootPopupRouteProvider::didRemove(QObject* popup, QObject* adjacent) {
    qCDebug(lcUi).noquote() << "[RootNavigator] didRemove route=" + describe(popup) + " adjacent=" + describe(adjacent);
    if (counted(popup)) popPopup();
}

void RootPopupRouteProvider::didReplace(QObject* oldPopup, QObject* newPopup) {
    qCDebug(lcUi).noquote() << "[RootNavigator] didReplace old=" + describe(oldPopup) + " new=" + describe(newPopup);
    if (counted(oldPopup)) popPopup();
    if (counted(newPopup)) pushPopup();
}

void RootPopupRouteProvider::pushPopup() {
    ++m_count;
    emit countChanged();
}

void RootPopupRouteProvider::popPopup() {
    if (m_count <= 0) return;  // an unmatched pop is harmless
    --m_count;
    emit countChanged();
}

void RootPopupRouteProvider::follow(QObject* popup) {
    if (!popup) return;
    const QMetaObject* meta = popup->metaObject();
    const int showing = meta->indexOfSignal("aboutToShow()");
    const int opened = meta->indexOfSignal("opened()");
    const int closed = meta->indexOfSignal("closed()");
    if (opened < 0 || closed < 0) {
        qCWarning(lcUi).noquote() << "[RootNavigator] not a popup:" << describe(popup);
        return;
    }
    const QMetaObject* own = metaObject();
    // On top from its first frame: an Escape or back pressed while it comes in closes it, not what lies under it.
    if (showing >= 0)
        connect(popup, meta->method(showing), this, own->method(own->indexOfSlot("followedShowing()")), Qt::UniqueConnection);
    connect(popup, meta->method(opened), this, own->method(own->indexOfSlot("followedOpened()")), Qt::UniqueConnection);
    connect(popup, meta->method(closed), this, own->method(own->indexOfSlot("followedClosed()")), Qt::UniqueConnection);
    connect(popup, &QObject::destroyed, this, [this, popup] { forget(popup); });
    // A popup without the focus leaves the keys with the page under its veil.
    if (popup->property("modal").toBool()) popup->setProperty("focus", true);
    if (popup->property("opened").toBool()) noteOpened(popup);
}

QObject* RootPopupRouteProvider::topPopup() const {
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it)
        if (it->popup) return it->popup;
    return nullptr;
}

void RootPopupRouteProvider::followedShowing() { noteShowing(sender()); }

void RootPopupRouteProvider::followedOpened() { noteOpened(sender()); }

// On top as it starts to show; counted for the chrome only once it has come
// in, where its place is known.
void RootPopupRouteProvider::noteShowing(QObject* popup) {
    if (!popup) return;
    // Only a popup that Escape closes, or that answers the back itself: one that
    // keeps its answer (a launch's wait) takes the keys once it has come in, as before.
    constexpr int kCloseOnEscape = 0x10;  // Popup.CloseOnEscape
    if (!(popup->property("closePolicy").toInt() & kCloseOnEscape) &&
        popup->metaObject()->indexOfMethod("handleBack()") < 0)
        return;
    for (const auto& open : std::as_const(m_open))
        if (open.key == popup) return;
    m_open.append({popup, popup, false});
}

void RootPopupRouteProvider::noteOpened(QObject* popup) {
    if (!popup) return;
    takeKeyboard(popup);
    if (popup->property("modal").toBool()) {
        closeToolTipsUnder(popup);
        // A tip whose delay runs out while the popup is open is shown through the same overlay.
        if (QQuickItem* frame = frameOf(popup); frame && frame->parentItem())
            connect(frame->parentItem(), &QQuickItem::childrenChanged, this, &RootPopupRouteProvider::overlayChanged,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    for (auto& open : m_open)
        if (open.key == popup) {
            if (open.counted) return;
            open.counted = counted(popup);
            return didPush(popup);
        }
    m_open.append({popup, popup, counted(popup)});
    didPush(popup);
}

void RootPopupRouteProvider::overlayChanged() {
    // The modal popup on top: the ones under it are covered too.
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it)
        if (it->popup && it->popup->property("modal").toBool() && it->popup->property("visible").toBool())
            return closeToolTipsUnder(it->popup);
}

void RootPopupRouteProvider::followedClosed() {
    if (QObject* popup = sender()) forget(popup);
}

void RootPopupRouteProvider::forget(const QObject* popup) {
    for (qsizetype i = 0; i < m_open.size(); ++i) {
        if (m_open.at(i).key != popup) continue;
        const bool wasCounted = m_open.takeAt(i).counted;
        qCDebug(lcUi).noquote() << "[RootNavigator] popup closed, counted=" << wasCounted;
        if (wasCounted) popPopup();
        return;
    }
}
#include "moc_root_popup_route_provider.cpp"
