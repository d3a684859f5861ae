#include "providers/pcm_upsampling_provider.h"
#include "core/async/detached_task.h"
#include "data/services/device_api/device_settings_api.h"
#include "my_app.h"
#include "providers/device_settings_provider.h"
#include <QPointer>
#include <utility>

PcmUpsamplingProvider::PcmUpsamplingProvider(DeviceSettingsProvider& settings, QObject* parent)
    : QObject(parent), m_device(settings) {
    const auto forgetAndNotify = [this] {
        const bool shown = m_settings || m_available || m_isLoading || m_isSaving;
        forget();
        if (shown) notify();
    };
    connect(&m_device, &DeviceSettingsProvider::boundDeviceChanged, this, forgetAndNotify);
    connect(&m_device, &DeviceSettingsProvider::linkReadingsForgotten, this, forgetAndNotify);
}

PcmUpsamplingProvider* PcmUpsamplingProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::pcmUpsamplingProvider);
}

void PcmUpsamplingProvider::notify() {
    if (!m_device.isDisposed()) emit changed();
}

void PcmUpsamplingProvider::forget() {
    ++m_generation;
    m_settings.reset();
    m_available.reset();
    m_isLoading = false;
    m_isSaving = false;
}

QVariantMap PcmUpsamplingProvider::settingsForQml() const {
    if (!m_settings) return {};
    return {{QStringLiteral("mode"), m_settings->mode},
            {QStringLiteral("factor"), m_settings->factor},
            {QStringLiteral("algorithm"), m_settings->algorithm}};
}

void PcmUpsamplingProvider::reload() {
    Async::startDetached([](QPointer<PcmUpsamplingProvider> p) -> QCoro::Task<> {
        if (p) co_await p->refresh();
    }(this), "PCM upsampling read");
}

QCoro::Task<bool> PcmUpsamplingProvider::refresh() {
    if (m_device.isDisposed()) co_return false;
    if (!m_device.hasUsableHttpMainConnection()) {
        m_settings.reset();
        m_available = false;
        m_isLoading = false;
        notify();
        co_return false;
    }
    QPointer<PcmUpsamplingProvider> self(this);
    const std::optional<QString> key = m_device.boundDeviceKey();
    const quint64 generation = ++m_generation;
    m_isLoading = true;
    notify();
    const ApiResult<PcmUpsamplingSettings> reply = co_await m_device.api().getPcmUpsamplingSettings();
    // A newer request owns the loading flag.
    if (!self || !m_device.isBoundTo(key) || m_generation != generation) co_return false;
    m_settings = reply.value;
    m_available = m_settings.has_value();
    m_isLoading = false;
    notify();
    co_return std::as_const(*m_available);
}

QCoro::Task<bool> PcmUpsamplingProvider::setOption(QString key, QString value) {
    if (m_device.isDisposed() || !m_device.hasUsableHttpMainConnection() || m_isSaving || m_available != true)
        co_return false;
    QPointer<PcmUpsamplingProvider> self(this);
    const std::optional<QString> bound = m_device.boundDeviceKey();
    const quint64 generation = ++m_generation;
    m_isSaving = true;
    notify();
    const ApiResult<PcmUpsamplingSettings> reply = co_await m_device.api().setPcmUpsamplingOption(key, value);
    if (!self || !m_device.isBoundTo(bound) || m_generation != generation) co_return false;
    const std::optional<PcmUpsamplingSettings> parsed = reply.value;
    m_isSaving = false;
    if (parsed) m_settings = parsed;
    notify();
    if (!parsed) co_await refresh();
    co_return parsed.has_value();
}
#include "moc_pcm_upsampling_provider.cpp"
