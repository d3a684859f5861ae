#include "data/services/commands/remote_key_commands.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/device_settings_api.h"
#include "data/services/device_api/player_display_api.h"
#include "data/services/device_api/power_api.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/session/current_device_commands.h"
#include "data/services/session/current_device_source.h"
#include <QPointer>

namespace {
constexpr auto kRemoteKeyTag = "[RemoteKeyCommands] ";
constexpr auto kRemoteKeyHttpTag = "[HTTP主路径] ";

void remoteKeyLog(const QString& line) { qCDebug(lcSession).noquote() << kRemoteKeyTag + line; }

OrderedJson restartCommandBody() {
    return OrderedJson{{QStringLiteral("type"), QStringLiteral("changeDevicesSettings")},
                       {QStringLiteral("operate"), QStringLiteral("restartDevice")}};
}
}  // namespace

RemoteKeyCommands::RemoteKeyCommands(DeviceCommandTransport& transport, QObject* parent)
    : QObject(parent), m_transport(transport) {}

QCoro::Task<Outcome<>> RemoteKeyCommands::sendUpKeyViaWebSocket() {
    co_return co_await sendRemoteKeyCommand(QStringLiteral("上键指令"), QStringLiteral("up"), {});
}
QCoro::Task<Outcome<>> RemoteKeyCommands::sendDownKeyViaWebSocket() {
    co_return co_await sendRemoteKeyCommand(QStringLiteral("下键指令"), QStringLiteral("down"), {});
}
QCoro::Task<Outcome<>> RemoteKeyCommands::sendLeftKeyViaWebSocket() {
    co_return co_await sendRemoteKeyCommand(QStringLiteral("左键指令"), QStringLiteral("left"), {});
}
QCoro::Task<Outcome<>> RemoteKeyCommands::sendRightKeyViaWebSocket() {
    co_return co_await sendRemoteKeyCommand(QStringLiteral("右键指令"), QStringLiteral("right"), {});
}
QCoro::Task<Outcome<>> RemoteKeyCommands::sendOkKeyViaWebSocket() {
    co_return co_await sendRemoteKeyCommand(QStringLiteral("OK键指令"), QStringLiteral("ok"), {});
}
QCoro::Task<Outcome<>> RemoteKeyCommands::sendBackKeyViaWebSocket() {
    co_return co_await sendRemoteKeyCommand(QStringLiteral("返回键指令"), {}, QStringLiteral("back"));
}
QCoro::Task<Outcome<>> RemoteKeyCommands::sendHomeKeyViaWebSocket() {
    co_return co_await sendRemoteKeyCommand(QStringLiteral("HOME键指令"), {}, QStringLiteral("home"));
}

QCoro::Task<Outcome<>> RemoteKeyCommands::sendRemoteKeyCommand(QString label, QString direction, QString systemKey) {
    // The same body on both roads; OK is a direction key, Back and Home are system keys.
    OrderedJson frame;
    if (!direction.isEmpty()) {
        frame.set(QStringLiteral("type"), QStringLiteral("direction_key"));
        frame.set(QStringLiteral("direction"), direction);
    } else {
        frame.set(QStringLiteral("type"), QStringLiteral("system_key"));
        frame.set(QStringLiteral("key"), systemKey);
    }
    DeviceCommandTransport::Route route;
    route.label = label;
    route.frame = frame;
    PlayerDisplayApi& api = *m_transport.clients().playerDisplay;
    const QString address = m_transport.session().currentDeviceAddress();
    route.http = [&api, address, direction, systemKey]() -> QCoro::Task<Outcome<>> {
        const auto reply = co_await api.sendRemoteKeyCommand(address, direction, systemKey);
        co_return ApiOutcome::done(reply);
    };
    co_return co_await m_transport.send(std::move(route));
}

