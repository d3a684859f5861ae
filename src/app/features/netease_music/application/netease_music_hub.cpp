#include "features/netease_music/application/netease_music_hub.h"
#include "features/netease_music/application/netease_recent_song_actions.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include "features/netease_music/data/netease_song_actions.h"
#include "features/netease_music/domain/netease_track_identity.h"
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {
void hubLog(const QString& line) { qCInfo(lcStreaming).noquote() << QStringLiteral("[NetEaseMusicHub] ") + line; }
}  // namespace

NetEaseQueueCard NetEaseMusicHub::cardOf(const QJsonObject& card) {
    NetEaseQueueCard c;
    c.id = card.value(u"id").toString();
    c.songId = card.value(u"extSongId").toString();
    c.title = card.value(u"title").toString();
    c.subtitle = card.value(u"subtitle").toString();
    c.artistName = card.value(u"artist").toString();
    c.coverUrl = card.value(u"coverUrl").toString();
    c.vipPlay = card.value(u"vipPlayFlag").toBool();
    return c;
}

QCoro::Task<Outcome<>> NetEaseMusicHub::play(FavoriteItem item, QList<FavoriteItem> queue) {
    if (item.resourceType == FavoriteResourceType::song) {
        QList<NetEaseQueueCard> cards;
        int index = 0;
        for (const FavoriteItem& entry : queue) {
            if (entry.stableKey() == item.stableKey()) index = int(cards.size());
            cards.append(cardOf(entry.resourceRef.raw));
        }
        if (cards.isEmpty()) cards.append(cardOf(item.resourceRef.raw));
        co_return co_await m_handOver.playListFromCards(cards, index, false);
    }
    if (item.resourceType == FavoriteResourceType::playlist) {
        const QString id = item.resourceRef.collectionId.trimmed();
        const auto songs = co_await m_library.playlistSongsPage(id, 0);
        if (!songs) co_return songs.failure();
        if (songs->isEmpty()) co_return Failure{OutcomeKind::Failed, u"歌单暂无歌曲"_qs};
        QList<NetEaseQueueCard> cards;
        for (const QJsonObject& s : *songs) cards.append(cardOf(s));
        hubLog(QStringLiteral("playlist plays with %1 songs").arg(cards.size()));
        const NetEaseDeviceControl::Source source{id, u"playlist"_qs, item.title, item.subtitle, item.artworkUrl};
        co_return co_await m_handOver.playCollectionFromSource(cards, source);
    }
    co_return co_await StreamingHub::play(std::move(item), std::move(queue));
}

QCoro::Task<Outcome<StreamingHubSongActionsEnd>> NetEaseMusicHub::openSongActions(FavoriteItem item) {
    if (item.resourceType != FavoriteResourceType::song) co_return co_await StreamingHub::openSongActions(std::move(item));
    const NetEaseQueueCard card = cardOf(item.resourceRef.raw);
    const QString artist = card.shownArtist();
    // A favourites-hub song is a liked one: its sheet's like entry takes the like back; both pages are offered.
    const StreamingRow row{card.resolvedSongId(), card.title.trimmed().isEmpty() ? item.title : card.title,
                           artist.isEmpty() ? item.subtitle : artist,
                           card.coverUrl.trimmed().isEmpty() ? item.artworkUrl : card.coverUrl, {}, true,
                           NeteaseRecentSongActions::recordOfferingArtist()};
    NeteaseRecentSongActions sheet(m_actions);
    const auto answer = co_await sheet.openSongSheet(nullptr, row, {.offersFavourite = true});
    if (!answer.ok()) co_return answer.failure();
    Outcome<> opened;
    if (answer->chosen == StreamingSongSheetChoice::kArtist) opened = co_await m_actions.openArtist(card);
    else if (answer->chosen == StreamingSongSheetChoice::kAlbum) opened = co_await m_actions.openAlbum(card);
    if (!opened.ok()) co_return opened.failure();
    co_return StreamingHubSongActionsEnd{answer->favourite};
}

std::optional<StreamingPageRequest> NetEaseMusicHub::collectionPage(const FavoriteItem& item) const {
    return NetEasePageRoutes::ofFavorite(item);
}

std::optional<bool> NetEaseMusicHub::isPlaybackSelection(const FavoriteItem& item, const ThirdPartyMusicInfo& current) const {
    if (!NeteaseTrackIdentity::ownsTrack(current) || item.resourceType != FavoriteResourceType::song) return false;
    const QString playing = NeteaseTrackIdentity::songId(current).value_or(QString()).trimmed();
    const QString own = cardOf(item.resourceRef.raw).resolvedSongId();
    if (!playing.isEmpty() && !own.isEmpty()) return playing == own;
    return std::nullopt;
}

