/*
 * Classifies a display reply by falling through tests in order: success code, signs of missing
 * support, any other code, and last the data value of a reply without a code.
 */
#include "data/models/playback/player_display_result.h"
#include "core/json/json_reader.h"

namespace PlayerDisplayResults {
PlayerDisplayResult fromResponse(const QJsonObject& reply, const QString& target) {
    if (JsonReader::isSuccessCode(reply.value(QStringLiteral("code")))) return PlayerDisplayResult::submitted;
    const QString errorCode = JsonReader::text(reply.value(QStringLiteral("errorCode")));
    const QString message = JsonReader::text(reply.value(QStringLiteral("message"))).trimmed();
    // A message starting with "target必须是" means unsupported only when it doesn't mention the
    // requested target; if it does, the later tests decide.
    if (errorCode == u"UNSUPPORTED_DISPLAY_TARGET" || errorCode == u"UNSUPPORTED_PLAYER_DISPLAY_PROTOCOL"
        || message == u"Unknown request path"
        || (message.startsWith(QStringLiteral("target必须是")) && !message.contains(target)))
        return PlayerDisplayResult::unsupported;
    // Reached only when the code isn't a success, so data can't turn a failing code into a
    // submission.
    if (reply.contains(QStringLiteral("code"))) return PlayerDisplayResult::failed;
    const QJsonValue data = reply.value(QStringLiteral("data"));
    // Accepts true, 1, "1" and "true"; other values, or no data, fail.
    const bool accepted = (data.isBool() && data.toBool()) || (data.isDouble() && data.toDouble() == 1)
                          || data.toString() == u"1" || data.toString() == u"true";
    return accepted ? PlayerDisplayResult::submitted : PlayerDisplayResult::failed;
}
}  // namespace PlayerDisplayResults

QString textOf(PlayerDisplayResult result) {
    static const char* names[] = {"submitted", "unsupported", "failed"};
    return QStringLiteral("PlayerDisplayResult.") + QLatin1String(names[int(result)]);
}
