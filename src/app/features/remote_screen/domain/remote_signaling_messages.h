#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "features/remote_screen/domain/remote_signaling_limits.h"
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// The remote-screen envelope on the player's WebSocket ("type"
// "phoneControllerDeviceScreen", "operate", fields in the player's order),
// and the filter that keeps the signalling out of the app's other traffic.
namespace RemoteSignalingMessages {

inline constexpr auto kEnvelopeType = "phoneControllerDeviceScreen";

APP_EXPORT OrderedJson startWebRtc(const std::optional<QString>& forcedCodec, const QJsonObject& config,
                                   const QStringList& receiveCodecs, const QString& restartReason,
                                   const QString& sessionId);
APP_EXPORT OrderedJson answer(const QString& sdp, const QString& sessionId);
APP_EXPORT OrderedJson iceCandidate(const QString& candidate, const QString& sdpMid, int sdpMLineIndex,
                                    const QString& sessionId);
APP_EXPORT OrderedJson firstFrameRendered(const QString& sessionId);
// The older whole-gesture message; it carries no session id.
APP_EXPORT OrderedJson controlEvent(const OrderedJson& event, qint64 timestampMs);

// Leaving the screen: the player stops capturing; the id only when there is one.
APP_EXPORT OrderedJson stopScreenController(const QString& sessionId);

// A received frame that is remote-screen signalling, or none (other traffic,
// unknown operations and frames that do not decode are left out).
APP_EXPORT std::optional<QJsonObject> acceptSignaling(const QString& text);

// True for the messages a session-scoped player must tag with its session.
APP_EXPORT bool isSessionScoped(const QString& type, const QString& operate);

// Log line of an outgoing message: type, operation and size, never its fields.
APP_EXPORT QString logLabel(const OrderedJson& message);

}  // namespace RemoteSignalingMessages

// One ICE candidate as the player signals it, either flat
// (`{"candidate":"…","sdpMid":…}`) or nested (`{"candidate":{…}}`).
struct APP_EXPORT RemoteIceCandidate {
    QString candidate;
    QString sdpMid;
    int sdpMLineIndex = 0;

    enum class Refusal {
        NotCandidate,  // not JSON, not signalling, or another message
        Empty,         // no candidate text (end of candidates)
        TooLarge,      // over RemoteSignalingLimits::kMaxCandidateBytes
    };
    using Read = std::variant<RemoteIceCandidate, Refusal>;
    static constexpr qsizetype kDefaultMaxBytes = RemoteSignalingLimits::kMaxCandidateBytes;

    // An `ice_candidate` message already accepted as signalling; a
    // benchmark lifts `maxBytes` to measure what the cap saves.
    static Read fromMessage(const QJsonObject& message, qsizetype maxBytes = kDefaultMaxBytes);
    // One received frame's bytes.
    static Read fromFrame(QByteArrayView frame);
};
