#include "features/apple_music/data/apple_music_records.h"
#include "core/json/json_reader.h"
#include <QSet>

namespace AppleMusicRecordReader {
QString safeString(const QJsonValue& v) { return JsonReader::textForm(v).value_or(QString()); }

std::optional<bool> safeBool(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    const QString t = safeString(v).trimmed().toLower();
    if (t == u"true" || t == u"1" || t == u"yes") return true;
    if (t == u"false" || t == u"0" || t == u"no") return false;
    return std::nullopt;
}

qint64 parseDurationMs(const QJsonValue& v) {
    if (v.isDouble()) {
        const qint64 n = qint64(v.toDouble());
        return n > 0 ? n : 0;
    }
    bool ok = false;
    const qint64 n = safeString(v).toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

QString durationText(const QJsonValue& v) {
    const qint64 ms = parseDurationMs(v);
    if (ms < 1) return QStringLiteral("--:--");
    return QStringLiteral("%1:%2").arg(ms / 60'000).arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'));
}

QString artworkUrl(const QJsonValue& artwork, int size) {
    const QJsonObject o = artwork.toObject();
    const QString url = safeString(o.value(u"url"));
    if (o.isEmpty() || url.isEmpty()) return {};
    QString out = url;
    const QString side = QString::number(size);
    return out.replace(u"{w}"_qs, side).replace(u"{h}"_qs, side).replace(u"{f}"_qs, u"jpg"_qs);
}

QString playableSongId(const QJsonObject& playParams, const QString& id, const QString& type) {
    if (!type.toLower().contains(u"song")) return {};
    for (const char* key : {"catalogId", "globalId"}) {
        const QString v = safeString(playParams.value(QLatin1String(key))).trimmed();
        if (!v.isEmpty()) return v;
    }
    const QString paramsId = safeString(playParams.value(u"id")).trimmed();
    if (!paramsId.isEmpty() && safeString(playParams.value(u"kind")).toLower().contains(u"song")) return paramsId;
    return id.trimmed();
}
}  // namespace AppleMusicRecordReader

namespace {
using namespace AppleMusicRecordReader;

QString amFirstNonEmpty(const QJsonObject& o, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QString v = safeString(o.value(QLatin1String(key)));
        if (!v.isEmpty()) return v;
    }
    return {};
}

QString amPickSubtitle(const QJsonObject& a) {
    QString s = amFirstNonEmpty(a, {"artistName", "curatorName", "albumName"});
    if (s.isEmpty()) s = safeString(a.value(u"shortDescription").toObject().value(u"standard"));
    if (s.isEmpty()) s = safeString(a.value(u"description").toObject().value(u"standard"));
    if (s.isEmpty() && a.value(u"description").isString()) s = a.value(u"description").toString();
    return s;
}

QString amTypeLabel(const QString& type) {
    if (type == u"songs") return QStringLiteral("单曲");
    if (type == u"albums") return QStringLiteral("专辑");
    if (type == u"playlists") return QStringLiteral("歌单");
    if (type == u"artists") return QStringLiteral("艺人");
    return {};
}

QString amResolved(const QString& playable, const QString& id) {
    return playable.trimmed().isEmpty() ? id.trimmed() : playable.trimmed();
}

template <class T>
QList<T> amListOf(const QJsonValue& list) {
    QList<T> out;
    for (const QJsonValue& element : list.toArray()) {
        const QJsonObject o = element.toObject();
        if (!o.isEmpty()) out.append(T::fromApi(o));
    }
    return out;
}
}  // namespace

QString AppleMusicItem::resolvedSongId() const { return amResolved(playableSongId, id); }

QString AppleMusicItem::dedupKey() const {
    const QString key = id.trimmed();
    return key.isEmpty() ? type + u'_' + title + u'_' + subtitle : key;
}

