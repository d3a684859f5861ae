/*
 * Adapts the typed QQ Music client to the interface the search lanes use. Sign-in statuses are
 * mapped one to one, the kind picks one of three searches, and hitOf() turns the items found back
 * into JSON.
 */
#include "features/qq_music/application/qq_music_search_client.h"

// Starts from the item's raw map. "isPlayable" is overwritten, while a "coverUrl" already there
// stays, even an empty one; artwork fills in only a missing key.
QJsonObject QqMusicSearchClient::hitOf(const QqMusicItem& item) {
    QJsonObject hit = item.raw;
    hit.insert(u"isPlayable", item.isPlayable());
    if (!item.artworkUrl.isEmpty() && !hit.contains(u"coverUrl")) hit.insert(u"coverUrl", item.artworkUrl);
    return hit;
}

QCoro::Task<Expected<QqMusicSearchService::LoginStatus, QString>> QqMusicSearchClient::checkLogin() {
    using L = QqMusicClient::LoginStatus;
    const L status = co_await m_client.checkLogin();
    switch (status) {
    case L::loggedIn: co_return Expected<LoginStatus, QString>::success(LoginStatus::LoggedIn);
    case L::loggedOut: co_return Expected<LoginStatus, QString>::success(LoginStatus::LoggedOut);
    case L::consentRequired: co_return Expected<LoginStatus, QString>::success(LoginStatus::ConsentRequired);
    case L::unavailable: co_return Expected<LoginStatus, QString>::success(LoginStatus::Unavailable);
    case L::failed: break;
    }
    // A failed check is still a success with the status Failed, so checkLogin() doesn't use the
    // error side.
    co_return Expected<LoginStatus, QString>::success(LoginStatus::Failed);
}

QCoro::Task<Expected<QqMusicSearchService::Page, QString>> QqMusicSearchClient::search(Kind kind, QString keyword,
                                                                                       int page, int pageSize) {
    Outcome<QqMusicSearchPageData> answer;
    if (kind == Kind::Songs) answer = co_await m_client.searchSongs(keyword, page, pageSize);
    else if (kind == Kind::Albums) answer = co_await m_client.searchAlbums(keyword, page, pageSize);
    else answer = co_await m_client.searchArtists(keyword, page, pageSize);
    // Only the message is passed on; the outcome's kind is lost, as the error type is a plain
    // string.
    if (!answer.ok()) co_return Expected<Page, QString>::failure(answer.message());
    Page out;
    out.page = answer->page;
    out.pageSize = answer->pageSize;
    out.totalCount = int(answer->totalCount);
    out.hasMore = answer->hasMore;
    out.nextPage = answer->nextPage;
    for (const QqMusicItem& item : answer->items) out.items.append(hitOf(item));
    co_return Expected<Page, QString>::success(std::move(out));
}
