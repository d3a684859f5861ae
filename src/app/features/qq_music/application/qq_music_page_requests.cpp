/*
 * Builds the requests that open QQ Music's list and singer pages, and hands them to the road that
 * opens them. forSheetChoice() turns a song sheet's answer into one of these requests, ready to be
 * passed on to open(). No state is kept between calls.
 */
#include "features/qq_music/application/qq_music_page_requests.h"
#include "data/services/streaming/streaming_page_road.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/qq_music/data/qq_music_values.h"

namespace QqMusicPageRequests {
namespace {
// Tries the keys in the order given and returns the first text that isn't blank, so a blank
// "singerId" falls through to "id"; empty when none has text.
QString qqPageText(const QJsonObject& o, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (const QString v = QqMusicValues::text(o.value(QLatin1String(key))).trimmed(); !v.isEmpty()) return v;
    return {};
}
}  // namespace

StreamingPageRequest detail(const QJsonObject& item, const QString& kind, bool collected) {
    return {QStringLiteral("QqMusicContentDetailPage"),
            {{"item", item.toVariantMap()}, {"detailKind", kind}, {"initiallyCollected", collected}},
            nullptr};
}

StreamingPageRequest artist(const QJsonObject& s, bool followed) {
    // The page finds these five keys whichever spelling the record used; a value not found is
    // present as empty text.
    const QVariantMap singer{{"id", qqPageText(s, {"singerId", "id"})},
                             {"name", qqPageText(s, {"name", "title", "singerName"})},
                             {"mid", qqPageText(s, {"singerMid", "mid"})},
                             {"artworkUrl", qqPageText(s, {"artworkUrl", "avatarUrl", "coverUrl", "cover"})},
                             {"resourceId", qqPageText(s, {"resourceId"})}};
    return {QStringLiteral("QqMusicArtistDetailPage"), {{"artist", singer}, {"initiallyFollowed", followed}}, nullptr};
}

std::optional<StreamingPageRequest> forSheetChoice(const QqMusicSongSheetChoice& choice) {
    if (choice.entry == u"album") return detail(choice.item, QStringLiteral("album"), false);
    if (choice.entry == u"artist") return artist(choice.item, false);
    // Any other entry, an empty one included, leads to no page.
    return std::nullopt;
}

Outcome<> open(StreamingPageRoad* road, const StreamingPageRequest& request) {
    if (!road) return StreamingUnavailable::failure();
    return road->open(request);
}
}  // namespace QqMusicPageRequests