namespace {
// The first non-empty value of `keys` in a queue value ("…?songId=1&sourceId=2", "…#track=3"), decoded.
QString queueValueOf(const QString& raw, const QStringList& keys) {
    const QString value = QUrl::fromPercentEncoding(raw.trimmed().toUtf8()).trimmed();
    if (value.isEmpty()) return {};
    for (const QString& key : keys) {
        const QRegularExpression re(u"(?:^|[?&#;])"_qs + QRegularExpression::escape(key) + u"=([^?&#;]+)"_qs,
                                    QRegularExpression::CaseInsensitiveOption);
        if (const auto m = re.match(value); m.hasMatch() && !m.captured(1).trimmed().isEmpty()) return m.captured(1).trimmed();
    }
    return {};
}

// The list a "<list>#track=<song>" value names: the id before the track key.
QString trackPrefixSourceId(const QString& raw) {
    static const QRegularExpression trackKey(u"[#?&](?:track|trackId|track_id)="_qs, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bare(u"^[0-9A-Za-z_-]+$"_qs);
    const QString value = QUrl::fromPercentEncoding(raw.trimmed().toUtf8()).trimmed();
    const auto m = trackKey.match(value);
    if (!m.hasMatch()) return {};
    static const QRegularExpression separators(u"[:/]"_qs);
    const QString head = value.left(m.capturedStart()).section(separators, -1).trimmed();
    return bare.match(head).hasMatch() ? head : QString();
}

QString normalizedSingleSourceCategory(const QString& raw) {
    const QString c = raw.trimmed().toLower();
    if (c.isEmpty() || c == u"song") return {};
    if (c == u"play_list" || c == u"songlist" || c == u"song_list") return u"playlist"_qs;
    if (c == u"singer" || c == u"singerid") return u"artist"_qs;
    if (c == u"rank" || c == u"ranking") return u"toplist"_qs;
    for (const char16_t* kept : {u"playlist", u"album", u"artist", u"toplist", u"daily_recommend", u"favorite_music",
                                 u"recently_played", u"hires", u"surround_sound", u"master_quality", u"high_def_audio"})
        if (c == QStringView(kept)) return c;
    return {};
}

bool hasSourceContext(const CurrentPlaylistItem& e) {
    for (const QString* v : {&e.sourceCategory, &e.sourceTitle, &e.sourceSubtitle, &e.sourceCoverUrl})
        if (!v->trimmed().isEmpty()) return true;
    return false;
}

QString firstTrimmed(std::initializer_list<QString> values) {
    for (const QString& v : values)
        if (!v.trimmed().isEmpty()) return v.trimmed();
    return {};
}
}  // namespace

QString NetEaseQueuePlayer::songIdOf(const CurrentPlaylistItem& entry) {
    static const QStringList keys{u"songId"_qs, u"song_id"_qs, u"songid"_qs, u"extSongId"_qs, u"ext_song_id"_qs,
                                  u"mediaId"_qs, u"media_id"_qs, u"playingTrackId"_qs, u"playing_track_id"_qs, u"id"_qs};
    static const QStringList trackKeys{u"track"_qs, u"trackId"_qs, u"track_id"_qs};
    static const QRegularExpression bare(u"^(?:[0-9]+|[0-9a-fA-F]{24,})$"_qs);
    // With a list to play from, an id that is the list's own is not the song's.
    const QString listId = hasSourceContext(entry) ? entry.sourceId.trimmed() : QString();
    for (const QString& raw : {entry.musicPath, entry.platformURL}) {
        const QString value = QUrl::fromPercentEncoding(raw.trimmed().toUtf8()).trimmed();
        if (value.isEmpty()) continue;
        if (const QString id = queueValueOf(value, keys); !id.isEmpty() && id != listId) return id;
        if (const QString prefix = trackPrefixSourceId(value); !prefix.isEmpty())
            if (const QString id = queueValueOf(value, trackKeys); !id.isEmpty() && id != prefix && id != listId) return id;
        // "netease://song/<id>", "netease:<id>" or a bare id: the last segment.
        static const QRegularExpression separators(u"[:/]"_qs);
        const QString tail = value.section(separators, -1).trimmed();
        if (bare.match(tail).hasMatch() && tail != entry.sourceId.trimmed()) return tail;
    }
    return {};
}

QString NetEaseQueuePlayer::sourceCategoryOf(const CurrentPlaylistItem& entry) {
    static const QStringList keys{u"sourceCategory"_qs, u"source_category"_qs, u"sourceResourceType"_qs,
                                  u"source_resource_type"_qs, u"sourceType"_qs, u"source_type"_qs};
    if (const QString c = normalizedSingleSourceCategory(entry.sourceCategory); !c.isEmpty()) return c;
    for (const QString& raw : {entry.musicPath, entry.platformURL})
        if (const QString c = normalizedSingleSourceCategory(queueValueOf(raw, keys)); !c.isEmpty()) return c;
    return {};
}

QString NetEaseQueuePlayer::sourceIdOf(const CurrentPlaylistItem& entry, const QString& songId) {
    static const QStringList keys{u"sourceId"_qs, u"source_id"_qs, u"sourceResourceId"_qs, u"source_resource_id"_qs,
                                  u"resourceId"_qs, u"resource_id"_qs, u"playlistId"_qs, u"playlist_id"_qs,
                                  u"albumId"_qs, u"album_id"_qs, u"artistId"_qs, u"artist_id"_qs,
                                  u"toplistId"_qs, u"toplist_id"_qs};
    if (const QString own = entry.sourceId.trimmed(); !own.isEmpty() && own != songId) return own;
    for (const QString& raw : {entry.musicPath, entry.platformURL}) {
        for (const QString& key : keys)
            if (const QString id = queueValueOf(raw, {key}); !id.isEmpty() && id != songId) return id;
        if (const QString id = trackPrefixSourceId(raw); !id.isEmpty() && id != songId) return id;
    }
    return {};
}

QCoro::Task<Outcome<>> NetEaseQueuePlayer::play(CurrentPlaylistItem entry, QString, QList<CurrentPlaylistItem>, int) {
    const QString songId = songIdOf(entry);
    if (songId.isEmpty()) co_return Failure{OutcomeKind::Failed, u"无法播放：缺少网易云歌曲ID"_qs};
    const QString category = sourceCategoryOf(entry);
    const QString sourceId = sourceIdOf(entry, songId);
    // The list the entry came from goes with it, so the player's queue stays that list.
    const bool fromSource = !category.isEmpty() && !sourceId.isEmpty();
    NetEaseQueueCard card;
    card.id = songId;
    card.songId = songId;
    card.title = firstTrimmed({entry.displayTitle(), songId});
    card.subtitle = entry.artist.trimmed();
    card.artistName = entry.artist.trimmed();
    card.coverUrl = entry.coverArt.trimmed();
    NetEaseDeviceControl::Source source;
    if (fromSource) {
        card.category = category;
        source.id = sourceId;
        source.category = category;
        source.title = firstTrimmed({entry.sourceTitle, entry.album});
        source.subtitle = entry.sourceSubtitle.trimmed();
        source.coverUrl = firstTrimmed({entry.sourceCoverUrl, entry.coverArt});
    }
    co_return co_await m_control.playSingleFromSource(card, source, !fromSource);
}

NetEasePageRoutes::Page NetEasePageRoutes::album(const QJsonObject& card) {
    return {QStringLiteral("NetEaseAlbumDetailPage"),
            {{QStringLiteral("card"), card.toVariantMap()}, {QStringLiteral("isDailyRecommendEntry"), false}}};
}

NetEasePageRoutes::Page NetEasePageRoutes::artist(const QJsonObject& card) {
    return {QStringLiteral("NetEaseArtistDetailPage"), {{QStringLiteral("card"), card.toVariantMap()}}};
}

NetEasePageRoutes::Page NetEasePageRoutes::playlist(const QJsonObject& card, std::optional<bool> collected, bool own) {
    QVariantMap properties{{QStringLiteral("card"), card.toVariantMap()}, {QStringLiteral("createdByUser"), own}};
    if (collected) properties.insert(QStringLiteral("initiallyCollected"), *collected);
    return {QStringLiteral("NetEasePlaylistDetailPage"), properties};
}

QJsonObject NetEasePageRoutes::cardOf(const NetEaseQueueCard& card) {
    QJsonObject c{{QStringLiteral("id"), card.id.trimmed()},
                  {QStringLiteral("title"), card.title},
                  {QStringLiteral("subtitle"), card.subtitle},
                  {QStringLiteral("coverUrl"), card.coverUrl},
                  {QStringLiteral("resourceType"), card.kind},
                  {QStringLiteral("vipPlayFlag"), false}};
    if (!card.artistName.trimmed().isEmpty()) c.insert(QStringLiteral("artist"), card.artistName.trimmed());
    return c;
}

std::optional<NetEasePageRoutes::Page> NetEasePageRoutes::ofFavorite(const FavoriteItem& item) {
    if (item.resourceRef.kind != FavoriteResourceRef::Kind::streamingCollection) return std::nullopt;
    QJsonObject card = item.resourceRef.raw;
    // The entry's own texts fill what its record leaves out.
    if (card.value(u"title").toString().trimmed().isEmpty()) card.insert(QStringLiteral("title"), item.title);
    if (card.value(u"coverUrl").toString().trimmed().isEmpty()) card.insert(QStringLiteral("coverUrl"), item.artworkUrl);
    if (card.value(u"id").toString().trimmed().isEmpty()) card.insert(QStringLiteral("id"), item.resourceRef.collectionId);
    switch (item.resourceType) {
    case FavoriteResourceType::playlist: {
        const bool own = item.membershipRole == FavoriteMembershipRole::owned;
        std::optional<bool> collected;
        if (own) collected = false;
        else if (item.membershipRole == FavoriteMembershipRole::saved) collected = true;
        return playlist(card, collected, own);
    }
    case FavoriteResourceType::album: return album(card);
    case FavoriteResourceType::artist: return artist(card);
    case FavoriteResourceType::song: break;
    }
    return std::nullopt;
}
