/*
 * Builds the messages the app sends to the player and sorts out the ones it gets back. Each
 * builder starts from the same envelope and appends its fields in the order they are to be sent.
 * Incoming text passes through acceptSignaling(), which hands on the parsed object only when it
 * belongs to the remote screen; isSessionScoped() then tells which types and operations need a
 * session id. RemoteIceCandidate::fromFrame() runs that filter itself before it reads a candidate,
 * while fromMessage() expects a message that has already passed it.
 */
#include "features/remote_screen/domain/remote_signaling_messages.h"
#include "core/json/json_reader.h"
#include "core/log/log_categories.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <algorithm>
#include <limits>

namespace RemoteSignalingMessages {
namespace {

// Sets "type" and "operate" first, so whatever a builder adds later follows them in the ordered
// JSON.
OrderedJson envelope(const char* operate) {
    return OrderedJson{{QStringLiteral("type"), QLatin1String(kEnvelopeType)},
                       {QStringLiteral("operate"), QLatin1String(operate)}};
}

// Operations accepted from the player, not those the app may send: "start_webrtc" and
// "first_frame_rendered" are absent, so acceptSignaling() drops an envelope that carries them.
const QSet<QString>& envelopeOperates() {
    static const QSet<QString> set{"offer",       "answer",          "ice_candidate", "start_webrtc_success",
                                   "start_webrtc_fail", "answer_success", "answer_fail", "capture_failed",
                                   "codec_fallback_required", "control_event"};
    return set;
}

// The stream settings in the order the screen builds them (size, rate,
// quality, then the codec a fall-back forces); any other key follows.
OrderedJson orderedStreamConfig(const QJsonObject& config) {
    static const QStringList order{QStringLiteral("width"),       QStringLiteral("height"),
                                   QStringLiteral("capture_fps"), QStringLiteral("bitrate_bps"),
                                   QStringLiteral("qp"),          QStringLiteral("force_video_codec")};
    OrderedJson ordered;
    for (const QString& key : order)
        if (config.contains(key)) ordered.set(key, config.value(key));
    // QJsonObject iterates in key order, so the keys outside the list follow alphabetically. The
    // contains() test keeps those already placed from being set again.
    for (auto it = config.begin(); it != config.end(); ++it)
        if (!order.contains(it.key())) ordered.set(it.key(), it.value());
    return ordered;
}

}  // namespace

// The session id is written even when it is empty, unlike in answer() and iceCandidate(). The
// restart reason, the config and the forced codec appear only when there is something to say.
OrderedJson startWebRtc(const std::optional<QString>& forcedCodec, const QJsonObject& config,
                        const QStringList& receiveCodecs, const QString& restartReason, const QString& sessionId) {
    OrderedJson message = envelope("start_webrtc");
    message.set(QStringLiteral("first_frame_ack_supported"), true);
    message.set(QStringLiteral("session_id"), sessionId);
    if (!restartReason.isEmpty()) message.set(QStringLiteral("restart_reason"), restartReason);
    if (!config.isEmpty()) message.set(QStringLiteral("config"), orderedStreamConfig(config));
    OrderedJson capabilities{{QStringLiteral("schema_version"), 1},
                             {QStringLiteral("video_codecs"), QJsonArray::fromStringList(receiveCodecs)}};
    message.set(QStringLiteral("receiver_capabilities"), capabilities);
    // This key stands at the top level of the message, independent of a "force_video_codec" inside
    // the config.
    if (forcedCodec) message.set(QStringLiteral("force_video_codec"), *forcedCodec);
    return message;
}

OrderedJson answer(const QString& sdp, const QString& sessionId) {
    OrderedJson message = envelope("answer");
    message.set(QStringLiteral("sdp"), sdp);
    // With no session id the key is left out altogether, so the player does not receive an empty
    // one.
    if (!sessionId.isEmpty()) message.set(QStringLiteral("session_id"), sessionId);
    return message;
}

OrderedJson iceCandidate(const QString& candidate, const QString& sdpMid, int sdpMLineIndex, const QString& sessionId) {
    OrderedJson message = envelope("ice_candidate");
    message.set(QStringLiteral("candidate"), candidate);
    message.set(QStringLiteral("sdpMid"), sdpMid);
    message.set(QStringLiteral("sdpMLineIndex"), sdpMLineIndex);
    if (!sessionId.isEmpty()) message.set(QStringLiteral("session_id"), sessionId);
    return message;
}

OrderedJson firstFrameRendered(const QString& sessionId) {
    OrderedJson message = envelope("first_frame_rendered");
    message.set(QStringLiteral("session_id"), sessionId);
    return message;
}

OrderedJson stopScreenController(const QString& sessionId) {
    OrderedJson message = envelope("stop_screen_controller");
    if (!sessionId.isEmpty()) message.set(QStringLiteral("session_id"), sessionId);
    return message;
}

OrderedJson controlEvent(const OrderedJson& event, qint64 timestampMs) {
    OrderedJson message = envelope("control_event");
    message.set(QStringLiteral("event"), event);
    message.set(QStringLiteral("timestamp"), timestampMs);
    return message;
}

// Lets two shapes through: the envelope with a known "operate", and four bare types that carry no
// envelope. The object is returned unchanged, so callers must still look at both "type" and
// "operate".
std::optional<QJsonObject> acceptSignaling(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(lcRealtime) << "[WebSocketAdapter] frame is not JSON:" << error.errorString();
        return std::nullopt;
    }
    // Valid JSON whose root is an array ends here, without a log line.
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject message = doc.object();
    const QString type = message.value(QLatin1String("type")).toString();
    if (type == QLatin1String(kEnvelopeType)) {
        const QJsonValue operate = message.value(QLatin1String("operate"));
        if (operate.isUndefined() || operate.isNull()) {
            qCDebug(lcRealtime) << "[WebSocketAdapter] envelope without operate dropped";
            return std::nullopt;
        }
        // An "operate" that is not a string reads as empty text, which is not in the set, so it is
        // dropped as unknown.
        if (envelopeOperates().contains(operate.toString())) return message;
        qCDebug(lcRealtime) << "[WebSocketAdapter] unknown operate" << operate.toString();
        return std::nullopt;
    }
    if (type == QLatin1String("offer") || type == QLatin1String("answer") || type == QLatin1String("ice_candidate") ||
        type == QLatin1String("webrtc_connection_request"))
        return message;
    // Everything else is the app's other traffic on the same socket.
    return std::nullopt;
}

