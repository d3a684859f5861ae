// Device settings, audio routes and audio switches.
#include "data/services/device_api/device_settings_api.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_route_call.h"
#include "core/log/log_categories.h"
#include <QPointer>

namespace {
const QString kSettingsTag = QStringLiteral("[ApiService] ");
const QString kSettingsNoLocalIp = QStringLiteral("无法获取本地局域网IP地址");
const QString kSettingsFormatError = QStringLiteral("响应格式错误");

ApiError settingsNotConnected() {
    return ApiError::make(ApiError::Kind::EndpointUnavailable, QStringLiteral("not connected"));
}

QString settingsReplyText(const QJsonValue& value) { return ApiService::compactPreview(ApiCallHelpers::logText(value)); }
}  // namespace

DeviceSettingsApi::DeviceSettingsApi(ApiService& api) : m_api(api) {}

QCoro::Task<ApiResult<QJsonValue>> DeviceSettingsApi::sendRelative(ApiRequest request) {
    using Result = ApiResult<QJsonValue>;
    if (m_api.baseUrl().trimmed().isEmpty()) co_return Result::failure(settingsNotConnected());
    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    co_return m_api.handleResponse(request, reply);
}

QCoro::Task<ApiResult<DeviceSettingsRead>> DeviceSettingsApi::getDeviceSettings() {
    using Result = ApiResult<DeviceSettingsRead>;
    const QString failureLine = QStringLiteral("获取设备设置信息失败: ");
    const std::optional<QString> local = m_api.localIp();
    if (!local) {
        qCDebug(lcDeviceApi).noquote() << kSettingsTag + failureLine + kSettingsNoLocalIp;
        co_return Result::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, failureLine + kSettingsNoLocalIp));
    }
    qCDebug(lcDeviceApi).noquote() << kSettingsTag + QStringLiteral("开始获取设备设置信息，使用IP: ") + *local;
    ApiRequest request;
    request.path = QStringLiteral("/settings/get_info");
    request.query.set(QStringLiteral("ip"), *local);
    const ApiResult<QJsonValue> body = co_await sendRelative(request);
    if (!body.ok()) co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, failureLine, body.error));
    qCDebug(lcDeviceApi).noquote() << kSettingsTag + QStringLiteral("获取设备设置信息成功，响应: ") + settingsReplyText(*body);
    if (!body->isObject()) {
        qCDebug(lcDeviceApi).noquote() << kSettingsTag + failureLine + kSettingsFormatError;
        co_return Result::failure(ApiError::make(ApiError::Kind::Format, failureLine + kSettingsFormatError));
    }
    co_return Result::success(DeviceSettingsRead::fromReply(body->toObject()));
}

bool DeviceSettingsApi::isCommandConnectionClosedAfterSubmit(const ApiError& error) {
    // A connection lost before the command was fully written proves nothing.
    if (!error.isTransport() || !error.requestWritten) return false;
    const QString text = error.toString().toLower();
    // The first is Qt's own wording for a peer that closed without answering.
    for (const char* marker : {"remote host closed", "connection closed", "connection reset", "broken pipe",
                               "connection aborted", "software caused connection abort"})
        if (text.contains(QLatin1String(marker))) return true;
    return false;
}

