#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/data/kugou_music_api.h"
#include <QRegularExpression>

const KugouBiPage KugouBiPage::recomTab{QStringLiteral("RecomTab"), QStringLiteral("推荐页")};
const KugouBiPage KugouBiPage::curatedTab{QStringLiteral("CuratedTab"), QStringLiteral("甄选专辑")};
const KugouBiPage KugouBiPage::categoryTab{QStringLiteral("CategoryTab"), QStringLiteral("分类曲库")};
const KugouBiPage KugouBiPage::userCenter{QStringLiteral("UserCenter"), QStringLiteral("我页")};
const KugouBiPage KugouBiPage::search{QStringLiteral("Search"), QStringLiteral("搜索主页")};
const KugouBiPage KugouBiPage::searchResult{QStringLiteral("SearchResult"), QStringLiteral("搜索结果页")};
const KugouBiPage KugouBiPage::albumDetail{QStringLiteral("AlbumDetail"), QStringLiteral("专辑详情页")};
const KugouBiPage KugouBiPage::playlistDetail{QStringLiteral("PlaylistDetail"), QStringLiteral("歌单详情页")};
const KugouBiPage KugouBiPage::artistDetail{QStringLiteral("ArtistDetail"), QStringLiteral("歌手详情页")};
const KugouBiPage KugouBiPage::userFavorite{QStringLiteral("UserFavorite"), QStringLiteral("我的收藏")};
const KugouBiPage KugouBiPage::userPlaylist{QStringLiteral("UserPlaylist"), QStringLiteral("歌单")};

const KugouBiElement KugouBiElement::none{};
const KugouBiElement KugouBiElement::recomTab{QStringLiteral("RecomTab"), QStringLiteral("推荐页")};
const KugouBiElement KugouBiElement::curatedTab{QStringLiteral("CuratedTab"), QStringLiteral("甄选专辑")};
const KugouBiElement KugouBiElement::categoryTab{QStringLiteral("CategoryTab"), QStringLiteral("分类曲库")};
const KugouBiElement KugouBiElement::userCenter{QStringLiteral("UserCenter"), QStringLiteral("我页")};
const KugouBiElement KugouBiElement::search{QStringLiteral("Search"), QStringLiteral("搜索")};
const KugouBiElement KugouBiElement::sug{QStringLiteral("Sug"), QStringLiteral("搜索提示词")};
const KugouBiElement KugouBiElement::searchHistory{QStringLiteral("SearchHistory"), QStringLiteral("搜索历史")};
const KugouBiElement KugouBiElement::comprehensive{QStringLiteral("Comprehensive"), QStringLiteral("综合")};
const KugouBiElement KugouBiElement::song{QStringLiteral("Song"), QStringLiteral("单曲")};
const KugouBiElement KugouBiElement::album{QStringLiteral("Album"), QStringLiteral("专辑")};
const KugouBiElement KugouBiElement::playlist{QStringLiteral("Playlist"), QStringLiteral("歌单")};
const KugouBiElement KugouBiElement::singer{QStringLiteral("Singer"), QStringLiteral("歌手")};
const KugouBiElement KugouBiElement::fav{QStringLiteral("Fav"), QStringLiteral("收藏")};
const KugouBiElement KugouBiElement::unFav{QStringLiteral("UnFav"), QStringLiteral("取消收藏")};

namespace {
void biPutPage(QJsonObject& o, const KugouBiPage& p) {
    o.insert(QStringLiteral("pageId"), p.pageId);
    o.insert(QStringLiteral("page_id"), p.pageId);
    o.insert(QStringLiteral("pageName"), p.pageName);
    o.insert(QStringLiteral("page_name"), p.pageName);
}
void biPutElement(QJsonObject& o, const KugouBiElement& e) {
    o.insert(QStringLiteral("elemId"), e.elemId);
    o.insert(QStringLiteral("elem_id"), e.elemId);
    o.insert(QStringLiteral("elemName"), e.elemName);
    o.insert(QStringLiteral("elem_name"), e.elemName);
}
QString biJoinedIds(const QStringList& ids, int keep) {
    QStringList out;
    for (const QString& id : ids) {
        if (out.size() >= keep) break;
        if (!id.trimmed().isEmpty()) out.append(id.trimmed());
    }
    return out.join(u'|');
}
}  // namespace

