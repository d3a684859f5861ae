/*
 * Reports an update download that stays idle with all figures at zero. Asking for a refresh or for
 * an outdated download to be dropped only makes sure that the one-time initialisation has run.
 */
#include "providers/update_download_provider.h"
#include "core/async/queued_signal_wait.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"

UpdateDownloadProvider::UpdateDownloadProvider(PreferencesPlugin& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences) {}

UpdateDownloadProvider* UpdateDownloadProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::updateDownload);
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
        co_await QueuedSignalWait(this, &UpdateDownloadProvider::ready);
        co_return;
    }
    // All three flags are set before the signals, so a listener that reads the state from its slot
    // already sees it initialised.
    m_started = true;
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

// Cuts every connection from this object's signals, so later emissions reach nobody.
void UpdateDownloadProvider::dispose() { disconnect(this, nullptr, nullptr, nullptr); }
#include "moc_update_download_provider.cpp"
