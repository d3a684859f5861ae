#include "presentation/navigation/root_popup_route_provider.h"
#include "core/log/log_categories.h"
#include "my_app.h"
#include <QMetaObject>
#include <QVariant>

RootPopupRouteProvider* RootPopupRouteProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::rootPopupRoutes);
}

bool RootPopupRouteProvider::popupRouteKeepsBottomChrome(const QObject* popup) {
    return popup && popup->property("keepsBottomChrome").toBool();
}

bool RootPopupRouteProvider::counted(const QObject* popup) {
    return popup && !popupRouteKeepsBottomChrome(popup);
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
