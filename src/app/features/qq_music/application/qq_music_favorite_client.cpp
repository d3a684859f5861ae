/*
 * Adapts the QQ Music client to the favourites library interface. A read awaits the matching
 * client call, then copies the answer field by field into the library's own page type, or turns
 * the failure into a message plus a connection flag. Lists of songs, playlists and albums share
 * pageOf and itemOf, while followed singers are a different record and are converted on their own.
 * Nothing is cached, so each call asks the client again.
 */
#include "features/qq_music/application/qq_music_favorite_client.h"

namespace {
// The flag separates a connection failure from other kinds, such as a refusal; the message passes
// through unchanged.
StreamingFavoriteFailure qqFavoriteFailure(const Failure& f) { return {f.message, f.kind == OutcomeKind::Connection}; }
}  // namespace

QqMusicFavoriteItem QqMusicFavoriteClient::itemOf(const QqMusicItem& item) {
    QqMusicFavoriteItem out;
    // A folder id takes precedence when present: folderId "7" with id "3" gives "7", and an empty
    // folderId gives "3". The original record stays reachable through raw.
    out.id = item.folderId.isEmpty() ? item.id : item.folderId;
    out.title = item.title;
    out.artist = item.artist;
    out.subtitle = item.subtitle;
    out.artworkUrl = item.artworkUrl;
    out.songCount = item.songCount;
    out.isPlayable = item.isPlayable();
    out.raw = item.raw;
    return out;
}

QqMusicFavoriteLibrary::Items QqMusicFavoriteClient::pageOf(const Outcome<QqMusicSearchPageData>& page) {
    // Must come before the page is read: a failed outcome holds no page to dereference.
    if (!page.ok()) return Items::failure(qqFavoriteFailure(page.failure()));
    QqMusicFavoritePage<QqMusicFavoriteItem> out;
    for (const QqMusicItem& item : page->items) out.items.append(itemOf(item));
    out.hasMore = page->hasMore;
    // Both ways of paging are carried over, a token and a page number, because the liked songs are
    // asked by token and the other lists by page.
    out.nextToken = page->cursor;
    out.nextPage = page->nextPage;
    out.totalCount = page->totalCount;
    return Items::success(std::move(out));
}

QCoro::Task<StreamingFavoriteRead<QqMusicFavoriteLibrary::LoginStatus>> QqMusicFavoriteClient::checkLogin() {
    using C = QqMusicClient::LoginStatus;
    // Starts as failed, so the failed case below has nothing to assign.
    LoginStatus status = LoginStatus::failed;
    switch (co_await m_client.checkLogin()) {
    case C::loggedIn: status = LoginStatus::loggedIn; break;
    case C::loggedOut: status = LoginStatus::loggedOut; break;
    case C::consentRequired: status = LoginStatus::consentRequired; break;
    case C::unavailable: status = LoginStatus::unavailable; break;
    case C::failed: break;
    }
    // The read itself succeeds even when the status is failed or unavailable; callers must look at
    // the status, not just at whether the read is ok.
    co_return StreamingFavoriteRead<LoginStatus>::success(status);
}

QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteClient::getLikedSongs(QString token, int pageSize) {
    co_return pageOf(co_await m_client.getLikedSongs(token, pageSize));
}

QCoro::Task<StreamingFavoriteRead<QqMusicFavoritePage<QqMusicFavoriteArtist>>>
QqMusicFavoriteClient::getFollowedArtists(int page, int pageSize) {
    using Read = StreamingFavoriteRead<QqMusicFavoritePage<QqMusicFavoriteArtist>>;
    const Outcome<QqMusicFollowedArtistData> answer = co_await m_client.getFollowedArtists(page, pageSize);
    if (!answer.ok()) co_return Read::failure(qqFavoriteFailure(answer.failure()));
    QqMusicFavoritePage<QqMusicFavoriteArtist> out;
    // Singers get a raw object built here from their fields; the singer's mid is stored under
    // "singerMid".
    for (const QqMusicArtist& a : answer->items)
        out.items.append({a.id, a.name, a.artworkUrl,
                          QJsonObject{{"id", a.id}, {"name", a.name}, {"singerMid", a.mid}, {"artworkUrl", a.artworkUrl},
                                      {"resourceId", a.resourceId}}});
    out.hasMore = answer->hasMore;
    out.nextPage = answer->nextPage;
    out.totalCount = answer->totalCount;
    co_return Read::success(std::move(out));
}

QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteClient::getMinePlaylists(int page, int pageSize) {
    co_return pageOf(co_await m_client.getMinePlaylists(page, pageSize));
}
QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteClient::getCollectedPlaylists(int page, int pageSize) {
    co_return pageOf(co_await m_client.getCollectedPlaylists(page, pageSize));
}
QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteClient::getCollectedAlbums(int page, int pageSize) {
    co_return pageOf(co_await m_client.getCollectedAlbums(page, pageSize));
}
