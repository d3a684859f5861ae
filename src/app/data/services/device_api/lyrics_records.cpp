#include "data/services/device_api/lyrics_records.h"
#include "data/services/device_api/feature_reply_values.h"

namespace V = FeatureReplyValues;

namespace {
std::optional<bool> lyricSetting(const QJsonObject& o, const char* camel, const char* snake) {
    const QJsonValue value = V::setting(o, QString::fromLatin1(camel), QString::fromLatin1(snake));
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return V::flag(value);
}
}  // namespace

LyricSettingsReply LyricSettingsReply::fromJson(const QJsonObject& o) {
    LyricSettingsReply s{lyricSetting(o, "localEnabled", "local_enabled"),
                         lyricSetting(o, "networkEnabled", "network_enabled"), lyricSetting(o, "aiEnabled", "ai_enabled"),
                         lyricSetting(o, "aiDisableAutoScroll", "ai_disable_auto_scroll"), std::nullopt};
    const QJsonValue ai = o.contains(QStringLiteral("aiEnabled")) ? o.value(QStringLiteral("aiEnabled"))
                                                                  : o.value(QStringLiteral("ai_enabled"));
    if (!ai.isNull() && !ai.isUndefined()) s.searchAiEnabled = V::flag(ai);
    return s;
}

LyricsAck LyricsAck::fromJson(const QJsonObject& o) {
    LyricsAck a;
    a.code = V::code(o.value(QStringLiteral("code")));
    if (o.contains(QStringLiteral("cleared"))) a.cleared = V::flag(o.value(QStringLiteral("cleared")));
    a.message = o.value(QStringLiteral("message")).toString();
    if (a.message.isEmpty()) a.message = o.value(QStringLiteral("msg")).toString();
    return a;
}
