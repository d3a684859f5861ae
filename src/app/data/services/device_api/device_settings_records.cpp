#include "data/services/device_api/device_settings_records.h"
#include "domain/streaming/streaming_app_region_policy.h"
#include <QJsonValue>


AudioSwitchState AudioSwitchState::fromAudio(const QJsonObject& audio, Kind kind) {
    const bool relay = kind == Kind::relayMute;
    const QJsonValue supported = audio.value(relay ? QStringLiteral("relay_mute_supported") : QStringLiteral("mqa_unfold_supported"));
    const QJsonValue enabled = audio.value(relay ? QStringLiteral("relay_mute_enabled") : QStringLiteral("mqa_unfold_enabled"));
    AudioSwitchState s;
    s.supported = supported.isBool() && supported.toBool();
    s.enabled = enabled.isBool() ? std::optional(enabled.toBool()) : std::nullopt;
    return s;
}

OutputSwitchStates OutputSwitchStates::fromAudio(const QJsonObject& audio) {
    return {AudioSwitchState::fromAudio(audio, AudioSwitchState::Kind::relayMute),
            AudioSwitchState::fromAudio(audio, AudioSwitchState::Kind::mqaUnfold)};
}

std::pair<std::optional<QString>, std::optional<QString>> DeviceSettingsRead::readTimeZone(const QJsonObject& reply) {
    const StreamingAppRegionPolicy::DeviceTimeZone zone = StreamingAppRegionPolicy::readDeviceTimeZoneFromSettingsResponse(reply);
    return {zone.timeZone, zone.timeZoneId};
}

DeviceSettingsRead DeviceSettingsRead::fromReply(const QJsonObject& reply) {
    DeviceSettingsRead read;
    std::tie(read.timeZone, read.timeZoneId) = readTimeZone(reply);
    read.info = DeviceSettingsInfo::tryFromJson(reply, &read.parseError);
    const QJsonObject audio = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("audio")).toObject();
    read.mqaUnfold = AudioSwitchState::fromAudio(audio, AudioSwitchState::Kind::mqaUnfold);
    return read;
}

MusicMuteReply MusicMuteReply::fromReply(const QJsonObject& reply) {
    MusicMuteReply r;
    const QJsonValue code = reply.value(QStringLiteral("code"));
    r.accepted = code.isDouble() && code.toDouble() == 1.0;
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (data.isObject()) r.status = AudioStatusReport{data.toObject()};
    return r;
}

SplitScreenInputReply SplitScreenInputReply::fromReply(const QJsonObject& reply) {
    SplitScreenInputReply r;
    r.accepted = reply.value(QStringLiteral("status")).toInt() == 1;
    r.interceptInput = reply.value(QStringLiteral("interceptInput")).toBool();
    r.message = reply.value(QStringLiteral("message")).toString();
    if (r.message.isEmpty()) r.message = QStringLiteral("未知错误");
    return r;
}
