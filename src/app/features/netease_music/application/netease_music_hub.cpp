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
    const QString artist = card.artistName.trimmed().isEmpty() ? card.subtitle.trimmed() : card.artistName.trimmed();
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

QString NetEaseQueuePlayer::songIdOf(const CurrentPlaylistItem& entry) {
    static const QStringList keys{u"songId"_qs, u"song_id"_qs, u"songid"_qs, u"extSongId"_qs, u"ext_song_id"_qs,
                                  u"mediaId"_qs, u"media_id"_qs, u"playingTrackId"_qs, u"playing_track_id"_qs, u"id"_qs};
    static const QRegularExpression bare(u"^(?:[0-9]+|[0-9a-fA-F]{24,})$"_qs);
    for (const QString& raw : {entry.musicPath, entry.platformURL}) {
        const QString value = QUrl::fromPercentEncoding(raw.trimmed().toUtf8()).trimmed();
        if (value.isEmpty()) continue;
        for (const QString& key : keys) {
            const QRegularExpression re(u"(?:^|[?&#;])"_qs + QRegularExpression::escape(key) + u"=([^?&#;]+)"_qs,
                                        QRegularExpression::CaseInsensitiveOption);
            const auto m = re.match(value);
            if (m.hasMatch() && !m.captured(1).trimmed().isEmpty()) return m.captured(1).trimmed();
        }
        // "netease://song/<id>", "netease:<id>" or a bare id: the last segment.
        static const QRegularExpression separators(u"[:/]"_qs);
        const QString tail = value.section(separators, -1).trimmed();
        if (bare.match(tail).hasMatch() && tail != entry.sourceId.trimmed()) return tail;
    }
    return {};
}

QCoro::Task<Outcome<>> NetEaseQueuePlayer::play(CurrentPlaylistItem entry, QList<CurrentPlaylistItem>, int) {
    const QString songId = songIdOf(entry);
    if (songId.isEmpty()) co_return Failure{OutcomeKind::Failed, u"无法播放：缺少网易云歌曲ID"_qs};
    NetEaseQueueCard card;
    card.id = songId;
    card.songId = songId;
    card.title = entry.title.trimmed().isEmpty() ? (entry.name.trimmed().isEmpty() ? songId : entry.name.trimmed())
                                                 : entry.title.trimmed();
    card.subtitle = entry.artist.trimmed();
    card.artistName = entry.artist.trimmed();
    card.coverUrl = entry.coverArt.trimmed();
    co_return co_await m_handOver.playSingleFromCard(card);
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
