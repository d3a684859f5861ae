#include "data/services/device_api/encyclopedia_records.h"
#include "data/services/device_api/feature_reply_values.h"

namespace V = FeatureReplyValues;

EncyclopediaArticle EncyclopediaArticle::fromJson(const QJsonObject& o) {
    EncyclopediaArticle a;
    a.hasData = V::flag(o.value(QStringLiteral("hasData")));
    a.content = V::text(o, QStringLiteral("content")).trimmed();
    a.code = V::code(o.value(QStringLiteral("code")));
    a.message = V::text(o, QStringLiteral("message"));
    if (a.message.isEmpty()) a.message = V::text(o, QStringLiteral("msg"));
    a.done = V::flag(o.value(QStringLiteral("done"))) ||
             V::text(o, QStringLiteral("event")).trimmed().toLower() == u"done";
    return a;
}

AiEncyclopediaSettings AiEncyclopediaSettings::fromJson(const QJsonObject& o) {
    AiEncyclopediaSettings s;
    s.accepted = V::accepted(o);
    const QJsonValue autoParse =
        V::setting(o, QStringLiteral("autoParseEnabled"), QStringLiteral("auto_parse_enabled"));
    if (!autoParse.isUndefined() && !autoParse.isNull()) s.autoParseEnabled = V::flag(autoParse);
    return s;
}