// Offers and candidates count in both shapes, bare and enveloped; the other scoped operations
// count only inside the envelope. An "answer" or a "control_event" is not scoped in either shape.
bool isSessionScoped(const QString& type, const QString& operate) {
    if (type == QLatin1String("offer") || type == QLatin1String("ice_candidate")) return true;
    if (type != QLatin1String(kEnvelopeType)) return false;
    static const QSet<QString> scoped{"start_webrtc_success", "start_webrtc_fail", "answer_success",
                                      "answer_fail",          "capture_failed",    "codec_fallback_required",
                                      "offer",                "ice_candidate"};
    return scoped.contains(operate);
}

QString logLabel(const OrderedJson& message) {
    return QStringLiteral("%1/%2 (%3 bytes)")
        .arg(message.value(QStringLiteral("type")).toString(), message.value(QStringLiteral("operate")).toString())
        .arg(message.toJson().size());
}

}  // namespace RemoteSignalingMessages

RemoteIceCandidate::Read RemoteIceCandidate::fromMessage(const QJsonObject& message, qsizetype maxBytes) {
    const QJsonValue raw = message.value(QLatin1String("candidate"));
    // In the nested form the mid and the line index are read from the inner object too; the same
    // keys on the outer message are then ignored.
    const QJsonObject source = raw.isObject() ? raw.toObject() : message;
    // A candidate that is neither text nor an object reads as an empty string and is refused as
    // Empty on the next line.
    const QString candidate = (raw.isObject() ? source.value(QLatin1String("candidate")) : raw).toString().trimmed();
    if (candidate.isEmpty()) return Refusal::Empty;
    // The limit itself still passes: with the default, a length of 2048 is taken and 2049 is
    // refused.
    if (candidate.size() > maxBytes) return Refusal::TooLarge;
    const QString mid = JsonReader::textForm(source.value(QLatin1String("sdpMid"))).value_or(QString());
    // Held to int's range rather than wrapped; the peer refuses an index it has no m-line for.
    const qint64 mline =
        JsonReader::wholeNumber(source.value(QLatin1String("sdpMLineIndex")), JsonReader::Fraction::Round).value_or(0);
    // For example, an index of 3000000000 becomes 2147483647 here, where a plain cast to int could
    // turn it negative.
    return RemoteIceCandidate{candidate, mid,
                              int(std::clamp<qint64>(mline, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()))};
}

RemoteIceCandidate::Read RemoteIceCandidate::fromFrame(QByteArrayView frame) {
    // The same filter as for any other frame runs first, so bytes that are not JSON and traffic of
    // the rest of the app both end as NotCandidate.
    const std::optional<QJsonObject> message =
        RemoteSignalingMessages::acceptSignaling(QString::fromUtf8(frame.data(), frame.size()));
    if (!message) return Refusal::NotCandidate;
    const QString type = message->value(QLatin1String("type")).toString();
    const QString operate = message->value(QLatin1String("operate")).toString();
    const bool candidate = type == QLatin1String("ice_candidate") ||
                           (type == QLatin1String(RemoteSignalingMessages::kEnvelopeType) &&
                            operate == QLatin1String("ice_candidate"));
    if (!candidate) return Refusal::NotCandidate;
    return fromMessage(*message);
}