QCoro::Task<ApiDone> DeviceSettingsApi::sendDeviceSettingsCommand(OrderedJson command, QString deviceIp,
                                                                  bool assumeSuccessOnConnectionClosed) {
    using Result = ApiDone;
    const QString failureLine = QStringLiteral("设置命令失败: ");
    const std::optional<QString> url = DeviceRouteCall::targetUrl(m_api, QStringLiteral("/settings/command"), deviceIp);
    if (!url) co_return Result::failure(DeviceRouteCall::notConnected(kSettingsTag, QStringLiteral("设置命令无法获取设备IP地址")));
    ApiRequest request;
    request.method = "POST";
    request.path = *url;
    request.body = command.toJson();
    const ApiResult<QJsonObject> reply = co_await DeviceRouteCall::sendForMap(m_api, request, QStringLiteral("settings/command"));
    if (!reply.ok()) {
        if (assumeSuccessOnConnectionClosed && isCommandConnectionClosedAfterSubmit(reply.error)) {
            qCDebug(lcDeviceApi).noquote() << kSettingsTag + QStringLiteral("设置命令已提交，设备提前关闭连接: ") + reply.error.toString();
            co_return Result::success();
        }
        co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, failureLine, reply.error));
    }
    if (!DeviceRouteCall::isCommandAccepted(*reply))
        co_return Result::failure(DeviceRouteCall::refused(kSettingsTag, failureLine, *reply));
    co_return Result::success();
}

QCoro::Task<ApiDone> DeviceSettingsApi::restartDevice(QString deviceIp) {
    OrderedJson command;
    command.set(QStringLiteral("type"), QStringLiteral("changeDevicesSettings"));
    command.set(QStringLiteral("operate"), QStringLiteral("restartDevice"));
    co_return co_await sendDeviceSettingsCommand(command, deviceIp, /*assumeSuccessOnConnectionClosed=*/true);
}

void DeviceSettingsApi::notifyDeviceFirmwareTooOld() {
    m_api.notifyApiCompatibility(QStringLiteral("POST"), QStringLiteral("/settings/command"));
}

QCoro::Task<ApiDone> DeviceSettingsApi::sendSettingsCommand(OrderedJson command) {
    using Result = ApiDone;
    const QString failureLine = QStringLiteral("发送设置命令失败: ");
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/settings/command");
    request.body = command.toJson();
    QPointer<ApiService> self(&m_api);
    const ApiResult<QJsonValue> body = co_await sendRelative(request);
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    if (!body.ok()) co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, failureLine, body.error));
    if (!body->isObject()) {
        notifyDeviceFirmwareTooOld();
        co_return Result::failure(ApiError::make(ApiError::Kind::Format, failureLine + kSettingsFormatError));
    }
    const QJsonObject reply = body->toObject();
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (DeviceRouteCall::isStrictSuccess(reply) || (data.isBool() && data.toBool())) co_return Result::success();
    notifyDeviceFirmwareTooOld();
    co_return Result::failure(DeviceRouteCall::refused(kSettingsTag, failureLine, reply));
}

QCoro::Task<ApiResult<AudioStatusReport>> DeviceSettingsApi::getAudioStatus(QString deviceIp) {
    using Result = ApiResult<AudioStatusReport>;
    const QString path = QStringLiteral("/settings/audio/status");
    const std::optional<QString> url = DeviceRouteCall::targetUrl(m_api, path, deviceIp);
    if (!url) co_return Result::failure(DeviceRouteCall::notConnected(kSettingsTag, QStringLiteral("音频状态查询无法获取设备IP地址")));
    ApiRequest request;
    request.path = *url;
    if (const std::optional<QString> address = m_api.resolveTargetDeviceIp(deviceIp))
        request.query.set(QStringLiteral("ip"), *address);
    const ApiResult<QJsonObject> reply = co_await DeviceRouteCall::sendForMap(m_api, request, QStringLiteral("settings/audio/status"));
    if (!reply.ok()) co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, QStringLiteral("音频状态查询异常: "), reply.error));
    if (!ApiService::isSuccessfulCommandResponse(*reply))
        co_return Result::failure(DeviceRouteCall::refused(kSettingsTag, QStringLiteral("音频状态查询失败: "), *reply));
    const std::optional<QJsonObject> data = DeviceRouteCall::dataObject(*reply);
    if (!data) co_return Result::failure(ApiError::make(ApiError::Kind::Format, kSettingsFormatError));
    co_return Result::success(AudioStatusReport{*data});
}

