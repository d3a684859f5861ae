#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/device/audio_input_route_set_result.h"
#include "data/models/device/audio_output_route_set_result.h"
#include "core/json/ordered_json.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>

class ApiService;

// The player's settings snapshot and commands, audio routes, output gain,
// relay mute, MQA unfolding, PCM upsampling and the screen-mirroring input
// method. Each call answers the reply (or its `data`) when the device took it.
class APP_EXPORT DeviceSettingsApi {
public:
    explicit DeviceSettingsApi(ApiService& api);

    // The whole reply, read with this computer's own LAN address as `ip`.
    QCoro::Task<ApiResult<QJsonObject>> getDeviceSettings();
    // A {"type": "changeDevicesSettings", "operate": ...} command, sent as built.
    // With `assumeSuccessOnConnectionClosed`, a device that drops the
    // connection after taking the command counts as having taken it (an
    // empty reply).
    QCoro::Task<ApiResult<QJsonObject>> sendDeviceSettingsCommand(OrderedJson command, QString deviceIp = {},
                                                                  bool assumeSuccessOnConnectionClosed = false);
    // The restart command: the device may drop the connection while it restarts.
    QCoro::Task<ApiResult<QJsonObject>> restartDevice(QString deviceIp = {});
    static bool isCommandConnectionClosedAfterSubmit(const ApiError& error);
    // The older command path (ambient light, screen-saver style). A refusal or
    // an unreadable reply tells listeners the firmware is too old.
    QCoro::Task<ApiResult<QJsonObject>> sendSettingsCommand(OrderedJson command);
    void notifyDeviceFirmwareTooOld();

    QCoro::Task<ApiResult<QJsonObject>> getAudioStatus(QString deviceIp = {});
    QCoro::Task<ApiResult<AudioInputRouteSetResult>> setAudioInputRoute(QString route);
    // Error statuses with a JSON body are answered as results too, so the
    // caller sees the device's error code (e.g. a confirm mismatch).
    QCoro::Task<ApiResult<AudioOutputRouteSetResult>> setAudioOutputRoute(QString route);
    QCoro::Task<ApiResult<QJsonObject>> setAudioOutputGain(int gain);

    // Fenced to the device that was current when sent; `data.audio`.
    QCoro::Task<ApiResult<QJsonObject>> getRelayMuteSettings();
    QCoro::Task<ApiResult<QJsonObject>> getMqaUnfoldSettings();
    QCoro::Task<ApiResult<QJsonObject>> setRelayMute(bool enabled);
    QCoro::Task<ApiResult<QJsonObject>> setMqaUnfold(bool enabled);
    // Mutes the music on `output` (left out when blank); the whole reply,
    // whose "data" may carry the audio status after the change.
    QCoro::Task<ApiResult<QJsonObject>> setMusicMuted(bool muted, QString output = {});

    QCoro::Task<ApiResult<QJsonObject>> getPcmUpsamplingSettings();
    QCoro::Task<ApiResult<QJsonObject>> setPcmUpsamplingOption(QString key, QString value);

    QCoro::Task<ApiResult<QJsonObject>> getSplitScreenInputMethod();
    QCoro::Task<ApiResult<QJsonObject>> updateSplitScreenInputMethod(bool enabled);

private:
    QCoro::Task<ApiResult<QJsonObject>> requestAudioRoute(QString kind, QString target, bool preserveHttpErrorResponse);
    QCoro::Task<ApiResult<QJsonObject>> setAudioRoute(QString kind, QString target);
    QCoro::Task<ApiResult<QJsonObject>> readAudioSettings(QString failureLine);
    QCoro::Task<ApiResult<QJsonObject>> writeAudioSwitch(QString operate, bool enabled, QString failureLine);
    QCoro::Task<ApiResult<QJsonObject>> requestPcmUpsamplingSettings(std::optional<OrderedJson> option);
    QCoro::Task<ApiResult<QJsonValue>> sendRelative(ApiRequest request);

    ApiService& m_api;
};
