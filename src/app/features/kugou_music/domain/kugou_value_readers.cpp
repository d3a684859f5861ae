/*
 * Reads loosely typed JSON, where a field may go by several keys and a number may arrive as text.
 * firstValue picks the value, the as-functions coerce it and fall back to an empty or zero result
 * instead of failing, and the read-functions join the two steps. On top of these sit the search
 * for nested lists, the totals of result pages, image links and the choice of a quality label. No
 * state is kept between calls.
 */
#include "features/kugou_music/domain/kugou_value_readers.h"
#include <QJsonDocument>
#include <QRegularExpression>

QString KugouValueReaders::asString(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null: return {};
    case QJsonValue::String: return v.toString().trimmed();
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // JSON numbers are doubles, and QString::number would print 123456789.0 as "1.23457e+08".
        // Going through qint64 keeps whole numbers, such as ids, digit for digit.
        if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
        return QString::number(d);
    }
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    default: return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
}

// A JSON number loses its fraction, 3.9 giving 3, but text has to be a whole integer: "12" gives
// 12 while "3.9" and "true" give 0.
qint64 KugouValueReaders::asInt(const QJsonValue& v) {
    if (v.isDouble()) return static_cast<qint64>(v.toDouble());
    bool ok = false;
    const qint64 n = asString(v).toLongLong(&ok);
    return ok ? n : 0;
}

// Numbers and text differ: a number other than 0 is true, yet of the texts just "1", "true" and
// "yes" are, so "2" is false.
bool KugouValueReaders::asBool(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    const QString t = asString(v).toLower();
    return t == u"1" || t == u"true" || t == u"yes";
}

QJsonObject KugouValueReaders::asMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject{}; }

// The result is as long as the array, as an element that is no object becomes an empty map.
// Callers have to skip those themselves.
QList<QJsonObject> KugouValueReaders::asListOfMaps(const QJsonValue& v) {
    QList<QJsonObject> out;
    if (!v.isArray()) return out;
    for (const QJsonValue& e : v.toArray()) out.append(asMap(e));
    return out;
}

namespace {
// Peels matching quotes layer by layer. The size check keeps a lone quote, which is its own front
// and back, from being cut.
QString trimQualityListItem(QString t) {
    t = t.trimmed();
    while (t.size() >= 2 && (t.front() == u'\'' || t.front() == u'"') && t.back() == t.front()) t = t.mid(1, t.size() - 2).trimmed();
    return t;
}
}  // namespace

// Elements of a real array are taken whole; just a text value is split at separators.
QStringList KugouValueReaders::asFlexibleStringList(const QJsonValue& v) {
    QStringList out;
    if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            if (const QString s = asString(e); !s.isEmpty()) out.append(s);
        return out;
    }
    QString text = asString(v);
    if (text.isEmpty()) return out;
    // Handles a list sent as text: ["flac", "hq"] loses its brackets, is split at the comma and
    // has its quotes trimmed, giving flac and hq.
    if (text.startsWith(u'[') && text.endsWith(u']')) text = text.mid(1, text.size() - 2);
    static const QRegularExpression separators(QStringLiteral("[,，、;/|]+"));
    for (const QString& piece : text.split(separators))
        if (const QString item = trimQualityListItem(piece); !item.isEmpty()) out.append(item);
    return out;
}

// Key order is priority. Null values are passed over, but an empty string, 0 or false counts as
// found and ends the search.
std::optional<QJsonValue> KugouValueReaders::firstValue(const QJsonObject& map, const QStringList& keys) {
    for (const QString& key : keys) {
        const auto it = map.constFind(key);
        if (it != map.constEnd() && !it->isNull() && !it->isUndefined()) return *it;
    }
    return std::nullopt;
}

QString KugouValueReaders::readString(const QJsonObject& map, const QStringList& keys) {
    const auto v = firstValue(map, keys);
    return v ? asString(*v) : QString();
}

