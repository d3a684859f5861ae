/*
 * Adapts NetEase, Apple Music, Kugou and QQ Music to the hub's favourites. Each availability check
 * asks the player first and the service's login second, and reduces the result to a status with a
 * message. Each section load picks a service call by section id, starts from the cursor's position
 * or the first page, maps the records to items and derives the cursor for the next page. The
 * cursor carries the paging state from one call to the next, so the code here stores no position.
 */
#include "features/unified_favorites/data/streaming_favorite_source_gateways.h"
#include "core/async/timed_task.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include <QJsonValue>

namespace {
using Status = FavoriteAvailabilityStatus;

// A value's text as the player wrote it; empty when absent.
QString textOf(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isBool()) return value.toBool() ? u"true"_qs : u"false"_qs;
    if (value.isDouble()) {
        // JSON numbers arrive as doubles, so a whole value is printed through qint64: 200.0
        // becomes "200" and compares equal to a code sent as a string, while 1.5 stays "1.5".
        const double d = value.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    // Null, arrays and objects also end here and give an empty string.
    return {};
}

// Accepts true, 1 and their string forms, ignoring case and surrounding spaces, so " TRUE " and
// 1.0 both count. Everything else, including a missing value, is false.
bool truthy(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    const QString text = textOf(value).trimmed().toLower();
    return text == u"true" || text == u"1";
}

// The transport flag travels with the text, so a read that got no answer can be told from one the
// service refused. The failure's cause is not passed on.
FavoriteGatewayFailure failureOf(const StreamingFavoriteFailure& failure, const QString& fallback) {
    return normalizeFavoriteFailure(failure.message, failure.transport, fallback);
}

// A wait that ran out is treated as a network failure, so the hub shows it as disconnected and not
// as a missing login.
FavoriteAvailability timedOut(const QString& message) {
    return favoriteAvailabilityOf({FavoriteFailureKind::network, message});
}

// The cursor a section reads, or none (the first page) for another kind.
std::optional<FavoritePageCursor> cursorOfKind(const std::optional<FavoritePageCursor>& cursor,
                                               FavoritePageCursor::Kind kind) {
    if (cursor && cursor->kind == kind) return cursor;
    return std::nullopt;
}

// The answer for a section id that a gateway has no call for; it is given before any request is
// sent.
FavoritePageResult unknownSection(const QString& message) {
    return FavoritePageResult::failed(FavoriteFailureKind::unsupported, message);
}

// The source comes from the caller and not from the definition, while type and role come from the
// section. The callers add what their record holds, and some replace the type.
FavoriteItem baseItem(const FavoriteSectionDefinition& d, FavoriteSource source) {
    FavoriteItem item;
    item.source = source;
    item.resourceType = d.resourceType;
    item.membershipRole = d.role;
    return item;
}

// Offset paging: a full page (of `limit`) says more may follow.
FavoritePage offsetPage(QList<FavoriteItem> items, int limit, int offset) {
    FavoritePage page;
    // Counted before the move, since items may be empty afterwards. For limit 30 and offset 60, 30
    // items give the next offset 90 and 12 items give no cursor. A list whose length is an exact
    // multiple of the limit costs one last, empty page.
    const int n = int(items.size());
    page.items = std::move(items);
    if (n == limit) page.nextCursor = FavoritePageCursor::offset(offset + n);
    return page;
}
}  // namespace

// Gives each failure kind its status and keeps the message unchanged. A lost connection shows as
// disconnected, so it isn't presented as a logged-out account. The return after the switch covers
// a kind outside the listed cases.
FavoriteAvailability favoriteAvailabilityOf(const FavoriteGatewayFailure& failure) {
    switch (failure.kind) {
    case FavoriteFailureKind::unauthenticated: return {Status::unauthenticated, failure.message};
    case FavoriteFailureKind::network: return {Status::disconnected, failure.message};
    case FavoriteFailureKind::unsupported: return {Status::unsupported, failure.message};
    case FavoriteFailureKind::server: return {Status::error, failure.message};
    }
    return {Status::error, failure.message};
}

// ---- NetEase

