/*
 * Asks the desktop whether a URL scheme has an app and opens links through the one launcher it was
 * given. The check is a coroutine, so it may resume after this object has gone, while the open
 * calls answer at once.
 */
#include "presentation/screens/discover/dac_external_app_launcher.h"
#include "my_app.h"
#include "platform/url_scheme_launcher.h"
#include <QPointer>

DacExternalAppLauncher::DacExternalAppLauncher(UrlSchemeLauncher* launcher, QObject* parent)
    : QObject(parent), m_launcher(launcher) {}

DacExternalAppLauncher* DacExternalAppLauncher::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::dacExternalAppLauncher);
}

QCoro::Task<bool> DacExternalAppLauncher::isSpotifyInstalled() {
    if (!m_launcher) co_return false;
    // The desktop may answer after the app has ended: the launcher goes with this object.
    QPointer<DacExternalAppLauncher> self(this);
    const bool scheme = co_await m_launcher->canOpen(QUrl(QStringLiteral("spotify://")));
    // After the wait no member may be touched until this check has passed; m_launcher below is
    // one.
    if (!self) co_return false;
    if (scheme) co_return true;
    const bool bare = co_await m_launcher->canOpen(QUrl(QStringLiteral("spotify:")));
    // The second wait needs its own check, and a vanished object answers false.
    co_return self && bare;
}

bool DacExternalAppLauncher::openSpotify() {
    // The bare form is tried only when the first open returned false, so one call does not open
    // the app twice.
    return open(QUrl(QStringLiteral("spotify://"))) || open(QUrl(QStringLiteral("spotify:")));
}

bool DacExternalAppLauncher::openSpotifyStore() { return open(kSpotifyStore); }
bool DacExternalAppLauncher::openSpotifyConnect() { return open(kSpotifyConnect); }
// Some desktops register only the bare scheme.
bool DacExternalAppLauncher::openTidal() {
    return open(QUrl(QStringLiteral("tidal://"))) || open(QUrl(QStringLiteral("tidal:")));
}
bool DacExternalAppLauncher::open(const QUrl& url) { return m_launcher && m_launcher->open(url); }
#include "moc_dac_external_app_launcher.cpp"
