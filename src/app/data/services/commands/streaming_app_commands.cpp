/*
 * Launches apps and reads the apps library over HTTP first, with an already open WebSocket as the
 * second path. An HTTP reply settles the call at once, while a WebSocket call ends when the frame
 * is sent and its answer arrives later through the router's signals. Launches sent that way wait
 * in a list until a reply, the expiry time or the size cap removes them. Optical drive messages
 * come in through the same router and update the mode flag.
 */
#include "data/services/commands/streaming_app_commands.h"
#include "core/async/clock.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/device_api/streaming_apps_api.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/session/current_device_source.h"
#include <QJsonDocument>
#include <QPointer>

namespace {
constexpr auto kStreamingAppTag = "[StreamingAppCommands] ";
constexpr auto kStreamingAppHttpTag = "[HTTP主路径] ";

// Without noquote QDebug would wrap the text in quotes and escape the ones inside logged JSON.
// Callers build the line before the category is tested, so its cost is paid even with debug
// logging off.
void streamingAppLog(const QString& line) { qCDebug(lcSession).noquote() << kStreamingAppTag + line; }
void streamingAppHttpLog(const QString& line) { qCDebug(lcSession).noquote() << kStreamingAppHttpTag + line; }
QString compactJsonText(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
}  // namespace

StreamingAppCommands::StreamingAppCommands(DeviceCommandTransport& transport, QObject* parent)
    : QObject(parent), m_transport(transport) {
    RealtimeMessageRouter* router = &m_transport.router();
    // Passing this as the context ends the connections when this object is destroyed.
    connect(router, &RealtimeMessageRouter::streamingAppsLibraryReceived, this,
            &StreamingAppCommands::handleStreamingAppsLibraryResponse);
    connect(router, &RealtimeMessageRouter::streamingAppLaunchReply, this,
            &StreamingAppCommands::handleStreamingAppResponse);
    connect(router, &RealtimeMessageRouter::opticalDriveMessage, this, &StreamingAppCommands::handleOpticalDriveMessage);
}

int StreamingAppCommands::pendingLaunchCount() {
    // Reading the count also prunes the list, so launches past their expiry are not counted even
    // if no reply or new launch has come since.
    dropExpiredLaunches();
    return m_pendingLaunches.size();
}

QCoro::Task<Outcome<>> StreamingAppCommands::getStreamingAppsLibrary() {
    // The object may be destroyed while the HTTP call is awaited; the pointer then turns null and
    // the coroutine leaves before touching a member.
    QPointer<StreamingAppCommands> self(this);
    if (m_transport.isPrimaryControlAvailable()) {
        const auto reply = co_await m_transport.clients().streamingApps->getStreamingApps();
        if (!self) co_return DeviceCommandTransport::superseded();
        if (reply.ok()) {
            // A reply that came through but could not be read as a library is not an error here:
            // it falls through to the WebSocket, as a failed request does.
            if (reply->apps) {
                m_streamingAppsLibrary = reply->apps;
                emit changed();
                streamingAppHttpLog(QStringLiteral("流媒体库获取成功"));
                co_return Outcome<>::success();
            }
            streamingAppHttpLog(QStringLiteral("流媒体库解析失败，尝试已有WebSocket兜底: ") + reply->readError);
        }
    }
    if (!m_transport.isWebSocketConnected()) {
        streamingAppLog(QStringLiteral("HTTP流媒体库请求失败，且当前没有按需实时会话"));
        co_return DeviceCommandTransport::notConnected();
    }
    OrderedJson message;
    message.set(QStringLiteral("type"), QStringLiteral("search_third_app"));
    const bool sent = m_transport.webSocket().sendMessage(QString::fromUtf8(message.toJson()));
    streamingAppLog(sent ? QStringLiteral("WebSocket获取流媒体库指令发送成功: ") + QString::fromUtf8(message.toJson())
                         : QStringLiteral("WebSocket获取流媒体库指令发送失败"));
    // Success here means the request went out. The library itself is stored by
    // handleStreamingAppsLibraryResponse, and changed() tells when.
    co_return Outcome<>::when(sent, DeviceCommandTransport::frameNotSent());
}

QCoro::Task<Outcome<>> StreamingAppCommands::sendStreamingAppLaunchCommand(QString streamingMediaType, QString deepLinkUrl,
                                                                      QString packageName, QString responseAppName,
                                                                      bool startRemoteControl) {
    QPointer<StreamingAppCommands> self(this);
    // A blank type becomes "launcher", and that name is also what the result signal carries when
    // the caller gave no response name.
    const QString type = streamingMediaType.trimmed().isEmpty() ? QStringLiteral("launcher") : streamingMediaType;
    const QString appName = responseAppName.isEmpty() ? type : responseAppName;
    const QString package = packageName.trimmed();
    const QString deepLink = deepLinkUrl.trimmed();
    if (m_transport.isPrimaryControlAvailable()) {
        const auto reply = co_await m_transport.clients().playback->launchStreamingApp(type, package, deepLink);
        if (!self) co_return DeviceCommandTransport::superseded();
        if (reply.ok()) {
            streamingAppHttpLog(QStringLiteral("流媒体应用启动指令发送成功: ") + type);
            if (!package.isEmpty()) streamingAppHttpLog(QStringLiteral("流媒体应用包名: ") + package);
            // HTTP has already answered, so the result is emitted here and no pending launch is
            // recorded. The failing exits below emit no signal; the caller learns of them from the
            // returned outcome.
            emit streamingAppLaunchResult(appName, true);
            if (startRemoteControl) emit streamingAppRemoteControlRequested();
            else streamingAppHttpLog(QStringLiteral("流媒体应用启动成功，跳过远程控制启动"));
            co_return Outcome<>::success();
        }
    }
    // Reached when HTTP failed or was unavailable. The WebSocket frame built below has no field
    // for a link, so falling back would open the app without its target.
    if (!deepLink.isEmpty()) {
        streamingAppHttpLog(QStringLiteral("Spotify 深链启动失败，不降级到 WebSocket"));
        co_return Failure{OutcomeKind::Failed, QStringLiteral("无法在设备上打开该应用")};
    }
    if (!m_transport.isWebSocketConnected()) {
        streamingAppLog(QStringLiteral("主控制面/WebSocket均不可用，无法发送流媒体应用启动指令"));
        co_return DeviceCommandTransport::notConnected();
    }
    OrderedJson message;
    message.set(QStringLiteral("type"), QStringLiteral("streaming_media_app"));
    message.set(QStringLiteral("streaming_media_type"), type);
    if (!package.isEmpty()) message.set(QStringLiteral("package_name"), package);
    const QString text = QString::fromUtf8(message.toJson());
    // A launch is recorded only after its frame was sent, so a failed send leaves no entry that
    // could take another launch's reply.
    if (!m_transport.webSocket().sendMessage(text)) {
        streamingAppLog(QStringLiteral("WebSocket流媒体应用启动指令发送失败"));
        co_return DeviceCommandTransport::frameNotSent();
    }
    // Replies carry no id and are paired newest first; an unanswered launch
    // must not linger and take a later reply, so it expires and the list is capped.
    dropExpiredLaunches();
    // Expiry is measured with nowMs(), while the key is built from the calendar time and the type.
    const qint64 now = m_transport.clock().nowMs();
    m_pendingLaunches.append(PendingLaunch{QString::number(m_transport.clock().now().toMSecsSinceEpoch()) + u'_' + type,
                                           appName, startRemoteControl, now});
    while (m_pendingLaunches.size() > kMaxPendingLaunches) m_pendingLaunches.removeFirst();
    streamingAppLog(QStringLiteral("WebSocket流媒体应用启动指令发送成功: ") + text);
    co_return Outcome<>::success();
}

void StreamingAppCommands::dropExpiredLaunches() {
    const qint64 now = m_transport.clock().nowMs();
    // The limit itself counts as expired: a launch sent at 1,000 ms is kept at 30,999 ms and
    // dropped at 31,000 ms.
    m_pendingLaunches.removeIf([now](const PendingLaunch& p) { return now - p.sentAtMs >= kPendingLaunchExpiryMs; });
}

void StreamingAppCommands::handleStreamingAppsLibraryResponse(const QJsonObject& message) {
    // Messages with none of the three list keys are skipped without a log line; one key is enough
    // to try parsing.
    if (!message.contains(u"vsn_music_app") && !message.contains(u"stream_app") && !message.contains(u"netfile_app"))
        return;
    streamingAppLog(QStringLiteral("收到流媒体库响应: ") + compactJsonText(message));
    QString error;
    auto library = StreamingAppsResponse::tryFromJson(message, &error);
    if (!library) {
        streamingAppLog(QStringLiteral("解析流媒体库数据失败: ") + error);
        // The library read earlier stays in place when a new one cannot be parsed, and no change
        // is signalled.
        return;
    }
    m_streamingAppsLibrary = std::move(library);
    streamingAppLog(QStringLiteral("流媒体库数据已更新 - 应用: %1个, 在线网盘: %2个, 流媒体: %3个")
                        .arg(m_streamingAppsLibrary->streamApp.size())
                        .arg(m_streamingAppsLibrary->netfileApp.size())
                        .arg(m_streamingAppsLibrary->vsnMusicApp.size()));
    emit changed();
}

void StreamingAppCommands::handleStreamingAppResponse(const QString& frame) {
    // The reply is recognised by its text, not parsed. Success is tested first, so a frame holding
    // both phrases counts as a success.
    const bool success = frame.contains(QStringLiteral("streamingMedia success"));
    if (!success && !frame.contains(QStringLiteral("streamingMedia fail"))) return;
    streamingAppLog(QStringLiteral("收到流媒体应用启动响应: ") + frame);
    if (success) handleStreamingAppSuccess();
    else handleStreamingAppFailure();
}

void StreamingAppCommands::handleStreamingAppSuccess() {
    streamingAppLog(QStringLiteral("流媒体应用启动成功"));
    // Expired launches go before the reply is paired, otherwise a late reply could be credited to
    // one that was given up.
    dropExpiredLaunches();
    if (m_pendingLaunches.isEmpty()) return;
    // The newest launch takes the reply: after launches A and B, the first reply goes to B and the
    // next to A. The entry is copied out before the signals, so a slot that changes the list
    // cannot affect it.
    const PendingLaunch launch = m_pendingLaunches.takeLast();
    streamingAppLog(QStringLiteral("流媒体应用启动成功: ") + launch.appName);
    emit streamingAppLaunchResult(launch.appName, true);
    if (launch.startRemoteControl) {
        streamingAppLog(QStringLiteral("流媒体应用启动成功，准备启动远程控制功能"));
        emit streamingAppRemoteControlRequested();
    } else {
        streamingAppLog(QStringLiteral("流媒体应用启动成功，跳过远程控制功能"));
    }
}

void StreamingAppCommands::handleStreamingAppFailure() {
    streamingAppLog(QStringLiteral("流媒体应用启动失败"));
    dropExpiredLaunches();
    // With nothing waiting there is no app name to report, so the reply is logged and no result is
    // emitted.
    if (m_pendingLaunches.isEmpty()) return;
    const PendingLaunch launch = m_pendingLaunches.takeLast();
    streamingAppLog(QStringLiteral("流媒体应用启动失败: ") + launch.appName);
    emit streamingAppLaunchResult(launch.appName, false);
}

void StreamingAppCommands::handleOpticalDriveMessage(const QString& type, const QJsonObject& message) {
    if (type == u"returnSwitchToOpticalDrive") handleSwitchToOpticalDrive(message);
    else if (type == u"returnOpticalDriveStatus") handleOpticalDriveStatus(message);
}

void StreamingAppCommands::handleSwitchToOpticalDrive(const QJsonObject& message) {
    const QJsonValue switched = message.value(u"switchToOpticalDrive");
    // A missing key gives an undefined value, while an explicit null is present and fails the bool
    // test below. Both leave the mode unchanged and signal nothing.
    if (switched.isUndefined()) {
        streamingAppLog(QStringLiteral("切换模式返回数据格式异常: ") + compactJsonText(message));
        return;
    }
    if (!switched.isBool()) {
        streamingAppLog(QStringLiteral("处理切换模式返回失败: ") + compactJsonText(message));
        return;
    }
    const bool success = switched.toBool();
    streamingAppLog(QStringLiteral("切换模式操作: ") + (success ? QStringLiteral("成功") : QStringLiteral("失败")));
    if (success) {
        const QJsonValue mode = message.value(u"mode");
        // A success without a mode is taken as a switch to the optical drive:
        // {"switchToOpticalDrive": true} sets the flag and asks for local playback to be cleared.
        if (mode.isUndefined() || mode.isNull()) {
            // The flag is set before the signal, so a slot that reads isOpticalDriveMode already
            // sees the new mode.
            m_isOpticalDriveMode = true;
            streamingAppLog(QStringLiteral("[CD切换] CD模式状态已更新（兼容模式）: true"));
            emit localPlaybackClearRequested();
            streamingAppLog(QStringLiteral("[CD切换] 已清除本地音乐播放状态（兼容模式）"));
        } else if (mode.toString() == u"cd") {
            m_isOpticalDriveMode = true;
            streamingAppLog(QStringLiteral("[CD切换] 已切换到CD模式，状态已更新: true"));
            emit localPlaybackClearRequested();
            streamingAppLog(QStringLiteral("[CD切换] 已清除本地音乐播放状态"));
        } else if (mode.toString() == u"local") {
            m_isOpticalDriveMode = false;
            streamingAppLog(QStringLiteral("[CD切换] 已切换到本地音乐模式，状态已更新: false"));
        } else {
            // A mode that is not a string also ends up here, since toString() gives an empty
            // string for it; the flag keeps its value.
            streamingAppLog(QStringLiteral("[CD切换] 未知的模式类型: ") + mode.toVariant().toString());
        }
    }
    // Emitted for a refused switch or an unknown mode too, so listeners must not take it as proof
    // that the mode changed.
    emit changed();
}

void StreamingAppCommands::handleOpticalDriveStatus(const QJsonObject& message) {
    const QJsonValue status = message.value(u"opticalDriveStatus");
    if (status.isUndefined()) {
        streamingAppLog(QStringLiteral("光驱状态返回数据格式异常: ") + compactJsonText(message));
        return;
    }
    // Whether a drive is present is logged but not stored, and the mode flag is left alone. A
    // value that is not a bool reads as false.
    streamingAppLog(QStringLiteral("光驱状态: ") + (status.toBool() ? QStringLiteral("存在光驱") : QStringLiteral("未插入光驱")));
    emit changed();
}
#include "moc_streaming_app_commands.cpp"