QCoro::Task<ApiResult<QJsonObject>> DeviceSettingsApi::requestAudioRoute(QString kind, QString target,
                                                                         bool preserveHttpErrorResponse) {
    using Result = ApiResult<QJsonObject>;
    const QString path = QStringLiteral("/settings/audio/") + kind;
    const std::optional<QString> url = DeviceRouteCall::targetUrl(m_api, path);
    if (!url) co_return Result::failure(DeviceRouteCall::notConnected(kSettingsTag, QStringLiteral("音频路由设置无法获取设备IP地址")));
    ApiRequest request;
    request.method = "POST";
    request.path = *url;
    request.body = OrderedJson().set(QStringLiteral("target"), target).toJson();
    // Error statuses with a JSON body are the device's answer, not a transport failure.
    if (preserveHttpErrorResponse) request.acceptStatusBelow = 600;
    const Result reply = co_await DeviceRouteCall::sendForMap(m_api, request, QStringLiteral("settings/audio/") + kind);
    if (!reply.ok()) co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, QStringLiteral("音频路由设置异常: "), reply.error));
    co_return reply;
}

QCoro::Task<ApiResult<AudioStatusReport>> DeviceSettingsApi::setAudioRoute(QString kind, QString target) {
    using Result = ApiResult<AudioStatusReport>;
    const ApiResult<QJsonObject> reply = co_await requestAudioRoute(kind, target, false);
    if (!reply.ok()) co_return Result::failure(reply.error);
    if (!ApiService::isSuccessfulCommandResponse(*reply))
        co_return Result::failure(DeviceRouteCall::refused(kSettingsTag, QStringLiteral("音频路由设置失败: "), *reply));
    const std::optional<QJsonObject> data = DeviceRouteCall::dataObject(*reply);
    if (!data) co_return Result::failure(ApiError::make(ApiError::Kind::Format, kSettingsFormatError));
    co_return Result::success(AudioStatusReport{*data});
}

QCoro::Task<ApiResult<AudioInputRouteSetResult>> DeviceSettingsApi::setAudioInputRoute(QString route) {
    using Result = ApiResult<AudioInputRouteSetResult>;
    const ApiResult<AudioStatusReport> data = co_await setAudioRoute(QStringLiteral("input"), route);
    if (!data.ok()) co_return Result::failure(data.error);
    const std::optional<AudioInputRouteSetResult> result = AudioInputRouteSetResult::tryParse(data->fields);
    if (!result) co_return Result::failure(ApiError::make(ApiError::Kind::Format, kSettingsFormatError));
    co_return Result::success(*result);
}

QCoro::Task<ApiResult<AudioOutputRouteSetResult>> DeviceSettingsApi::setAudioOutputRoute(QString route) {
    using Result = ApiResult<AudioOutputRouteSetResult>;
    const ApiResult<QJsonObject> reply = co_await requestAudioRoute(QStringLiteral("output"), route, true);
    if (!reply.ok()) co_return Result::failure(reply.error);
    co_return Result::success(AudioOutputRouteSetResult::tryParseResponse(*reply));
}

QCoro::Task<ApiResult<AudioStatusReport>> DeviceSettingsApi::setAudioOutputGain(int gain) {
    co_return co_await setAudioRoute(QStringLiteral("gain"), QString::number(gain));
}

QCoro::Task<ApiResult<OutputSwitchStates>> DeviceSettingsApi::readAudioSettings(QString label, QString failureLine) {
    using Result = ApiResult<OutputSwitchStates>;
    ApiRequest request;
    request.path = QStringLiteral("/settings/get_info");
    const ApiResult<QJsonObject> reply = co_await DeviceRouteCall::sendFencedForMap(m_api, request, label);
    if (!reply.ok()) co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, failureLine, reply.error));
    const QJsonValue audio = DeviceRouteCall::dataObject(*reply).value_or(QJsonObject()).value(QStringLiteral("audio"));
    if (!DeviceRouteCall::isStrictSuccess(*reply) || !audio.isObject())
        co_return Result::failure(DeviceRouteCall::refused(kSettingsTag, failureLine, *reply));
    co_return Result::success(OutputSwitchStates::fromAudio(audio.toObject()));
}

