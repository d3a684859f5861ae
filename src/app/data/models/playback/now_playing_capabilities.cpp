/*
 * Converts the transport permissions of a playback source from JSON and back. Reading is tolerant
 * of value types, while writing gives plain booleans and an integer array under the same keys, so
 * fromJson can read what toJson wrote.
 */
#include "data/models/playback/now_playing_capabilities.h"
#include "core/json/json_reader.h"

std::optional<bool> NowPlayingCapabilities::readBool(const QJsonValue& v) {
    return JsonReader::wordFlag(v, {QStringLiteral("true"), QStringLiteral("1")},
                                {QStringLiteral("false"), QStringLiteral("0")}, true);
}

NowPlayingCapabilities NowPlayingCapabilities::fromJson(const QJsonObject& json) {
    // A missing or unreadable flag becomes false: a control counts as allowed just when the reply
    // says so.
    auto flag = [&](const char* key) { return readBool(json.value(QLatin1String(key))).value_or(false); };
    NowPlayingCapabilities c;
    c.canPlay = flag("canPlay");
    c.canPause = flag("canPause");
    c.canPrevious = flag("canPrevious");
    c.canNext = flag("canNext");
    c.canSeek = flag("canSeek");
    c.canChangePlayMode = flag("canChangePlayMode");
    c.canBrowseQueue = flag("canBrowseQueue");
    c.canFavorite = flag("canFavorite");
    c.canUnfavorite = flag("canUnfavorite");
    const QJsonValue modes = json.value(QLatin1String("supportedPlayModes"));
    if (modes.isArray()) {
        for (const auto& e : modes.toArray()) {
            const auto n = JsonReader::wholeNumber(e);
            // The range is checked before the narrowing cast to int, and repeats are dropped with
            // the first one keeping its place: [2, 0, 2, 7] becomes [2, 0].
            if (n && *n >= 0 && *n <= 3 && !c.supportedPlayModes.contains(int(*n)))
                c.supportedPlayModes.append(int(*n));
        }
    }
    return c;
}

QJsonObject NowPlayingCapabilities::toJson() const {
    QJsonArray modes;
    for (int m : supportedPlayModes) modes.append(m);
    return {{"canPlay", canPlay},
            {"canPause", canPause},
            {"canPrevious", canPrevious},
            {"canNext", canNext},
            {"canSeek", canSeek},
            {"canChangePlayMode", canChangePlayMode},
            {"canBrowseQueue", canBrowseQueue},
            {"canFavorite", canFavorite},
            {"canUnfavorite", canUnfavorite},
            {"supportedPlayModes", modes}};
}