AppleMusicItem AppleMusicItem::fromApi(const QJsonObject& resource) {
    const QJsonObject attributes = resource.value(u"attributes").toObject();
    const QJsonObject playParams = attributes.value(u"playParams").toObject();
    AppleMusicItem item;
    item.type = safeString(resource.value(u"type"));
    if (item.type.isEmpty()) item.type = QStringLiteral("unknown");
    const bool isSong = item.type.toLower().contains(u"song");
    item.id = safeString(resource.value(u"id"));
    item.title = amFirstNonEmpty(attributes, {"name", "title", "playlistName"});
    if (item.title.isEmpty()) item.title = QStringLiteral("未知标题");
    item.subtitle = amPickSubtitle(attributes);
    item.artworkUrl = AppleMusicRecordReader::artworkUrl(attributes.value(u"artwork"), 360);
    item.url = safeString(attributes.value(u"url"));
    item.releaseDate = safeString(attributes.value(u"releaseDate"));
    item.typeLabel = amTypeLabel(item.type);
    item.playableSongId = AppleMusicRecordReader::playableSongId(playParams, item.id, item.type);
    item.playabilityKnown = isSong;
    item.hasPlayParameters = isSong && !playParams.isEmpty();
    item.isPlayable = safeBool(attributes.value(u"isPlayable")).value_or(true);
    item.canEdit = safeBool(attributes.value(u"canEdit"));
    return item;
}

QList<AppleMusicItem> AppleMusicItem::fromApiList(const QJsonValue& list) { return amListOf<AppleMusicItem>(list); }

QJsonObject AppleMusicItem::toJson() const {
    return {{"id", id},
            {"type", type},
            {"title", title},
            {"subtitle", subtitle},
            {"artworkUrl", artworkUrl},
            {"url", url},
            {"typeLabel", typeLabel},
            {"releaseDate", releaseDate},
            {"playableSongId", playableSongId},
            {"sourceStorefront", sourceStorefront},
            {"playabilityKnown", playabilityKnown},
            {"hasPlayParameters", hasPlayParameters},
            {"isPlayable", isPlayable}};
}

AppleMusicItem AppleMusicItem::fromJson(const QJsonObject& o) {
    const auto text = [&o](const char* key) { return safeString(o.value(QLatin1String(key))); };
    AppleMusicItem item;
    item.id = text("id");
    item.type = text("type");
    if (item.type.isEmpty()) item.type = QStringLiteral("unknown");
    item.title = text("title");
    item.subtitle = text("subtitle");
    item.artworkUrl = text("artworkUrl");
    item.url = text("url");
    item.typeLabel = text("typeLabel");
    if (item.typeLabel.isEmpty()) item.typeLabel = text("kindLabel");
    item.releaseDate = text("releaseDate");
    item.playableSongId = text("playableSongId");
    item.sourceStorefront = text("sourceStorefront");
    item.playabilityKnown = o.value(u"playabilityKnown").toBool();
    item.hasPlayParameters = o.value(u"hasPlayParameters").toBool();
    item.isPlayable = o.value(u"isPlayable").toBool(true);
    return item;
}

QString AppleMusicTrackItem::resolvedSongId() const { return amResolved(playableSongId, id); }

AppleMusicTrackItem AppleMusicTrackItem::fromApi(const QJsonObject& resource) {
    const QJsonObject attributes = resource.value(u"attributes").toObject();
    const QJsonObject playParams = attributes.value(u"playParams").toObject();
    AppleMusicTrackItem track;
    track.id = safeString(resource.value(u"id"));
    track.type = safeString(resource.value(u"type"));
    const bool isSong = track.type.toLower().contains(u"song");
    track.title = amFirstNonEmpty(attributes, {"name", "title"});
    if (track.title.isEmpty()) track.title = QStringLiteral("未知曲目");
    track.subtitle = amFirstNonEmpty(attributes, {"artistName", "albumName"});
    track.artistName = safeString(attributes.value(u"artistName"));
    track.albumName = safeString(attributes.value(u"albumName"));
    track.artworkUrl = AppleMusicRecordReader::artworkUrl(attributes.value(u"artwork"), 200);
    track.targetUrl = safeString(attributes.value(u"url"));
    track.durationMs = parseDurationMs(attributes.value(u"durationInMillis"));
    track.durationText = AppleMusicRecordReader::durationText(attributes.value(u"durationInMillis"));
    track.playableSongId = AppleMusicRecordReader::playableSongId(playParams, track.id, track.type);
    track.playabilityKnown = isSong;
    track.hasPlayParameters = isSong && !playParams.isEmpty();
    track.isPlayable = safeBool(attributes.value(u"isPlayable")).value_or(true);
    return track;
}

QList<AppleMusicTrackItem> AppleMusicTrackItem::fromApiList(const QJsonValue& list) {
    return amListOf<AppleMusicTrackItem>(list);
}