QCoro::Task<ApiResult<AudioSwitchState>> DeviceSettingsApi::getRelayMuteSettings() {
    const auto read = co_await readAudioSettings(QStringLiteral("relay/settings"), QStringLiteral("Relay mute settings read failed: "));
    if (!read.ok()) co_return ApiResult<AudioSwitchState>::failure(read.error);
    co_return ApiResult<AudioSwitchState>::success(read->relayMute);
}

QCoro::Task<ApiResult<AudioSwitchState>> DeviceSettingsApi::getMqaUnfoldSettings() {
    const auto read = co_await readAudioSettings(QStringLiteral("mqa/settings"), QStringLiteral("MQA settings read failed: "));
    if (!read.ok()) co_return ApiResult<AudioSwitchState>::failure(read.error);
    co_return ApiResult<AudioSwitchState>::success(read->mqaUnfold);
}

QCoro::Task<ApiResult<OutputSwitchStates>> DeviceSettingsApi::getOutputSwitchSettings() {
    co_return co_await readAudioSettings(QStringLiteral("output switch settings"),
                                         QStringLiteral("Output switch settings read failed: "));
}

QCoro::Task<ApiDone> DeviceSettingsApi::writeAudioSwitch(QString operate, bool enabled, QString failureLine) {
    using Result = ApiDone;
    OrderedJson command;
    command.set(QStringLiteral("type"), QStringLiteral("changeDevicesSettings"));
    command.set(QStringLiteral("operate"), operate);
    command.set(operate, enabled);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/settings/command");
    request.body = command.toJson();
    const ApiResult<QJsonObject> reply = co_await DeviceRouteCall::sendFencedForMap(m_api, request, operate);
    if (!reply.ok()) co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, failureLine, reply.error));
    const QJsonValue data = reply->value(QStringLiteral("data"));
    if (!DeviceRouteCall::isStrictSuccess(*reply) || !(data.isBool() && data.toBool()))
        co_return Result::failure(DeviceRouteCall::refused(kSettingsTag, failureLine, *reply));
    co_return Result::success();
}

QCoro::Task<ApiDone> DeviceSettingsApi::setRelayMute(bool enabled) {
    co_return co_await writeAudioSwitch(QStringLiteral("changeRelayMute"), enabled,
                                        QStringLiteral("Relay mute settings write failed: "));
}

QCoro::Task<ApiDone> DeviceSettingsApi::setMqaUnfold(bool enabled) {
    co_return co_await writeAudioSwitch(QStringLiteral("changeMqaUnfold"), enabled,
                                        QStringLiteral("MQA settings write failed: "));
}

QCoro::Task<ApiResult<MusicMuteReply>> DeviceSettingsApi::setMusicMuted(bool muted, QString output) {
    using Result = ApiResult<MusicMuteReply>;
    OrderedJson command;
    command.set(QStringLiteral("type"), QStringLiteral("changeDevicesSettings"));
    command.set(QStringLiteral("operate"), QStringLiteral("changeMusicMute"));
    command.set(QStringLiteral("muted"), muted);
    if (!output.trimmed().isEmpty()) command.set(QStringLiteral("output"), output);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/settings/command");
    request.body = command.toJson();
    const ApiResult<QJsonObject> reply = co_await DeviceRouteCall::sendFencedForMap(m_api, request, QStringLiteral("changeMusicMute"));
    if (!reply.ok()) co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, QStringLiteral("播放静音请求失败: "), reply.error));
    co_return Result::success(MusicMuteReply::fromReply(*reply));
}

