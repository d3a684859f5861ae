/*
 * Holds the out-of-line parts of the request types: naming errors for logs, looking up headers,
 * decoding reply bodies and bounding the body size of known routes. Decoding does not fail; a body
 * that is not a JSON object or array comes back as text, so callers must check the type they get.
 */
#include "data/services/device_api/api_request.h"
#include <QHash>
#include <QJsonDocument>

QString ApiError::kindName() const {
    switch (kind) {
    case Kind::None: return QStringLiteral("none");
    case Kind::ConnectTimeout: return QStringLiteral("connectionTimeout");
    case Kind::SendTimeout: return QStringLiteral("sendTimeout");
    case Kind::ReceiveTimeout: return QStringLiteral("receiveTimeout");
    case Kind::BadResponse: return QStringLiteral("badResponse");
    case Kind::Connection: return QStringLiteral("connectionError");
    case Kind::Cancelled: return QStringLiteral("cancel");
    case Kind::BadCertificate: return QStringLiteral("badCertificate");
    case Kind::Unknown: return QStringLiteral("unknown");
    case Kind::Timeout: return QStringLiteral("timeout");
    case Kind::Format: return QStringLiteral("format");
    case Kind::EndpointUnavailable: return QStringLiteral("endpointUnavailable");
    case Kind::StaleEndpoint: return QStringLiteral("staleEndpoint");
    case Kind::Unsupported: return QStringLiteral("unsupported");
    case Kind::Other: return QStringLiteral("error");
    }
    return {};
}

QString ApiError::toString() const {
    // The helpers' own texts are complete sentences; transport kinds get their name in front.
    if (kind == Kind::Other || kind == Kind::Format || kind == Kind::Timeout || kind == Kind::EndpointUnavailable ||
        kind == Kind::StaleEndpoint || kind == Kind::Unsupported)
        return message;
    return kindName() + QStringLiteral(": ") + message;
}

QByteArray ApiReply::header(const QByteArray& name) const {
    // Header names compare without regard to case, and the first match wins when a name repeats. A
    // missing header and one with an empty value both give an empty result.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QJsonValue ApiReply::json() const {
    // A copy decoded earlier is used as it is; otherwise each call parses the body again, so keep
    // the value when it is needed more than once.
    if (decodedJson) return *decodedJson;
    return decodeJson(body);
}

QJsonValue ApiReply::decodeJson(const QByteArray& body) {
    // A body of whitespace alone counts as empty and gives null, not text.
    if (body.trimmed().isEmpty()) return QJsonValue::Null;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError) {
        if (doc.isObject()) return doc.object();
        if (doc.isArray()) return doc.array();
    }
    // Malformed JSON and bare values such as `true` end here, with the surrounding whitespace
    // kept.
    return QString::fromUtf8(body);
}

qint64 ApiRequest::recordRouteBodyBytes(QStringView urlPath) {
    // A record is a few KB. The bounds leave room for anything a player
    // writes (a lyric file of a whole live album with word timings is a few
    // MB) and keep a reply from costing hundreds of MB once parsed.
    constexpr qint64 kRecord = 1024 * 1024;
    constexpr qint64 kLyrics = 16 * 1024 * 1024;
    // Built once, on the first call.
    static const QHash<QString, qint64> routes{
        {QStringLiteral("/music/now_playing/v2"), kRecord},
        {QStringLiteral("/music/current_playlist/current_playing"), kRecord},
        {QStringLiteral("/music/progress"), kRecord},
        {QStringLiteral("/music/getLyrics/v2/json"), kLyrics},
        {QStringLiteral("/settings/get_info"), kRecord},
        {QStringLiteral("/service/connection"), kRecord},
        {QStringLiteral("/service/capabilities"), kRecord},
        {QStringLiteral("/service/ping"), kRecord},
    };
    // The path must match exactly, case included: "/service/ping" gives 1048576, while
    // "/service/ping/" gives 0, which means no record bound and not a limit of zero bytes.
    return routes.value(urlPath.toString(), 0);
}
