/*
 * Builds the home screen's lists either from one summary reply or from lists the caller already
 * holds. The reply is checked from the outside in, first its code, then "data", then each list.
 * The lists differ in tolerance: recently played entries that are all unreadable refuse the reply,
 * while the other three lists can end up short or empty without failing it.
 */
#include "data/models/library/music_home_summary.h"
#include "core/json/json_reader.h"
#include <QDebug>
#include <QJsonArray>
#include "core/log/log_categories.h"

namespace {

// Keeps the object entries in their order; a value that is not an array gives an empty list.
QList<QJsonObject> objectsOf(const QJsonValue& v, int* skipped = nullptr) {
    QList<QJsonObject> out;
    if (!v.isArray()) return out;
    for (const auto& e : v.toArray()) {
        if (e.isObject())
            out.append(e.toObject());
        else if (skipped)
            ++*skipped;
    }
    return out;
}

// The summary sends camelCase where the track reader expects snake_case.
QJsonObject musicFromJson(QJsonObject o) {
    static const char* pairs[][2] = {{"bitDepth", "bit_depth"},         {"bitRate", "bit_rate"},
                                     {"isArtistFollowed", "is_artist_followed"}, {"lastModified", "last_modified"},
                                     {"addPlay", "add_play"},           {"releaseYear", "release_year"},
                                     {"sampleRate", "sample_rate"}};
    // A snake_case key that is present wins, even when its value is null. The camelCase original
    // stays in the object beside the copy.
    for (const auto& [camel, snake] : pairs)
        if (!o.contains(QLatin1String(snake)) && o.contains(QLatin1String(camel)))
            o.insert(QLatin1String(snake), o.value(QLatin1String(camel)));
    const QJsonValue name = o.value(QLatin1String("name"));
    // The track reader requires "name", so the title stands in for a missing, blank or non-text
    // one. Without a title the name becomes empty text instead of staying absent.
    if (!name.isString() || name.toString().trimmed().isEmpty())
        o.insert(QLatin1String("name"), JsonReader::textForm(o.value(QLatin1String("title"))).value_or(QString()));
    return o;
}

}  // namespace

HomeFavoriteAlbumItem HomeFavoriteAlbumItem::fromJson(const QJsonObject& json) {
    // A value with no text form reads as empty, so an album entry is never refused.
    auto text = [&](const char* key) { return JsonReader::textForm(json.value(QLatin1String(key))).value_or(QString()); };
    return {text("album"), text("artist"), text("coverArt"),
            JsonReader::wholeNumber(json.value(QLatin1String("songCount"))).value_or(0)};
}

std::optional<MusicHomeSummary> MusicHomeSummary::tryFromResponseJson(const QJsonObject& json, QString* error) {
    auto fail = [&](const QString& message) -> std::optional<MusicHomeSummary> {
        if (error) *error = message;
        return std::nullopt;
    };
    const QJsonValue codeValue = json.value(QLatin1String("code"));
    const auto code = JsonReader::wholeNumber(codeValue);
    // A code that yields no number compares unequal to both values and is refused here too.
    if (code != 1 && code != 200) {
        // The reason is the first of "message", "errorCode" and the code itself that has a text
        // form, and the word "null" when none has.
        const QString reason = JsonReader::textForm(json.value(QLatin1String("message")))
                                   .value_or(JsonReader::textForm(json.value(QLatin1String("errorCode")))
                                                 .value_or(JsonReader::textForm(codeValue).value_or(QStringLiteral("null"))));
        return fail(QStringLiteral("首页音乐摘要返回失败: ") + reason);
    }
    const QJsonValue dataValue = json.value(QLatin1String("data"));
    if (!dataValue.isObject()) return fail(QStringLiteral("首页音乐摘要缺少 data"));
    const QJsonObject data = dataValue.toObject();
    // A missing or non-object "meta" becomes an empty object, which costs only the elapsed time
    // and not the reply.
    const QJsonObject meta = json.value(QLatin1String("meta")).toObject();

    MusicHomeSummary s;
    int invalid = 0;
    const QJsonValue played = data.value(QLatin1String("recentPlayed"));
    RecentPlayedRecord::ReadOptions options;
    options.idKeys = {QStringLiteral("recordId"), QStringLiteral("id")};
    for (const auto& item : objectsOf(played, &invalid)) {
        QString itemError;
        auto record = RecentPlayedRecord::tryFromJson(item, options, &itemError);
        if (!record) {
            qCWarning(lcModels).noquote() << "[MusicHomeSummary] 首页最近播放数据项无效：" + itemError;
            ++invalid;
            continue;
        }
        // The reader above takes the record's id from either key, but only "recordId" makes it
        // authoritative. An item that carries just "id" is kept with the flag false.
        const auto recordId = RecentPlayedRecord::readPositiveIntOrNull(item, {QStringLiteral("recordId")});
        record->hasAuthoritativeRecordId = recordId.has_value();
        s.recentPlayed.append(std::move(*record));
    }
    // An empty array is a valid empty history. A filled one with nothing readable points to a
    // format mismatch: three bad entries refuse the reply, two bad and one good do not.
    if (played.isArray() && !played.toArray().isEmpty() && s.recentPlayed.isEmpty())
        return fail(QStringLiteral("首页最近播放数据协议错误"));

    // A refused song costs only itself; even if all are refused, the list is just empty.
    for (const auto& item : objectsOf(data.value(QLatin1String("recentCollected")))) {
        if (auto song = MusicModel::tryFromJson(musicFromJson(item)))
            s.recentCollected.append(*song);
        else
            qCWarning(lcModels).noquote() << "[MusicHomeSummary] recent favourite song skipped";
    }
    for (const auto& item : objectsOf(data.value(QLatin1String("favoriteArtists")))) {
        RecentlyCollectedArtistItem a;
        a.artist = JsonReader::textForm(item.value(QLatin1String("artist"))).value_or(QString());
        a.singerPhoto = JsonReader::textForm(item.value(QLatin1String("singerPhoto"))).value_or(QString());
        a.songNum = JsonReader::wholeNumber(item.value(QLatin1String("songNum"))).value_or(0);
        s.favoriteArtists.append(a);
    }
    for (const auto& item : objectsOf(data.value(QLatin1String("favoriteAlbums"))))
        s.favoriteAlbums.append(HomeFavoriteAlbumItem::fromJson(item));
    s.providerElapsedMs = JsonReader::wholeNumber(meta.value(QLatin1String("providerElapsedMs")));
    return s;
}

MusicHomeSummary MusicHomeSummary::legacy(const QList<RecentlyCollectedArtistItem>& favoriteArtists, int limit,
                                          const QList<MusicModel>& recentCollected,
                                          const QList<RecentPlayedRecord>& recentPlayed) {
    MusicHomeSummary s;
    // mid returns what there is when a list is shorter than the limit, so no length check is
    // needed; a limit of -1 would keep everything.
    s.favoriteArtists = favoriteArtists.mid(0, limit);
    s.recentCollected = recentCollected.mid(0, limit);
    s.recentPlayed = recentPlayed.mid(0, limit);
    // Lets a reader tell these absent albums from a reply that listed none.
    s.legacyFallback = true;
    return s;
}
