#include "features/netease_music/data/netease_playlist_detail.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "core/log/log_categories.h"
#include "app_localizations.h"
#include "core/json/ordered_json.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include <QDateTime>
#include <QJsonArray>
#include <QSet>

namespace {
using DetailClient = NetEaseOpenApiClient;

QJsonObject detailMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

QString detailFirst(const QList<QJsonValue>& values) {
    for (const QJsonValue& v : values)
        if (const QString s = DetailClient::asString(v); !s.isEmpty()) return s;
    return {};
}

bool detailFlag(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    const QString s = DetailClient::asString(v).toLower();
    return s == u"true" || s == u"1";
}

const QStringList kSongListKeys{u"records"_qs, u"songs"_qs, u"list"_qs, u"songListVo"_qs, u"songListVos"_qs};
const QString kDetailPath = u"/openapi/music/basic/playlist/detail/get/v2"_qs;
}  // namespace

QJsonObject NetEasePlaylistDetailData::detailOf(const QJsonObject& reply) {
    const QJsonObject data = detailMap(reply.value(u"data"));
    for (const char* k : {"playlist", "playlistDetail", "detail"})
        if (const QJsonObject m = detailMap(data.value(QLatin1String(k))); !m.isEmpty()) return m;
    if (data.contains(u"id") || data.contains(u"name") || data.contains(u"title") || data.contains(u"creator"))
        return data;
    return {};
}

std::optional<NetEasePlaylistSong> NetEasePlaylistDetailData::songRow(const QJsonObject& record,
                                                                      const QString& fallbackCover,
                                                                      const QString& unknownSinger) {
    NetEasePlaylistSong song;
    song.name = DetailClient::asString(record.value(u"name"));
    if (song.name.isEmpty()) return std::nullopt;
    song.id = DetailClient::asString(record.value(u"id"));
    if (song.id.isEmpty()) song.id = u"song_"_qs + QString::number(qHash(song.name));
    QStringList names{DetailClient::asString(record.value(u"artistName"))};
    for (const QJsonValue& a : record.value(u"artists").toArray())
        names << DetailClient::asString(detailMap(a).value(u"name"));
    song.artist = NetEaseOpenApiRecords::joinNames(names);
    if (song.artist.isEmpty()) song.artist = unknownSinger;
    const QJsonObject album = detailMap(record.value(u"album"));
    song.coverUrl = NetEaseOpenApiRecords::imageUrl(
        record, {record.value(u"coverImgUrl"), album.value(u"coverImgUrl"), album.value(u"picUrl"),
                 album.value(u"imageUrl"), QJsonValue(fallbackCover)});
    song.isLiked = detailFlag(record.value(u"liked"));
    song.isVip = detailFlag(record.value(u"vipFlag")) || detailFlag(record.value(u"vipPlayFlag"));
    for (const char* k : {"hr", "sq", "h"}) {
        const QJsonValue v = record.value(QLatin1String(k));
        if (!v.isUndefined() && !v.isNull()) song.hasHighQuality = true;
    }
    const NetEaseTrackQualityInfo quality = NetEaseTrackQualityPolicy::resolve(record);
    song.qualityLevel = quality.level;
    song.hasDolby = quality.hasDolby;
    return song;
}

QList<NetEasePlaylistSong> NetEasePlaylistDetailData::deduplicate(const QList<NetEasePlaylistSong>& songs) {
    QList<NetEasePlaylistSong> out;
    QSet<QString> seen;
    for (const NetEasePlaylistSong& s : songs) {
        const QString key = s.id + u':' + s.name;
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.append(s);
    }
    return out;
}

NetEasePlaylistDetail NetEasePlaylistDetailData::header(const QJsonObject& d, const QString& id,
                                                        const Known& known) const {
    NetEasePlaylistDetail detail;
    detail.name = detailFirst({d.value(u"name"), d.value(u"title"), QJsonValue(known.title)});
    detail.creator = detailFirst({d.value(u"creatorNickName"), detailMap(d.value(u"creator")).value(u"nickname"),
                                  QJsonValue(known.creator)});
    // The caller's cover, when it is an address, wins over the detail's images.
    detail.coverUrl = NetEaseOpenApiRecords::imageUrl(d, {QJsonValue(known.coverUrl.trimmed())});
    detail.id = detailFirst({d.value(u"id"), QJsonValue(id)});
    if (const qint64 ms = DetailClient::asInt(d.value(u"createTime")); ms >= 1)
        detail.dateText = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(u"yyyy.MM.dd"_qs);
    return detail;
}

