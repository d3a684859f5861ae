#include "data/models/library/playlist_item.h"
#include "core/json/json_rules.h"
#include <QJsonArray>

PlaylistItem PlaylistItem::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    PlaylistItem p{requireNumber(json, QStringLiteral("playListId")), requireText(json, QStringLiteral("playListName")),
                   requireNumber(json, QStringLiteral("songCount")), optionalNumber(json, QStringLiteral("catalogRevision")), {}};
    const QJsonValue covers = json.value(QStringLiteral("coverUrls"));
    if (!covers.isUndefined() && !covers.isNull()) {
        if (!covers.isArray()) throw JsonTypeError("\"coverUrls\" is not a list");
        QStringList urls;
        for (const QJsonValue& v : covers.toArray()) {
            if (!v.isString()) throw JsonTypeError("\"coverUrls\" holds a value that is not text");
            urls.append(v.toString());
        }
        p.coverUrls = urls;
    }
    return p;
}

QJsonObject PlaylistItem::toJson() const {
    return {{QStringLiteral("playListId"), playListId}, {QStringLiteral("playListName"), playListName},
            {QStringLiteral("songCount"), songCount},
            {QStringLiteral("coverUrls"), coverUrls ? QJsonValue(QJsonArray::fromStringList(*coverUrls)) : QJsonValue()},
            {QStringLiteral("catalogRevision"), catalogRevision ? QJsonValue(*catalogRevision) : QJsonValue()}};
}
