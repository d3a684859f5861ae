#pragma once
#include "app_export.h"
#include "data/models/device/device_settings_info.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// "/settings/audio/status" data, also what route, gain and mute writes answer with.
struct APP_EXPORT AudioStatusReport {
    // Any subset of the status keys: the audio state takes only those present.
    QJsonObject fields;
};

// One of the output switches (relay mute, MQA unfold) as the device reports it.
struct APP_EXPORT AudioSwitchState {
    bool supported = false;
    std::optional<bool> enabled;

    enum class Kind { relayMute, mqaUnfold };
    // Only real booleans count: a text "true" leaves the state unknown.
    static AudioSwitchState fromAudio(const QJsonObject& audio, Kind kind);
    bool operator==(const AudioSwitchState&) const = default;
};

// Both output switches, as one settings read reports them.
struct APP_EXPORT OutputSwitchStates {
    AudioSwitchState relayMute;
    AudioSwitchState mqaUnfold;

    static OutputSwitchStates fromAudio(const QJsonObject& audio);
    const AudioSwitchState& of(AudioSwitchState::Kind kind) const {
        return kind == AudioSwitchState::Kind::relayMute ? relayMute : mqaUnfold;
    }
    bool operator==(const OutputSwitchStates&) const = default;
};

// The "/settings/get_info" reply.
struct APP_EXPORT DeviceSettingsRead {
    std::optional<DeviceSettingsInfo> info;
    QString parseError;  // why `info` is missing
    std::optional<QString> timeZone;
    std::optional<QString> timeZoneId;
    AudioSwitchState mqaUnfold;

    static DeviceSettingsRead fromReply(const QJsonObject& reply);
    // `data.common.time_zone` and `time_zone_id`, numbers and booleans as text.
    static std::pair<std::optional<QString>, std::optional<QString>> readTimeZone(const QJsonObject& reply);
};

// The answer to a music mute command.
struct APP_EXPORT MusicMuteReply {
    bool accepted = false;  // "code" is 1
    std::optional<AudioStatusReport> status;

    static MusicMuteReply fromReply(const QJsonObject& reply);
};

// The split-screen input method's read and write answers.
struct APP_EXPORT SplitScreenInputReply {
    bool accepted = false;  // "status" is 1
    bool interceptInput = false;
    QString message;  // the device's reason, "未知错误" when it gave none

    static SplitScreenInputReply fromReply(const QJsonObject& reply);
};