QCoro::Task<ApiResult<PcmUpsamplingSettings>> DeviceSettingsApi::requestPcmUpsamplingSettings(std::optional<OrderedJson> option) {
    using Result = ApiResult<PcmUpsamplingSettings>;
    const QString path = QStringLiteral("/settings/audio/upsampling");
    const std::optional<QString> url = DeviceRouteCall::targetUrl(m_api, path);
    if (!url) co_return Result::failure(settingsNotConnected());
    ApiRequest request;
    request.path = *url;
    if (option) {
        request.method = "POST";
        request.body = option->toJson();
        request.contentType = "application/json";
    }
    const QString failureLine = QStringLiteral("PCM 升频 HTTP 请求失败: ");
    const ApiResult<QJsonObject> reply = co_await DeviceRouteCall::sendForMap(m_api, request, QStringLiteral("settings/audio/upsampling"));
    if (!reply.ok()) co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, failureLine, reply.error));
    const std::optional<QJsonObject> data = DeviceRouteCall::dataObject(*reply);
    if (!DeviceRouteCall::isStrictSuccess(*reply) || !data)
        co_return Result::failure(ApiError::make(ApiError::Kind::Other, settingsReplyText(*reply)));
    const std::optional<PcmUpsamplingSettings> settings = PcmUpsamplingSettings::tryParse(*data);
    if (!settings) co_return Result::failure(ApiFamilyResults::formatError(kSettingsFormatError));
    co_return Result::success(*settings);
}

QCoro::Task<ApiResult<PcmUpsamplingSettings>> DeviceSettingsApi::getPcmUpsamplingSettings() {
    co_return co_await requestPcmUpsamplingSettings(std::nullopt);
}

QCoro::Task<ApiResult<PcmUpsamplingSettings>> DeviceSettingsApi::setPcmUpsamplingOption(QString key, QString value) {
    OrderedJson option;
    option.set(QStringLiteral("key"), key);
    option.set(QStringLiteral("value"), value);
    co_return co_await requestPcmUpsamplingSettings(option);
}

QCoro::Task<ApiResult<SplitScreenInputReply>> DeviceSettingsApi::getSplitScreenInputMethod() {
    using Result = ApiResult<SplitScreenInputReply>;
    const QString failureLine = QStringLiteral("获取同屏输入法状态失败: ");
    ApiRequest request;
    request.path = QStringLiteral("/accessibility/intercept-input");
    const ApiResult<QJsonValue> body = co_await sendRelative(request);
    if (!body.ok()) co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, failureLine, body.error));
    qCDebug(lcDeviceApi).noquote() << kSettingsTag + QStringLiteral("获取同屏输入法状态响应: ") + settingsReplyText(*body);
    if (!body->isObject()) co_return Result::failure(ApiError::make(ApiError::Kind::Format, failureLine + kSettingsFormatError));
    co_return Result::success(SplitScreenInputReply::fromReply(body->toObject()));
}

QCoro::Task<ApiResult<SplitScreenInputReply>> DeviceSettingsApi::updateSplitScreenInputMethod(bool enabled) {
    using Result = ApiResult<SplitScreenInputReply>;
    const QString failureLine = QStringLiteral("更新同屏输入法状态失败: ");
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/accessibility/intercept-input");
    request.query.set(QStringLiteral("enabled"), enabled ? QStringLiteral("true") : QStringLiteral("false"));
    const ApiResult<QJsonValue> body = co_await sendRelative(request);
    if (!body.ok()) co_return Result::failure(DeviceRouteCall::failed(kSettingsTag, failureLine, body.error));
    qCDebug(lcDeviceApi).noquote() << kSettingsTag + QStringLiteral("更新同屏输入法状态响应: ") + settingsReplyText(*body);
    if (!body->isObject()) co_return Result::failure(ApiError::make(ApiError::Kind::Format, failureLine + kSettingsFormatError));
    co_return Result::success(SplitScreenInputReply::fromReply(body->toObject()));
}
