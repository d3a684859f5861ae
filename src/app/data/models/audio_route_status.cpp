/*
 * Parses the audio route status from the top down: tryParse checks the two route sides, then hands
 * each to AudioRouteSelection, which builds its ports, and hands the gain block to
 * AudioOutputGainStatus. Text and flags at all levels go through routeText and routeFlag, so a
 * change to either rule reaches every level.
 */
#include "audio_route_status.h"
#include "json_reader.h"
#include <QJsonArray>
#include <QJsonObject>

std::optional<QString> AudioRouteStatus::routeText(const QJsonValue& v) {
    return JsonReader::cleanText(v, Qt::CaseSensitive);
}

bool AudioRouteStatus::routeFlag(const QJsonValue& v) {
    // A value that wordFlag cannot decide becomes false, so a missing key never turns a flag on.
    return JsonReader::wordFlag(v, {QStringLiteral("true"), QStringLiteral("1")}, {}, false).value_or(false);
}

AudioPortCapability AudioPortCapability::fromJson(const QJsonObject& json) {
    // A missing id or uiType becomes empty text here; the selection's port loop relies on that to
    // drop the port.
    return {JsonReader::textForm(json.value(QLatin1String("id"))).value_or(QString()),
            JsonReader::textForm(json.value(QLatin1String("uiType"))).value_or(QString()),
            AudioRouteStatus::routeFlag(json.value(QLatin1String("available")))};
}

AudioRouteSelection AudioRouteSelection::fromJson(const QJsonObject& json) {
    AudioRouteSelection s;
    s.current = AudioRouteStatus::routeText(json.value(QLatin1String("current")));
    s.confirmed = AudioRouteStatus::routeFlag(json.value(QLatin1String("confirmed")));
    s.lastKnown = AudioRouteStatus::routeText(json.value(QLatin1String("lastKnown")));
    const QJsonValue ports = json.value(QLatin1String("ports"));
    if (ports.isArray()) {
        for (const auto& p : ports.toArray()) {
            // Entries that are not objects are skipped one by one, so a bad port does not cost the
            // rest of the list.
            if (!p.isObject()) continue;
            const auto port = AudioPortCapability::fromJson(p.toObject());
            if (!port.id.isEmpty() && !port.uiType.isEmpty()) s.ports.append(port);
        }
    }
    return s;
}

AudioOutputGainStatus AudioOutputGainStatus::fromJson(const QJsonValue& value) {
    AudioOutputGainStatus g;
    // A missing gain block ends here with the defaults, so it cannot make the whole status fail.
    if (!value.isObject()) return g;
    const QJsonObject o = value.toObject();
    auto gain = [&](const char* key) { return JsonReader::wholeNumber(o.value(QLatin1String(key))); };
    g.visible = AudioRouteStatus::routeFlag(o.value(QLatin1String("visible")));
    g.supported = AudioRouteStatus::routeFlag(o.value(QLatin1String("supported")));
    g.currentDb = gain("currentDb");
    // Each end falls back on its own: a reply with only minDb 2 gives the range 2 to 13.
    g.minDb = gain("minDb").value_or(0);
    g.maxDb = gain("maxDb").value_or(13);
    g.confirmed = AudioRouteStatus::routeFlag(o.value(QLatin1String("confirmed")));
    g.error = AudioRouteStatus::routeText(o.value(QLatin1String("error")));
    return g;
}

std::optional<AudioRouteStatus> AudioRouteStatus::tryParse(const QJsonObject& json) {
    const QJsonValue input = json.value(QLatin1String("input"));
    const QJsonValue output = json.value(QLatin1String("output"));
    // Both sides must be objects, though empty ones will do; every other key may be missing.
    if (!input.isObject() || !output.isObject()) return std::nullopt;
    AudioRouteStatus s;
    s.deviceModel = JsonReader::textForm(json.value(QLatin1String("deviceModel"))).value_or(QString());
    s.decoderConnected = routeFlag(json.value(QLatin1String("decoderConnected")));
    s.input = AudioRouteSelection::fromJson(input.toObject());
    s.output = AudioRouteSelection::fromJson(output.toObject());
    s.outputGain = AudioOutputGainStatus::fromJson(json.value(QLatin1String("outputGain")));
    return s;
}
