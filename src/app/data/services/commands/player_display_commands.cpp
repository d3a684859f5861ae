#include "data/services/commands/player_display_commands.h"
#include <utility>
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/remote_key_commands.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/player_display_api.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/session/current_device_source.h"
#include <QPointer>

namespace {
constexpr auto kPlayerDisplayTag = "[PlayerDisplayCommands] ";
void playerDisplayLog(const QString& line) { qCDebug(lcSession).noquote() << kPlayerDisplayTag + line; }

PlayerDisplayCommandResult displayFailure(const char* code) {
    return PlayerDisplayCommandResult{PlayerDisplayCommandStatus::failed, QString::fromLatin1(code)};
}
}  // namespace

// Opens this command's latch however the command ends, so the next one runs.
struct PlayerDisplayCommands::ChainTurn {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    ~ChainTurn() { done->open(); }
};

PlayerDisplayCommands::PlayerDisplayCommands(DeviceCommandTransport& transport, RemoteKeyCommands& keys,
                                             QObject* parent)
    : QObject(parent), m_transport(transport), m_keys(keys) {
    // What the screen shows is unknown once the device went away.
    m_transport.session().observeDeviceDisconnected(this, [this] { m_lastPlayerDisplayMode.reset(); });
}

QCoro::Task<std::shared_ptr<PlayerDisplayCommands::ChainTurn>> PlayerDisplayCommands::waitForTurn() {
    auto turn = std::make_shared<ChainTurn>();
    std::shared_ptr<AsyncLatch> previous = std::exchange(m_chainTail, turn->done);
    if (previous) co_await AsyncLatch::wait(previous, m_transport.clock(), -1);
    co_return turn;
}

bool PlayerDisplayCommands::isStillValid(const QString& address, quint64 generation) const {
    return m_transport.isPrimaryControlAvailable() && !address.isEmpty() &&
           address == m_transport.session().currentDeviceAddress() &&
           generation == m_transport.session().connectionGeneration();
}

QCoro::Task<Outcome<>> PlayerDisplayCommands::showDevicePlayerDisplay(DevicePlayerDisplayMode mode) {
    const PlayerDisplayResult result = co_await showDevicePlayerDisplayResult(mode);
    switch (result) {
    case PlayerDisplayResult::submitted: co_return Outcome<>::success();
    case PlayerDisplayResult::unsupported: co_return Failure{OutcomeKind::Unsupported, textOf(result)};
    case PlayerDisplayResult::failed: break;
    }
    co_return Failure{OutcomeKind::Failed, textOf(result)};
}

QCoro::Task<PlayerDisplayResult> PlayerDisplayCommands::showDevicePlayerDisplayResult(DevicePlayerDisplayMode mode) {
    const QString target = DevicePlayerDisplayModes::target(mode);
    if (DevicePlayerDisplayModes::isPlayerStyle(mode)) {
        const PlayerDisplayCommandResult result = co_await showDevicePlayerDisplayCommand(mode);
        switch (result.status) {
        case PlayerDisplayCommandStatus::applied:
        case PlayerDisplayCommandStatus::submitted: co_return PlayerDisplayResult::submitted;
        case PlayerDisplayCommandStatus::unsupported: co_return PlayerDisplayResult::unsupported;
        default: co_return PlayerDisplayResult::failed;
        }
    }
    if (!m_transport.isPrimaryControlAvailable()) {
        playerDisplayLog(QStringLiteral("主控制面不可用，无法切换播放器展示页面(") + target + u')');
        co_return PlayerDisplayResult::failed;
    }
    co_return co_await showDevicePlayerDisplaySerially(mode, m_transport.session().connectionGeneration(),
                                                       m_transport.session().currentDeviceAddress());
}

QCoro::Task<PlayerDisplayCommandResult> PlayerDisplayCommands::showDevicePlayerDisplayCommand(DevicePlayerDisplayMode mode) {
    const QString address = m_transport.session().currentDeviceAddress();
    const quint64 generation = m_transport.session().connectionGeneration();
    if (!DevicePlayerDisplayModes::isPlayerStyle(mode) || !isStillValid(address, generation))
        co_return displayFailure("DEVICE_NOT_CONNECTED");
    co_return co_await runPlayerStyleCommand(mode, generation, address);
}

