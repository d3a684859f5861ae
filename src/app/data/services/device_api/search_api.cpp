// Keyword search pages.
#include "data/services/device_api/search_api.h"
#include "data/services/device_api/api_service.h"
#include "core/json/json_reader.h"
#include <cmath>
#include "core/log/log_categories.h"

namespace {

// Fetches pages of keyword search results from the device and turns their entries into typed rows.
// Each public search builds a keyword query and hands it to fetchSearchPage, which clamps the
// limit, sends the request through ApiService and lets parseSearchPage reduce the reply to entries
// and paging numbers. The search then runs the entries through the row type's own reader, and one
// unreadable entry turns the result into a Format failure. Three searches return a single page at
// the caller's offset, while searchSinglesBySource follows the device's next offsets and reads the
// rows once the pages are gathered.
qint64 toInt(const QJsonValue& v, qint64 fallback) {
    if (v.isDouble() && std::isfinite(v.toDouble())) return static_cast<qint64>(std::trunc(v.toDouble()));
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok, 10);
        return ok ? n : fallback;
    }
    return fallback;
}

// The fallback covers only missing, null, array and object values. A string is always decided
// here: "TRUE" gives true, while "1" gives false although the number 1 gives true.
bool toBoolWithFallback(const QJsonValue& v, bool fallback) {
    if (v.isBool()) return v.toBool();
    if (v.isString()) return v.toString().toLower() == u"true";
    if (v.isDouble()) return v.toDouble() != 0;
    return fallback;
}

}  // namespace

SearchApi::SearchApi(ApiService& api) : m_api(api) {}


// Zero and negative limits mean the default of 100, and larger ones are capped: 0 becomes 100, 40
// stays 40, 500 becomes 300.
int SearchApi::normalizeSearchLimit(int limit) {
    if (limit <= 0) return 100;
    return qMin(limit, 300);
}

// An unusable body yields the default page, with no items and hasMore false, so callers see it as
// a search without hits and not as an error.
SearchApi::SearchPage SearchApi::parseSearchPage(const QJsonValue& body, int limit) {
    SearchPage page;
    if (!body.isObject()) return page;
    const QJsonObject o = body.toObject();
    // Only the numbers 200 and 1 count on these routes.
    const QJsonValue code = o.value(QStringLiteral("code"));
    if (!code.isDouble() || (code.toDouble() != 200.0 && code.toDouble() != 1.0)) return page;
    const QJsonValue data = o.value(QStringLiteral("data"));
    if (!data.isArray()) return page;
    // Entries that are not objects are dropped here, so the size fallbacks below count only the
    // kept ones.
    for (const QJsonValue& entry : data.toArray())
        if (entry.isObject()) page.items.append(entry);
    const QJsonValue pagination = o.value(QStringLiteral("pagination"));
    if (pagination.isObject()) {
        const QJsonObject p = pagination.toObject();
        // Without a usable flag a full page is taken to mean more follow: at limit 100, 100 items
        // give true and 40 give false. With no pagination object at all, hasMore stays false.
        page.hasMore = toBoolWithFallback(p.value(QStringLiteral("hasMore")), page.items.size() >= limit);
        page.nextOffset = toInt(p.value(QStringLiteral("nextOffset")), 0);
        page.total = toInt(p.value(QStringLiteral("total")), page.items.size());
    } else {
        page.total = page.items.size();
    }
    return page;
}

QCoro::Task<ApiResult<SearchApi::SearchPage>> SearchApi::fetchSearchPage(QString path, StrictUrlQuery query,
                                                                           CancelToken token, int limit) {
    using Result = ApiResult<SearchPage>;
    if (token.isCancelled()) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    const int normalized = normalizeSearchLimit(limit);
    // The clamped limit goes both into the query and to parseSearchPage, so the full-page test
    // compares against the size that was really asked for.
    query.set(QStringLiteral("limit"), QString::number(normalized));
    ApiRequest request;
    request.path = path;
    request.query = query;
    request.cancelToken = token;
    const ApiReply reply = co_await m_api.send(request);
    const auto body = m_api.handleResponse(request, reply);
    if (!body.ok()) co_return Result::failure(body.error);
    co_return Result::success(parseSearchPage(*body, normalized));
}

namespace {
StrictUrlQuery keywordQuery(const QString& keyword, const QString& source, int offset) {
    StrictUrlQuery q;
    q.set(QStringLiteral("keyword"), keyword);
    if (!source.isEmpty()) q.set(QStringLiteral("source"), source);
    q.set(QStringLiteral("offset"), QString::number(offset));
    return q;
}
}  // namespace

