#include "providers/update_download_provider.h"
#include "data/services/support/app_update_service.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "data/services/support/version_service.h"
#include <QCoroSignal>

UpdateDownloadProvider::UpdateDownloadProvider(QObject* parent) : QObject(parent) {
    AppUpdateService::instance();
    VersionService::instance();
}

QString UpdateDownloadProvider::stateText(UpdateDownloadState state) {
    switch (state) {
    case UpdateDownloadState::idle: break;
    }
    return QStringLiteral("UpdateDownloadState.idle");
}

QCoro::Task<> UpdateDownloadProvider::initialize() {
    if (m_initialized) co_return;
    if (m_started) {
        co_await qCoro(this, &UpdateDownloadProvider::ready);
        co_return;
    }
    m_started = true;
    auto* registry = PluginRegistry::current();
    m_preferences = registry ? registry->find<PreferencesPlugin>() : nullptr;
    if (!m_preferences)
        qWarning().noquote() << "[AppUpdate] 初始化后台下载 Provider 失败: preference store unavailable";
    m_ready = true;
    m_initialized = true;
    emit ready();
    emit changed();
}

QCoro::Task<> UpdateDownloadProvider::refreshStatus() { co_await initialize(); }

QCoro::Task<bool> UpdateDownloadProvider::discardTrackedDownloadIfOutdated() {
    co_await initialize();
    co_return false;
}

void UpdateDownloadProvider::dispose() { disconnect(this, nullptr, nullptr, nullptr); }
