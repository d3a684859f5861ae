#include "features/kugou_music/presentation/kugou_activity_web_controller.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/presentation/kugou_section_rules.h"
#include "platform/plugin_registry.h"
#include "platform/web_view_plugin.h"
#include <QQuickItem>
#include <algorithm>

namespace {
const QString kWebTag = QStringLiteral("[KugouActivityWeb] ");
constexpr int kAbortedNavigation = -3;
constexpr int kBackReleaseMs = 1500;
}  // namespace

KugouActivityWebController::KugouActivityWebController(QObject* parent) : QObject(parent) {
    m_backRelease.setSingleShot(true);
    m_backRelease.setInterval(kBackReleaseMs);
    connect(&m_backRelease, &QTimer::timeout, this, &KugouActivityWebController::navigated);
}

void KugouActivityWebController::setUrl(const QString& url) {
    if (m_url == url) return;
    m_url = url;
    emit changed();
}

void KugouActivityWebController::setTitle(const QString& title) {
    if (m_title == title) return;
    m_title = title;
    emit changed();
}

QString KugouActivityWebController::shownTitle() const { return m_pageTitle.isEmpty() ? m_title.trimmed() : m_pageTitle; }

KugouActivityWebController::BackStep KugouActivityWebController::backStep(bool backUnderWay, bool canGoBack) {
    if (backUnderWay) return BackStep::Ignore;
    return canGoBack ? BackStep::InPage : BackStep::Close;
}

QUrl KugouActivityWebController::start() {
    const QUrl url(m_url.trimmed(), QUrl::StrictMode);
    // Checked again here, whoever pushed the page.
    if (!KugouSectionRules::isActivityUrlAllowed(m_url)) {
        qCInfo(lcUi).noquote() << kWebTag + QStringLiteral("address refused: ") + WebNavigationGuard::loggable(url);
        m_invalidAddress = true;
        m_failed = true;
        m_loading = false;
        emit changed();
        emit catalogueHint(QStringLiteral("kugouBannerLinkInvalid"));
        return {};
    }
    qCInfo(lcUi).noquote() << kWebTag + QStringLiteral("open ") + WebNavigationGuard::loggable(url);
    return url;
}

QQuickItem* KugouActivityWebController::createView(QQuickItem* host) {
    PluginRegistry* registry = PluginRegistry::current();
    WebViewPlugin* plugin = registry ? registry->find<WebViewPlugin>() : nullptr;
    QQuickItem* view = plugin ? plugin->createView(host, QUrl(), WebViewPlugin::Kind::Outside) : nullptr;
    if (!view) {
        qCWarning(lcUi).noquote() << kWebTag + QStringLiteral("no web view on this system");
        fail();
        return nullptr;
    }
    // The activity's own links stay where its first address could go.
    if (auto* guard = qobject_cast<WebNavigationGuard*>(view->property("guard").value<QObject*>()))
        guard->setPublicHttpsOnly(!KugouSectionRules::loopbackPagesTrusted());
    return view;
}

void KugouActivityWebController::progressed(int value) {
    const int clamped = std::clamp(value, 0, 100);
    const bool loading = clamped < 100;
    if (clamped == m_progress && loading == m_loading) return;
    m_progress = clamped;
    m_loading = loading;
    emit changed();
}

void KugouActivityWebController::loadingReported(int status, const QUrl& url, int errorCode) {
    switch (static_cast<LoadStatus>(status)) {
    case LoadStatus::Started:
        if (m_failed) {
            m_failed = false;
            emit changed();
        }
        return;
    case LoadStatus::Stopped:
    case LoadStatus::Succeeded:
        return;  // the title's answer ends the loading
    case LoadStatus::Failed:
        if (errorCode == kAbortedNavigation) return;
        qCWarning(lcUi).noquote() << kWebTag + QStringLiteral("load failed (%1): ").arg(errorCode) + WebNavigationGuard::loggable(url);
        fail();
        return;
    }
}

void KugouActivityWebController::titleRead(const QVariant& answer) {
    m_loading = false;
    titleSeen(answer);
}

void KugouActivityWebController::titleSeen(const QVariant& answer) {
    if (m_failed) return;  // whatever stands in for a failed page names nothing
    m_pageTitle = answer.typeId() == QMetaType::QString ? answer.toString().trimmed() : QString();
    emit changed();
}

void KugouActivityWebController::reloadStarted() {
    m_loading = true;
    m_progress = 0;
    m_failed = false;
    emit changed();
}

void KugouActivityWebController::engineEnded(int status) {
    qCWarning(lcUi).noquote() << kWebTag + QStringLiteral("page process ended (%1)").arg(status);
    fail();
}

int KugouActivityWebController::back(bool canGoBack) {
    const BackStep step = backStep(m_backBusy, canGoBack);
    if (step == BackStep::InPage) {
        m_backBusy = true;
        m_backRelease.start();
        emit changed();
    }
    return static_cast<int>(step);
}

void KugouActivityWebController::navigated() {
    m_backRelease.stop();
    if (!m_backBusy) return;
    m_backBusy = false;
    emit changed();
}

void KugouActivityWebController::fail() {
    m_failed = true;
    m_pageTitle.clear();
    m_loading = false;
    emit changed();
    emit hint(QStringLiteral("页面加载失败，请稍后重试"));
}
#include "moc_kugou_activity_web_controller.cpp"
