/*
 * Fills the version row of the settings page and names the theme for its row. start() reads the
 * installed version, publishes it and then runs the update check, whose answer takes precedence in
 * versionRow(). Both tasks run detached and write back only if the controller still exists.
 */
#include "presentation/screens/settings/settings_screen_controller.h"
#include "core/async/detached_task.h"
#include "presentation/screens/settings/app_version_source.h"
#include "providers/theme_provider.h"

SettingsScreenController::SettingsScreenController(QObject* parent) : QObject(parent) {}

SettingsScreenController::VersionRow SettingsScreenController::versionRow(bool newVersion, InstalledVersion state,
                                                                          const QString& version) {
    // A newer version hides the installed one, even while that is still unread; without it, a
    // known 1.2.0 shows as v1.2.0.
    if (newVersion) return {QStringLiteral("versionStatusNewAvailable"), {}};
    switch (state) {
    case InstalledVersion::known: return {{}, QStringLiteral("v") + version};
    case InstalledVersion::unreadable: return {QStringLiteral("settingsVersionUnknown"), {}};
    case InstalledVersion::reading: break;
    }
    return {QStringLiteral("settingsVersionLoading"), {}};
}

QString SettingsScreenController::themeNameKey(int theme) {
    // Any number outside the enum also falls through to the dark theme's key.
    switch (static_cast<ThemeProvider::AppTheme>(theme)) {
    case ThemeProvider::AppTheme::Blue: return QStringLiteral("themeBlue");
    case ThemeProvider::AppTheme::White: return QStringLiteral("themeWhite");
    case ThemeProvider::AppTheme::Dark: break;
    }
    return QStringLiteral("themeDark");
}

void SettingsScreenController::setVersionSource(AppVersionSource* source) {
    if (m_versionSource == source) return;
    m_versionSource = source;
    emit versionSourceChanged();
}

void SettingsScreenController::setNewVersion(bool value) {
    if (m_newVersion == value) return;
    m_newVersion = value;
    emit versionChanged();
}

void SettingsScreenController::start() {
    if (!m_versionSource) return;
    // The pointers are parameters, not captures: parameters are copied into the coroutine frame,
    // while the lambda object dies at the end of this statement.
    Async::startDetached([](QPointer<SettingsScreenController> self, QPointer<AppVersionSource> source) -> QCoro::Task<> {
        const std::optional<AppVersionSource::Installed> installed = co_await source->installed();
        if (!self) co_return;
        self->m_installed = installed ? InstalledVersion::known : InstalledVersion::unreadable;
        self->m_version = installed ? installed->version : QString();
        emit self->versionChanged();
        // Started after the read, even an unreadable one, so the row shows the read's result
        // before this check's answer can replace it.
        self->checkForUpdateSilently();
    }(this, m_versionSource), "settings version read");
}

void SettingsScreenController::checkForUpdateSilently() {
    if (!m_versionSource) return;
    Async::startDetached([](QPointer<SettingsScreenController> self, QPointer<AppVersionSource> source) -> QCoro::Task<> {
        const bool newer = co_await source->newerVersionOffered();
        if (self) self->setNewVersion(newer);
    }(this, m_versionSource), "settings update check");
}
#include "moc_settings_screen_controller.cpp"
