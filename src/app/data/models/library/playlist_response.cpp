#include "data/models/library/playlist_response.h"
#include "core/json/json_rules.h"
#include <QJsonArray>

PlaylistResponse PlaylistResponse::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    PlaylistResponse r{optionalNumber(json, QStringLiteral("code")), optionalText(json, QStringLiteral("message")),
                       optionalNumber(json, QStringLiteral("catalogRevision")), {}};
    for (const QJsonObject& o : objectList(json, QStringLiteral("playlists"), true)) r.playlists.append(PlaylistItem::fromJson(o));
    return r;
}

PlaylistResponse PlaylistResponse::defaultValue() { return {-1, QStringLiteral("获取歌单列表失败"), std::nullopt, {}}; }

QJsonObject PlaylistResponse::toJson() const {
    QJsonArray rows;
    for (const auto& p : playlists) rows.append(p.toJson());
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{QStringLiteral("code"), opt(code)}, {QStringLiteral("message"), opt(message)},
            {QStringLiteral("playlists"), rows}, {QStringLiteral("catalogRevision"), opt(catalogRevision)}};
}
