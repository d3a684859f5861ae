#include "data/models/device/service_capabilities.h"
#include "core/json/json_reader.h"

ServiceCapabilities ServiceCapabilities::fromJson(const QJsonObject& json) {
    using namespace JsonReader;
    ServiceCapabilities c;
    const QJsonValue features = json.value(QLatin1String("features"));
    if (features.isObject()) {
        const QJsonObject f = features.toObject();
        for (auto it = f.begin(); it != f.end(); ++it) {
            if (it.key().isEmpty()) continue;
            const QJsonValue v = it.value();
            if (v.isString()) {
                const QString s = v.toString().toLower();  // not trimmed: " true" is false
                c.features.insert(it.key(), s == u"true" || s == u"1");
            } else if (auto b = wordFlag(v, {}, {}, false)) {
                c.features.insert(it.key(), *b);
            }
        }
    }
    c.code = wholeNumber(json.value(QLatin1String("code"))).value_or(-1);
    c.protocolVersion = wholeNumber(json.value(QLatin1String("protocolVersion")));
    auto text = [&](const char* key) { return textForm(json.value(QLatin1String(key))); };
    c.serviceVersion = text("serviceVersion");
    c.deviceName = text("deviceName");
    c.sn = text("sn");
    c.phoneIp = text("phoneIp");
    c.currentPhoneConnected = wordFlag(json.value(QLatin1String("currentPhoneConnected")),
                                       {QStringLiteral("true"), QStringLiteral("1")},
                                       {QStringLiteral("false"), QStringLiteral("0")}, false);
    return c;
}

QJsonObject ServiceCapabilities::toJson() const {
    QJsonObject f;
    for (auto it = features.begin(); it != features.end(); ++it) f.insert(it.key(), it.value());
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{"code", code},
            {"protocolVersion", opt(protocolVersion)},
            {"serviceVersion", opt(serviceVersion)},
            {"deviceName", opt(deviceName)},
            {"sn", opt(sn)},
            {"phoneIp", opt(phoneIp)},
            {"currentPhoneConnected", opt(currentPhoneConnected)},
            {"features", f}};
}

QString textOf(ServiceCapabilitiesProbeStatus status) {
    const char* name = "failed";
    switch (status) {
    case ServiceCapabilitiesProbeStatus::available: name = "available"; break;
    case ServiceCapabilitiesProbeStatus::unsupported: name = "unsupported"; break;
    case ServiceCapabilitiesProbeStatus::failed: name = "failed"; break;
    }
    return QStringLiteral("ServiceCapabilitiesProbeStatus.") + QLatin1String(name);
}