bool NetEaseFavoriteSourceGateway::isLoginSuccess(const QJsonObject& reply) {
    // The first usable sign decides: the code, then data, then a login flag at the top level. The
    // numeric test comes first, and the text form below catches codes sent as strings, such as
    // "200".
    const QJsonValue code = reply.value(u"code");
    if (code.isDouble() && (code.toDouble() == 1 || code.toDouble() == 200)) return true;
    const QString codeText = textOf(code).trimmed();
    if (codeText == u"1" || codeText == u"200") return true;
    // A code of 0 is a firm no, even if data says otherwise. Other codes, and a missing one,
    // decide nothing and leave the question to data.
    if (codeText == u"0") return false;
    const QJsonValue data = reply.value(u"data");
    if (data.isBool()) return data.toBool();
    if (data.isObject()) {
        const QJsonObject d = data.toObject();
        // Presence and not truth picks the key: is_login set to false ends the check, and isLogin
        // is not consulted. An object with neither key falls through to the top-level flags.
        if (d.contains(u"is_login")) return truthy(d.value(u"is_login"));
        if (d.contains(u"isLogin")) return truthy(d.value(u"isLogin"));
    }
    return truthy(reply.contains(u"is_login") ? reply.value(u"is_login") : reply.value(u"isLogin"));
}

QCoro::Task<FavoriteAvailability> NetEaseFavoriteSourceGateway::checkAvailability() {
    const std::weak_ptr<const void> alive = lifetime();
    const FavoriteAvailability device = co_await m_availability.check(FavoriteSource::netease);
    if (alive.expired()) co_return gone();
    if (device.status != Status::available) co_return device;
    // Tested once the player is available, so a player problem is reported ahead of missing Open
    // API support.
    if (!m_service.canUseOpenApi()) co_return FavoriteAvailability{Status::unsupported, streamingFavoriteNotBuilt(FavoriteSource::netease).message};
    // The result has two layers: an empty reply means the wait ran out, and a present one can
    // still hold the service's own failure. The timeout branch touches no member, so it can come
    // before the lifetime test; the code further down uses m_service again and needs that test.
    const auto reply = co_await Async::withTimeout(m_service.neteaseMusicLogin(), m_clock, kLoginWaitMs);
    if (!reply) co_return timedOut(u"网易云音乐登录检查超时"_qs);
    if (alive.expired()) co_return gone();
    if (!reply->ok()) co_return favoriteAvailabilityOf(failureOf(reply->error(), u"网易云音乐登录检查失败"_qs));
    const QJsonObject& body = **reply;
    // An empty body proves neither state, so it gives an error and not a request to log in.
    if (body.isEmpty()) co_return FavoriteAvailability{Status::error, u"暂时无法确认网易云音乐登录状态"_qs};
    // Called on its own line so that it runs for every non-empty body; placed after isLoginSuccess
    // in the condition, it would be skipped for a reply that isn't a success. Both a token and a
    // success sign are needed to count as available.
    const bool hasToken = m_service.updateDeviceLoginAccessTokenFromResponse(body);
    if (hasToken && isLoginSuccess(body)) co_return FavoriteAvailability::available();
    co_return FavoriteAvailability{Status::unauthenticated, u"请先在设备端登录网易云音乐"_qs};
}

FavoriteItem NetEaseFavoriteSourceGateway::cardItem(const FavoriteSectionDefinition& d, const NetEaseFavoriteCard& c) {
    FavoriteItem item = baseItem(d, FavoriteSource::netease);
    item.title = c.title;
    item.subtitle = !c.secondaryLine.isEmpty() ? c.secondaryLine : c.subtitle;
    item.artworkUrl = c.coverUrl;
    // Playability follows the section's type alone: cards in playlist, album and artist sections
    // are marked as not playable.
    item.isPlayable = d.resourceType == FavoriteResourceType::song;
    item.resourceRef.kind = FavoriteResourceRef::Kind::netEaseCard;
    item.resourceRef.collectionId = c.id;
    item.resourceRef.raw = c.raw;
    return item;
}

