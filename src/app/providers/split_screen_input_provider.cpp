/*
 * Keeps one optional flag in step with the bound device: whether the player takes over text input.
 * A read answers from the cached flag or asks the device API once; a change shows the requested
 * value first and settles it when the reply arrives. Both coroutines note the device key before
 * waiting and drop the reply if another device is bound by then. The QML entry points only start
 * these coroutines detached.
 */
#include "providers/split_screen_input_provider.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/device_settings_api.h"
#include "my_app.h"
#include "providers/device_settings_provider.h"
#include <QPointer>
#include <utility>

namespace {
const QString kSplitScreenTag = QStringLiteral("[SplitScreenInputProvider] ");
QString splitScreenOnOff(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

SplitScreenInputProvider::SplitScreenInputProvider(DeviceSettingsProvider& settings, QObject* parent)
    : QObject(parent), m_device(settings) {
    connect(&m_device, &DeviceSettingsProvider::boundDeviceChanged, this, [this] {
        // With no flag known there is nothing to forget, so listeners are not woken.
        if (!m_enabled) return;
        m_enabled.reset();
        notify();
    });
}

SplitScreenInputProvider* SplitScreenInputProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::splitScreenInputProvider);
}

void SplitScreenInputProvider::notify() {
    // The flag can still change after the settings provider is disposed; only the signal is held
    // back.
    if (!m_device.isDisposed()) emit changed();
}

void SplitScreenInputProvider::requestInputMethodStatus() {
    // The lambda captures nothing: its parameters are copied into the coroutine frame, while
    // captures would die with the temporary lambda at the first suspension.
    Async::startDetached([](QPointer<SplitScreenInputProvider> p) -> QCoro::Task<> {
        if (p) co_await p->getInputMethodStatus();
    }(this), "split-screen input method read");
}

void SplitScreenInputProvider::setInputMethod(bool enabled) {
    Async::startDetached([](QPointer<SplitScreenInputProvider> p, bool value) -> QCoro::Task<> {
        if (p) co_await p->updateInputMethod(value);
    }(this, enabled), "split-screen input method change");
}

QCoro::Task<std::optional<bool>> SplitScreenInputProvider::getInputMethodStatus() {
    // A known flag is returned without a connection check. It may be a value that
    // updateInputMethod has set but the player has not yet confirmed.
    if (m_enabled) co_return std::as_const(m_enabled);
    if (m_device.isDisposed() || !m_device.checkConnection()) co_return std::nullopt;
    QPointer<SplitScreenInputProvider> self(this);
    const std::optional<QString> key = m_device.boundDeviceKey();
    const ApiResult<SplitScreenInputReply> reply = co_await m_device.api().getSplitScreenInputMethod();
    // The order matters: m_device is a member, so it may be touched only after self shows that
    // this object outlived the wait.
    if (!self || !m_device.isBoundTo(key)) co_return std::nullopt;
    if (!reply.ok()) {
        qCWarning(lcUi).noquote() << kSplitScreenTag + QStringLiteral("获取同屏输入法状态异常: ") + reply.error.toString();
        co_return std::nullopt;
    }
    // The call itself can succeed while the player refuses. Either way nothing is cached here, so
    // a later call can ask again.
    if (!reply->accepted) {
        qCWarning(lcUi).noquote() << kSplitScreenTag + QStringLiteral("获取同屏输入法状态失败: ") + reply->message;
        co_return std::nullopt;
    }
    const bool enabled = reply->interceptInput;
    qCInfo(lcUi).noquote() << kSplitScreenTag + QStringLiteral("获取同屏输入法状态成功: ") + splitScreenOnOff(enabled);
    m_enabled = enabled;
    notify();
    co_return enabled;
}

QCoro::Task<> SplitScreenInputProvider::updateInputMethod(bool enabled) {
    if (m_device.isDisposed() || !m_device.checkConnection()) co_return;
    QPointer<SplitScreenInputProvider> self(this);
    const std::optional<QString> key = m_device.boundDeviceKey();
    // Set before the wait so that bound controls move at once; the reply below then confirms or
    // reverses it.
    m_enabled = enabled;
    notify();
    const ApiResult<SplitScreenInputReply> reply = co_await m_device.api().updateSplitScreenInputMethod(enabled);
    if (!self || !m_device.isBoundTo(key)) co_return;
    if (reply.ok() && reply->accepted) {
        qCInfo(lcUi).noquote() << kSplitScreenTag + QStringLiteral("同屏输入法设置成功: ") + splitScreenOnOff(enabled);
        m_enabled = enabled;
    } else {
        if (reply.ok())
            qCWarning(lcUi).noquote() << kSplitScreenTag + QStringLiteral("同屏输入法设置失败: ") + reply->message;
        else
            qCWarning(lcUi).noquote() << kSplitScreenTag + QStringLiteral("更新同屏输入法异常: ") + reply.error.toString();
        m_enabled = !enabled;
    }
    notify();
}
#include "moc_split_screen_input_provider.cpp"
