/*
 * Answers a fake player's room-profile routes from one shared JSON status, sound.status. Tests
 * seed it with storeProfiles() and fill `reports`, then install() registers handlers that change
 * the status and send it back whole in an envelope. Handlers look at `failing`, `reports` and the
 * status at request time, so a test can change them after install(). They keep a pointer to this
 * object, which therefore has to outlive their use by the player.
 */
#include "room_correction/fake_room_profiles_device.h"
#include "fake_player.h"
#include "fake_sound_processing_device.h"
#include <QJsonDocument>
#include <functional>

namespace {
QByteArray envelope(const QJsonObject& data) {
    return QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"data", data}}).toJson(QJsonDocument::Compact);
}
}  // namespace

// The last character of the id drives two fields: "LF4-p1" is dated one day after the base time
// and counts as calibrated, "LF4-p2" two days after and not calibrated. Only that one digit
// counts, so "LF4-p10" gets the base time itself and "LF4-p11" matches "LF4-p1" in both.
QJsonObject FakeRoomProfilesDevice::profile(const QString& id, const QString& name, bool active, int points) {
    return QJsonObject{{"profileId", id},
                       {"name", name},
                       {"createdAtEpochMs", 1741305600000.0 + 86400000.0 * id.mid(id.size() - 1).toInt()},
                       {"sampleRate", 48000},
                       {"tapCount", 4096},
                       {"calibratedMicrophone", id.endsWith(QLatin1Char('1'))},
                       {"active", active},
                       {"reportAvailable", true},
                       {"measurementPointCount", points}};
}

QJsonObject FakeRoomProfilesDevice::report(const QString& profileId, int points) {
    const QJsonArray hz{20, 40, 80, 160, 315, 1000};
    // Each curve has one value per entry of `hz`, so a change to the frequencies needs the same
    // change in all ten curves. The values agree with each other: predicted is before plus
    // correction (left at 80 Hz: 8 - 7 = 1), and before lies between minimum and maximum.
    QJsonObject curves{{"frequencyHz", hz},
                       {"leftBeforeDb", QJsonArray{2, 4, 8, 3, 1, 0}},
                       {"leftMinimumDb", QJsonArray{0, 2, 5, 1, -1, -1}},
                       {"leftMaximumDb", QJsonArray{4, 6, 10, 5, 2, 1}},
                       {"leftPredictedDb", QJsonArray{2, 1, 1, 0, 1, 0}},
                       {"leftCorrectionDb", QJsonArray{0, -3, -7, -3, 0, 0}},
                       {"rightBeforeDb", QJsonArray{0, 2, 6, 5, 2, 0}},
                       {"rightMinimumDb", QJsonArray{-2, 0, 4, 3, 0, -1}},
                       {"rightMaximumDb", QJsonArray{2, 4, 9, 7, 3, 1}},
                       {"rightPredictedDb", QJsonArray{0, 1, 0, 1, 1, 0}},
                       {"rightCorrectionDb", QJsonArray{0, -1, -6, -4, -1, 0}}};
    return QJsonObject{{"schemaVersion", 1},
                       {"profileId", profileId},
                       {"measurementPointCount", points},
                       {"inputCalibrated", true},
                       {"inputName", ""},
                       {"calibrationSerial", "712"},
                       {"calibrationOrientation", "90_degree"},
                       {"sampleRate", 48000},
                       {"leftSnrDb", 38.44},
                       {"rightSnrDb", 36.0},
                       {"correctionStartHz", 40},
                       {"correctionEndHz", 250},
                       {"tapCount", 4096},
                       {"preampMillibels", -1250},
                       {"leftStablePeakCount", 2},
                       {"rightStablePeakCount", 1},
                       {"curves", curves}};
}

void FakeRoomProfilesDevice::storeProfiles(int count) {
    QJsonArray list;
    for (int i = 1; i <= count; ++i) list << profile(QStringLiteral("LF4-p%1").arg(i), QStringLiteral("Room %1").arg(i), i == 1);
    sound.status["profiles"] = list;
    // With a count of 0 the list is emptied but the loaded id, tap count and sample rate keep
    // their earlier values.
    if (count > 0) {
        sound.status["roomCorrectionProfileId"] = QStringLiteral("LF4-p1");
        sound.status["roomCorrectionTapCount"] = 4096;
        sound.status["roomCorrectionSampleRate"] = 48000;
    }
}