QCoro::Task<FavoritePageResult> NetEaseFavoriteSourceGateway::loadSection(FavoriteSectionDefinition d, int limit,
                                                                          std::optional<FavoritePageCursor> cursor) {
    const std::optional<FavoritePageCursor> at = cursorOfKind(cursor, FavoritePageCursor::Kind::offset);
    const int offset = at ? at->number : 0;
    // The calls share one result type, so a single mapping below serves all the sections.
    NetEaseFavoriteLibrary::Cards cards;
    if (d.id == u"netease_created_playlists") cards = co_await m_service.getMineCreatedPlaylists(limit, offset);
    else if (d.id == u"netease_liked_songs") cards = co_await m_service.getMineLikedSongs(limit, offset);
    else if (d.id == u"netease_collected_playlists") cards = co_await m_service.getMineCollectedPlaylists(limit, offset);
    else if (d.id == u"netease_albums") cards = co_await m_service.getMineCollectedAlbums(limit, offset);
    else if (d.id == u"netease_artists") cards = co_await m_service.getMineCollectedArtists(limit, offset);
    else co_return unknownSection(u"暂不支持此网易云音乐分类"_qs);
    // The failure is returned with no page at all, so a failed read can't be mistaken for an empty
    // list.
    if (!cards.ok()) co_return FavoritePageResult{std::nullopt, failureOf(cards.error(), u"网易云音乐收藏加载失败"_qs)};
    QList<FavoriteItem> items;
    for (const NetEaseFavoriteCard& c : *cards) items << cardItem(d, c);
    co_return FavoritePageResult::of(offsetPage(std::move(items), limit, offset));
}

// ---- Apple Music

FavoriteResourceType AppleFavoriteSourceGateway::resourceType(const QString& typeText, FavoriteResourceType fallback) {
    // The tests are substring matches on lower-case text, so "library-songs" is a song. Their
    // order matters when a text holds two of the words: "playlist-song" is a song too. Text with
    // none of them, an empty one included, takes the fallback.
    const QString type = typeText.toLower();
    if (type.contains(u"song")) return FavoriteResourceType::song;
    if (type.contains(u"playlist")) return FavoriteResourceType::playlist;
    if (type.contains(u"artist")) return FavoriteResourceType::artist;
    if (type.contains(u"album")) return FavoriteResourceType::album;
    return fallback;
}

// An entry whose playability is unknown counts as playable, so missing details don't disable a
// song. Once it is known, both the flag and the play parameters are required.
bool AppleFavoriteSourceGateway::isPlayable(const AppleFavoriteEntry& e) {
    return !e.playabilityKnown || (e.isPlayable && e.hasPlayParameters);
}

// Recently added entries are requested 1 to 25 at a time: a page size of 50 becomes 25, and 0
// becomes 1. Other sections use the page size as given.
int AppleFavoriteSourceGateway::limitFor(const QString& sectionId, int pageSize) {
    return sectionId == u"apple_recently_added" ? std::clamp(pageSize, 1, 25) : pageSize;
}

FavoriteItem AppleFavoriteSourceGateway::entryItem(const FavoriteSectionDefinition& d, const AppleFavoriteEntry& e) {
    FavoriteItem item = baseItem(d, FavoriteSource::appleMusic);
    item.title = e.title;
    item.artworkUrl = e.artworkUrl;
    item.resourceRef.collectionId = e.id;
    item.resourceRef.raw = e.raw;
    if (d.id == u"apple_songs") {  // library songs come as tracks
        item.resourceType = FavoriteResourceType::song;
        // The artist's name is trimmed only for the blank test; the subtitle keeps it as received.
        item.subtitle = !e.artistName.trimmed().isEmpty() ? e.artistName : e.subtitle;
        item.isPlayable = isPlayable(e);
        item.resourceRef.kind = FavoriteResourceRef::Kind::appleTrack;
        return item;
    }
    // The entry's own type is preferred, with the section's type as fallback. Playability is then
    // tested on the resolved type, so an album is not playable even when its details are unknown.
    item.resourceType = resourceType(e.type, d.resourceType);
    item.subtitle = e.subtitle;
    item.isPlayable = item.resourceType == FavoriteResourceType::song && isPlayable(e);
    item.resourceRef.kind = FavoriteResourceRef::Kind::appleItem;
    return item;
}

