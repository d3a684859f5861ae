/*
 * Turns the version service's answers into an installed version or a three-way check result. A
 * check asks for the manifest, lets the download provider drop an outdated download, then has the
 * service compare versions and decide whether the update is forced. Failures come back as values,
 * not as signals.
 */
#include "presentation/screens/settings/app_version_source.h"
#include "core/log/log_categories.h"
#include "data/services/support/version_service.h"
#include "my_app.h"
#include "providers/update_download_provider.h"

AppVersionSource::AppVersionSource(VersionService* service, UpdateDownloadProvider* downloads, QObject* parent)
    : QObject(parent), m_service(service), m_downloads(downloads) {}

AppVersionSource* AppVersionSource::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::appVersionSource); }

// An empty version counts as unreadable; a missing build number comes back as an empty string.
QCoro::Task<std::optional<AppVersionSource::Installed>> AppVersionSource::installed() {
    if (!m_service) co_return std::nullopt;
    const QMap<QString, QString> info = co_await m_service->getCurrentVersion();
    const QString version = info.value(QStringLiteral("version"));
    if (version.isEmpty()) co_return std::nullopt;
    co_return Installed{version, info.value(QStringLiteral("buildNumber"))};
}

QCoro::Task<AppVersionSource::UpdateCheck> AppVersionSource::checkForUpdate(QString serverError) {
    // Starts as failed, so the early returns needn't set the kind.
    UpdateCheck check;
    if (!m_service) co_return check;
    const Outcome<AppVersionResponse> reply = co_await m_service->checkForUpdate();
    if (!reply.ok()) {
        qCDebug(lcSupport).noquote() << "[AppVersion] update check failed:" << reply.message();
        check.error = reply.message();
        co_return check;
    }
    // A reply that arrived but was refused carries the caller's text, empty if none was passed;
    // only a failed request uses the service's message.
    if ((reply->code != 200 && reply->code != 1) || !reply->data) {
        check.error = serverError;
        co_return check;
    }
    if (m_downloads) co_await m_downloads->discardTrackedDownloadIfOutdated();
    const AppVersionData data = *reply->data;
    if (!co_await m_service->needsUpdate(data)) {
        check.kind = UpdateCheck::Kind::latest;
        co_return check;
    }
    check.kind = UpdateCheck::Kind::newer;
    check.forced = co_await m_service->needsForceUpdate(data);
    check.data = data.toJson().toVariantMap();
    co_return check;
}

QCoro::Task<bool> AppVersionSource::newerVersionOffered() {
    co_return (co_await checkForUpdate()).kind == UpdateCheck::Kind::newer;
}
#include "moc_app_version_source.cpp"
