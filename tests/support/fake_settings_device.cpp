/*
 * Plays the settings routes of a device as a small state machine: GET handlers render the object's
 * fields, and POST handlers change those same fields, so a write is visible in the next read. The
 * handlers look at the fields on every request, which lets a test alter answers after `install`.
 * They capture `this`, so the object must stay at its address for as long as the player serves
 * requests.
 */
#include "fake_settings_device.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace {
QByteArray envelope(const QJsonValue& data) {
    return QJsonDocument(QJsonObject{{"code", 200}, {"message", "success"}, {"data", data}}).toJson(QJsonDocument::Compact);
}
// A body that is not a JSON object, or a target that is not a string, yields an empty string.
QString target(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object().value("target").toString(); }
}  // namespace

// Both sides share `confirmed`, and the port lists are fixed. The current ids are not checked
// against the lists, so a test can also report a port that is not offered.
QJsonObject FakeSettingsDevice::routeStatus(const QString& input, const QString& output, bool confirmed) {
    auto port = [](const QString& id, const QString& ui) {
        return QJsonObject{{"id", id}, {"uiType", ui}, {"available", true}};
    };
    return QJsonObject{
        {"deviceModel", "FAKE-1"},
        {"decoderConnected", true},
        {"input", QJsonObject{{"current", input}, {"confirmed", confirmed},
                              {"ports", QJsonArray{port("usb_b", "usb"), port("optical", "optical")}}}},
        {"output", QJsonObject{{"current", output}, {"confirmed", confirmed},
                               {"ports", QJsonArray{port("XLR_RCA", "xlr_rca"), port("USB_DAC", "usb")}}}},
    };
}

QList<QByteArray> FakeSettingsDevice::commandBodies(const FakePlayer& player) {
    QList<QByteArray> bodies;
    for (const RecordedRequest& r : player.requests(QStringLiteral("/settings/command"))) bodies.append(r.body);
    return bodies;
}

void FakeSettingsDevice::install(FakePlayer& player) {
    player.setRouteHandler("GET", "/settings/get_info", [this](const RecordedRequest&) {
        QJsonObject reply = info.toJson();
        QJsonObject data = reply.value("data").toObject();
        QJsonObject audio = data.value("audio").toObject();
        // Extras are laid over the audio settings of `info`, so an extra with the same key wins.
        // Only the reply's copy changes; `info` stays as the test set it.
        for (auto it = audioExtras.begin(); it != audioExtras.end(); ++it) audio[it.key()] = it.value();
        // The nested objects were taken out as copies, so each has to be put back into its parent
        // for the merge to reach the reply.
        data["audio"] = audio;
        reply["data"] = data;
        return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
    player.setRouteHandler("POST", "/settings/command", [this](const RecordedRequest& r) {
        // A refusal returns before anything is stored, so the settings read afterwards are
        // unchanged.
        if (!acceptCommands) return FakeReply::json(R"({"code":500,"data":false,"message":"refused"})");
        const QJsonObject command = QJsonDocument::fromJson(r.body).object();
        const QString operate = command.value("operate").toString();
        // A switch command carries its value under its own name:
        // {"operate":"changeRelayMute","changeRelayMute":true} stores true as
        // `relay_mute_enabled`. Other commands leave the key empty and are accepted without being
        // stored.
        const QString enabledKey = operate == u"changeRelayMute" ? QStringLiteral("relay_mute_enabled")
                                   : operate == u"changeMqaUnfold" ? QStringLiteral("mqa_unfold_enabled")
                                                                   : QString();
        if (enabledKey.isEmpty()) return FakeReply::json(R"({"code":200,"data":true})");
        // With `applySwitchWrites` off the reply below is still a success, but the next
        // "/settings/get_info" shows the old value.
        if (applySwitchWrites) audioExtras[enabledKey] = command.value(operate);
        return FakeReply::json(R"({"code":1,"data":true})");
    });
    player.setRouteHandler("GET", "/settings/audio/upsampling", [this](const RecordedRequest&) {
        return FakeReply::json(QJsonDocument(QJsonObject{{"code", 1}, {"data", upsampling}}).toJson(QJsonDocument::Compact));
    });
    player.setRouteHandler("POST", "/settings/audio/upsampling", [this](const RecordedRequest& r) {
        const QJsonObject option = QJsonDocument::fromJson(r.body).object();
        const QString key = option.value("key").toString();
        const QString value = option.value("value").toString();
        bool number = false;
        const int n = value.toInt(&number);
        // The value is read as a string and stored as a number when it parses whole: "4" becomes
        // 4, while "auto" stays text. A value sent as a JSON number would read as an empty string.
        upsampling[key] = number ? QJsonValue(n) : QJsonValue(value);
        return FakeReply::json(QJsonDocument(QJsonObject{{"code", 1}, {"data", upsampling}}).toJson(QJsonDocument::Compact));
    });
    // One handler serves both methods; only a POST changes the state, and any `enabled` other than
    // "true" turns it off. The state is set whatever `interceptStatus` says, and the message is
    // the same for each status.
    auto intercept = [this](const RecordedRequest& r) {
        if (r.method == "POST") interceptInput = r.queryValue("enabled") == u"true";
        return FakeReply::json(QJsonDocument(QJsonObject{{"status", interceptStatus}, {"interceptInput", interceptInput},
                                                         {"message", "refused"}})
                                   .toJson(QJsonDocument::Compact));
    };
    player.setRouteHandler("GET", "/accessibility/intercept-input", intercept);
    player.setRouteHandler("POST", "/accessibility/intercept-input", intercept);
    player.setRouteHandler("GET", "/settings/audio/status",
                           [this](const RecordedRequest&) { return FakeReply::json(envelope(audioStatus)); });
    // Builds the default answer for one side. The side's object is copied, changed and written
    // back, so its ports survive: target "optical" on the input gives current "optical", confirmed
    // true. `side` is held as a bare pointer, so pass a string literal.
    auto switchRoute = [this](const char* side) {
        return [this, side](const RecordedRequest& r) {
            QJsonObject sideStatus = audioStatus.value(side).toObject();
            sideStatus["current"] = target(r);
            sideStatus["confirmed"] = true;
            audioStatus[side] = sideStatus;
            return FakeReply::json(envelope(audioStatus));
        };
    };
    // The override is tested on each request, so it may be set or cleared after `install`. The
    // default handler is captured by value because `switchRoute` and its result are locals here.
    player.setRouteHandler("POST", "/settings/audio/input", [this, s = switchRoute("input")](const RecordedRequest& r) {
        return inputRoute ? inputRoute(r) : s(r);
    });
    player.setRouteHandler("POST", "/settings/audio/output", [this, s = switchRoute("output")](const RecordedRequest& r) {
        return outputRoute ? outputRoute(r) : s(r);
    });
    player.setRouteHandler("POST", "/settings/audio/gain", [this](const RecordedRequest& r) {
        if (gainRoute) return gainRoute(r);
        QJsonObject gain = audioStatus.value("outputGain").toObject();
        // The target is parsed from text, so "-6" gives -6; text that is no integer, or a target
        // sent as a JSON number, gives 0.
        gain["currentDb"] = target(r).toInt();
        audioStatus["outputGain"] = gain;
        return FakeReply::json(envelope(audioStatus));
    });
}
