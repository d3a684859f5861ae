/*
 * Picks the mark a song row shows by weighing the player's report against the pending request. The
 * steps build on each other: confirmsPending asks resolve, and resolve asks isCurrent, so a change
 * to the matching reaches all of them. Nothing is stored; each answer comes from the arguments
 * alone.
 */
#include "features/netease_music/domain/netease_playback_visual_rule.h"

bool NetEasePlaybackVisualRule::isCurrent(const Row& row, const Player& player) {
    // A song id from the player settles the match by itself, so equal titles with different ids
    // stay apart; title and artist count only when that id is blank.
    const QString deviceId = player.songId.trimmed();
    if (!deviceId.isEmpty()) return deviceId == row.songId.trimmed();
    const QString title = row.title.trimmed();
    if (title.isEmpty() || title.compare(player.title.trimmed(), Qt::CaseInsensitive) != 0) return false;
    const QString a = row.artist.trimmed(), b = player.artist.trimmed();
    // An artist missing on either side does not block the match.
    if (!a.isEmpty() && !b.isEmpty() && a.compare(b, Qt::CaseInsensitive) != 0) return false;
    // A song of another service with the same title and artist is not this one.
    return player.sourceIsNetEase || !player.packageKnown;
}

NetEasePlaybackVisualState NetEasePlaybackVisualRule::resolve(const Row& row, const Player& player, const Pending& pending) {
    // While A plays and B is pending, A's row is idle and B's is preparing.
    const bool playing = player.isPlaying && isCurrent(row, player) && (!pending.exists || pending.matchesRow);
    if (playing) return NetEasePlaybackVisualState::playing;
    return pending.matchesRow ? NetEasePlaybackVisualState::preparing : NetEasePlaybackVisualState::idle;
}

bool NetEasePlaybackVisualRule::confirmsPending(const Row& row, const Player& player, const Pending& pending) {
    return pending.matchesRow && resolve(row, player, pending) == NetEasePlaybackVisualState::playing;
}

QString NetEasePlaybackVisualRule::name(NetEasePlaybackVisualState state) {
    switch (state) {
    case NetEasePlaybackVisualState::idle: return QStringLiteral("idle");
    case NetEasePlaybackVisualState::preparing: return QStringLiteral("preparing");
    case NetEasePlaybackVisualState::playing: return QStringLiteral("playing");
    }
    return {};
}
