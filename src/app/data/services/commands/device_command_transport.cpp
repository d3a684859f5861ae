#include "data/services/commands/device_command_transport.h"
#include <QPointer>
#include "core/async/clock.h"
#include "core/json/json_reader.h"
#include "core/log/log_categories.h"
#include "domain/playback/local_track_path_utils.h"
#include "domain/playback/managed_music_source_policy.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/session/current_device_commands.h"
#include "data/services/session/current_device_source.h"
#include <QJsonDocument>
#include <exception>

namespace {
constexpr auto kTransportTag = "[DeviceCommandTransport] ";
constexpr auto kHttpRoadTag = "[HTTP主路径] ";
}  // namespace

DeviceCommandTransport::DeviceCommandTransport(CurrentDeviceSource& session, CurrentDeviceCommands& sessionCommands,
                                               RealtimeMessageRouter& router, DeviceApiClients& clients,
                                               WebSocketService& webSocket, Clock& clock, QObject* parent)
    : QObject(parent), m_session(session), m_sessionCommands(sessionCommands), m_router(router), m_clients(clients),
      m_webSocket(webSocket), m_clock(clock) {}

DeviceCommandTransport::~DeviceCommandTransport() = default;

const StreamingPlaybackHookSet& DeviceCommandTransport::playbackHooks() const {
    static const StreamingPlaybackHookSet noServices;
    return m_playbackHooks ? *m_playbackHooks : noServices;
}

bool DeviceCommandTransport::isPrimaryControlAvailable() const {
    return m_session.isCurrentDeviceHealthy();
}

bool DeviceCommandTransport::isWebSocketConnected() const { return m_session.isWebSocketConnected(); }

bool DeviceCommandTransport::isNowPlayingV2Device() const {
    const auto capabilities = m_session.serviceCapabilities();
    return capabilities && capabilities->supportsHttpNowPlayingV2();
}

qint64 DeviceCommandTransport::nextStamp(qint64& last) const {
    qint64 stamp = m_clock.wallMicros();
    if (stamp <= last) stamp = last + 1;
    last = stamp;
    return stamp;
}

QString DeviceCommandTransport::resolveMusicTransportCommandId(const QString& prefix, const QString& given) {
    if (!given.trimmed().isEmpty()) return given;
    return prefix + u'_' + QString::number(nextStamp(m_lastTransportCommandStamp));
}

QString DeviceCommandTransport::nextPlayMusicAllRequestId() {
    return QString::number(nextStamp(m_lastPlayMusicAllRequestStamp));
}

bool DeviceCommandTransport::isLocalPlaybackPackageName(const QString& name) {
    const QString n = name.trimmed().toLower();
    return n == kLocalPlayerPackage || n == kAudioEnginePackage;
}

std::optional<DeviceCommandTransport::ControlContext>
DeviceCommandTransport::resolveNowPlayingControlContext(const QString& packageName) const {
    if (!isNowPlayingV2Device()) return ControlContext{};
    const auto& snapshot = m_session.nowPlayingV2Snapshot();
    if (!snapshot || snapshot->packageName.trimmed().isEmpty() || snapshot->controlContextId.trimmed().isEmpty())
        return std::nullopt;

    QString requested = packageName.trimmed();
    if (const QString managed = ManagedMusicSourcePolicy::packageOfValue(playbackHooks(), requested); !managed.isEmpty()) {
        requested = managed;
    } else {
        const QString lower = requested.toLower();
        if (lower == u"local" || lower == u"local_music" || lower == u"this_device" || isLocalPlaybackPackageName(requested))
            requested = kLocalPlayerPackage;
    }
    const QString controlTarget = snapshot->controlTargetPackage.trimmed();
    const QString target = controlTarget.isEmpty() ? snapshot->packageName : controlTarget;
    if (!requested.isEmpty() && requested.toLower() != target.trimmed().toLower()) {
        // A local command against local playback that names no control target needs no context.
        if (isLocalPlaybackPackageName(requested) && isLocalPlaybackPackageName(snapshot->packageName) &&
            controlTarget.isEmpty())
            return ControlContext{};
        return std::nullopt;
    }
    return ControlContext{target, snapshot->controlContextId};
}

const std::optional<NowPlayingSnapshot>& DeviceCommandTransport::nowPlayingV2Snapshot() const {
    return m_session.nowPlayingV2Snapshot();
}

void DeviceCommandTransport::setNowPlayingV2Snapshot(std::optional<NowPlayingSnapshot> snapshot) {
    m_sessionCommands.setNowPlayingV2Snapshot(std::move(snapshot));
}

Outcome<> DeviceCommandTransport::sendFrame(const OrderedJson& frame, const QString& label) {
    if (!isWebSocketConnected()) {
        qCDebug(lcSession).noquote() << kTransportTag + QStringLiteral("WebSocket未连接，无法发送") + label;
        return notConnected();
    }
    const QString text = QString::fromUtf8(frame.toJson());
    const bool sent = m_webSocket.sendMessage(text);
    qCDebug(lcSession).noquote() << kTransportTag + QStringLiteral("WebSocket") + label +
                                        (sent ? QStringLiteral("发送成功: ") + text : QStringLiteral("发送失败"));
    return Outcome<>::when(sent, frameNotSent());
}

