/*
 * Reads the overview reply's envelope, or makes the answer used when there is no reply; both give
 * a full response object, so `code` has to be checked before `data` is used.
 */
#include "data/models/library/music_library_overview_response.h"
#include "core/json/json_reader.h"

MusicLibraryOverviewResponse MusicLibraryOverviewResponse::fromJson(const QJsonObject& json) {
    MusicLibraryOverviewResponse r;
    // An unreadable code becomes 0, which is neither a success code nor the -1 of failure().
    r.code = JsonReader::integerOrZero(json.value(QStringLiteral("code")));
    r.message = JsonReader::text(json.value(QStringLiteral("message")));
    const QJsonValue data = json.value(QStringLiteral("data"));
    if (data.isObject()) r.data = MusicLibraryOverviewPayload::fromJson(data.toObject());
    return r;
}

MusicLibraryOverviewResponse MusicLibraryOverviewResponse::failure() {
    MusicLibraryOverviewResponse r;
    r.code = -1;
    r.message = QStringLiteral("获取音乐库概览失败");
    return r;
}