QCoro::Task<PlayerDisplayCommandResult> PlayerDisplayCommands::runPlayerStyleCommand(DevicePlayerDisplayMode mode,
                                                                                     quint64 generation,
                                                                                     QString address) {
    QPointer<PlayerDisplayCommands> self(this);
    const auto turn = co_await waitForTurn();
    if (!self || !isStillValid(address, generation)) co_return displayFailure("DEVICE_CHANGED");

    // The probe gets 3 s; it runs on in the background when it takes longer.
    struct ProbeOutcome {
        std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
        std::optional<ServiceCapabilitiesProbeResult> result;
    };
    auto probe = std::make_shared<ProbeOutcome>();
    Async::startDetached(
        [](QPointer<DeviceCommandTransport> transport, std::shared_ptr<ProbeOutcome> out) -> QCoro::Task<> {
            if (!transport) co_return;
            const auto result = co_await transport->session().resolveServiceCapabilities(true);
            out->result = result;
            out->done->open();
        }(&m_transport, probe),
        "player style capability probe");
    const bool answered = co_await AsyncLatch::wait(probe->done, m_transport.clock(), kStyleCapabilityTimeoutMs);
    if (!self) co_return displayFailure("DEVICE_CHANGED");
    if (!answered) {
        playerDisplayLog(QStringLiteral("播放样式能力查询失败: timeout"));
        co_return displayFailure("CAPABILITY_PROBE_FAILED");
    }
    if (!isStillValid(address, generation)) co_return displayFailure("DEVICE_CHANGED");
    if (probe->result->status == ServiceCapabilitiesProbeStatus::failed) co_return displayFailure("CAPABILITY_PROBE_FAILED");
    if (!probe->result->capabilities || !probe->result->capabilities->supportsHttpPlayerDisplayStylesV1())
        co_return PlayerDisplayCommandResult{PlayerDisplayCommandStatus::unsupported, std::nullopt};
    const PlayerDisplayCommandResult result = co_await m_transport.clients().playerDisplay->requestPlayerDisplayCommand(
        address, DevicePlayerDisplayModes::target(mode));
    if (!self || !isStillValid(address, generation)) co_return displayFailure("DEVICE_CHANGED");
    if (result.status == PlayerDisplayCommandStatus::applied) m_lastPlayerDisplayMode = mode;
    co_return result;
}

QCoro::Task<PlayerDisplayResult> PlayerDisplayCommands::showDevicePlayerDisplaySerially(DevicePlayerDisplayMode mode,
                                                                                        quint64 generation,
                                                                                        QString address) {
    QPointer<PlayerDisplayCommands> self(this);
    const auto turn = co_await waitForTurn();
    const QString target = DevicePlayerDisplayModes::target(mode);
    if (!self || !isStillValid(address, generation)) {
        playerDisplayLog(QStringLiteral("[HTTP] 设备连接已变化，取消播放器展示请求(") + target + u')');
        co_return PlayerDisplayResult::failed;
    }
    PlayerDisplayApi& api = *m_transport.clients().playerDisplay;
    const bool leavingArtLyrics = m_lastPlayerDisplayMode && DevicePlayerDisplayModes::isArtLyrics(*m_lastPlayerDisplayMode) &&
                                  !DevicePlayerDisplayModes::isArtLyrics(mode);
    bool transientArtLyrics = false;
    if (leavingArtLyrics) {
        const auto probe = co_await m_transport.session().resolveServiceCapabilities(true);
        if (!self || !isStillValid(address, generation)) {
            playerDisplayLog(QStringLiteral("[HTTP] 丢弃已被新指令取代的播放器展示请求(") + target + u')');
            co_return PlayerDisplayResult::failed;
        }
        transientArtLyrics = probe.status == ServiceCapabilitiesProbeStatus::available && probe.capabilities &&
                             probe.capabilities->supportsHttpPlayerDisplayTransientArtLyricsV1();
        if (transientArtLyrics) {
            playerDisplayLog(QStringLiteral("[HTTP] 设备端支持临时艺术歌词，页面切换无需发送返回键"));
        } else {
            // Without the feature the art-lyrics page is a screensaver: Back wakes it.
            const bool sent = (co_await m_keys.sendBackKeyViaWebSocket()).ok();
            if (!self) co_return PlayerDisplayResult::failed;
            playerDisplayLog(sent ? QStringLiteral("[HTTP] 切换播放器展示页面前已发送返回键，唤醒艺术歌词屏保")
                                  : QStringLiteral("[HTTP] 唤醒艺术歌词屏保失败，继续尝试切换播放器展示页面"));
            if (sent) co_await m_transport.clock().sleep(kBackKeySettleMs);
            if (!self || !isStillValid(address, generation)) co_return PlayerDisplayResult::failed;
        }
    }
    PlayerDisplayResult result = co_await api.requestPlayerDisplay(address, target);
    if (!self || !isStillValid(address, generation)) {
        playerDisplayLog(QStringLiteral("[HTTP] 忽略过期的播放器展示执行结果(") + target + u')');
        co_return PlayerDisplayResult::failed;
    }
    if (result == PlayerDisplayResult::unsupported && mode == DevicePlayerDisplayMode::artLyricsFloating) {
        result = co_await api.requestPlayerDisplay(address, DevicePlayerDisplayModes::target(DevicePlayerDisplayMode::artLyrics));
        if (!self || !isStillValid(address, generation)) co_return PlayerDisplayResult::failed;
    }
    if (result == PlayerDisplayResult::failed && leavingArtLyrics && transientArtLyrics) {
        const bool sent = (co_await m_keys.sendBackKeyViaWebSocket()).ok();
        if (!self) co_return PlayerDisplayResult::failed;
        playerDisplayLog(sent ? QStringLiteral("[HTTP] 设备端页面切换失败，已发送返回键并准备重试")
                              : QStringLiteral("[HTTP] 设备端页面切换失败，返回键兜底也失败，仍重试一次"));
        if (sent) co_await m_transport.clock().sleep(kBackKeySettleMs);
        if (!self || !isStillValid(address, generation)) co_return PlayerDisplayResult::failed;
        result = co_await api.requestPlayerDisplay(address, target);
        if (!self || !isStillValid(address, generation)) co_return PlayerDisplayResult::failed;
    }
    playerDisplayLog((result == PlayerDisplayResult::submitted ? QStringLiteral("[HTTP] 播放器展示页面切换成功(")
                                                               : QStringLiteral("[HTTP] 播放器展示页面切换失败(")) +
                     target + u')');
    if (result == PlayerDisplayResult::submitted) m_lastPlayerDisplayMode = mode;
    co_return result;
}