// 0 stands for a missing key, unreadable text and a real 0 alike.
qint64 KugouValueReaders::readInt(const QJsonObject& map, const QStringList& keys) {
    const auto v = firstValue(map, keys);
    return v ? asInt(*v) : 0;
}

bool KugouValueReaders::readBool(const QJsonObject& map, const QStringList& keys) {
    const auto v = firstValue(map, keys);
    return v && asBool(*v);
}

QStringList KugouValueReaders::readStringList(const QJsonObject& map, const QStringList& keys) {
    const auto v = firstValue(map, keys);
    return v ? asFlexibleStringList(*v) : QStringList{};
}

// On a shared key the value from b replaces the one from a.
QJsonObject KugouValueReaders::mergeMaps(const QJsonObject& a, const QJsonObject& b) {
    QJsonObject out = a;
    for (auto it = b.constBegin(); it != b.constEnd(); ++it) out.insert(it.key(), it.value());
    return out;
}

QJsonObject KugouValueReaders::flatten(const QJsonObject& item, const QStringList& nestedKeys) {
    const auto nested = firstValue(item, nestedKeys);
    // The item is passed second so that its own fields win and the nested map just fills gaps;
    // swapping the arguments would reverse that. A nested value that is no object adds nothing.
    return mergeMaps(nested ? asMap(*nested) : QJsonObject{}, item);
}

// Descends depth first, trying the same keys at each level in their order. With keys data and
// list, {"data": {"list": [{...}]}} goes through data to the list. An empty array does not end the
// search: the caller moves on to its next key. Array elements are not searched.
QList<QJsonObject> KugouValueReaders::extractNestedListOfMaps(const QJsonValue& v, const QStringList& keys) {
    if (v.isArray()) {
        const QList<QJsonObject> list = asListOfMaps(v);
        if (!list.isEmpty()) return list;
    }
    const QJsonObject map = asMap(v);
    if (map.isEmpty()) return {};
    for (const QString& key : keys) {
        if (!map.contains(key)) continue;
        const QList<QJsonObject> found = extractNestedListOfMaps(map.value(key), keys);
        if (!found.isEmpty()) return found;
    }
    return {};
}

QList<QJsonObject> KugouValueReaders::extractFirstNonEmptyListOfMaps(const QJsonObject& map, const QStringList& keys) {
    for (const QString& key : keys) {
        if (!map.contains(key)) continue;
        const QList<QJsonObject> found = extractNestedListOfMaps(map.value(key), keys);
        if (!found.isEmpty()) return found;
    }
    return {};
}

qint64 KugouValueReaders::extractSearchTotal(const QJsonObject& map, qint64 fallback) {
    const QStringList keys{QStringLiteral("total"), QStringLiteral("count"), QStringLiteral("total_count"),
                           QStringLiteral("totalCount")};
    // A total of 0 is treated as unknown, so {"total": 0, "page_info": {"total": 30}} gives 30.
    if (const qint64 total = readInt(map, keys); total > 0) return total;
    const auto pageInfo = firstValue(map, {QStringLiteral("page_info"), QStringLiteral("pageInfo"), QStringLiteral("pagination")});
    if (pageInfo)
        if (const qint64 total = readInt(asMap(*pageInfo), keys); total > 0) return total;
    return fallback;
}

// Unlike firstValue, this passes over empty strings as well; a number 0 becomes "0" and is
// accepted.
QString KugouValueReaders::firstNonEmpty(std::initializer_list<QJsonValue> values) {
    for (const QJsonValue& v : values)
        if (const QString t = asString(v); !t.isEmpty()) return t;
    return {};
}

// Accepts 1 and 200 as number or text. A JSON true becomes "true" and is not a success.
bool KugouValueReaders::isSuccessCode(const QJsonValue& v) {
    if (v.isDouble()) {
        const qint64 n = static_cast<qint64>(v.toDouble());
        return n == 1 || n == 200;
    }
    const QString t = asString(v);
    return t == u"1" || t == u"200";
}

