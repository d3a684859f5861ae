#include "features/qq_music/application/qq_music_search_hand_over_rules.h"
#include "features/qq_music/domain/qq_music_track_identity.h"
#include <optional>

namespace {
QString qqItemText(const QJsonObject& item, const char* key) {
    return item.value(QLatin1String(key)).toVariant().toString().trimmed();
}
}  // namespace

QString QqMusicSearchHandOverRules::identity(const QJsonObject& item) {
    if (qqItemText(item, "resourceType").compare(u"song", Qt::CaseInsensitive) == 0) {
        const auto songId = qqItemText(item, "songId"), songMid = qqItemText(item, "songMid");
        const auto identity = QqMusicTrackIdentity::buildSongIdentity(
            songId.isEmpty() ? std::nullopt : std::optional(songId), songMid.isEmpty() ? std::nullopt : std::optional(songMid));
        if (identity && !identity->isEmpty()) return *identity;
    }
    for (const char* key : {"resourceId", "songId", "albumId", "singerId", "songMid", "albumMid", "singerMid", "id"}) {
        const QString value = qqItemText(item, key);
        if (!value.isEmpty()) return value;
    }
    const QString artist = qqItemText(item, "artist");
    return qqItemText(item, "resourceType") + u':' + qqItemText(item, "title") + u':' +
           (artist.isEmpty() ? qqItemText(item, "subtitle") : artist);
}

bool QqMusicSearchHandOverRules::playable(const QJsonObject& item) {
    return item.value(QLatin1String("isPlayable")).toBool(true);
}

QString QqMusicSearchHandOverRules::rowState(const QString& serviceState, bool pending) {
    if (serviceState == u"playing" || serviceState == u"paused") return serviceState;
    if (serviceState == u"preparing" || pending) return QStringLiteral("preparing");
    return QStringLiteral("idle");
}

QJsonObject QqMusicSearchHandOverRules::artistOf(const QJsonObject& item) {
    const QString singerId = qqItemText(item, "singerId");
    return {{"id", singerId.isEmpty() ? qqItemText(item, "id") : singerId},
            {"name", item.value(QLatin1String("title")).toString()},
            {"singerMid", qqItemText(item, "singerMid")},
            {"artworkUrl", qqItemText(item, "coverUrl").isEmpty() ? qqItemText(item, "cover") : qqItemText(item, "coverUrl")},
            {"resourceId", qqItemText(item, "resourceId")}};
}

int QqMusicSearchHandOverRules::queueIndex(const QList<QJsonObject>& items, const QJsonObject& item) {
    const int same = int(items.indexOf(item));
    if (same >= 0) return same;
    const QString wanted = identity(item);
    for (int i = 0; i < items.size(); ++i)
        if (identity(items.at(i)) == wanted) return i;
    return -1;
}

bool QqMusicSearchHandOverRules::replyOk(const QJsonObject& reply) {
    const QJsonValue code = reply.value(QLatin1String("code"));
    const QString text = code.isDouble() ? QString::number(code.toDouble()) : code.toVariant().toString();
    return text == u"200";
}

std::pair<QString, QJsonObject> QqMusicSearchHandOverRules::playNextRequest(const QJsonObject& item) {
    const QString songId = qqItemText(item, "songId");
    const QString artist = qqItemText(item, "artist");
    QJsonObject out{{"id", songId.isEmpty() ? qqItemText(item, "songMid") : songId},
                    {"title", item.value(QLatin1String("title")).toString()},
                    {"artist", artist.isEmpty() ? item.value(QLatin1String("subtitle")).toString() : artist}};
    if (const QString album = qqItemText(item, "album"); !album.isEmpty()) out.insert("album", album);
    for (const char* key : {"coverUrl", "cover", "albumCover"})
        if (const QString cover = qqItemText(item, key); !cover.isEmpty()) {
            out.insert("coverArt", cover);
            break;
        }
    out.insert("sourceMetadata", item);
    return {QStringLiteral("qq_music"), out};
}
