/*
 * Checks a link's scheme against the caller's list and only then hands it to the desktop. launch()
 * asks isAllowed() first, and a refusal is logged by scheme alone, so the rest of the address
 * stays out of the log.
 */
#include "platform/url_launcher_plugin.h"
#include "platform/plugin_registry.h"
#include <QDebug>
#include <QDesktopServices>
#include "core/log/log_categories.h"

void UrlLauncherPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<UrlLauncherPlugin>());
}

bool UrlLauncherPlugin::isAllowed(const QUrl& url, const QStringList& allowedSchemes) {
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (!allowedSchemes.contains(scheme, Qt::CaseInsensitive)) return false;
    // A web link must name a host; "https:foo" is not one.
    if ((scheme == u"https" || scheme == u"http") && url.host().isEmpty()) return false;
    return true;
}

bool UrlLauncherPlugin::launch(const QUrl& url, const QStringList& allowedSchemes) {
    if (!isAllowed(url, allowedSchemes)) {
        qCWarning(lcPlatform).noquote() << "[UrlLauncher] refused a link with scheme" << url.scheme();
        return false;
    }
    return openExternally(url);
}

// The hand-over is a virtual step of its own, so a subclass can replace it and launch() still
// applies the scheme check.
bool UrlLauncherPlugin::openExternally(const QUrl& url) { return QDesktopServices::openUrl(url); }
#include "moc_url_launcher_plugin.cpp"