QCoro::Task<FavoriteAvailability> AppleFavoriteSourceGateway::checkAvailability() {
    const std::weak_ptr<const void> alive = lifetime();
    const FavoriteAvailability device = co_await m_availability.check(FavoriteSource::appleMusic);
    if (alive.expired()) co_return gone();
    if (device.status != Status::available) co_return device;
    using Login = AppleFavoriteLibrary::LoginStatus;
    const auto reply = co_await Async::withTimeout(m_service.login(), m_clock, kLoginWaitMs);
    if (reply && !reply->ok()) co_return favoriteAvailabilityOf(failureOf(reply->error(), u"Apple Music登录检查失败"_qs));
    // A wait that ran out is folded into the service's own timeout status, so both give the same
    // message. It shows as an error here, where NetEase and QQ Music report disconnected.
    switch (reply ? **reply : Login::timeout) {
    case Login::loggedIn: co_return FavoriteAvailability::available();
    case Login::loggedOut: co_return FavoriteAvailability{Status::unauthenticated, u"请先在设备端登录Apple Music"_qs};
    case Login::timeout: co_return FavoriteAvailability{Status::error, u"Apple Music登录检查超时"_qs};
    case Login::unknown: break;
    }
    co_return FavoriteAvailability{Status::error, u"暂时无法确认Apple Music登录状态"_qs};
}

QCoro::Task<FavoritePageResult> AppleFavoriteSourceGateway::loadSection(FavoriteSectionDefinition d, int pageSize,
                                                                        std::optional<FavoritePageCursor> cursor) {
    const std::optional<FavoritePageCursor> at = cursorOfKind(cursor, FavoritePageCursor::Kind::offset);
    const int offset = at ? at->number : 0;
    // The adjusted limit has to serve both the request and offsetPage. With a page size of 50,
    // recently added asks for 25; comparing those 25 entries with 50 would look like a short page
    // and end the list early.
    const int limit = limitFor(d.id, pageSize);
    AppleFavoriteLibrary::Entries entries;
    if (d.id == u"apple_songs") entries = co_await m_service.getLibrarySongsStrict(limit, offset);
    else if (d.id == u"apple_playlists") entries = co_await m_service.getLibraryPlaylistsStrict(limit, offset);
    else if (d.id == u"apple_recently_added") entries = co_await m_service.getLibraryRecentlyAddedStrict(limit, offset);
    else if (d.id == u"apple_albums") entries = co_await m_service.getLibraryAlbumsStrict(limit, offset);
    else if (d.id == u"apple_artists") entries = co_await m_service.getLibraryArtistsStrict(limit, offset);
    else co_return unknownSection(u"暂不支持此Apple Music分类"_qs);
    if (!entries.ok()) co_return FavoritePageResult{std::nullopt, failureOf(entries.error(), u"Apple Music收藏加载失败"_qs)};
    QList<FavoriteItem> items;
    for (const AppleFavoriteEntry& e : *entries) items << entryItem(d, e);
    co_return FavoritePageResult::of(offsetPage(std::move(items), limit, offset));
}

// ---- Kugou

std::pair<std::optional<FavoritePageCursor>, std::optional<qint64>>
KugouFavoriteSourceGateway::nextPage(int itemCount, int pageSize, int page, qint64 total, std::optional<int> pageItemCount) {
    // A count given by the caller replaces the number of items in the full-page test.
    const int n = pageItemCount.value_or(itemCount);
    std::optional<FavoritePageCursor> next;
    // A next page needs a full page now and, when the total is known, entries left beyond it. With
    // pageSize 30, page 2 and 30 entries, 60 are covered: a total of 75 leads to page 3, and a
    // total of 60 ends the list. A total below 1 counts as unknown, so the full page alone decides
    // and no total is reported. The product is taken in qint64 so that it can't overflow int.
    if (n >= pageSize && (total < 1 || qint64(page - 1) * pageSize + n < total)) next = FavoritePageCursor::page(page + 1);
    return {next, total >= 1 ? std::optional<qint64>(total) : std::nullopt};
}

FavoriteItem KugouFavoriteSourceGateway::songItem(const FavoriteSectionDefinition& d, const KugouFavoriteSong& s) {
    FavoriteItem item = baseItem(d, FavoriteSource::kugou);
    item.title = s.name;
    item.subtitle = s.singer;
    item.artworkUrl = s.image;
    // A song with a blank id is still listed, but marked as not playable.
    item.isPlayable = !s.songId.trimmed().isEmpty();
    KugouFavoriteRef ref;
    ref.sourceId = s.songId;
    ref.name = s.name;
    ref.singerName = s.singer;
    ref.albumName = s.albumName;
    ref.imageUrl = s.image;
    ref.qualityLabel = s.qualityLabel;
    ref.duration = s.duration;
    ref.extraId = s.extraId;
    item.resourceRef.kind = FavoriteResourceRef::Kind::kugouSong;
    item.resourceRef.collectionId = ref.sourceId;
    item.resourceRef.kugou = ref;
    return item;
}