QCoro::Task<Outcome<>> DeviceCommandTransport::send(Route route) {
    const bool fallbackAllowed = mayFallBackToWebSocket(route.v2Guarded) && !route.frame.isEmpty();
    if (!isPrimaryControlAvailable()) {
        qCDebug(lcSession).noquote() << kTransportTag + QStringLiteral("主控制面不可用，无法发送") + route.label;
        if (!fallbackAllowed) co_return Outcome<>(notConnected());
        co_return co_await sendFrameOrOpen(route.frame, route.label);
    }
    const Outcome<> http = co_await route.http();
    if (http) {
        qCDebug(lcSession).noquote() << kHttpRoadTag + route.label + QStringLiteral("发送成功");
        co_return http;
    }
    qCDebug(lcSession).noquote() << kHttpRoadTag + route.label + QStringLiteral("未被接受: ") + http.message();
    if (!fallbackAllowed || (!isWebSocketConnected() && !m_realtimeLink.available())) co_return http;
    co_return co_await sendFrameOrOpen(route.frame, route.label);
}

QCoro::Task<Outcome<>> DeviceCommandTransport::sendFrameOrOpen(OrderedJson frame, QString label) {
    // No current player: nothing to open a link to.
    if (isWebSocketConnected() || !m_realtimeLink.available() || !m_session.currentDevice())
        co_return sendFrame(frame, label);
    qCDebug(lcSession).noquote() << kTransportTag + QStringLiteral("按需建立实时会话以发送") + label;
    QPointer<DeviceCommandTransport> self(this);
    const QString text = QString::fromUtf8(frame.toJson());
    const bool sent = co_await RealtimeLinkOnDemand::sendOver(
        m_realtimeLink, m_clock, QStringLiteral("command_fallback"),
        [self] { return self && self->isWebSocketConnected(); },
        [self, text] { return self && self->m_webSocket.sendMessage(text); }, RealtimeLinkOnDemand::kBudgetMs);
    if (!self) co_return Outcome<>(frameNotSent());
    qCDebug(lcSession).noquote() << kTransportTag + QStringLiteral("WebSocket") + label +
                                        (sent ? QStringLiteral("发送成功: ") + text : QStringLiteral("发送失败"));
    co_return Outcome<>::when(sent, frameNotSent());
}

Failure DeviceCommandTransport::notConnected() { return {OutcomeKind::NotConnected, QStringLiteral("请先连接设备")}; }

Failure DeviceCommandTransport::contextChanged() {
    return {OutcomeKind::Cancelled, QStringLiteral("播放来源已变化，指令已取消")};
}

Failure DeviceCommandTransport::frameNotSent() {
    return {OutcomeKind::Connection, QStringLiteral("无法连接设备，请检查网络后重试")};
}

Failure DeviceCommandTransport::superseded() { return {OutcomeKind::Cancelled, {}}; }

Failure DeviceCommandTransport::unsupported() {
    return {OutcomeKind::Unsupported, QStringLiteral("当前设备版本不支持此功能")};
}

Failure DeviceCommandTransport::noAnswer() { return {OutcomeKind::Timeout, QStringLiteral("设备响应超时，请稍后重试")}; }

Failure DeviceCommandTransport::invalidTarget() { return {OutcomeKind::Failed, QStringLiteral("操作目标无效")}; }

Failure DeviceCommandTransport::refusal(const QJsonValue& reply) {
    const QJsonValue body = reply.isString() ? QJsonDocument::fromJson(reply.toString().toUtf8()).object() : reply;
    return ApiOutcome::failureOf(PlaybackApi::musicCommandRejection(body.toObject()));
}

bool DeviceCommandTransport::isTruthyFlag(const QJsonValue& value) { return ApiService::isTruthyDataFlag(value); }

bool DeviceCommandTransport::isMusicCommandAccepted(const QJsonObject& reply) {
    return JsonReader::isSuccessCode(reply.value(QStringLiteral("code"))) || isTruthyFlag(reply.value(QStringLiteral("data")));
}

void DeviceCommandTransport::markPlayMusicAllContext(const QString& kind, const QString& songPath) {
    m_lastPlayMusicAllContextId = kind;
    m_lastPlayMusicAllSongPath = LocalTrackPathUtils::stripTrackSuffix(songPath);
    m_lastPlayMusicAllAtMs = m_clock.nowMs();
}

bool DeviceCommandTransport::shouldSkipDirectPlayAfterPlayMusicAll(const QString& songPath) const {
    if (!m_lastPlayMusicAllContextId || !m_lastPlayMusicAllSongPath || !m_lastPlayMusicAllAtMs) return false;
    const QString path = LocalTrackPathUtils::stripTrackSuffix(songPath);
    if (path.isEmpty() || m_lastPlayMusicAllSongPath->isEmpty() || path != *m_lastPlayMusicAllSongPath) return false;
    return m_clock.nowMs() - *m_lastPlayMusicAllAtMs <= kPlayAllDirectPlaySuppressionMs;
}

void DeviceCommandTransport::setSessionResumingPackages(const QStringList& packages) {
    m_sessionResumingPackages.clear();
    for (const QString& p : packages) m_sessionResumingPackages.append(p.trimmed().toLower());
}

bool DeviceCommandTransport::resumesOwnSession(const QString& package) const {
    const QString p = package.trimmed().toLower();
    return !p.isEmpty() && m_sessionResumingPackages.contains(p);
}

void DeviceCommandTransport::invalidatePendingStreamingPlayback() { emit pendingStreamingPlaybackInvalidated(); }

PlaybackApi::PlaybackContext DeviceCommandTransport::playbackContext(const QString& source, const ControlContext* context,
                                                                     const QString& id) {
    PlaybackApi::PlaybackContext c;
    c.source = source;
    if (context) {
        c.targetPackage = context->targetPackage;
        c.controlContextId = context->controlContextId;
    }
    c.requestId = id;
    c.clientCommandId = id;
    return c;
}
#include "moc_device_command_transport.cpp"
