/*
 * Reads the playlist reply through a strict reader, with each row becoming a PlaylistItem, and
 * writes it back in the same shape. A failure response can also be built without any JSON.
 */
#include "data/models/library/playlist_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<PlaylistResponse> PlaylistResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    PlaylistResponse r;
    r.code = s.optionalNumber(QStringLiteral("code"));
    r.message = s.optionalText(QStringLiteral("message"));
    r.catalogRevision = s.optionalNumber(QStringLiteral("catalogRevision"));
    r.playlists = s.rows<PlaylistItem>(QStringLiteral("playlists"), true);
    return s.result(std::move(r), error);
}

// Filled by position in the order code, message, catalogRevision, playlists, so it depends on the
// declaration order of the members.
PlaylistResponse PlaylistResponse::defaultValue() { return {-1, QStringLiteral("获取歌单列表失败"), std::nullopt, {}}; }

QJsonObject PlaylistResponse::toJson() const {
    QJsonArray rows;
    for (const auto& p : playlists) rows.append(p.toJson());
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{QStringLiteral("code"), opt(code)}, {QStringLiteral("message"), opt(message)},
            {QStringLiteral("playlists"), rows}, {QStringLiteral("catalogRevision"), opt(catalogRevision)}};
}
