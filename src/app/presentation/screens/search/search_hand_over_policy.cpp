#include "presentation/screens/search/search_hand_over_policy.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include "core/log/log_redactor.h"
#include "data/models/library/music_model_display.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/search/search_hit_rules.h"
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace {
const QString kUnknownArtist = QStringLiteral("未知艺术家");
const QString kUnknownAlbum = QStringLiteral("未知专辑");
const QString kKugouPathPrefix = QStringLiteral("external_com.vessany.kugouhifi:");
const QString kKugouScheme = QStringLiteral("kugouhifi://");

QString orElse(const std::optional<QString>& text, const QString& fallback) {
    const QString value = text.value_or(QString()).trimmed();
    return value.isEmpty() ? fallback : value;
}

QString titleOf(const MusicModel& hit) { return orElse(hit.title, hit.name); }

// The music id, else the track id as text.
QString plainSongId(const MusicModel& hit) {
    const QString musicId = hit.musicId.value_or(QString()).trimmed();
    if (!musicId.isEmpty()) return musicId;
    return hit.trackId ? QString::number(*hit.trackId) : QString();
}

QUrl parsedAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

template <class Entry, class Make>
QList<Entry> distinctQueue(const QList<MusicModel>& hits, QString (*songId)(const MusicModel&), Make make, int limit) {
    QList<Entry> queue;
    QSet<QString> taken;
    for (const MusicModel& hit : hits) {
        const QString id = songId(hit);
        if (id.isEmpty() || taken.contains(id)) continue;
        taken.insert(id);
        queue.append(make(hit, id));
        if (limit > 0 && queue.size() >= limit) break;
    }
    return queue;
}

QString jsonText(const QJsonObject& item, const char* key) {
    return item.value(QLatin1String(key)).toVariant().toString().trimmed();
}
}  // namespace

QString SearchHandOverPolicy::neteaseSongId(const MusicModel& hit) { return plainSongId(hit); }

QString SearchHandOverPolicy::kugouSongId(const MusicModel& hit) {
    const QString id = plainSongId(hit);
    if (!id.isEmpty()) return id;
    const QString path = hit.path.trimmed();
    if (path.startsWith(kKugouPathPrefix)) return path.mid(kKugouPathPrefix.size()).trimmed();
    if (path.startsWith(kKugouScheme)) {
        const QUrl url(path, QUrl::StrictMode);
        if (!url.isValid()) return {};
        return QUrlQuery(url).queryItemValue(QStringLiteral("songId"), QUrl::FullyDecoded).trimmed();
    }
    return {};
}

QString SearchHandOverPolicy::appleSongId(const MusicModel& hit) {
    for (const QString& text : {hit.path, hit.platformUrl}) {
        const QUrl url = parsedAddress(text);
        if (url.isEmpty()) continue;
        const QUrlQuery query(url);
        for (const char* key : {"i", "songId", "song_id", "id"}) {
            if (!query.hasQueryItem(QLatin1String(key))) continue;
            const QString value = query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
            if (!value.isEmpty()) return value;
            break;
        }
    }
    const QString id = plainSongId(hit);
    if (!id.isEmpty()) return id;
    const QString path = hit.path.trimmed();
    if (path.isEmpty()) return {};
    const QUrl url = parsedAddress(path);
    if (!url.isEmpty()) {
        const QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
        const QString last = segments.isEmpty() ? QString() : segments.last().trimmed();
        if (!last.isEmpty()) return last;
    }
    return path;
}

