#include "data/services/device_api/lyrics_records.h"
#include "data/services/device_api/feature_reply_values.h"
#include "core/json/json_reader.h"

#include <QJsonArray>
#include <QStringList>

namespace V = FeatureReplyValues;

namespace {
// The first key's value, else the second's; absent and null both count as missing.
QJsonValue candidateValueOf(const QJsonObject& map, const char* first, const char* second = nullptr) {
    const QJsonValue a = map.value(QLatin1String(first));
    if (!a.isUndefined() && !a.isNull()) return a;
    return second ? map.value(QLatin1String(second)) : QJsonValue();
}

bool missing(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

QString candidateTextOf(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble() || value.isBool()) return value.toVariant().toString();
    return {};
}

QString candidateTextOf(const QJsonObject& map, const char* first, const char* second = nullptr) {
    return candidateTextOf(candidateValueOf(map, first, second));
}

std::optional<bool> lyricSetting(const QJsonObject& o, const char* camel, const char* snake) {
    const QJsonValue value = V::setting(o, QString::fromLatin1(camel), QString::fromLatin1(snake));
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return V::flag(value);
}
}  // namespace

LyricSettingsReply LyricSettingsReply::fromJson(const QJsonObject& reply) {
    // Players answer the map at top level or wrapped in "data"; a key at top level wins.
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const auto read = [&](const char* camel, const char* snake) {
        const std::optional<bool> top = lyricSetting(reply, camel, snake);
        return top ? top : lyricSetting(data, camel, snake);
    };
    LyricSettingsReply s{read("localEnabled", "local_enabled"), read("networkEnabled", "network_enabled"),
                         read("aiEnabled", "ai_enabled"), read("aiDisableAutoScroll", "ai_disable_auto_scroll"),
                         std::nullopt};
    const auto searchAi = [](const QJsonObject& o) -> std::optional<bool> {
        const QJsonValue ai = o.contains(QStringLiteral("aiEnabled")) ? o.value(QStringLiteral("aiEnabled"))
                                                                      : o.value(QStringLiteral("ai_enabled"));
        if (ai.isNull() || ai.isUndefined()) return std::nullopt;
        return V::flag(ai);
    };
    const bool topSaysAi = reply.contains(QStringLiteral("aiEnabled")) || reply.contains(QStringLiteral("ai_enabled"));
    s.searchAiEnabled = searchAi(topSaysAi ? reply : data);
    return s;
}

LyricsAck LyricsAck::fromJson(const QJsonObject& o) {
    LyricsAck a;
    a.code = V::code(o.value(QStringLiteral("code")));
    if (o.contains(QStringLiteral("cleared"))) a.cleared = V::flag(o.value(QStringLiteral("cleared")));
    a.message = o.value(QStringLiteral("message")).toString();
    if (a.message.isEmpty()) a.message = o.value(QStringLiteral("msg")).toString();
    return a;
}

LyricsReply LyricsReply::fromJson(const QJsonObject& o) {
    LyricsReply r;
    r.lyrics = JsonReader::text(o.value(QStringLiteral("lyrics")));
    r.hasData = o.value(QStringLiteral("hasData")) == QJsonValue(true);
    r.status = JsonReader::text(o.value(QStringLiteral("status"))).trimmed().toLower();
    r.code = JsonReader::integer(o.value(QStringLiteral("code")));
    const QJsonValue source = o.value(QStringLiteral("fetchSource"));
    if (!missing(source)) r.fetchSource = JsonReader::text(source);
    return r;
}

bool LyricCandidate::isAi() const {
    return isAiGenerated || lyricType.toLower() == u"ai" || sourceType.toLower() == u"ai" ||
           sourceLabel.toLower().contains(QStringLiteral("ai"));
}

LyricCandidate::Tag LyricCandidate::tag() const {
    if (!sourceLabel.isEmpty()) return Tag::label;
    if (lyricType == u"synced") return Tag::synced;
    if (lyricType == u"static") return Tag::statik;
    if (lyricType == u"ai") return Tag::ai;
    return Tag::candidate;
}

LyricCandidate::Description LyricCandidate::descriptionKind() const {
    if (!description.isEmpty()) return Description::own;
    if (isAiGenerated) return Description::aiGenerated;
    if (!candidateId.isEmpty()) return Description::candidateId;
    return Description::fallback;
}

LyricCandidate LyricCandidate::withFallbacks(const QString& typedTitle, const QString& fallbackArtist) const {
    LyricCandidate c = *this;
    if (c.titleMissing) c.title = typedTitle;
    if (c.artistMissing) c.artist = fallbackArtist;
    c.titleMissing = c.artistMissing = false;
    return c;
}

QString LyricCandidate::normalizeLyricsText(const QJsonValue& value) {
    if (missing(value)) return {};
    if (value.isString()) return value.toString().trimmed();
    if (value.isArray()) {
        QStringList parts;
        for (const QJsonValue& item : value.toArray())
            if (const QString t = normalizeLyricsText(item); !t.isEmpty()) parts << t;
        return parts.join(u'\n').trimmed();
    }
    if (value.isObject()) {
        const QJsonObject map = value.toObject();
        for (const char* key : {"lyrics", "lrcText", "lrc_text", "content", "text"})
            if (const QString t = normalizeLyricsText(map.value(QLatin1String(key))); !t.isEmpty()) return t;
        return {};
    }
    return value.toVariant().toString().trimmed();
}

