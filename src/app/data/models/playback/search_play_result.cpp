/*
 * Checks the device's receipt for a search play against the request it should answer and converts
 * it to a general outcome. fromPayload builds the receipt, filling in an error code and message
 * when the payload has none; outcome() then tells acceptance, a missing answer and a refusal
 * apart.
 */
#include "data/models/playback/search_play_result.h"
#include "core/json/json_reader.h"
#include <QJsonValue>

namespace {
QString textOf(const QJsonValue& v) { return JsonReader::text(v); }
bool present(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    return !v.isUndefined() && !v.isNull();
}
}  // namespace

Outcome<> SearchPlayResult::outcome() const {
    if (accepted) return {};
    // Must come before the refusal, or a timeout would be reported as the player saying no.
    // fromPayload leaves this at None, so a rejected payload ends as Refused.
    if (unanswered != OutcomeKind::None) return Failure{unanswered, {}};
    return Failure{OutcomeKind::Refused, message.trimmed()};
}

SearchPlayResult SearchPlayResult::fromPayload(const QJsonObject& payload, bool envelopeAccepted,
                                               const QString& expectedRequestId) {
    const QString echoedId = textOf(payload.value(QStringLiteral("requestId"))).trimmed();
    const bool idMatches = echoedId == expectedRequestId;
    const QString status = present(payload, QStringLiteral("status"))
                               ? textOf(payload.value(QStringLiteral("status"))).trimmed()
                               : QStringLiteral("error");
    // Strict comparison: the number 1 or the string "true" doesn't count.
    const bool acceptedFlag = payload.value(QStringLiteral("accepted")) == QJsonValue(true);
    // All four conditions must hold. A "playing" receipt with another request's id is stored as
    // "error", so it can't confirm this play.
    const bool succeeded = envelopeAccepted && acceptedFlag && idMatches &&
                           (status == u"accepted" || status == u"playing");
    SearchPlayResult r;
    r.accepted = succeeded;
    r.status = succeeded ? status : QStringLiteral("error");
    // The payload's own code comes first; without one, a failure with the right id is
    // playback_failed and one with a wrong id is invalid_response.
    r.errorCode = present(payload, QStringLiteral("errorCode")) ? textOf(payload.value(QStringLiteral("errorCode")))
                  : succeeded                                    ? QString()
                  : idMatches                                    ? QStringLiteral("playback_failed")
                                                                 : QStringLiteral("invalid_response");
    r.message = present(payload, QStringLiteral("message")) ? textOf(payload.value(QStringLiteral("message")))
                : succeeded                                  ? QStringLiteral("命令已提交")
                                                             : QStringLiteral("设备返回了无效的搜索点播回执");
    return r;
}