QString KugouValueReaders::normalizeImage(const QString& url) {
    QString out = url.trimmed();
    if (out.isEmpty()) return {};
    out.replace(QStringLiteral("{size}"), QStringLiteral("1024"));
    if (out.startsWith(QStringLiteral("//"))) return QStringLiteral("https:") + out;
    if (out.startsWith(QStringLiteral("http://"))) return QStringLiteral("https://") + out.mid(7);
    return out;
}

namespace {
struct QualityRow {
    QString label;  // empty: the raw label itself
    int rank = 0;
};

// The first matching row wins, so the order of the tests matters. Dashes become underscores
// beforehand, which is how "Hi-Res" meets "hi_res". A 96 counts only along with 母带, whereas 192 is
// enough alone.
QualityRow classifyQuality(const QString& raw) {
    const QString t = raw.trimmed();
    QString k = t.toLower();
    k.replace(u'-', u'_');
    if (k == u"super" || k == u"dsd") return {QStringLiteral("DSD"), 700};
    if (k == u"tape_192khz" || k.contains(u"192")) return {QStringLiteral("超母带"), 600};
    if (k == u"tape_96khz" || k == u"母带" || (k.contains(u"96") && t.contains(u"母带"))) return {QStringLiteral("母带"), 500};
    if (k == u"hires2" || k == u"hires" || k == u"hi_res") return {QStringLiteral("Hi-Res"), 400};
    if (k == u"flac" || t == u"无损" || k.contains(u"lossless")) return {QStringLiteral("无损"), 300};
    if (k == u"dolby" || t.contains(u"杜比")) return {QStringLiteral("杜比"), 200};
    if (k == u"viper_atmos" || t.contains(u"全景声") || k.contains(u"atmos")) return {QStringLiteral("全景声"), 100};
    // These rows have a rank but no label: "HQ" keeps its own spelling, yet beats an unknown word,
    // which ranks 0.
    if (k == u"high" || k == u"hq" || k == u"320" || k == u"高品") return {{}, 20};
    if (k == u"standard" || k == u"normal" || k == u"128" || k == u"标准") return {{}, 10};
    return {{}, 0};
}
}  // namespace

QString KugouValueReaders::normalizeQualityLabel(const QString& raw) {
    const QString t = raw.trimmed();
    if (t.isEmpty()) return {};
    const QualityRow row = classifyQuality(t);
    return row.label.isEmpty() ? t : row.label;
}

int KugouValueReaders::qualityLabelRank(const QString& raw) { return classifyQuality(raw).rank; }

// Gathers words from the label, the highest quality, the supported list and the fallbacks, then
// normalises the best ranked one. Label "HQ" (20) with the list flac (300) and hires (400) gives
// "Hi-Res". Without candidates the result is empty.
QString KugouValueReaders::resolvePreferredQualityLabel(const QJsonObject& item, const QStringList& fallbacks) {
    QStringList candidates{
        readString(item, {QStringLiteral("quality_label"), QStringLiteral("qualityLabel"), QStringLiteral("quality_lable")}),
        readString(item, {QStringLiteral("highest_quality"), QStringLiteral("highestQuality"),
                          QStringLiteral("highest_quality_label"), QStringLiteral("highestQualityLabel")})};
    candidates += readStringList(item, {QStringLiteral("support_quality"), QStringLiteral("supportQuality"),
                                        QStringLiteral("qualities"), QStringLiteral("quality_list"), QStringLiteral("qualityList")});
    candidates += fallbacks;
    QString chosen;
    int chosenRank = -1;
    for (const QString& c : candidates) {
        const QString t = c.trimmed();
        if (t.isEmpty()) continue;
        const int rank = qualityLabelRank(t);
        // The strict comparison keeps the earlier candidate on a tie, so the item's own label goes
        // before the list and the fallbacks. A word of rank 0 is still taken when nothing better
        // follows.
        if (chosen.isEmpty() || rank > chosenRank) {
            chosen = t;
            chosenRank = rank;
        }
    }
    return normalizeQualityLabel(chosen);
}
