/*
 * Turns the device's reply to a display command into a status and an error code. The reply is
 * first classified by PlayerDisplayResults::fromResponse, then its own status field and the echoed
 * ids refine that: applied needs a good code and a matching echo.
 */
#include "data/models/playback/player_display_command_result.h"
#include "core/json/json_reader.h"
#include "data/models/playback/player_display_result.h"

QString textOf(PlayerDisplayCommandStatus status) {
    // Indexed by the enum's integer value, so the names must stay in declaration order.
    static const char* names[] = {"applied", "submitted", "unsupported", "failed", "unconfirmed"};
    return QStringLiteral("PlayerDisplayCommandStatus.") + QLatin1String(names[int(status)]);
}

PlayerDisplayCommandResult PlayerDisplayCommandResult::fromResponse(const QJsonObject& reply, const QString& requestId,
                                                                    const std::optional<QString>& styleId,
                                                                    const QString& target) {
    auto text = [&](const char* key) { return JsonReader::optionalText(JsonReader::first(reply, {QLatin1String(key)})); };
    std::optional<QString> errorCode = text("errorCode");
    // A reason only fills in for a missing errorCode; one ending in "_BUSY" becomes DEVICE_BUSY.
    if (!errorCode && text("reason").value_or(QString()).endsWith(QStringLiteral("_BUSY")))
        errorCode = QStringLiteral("DEVICE_BUSY");

    const PlayerDisplayResult result = PlayerDisplayResults::fromResponse(reply, target);
    const QString code = text("code").value_or(QString());
    const bool codeOk = code == u"1" || code == u"200";
    const QString status = text("status").value_or(QString());
    // A field missing from the reply never equals the expected value, so a partial echo ends as
    // unconfirmed. The style counts only when the caller named one.
    const bool echoed = text("requestId") == requestId && text("target") == target
                        && (!styleId || text("styleId") == *styleId);

    using S = PlayerDisplayCommandStatus;
    S s;
    const QString e = errorCode.value_or(QString());
    // Tested first, so a refusal of the protocol or style wins over any status in the reply.
    if (result == PlayerDisplayResult::unsupported || e == u"UNSUPPORTED_PLAYER_DISPLAY_PROTOCOL"
        || e == u"UNSUPPORTED_VU_DISPLAY_PROTOCOL" || e == u"UNSUPPORTED_VU_STYLE")
        s = S::unsupported;
    else if (status == u"applied")
        s = codeOk ? (echoed ? S::applied : S::unconfirmed) : S::failed;
    else if (status == u"unconfirmed")
        s = S::unconfirmed;
    else
        s = result == PlayerDisplayResult::submitted ? S::submitted : S::failed;
    return {s, errorCode};
}
