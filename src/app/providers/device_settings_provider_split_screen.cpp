#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/device_settings_api.h"
#include "providers/device_settings_provider.h"
#include <QPointer>
#include <QVariant>

namespace {
const QString kSplitScreenTag = QStringLiteral("[DeviceSettingsProvider] ");

// The player answers "status" 1 when it read or took the value.
bool splitScreenReplyAccepted(const QJsonObject& reply) { return reply.value(QStringLiteral("status")).toInt() == 1; }
}  // namespace

QVariant DeviceSettingsProvider::splitScreenInputMethodForQml() const {
    return m_splitScreenInputMethod ? QVariant(*m_splitScreenInputMethod) : QVariant();
}

QCoro::Task<std::optional<bool>> DeviceSettingsProvider::getSplitScreenInputMethodStatus() {
    if (m_splitScreenInputMethod) co_return m_splitScreenInputMethod;
    if (m_disposed || !(isWebSocketConnected() || hasUsableHttpMainConnection())) co_return std::nullopt;
    QPointer<DeviceSettingsProvider> self(this);
    const std::optional<QString> key = m_deviceKey;
    const ApiResult<QJsonObject> reply = co_await m_services.api.getSplitScreenInputMethod();
    if (!self || !keyIs(key)) co_return std::nullopt;
    if (!reply.ok() || !splitScreenReplyAccepted(*reply)) co_return std::nullopt;
    m_splitScreenInputMethod = reply->value(QStringLiteral("interceptInput")).toBool();
    notify();
    co_return m_splitScreenInputMethod;
}

void DeviceSettingsProvider::requestSplitScreenInputMethodStatus() {
    Async::startDetached([](QPointer<DeviceSettingsProvider> p) -> QCoro::Task<> {
        if (p) co_await p->getSplitScreenInputMethodStatus();
    }(this), "split-screen input method read");
}

void DeviceSettingsProvider::updateSplitScreenInputMethod(bool enabled) {
    if (m_disposed || !checkConnection()) return;
    m_splitScreenInputMethod = enabled;
    notify();
    Async::startDetached([](QPointer<DeviceSettingsProvider> p, bool value) -> QCoro::Task<> {
        const std::optional<QString> key = p->m_deviceKey;
        const ApiResult<QJsonObject> reply = co_await p->m_services.api.updateSplitScreenInputMethod(value);
        if (!p || !p->keyIs(key)) co_return;
        if (reply.ok() && splitScreenReplyAccepted(*reply)) co_return;
        qCWarning(lcUi).noquote() << kSplitScreenTag + QStringLiteral("split-screen input method not taken, shown back as ")
                                  << !value;
        p->m_splitScreenInputMethod = !value;
        p->notify();
    }(this, enabled), "split-screen input method change");
}
