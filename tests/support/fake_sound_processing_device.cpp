/*
 * Keeps one `status` object that the status route reports and the tone route edits, each answering
 * with the whole of it. A non-zero `failWithStatus` makes both routes refuse. The handlers capture
 * `this` and read the fields on each request, so the object must outlive the player's use of it.
 */
#include "fake_sound_processing_device.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace {
QByteArray envelope(const QJsonObject& data) {
    return QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"data", data}}).toJson(QJsonDocument::Compact);
}
}  // namespace

// A supported device at rest: ten flat bands, no profiles and every processing switch off.
QJsonObject FakeSoundProcessingDevice::defaultStatus() {
    return QJsonObject{
        {"supported", true},
        {"toneEqEnabled", false},
        {"toneEqActive", false},
        {"toneEqBands", QJsonArray{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"roomCorrectionEnabled", false},
        {"roomCorrectionActive", false},
        {"roomCorrectionProfileId", ""},
        {"roomMeasurementActive", false},
        {"bypassReason", 0},
        {"peqSupported", false},
        {"eqActiveMode", ""},
        {"eqPresetName", ""},
        {"profiles", QJsonArray{}},
        {"candidateAvailable", false},
        {"maxProfiles", 5},
    };
}

QList<QJsonObject> FakeSoundProcessingDevice::toneWrites(const FakePlayer& player) {
    QList<QJsonObject> bodies;
    // A body that is not a JSON object adds an empty object, so the list still has one entry per
    // request.
    for (const RecordedRequest& r : player.requests(path("/eq"))) bodies << QJsonDocument::fromJson(r.body).object();
    return bodies;
}

void FakeSoundProcessingDevice::install(FakePlayer& player) {
    player.setRouteHandler("GET", path("/status"), [this](const RecordedRequest&) {
        FakeReply reply = failWithStatus ? FakeReply::withStatus(failWithStatus, R"({"code":0,"message":"refused"})")
                                         : FakeReply::json(envelope(status));
        // The delay holds back a refusal as well as a normal status.
        reply.delayMs = statusDelayMs;
        return reply;
    });
    player.setRouteHandler("POST", path("/eq"), [this](const RecordedRequest& r) {
        // Refused before `status` is touched and without the write delay, so a failed write leaves
        // the old state.
        if (failWithStatus) return FakeReply::withStatus(failWithStatus, R"({"code":0,"message":"refused"})");
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        const bool enabled = body.value("enabled").toBool();
        status["toneEqEnabled"] = enabled;
        status["toneEqActive"] = enabled;
        // Bands are stored as sent, with no check of their number or range.
        status["toneEqBands"] = body.value("bands");
        // Turning the tone EQ on switches room correction off; turning it off does not bring room
        // correction back.
        if (enabled) {
            status["roomCorrectionEnabled"] = false;
            status["roomCorrectionActive"] = false;
        }
        FakeReply reply = FakeReply::json(envelope(status));
        // The new state is already stored and rendered here; the delay only concerns this reply.
        reply.delayMs = toneWriteDelayMs;
        return reply;
    });
}
