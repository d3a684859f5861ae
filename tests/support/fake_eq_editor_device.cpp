/*
 * Plays a device whose equalizer editor guards its writes with revisions. A read returns a
 * snapshot of one mode's editor; a write must carry the revision it was based on. The four write
 * routes share one wrapper that checks the revision, applies a small change, raises the revision
 * and replies with the new snapshot. The handlers capture `this`, so the object must stay alive
 * while the player can call them.
 */
#include "fake_eq_editor_device.h"
#include "fake_player.h"
#include "fake_sound_processing_device.h"
#include <QJsonDocument>

namespace {
QByteArray envelope(const QJsonObject& data) {
    return QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// The stand-by preset for an editor that has none: ten bands, each at twice the frequency of the
// one before, from 31.25 to 16000 Hz, all with zero gain.
QJsonObject flat() {
    QJsonArray bands;
    for (double f : {31.25, 62.5, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0})
        bands.append(QJsonObject{{"enabled", true}, {"type", "PK"}, {"frequencyHz", f}, {"gainDb", 0}, {"q", 0.707}});
    return QJsonObject{{"name", "Flat"}, {"preampDb", 0}, {"bands", bands}, {"builtIn", true}};
}
}  // namespace

QJsonObject FakeEqEditorDevice::snapshot(const QString& mode) const {
    const Editor& e = editor(mode);
    QJsonArray presets = e.presets;
    // Only the local copy is filled. The editor's own list stays empty, so after a first save the
    // snapshot lists the saved preset alone, without "Flat".
    if (presets.isEmpty()) presets.append(flat());
    // `enabled` is the editor's own switch, while `active` also needs `eligible` and this mode to
    // be the active one. The revision goes out as text, the form that a write has to send back.
    return QJsonObject{{"supported", supported},
                       {"filterVersion", filterVersion},
                       {"mode", mode},
                       {"activeMode", activeMode},
                       {"enabled", e.enabled},
                       {"active", e.enabled && eligible && activeMode == mode},
                       {"eligible", eligible},
                       {"measurementActive", measurementActive},
                       {"revision", QString::number(e.revision)},
                       {"sampleRateHz", sampleRateHz},
                       {"preset", e.preset.isEmpty() ? flat() : e.preset},
                       {"presets", presets},
                       {"eqPresetName", (e.preset.isEmpty() ? flat() : e.preset).value("name")}};
}

QList<QJsonObject> FakeEqEditorDevice::writes(const FakePlayer& player, const char* route) {
    QList<QJsonObject> bodies;
    // A body that is not a JSON object becomes an empty one, so the result keeps one entry per
    // request.
    for (const RecordedRequest& r : player.requests(FakeSoundProcessingDevice::path(route)))
        bodies << QJsonDocument::fromJson(r.body).object();
    return bodies;
}

void FakeEqEditorDevice::install(FakePlayer& player) {
    using Device = FakeSoundProcessingDevice;
    player.setRouteHandler("GET", Device::path("/eq-editor/status"), [this](const RecordedRequest& r) {
        // Anything but "graphic", including a missing mode, reads as parametric.
        const QString mode = r.queryValue("mode") == u"graphic" ? QStringLiteral("graphic") : QStringLiteral("parametric");
        FakeReply reply = FakeReply::json(envelope(snapshot(mode)));
        reply.delayMs = readDelayMs;
        return reply;
    });
    // Turns a change into a complete route handler. `change` is captured by value because the
    // handler is called after install() has returned.
    auto write = [this](auto change) {
        return [this, change](const RecordedRequest& r) {
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            const QString mode = body.value("mode").toString();
            Editor& e = editor(mode);
            FakeReply reply;
            // Compared as text: at revision 3 the string "3" matches, but a JSON number 3 turns
            // into an empty string and conflicts. Of two writes that both carry "3", the first
            // moves the editor to 4 and the second gets 409 with nothing changed.
            if (body.value("expectedRevision").toString() != QString::number(e.revision)) {
                reply = FakeReply::withStatus(409, R"({"code":0,"error":"revision_conflict"})");
            } else {
                change(e, body);
                // Raised before the snapshot is taken, so the reply holds the revision that the
                // next write needs.
                ++e.revision;
                reply = FakeReply::json(envelope(snapshot(mode)));
            }
            reply.delayMs = writeDelayMs;
            return reply;
        };
    };
    player.setRouteHandler("POST", Device::path("/eq-editor/apply"),
                           write([](Editor& e, const QJsonObject& b) { e.preset = b.value("preset").toObject(); }));
    player.setRouteHandler("POST", Device::path("/eq-editor/preset/save"), write([](Editor& e, const QJsonObject& b) {
                               // Saving also makes the preset current. A preset of the same name
                               // is not replaced, so two saves give two entries.
                               e.preset = b.value("preset").toObject();
                               e.presets.append(e.preset);
                           }));
    player.setRouteHandler("POST", Device::path("/eq-editor/preset/delete"), write([](Editor& e, const QJsonObject& b) {
                               // Removes every preset with the name. The current preset stays even
                               // if it was the deleted one, and the revision rises even when no
                               // name matched.
                               QJsonArray kept;
                               for (const QJsonValue& p : e.presets)
                                   if (p.toObject().value("name") != b.value("name")) kept.append(p);
                               e.presets = kept;
                           }));
    player.setRouteHandler("POST", Device::path("/eq-editor/enabled"),
                           write([](Editor& e, const QJsonObject& b) { e.enabled = b.value("enabled").toBool(); }));
}
