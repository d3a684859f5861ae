/*
 * Turns one catalogue search track into the app's MusicModel, with resolvedSongId choosing the
 * single id that both the playability test and the built model use.
 */
#include "features/apple_music/domain/apple_music_search_rules.h"

QString AppleMusicSearchRules::resolvedSongId(const StreamingSearchTrack& t) {
    // A playableId of "12" beats an id of "7"; a blank one falls back to "7". With both blank the
    // result is empty, which isPlayable refuses and song answers with an empty path.
    const QString playable = t.playableId.trimmed();
    return playable.isEmpty() ? t.id.trimmed() : playable;
}

bool AppleMusicSearchRules::isPlayable(const StreamingSearchTrack& t) {
    if (resolvedSongId(t).isEmpty()) return false;
    return !t.playabilityKnown || (t.playable && t.hasPlayParameters);
}

MusicModel AppleMusicSearchRules::song(const StreamingSearchTrack& t) {
    const QString id = resolvedSongId(t);
    MusicModel m;
    m.musicId = SearchRules::nonEmpty(id);
    m.name = SearchRules::songNameOr(t.title);
    m.title = SearchRules::nonEmpty(t.title);
    m.artist = SearchRules::nonEmpty(t.artist);
    m.album = SearchRules::nonEmpty(t.album);
    m.coverArt = SearchRules::nonEmpty(t.coverUrl);
    if (t.durationMs >= 1) m.duration = t.durationMs;
    // AppleMusicTrackIdentity::extractSongId strips this same prefix, so id "42" becomes
    // "applemusic:song:42" here and reads back as "42" there.
    m.path = id.isEmpty() ? QString() : QStringLiteral("applemusic:song:") + id;
    m.trackId = SearchRules::numericId(id);
    m.sourcePlatform = QStringLiteral("com.vessany.vsnapplemusic");
    m.sourceId = id;
    m.sourceCategory = QStringLiteral("song");
    m.sourceTitle = t.title.trimmed();
    m.sourceSubtitle = t.artist.trimmed();
    m.sourceCoverUrl = t.coverUrl.trimmed();
    m.platformUrl = t.catalogueUrl.trimmed();
    return m;
}