LyricCandidate LyricCandidate::from(const QJsonObject& map, const QString& fallbackArtist) {
    LyricCandidate c;
    c.title = candidateTextOf(map, "title", "name");
    c.artistMissing = missing(candidateValueOf(map, "artist"));
    c.artist = c.artistMissing ? fallbackArtist : candidateTextOf(map, "artist");
    c.candidateId = candidateTextOf(map, "candidateId", "candidate_id");
    c.sourceType = candidateTextOf(map, "sourceType", "source_type");
    c.sourceLabel = candidateTextOf(map, "sourceLabel", "source_label");
    c.lyricType = candidateTextOf(map, "lyricType", "lyric_type");
    c.description = candidateTextOf(map, "description", "album");
    c.isSynced = V::flag(candidateValueOf(map, "isSynced", "is_synced"));
    c.isAiGenerated = V::flag(candidateValueOf(map, "isAiGenerated", "is_ai_generated"));
    QJsonValue lrc = candidateValueOf(map, "lrcText", "lrc_text");
    if (missing(lrc)) lrc = map.value(QStringLiteral("lyrics"));
    c.lrcText = normalizeLyricsText(lrc);
    c.album = candidateTextOf(map, "album");
    return c;
}

QString LyricCandidate::aiAnswerText(const QJsonObject& reply) {
    QJsonValue lrc = candidateValueOf(reply, "lyrics");
    if (missing(lrc)) lrc = candidateValueOf(reply, "lrcText", "lrc_text");
    return normalizeLyricsText(lrc);
}

std::optional<LyricCandidate> LyricCandidate::fromAiAnswer(const QJsonObject& reply, const QString& typedTitle,
                                                          const QString& artist) {
    const QString text = aiAnswerText(reply);
    if (text.isEmpty()) return std::nullopt;
    const auto textOr = [&](const char* first, const char* second, const QString& fallback) {
        const QJsonValue v = candidateValueOf(reply, first, second);
        return missing(v) ? fallback : candidateTextOf(v);
    };
    LyricCandidate c;
    c.titleMissing = missing(candidateValueOf(reply, "title"));
    c.artistMissing = missing(candidateValueOf(reply, "artist"));
    c.title = textOr("title", nullptr, typedTitle);
    c.artist = textOr("artist", nullptr, artist);
    c.candidateId = textOr("candidateId", "candidate_id", {});
    c.sourceType = textOr("sourceType", "source_type", QStringLiteral("ai"));
    c.sourceLabel = textOr("sourceLabel", "source_label", QStringLiteral("AI"));
    c.lyricType = textOr("lyricType", "lyric_type",
                         c.sourceType.toLower() == u"ai" ? QStringLiteral("ai") : QStringLiteral("synced"));
    c.description = textOr("description", nullptr, {});
    c.isSynced = c.lyricType.toLower() == u"synced";
    c.isAiGenerated = reply.value(QStringLiteral("isAiGenerated")) == QJsonValue(true) ||
                      reply.value(QStringLiteral("is_ai_generated")) == QJsonValue(true) ||
                      c.sourceType.toLower() == u"ai" || c.lyricType.toLower() == u"ai";
    c.lrcText = text;
    c.album = textOr("album", nullptr, {});
    return c;
}

QList<LyricCandidate> LyricCandidate::listFrom(const std::optional<QJsonObject>& reply, const QString& fallbackArtist) {
    return reply ? LyricCandidateList::fromJson(*reply).withArtist(fallbackArtist) : QList<LyricCandidate>();
}

LyricCandidateList LyricCandidateList::fromJson(const QJsonObject& o) {
    const std::optional<int> code = V::code(o.value(QStringLiteral("code")));
    if (code && *code != 0) return {};
    LyricCandidateList list;
    for (const QJsonValue& item : o.value(QStringLiteral("candidates")).toArray())
        if (item.isObject()) list.candidates << LyricCandidate::from(item.toObject(), {});
    return list;
}

QList<LyricCandidate> LyricCandidateList::withArtist(const QString& fallbackArtist) const {
    QList<LyricCandidate> out;
    for (const LyricCandidate& c : candidates) out << c.withFallbacks(c.title, fallbackArtist);
    return out;
}

LyricAiAnswer LyricAiAnswer::fromJson(const QJsonObject& o) {
    LyricAiAnswer answer{LyricCandidateList::fromJson(o), std::nullopt};
    if (answer.list.candidates.isEmpty()) answer.single = LyricCandidate::fromAiAnswer(o, {}, {});
    return answer;
}

QList<LyricCandidate> LyricAiAnswer::candidatesFor(const QString& typedTitle, const QString& artist) const {
    QList<LyricCandidate> found = list.withArtist(artist);
    if (found.isEmpty() && single) found << single->withFallbacks(typedTitle, artist);
    return found;
}

LyricSearchSeed LyricSearchSeed::fromJson(const QJsonObject& o) {
    LyricSearchSeed seed;
    const QJsonValue title = o.value(QStringLiteral("title"));
    if (!missing(title)) seed.title = candidateTextOf(title);
    seed.artist = candidateTextOf(o.value(QStringLiteral("artist")));
    seed.supportsSyncSongInfo = o.value(QStringLiteral("supportsSyncSongInfo")) == QJsonValue(true);
    return seed;
}

LyricApplyReply LyricApplyReply::fromJson(const QJsonObject& o) {
    return {V::flag(o.value(QStringLiteral("applied"))), candidateTextOf(o, "message", "msg").trimmed()};
}

LyricDeepSearchReply LyricDeepSearchReply::fromJson(const QJsonObject& o) {
    LyricDeepSearchReply r;
    r.code = V::code(o.value(QStringLiteral("code")));
    r.message = V::setting(o, QStringLiteral("message"), QStringLiteral("msg")).toString().trimmed();
    r.lyricsText = LyricCandidate::aiAnswerText(o);
    r.fetchSource = o.value(QStringLiteral("fetchSource")).toVariant().toString();
    return r;
}
