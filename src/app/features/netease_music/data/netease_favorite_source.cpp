/*
 * Turns the NetEase library's replies into the favourites hub's terms: whether the user is signed
 * in, and pages of favourite items. The sign-in check reads the player's login reply, installs its
 * token and then judges its success flags. A section load picks one library read by the section's
 * id, turns each card into an item and wraps them as an offset page. Nothing is cached here, so
 * each call asks the library anew.
 */
#include "features/netease_music/data/netease_favorite_source.h"
#include "core/async/timed_task.h"
#include <QJsonValue>

namespace NetEaseFavoriteReplies {
namespace {
// A value's text as the player wrote it; empty when absent.
QString textOf(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isBool()) return value.toBool() ? u"true"_qs : u"false"_qs;
    if (value.isDouble()) {
        // Whole numbers go through qint64 because QString::number keeps six significant digits of
        // a double: 12345678 would otherwise read "1.23457e+07".
        const double d = value.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    return {};
}

// Only true and 1 count, as a value or as text in any case; 2, "yes" and an absent value are
// false.
bool truthy(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    const QString text = textOf(value).trimmed().toLower();
    return text == u"true" || text == u"1";
}
}  // namespace
}  // namespace NetEaseFavoriteReplies

bool NetEaseFavoriteSource::isLoginSuccess(const QJsonObject& reply) {
    using NetEaseFavoriteReplies::textOf;
    using NetEaseFavoriteReplies::truthy;
    const QJsonValue code = reply.value(u"code");
    if (code.isDouble() && (code.toDouble() == 1 || code.toDouble() == 200)) return true;
    const QString codeText = textOf(code).trimmed();
    if (codeText == u"1" || codeText == u"200") return true;
    // Codes 1 and 200 have already settled it as success and 0 settles it as failure. Any other
    // code, or none, is left to the login flags below.
    if (codeText == u"0") return false;
    const QJsonValue data = reply.value(u"data");
    if (data.isBool()) return data.toBool();
    if (data.isObject()) {
        const QJsonObject d = data.toObject();
        // The first flag present decides: with is_login false, an isLogin of true beside it is not
        // read, nor are the flags at the top level.
        if (d.contains(u"is_login")) return truthy(d.value(u"is_login"));
        if (d.contains(u"isLogin")) return truthy(d.value(u"isLogin"));
    }
    return truthy(reply.contains(u"is_login") ? reply.value(u"is_login") : reply.value(u"isLogin"));
}

QCoro::Task<Outcome<FavoriteAvailability>> NetEaseFavoriteSource::checkSignIn() {
    using Status = FavoriteAvailabilityStatus;
    if (!m_service.canUseOpenApi())
        co_return FavoriteAvailability{Status::unsupported, NetEaseFavoriteLibrary::notBuilt().message};
    NetEaseFavoriteLibrary* service = &m_service;
    // Two layers come back: an empty optional is a timeout, a filled one holds the read, which may
    // itself have failed. That is why the body is reached by a double dereference below.
    const auto reply = co_await Async::withTimeout(service->neteaseMusicLogin(), m_clock, kLoginWaitMs);
    if (!reply) co_return favoriteAvailabilityOf({FavoriteFailureKind::network, u"网易云音乐登录检查超时"_qs});
    if (!reply->ok())
        co_return favoriteAvailabilityOf(StreamingFavoritePaging::failureOf(reply->error(), u"网易云音乐登录检查失败"_qs));
    const QJsonObject& body = **reply;
    if (body.isEmpty()) co_return FavoriteAvailability{Status::error, u"暂时无法确认网易云音乐登录状态"_qs};
    // Runs before the success test, so a token in the reply is installed even when the flags then
    // say signed out. Available needs both the token and the success.
    const bool hasToken = service->updateDeviceLoginAccessTokenFromResponse(body);
    if (hasToken && isLoginSuccess(body)) co_return FavoriteAvailability::available();
    co_return FavoriteAvailability{Status::unauthenticated, u"请先在设备端登录网易云音乐"_qs};
}

FavoriteItem NetEaseFavoriteSource::cardItem(const FavoriteSectionDefinition& d, const NetEaseFavoriteCard& c) {
    FavoriteItem item = StreamingFavoritePaging::itemOf(d);
    item.title = c.title;
    // The secondary line is preferred; the card's subtitle only stands in when that is empty.
    item.subtitle = !c.secondaryLine.isEmpty() ? c.secondaryLine : c.subtitle;
    item.artworkUrl = c.coverUrl;
    // Only song sections give playable items; cards of playlists, albums and artists are there to
    // be opened.
    item.isPlayable = d.resourceType == FavoriteResourceType::song;
    item.resourceRef.kind = FavoriteResourceRef::streamingKindOf(d.resourceType);
    item.resourceRef.serviceType = u"card"_qs;
    item.resourceRef.collectionId = c.id;
    item.resourceRef.raw = c.raw;
    return item;
}

QCoro::Task<FavoritePageResult> NetEaseFavoriteSource::loadSection(FavoriteSectionDefinition d, int limit,
                                                                   std::optional<FavoritePageCursor> cursor) {
    using namespace StreamingFavoritePaging;
    const std::optional<FavoritePageCursor> at = cursorOfKind(cursor, FavoritePageCursor::Kind::offset);
    // Without an offset cursor the section is read from its start.
    const int offset = at ? at->number : 0;
    NetEaseFavoriteLibrary::Cards cards;
    if (d.id == u"netease_created_playlists") cards = co_await m_service.getMineCreatedPlaylists(limit, offset);
    else if (d.id == u"netease_liked_songs") cards = co_await m_service.getMineLikedSongs(limit, offset);
    else if (d.id == u"netease_collected_playlists") cards = co_await m_service.getMineCollectedPlaylists(limit, offset);
    else if (d.id == u"netease_albums") cards = co_await m_service.getMineCollectedAlbums(limit, offset);
    else if (d.id == u"netease_artists") cards = co_await m_service.getMineCollectedArtists(limit, offset);
    else co_return unknownSection(u"暂不支持此网易云音乐分类"_qs);
    if (!cards.ok()) co_return FavoritePageResult{std::nullopt, failureOf(cards.error(), u"网易云音乐收藏加载失败"_qs)};
    // The page is built with the same limit and offset the library was asked with, so its paging
    // matches this read.
    QList<FavoriteItem> items;
    for (const NetEaseFavoriteCard& c : *cards) items << cardItem(d, c);
    co_return FavoritePageResult::of(offsetPage(std::move(items), limit, offset));
}
