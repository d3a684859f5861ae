/*
 * Answers the update dialog's questions from the manifest map and carries out its two actions. The
 * static methods keep no state, and downloadUrl() is the one place that decides whether there is a
 * page to open: offersQuit() and openDownloadPage() both build on it, so the quit offer and the
 * open action agree for the same platform.
 */
#include "presentation/widgets/update_dialog_controller.h"
#include "core/log/log_categories.h"
#include "data/services/support/version_service.h"
#include <QCoreApplication>
#include <QDesktopServices>
#include <algorithm>

QString UpdateDialogController::platformEntryName() {
#if defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#else
    return {};  // the manifest has no Linux entry
#endif
}

QString UpdateDialogController::displayedVersion(const QVariantMap& data) {
    const QString own = data.value(QStringLiteral("macos")).toMap().value(QStringLiteral("version")).toString();
    return own.isEmpty() ? data.value(QStringLiteral("version")).toString() : own;
}

QStringList UpdateDialogController::notes(const QVariantMap& data, const QString& localeName) {
    const QStringList english = data.value(QStringLiteral("notesEn")).toStringList();
    // Chinese locales such as "zh_CN" get "notes"; the others get "notesEn", or "notes" when the
    // English list is missing or empty.
    if (!localeName.startsWith(u"zh") && !english.isEmpty()) return english;
    return data.value(QStringLiteral("notes")).toStringList();
}

QUrl UpdateDialogController::downloadUrl(const QVariantMap& data, const QString& platform) {
    if (platform.isEmpty()) return {};
    // A missing entry or "url" key reads as an empty string here, so no separate check is needed
    // before the openable test.
    const QUrl url(data.value(platform).toMap().value(QStringLiteral("url")).toString().trimmed(), QUrl::StrictMode);
    return VersionService::isOpenableDownloadUrl(url) ? url : QUrl();
}

bool UpdateDialogController::offersQuit(const QVariantMap& data, bool forced, const QString& platform) {
    return forced && downloadUrl(data, platform).isEmpty();
}

// A height of 1080 gives 270, held to 200; 600 gives 150; 300 gives 75, raised to 100.
int UpdateDialogController::notesMaxHeight(int screenHeight) { return std::clamp(screenHeight / 4, 100, 200); }

bool UpdateDialogController::openDownloadPage(const QVariantMap& data) {
    const QUrl url = downloadUrl(data);
    if (url.isEmpty()) {
        qCWarning(lcUi).noquote() << "[UpdateDialog] no download page for this platform";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void UpdateDialogController::quitApp() {
    qCInfo(lcUi).noquote() << "[UpdateDialog] forced update cannot be opened here; quitting";
    QCoreApplication::quit();
}
#include "moc_update_dialog_controller.cpp"
