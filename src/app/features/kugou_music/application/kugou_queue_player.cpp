/*
 * Plays an entry of the player's queue again by handing the Kugou device service a track list, a
 * start index, a source and a card. `play()` reads the entry's song id first and gives up without
 * one, then turns the loaded window into tracks and finds the entry among them. Source and card
 * describe the song itself unless the entry names a collection it came from. `sourceCategoryOf()`
 * decides whether it does, and `songIdOf()` relies on that answer so that it doesn't take a
 * collection's id for a song's.
 */
#include "features/kugou_music/application/kugou_queue_player.h"
#include "features/kugou_music/data/kugou_device_control_service.h"

namespace {
const QString kPrefix = QStringLiteral("external_com.vessany.kugouhifi:");

// The prefix is tested on a lower-cased copy but cut from the original, so the id keeps its letter
// case. A prefixed value that goes on with `collection:` names no song and gives an empty id.
QString valueSongId(const QString& value) {
    const QString v = value.trimmed();
    if (v.isEmpty()) return {};
    if (v.toLower().startsWith(kPrefix)) {
        const QString rest = v.mid(kPrefix.size()).trimmed();
        return rest.toLower().startsWith(u"collection:") ? QString() : rest;
    }
    // A bare service id: no scheme, no path.
    return v.contains(u':') || v.contains(u'/') ? QString() : v;
}

QString firstTrimmed(std::initializer_list<QString> values) {
    for (const QString& v : values)
        if (!v.trimmed().isEmpty()) return v.trimmed();
    return {};
}
}  // namespace

// Folds several spellings into one, so `rank` and `top_list` both become `toplist`. An unknown
// category comes back empty, which the callers here treat as having no source.
QString KugouQueuePlayer::sourceCategoryOf(const CurrentPlaylistItem& e) {
    const QString c = e.sourceCategory.trimmed().toLower();
    if (c == u"play_list") return QStringLiteral("playlist");
    if (c == u"rank" || c == u"ranklist" || c == u"top_list") return QStringLiteral("toplist");
    if (c == u"favorite" || c == u"favorite_music" || c == u"mine_favorite") return QStringLiteral("favorite_song");
    for (const char16_t* kept : {u"playlist", u"songlist", u"toplist", u"album", u"artist", u"singer", u"category",
                                 u"favorite_song", u"favorites", u"user_like"})
        if (c == QStringView(kept)) return c;
    return {};
}

QString KugouQueuePlayer::songIdOf(const CurrentPlaylistItem& e) {
    const bool hasSource = !sourceCategoryOf(e).isEmpty() && !e.sourceId.trimmed().isEmpty();
    for (const QString& value : {e.musicPath, e.platformURL}) {
        const QString id = valueSongId(value);
        // With category `album`, source id `77`, musicPath `77` and platformURL `abc`, the first
        // value is passed over as the album's own id and `abc` is returned.
        if (id.isEmpty() || (hasSource && id == e.sourceId.trimmed())) continue;
        return id;
    }
    // The source id may stand for the song only when no known category claims it.
    return sourceCategoryOf(e).isEmpty() ? valueSongId(e.sourceId) : QString();
}

KugouDeviceTrack KugouQueuePlayer::trackOf(const CurrentPlaylistItem& e, const QString& songId) {
    KugouDeviceTrack t;
    t.id = songId;
    t.title = firstTrimmed({e.displayTitle(), songId});
    t.artist = e.artist.trimmed();
    t.album = firstTrimmed({e.album, e.sourceTitle});
    t.coverUrl = firstTrimmed({e.coverArt, e.sourceCoverUrl});
    t.qualityLabel = e.format.trimmed();
    t.duration = e.duration >= 1 ? e.duration : 0;
    return t;
}

QCoro::Task<Outcome<>> KugouQueuePlayer::play(CurrentPlaylistItem entry, QString, QList<CurrentPlaylistItem> window,
                                              int position) {
    Q_UNUSED(position);
    const QString songId = songIdOf(entry);
    if (songId.isEmpty()) co_return Failure{OutcomeKind::Failed, kPlayFailed};
    const KugouDeviceTrack tapped = trackOf(entry, songId);
    QList<KugouDeviceTrack> tracks;
    int index = -1;
    for (const CurrentPlaylistItem& loaded : window) {
        const QString id = songIdOf(loaded);
        if (id.isEmpty()) continue;
        // Ids and play orders below 1 count as unset, so two entries that both hold 0 don't match
        // on them.
        const bool same = (loaded.id >= 1 && loaded.id == entry.id) || (loaded.trackId >= 1 && loaded.trackId == entry.trackId) ||
                          (loaded.playOrder >= 1 && loaded.playOrder == entry.playOrder) ||
                          (id == songId && loaded.displayTitle().trimmed() == entry.displayTitle().trimmed());
        // Counts kept tracks, not window entries: with an entry without id, then A, then B,
        // tapping B gives 1. The first match stays.
        if (index < 0 && same) index = int(tracks.size());
        tracks.append(trackOf(loaded, id));
    }
    if (tracks.isEmpty()) tracks = {tapped};
    if (index < 0)
        for (int i = 0; i < tracks.size() && index < 0; ++i)
            if (tracks.at(i).id.trimmed() == songId) index = i;
    // The tapped song must be in the list for the index to point at it, so it goes in front when
    // the window lacks it.
    if (index < 0) {
        tracks.prepend(tapped);
        index = 0;
    }
    const QString category = sourceCategoryOf(entry);
    const QString sourceId = category.isEmpty() ? QString() : entry.sourceId.trimmed();
    KugouDeviceCard card = KugouDeviceCard::song(tapped);
    KugouDeviceSource source{QStringLiteral("song"), songId, firstTrimmed({entry.sourceTitle, entry.album, tapped.title}), {}};
    // From here the card stands for the collection, while `extSongId` still carries the tapped
    // song. An entry whose source id equals the song id keeps the plain song card.
    if (!category.isEmpty() && !sourceId.isEmpty() && sourceId != songId) {
        card = {};
        card.id = sourceId;
        card.title = firstTrimmed({entry.sourceTitle, entry.album, tapped.title});
        card.subtitle = firstTrimmed({entry.sourceSubtitle, tapped.artist});
        card.imageUrl = firstTrimmed({entry.sourceCoverUrl, tapped.coverUrl});
        card.category = card.resourceType = category;
        card.artist = tapped.artist;
        if (category == u"playlist" || category == u"songlist" || category == u"toplist") card.extPlaylistId = sourceId;
        if (category == u"album") card.extAlbumId = sourceId;
        if (category == u"artist" || category == u"singer") card.extSingerId = sourceId;
        if (category == u"category") card.extCategoryId = sourceId;
        card.extSongId = songId;
        source = {category, sourceId, card.title, {}};
    }
    const auto reply = co_await m_device.playTrackList(tracks, index, source, card,
                                                       firstTrimmed({entry.sourceTitle, entry.album}),
                                                       firstTrimmed({entry.sourceCoverUrl, entry.coverArt}));
    co_return KugouMusicDeviceControlService::playAnswer(reply, kPlayFailed);
}
