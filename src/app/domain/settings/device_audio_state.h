#pragma once
#include "app_export.h"
#include "data/models/device/audio_port_capability.h"
#include "data/models/device/device_settings_info.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What the current player reports about its audio: routes, ports, volume
// flags, gain, volume and music mute. A plain value; the settings provider
// keeps one and fills it from the audio status, the settings read and the
// realtime frames. Texts stay as the device sent them.
struct APP_EXPORT DeviceAudioState {
    std::optional<QString> currentAudioOutput;
    std::optional<QString> currentAudioInput;
    QString audioDeviceModel;
    bool decoderConnected = false;
    bool audioInputConfirmed = false;
    bool audioOutputConfirmed = false;
    QList<AudioPortCapability> audioInputPorts;
    QList<AudioPortCapability> audioOutputPorts;
    std::optional<QString> pendingAudioInputPort;
    std::optional<QString> pendingAudioOutputPort;

    std::optional<QString> numFilter;
    std::optional<QString> dsdOutputMode;
    std::optional<bool> isAudioDirect;
    std::optional<bool> digitalFixedVolumeEnabled;
    std::optional<bool> fixedVolume;
    std::optional<qint64> volumeControlMode;
    // 0 none, 1 digital fixed volume, 2 DSD output, others: the audio format.
    std::optional<qint64> volumeLockReason;
    std::optional<bool> canAdjustVolume;
    std::optional<bool> canSettingsUsbDacAsOutput;
    std::optional<bool> canSettingsFixSamplingOutput;
    std::optional<QString> maxFixSampling;
    std::optional<QString> fixSamplingQueryError;

    bool outputGainVisible = false;
    bool outputGainSupported = false;
    std::optional<qint64> outputGainDb;
    qint64 outputGainMinDb = 0;
    qint64 outputGainMaxDb = 13;
    bool outputGainRangeReported = false;
    bool isUpdatingOutputGain = false;

    // The raw volume 0..64 and the limit on the device scale (-64..0), as text.
    std::optional<QString> currentVolume;
    std::optional<QString> maxVolumeLimit;

    std::optional<bool> musicMuted;
    std::optional<QString> musicMuteOutput;
    std::optional<bool> musicMuteSupported;
    std::optional<bool> canMuteMusic;

    // The "data" of "/settings/audio/status"; true when anything was taken.
    bool applyAudioStatus(const QJsonObject& data);
    // A JSON realtime frame; true when listeners should hear of it.
    bool applyRealtimeObject(const QJsonObject& frame);
    // The usable route and volume values of a settings read.
    void syncFromSettings(const DeviceSettingsInfo& settings);
    // What a lost link makes unknown; ports, gain and mute stay.
    void forgetLinkReadings();

    // A bool, or "true"/"false" as text in any case; else none.
    static std::optional<bool> readBool(const QJsonValue& value);
    // An integer, a number truncated, or decimal text; else none.
    static std::optional<qint64> readInt(const QJsonValue& value);
    // Not blank and not the firmware's "unknown type" placeholder.
    static bool isUsableSettingValue(const std::optional<QString>& text);

    bool operator==(const DeviceAudioState&) const = default;
};