void NetEasePlaylistDetailData::fillSongs(NetEasePlaylistDetail& detail, const QJsonObject& reply,
                                          const QList<QJsonObject>& records, const QString& fallbackCover) const {
    const QString unknown = S(m_catalogue).unknownSinger();
    QList<NetEasePlaylistSong> rows;
    for (const QJsonObject& r : records)
        if (auto row = songRow(r, fallbackCover, unknown)) rows.append(*row);
    detail.songs = deduplicate(rows);
    detail.pageRecordCount = int(records.size());
    const QJsonObject data = detailMap(reply.value(u"data"));
    for (const char* k : {"hasMore", "more"})
        if (const QJsonValue v = data.value(QLatin1String(k)); !v.isUndefined() && !v.isNull()) {
            detail.hasMore = detailFlag(v);
            break;
        }
    for (const char* k : {"total", "recordCount", "count"})
        if (const qint64 n = DetailClient::asInt(data.value(QLatin1String(k))); n >= 0) {
            detail.total = int(n);
            break;
        }
}

QCoro::Task<Outcome<QJsonObject>> NetEasePlaylistDetailData::songsReply(QString id, int limit, int offset) {
    OrderedJson biz;
    biz.set(u"playlistId"_qs, id).set(u"limit"_qs, limit).set(u"offset"_qs, qMax(0, offset));
    biz.set(u"qualityFlag"_qs, true);
    co_return co_await m_client.get(u"/openapi/music/basic/playlist/song/list/get/v3"_qs, biz);
}

QCoro::Task<NetEasePlaylistDetailData::Detail> NetEasePlaylistDetailData::getPlaylistDetail(QString playlistId,
                                                                                           Known known) {
    const S s(m_catalogue);
    const QString id = playlistId.trimmed();
    if (id.isEmpty()) co_return Detail::failure(OutcomeKind::NotConfigured);
    const auto fail = [](const Failure& failure) -> Detail {
        qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEasePlaylistDetailData] playlist detail failed: ") +
                                             neteaseFailureText(failure);
        return failure;
    };
    OrderedJson biz;
    biz.set(u"playlistId"_qs, id);
    const auto detailReply = co_await m_client.get(kDetailPath, biz);
    if (!detailReply) co_return fail(detailReply.failure());
    const auto songs = co_await songsReply(id, kDetailSongs, 0);
    if (!songs) co_return fail(songs.failure());
    const auto records = NetEaseOpenApiLibrary::extractRecords(*songs, kSongListKeys);
    if (!records) co_return fail(Failure{OutcomeKind::BadReply});
    NetEasePlaylistDetail detail = header(detailOf(*detailReply), id, known);
    if (detail.creator.isEmpty()) detail.creator = s.neteaseBrandKeyword();
    fillSongs(detail, *songs, *records, detail.coverUrl);
    co_return Detail::success(detail);
}

QCoro::Task<NetEasePlaylistDetailData::Detail> NetEasePlaylistDetailData::getPlaylistSongsPage(QString playlistId,
                                                                                              int offset, Known known) {
    const S s(m_catalogue);
    const QString id = playlistId.trimmed();
    if (id.isEmpty()) co_return Detail::failure(OutcomeKind::NotConfigured);
    const auto songs = co_await songsReply(id, kPageSongs, offset);
    if (!songs) co_return songs.failure();
    const auto records = NetEaseOpenApiLibrary::extractRecords(*songs, kSongListKeys);
    if (!records) co_return Detail::failure(OutcomeKind::BadReply);
    NetEasePlaylistDetail detail;
    detail.id = id;
    detail.name = known.title.trimmed();
    detail.creator = known.creator.trimmed();
    detail.coverUrl = known.coverUrl.trimmed();
    fillSongs(detail, *songs, *records, detail.coverUrl);
    co_return Detail::success(detail);
}

QCoro::Task<NetEasePlaylistDetailData::Detail> NetEasePlaylistDetailData::getPlaylistMetadata(QString playlistId,
                                                                                             Known known) {
    const S s(m_catalogue);
    const QString id = playlistId.trimmed();
    if (id.isEmpty()) co_return Detail::failure(OutcomeKind::NotConfigured);
    OrderedJson biz;
    biz.set(u"playlistId"_qs, id);
    const auto reply = co_await m_client.get(kDetailPath, biz);
    if (!reply) co_return reply.failure();
    const QJsonObject d = detailOf(*reply);
    if (d.isEmpty()) co_return Detail::failure(OutcomeKind::BadReply);
    co_return Detail::success(header(d, id, known));
}