QJsonArray FakeRoomProfilesDevice::profiles() const { return sound.status.value("profiles").toArray(); }

// Rebuilds the list because the JSON values read from it are copies. An empty id unloads: no
// stored profile with an id stays active and the tap count drops to 0. An id that is not in the
// list still becomes the loaded one.
void FakeRoomProfilesDevice::activate(const QString& id) {
    QJsonArray list;
    for (const QJsonValue& v : profiles()) {
        QJsonObject p = v.toObject();
        p["active"] = p.value("profileId").toString() == id;
        list << p;
    }
    sound.status["profiles"] = list;
    sound.status["roomCorrectionProfileId"] = id;
    sound.status["roomCorrectionTapCount"] = id.isEmpty() ? 0 : 4096;
}

void FakeRoomProfilesDevice::install(FakePlayer& player) {
    using Change = std::function<void(const QJsonObject&)>;
    // Registers one route whose answer is the whole status. `failing` is matched against the short
    // path, such as "/profile/select", not the full one the player sees. A refused request returns
    // before `change` runs, so it leaves the status untouched.
    const auto route = [this, &player](const char* method, const char* path, Change change) {
        const QString name = QString::fromLatin1(path);
        player.setRouteHandler(method, FakeSoundProcessingDevice::path(path), [this, name, change](const RecordedRequest& r) {
            if (failing.contains(name)) return FakeReply::withStatus(500, R"({"code":0,"message":"refused"})");
            if (change) change(QJsonDocument::fromJson(r.body).object());
            return FakeReply::json(envelope(sound.status));
        });
    };
    route("GET", "/profiles", nullptr);
    route("POST", "/profile/select", [this](const QJsonObject& body) { activate(body.value("profileId").toString()); });
    // Serves both rename routes: a body without replaceProfileId gives an empty `replaced`, and
    // nothing is dropped. Otherwise the replaced profile is left out and the renamed one keeps its
    // place in the list.
    const auto rename = [this](const QJsonObject& body) {
        const QString id = body.value("profileId").toString();
        const QString replaced = body.value("replaceProfileId").toString();
        QJsonArray list;
        for (const QJsonValue& v : profiles()) {
            QJsonObject p = v.toObject();
            if (!replaced.isEmpty() && p.value("profileId").toString() == replaced) continue;
            if (p.value("profileId").toString() == id) p["name"] = body.value("name");
            list << p;
        }
        sound.status["profiles"] = list;
    };
    route("POST", "/profile/rename", rename);
    route("POST", "/profile/rename-replacing", rename);
    route("POST", "/profile/delete", [this](const QJsonObject& body) {
        const QString id = body.value("profileId").toString();
        QJsonArray list;
        for (const QJsonValue& v : profiles())
            if (v.toObject().value("profileId").toString() != id) list << v;
        sound.status["profiles"] = list;
        // Deleting the loaded profile also unloads it; deleting another leaves the loaded one
        // alone. activate() rereads the list stored just above, so the deleted entry does not come
        // back.
        if (sound.status.value("roomCorrectionProfileId").toString() == id) activate(QString());
    });
    // Switching off leaves the tone EQ as it is; it is not turned on again. A body without
    // "enabled" counts as off.
    route("POST", "/room/enabled", [this](const QJsonObject& body) {
        const bool on = body.value("enabled").toBool();
        sound.status["roomCorrectionEnabled"] = on;
        sound.status["roomCorrectionActive"] = on;
        // One processing at a time: the room correction pauses the tone EQ.
        if (on) {
            sound.status["toneEqEnabled"] = false;
            sound.status["toneEqActive"] = false;
        }
    });
    // Registered without the `route` helper because it answers a report instead of the status. The
    // profile is the loaded one, not one named by the request; without a stored report the answer
    // is only available = false.
    player.setRouteHandler("GET", FakeSoundProcessingDevice::path("/profile/report"), [this](const RecordedRequest&) {
        if (failing.contains(QStringLiteral("/profile/report"))) return FakeReply::withStatus(500, R"({"code":0,"message":"refused"})");
        const QString id = sound.status.value("roomCorrectionProfileId").toString();
        const bool available = reports.contains(id);
        QJsonObject data{{"available", available}};
        if (available) data["report"] = reports.value(id);
        return FakeReply::json(envelope(data));
    });
}
