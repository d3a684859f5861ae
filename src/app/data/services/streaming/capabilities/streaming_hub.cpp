/*
 * Holds the fallback answers for a service without hub actions: playing, opening and signing in
 * fail as unavailable.
 */
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<>> StreamingHub::play(FavoriteItem, QList<FavoriteItem>) { co_return StreamingUnavailable::failure(); }
QCoro::Task<Outcome<>> StreamingHub::openCollection(FavoriteItem) { co_return StreamingUnavailable::failure(); }
QCoro::Task<Outcome<StreamingHubSongActionsEnd>> StreamingHub::openSongActions(FavoriteItem) {
    co_return StreamingUnavailable::failure();
}
QCoro::Task<Outcome<>> StreamingHub::signIn() { co_return StreamingUnavailable::failure(); }

// None differs from false here: it gives no verdict and leaves the comparison to the caller, while
// false would deny the match.
std::optional<bool> StreamingHub::isPlaybackSelection(const FavoriteItem&, const ThirdPartyMusicInfo&) const {
    return std::nullopt;
}
