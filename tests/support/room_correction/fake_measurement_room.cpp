#include "room_correction/fake_measurement_room.h"
#include "fake_player.h"
#include "fake_sound_processing_device.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace {
QByteArray envelope(const QJsonObject& data) {
    return QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"data", data}}).toJson(QJsonDocument::Compact);
}
FakeReply refused() { return FakeReply::withStatus(500, R"({"code":0,"message":"refused"})"); }
}  // namespace

FakeMeasurementRoom::FakeMeasurementRoom(FakeSoundProcessingDevice& sound, FakeRoomRecorderBackend& recorder)
    : sound(sound), recorder(recorder) {}

void FakeMeasurementRoom::install(FakePlayer& player) {
    using Handler = std::function<FakeReply(const QJsonObject&)>;
    const auto route = [this, &player](const char* method, const char* path, Handler handler) {
        const QString name = QString::fromLatin1(path);
        player.setRouteHandler(method, FakeSoundProcessingDevice::path(path), [this, name, handler](const RecordedRequest& r) {
            if (failing.contains(name)) return refused();
            return handler(QJsonDocument::fromJson(r.body).object());
        });
    };
    const auto answerStatus = [this](const QJsonObject&) { return FakeReply::json(envelope(sound.status)); };
    const auto endMeasurement = [this](const QJsonObject&) {
        const bool stays = cleanupsStayActive > 0;
        if (stays) --cleanupsStayActive;
        sound.status["roomMeasurementActive"] = stays;
        return FakeReply::json(envelope(sound.status));
    };

    route("POST", "/measurement/level-preview/start", answerStatus);
    route("POST", "/measurement/level-preview/confirm",
          [this](const QJsonObject&) { return previewConfirms ? FakeReply::json(envelope(sound.status)) : refused(); });
    route("POST", "/measurement/level-preview/cancel", endMeasurement);
    route("POST", "/measurement/pause", endMeasurement);
    route("POST", "/measurement/finish", endMeasurement);
    route("POST", "/measurement/cancel", endMeasurement);
    route("POST", "/measurement/start", [this](const QJsonObject& body) {
        const QString channel = body.value("channel").toString();
        channels << channel;
        const unsigned seed = recorder.room.seed;
        recorder.room = channel == u"right" ? rightRoom : leftRoom;
        recorder.room.seed = seed;
        if (clipping) recorder.room.level = 8.0;
        if (silent) recorder.room.level = 0.0;
        recorder.delayMs = startDelayMs.value_or(700);
        recorder.tailMs = tailSilenceMs.value_or(500);
        recorder.routeChanged = routeChangeAtSweep == channels.size() - 1;
        sound.status["roomMeasurementActive"] = true;
        QJsonObject data{{"channel", channel}, {"durationMs", body.value("durationMs")}};
        if (startDelayMs) data["startDelayMs"] = *startDelayMs;
        if (tailSilenceMs) data["tailSilenceMs"] = *tailSilenceMs;
        return FakeReply::json(envelope(data));
    });
    route("GET", "/measurement/status", [this](const QJsonObject&) {
        QJsonObject data{{"roomMeasurementActive", sound.status.value("roomMeasurementActive")}};
        if (!failureCode.isEmpty()) data["failureCode"] = failureCode;
        return FakeReply::json(envelope(data));
    });
    route("POST", "/profile/candidate/stage", [this](const QJsonObject& body) {
        staged << body;
        sound.status["candidateAvailable"] = true;
        sound.status["candidate"] = QJsonObject{{"profileId", body.value("profileId")},
                                                {"name", body.value("name")},
                                                {"createdAtEpochMs", body.value("createdAtEpochMs")},
                                                {"expiresAtEpochMs", 0}};
        return FakeReply::json(envelope(sound.status));
    });
    route("POST", "/profile/candidate/commit", [this](const QJsonObject& body) {
        commits << body;
        const QJsonObject candidate = sound.status.value("candidate").toObject();
        const QString replaced = body.value("replaceProfileId").toString();
        QJsonArray profiles;
        for (const QJsonValue& v : sound.status.value("profiles").toArray())
            if (replaced.isEmpty() || v.toObject().value("profileId").toString() != replaced) profiles << v;
        profiles << QJsonObject{{"profileId", candidate.value("profileId")},
                                {"name", body.value("name")},
                                {"createdAtEpochMs", candidate.value("createdAtEpochMs")},
                                {"active", false},
                                {"measurementPointCount", 3}};
        sound.status["profiles"] = profiles;
        sound.status["candidateAvailable"] = false;
        sound.status.remove("candidate");
        return FakeReply::json(envelope(sound.status));
    });
    route("POST", "/profile/candidate/discard", [this](const QJsonObject&) {
        ++discards;
        sound.status["candidateAvailable"] = false;
        sound.status.remove("candidate");
        return FakeReply::json(envelope(sound.status));
    });
}
