/*
 * Small stateless helpers that cut a song id out of a reference and build an "external_" id from
 * it. A missing result is nullopt in those returning Text, and valueIn, pathStartsWith and
 * remoteSourceId accept that directly, so calls can be chained without a check in between.
 * Trimming is not uniform: afterPrefix, cutToIdChars and hasOnlyIdChars take the text as it is.
 */
#include "domain/streaming/streaming_song_reference.h"
#include "core/net/strict_percent_decoding.h"
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace StreamingSongReference {

Text percentDecode(const QString& s) {
    return StrictPercentDecoding::decode(s, nullptr, StrictPercentDecoding::NonAscii::Refuse);
}

bool isPlainIdCandidate(const QString& raw) {
    const QString t = raw.trimmed();
    if (t.isEmpty()) return false;
    const QString lower = t.toLower();
    for (const char* prefix : {"http://", "https://", "content://", "file://", "external_"})
        if (lower.startsWith(QLatin1String(prefix))) return false;
    // Catches schemes not listed above. Other characters are not checked, so "song 1" still
    // passes; hasOnlyIdChars is the stricter test.
    return !t.contains(QLatin1String("://")) && !t.contains(u'|');
}

bool hasOnlyIdChars(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-Za-z_-]+$"));
    return re.match(s).hasMatch();
}

Text afterPrefix(const QString& text, const char* prefix) {
    const QLatin1String p(prefix);
    if (!text.toLower().startsWith(p)) return std::nullopt;
    // Cut from the original text to keep the id's case: "External_AbC" with "external_" gives
    // "AbC". Nothing after the prefix gives an empty string, not nullopt.
    return text.mid(p.size());
}

QString cutToIdChars(const QString& s) {
    qsizetype end = 0;
    while (end < s.size()) {
        const QChar c = s.at(end);
        // isLetterOrNumber also accepts non-ASCII letters, hence the 0x80 bound. "123?x=1" yields
        // "123".
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'_' && c != u'-') break;
        ++end;
    }
    return s.left(end);
}

Text capturedParameter(const QString& text, const QString& pattern) {
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const auto decoded = percentDecode(m.captured(1));
    if (!decoded) return std::nullopt;
    // Trimmed after decoding so that blanks written as "%20" go too.
    return decoded->trimmed();
}

QList<QString> queryValues(const QString& text, const QStringList& names) {
    QList<QString> out;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || !url.hasQuery()) return out;
    const QUrlQuery query(url);
    // Absent names are skipped, so results don't line up with `names` by index; a repeated item
    // contributes its first value only.
    for (const auto& name : names)
        if (query.hasQueryItem(name)) out.append(query.queryItemValue(name, QUrl::FullyDecoded));
    return out;
}

QString lastPathSegment(const QString& text) {
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) return {};
    // A path ending in "/" gives an empty string.
    return url.path(QUrl::FullyDecoded).section(u'/', -1).trimmed();
}

bool valueIn(const Text& value, std::initializer_list<const char*> values) {
    if (!value) return false;
    const QString v = value->trimmed().toLower();
    for (const char* p : values)
        if (v == QLatin1String(p)) return true;
    return false;
}

// Plain text prefixes, not whole segments: "/song" also accepts "/songs/1".
bool pathStartsWith(const Text& path, std::initializer_list<const char*> prefixes) {
    if (!path) return false;
    const QString p = path->trimmed().toLower();
    for (const char* prefix : prefixes)
        if (p.startsWith(QLatin1String(prefix))) return true;
    return false;
}

Text remoteSourceId(const QString& package, const Text& songId) {
    if (!songId || songId->isEmpty()) return std::nullopt;
    return QStringLiteral("external_") + package + u':' + *songId;
}

}  // namespace StreamingSongReference
