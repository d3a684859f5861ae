/*
 * Runs the version read and the update checks as detached coroutines and folds their answers into
 * a few members that share one changed() signal. start() launches the read and a silent check with
 * no order between them; checkForUpdate() runs one explicit check at a time, held by the checking
 * flag. When that check finds a newer version the flag stays set until updateDialogClosed(), so
 * the page has to report the closing before another explicit check can run.
 */
#include "presentation/screens/settings/app_version_page_controller.h"
#include "core/async/detached_task.h"
#include "presentation/screens/settings/app_version_source.h"

namespace {
const QString kCheckUpdate = QStringLiteral("appVersionCheckUpdate");
const QString kChecking = QStringLiteral("appVersionChecking");
const QString kNewAvailable = QStringLiteral("appVersionNewAvailable");
const QString kLatest = QStringLiteral("appVersionAlreadyLatest");
const QString kFailed = QStringLiteral("appVersionCheckFailed");
}  // namespace

AppVersionPageController::AppVersionPageController(QObject* parent) : QObject(parent) {}

void AppVersionPageController::setVersionSource(AppVersionSource* source) {
    if (m_source == source) return;
    m_source = source;
    emit versionSourceChanged();
}

// The one signal covers all the properties but versionSource, so callers change their other
// members first and let this announce them together.
void AppVersionPageController::setStatus(const QString& key, bool newVersion) {
    m_statusKey = key;
    m_newVersion = newVersion;
    emit changed();
}

void AppVersionPageController::start() {
    if (!m_source) return;
    // The lambda captures nothing and takes its pointers as parameters: those are copied into the
    // coroutine's frame, while captures would go with the lambda at the end of the statement.
    Async::startDetached([](QPointer<AppVersionPageController> self, QPointer<AppVersionSource> source) -> QCoro::Task<> {
        const std::optional<AppVersionSource::Installed> installed = co_await source->installed();
        if (!self) co_return;
        self->m_versionUnknown = !installed;
        self->m_versionText = installed ? QStringLiteral("v%1 (%2)").arg(installed->version, installed->buildNumber) : QString();
        // Always back to the plain status; a dot set by a finished check stays.
        self->setStatus(kCheckUpdate, self->m_newVersion);
    }(this, m_source), "app version read");
    Async::startDetached([](QPointer<AppVersionPageController> self, QPointer<AppVersionSource> source) -> QCoro::Task<> {
        const AppVersionSource::UpdateCheck check = co_await source->checkForUpdate();
        if (!self) co_return;
        using Kind = AppVersionSource::UpdateCheck::Kind;
        // A failed silent check shows no error and takes the dot away.
        if (check.kind == Kind::failed) self->setStatus(kCheckUpdate, false);
        else self->setStatus(check.kind == Kind::newer ? kNewAvailable : kLatest, check.kind == Kind::newer);
    }(this, m_source), "silent update check");
}

void AppVersionPageController::checkForUpdate(const QString& serverError) {
    if (m_checking || !m_source) return;
    m_checking = true;
    // The dot keeps its last state while the answer is awaited.
    setStatus(kChecking, m_newVersion);
    Async::startDetached([](QPointer<AppVersionPageController> self, QPointer<AppVersionSource> source,
                            QString serverError) -> QCoro::Task<> {
        const AppVersionSource::UpdateCheck check = co_await source->checkForUpdate(serverError);
        if (!self) co_return;
        using Kind = AppVersionSource::UpdateCheck::Kind;
        switch (check.kind) {
        case Kind::failed:
            self->m_checking = false;
            self->setStatus(kFailed, false);
            emit self->toastRequested(QStringLiteral("appVersionCheckFailedWithError"), check.error);
            break;
        case Kind::latest:
            self->m_checking = false;
            self->setStatus(kLatest, false);
            emit self->toastRequested(kLatest, {});
            break;
        case Kind::newer:
            // Checking lasts until the dialog closes.
            self->setStatus(kNewAvailable, true);
            emit self->updateDialogRequested(check.data, check.forced);
            break;
        }
    }(this, m_source, serverError), "update check");
}

// Without a held check this does nothing; the status and the dot stay as the check left them.
void AppVersionPageController::updateDialogClosed() {
    if (!m_checking) return;
    m_checking = false;
    emit changed();
}
#include "moc_app_version_page_controller.cpp"