std::optional<VuDisplayDeviceBinding> PlayerDisplayCommands::captureVuDisplayDeviceBinding() const {
    if (!m_transport.isPrimaryControlAvailable()) return std::nullopt;
    const auto device = m_transport.session().currentDevice();
    if (!device) return std::nullopt;
    VuDisplayDeviceBinding binding;
    binding.address = device->address;
    binding.connectionGeneration = m_transport.session().connectionGeneration();
    if (!device->sn.value_or(QString()).trimmed().isEmpty()) binding.serialNumber = device->sn.value_or(QString()).trimmed();
    return binding;
}

bool PlayerDisplayCommands::isVuDisplayDeviceBindingCurrent(const VuDisplayDeviceBinding& binding) const {
    if (!m_transport.isPrimaryControlAvailable()) return false;
    const auto device = m_transport.session().currentDevice();
    if (!device || device->address != binding.address ||
        binding.connectionGeneration != m_transport.session().connectionGeneration())
        return false;
    const QString currentSerial = device->sn.value_or(QString()).trimmed();
    return !binding.serialNumber || currentSerial.isEmpty() || *binding.serialNumber == currentSerial;
}

QCoro::Task<VuDisplayStylesResult> PlayerDisplayCommands::fetchDeviceVuDisplayStyles(VuDisplayDeviceBinding binding,
                                                                                     CancelToken token) {
    QPointer<PlayerDisplayCommands> self(this);
    VuDisplayStylesResult changedResult;
    changedResult.errorCode = QStringLiteral("DEVICE_CHANGED");
    if (!isVuDisplayDeviceBindingCurrent(binding)) co_return changedResult;
    const VuDisplayStylesResult result =
        co_await m_transport.clients().playerDisplay->fetchVuDisplayStyles(token, binding.address);
    if (!self || !isVuDisplayDeviceBindingCurrent(binding)) co_return changedResult;
    co_return result;
}

QCoro::Task<PlayerDisplayCommandResult> PlayerDisplayCommands::showDeviceVuDisplayCommand(QString styleId,
                                                                                         VuDisplayDeviceBinding binding,
                                                                                         CancelToken token) {
    QPointer<PlayerDisplayCommands> self(this);
    struct VuOutcome {
        std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
        bool started = false;
        PlayerDisplayCommandResult result = PlayerDisplayCommandResult{PlayerDisplayCommandStatus::failed,
                                                                       QStringLiteral("DEVICE_CHANGED")};
    };
    auto outcome = std::make_shared<VuOutcome>();
    // The queued work runs on its own; the caller's answer is bounded below.
    Async::startDetached(
        [](QPointer<PlayerDisplayCommands> owner, QString style, VuDisplayDeviceBinding bound, CancelToken cancel,
           std::shared_ptr<VuOutcome> out) -> QCoro::Task<> {
            if (!owner) co_return;
            const auto turn = co_await owner->waitForTurn();
            if (owner && owner->isVuDisplayDeviceBindingCurrent(bound) && !cancel.isCancelled()) {
                out->started = true;
                const PlayerDisplayCommandResult result =
                    co_await owner->m_transport.clients().playerDisplay->requestPlayerDisplayCommand(
                        bound.address, QStringLiteral("vu_meter"), cancel, style);
                if (owner && owner->isVuDisplayDeviceBindingCurrent(bound)) {
                    if (result.status == PlayerDisplayCommandStatus::applied)
                        owner->m_lastPlayerDisplayMode = DevicePlayerDisplayMode::vuMeter;
                    out->result = result;
                }
            }
            out->done->open();
        }(self, styleId, binding, token, outcome),
        "vu display command");
    const bool answered = co_await AsyncLatch::wait(outcome->done, m_transport.clock(), kVuDeadlineMs);
    if (answered) co_return std::as_const(outcome->result);
    token.cancel(QStringLiteral("VU display queue deadline exceeded"));
    if (outcome->started)
        co_return PlayerDisplayCommandResult{PlayerDisplayCommandStatus::unconfirmed, QStringLiteral("PLAYER_DISPLAY_TIMEOUT")};
    co_return displayFailure("DEVICE_BUSY");
}
#include "moc_player_display_commands.cpp"
