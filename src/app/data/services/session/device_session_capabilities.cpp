#include "data/services/session/device_session.h"
#include <utility>
#include "data/services/session/device_session_detail.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include "core/log/log_redactor.h"
#include "core/net/network_utils.h"
#include "core/net/normalize_device_identifier.h"
#include "domain/device/device_identity_policy.h"
#include "data/services/device_api/api_service.h"
#include "data/services/discovery/discovery_candidate_verifier.h"
#include "data/services/discovery/discovery_device_registry.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "platform/connectivity_plugin.h"
#include <QJsonDocument>
#include <QPointer>

using namespace DeviceSessionDetail;

// ---- service capabilities ----------------------------------------------------------------

bool DeviceSession::isServiceCapabilitiesLoadInFlight() const {
    return m_currentDevice && m_capabilitiesLoad && m_capabilitiesLoad->address == m_currentDevice->address &&
           m_capabilitiesLoad->endpointGeneration == m_api.deviceEndpointGeneration();
}

QCoro::Task<ServiceCapabilitiesProbeResult> DeviceSession::resolveServiceCapabilities(bool forceRefresh) {
    if (!forceRefresh && m_serviceCapabilities) co_return ServiceCapabilitiesProbeResult::available(*m_serviceCapabilities);
    co_return co_await loadServiceCapabilities(!forceRefresh);
}

QCoro::Task<ServiceCapabilitiesProbeResult> DeviceSession::loadServiceCapabilities(bool allowCachedOnFailure) {
    if (!m_currentDevice) co_return ServiceCapabilitiesProbeResult::failed();
    QPointer<DeviceSession> self(this);
    const ServiceInfo device = *m_currentDevice;
    const quint64 endpointGeneration = m_api.deviceEndpointGeneration();
    if (auto load = m_capabilitiesLoad; load && load->address == device.address &&
                                        load->endpointGeneration == endpointGeneration) {
        co_await AsyncLatch::wait(load->latch, m_clock, -1);
        if (allowCachedOnFailure || !load->allowCached) co_return std::as_const(load->result);
        if (!self || !m_currentDevice) co_return ServiceCapabilitiesProbeResult::failed();
    }
    auto load = std::make_shared<CapabilitiesLoad>();
    load->address = device.address;
    load->endpointGeneration = endpointGeneration;
    load->allowCached = allowCachedOnFailure;
    m_capabilitiesLoad = load;
    const auto result = co_await performServiceCapabilitiesProbe(allowCachedOnFailure, endpointGeneration,
                                                                 m_serviceCapabilitiesGeneration, device);
    if (self && m_capabilitiesLoad == load) m_capabilitiesLoad.reset();
    load->result = result;
    load->latch->open();
    co_return result;
}

QCoro::Task<ServiceCapabilitiesProbeResult> DeviceSession::performServiceCapabilitiesProbe(
    bool allowCached, quint64 endpointGeneration, quint64 capabilitiesGeneration, ServiceInfo device) {
    QPointer<DeviceSession> self(this);
    const auto probe = co_await m_api.probeServiceCapabilities();
    if (!self || m_isDisposed || !m_currentDevice || m_currentDevice->address != device.address ||
        !DeviceIdentityPolicy::isSameIdentity(*m_currentDevice, device) ||
        capabilitiesGeneration != m_serviceCapabilitiesGeneration ||
        endpointGeneration != m_api.deviceEndpointGeneration()) {
        if (self) sessionLog(kSessionTag + QStringLiteral("丢弃过期的服务能力集响应"));
        co_return ServiceCapabilitiesProbeResult::failed();
    }
    if (probe.status == ServiceCapabilitiesProbeStatus::available && probe.capabilities &&
        isAcceptedConnectionCode(probe.capabilities->code)) {
        m_serviceCapabilities = probe.capabilities;
        m_serviceCapabilitiesProbeResult = probe;
        sessionLog(kSessionTag + QStringLiteral("服务能力集: protocol=") +
                   (probe.capabilities->protocolVersion ? QString::number(*probe.capabilities->protocolVersion)
                                                        : QStringLiteral("null")));
        refreshDeviceIdentityViaHttp(*probe.capabilities);
        notify();
        co_return probe;
    }
    if (probe.status == ServiceCapabilitiesProbeStatus::unsupported) {
        m_serviceCapabilities.reset();
        m_serviceCapabilitiesProbeResult = probe;
        sessionLog(kSessionTag + QStringLiteral("服务能力接口不受支持，按旧固件处理"));
        co_return probe;
    }
    sessionLog(kSessionTag + QStringLiteral("未获取到服务能力集，保留已确认能力状态"));
    if (allowCached && m_serviceCapabilities) co_return ServiceCapabilitiesProbeResult::available(*m_serviceCapabilities);
    m_serviceCapabilitiesProbeResult = ServiceCapabilitiesProbeResult::failed();
    co_return std::as_const(m_serviceCapabilitiesProbeResult);
}

void DeviceSession::resetServiceCapabilities() {
    ++m_serviceCapabilitiesGeneration;
    m_serviceCapabilities.reset();
    m_serviceCapabilitiesProbeResult = ServiceCapabilitiesProbeResult::failed();
    m_capabilitiesLoad.reset();
}

void DeviceSession::refreshServiceCapabilitiesDetached() {
    Async::startDetached(
        [](DeviceSession* p) -> QCoro::Task<> { co_await p->resolveServiceCapabilities(true); }(this),
        "capabilities refresh");
}

void DeviceSession::refreshDeviceIdentityViaHttp(const ServiceCapabilities& capabilities) {
    if (!m_currentDevice) return;
    const QString name = capabilities.deviceName.value_or(QString()).trimmed();
    const auto sn = cleanSerial(capabilities.sn);
    if (name.isEmpty() && !sn) return;
    ServiceInfo next = *m_currentDevice;
    if (!name.isEmpty()) next.name = name;
    if (sn) next.sn = sn;
    if (next.name == m_currentDevice->name && next.sn == m_currentDevice->sn) {
        if (sn) m_preferences.saveDeviceSn(*sn);
        return;
    }
    setCurrentDevice(next);
    persistConnectedDeviceHistory(next, kSessionTag + QStringLiteral("HTTP设备信息已更新: ") + next.name + QStringLiteral(" (") +
                                            next.address + QStringLiteral(") sn=") + next.sn.value_or(QString()));
}
