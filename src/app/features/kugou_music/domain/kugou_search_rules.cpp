/*
 * Turns a search hit into a library song whose path carries the trimmed id after a fixed prefix,
 * the form KugouTrackIdentity::extractSongId reads back.
 */
#include "features/kugou_music/domain/kugou_search_rules.h"

MusicModel KugouSearchRules::song(const StreamingSearchTrack& s) {
    const QString id = s.id.trimmed();
    MusicModel m;
    m.musicId = SearchRules::nonEmpty(id);
    m.name = SearchRules::songNameOr(s.title);
    m.title = SearchRules::nonEmpty(s.title);
    m.artist = SearchRules::nonEmpty(s.artist);
    m.album = SearchRules::nonEmpty(s.album);
    m.coverArt = SearchRules::nonEmpty(s.coverUrl);
    if (s.durationMs >= 1) m.duration = s.durationMs;
    m.format = SearchRules::nonEmpty(s.qualityLabel);
    // Without an id the path stays empty instead of a bare prefix.
    m.path = id.isEmpty() ? QString() : QStringLiteral("external_com.vessany.kugouhifi:") + id;
    m.trackId = SearchRules::numericId(id);
    return m;
}
