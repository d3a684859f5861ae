#pragma once
#include "data/services/device_api/api_family_results.h"
#include "data/services/device_api/device_settings_records.h"
#include "data/models/device/pcm_upsampling_settings.h"
#include "data/models/device/audio_input_route_set_result.h"
#include "data/models/device/audio_output_route_set_result.h"
#include "core/json/ordered_json.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>

class ApiService;

// The player's settings snapshot and commands, audio routes, output gain,
// relay mute, MQA unfolding, PCM upsampling and the screen-mirroring input
// method. Commands answer whether the device took them; reads answer records.
class APP_EXPORT DeviceSettingsApi {
public:
    explicit DeviceSettingsApi(ApiService& api);

    // Read with this computer's own LAN address as `ip`.
    QCoro::Task<ApiResult<DeviceSettingsRead>> getDeviceSettings();
    // A {"type": "changeDevicesSettings", "operate": ...} command, sent as built.
    // With `assumeSuccessOnConnectionClosed`, a device that drops the
    // connection after taking the command counts as having taken it.
    QCoro::Task<ApiDone> sendDeviceSettingsCommand(OrderedJson command, QString deviceIp = {},
                                                    bool assumeSuccessOnConnectionClosed = false);
    // The restart command: the device may drop the connection while it restarts.
    QCoro::Task<ApiDone> restartDevice(QString deviceIp = {});
    static bool isCommandConnectionClosedAfterSubmit(const ApiError& error);
    // The older command path (ambient light, screen-saver style). A refusal or
    // an unreadable reply tells listeners the firmware is too old.
    QCoro::Task<ApiDone> sendSettingsCommand(OrderedJson command);
    void notifyDeviceFirmwareTooOld();

    QCoro::Task<ApiResult<AudioStatusReport>> getAudioStatus(QString deviceIp = {});
    QCoro::Task<ApiResult<AudioInputRouteSetResult>> setAudioInputRoute(QString route);
    // Error statuses with a JSON body are answered as results too, so the
    // caller sees the device's error code (e.g. a confirm mismatch).
    QCoro::Task<ApiResult<AudioOutputRouteSetResult>> setAudioOutputRoute(QString route);
    QCoro::Task<ApiResult<AudioStatusReport>> setAudioOutputGain(int gain);

    // Fenced to the device that was current when sent.
    QCoro::Task<ApiResult<AudioSwitchState>> getRelayMuteSettings();
    QCoro::Task<ApiResult<AudioSwitchState>> getMqaUnfoldSettings();
    // Both switches from one read of the settings.
    QCoro::Task<ApiResult<OutputSwitchStates>> getOutputSwitchSettings();
    QCoro::Task<ApiDone> setRelayMute(bool enabled);
    QCoro::Task<ApiDone> setMqaUnfold(bool enabled);
    // Mutes the music on `output` (left out when blank); the reply may carry
    // the audio status after the change.
    QCoro::Task<ApiResult<MusicMuteReply>> setMusicMuted(bool muted, QString output = {});

    QCoro::Task<ApiResult<PcmUpsamplingSettings>> getPcmUpsamplingSettings();
    QCoro::Task<ApiResult<PcmUpsamplingSettings>> setPcmUpsamplingOption(QString key, QString value);

    QCoro::Task<ApiResult<SplitScreenInputReply>> getSplitScreenInputMethod();
    QCoro::Task<ApiResult<SplitScreenInputReply>> updateSplitScreenInputMethod(bool enabled);

private:
    QCoro::Task<ApiResult<QJsonObject>> requestAudioRoute(QString kind, QString target, bool preserveHttpErrorResponse);
    QCoro::Task<ApiResult<AudioStatusReport>> setAudioRoute(QString kind, QString target);
    QCoro::Task<ApiResult<OutputSwitchStates>> readAudioSettings(QString label, QString failureLine);
    QCoro::Task<ApiDone> writeAudioSwitch(QString operate, bool enabled, QString failureLine);
    QCoro::Task<ApiResult<PcmUpsamplingSettings>> requestPcmUpsamplingSettings(std::optional<OrderedJson> option);
    QCoro::Task<ApiResult<QJsonValue>> sendRelative(ApiRequest request);

    ApiService& m_api;
};
