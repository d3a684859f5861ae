/*
 * Decides between opening an installed Spotify app and offering its download page. A check asks
 * the launcher whether the app is installed and publishes the answer through stateChanged; the
 * button's label and action both follow that answer. Failures to open something reach the page as
 * a catalogue key and a colour in messageRequested.
 */
#include "presentation/screens/discover/spotify_authorization_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/discover/dac_external_app_launcher.h"
#include <algorithm>

namespace {
const QString kSpotifyWarning = QStringLiteral("#FF9800");
const QString kSpotifyError = QStringLiteral("#FF5722");
}  // namespace

SpotifyAuthorizationController::SpotifyAuthorizationController(QObject* parent) : QObject(parent) {}

void SpotifyAuthorizationController::setLauncher(DacExternalAppLauncher* launcher) {
    if (m_launcher == launcher) return;
    m_launcher = launcher;
    emit launcherChanged();
}

QString SpotifyAuthorizationController::buttonKey() const {
    return !m_checked || m_installed ? QStringLiteral("spotifyOpenApp") : QStringLiteral("spotifyGetFree");
}

void SpotifyAuthorizationController::check() { Async::startDetached(runCheck(), "spotify installed check"); }

QCoro::Task<> SpotifyAuthorizationController::runCheck() {
    if (!m_launcher) co_return;
    // With two checks running, only the newer number matches after the wait, so a late older
    // answer cannot overwrite the newer one.
    const quint64 generation = ++m_checkGeneration;
    m_checked = false;
    emit stateChanged();
    QPointer<SpotifyAuthorizationController> self(this);
    const bool installed = co_await m_launcher->isSpotifyInstalled();
    if (!self || generation != m_checkGeneration) co_return;
    m_checked = true;
    m_installed = installed;
    emit stateChanged();
}

void SpotifyAuthorizationController::pressButton() {
    // Until a check has answered, a press does nothing, although the label already reads as
    // installed.
    if (!m_checked || !m_launcher) return;
    if (m_installed) {
        if (m_launcher->openSpotify()) return;
        qCWarning(lcUi).noquote() << "[SpotifyAuthorization] the Spotify app did not open";
        // The stored answer proved out of date, so it is asked again and the label can change to
        // the download one.
        check();
        emit messageRequested(QStringLiteral("spotifyNotInstalled"), kSpotifyWarning);
    } else if (!m_launcher->openSpotifyStore()) {
        qCWarning(lcUi).noquote() << "[SpotifyAuthorization] the download page did not open";
        emit messageRequested(QStringLiteral("spotifyOpenStoreFailed"), kSpotifyWarning);
    }
}

void SpotifyAuthorizationController::openDetails() {
    if (m_launcher && m_launcher->openSpotifyConnect()) return;
    emit messageRequested(QStringLiteral("spotifyOpenDetailsFailed"), kSpotifyError);
}

// A width of 360 gives about 0.896; 320 would give 0.796 and is held at 0.84.
double SpotifyAuthorizationController::scale(double width) { return std::clamp(width / 402.0, 0.84, 1.0); }
double SpotifyAuthorizationController::logoWidth(double width) { return std::clamp(width - 88.0, 232.0, 270.0); }
#include "moc_spotify_authorization_controller.cpp"
