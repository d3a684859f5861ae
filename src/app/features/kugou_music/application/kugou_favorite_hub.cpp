#include "features/kugou_music/application/kugou_favorite_hub.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/kugou_music/application/kugou_page_requests.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_song_actions.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"

namespace {
QString rawText(const FavoriteItem& item, const char* key) {
    return item.resourceRef.raw.value(QLatin1String(key)).toVariant().toString().trimmed();
}
}  // namespace

KugouDeviceTrack KugouFavoriteHub::trackOf(const FavoriteItem& song) {
    KugouDeviceTrack t;
    t.id = rawText(song, "sourceId");
    if (t.id.isEmpty()) t.id = song.resourceRef.collectionId.trimmed();
    t.title = rawText(song, "name").isEmpty() ? song.title : rawText(song, "name");
    t.artist = rawText(song, "singerName").isEmpty() ? song.subtitle : rawText(song, "singerName");
    t.album = rawText(song, "albumName");
    t.coverUrl = rawText(song, "imageUrl").isEmpty() ? song.artworkUrl : rawText(song, "imageUrl");
    t.qualityLabel = rawText(song, "qualityLabel");
    t.duration = song.resourceRef.raw.value(QLatin1String("duration")).toInteger();
    // A liked song is in the favourites.
    t.collect = true;
    return t;
}

KugouDeviceCard KugouFavoriteHub::cardOf(const FavoriteItem& c) {
    const QString id = c.resourceRef.collectionId.trimmed();
    const QString image = rawText(c, "imageUrl").isEmpty() ? c.artworkUrl : rawText(c, "imageUrl");
    switch (c.resourceType) {
    case FavoriteResourceType::album: return KugouDeviceCard::album(id, c.title, rawText(c, "singerName"), image);
    case FavoriteResourceType::artist: return KugouDeviceCard::singer(id, c.title, {}, image);
    default: return KugouDeviceCard::playlist(id, c.title, image);
    }
}

QCoro::Task<Outcome<>> KugouFavoriteHub::play(FavoriteItem item, QList<FavoriteItem> queue) {
    KugouMusicDeviceControlService::PlayReply reply;
    if (item.resourceType == FavoriteResourceType::song) {
        QList<KugouDeviceTrack> tracks;
        int index = -1;
        for (const FavoriteItem& entry : queue) {
            const KugouDeviceTrack t = trackOf(entry);
            if (!t.isValid()) continue;
            if (index < 0 && entry.stableKey() == item.stableKey()) index = int(tracks.size());
            tracks.append(t);
        }
        const KugouDeviceTrack tapped = trackOf(item);
        if (index < 0) {
            tracks.prepend(tapped);
            index = 0;
        }
        const KugouDeviceSource source{QStringLiteral("favorite_song"), QStringLiteral("favorite_song"),
                                       QStringLiteral("收藏歌曲"), {}};
        reply = co_await m_device.playTrackList(tracks, index, source, KugouDeviceCard::song(tapped));
    } else {
        const KugouDeviceCard card = cardOf(item);
        reply = co_await m_device.playCollection(card, card.title, card.imageUrl,
                                                 KugouDeviceSource{card.resourceType, card.id, card.title, {}});
    }
    co_return KugouMusicDeviceControlService::playAnswer(reply, kPlayFailed);
}

std::optional<StreamingPageRequest> KugouFavoriteHub::collectionPage(const FavoriteItem& item) const {
    return KugouPageRequests::ofFavorite(item);
}

QCoro::Task<Outcome<>> KugouFavoriteHub::signIn() {
    // The one Kugou login is the player's: a login made there since the last check is taken over now.
    const auto snapshot = co_await m_auth.syncAuthFromDevice(true);
    if (snapshot && snapshot->isLoggedIn) co_return Outcome<>();
    co_return Failure{OutcomeKind::Refused, kSignInFirst};
}

QCoro::Task<Outcome<StreamingHubSongActionsEnd>> KugouFavoriteHub::openSongActions(FavoriteItem item) {
    if (!m_actions || item.resourceType != FavoriteResourceType::song) co_return StreamingUnavailable::failure();
    const KugouDeviceTrack t = trackOf(item);
    // A liked song is a favourite; its singer and album are looked up by name, so only a named one is offered.
    const StreamingRow row{.id = t.id,
                           .title = t.title,
                           .subtitle = t.artist,
                           .cover = t.coverUrl,
                           .favourite = true,
                           .record = KugouRowRecord{.album = t.album,
                                                    .extraId = rawText(item, "extraId"),
                                                    .offersArtist = !t.artist.isEmpty(),
                                                    .offersAlbum = !t.album.isEmpty()}
                                         .toVariant()};
    KugouRecentSongActions sheet(*m_actions);
    const auto answer = co_await sheet.openSongSheet(nullptr, row, {.offersFavourite = true});
    if (!answer.ok()) co_return answer.failure();
    Outcome<> opened;
    if (answer->chosen == StreamingSongSheetChoice::kArtist) opened = co_await m_actions->openSinger(t.id, t.title, t.artist);
    else if (answer->chosen == StreamingSongSheetChoice::kAlbum)
        opened = co_await m_actions->openAlbum(t.id, t.title, t.album, t.artist);
    if (!opened.ok()) co_return opened.failure();
    co_return StreamingHubSongActionsEnd{answer->favourite};
}
