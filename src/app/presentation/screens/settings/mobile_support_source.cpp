/*
 * Tells which player a support report is about and describes it from the settings already held,
 * asking the player for them only when there are none. The constructor keeps plain references, so
 * the four collaborators must outlive this object.
 */
#include "presentation/screens/settings/mobile_support_source.h"
#include "core/async/timed_task.h"
#include "core/log/log_categories.h"
#include "data/services/session/current_device_source.h"
#include "my_app.h"
#include "providers/device_settings_provider.h"
#include <QPointer>

MobileSupportSource::MobileSupportSource(MobileSupportService& service, MobileSupportCooldownStore& cooldowns,
                                         CurrentDeviceSource& session, DeviceSettingsProvider& settings, QObject* parent)
    : QObject(parent), m_service(service), m_cooldowns(cooldowns), m_session(session), m_settings(settings) {}

MobileSupportSource* MobileSupportSource::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::mobileSupportSource);
}

QCoro::Task<MobileSupportService::Outcome<MobileDeviceIdentity>> MobileSupportSource::loadDeviceIdentity() {
    const std::optional<ServiceInfo> current = m_session.currentDevice();
    // A current player without a serial gives an empty string with true, while no current player
    // gives an empty string with false; the flag keeps the two apart.
    co_return co_await m_service.loadDeviceIdentity(current ? current->sn.value_or(QString()) : QString(),
                                                    current.has_value());
}

std::optional<MobileSupportDeviceInfo> MobileSupportSource::connectedDeviceInfo() const {
    const auto& settings = m_settings.settings();
    if (!settings) return std::nullopt;
    const auto& about = settings->data.about;
    return MobileSupportDeviceInfo{about.deviceModel, about.androidVersion, about.softwareVersion, about.firmwareVersion};
}

QCoro::Task<std::optional<MobileSupportDeviceInfo>> MobileSupportSource::loadConnectedDeviceInfo(Clock& clock) {
    if (auto info = connectedDeviceInfo()) co_return info;
    // The wait below may outlast this object, so members may be touched after it only once self is
    // checked.
    QPointer<MobileSupportSource> self(this);
    qCInfo(lcSupport).noquote() << "[MobileSupport] reading the player's settings reason=mobile_support_manifest";
    // A read that takes longer is not waited for: the report goes without it.
    co_await Async::withTimeout(m_settings.requestDeviceSettings(), clock, kDeviceInfoRefreshMs);
    if (!self) co_return std::nullopt;
    // Looks at the held settings again instead of at the read's result, so a timeout gives none
    // unless settings arrived meanwhile.
    co_return connectedDeviceInfo();
}
#include "moc_mobile_support_source.cpp"