QString SearchHandOverPolicy::appleTargetUrl(const MusicModel& hit) {
    for (const QString& text : {hit.path, hit.platformUrl}) {
        const QUrl url = parsedAddress(text);
        if ((url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty()) return text.trimmed();
    }
    return {};
}

QList<NetEaseQueueCard> SearchHandOverPolicy::neteaseQueue(const QList<MusicModel>& hits) {
    return distinctQueue<NetEaseQueueCard>(
        hits, &SearchHandOverPolicy::neteaseSongId,
        [](const MusicModel& hit, const QString& id) {
            const QString artist = orElse(hit.artist, kUnknownArtist);
            return NetEaseQueueCard{.id = id,
                                    .title = titleOf(hit),
                                    .subtitle = artist,
                                    .coverUrl = hit.coverArt.value_or(QString()).trimmed(),
                                    .songId = id,
                                    .artistName = artist};
        },
        0);
}

QList<KugouQueueTrack> SearchHandOverPolicy::kugouQueue(const QList<MusicModel>& hits) {
    return distinctQueue<KugouQueueTrack>(
        hits, &SearchHandOverPolicy::kugouSongId,
        [](const MusicModel& hit, const QString& id) {
            return KugouQueueTrack{.id = id,
                                   .title = titleOf(hit),
                                   .artist = orElse(hit.artist, kUnknownArtist),
                                   .album = orElse(hit.album, kUnknownAlbum),
                                   .albumImage = hit.coverArt.value_or(QString()).trimmed(),
                                   .qualityLabel = hit.format.value_or(QString()).trimmed(),
                                   .durationMs = hit.duration.value_or(0)};
        },
        0);
}

QList<AppleMusicQueueTrack> SearchHandOverPolicy::appleQueue(const QList<MusicModel>& hits) {
    return distinctQueue<AppleMusicQueueTrack>(
        hits, &SearchHandOverPolicy::appleSongId,
        [](const MusicModel& hit, const QString& id) {
            const QString artist = orElse(hit.artist, kUnknownArtist);
            return AppleMusicQueueTrack{.id = id,
                                        .title = titleOf(hit),
                                        .subtitle = artist,
                                        .artistName = artist,
                                        .albumName = orElse(hit.album, kUnknownAlbum),
                                        .artworkUrl = hit.coverArt.value_or(QString()).trimmed(),
                                        .targetUrl = appleTargetUrl(hit),
                                        .durationText = MusicModelDisplay::formattedDuration(hit),
                                        .durationMs = hit.duration.value_or(0),
                                        .playableSongId = id};
        },
        kAppleQueueLimit);
}

QString SearchHandOverPolicy::qqIdentity(const QJsonObject& item) {
    if (jsonText(item, "resourceType").compare(u"song", Qt::CaseInsensitive) == 0) {
        const auto songId = jsonText(item, "songId"), songMid = jsonText(item, "songMid");
        const auto identity = ThirdPartyMusicInfo::buildQqMusicSongIdentity(
            songId.isEmpty() ? std::nullopt : std::optional(songId), songMid.isEmpty() ? std::nullopt : std::optional(songMid));
        if (identity && !identity->isEmpty()) return *identity;
    }
    for (const char* key : {"resourceId", "songId", "albumId", "singerId", "songMid", "albumMid", "singerMid", "id"}) {
        const QString value = jsonText(item, key);
        if (!value.isEmpty()) return value;
    }
    const QString artist = jsonText(item, "artist");
    return jsonText(item, "resourceType") + u':' + jsonText(item, "title") + u':' +
           (artist.isEmpty() ? jsonText(item, "subtitle") : artist);
}

bool SearchHandOverPolicy::qqPlayable(const QJsonObject& item) { return item.value(QLatin1String("isPlayable")).toBool(true); }

QString SearchHandOverPolicy::qqRowState(const QString& serviceState, bool pending) {
    if (serviceState == u"playing" || serviceState == u"paused") return serviceState;
    if (serviceState == u"preparing" || pending) return QStringLiteral("preparing");
    return QStringLiteral("idle");
}

QJsonObject SearchHandOverPolicy::qqArtistOf(const QJsonObject& item) {
    const QString singerId = jsonText(item, "singerId");
    return {{"id", singerId.isEmpty() ? jsonText(item, "id") : singerId},
            {"name", item.value(QLatin1String("title")).toString()},
            {"singerMid", jsonText(item, "singerMid")},
            {"artworkUrl", jsonText(item, "coverUrl").isEmpty() ? jsonText(item, "cover") : jsonText(item, "coverUrl")},
            {"resourceId", jsonText(item, "resourceId")}};
}

int SearchHandOverPolicy::qqQueueIndex(const QList<QJsonObject>& items, const QJsonObject& item) {
    const int same = int(items.indexOf(item));
    if (same >= 0) return same;
    const QString identity = qqIdentity(item);
    for (int i = 0; i < items.size(); ++i)
        if (qqIdentity(items.at(i)) == identity) return i;
    return -1;
}

bool SearchHandOverPolicy::appleReplyConfirmed(const QJsonObject& reply) {
    const QJsonValue code = reply.value(QLatin1String("code"));
    if (code.isDouble() && (code.toDouble() == 1 || code.toDouble() == 200)) return true;
    return reply.value(QLatin1String("success")).toBool(false);
}

bool SearchHandOverPolicy::qqReplyOk(const QJsonObject& reply) {
    const QJsonValue code = reply.value(QLatin1String("code"));
    const QString text = code.isDouble() ? QString::number(code.toDouble()) : code.toVariant().toString();
    return text == u"200";
}

QString SearchHandOverPolicy::replyForLog(const QJsonObject& reply) {
    const QString text = LogRedactor::redactSensitiveJson(reply);
    return text.size() <= kLoggedReplyChars ? text : text.left(kLoggedReplyChars) + QStringLiteral("…");
}

std::optional<SearchHandOverPolicy::PlayNextRequest> SearchHandOverPolicy::playNextRequest(SearchMusicSource source,
                                                                                         const MusicModel& hit) {
    QString id;
    switch (source) {
    case SearchMusicSource::AppleMusic: id = appleSongId(hit); break;
    case SearchMusicSource::Netease: id = neteaseSongId(hit); break;
    case SearchMusicSource::Kugou: id = kugouSongId(hit); break;
    default: return std::nullopt;
    }
    if (id.isEmpty()) return std::nullopt;
    return PlayNextRequest{SearchHitRules::playSourceValue(source),
                           SearchHitRules::playItem(hit, id, {{QStringLiteral("songId"), id}})};
}

SearchHandOverPolicy::PlayNextRequest SearchHandOverPolicy::qqPlayNextRequest(const QJsonObject& item) {
    const QString songId = jsonText(item, "songId");
    const QString artist = jsonText(item, "artist");
    QJsonObject out{{"id", songId.isEmpty() ? jsonText(item, "songMid") : songId},
                    {"title", item.value(QLatin1String("title")).toString()},
                    {"artist", artist.isEmpty() ? item.value(QLatin1String("subtitle")).toString() : artist}};
    if (const QString album = jsonText(item, "album"); !album.isEmpty()) out.insert("album", album);
    for (const char* key : {"coverUrl", "cover", "albumCover"})
        if (const QString cover = jsonText(item, key); !cover.isEmpty()) {
            out.insert("coverArt", cover);
            break;
        }
    out.insert("sourceMetadata", item);
    return {SearchHitRules::playSourceValue(SearchMusicSource::QqMusic), out};
}

std::pair<QString, QString> SearchHandOverPolicy::playNextFeedback(const SearchPlayResult& result) {
    if (result.accepted) return {QStringLiteral("playNextSuccess"), QString()};
    // A refusal without words says no more than "unsupported" does.
    if (result.isUnsupported() || result.message.trimmed().isEmpty()) return {QStringLiteral("playNextFailed"), QString()};
    return {QString(), result.message};
}

QString SearchHandOverPolicy::displayAlbum(const MusicModel& hit) { return orElse(hit.album, kUnknownAlbum); }
QString SearchHandOverPolicy::displayArtist(const MusicModel& hit) { return orElse(hit.artist, kUnknownArtist); }

namespace {
NetEaseQueueCard neteaseCard(const QJsonObject& record, const QString& kind) {
    return NetEaseQueueCard{.id = jsonText(record, "id"),
                            .title = jsonText(record, "title"),
                            .subtitle = jsonText(record, "subtitle"),
                            .coverUrl = jsonText(record, "coverUrl"),
                            .kind = kind};
}
}  // namespace

std::optional<NetEaseQueueCard> SearchHandOverPolicy::neteaseAlbumOf(const MusicModel& hit,
                                                                    const QList<QJsonObject>& albums) {
    const QString name = displayAlbum(hit);
    for (const QJsonObject& album : albums)
        if (jsonText(album, "title") == name) return neteaseCard(album, QStringLiteral("album"));
    return std::nullopt;
}

std::optional<NetEaseQueueCard> SearchHandOverPolicy::neteaseArtistOf(const MusicModel& hit,
                                                                     const QList<QJsonObject>& artists) {
    const QString name = displayArtist(hit);
    if (name.isEmpty()) return std::nullopt;
    for (const QJsonObject& artist : artists)
        if (jsonText(artist, "title") == name) return neteaseCard(artist, QStringLiteral("artist"));
    return NetEaseQueueCard{.id = name, .title = name, .kind = QStringLiteral("artist")};
}

QList<QJsonObject> SearchHandOverPolicy::kugouNamed(const QList<QJsonObject>& records, const char* field,
                                                    const QString& name) {
    QList<QJsonObject> out;
    for (const QJsonObject& record : records)
        if (jsonText(record, field) == name.trimmed()) out.append(record);
    return out;
}

namespace {
std::optional<QJsonObject> titled(const QList<QJsonObject>& records, const QString& name) {
    for (const QJsonObject& record : records)
        if (record.value(QLatin1String("title")).toString().trimmed() == name) return record;
    return std::nullopt;
}
}  // namespace

std::optional<QJsonObject> SearchHandOverPolicy::appleAlbumOf(const MusicModel& hit, const QList<QJsonObject>& albums) {
    const QString name = displayAlbum(hit).trimmed();
    if (auto found = titled(albums, name)) return found;
    const QString url = hit.platformUrl.trimmed();
    const QString id = AppleSongSheetEntries::extractAlbumId(url);
    if (id.isEmpty()) return std::nullopt;
    return QJsonObject{{"id", id},
                       {"type", "albums"},
                       {"title", name.isEmpty() ? hit.displayTitle() : name},
                       {"subtitle", displayArtist(hit)},
                       {"artworkUrl", hit.coverArt.value_or(QString())},
                       {"url", url},
                       {"kindLabel", QStringLiteral("专辑")}};
}

std::optional<QJsonObject> SearchHandOverPolicy::appleArtistOf(const MusicModel& hit, const QList<QJsonObject>& artists) {
    const QString name = displayArtist(hit).trimmed();
    if (name.isEmpty()) return std::nullopt;
    if (auto found = titled(artists, name)) return found;
    // The catalogue's English "Artist": the service's pages show it through the catalogue's text lookup.
    return QJsonObject{{"id", AppleSongSheetEntries::artistId(name, appleSongId(hit))},
                       {"type", "artists"},
                       {"title", name},
                       {"subtitle", QStringLiteral("Artist")},
                       {"artworkUrl", hit.coverArt.value_or(QString())},
                       {"url", hit.platformUrl.trimmed()},
                       {"kindLabel", QStringLiteral("Artist")}};
}
