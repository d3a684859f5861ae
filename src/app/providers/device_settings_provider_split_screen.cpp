/*
 * Gives QML the held split-screen and PCM upsampling state as variants, and starts the matching
 * coroutines detached so that the caller returns without a result. Outcomes reach the pages
 * through the provider's state instead.
 */
#include "core/async/detached_task.h"
#include "providers/device_settings_provider.h"
#include <QPointer>
#include <QVariant>

// The settings pages' side of the split-screen flag and the PCM upsampling
// state: plain values for QML and calls it can make without waiting.

QVariant DeviceSettingsProvider::splitScreenInputMethodForQml() const {
    // An invalid QVariant, undefined in QML, means unknown and stays distinct from false.
    return m_splitScreenInputMethodEnabled ? QVariant(*m_splitScreenInputMethodEnabled) : QVariant();
}

void DeviceSettingsProvider::requestSplitScreenInputMethodStatus() {
    // The pointer is a parameter, not a capture: parameters are kept in the coroutine's frame,
    // while captures would die with the temporary lambda.
    Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (p) co_await p->getSplitScreenInputMethodStatus();
    }(this), "split-screen input method read");
}

void DeviceSettingsProvider::setSplitScreenInputMethod(bool enabled) {
    Async::startDetached([](QPointer<DeviceSettingsProvider> p, bool value) -> QCoro::Task<> {
        if (p) co_await p->updateSplitScreenInputMethod(value);
    }(this, enabled), "split-screen input method change");
}

QVariantMap DeviceSettingsProvider::pcmUpsamplingForQml() const {
    // An empty map means that no settings are held.
    if (!m_pcmUpsampling) return {};
    return {{QStringLiteral("mode"), m_pcmUpsampling->mode},
            {QStringLiteral("factor"), m_pcmUpsampling->factor},
            {QStringLiteral("algorithm"), m_pcmUpsampling->algorithm}};
}

void DeviceSettingsProvider::reloadPcmUpsamplingSettings() {
    Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (p) co_await p->refreshPcmUpsamplingSettings();
    }(this), "PCM upsampling read");
}
