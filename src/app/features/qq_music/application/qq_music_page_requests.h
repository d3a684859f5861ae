#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_page_request.h"
#include "features/qq_music/data/qq_music_queue_hand_over.h"
#include <QJsonObject>
#include <optional>

class StreamingPageRoad;

// QQ Music's own pages as its C++ opens them through the registry's road:
// an album or playlist list, and a singer.
namespace QqMusicPageRequests {
// `kind`: "album" or "playlist"; `collected` as the opener knows it.
APP_EXPORT StreamingPageRequest detail(const QJsonObject& item, const QString& kind, bool collected);
// A singer record ("singerId"/"id", "name"/"title", "singerMid"/"mid", artwork, resource id).
APP_EXPORT StreamingPageRequest artist(const QJsonObject& singer, bool followed);
// The page a song sheet's "album" or "artist" entry leads to; none for no entry.
APP_EXPORT std::optional<StreamingPageRequest> forSheetChoice(const QqMusicSongSheetChoice& choice);
// Opens it; "not available" without a road.
APP_EXPORT Outcome<> open(StreamingPageRoad* road, const StreamingPageRequest& request);
}  // namespace QqMusicPageRequests