QCoro::Task<Outcome<>> RemoteKeyCommands::restartDeviceViaWebSocket(std::optional<ServiceInfo> device) {
    QPointer<RemoteKeyCommands> self(this);
    CurrentDeviceSource& session = m_transport.session();
    const std::optional<ServiceInfo> target = device ? device : session.currentDevice();
    Outcome<> http = DeviceCommandTransport::notConnected();
    if (target) {
        const auto reply = co_await m_transport.clients().deviceSettings->sendDeviceSettingsCommand(
            restartCommandBody(), target->address, /*assumeSuccessOnConnectionClosed=*/true);
        if (!self) co_return DeviceCommandTransport::superseded();
        if (reply.ok()) {
            qCDebug(lcSession).noquote() << kRemoteKeyHttpTag + QStringLiteral("重启指令发送成功");
            m_transport.sessionCommands().applyRestartDisconnect(target);
            co_return Outcome<>::success();
        }
        http = ApiOutcome::done(reply);
        qCDebug(lcSession).noquote() << kRemoteKeyHttpTag + QStringLiteral("重启指令发送失败，尝试WebSocket兜底");
    }
    if (!m_transport.isWebSocketConnected()) {
        remoteKeyLog(QStringLiteral("WebSocket未连接，无法发送重启指令"));
        co_return http;
    }
    const OrderedJson body = restartCommandBody();
    if (!m_transport.webSocket().sendMessage(QString::fromUtf8(body.toJson()))) {
        remoteKeyLog(QStringLiteral("WebSocket重启指令发送失败"));
        co_return DeviceCommandTransport::frameNotSent();
    }
    remoteKeyLog(QStringLiteral("WebSocket重启指令发送成功: ") + QString::fromUtf8(body.toJson()));
    m_transport.sessionCommands().applyRestartDisconnect(target);
    co_return Outcome<>::success();
}

QCoro::Task<Outcome<>> RemoteKeyCommands::standbyDeviceViaHttp(std::optional<ServiceInfo> device) {
    QPointer<RemoteKeyCommands> self(this);
    const std::optional<ServiceInfo> target = device ? device : m_transport.session().currentDevice();
    if (!target) co_return DeviceCommandTransport::notConnected();
    const auto reply = co_await m_transport.clients().power->standbyDevice(target->address);
    if (!self) co_return DeviceCommandTransport::superseded();
    if (!reply.ok()) {
        remoteKeyLog(QStringLiteral("[HTTP] 待机指令发送失败"));
        co_return ApiOutcome::done(reply);
    }
    remoteKeyLog(QStringLiteral("[HTTP] 待机指令发送成功"));
    m_transport.sessionCommands().applyShutdownDisconnect(target);
    co_return Outcome<>::success();
}

QCoro::Task<Outcome<>> RemoteKeyCommands::screenOffDevice() {
    const QString address = m_transport.session().currentDeviceAddress();
    if (address.isEmpty()) co_return DeviceCommandTransport::notConnected();
    const auto reply = co_await m_transport.clients().power->screenOffDevice(address);
    co_return ApiOutcome::done(reply);
}

QCoro::Task<Outcome<>> RemoteKeyCommands::setStandbyTimer(std::optional<std::chrono::milliseconds> delay) {
    const QString address = m_transport.session().currentDeviceAddress();
    if (address.isEmpty()) co_return DeviceCommandTransport::notConnected();
    const auto reply = co_await m_transport.clients().power->setStandbyTimer(delay, address);
    co_return ApiOutcome::done(reply);
}

QCoro::Task<std::optional<StandbyTimerStatus>> RemoteKeyCommands::getStandbyTimerStatus() {
    const QString address = m_transport.session().currentDeviceAddress();
    if (address.isEmpty()) co_return std::nullopt;
    const auto reply = co_await m_transport.clients().power->getStandbyTimerStatus(address);
    if (!reply.ok()) co_return std::nullopt;
    co_return *reply;
}
#include "moc_remote_key_commands.cpp"
