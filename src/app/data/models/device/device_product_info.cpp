/*
 * Builds the request for the device's product details and checks the reply frame. A reply passes
 * through checks of its type, schema version and mirroring object before any field is read, and
 * any failed check gives none without a reason.
 */
#include "data/models/device/device_product_info.h"
#include "core/json/json_reader.h"
#include "core/json/ordered_json.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace {
QString productTextForm(const QJsonValue& v) { return JsonReader::text(v); }

std::optional<qint64> integerForm(const QJsonValue& v) { return JsonReader::wholeNumber(v); }
}  // namespace

QString DeviceProductInfo::requestFrame(const QString& requestId) {
    // OrderedJson keeps the keys as listed; a QJsonObject would sort them and put request_id
    // first.
    const OrderedJson frame{{QStringLiteral("type"), QStringLiteral("get_device_product_info")},
                            {QStringLiteral("schema_version"), 1},
                            {QStringLiteral("request_id"), requestId}};
    return QString::fromUtf8(frame.toJson());
}

std::optional<DeviceProductInfo> DeviceProductInfo::fromFrame(const QString& frame) {
    // Text that is not valid JSON gives a null document, which the isObject() test then turns away
    // along with arrays.
    const QJsonDocument doc = QJsonDocument::fromJson(frame.toUtf8());
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("type")).toString() != u"device_product_info") return std::nullopt;
    const QJsonValue schema = o.value(QStringLiteral("schema_version"));
    // The version must be a JSON number: 1 and 1.0 pass, the text "1" does not.
    if (!schema.isDouble() || schema.toDouble() != 1.0) return std::nullopt;
    const QJsonValue mirroring = o.value(QStringLiteral("screen_mirroring"));
    if (!mirroring.isObject()) return std::nullopt;
    const QJsonObject m = mirroring.toObject();
    DeviceProductInfo info;
    info.raw = o;
    // Trimming comes before the emptiness test below, so a text of blanks counts as missing.
    info.senderPlatform = productTextForm(m.value(QStringLiteral("sender_platform"))).trimmed().toLower();
    info.receiverLatencyProfile = productTextForm(m.value(QStringLiteral("receiver_latency_profile"))).trimmed().toLower();
    const auto version = integerForm(m.value(QStringLiteral("protocol_version")));
    // The missing version is tested first, since the comparisons after it dereference the
    // optional. The upper bound keeps the cast to int exact: 2147483647 is accepted and 2147483648
    // refused.
    if (info.senderPlatform.isEmpty() || info.receiverLatencyProfile.isEmpty() || !version || *version <= 0
        || *version > INT_MAX)
        return std::nullopt;
    info.protocolVersion = static_cast<int>(*version);
    return info;
}