QJsonObject KugouBiSearchResultIds::toJson() const {
    return {{"songList", biJoinedIds(songIds, 10)}, {"albums", biJoinedIds(albumIds, 5)},
            {"playlists", biJoinedIds(playlistIds, 5)}, {"singers", biJoinedIds(singerIds, 5)}, {"num", num}};
}

QString KugouBiReportService::buildRequestId(const QString& eventId) const {
    static const QRegularExpression others(QStringLiteral("[^A-Za-z0-9]+"));
    return QStringLiteral("kg_bi_") + QString::number(m_clock.now().toMSecsSinceEpoch()) + u'_' +
           QString(eventId).replace(others, QStringLiteral("_"));
}

void KugouBiReportService::fireAndForget(QCoro::Task<Reply> report) {
    Async::startDetached([](QCoro::Task<Reply> r) -> QCoro::Task<> { co_await std::move(r); }(std::move(report)),
                         "kugou usage report");
}

QCoro::Task<KugouBiReportService::Reply> KugouBiReportService::reportPageExposure(KugouBiPage page) {
    QJsonObject payload;
    biPutPage(payload, page);
    biPutElement(payload, KugouBiElement::none);
    return send(QStringLiteral("Page_Exposure"), payload);
}

QCoro::Task<KugouBiReportService::Reply> KugouBiReportService::reportPageClick(KugouBiPage page, KugouBiElement element,
                                                                               QString dataSource) {
    QJsonObject payload;
    biPutPage(payload, page);
    biPutElement(payload, element);
    if (!dataSource.trimmed().isEmpty()) payload.insert(QStringLiteral("dataSource"), dataSource.trimmed());
    return send(QStringLiteral("Page_Click"), payload);
}

QCoro::Task<KugouBiReportService::Reply> KugouBiReportService::reportSearch(QString keyword, QString requestId,
                                                                            KugouBiSearchResultIds results, QString url,
                                                                            QString query) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return std::nullopt;
    QJsonObject payload{{"query", query.trimmed().isEmpty() ? keyword : query.trimmed()},
                        {"keyword", keyword},
                        {"url", url.trimmed().isEmpty() ? QStringLiteral("-") : url.trimmed()}};
    const QJsonObject ids = results.toJson();
    for (auto it = ids.begin(); it != ids.end(); ++it) payload.insert(it.key(), it.value());
    co_return co_await send(QStringLiteral("Search"), payload, requestId);
}

QCoro::Task<KugouBiReportService::Reply> KugouBiReportService::reportFavor(QString api, bool isFavorite, QString keyword,
                                                                           QString mediaId, QString mediaType,
                                                                           KugouBiPage page, QString requestId) {
    mediaId = mediaId.trimmed();
    if (mediaId.isEmpty()) co_return std::nullopt;
    QJsonObject payload{{"mediaId", mediaId}, {"mediaType", mediaType.trimmed()}, {"action", isFavorite ? 1 : 2},
                        {"isFavorite", isFavorite}};
    biPutPage(payload, page);
    biPutElement(payload, isFavorite ? KugouBiElement::fav : KugouBiElement::unFav);
    if (!api.trimmed().isEmpty()) payload.insert(QStringLiteral("api"), api.trimmed());
    if (!keyword.trimmed().isEmpty()) payload.insert(QStringLiteral("keyword"), keyword.trimmed());
    co_return co_await send(QStringLiteral("Favor"), payload, requestId);
}

QCoro::Task<KugouBiReportService::Reply> KugouBiReportService::send(QString eventId, QJsonObject payload,
                                                                    QString requestId) {
    requestId = requestId.trimmed();
    if (requestId.isEmpty()) requestId = buildRequestId(eventId);
    payload.insert(QStringLiteral("eventId"), eventId);
    payload.insert(QStringLiteral("event_id"), eventId);
    payload.insert(QStringLiteral("requestId"), requestId);
    // The device client logs a refusal; the event is lost then.
    const auto result = co_await m_api.kugouMusicBiReport(payload, requestId);
    if (!result.ok()) co_return std::nullopt;
    co_return Reply(result->raw);
}
