/*
 * Reads the device's catalogue of VU styles and sorts replies into three outcomes. Signs of a
 * device without the feature are looked for first, then the version, code and style list are
 * validated as a whole, and only a fully valid reply fills in the styles and the last selection.
 */
#include "data/models/playback/vu_display_styles_result.h"
#include "core/json/json_reader.h"
#include <QRegularExpression>

QString textOf(VuDisplayStylesStatus status) {
    // Indexed by enum value; keep both in the same order.
    static const char* names[] = {"available", "unsupported", "failed"};
    return QStringLiteral("VuDisplayStylesStatus.") + QLatin1String(names[int(status)]);
}

bool VuDisplayStylesResult::isStyleId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z][a-z0-9_]{0,63}$"));
    return pattern.match(id).hasMatch();
}

VuDisplayStylesResult VuDisplayStylesResult::fromResponse(const QJsonObject& reply) {
    const QString code = JsonReader::text(reply.value(QStringLiteral("code")));
    const auto errorCode = JsonReader::optionalText(JsonReader::first(reply, {QStringLiteral("errorCode")}));
    const QString message = JsonReader::text(reply.value(QStringLiteral("message")));
    VuDisplayStylesResult r;
    // Besides the explicit error code, an unknown path or code 0 with the POST-only message counts
    // as unsupported. In those cases errorCode may stay empty.
    if (errorCode == QStringLiteral("UNSUPPORTED_VU_DISPLAY_PROTOCOL") || message == u"Unknown request path"
        || (code == u"0" && message == QStringLiteral("仅支持POST请求"))) {
        r.status = VuDisplayStylesStatus::unsupported;
        r.errorCode = errorCode;
        return r;
    }
    bool parsed = false;
    const qint64 version = JsonReader::text(reply.value(QStringLiteral("protocolVersion"))).toLongLong(&parsed);
    // The version must parse as an integer of at least 1; higher versions are accepted too.
    bool ok = parsed && version >= 1 && (code == u"1" || code == u"200")
              && reply.value(QStringLiteral("styles")).isArray();
    QStringList styles;
    if (ok) {
        for (const QJsonValue& v : reply.value(QStringLiteral("styles")).toArray()) {
            // One non-string, malformed or repeated id rejects the whole catalogue, so no partial
            // list is returned.
            if (!v.isString() || !isStyleId(v.toString()) || styles.contains(v.toString())) {
                ok = false;
                break;
            }
            styles.append(v.toString());
        }
    }
    if (!ok) {
        // The status is still the default, failed; the device's own code is preferred over the
        // general one.
        r.errorCode = errorCode.value_or(QStringLiteral("INVALID_VU_CATALOGUE"));
        return r;
    }
    r.status = VuDisplayStylesStatus::available;
    r.styles = styles;
    const QJsonValue last = reply.value(QStringLiteral("lastSelectedStyleId"));
    // A last selection that isn't in the catalogue is dropped without failing the reply.
    if (last.isString() && styles.contains(last.toString())) r.lastSelectedStyleId = last.toString();
    return r;
}