FavoriteItem KugouFavoriteSourceGateway::collectionItem(const FavoriteSectionDefinition& d,
                                                        const KugouFavoriteCollection& c) {
    FavoriteItem item = baseItem(d, FavoriteSource::kugou);
    item.title = c.name;
    item.artworkUrl = c.image;
    KugouFavoriteRef ref;
    ref.sourceId = c.id;
    ref.imageUrl = c.image;
    // Artists carry no song count and stand as their own singer, with the collection's id as the
    // singer id. Albums take the singer from the record. Any other type is handled as a playlist,
    // with the song count as its subtitle: 12 gives "12首歌曲".
    if (d.resourceType == FavoriteResourceType::artist) {
        ref.singerId = c.id;
        ref.singerName = c.name;
    } else {
        item.itemCount = c.songCount;
        ref.extraId = c.extraId;
        ref.intro = c.intro;
        ref.songCount = c.songCount;
        if (d.resourceType == FavoriteResourceType::album) {
            item.subtitle = c.singerNames;
            ref.singerId = c.singerId;
            ref.singerName = c.singerNames;
            ref.qualityLabel = c.qualityLabel;
            ref.publishTime = c.publishTime;
        } else {
            item.subtitle = QString::number(c.songCount) + u"首歌曲"_qs;
            // The flag comes from the section id, not from the record, so renaming the section
            // must change this test too.
            ref.isSelfBuilt = d.id == u"kugou_self_playlists";
        }
    }
    item.resourceRef.kind = FavoriteResourceRef::Kind::kugouCollection;
    item.resourceRef.collectionId = ref.sourceId;
    item.resourceRef.kugou = ref;
    return item;
}

QCoro::Task<FavoriteAvailability> KugouFavoriteSourceGateway::checkAvailability() {
    const std::weak_ptr<const void> alive = lifetime();
    const FavoriteAvailability device = co_await m_availability.check(FavoriteSource::kugou);
    if (alive.expired()) co_return gone();
    if (device.status != Status::available) co_return device;
    const StreamingFavoriteRead<bool> signedIn = co_await m_service.isLoggedIn();
    // A read that failed is shown by its failure kind; only a real answer of false asks the user
    // to log in.
    if (!signedIn.ok()) co_return favoriteAvailabilityOf(failureOf(signedIn.error(), u"RODAZ OvAv登录检查失败"_qs));
    if (*signedIn) co_return FavoriteAvailability::available();
    co_return FavoriteAvailability{Status::unauthenticated, u"请先登录RODAZ OvAv"_qs};
}

