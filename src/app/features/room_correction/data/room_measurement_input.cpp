/*
 * Turns the recorder backend's loose maps into typed inputs and back, with the same eight keys
 * both ways.
 */
#include "features/room_correction/data/room_measurement_input.h"

RoomMeasurementInput RoomMeasurementInput::fromMap(const QVariantMap& map) {
    auto text = [&](const char* key, const QString& fallback) {
        const auto it = map.constFind(QLatin1String(key));
        // The fallback replaces only a missing key or an invalid value; a text that is present but
        // empty stays empty.
        return it == map.constEnd() || !it->isValid() ? fallback : it->toString();
    };
    auto flag = [&](const char* key) {
        const QVariant v = map.value(QLatin1String(key));
        // The type test comes first because toBool() would also turn the number 1 or the text
        // "true" into true.
        return v.typeId() == QMetaType::Bool && v.toBool();
    };
    RoomMeasurementInput input;
    input.routeKey = text("routeKey", {});
    input.name = text("name", {});
    input.type = text("type", QStringLiteral("unknown"));
    input.builtIn = flag("builtIn");
    input.external = flag("external");
    input.usb = flag("usb");
    input.bluetooth = flag("bluetooth");
    input.umik1 = flag("umik1");
    return input;
}

QVariantMap RoomMeasurementInput::toMap() const {
    return {{"routeKey", routeKey}, {"name", name},     {"type", type},           {"builtIn", builtIn},
            {"external", external}, {"usb", usb},       {"bluetooth", bluetooth}, {"umik1", umik1}};
}

// Works on a copy; this capture keeps its own timing.
RoomMeasurementCapture RoomMeasurementCapture::withSweepTiming(int startDelay, int tailSilence) const {
    RoomMeasurementCapture copy = *this;
    copy.startDelayMs = startDelay;
    copy.tailSilenceMs = tailSilence;
    return copy;
}
