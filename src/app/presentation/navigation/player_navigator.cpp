/*
 * Opens each player page by pushing a named route with Immersive chrome through the AppNavigator,
 * and returns what that push returns. The navigator is held by reference, so it must outlive this
 * object. Chrome and motion travel as ints in the options map.
 */
#include "presentation/navigation/player_navigator.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/app_route_chrome.h"
#include "presentation/navigation/app_route_motion.h"

PlayerNavigator::PlayerNavigator(AppNavigator& navigator, QObject* parent) : QObject(parent), m_navigator(navigator) {}

PlayerNavigator* PlayerNavigator::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::playerNavigator); }

QObject* PlayerNavigator::openNowPlaying(QQuickItem* context, const QVariant& returnToStreamingEntry) {
    QVariantMap properties;
    // Without a valid entry the key is left out altogether instead of being passed with an empty
    // value.
    if (returnToStreamingEntry.isValid()) properties.insert(QStringLiteral("returnToStreamingEntry"), returnToStreamingEntry);
    return m_navigator.push(context, QStringLiteral("MusicScreen"),
                            {{QStringLiteral("chrome"), int(AppRouteChrome::Immersive)},
                             {QStringLiteral("motion"), int(AppRouteMotion::Player)},
                             {QStringLiteral("properties"), properties}});
}

QObject* PlayerNavigator::openFullscreenPlayer(QQuickItem* context) {
    // No motion is named here; AppRouteRules::defaultMotion pairs Immersive chrome with
    // Fullscreen.
    return m_navigator.push(context, QStringLiteral("FullscreenPlayerScreen"),
                            {{QStringLiteral("chrome"), int(AppRouteChrome::Immersive)}});
}

QObject* PlayerNavigator::openDacPlayer(QQuickItem* context) {
    return m_navigator.push(context, QStringLiteral("DacPlayerScreen"),
                            {{QStringLiteral("chrome"), int(AppRouteChrome::Immersive)}});
}
#include "moc_player_navigator.cpp"