QCoro::Task<FavoritePageResult> KugouFavoriteSourceGateway::loadSection(FavoriteSectionDefinition d, int pageSize,
                                                                        std::optional<FavoritePageCursor> cursor) {
    const std::optional<FavoritePageCursor> at = cursorOfKind(cursor, FavoritePageCursor::Kind::numbered);
    // Pages count from 1 here, and nextPage relies on that when it works out how many entries came
    // before.
    const int page = at ? at->number : 1;
    const QString fallback = u"RODAZ OvAv收藏加载失败"_qs;
    FavoritePage out;
    if (d.id == u"kugou_songs") {
        const KugouFavoriteLibrary::Songs songs = co_await m_service.fetchMineFavoriteSongs(page, pageSize);
        if (!songs.ok()) co_return FavoritePageResult{std::nullopt, failureOf(songs.error(), fallback)};
        for (const KugouFavoriteSong& s : songs->items) out.items << songItem(d, s);
        // Songs come without a separate count, so the length of the list decides whether the page
        // was full.
        std::tie(out.nextCursor, out.total) = nextPage(int(songs->items.size()), pageSize, page, songs->total, std::nullopt);
        co_return FavoritePageResult::of(std::move(out));
    }
    KugouFavoriteLibrary::Collections collections;
    const bool playlists = d.id == u"kugou_self_playlists" || d.id == u"kugou_playlists";
    if (d.id == u"kugou_self_playlists") collections = co_await m_service.fetchMineSelfPlaylists(page, pageSize, false);
    else if (d.id == u"kugou_playlists") collections = co_await m_service.fetchMineFavoritePlaylists(page, pageSize);
    else if (d.id == u"kugou_albums") collections = co_await m_service.fetchMineFavoriteAlbumList(page, pageSize);
    else if (d.id == u"kugou_artists") collections = co_await m_service.fetchMineFavoriteSingerList(page, pageSize);
    else co_return unknownSection(u"暂不支持此RODAZ OvAv分类"_qs);
    if (!collections.ok()) co_return FavoritePageResult{std::nullopt, failureOf(collections.error(), fallback)};
    for (const KugouFavoriteCollection& c : collections->items) out.items << collectionItem(d, c);
    // For playlists, sentCount replaces the list's length when it is present. If the list holds 28
    // entries and sentCount is 30 with a page size of 30, paging can go on; 28 alone would end it.
    std::tie(out.nextCursor, out.total) =
        nextPage(int(collections->items.size()), pageSize, page, collections->total,
                 playlists ? collections->sentCount : std::nullopt);
    co_return FavoritePageResult::of(std::move(out));
}

// ---- QQ Music

FavoriteAvailability QqMusicFavoriteSourceGateway::forLogin(QqMusicFavoriteLibrary::LoginStatus status) {
    using Login = QqMusicFavoriteLibrary::LoginStatus;
    // An unavailable login shares the logged-out answer, so both ask for authorisation on the
    // player. Missing consent is also unauthenticated but has its own message. The failed and
    // unknown states leave the switch for the error below, as neither proves that the user is
    // logged out.
    switch (status) {
    case Login::loggedIn: return FavoriteAvailability::available();
    case Login::loggedOut:
    case Login::unavailable: return {Status::unauthenticated, u"请在设备端授权登录"_qs};
    case Login::consentRequired: return {Status::unauthenticated, u"请先在设备端同意隐私协议"_qs};
    case Login::failed:
    case Login::unknown: break;
    }
    return {Status::error, u"暂时无法确认QQ音乐登录状态"_qs};
}

FavoriteItem QqMusicFavoriteSourceGateway::itemOf(const FavoriteSectionDefinition& d, const QqMusicFavoriteItem& q) {
    FavoriteItem item = baseItem(d, FavoriteSource::qqMusic);
    item.title = q.title;
    // The trimmed artist is preferred, and a blank one gives way to the trimmed subtitle.
    item.subtitle = !q.artist.trimmed().isEmpty() ? q.artist.trimmed() : q.subtitle.trimmed();
    item.artworkUrl = q.artworkUrl;
    // A count below 1 is not taken over, so itemCount keeps its default.
    if (q.songCount >= 1) item.itemCount = q.songCount;
    // The item's own flag counts only in a song section.
    item.isPlayable = d.resourceType == FavoriteResourceType::song && q.isPlayable;
    item.resourceRef.kind = FavoriteResourceRef::Kind::qqMusicItem;
    item.resourceRef.collectionId = q.id;
    item.resourceRef.raw = q.raw;
    return item;
}

FavoriteItem QqMusicFavoriteSourceGateway::artistItem(const FavoriteSectionDefinition& d, const QqMusicFavoriteArtist& r) {
    FavoriteItem item = baseItem(d, FavoriteSource::qqMusic);
    // The type is fixed to artist, whatever the section's definition says. Subtitle, count and
    // playability keep their defaults.
    item.resourceType = FavoriteResourceType::artist;
    item.title = r.name;
    item.artworkUrl = r.artworkUrl;
    item.resourceRef.kind = FavoriteResourceRef::Kind::qqMusicArtist;
    item.resourceRef.collectionId = r.id;
    item.resourceRef.raw = r.raw;
    return item;
}

