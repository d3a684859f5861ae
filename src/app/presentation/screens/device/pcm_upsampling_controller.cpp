#include "presentation/screens/device/pcm_upsampling_controller.h"
#include "core/async/detached_task.h"

PcmUpsamplingController::PcmUpsamplingController(QObject* parent) : QObject(parent) {}

void PcmUpsamplingController::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    m_settings = settings;
    emit settingsChanged();
}

void PcmUpsamplingController::select(const QString& key, const QString& value) {
    if (!m_settings) return;
    Async::startDetached([](QPointer<PcmUpsamplingController> self, QPointer<DeviceSettingsProvider> settings, QString key,
                            QString value) -> QCoro::Task<> {
        const bool taken = co_await settings->setPcmUpsamplingOption(key, value);
        if (self && !taken) emit self->selectFailed();
    }(this, m_settings, key, value), "PCM upsampling option");
}
