#pragma once
#include "data/models/device/device_settings_info.h"
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>

class FakePlayer;
struct FakeReply;
struct RecordedRequest;

// The settings side of a fake player: "/settings/get_info" answers `info`,
// "/settings/command" accepts (or refuses) every command, and the audio routes
// answer from `audioStatus`. Tests change the fields between calls.
struct FakeSettingsDevice {
    DeviceSettingsInfo info{200, QStringLiteral("getInfo"), DeviceInfoData::empty()};
    QJsonObject audioStatus;  // the "data" of "/settings/audio/status"
    bool acceptCommands = true;
    // Answers of the route switches; when unset the switch is taken and
    // confirmed at once (the status changes and is echoed as data).
    std::function<FakeReply(const RecordedRequest&)> inputRoute;
    std::function<FakeReply(const RecordedRequest&)> outputRoute;
    std::function<FakeReply(const RecordedRequest&)> gainRoute;
    // Merged into "data"."audio" of "/settings/get_info": the output switch
    // keys ("relay_mute_supported", "mqa_unfold_enabled", ...) as sent.
    QJsonObject audioExtras;
    // The output switch writes ("changeRelayMute", "changeMqaUnfold") are
    // answered {"code":1,"data":true} and stored into `audioExtras`; without
    // `applySwitchWrites` the device takes them but keeps its old state.
    bool applySwitchWrites = true;
    // The "data" of "/settings/audio/upsampling"; a POST sets its key to the value.
    QJsonObject upsampling;
    // "/accessibility/intercept-input": its state and the status it answers.
    bool interceptInput = false;
    int interceptStatus = 1;

    void install(FakePlayer& player);

    // The usual status of a player with a USB input and an analog output.
    static QJsonObject routeStatus(const QString& input, const QString& output, bool confirmed = true);
    // Bodies of the requests to "/settings/command", as sent.
    static QList<QByteArray> commandBodies(const FakePlayer& player);
};