QCoro::Task<FavoriteAvailability> QqMusicFavoriteSourceGateway::checkAvailability() {
    const std::weak_ptr<const void> alive = lifetime();
    const FavoriteAvailability device = co_await m_availability.check(FavoriteSource::qqMusic);
    if (alive.expired()) co_return gone();
    if (device.status != Status::available) co_return device;
    const auto reply = co_await Async::withTimeout(m_service.checkLogin(), m_clock, kLoginWaitMs);
    // An empty reply is a timeout and a present one may still hold a failure, so forLogin sees
    // only a status the service really gave.
    if (!reply) co_return timedOut(u"QQ音乐登录检查超时"_qs);
    if (!reply->ok()) co_return favoriteAvailabilityOf(failureOf(reply->error(), u"QQ音乐登录检查失败"_qs));
    co_return forLogin(**reply);
}

namespace {
// A template because artists and the other lists come in pages of different item types that share
// totalCount. A total below 1 counts as unknown and leaves out.total unset.
template <class T>
void fillQqPage(FavoritePage& out, const QqMusicFavoritePage<T>& page) {
    if (page.totalCount >= 1) out.total = page.totalCount;
}
}  // namespace

QCoro::Task<FavoritePageResult> QqMusicFavoriteSourceGateway::loadSection(FavoriteSectionDefinition d, int pageSize,
                                                                          std::optional<FavoritePageCursor> cursor) {
    const QString fallback = u"QQ音乐收藏加载失败"_qs;
    FavoritePage out;
    if (d.id == u"qq_liked_songs") {
        // Liked songs page by token, unlike the other sections. A cursor of another kind is
        // dropped, and the empty token then asks for the first page.
        const std::optional<FavoritePageCursor> at = cursorOfKind(cursor, FavoritePageCursor::Kind::token);
        const QqMusicFavoriteLibrary::Items liked = co_await m_service.getLikedSongs(at ? at->token : QString(), pageSize);
        if (!liked.ok()) co_return FavoritePageResult{std::nullopt, failureOf(liked.error(), fallback)};
        for (const QqMusicFavoriteItem& q : liked->items) out.items << itemOf(d, q);
        const QString token = liked->nextToken.trimmed();
        // Both signs are required: hasMore without a token gives no cursor, because an empty token
        // would read the first page again.
        if (liked->hasMore && !token.isEmpty()) out.nextCursor = FavoritePageCursor::continuation(token);
        fillQqPage(out, *liked);
        co_return FavoritePageResult::of(std::move(out));
    }
    const std::optional<FavoritePageCursor> at = cursorOfKind(cursor, FavoritePageCursor::Kind::numbered);
    // Pages count from 0 here, where Kugou's count from 1, so the second page is number 1.
    const int page = at ? at->number : 0;
    // The service's own next page wins over counting up: on page 2 with no nextPage, the cursor
    // holds 3. When hasMore is false the list ends, even if a next page is named.
    const auto next = [page](bool hasMore, std::optional<int> nextPage) -> std::optional<FavoritePageCursor> {
        if (!hasMore) return std::nullopt;
        return FavoritePageCursor::page(nextPage.value_or(page + 1));
    };
    // Artists have a record type of their own, so they are mapped apart from the item lists below.
    if (d.id == u"qq_artists") {
        const auto artists = co_await m_service.getFollowedArtists(page, pageSize);
        if (!artists.ok()) co_return FavoritePageResult{std::nullopt, failureOf(artists.error(), fallback)};
        for (const QqMusicFavoriteArtist& r : artists->items) out.items << artistItem(d, r);
        out.nextCursor = next(artists->hasMore, artists->nextPage);
        fillQqPage(out, *artists);
        co_return FavoritePageResult::of(std::move(out));
    }
    QqMusicFavoriteLibrary::Items items;
    if (d.id == u"qq_created_playlists") items = co_await m_service.getMinePlaylists(page, pageSize);
    else if (d.id == u"qq_collected_playlists") items = co_await m_service.getCollectedPlaylists(page, pageSize);
    else if (d.id == u"qq_albums") items = co_await m_service.getCollectedAlbums(page, pageSize);
    else co_return unknownSection(u"暂不支持此QQ音乐分类"_qs);
    if (!items.ok()) co_return FavoritePageResult{std::nullopt, failureOf(items.error(), fallback)};
    for (const QqMusicFavoriteItem& q : items->items) out.items << itemOf(d, q);
    out.nextCursor = next(items->hasMore, items->nextPage);
    fillQqPage(out, *items);
    co_return FavoritePageResult::of(std::move(out));
}
