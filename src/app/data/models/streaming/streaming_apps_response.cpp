/*
 * Converts the player's four app groups between JSON and lists. One strict reader is shared by all
 * groups, so a bad app anywhere rejects the whole response.
 */
#include "data/models/streaming/streaming_apps_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

namespace {
QList<StreamingApp> readGroup(JsonReader::Strict& s, const QString& key) {
    QList<StreamingApp> out;
    for (const auto& item : s.objectList(key)) {
        QString error;
        auto app = StreamingApp::tryFromJson(item, &error);
        if (!app) {
            // Hands the app's own error to the shared reader; the empty list returned next is only
            // a placeholder, since result() then gives none.
            s.fail(error);
            return {};
        }
        out.append(*app);
    }
    return out;
}

QJsonArray writeGroup(const QList<StreamingApp>& apps) {
    QJsonArray out;
    for (const auto& a : apps) out.append(a.toJson());
    return out;
}
}  // namespace

std::optional<StreamingAppsResponse> StreamingAppsResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("StreamingAppsResponse"));
    StreamingAppsResponse r;
    r.vsnMusicApp = readGroup(s, QStringLiteral("vsn_music_app"));
    r.streamApp = readGroup(s, QStringLiteral("stream_app"));
    r.netfileApp = readGroup(s, QStringLiteral("netfile_app"));
    r.videoApp = readGroup(s, QStringLiteral("video_app"));
    return s.result(std::move(r), error);
}

// Writes all four keys even for empty groups, so a group absent on reading comes back as an empty
// array.
QJsonObject StreamingAppsResponse::toJson() const {
    return {{"vsn_music_app", writeGroup(vsnMusicApp)},
            {"stream_app", writeGroup(streamApp)},
            {"netfile_app", writeGroup(netfileApp)},
            {"video_app", writeGroup(videoApp)}};
}
