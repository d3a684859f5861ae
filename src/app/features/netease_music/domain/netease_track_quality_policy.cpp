/*
 * Reduces a song record's scattered quality fields to one level and a Dolby flag. resolve gathers
 * every hint as lower-case text, matches ordinary level words first, then falls back to the
 * bitrate, and only then to the vivid, dolby and sky words. The other methods translate a level to
 * and from its card name, and to the word the badge rules understand.
 */
#include "features/netease_music/domain/netease_track_quality_policy.h"
#include "core/json/json_reader.h"
#include <QJsonArray>
#include <QStringList>
#include <utility>

namespace {
using TrackLevel = NetEaseTrackQualityLevel;

QString trackQualityText(const QJsonValue& v) { return JsonReader::textForm(v).value_or(QString()).trimmed(); }

// A list gives each element's text; any other value its own text.
void trackQualityValues(QStringList& out, const QJsonValue& v) {
    if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            if (const QString t = trackQualityText(e); !t.isEmpty()) out.append(t);
        return;
    }
    if (const QString t = trackQualityText(v); !t.isEmpty()) out.append(t);
}

// Only the key's presence counts: an empty object under it still passes, while a null does not.
bool trackQualityPresent(const QJsonObject& record, const char* key) {
    const QJsonValue v = record.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

// A substring test, so the keyword "dolby" is also found in "dolby atmos".
bool trackQualityContains(const QStringList& candidates, const char* keyword) {
    for (const QString& c : candidates)
        if (c.contains(QLatin1String(keyword))) return true;
    return false;
}

// The table's order decides, not the candidates'.
std::optional<TrackLevel> trackQualityFirstMatched(const QStringList& candidates,
                                  std::initializer_list<std::pair<const char*, TrackLevel>> rows) {
    for (const auto& [keyword, level] : rows)
        if (trackQualityContains(candidates, keyword)) return level;
    return std::nullopt;
}

// Kilobits per second; a value of 10000 or more came in bits per second.
qint64 trackQualityBitrate(const QJsonValue& v) {
    qint64 rate = 0;
    if (v.isDouble()) rate = qint64(v.toDouble());
    else if (v.isString()) rate = v.toString().trimmed().toLongLong();
    // For example 320000 becomes 320, which is level high, and 1411000 becomes 1411, which is
    // lossless.
    if (rate >= 10000) rate /= 1000;
    return rate > 0 ? rate : 0;
}

// The thresholds run from high to low, so the first one reached is the best level; a rate under
// 128, including the 0 for a missing value, gives none.
std::optional<TrackLevel> trackQualityBitrateLevel(qint64 kbps) {
    if (kbps >= 1999) return TrackLevel::hires;
    if (kbps >= 999) return TrackLevel::lossless;
    if (kbps >= 320) return TrackLevel::high;
    if (kbps >= 128) return TrackLevel::standard;
    return std::nullopt;
}

// Order must equal the enum's: name() indexes this table by level and fromName() turns an index
// back into a level.
constexpr const char* kTrackQualityNames[] = {"master", "hifi", "hires", "lossless", "high", "standard", "vivid", "dolby", "sky"};
}  // namespace

NetEaseTrackQualityInfo NetEaseTrackQualityPolicy::resolve(const QJsonObject& record) {
    QStringList texts;
    for (const char* key : {"maxBrLevel", "plLevel", "dlLevel"})
        texts.append(trackQualityText(record.value(QLatin1String(key))));
    if (trackQualityPresent(record, "hr")) texts.append(QStringLiteral("hires"));
    if (trackQualityPresent(record, "sq")) texts.append(QStringLiteral("lossless"));
    // Adds "exhigh" because the table below has no plain "high" keyword; that word maps to
    // TrackLevel::high.
    if (trackQualityPresent(record, "h")) texts.append(QStringLiteral("exhigh"));
    trackQualityValues(texts, record.value(u"songTag"));
    trackQualityValues(texts, record.value(u"qualities"));
    QStringList candidates;
    for (const QString& t : std::as_const(texts))
        if (const QString c = t.trimmed().toLower(); !c.isEmpty()) candidates.append(c);

    NetEaseTrackQualityInfo info;
    info.hasDolby = trackQualityContains(candidates, "dolby");
    // Best level first: a record whose maxBrLevel is "standard" but which has an "sq" entry
    // resolves to lossless. Both "hires" and "hi-res" are listed since hyphens are not stripped
    // here.
    info.level = trackQualityFirstMatched(candidates, {{"jymaster", TrackLevel::master},
                                           {"jyeffect", TrackLevel::hifi},
                                           {"hires", TrackLevel::hires},
                                           {"hi-res", TrackLevel::hires},
                                           {"lossless", TrackLevel::lossless},
                                           {"exhigh", TrackLevel::high},
                                           {"standard", TrackLevel::standard}});
    if (!info.level) info.level = trackQualityBitrateLevel(trackQualityBitrate(record.value(u"songMaxBr")));
    // These words name a level only if nothing above did. A song tagged Dolby with a songMaxBr of
    // 320000 gets level high with hasDolby set; without a usable bitrate its level is dolby.
    if (!info.level)
        info.level = trackQualityFirstMatched(candidates, {{"vivid", TrackLevel::vivid}, {"dolby", TrackLevel::dolby}, {"sky", TrackLevel::sky}});
    return info;
}

QString NetEaseTrackQualityPolicy::name(NetEaseTrackQualityLevel level) {
    return QString::fromLatin1(kTrackQualityNames[int(level)]);
}

std::optional<NetEaseTrackQualityLevel> NetEaseTrackQualityPolicy::fromName(const QString& name) {
    // An exact, case-sensitive match on card names; a service word such as "jymaster" is not one
    // and gives nullopt.
    for (int i = 0; i < int(std::size(kTrackQualityNames)); ++i)
        if (name == QLatin1String(kTrackQualityNames[i])) return NetEaseTrackQualityLevel(i);
    return std::nullopt;
}

QString NetEaseTrackQualityPolicy::badgeWord(NetEaseTrackQualityLevel level) {
    switch (level) {
    case TrackLevel::master: return QStringLiteral("jymaster");
    case TrackLevel::hifi: return QStringLiteral("jyeffect");
    case TrackLevel::high: return QStringLiteral("exhigh");
    // The remaining names go out unchanged; "vivid" is among them and has no badge rule.
    default: return name(level);
    }
}
