/*
 * Reads and saves the PCM upsampling settings over HTTP and gives them to QML as a map. Both kinds
 * of request raise one generation counter, and a reply is applied only if no later request has
 * raised it again. Saving needs m_pcmSupported, which a refresh sets when its reply can be parsed.
 */
#include "core/async/detached_task.h"
#include "data/services/device_api/device_settings_api.h"
#include "providers/device_settings_provider.h"
#include <QPointer>

QVariantMap DeviceSettingsProvider::pcmUpsamplingForQml() const {
    // An empty map tells QML that no settings are held.
    if (!m_pcmUpsampling) return {};
    return {{QStringLiteral("mode"), m_pcmUpsampling->mode},
            {QStringLiteral("factor"), m_pcmUpsampling->factor},
            {QStringLiteral("algorithm"), m_pcmUpsampling->algorithm}};
}

QCoro::Task<bool> DeviceSettingsProvider::refreshPcmUpsamplingSettings() {
    if (m_disposed) co_return false;
    if (!hasUsableHttpMainConnection()) {
        m_pcmUpsampling.reset();
        m_pcmSupported = false;
        m_pcmReading = false;
        notify();
        co_return false;
    }
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    const quint64 generation = ++m_pcmGeneration;
    m_pcmReading = true;
    notify();
    const ApiResult<QJsonObject> reply = co_await m_services.api.getPcmUpsamplingSettings();
    if (!self || !keyIs(key) || generation != m_pcmGeneration) co_return false;
    // A failed request and an unreadable reply end alike: no settings, and support reported as
    // false.
    m_pcmUpsampling = reply.ok() ? PcmUpsamplingSettings::tryParse(*reply) : std::nullopt;
    m_pcmSupported = m_pcmUpsampling.has_value();
    m_pcmReading = false;
    notify();
    co_return m_pcmSupported;
}

void DeviceSettingsProvider::reloadPcmUpsamplingSettings() {
    // The pointer goes in as a parameter so that it lives in the coroutine's frame, not in the
    // short-lived lambda.
    Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (p) co_await p->refreshPcmUpsamplingSettings();
    }(this), "PCM upsampling read");
}

QCoro::Task<bool> DeviceSettingsProvider::setPcmUpsamplingOption(QString key, QString value) {
    if (m_disposed || !hasUsableHttpMainConnection() || m_pcmSaving || !m_pcmSupported) co_return false;
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> device = m_deviceKey;
    const quint64 generation = ++m_pcmGeneration;
    m_pcmSaving = true;
    notify();
    const ApiResult<QJsonObject> reply = co_await m_services.api.setPcmUpsamplingOption(key, value);
    if (!self || !keyIs(device) || generation != m_pcmGeneration) co_return false;
    m_pcmSaving = false;
    const std::optional<PcmUpsamplingSettings> taken = reply.ok() ? PcmUpsamplingSettings::tryParse(*reply) : std::nullopt;
    // The reply carries the settings after the change, so a successful save needs no extra read.
    if (taken) m_pcmUpsampling = taken;
    notify();
    // The old settings stay until this refresh replaces or clears them. The save still reports
    // false.
    if (!taken) co_await refreshPcmUpsamplingSettings();
    co_return taken.has_value();
}