namespace {
// The page's entries through the row reader; the first unreadable entry fails the page.
template <typename Row>
QString searchItemsUnreadable(const QJsonArray& items, QList<Row>& out) {
    // An empty return string means success, so a row type's reader must fill in the error whenever
    // it rejects an entry. On failure, out still holds the rows read before the bad one.
    for (const QJsonValue& item : items) {
        QString error;
        auto row = Row::tryFromJson(item.toObject(), &error);
        if (!row) return error;
        out.append(std::move(*row));
    }
    return {};
}

// One rejected entry empties the whole list. Callers detect this by comparing sizes, which also
// lets an empty input pass as a success.
QList<MusicModel> searchSongsOf(const QJsonArray& items, QString* error) {
    QList<MusicModel> songs;
    for (const QJsonValue& item : items) {
        auto song = MusicModel::tryFromJson(item.toObject(), error);
        if (!song) return {};
        songs.append(std::move(*song));
    }
    return songs;
}
}  // namespace

QCoro::Task<ApiResult<QList<ArtistItem>>> SearchApi::searchArtistsByKeywordPage(QString keyword, CancelToken token,
                                                                                 int limit, int offset) {
    using Result = ApiResult<QList<ArtistItem>>;
    const auto page = co_await fetchSearchPage(QStringLiteral("/search/music/artists"), keywordQuery(keyword, {}, offset), token, limit);
    if (!page.ok()) co_return Result::failure(page.error);
    QList<ArtistItem> artists;
    const QString error = searchItemsUnreadable(page->items, artists);
    if (!error.isEmpty()) co_return Result::failure(ApiError::make(ApiError::Kind::Format, error));
    co_return Result::success(artists);
}

QCoro::Task<ApiResult<QList<AlbumItem>>> SearchApi::searchAlbumsByKeywordPage(QString keyword, CancelToken token,
                                                                               int limit, int offset) {
    using Result = ApiResult<QList<AlbumItem>>;
    const auto page = co_await fetchSearchPage(QStringLiteral("/search/music/albums"), keywordQuery(keyword, {}, offset), token, limit);
    if (!page.ok()) co_return Result::failure(page.error);
    QList<AlbumItem> albums;
    const QString error = searchItemsUnreadable(page->items, albums);
    if (!error.isEmpty()) co_return Result::failure(ApiError::make(ApiError::Kind::Format, error));
    co_return Result::success(albums);
}

QCoro::Task<ApiResult<QList<MusicModel>>> SearchApi::searchSinglesBySourcePage(QString keyword, CancelToken token,
                                                                                int limit, int offset) {
    using Result = ApiResult<QList<MusicModel>>;
    const auto page = co_await fetchSearchPage(QStringLiteral("/search/music/single"),
                                               keywordQuery(keyword, QStringLiteral("local"), offset), token, limit);
    if (!page.ok()) co_return Result::failure(page.error);
    QString error;
    QList<MusicModel> songs = searchSongsOf(page->items, &error);
    if (songs.size() != page->items.size()) co_return Result::failure(ApiError::make(ApiError::Kind::Format, error));
    co_return Result::success(songs);
}

QCoro::Task<ApiResult<QList<MusicModel>>> SearchApi::searchSinglesBySource(QString keyword, CancelToken token) {
    using Result = ApiResult<QList<MusicModel>>;
    const auto failed = [](ApiError error) {
        qCDebug(lcDeviceApi).noquote() << QStringLiteral("[ApiService] 搜索单曲失败(spotify): ") + error.toString();
        return Result::failure(error);
    };
    QJsonArray all;
    qint64 offset = 0;
    // The page cap ends the loop even if the device keeps reporting more, which bounds one search
    // to 100 requests.
    for (int pageIndex = 0; pageIndex < 100; ++pageIndex) {
        // The token is checked again at the start of each fetch, so a cancelled search stops
        // before its next page. A failure here discards the entries gathered so far.
        const auto page = co_await fetchSearchPage(QStringLiteral("/search/music/single"),
                                                   keywordQuery(keyword, QStringLiteral("spotify"), int(offset)), token, 300);
        if (!page.ok()) co_return failed(page.error);
        for (const QJsonValue& item : page->items) all.append(item);
        // Stop whenever the offset would not move forward.
        if (!page->hasMore || page->nextOffset <= 0 || page->nextOffset <= offset ||
            (page->total > 0 && page->nextOffset >= page->total))
            break;
        // With a total of 450, a first reply with nextOffset 300 leads to a second request at 300;
        // a nextOffset of 600 there reaches past the total and ends the loop.
        offset = page->nextOffset;
    }
    QString error;
    QList<MusicModel> songs = searchSongsOf(all, &error);
    if (songs.size() != all.size()) co_return failed(ApiError::make(ApiError::Kind::Format, error));
    co_return Result::success(songs);
}
