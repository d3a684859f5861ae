/*
 * Maps loosely written quality words to a service's badge, and a badge to its display label or
 * fixed name. The resolvers first bring the text to one spelling (lower case, separators unified
 * or removed), then try their rules from top to bottom and stop at the first hit, so rule order is
 * part of the result. The Kugou resolver judges all its values as one joined text, while the other
 * two judge text by text. No match gives nullopt. Nothing is kept between calls except constant
 * tables and one constant pattern.
 */
#include "domain/streaming/streaming_quality_badge_policy.h"
#include <QRegularExpression>
#include <initializer_list>

namespace {
// Case-sensitive substring test, so callers pass text that is already normalised, and the words
// must be spelled in that same normalised form or they can't match. fromUtf8 is needed because the
// lists mix Chinese and ASCII words.
bool qualityWordContainsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.contains(QString::fromUtf8(w))) return true;
    return false;
}
// Whole-text counterpart, for words so short or general that they also turn up inside unrelated
// ones: "high" sits inside "exhigh", for example.
bool qualityWordEqualsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text == QString::fromUtf8(w)) return true;
    return false;
}
}  // namespace

std::optional<KugouPlaybackQualityBadgeType> StreamingQualityBadgePolicy::resolveKugouPlaybackQualityBadgeType(
    const QStringList& values) {
    QStringList parts;
    for (const QString& v : values) {
        const QString n = v.trimmed().toLower().replace(u'-', u'_');
        // Dropping empty values keeps stray blanks out of the joined text; {"", "Master"} must
        // become exactly "master" for the equality rules below to hit.
        if (!n.trimmed().isEmpty()) parts << n;
    }
    const QString t = parts.join(u' ');
    if (t.trimmed().isEmpty()) return std::nullopt;
    using K = KugouPlaybackQualityBadgeType;
    // Has to precede the plain master rule, because "超母带" and "192k母带" both contain "母带" and would
    // otherwise end up as master.
    if (qualityWordContainsAny(t, {"tape_192khz", "super_master", "192k母带", "超母带"})) return K::superMaster;
    if (t.contains(u"dsd")) return K::dsd;
    // Equality on the joined text: "super" counts only when it is the sole non-empty value.
    if (t == u"super") return K::dsd;
    // Both spellings are listed because "-" became "_" above: "Hi-Res" arrives as "hi_res",
    // "HiRes" as "hires". Standing before lossless, it lets {"flac", "Hi-Res"} resolve to hiRes.
    if (qualityWordContainsAny(t, {"hires", "hi_res"})) return K::hiRes;
    if (qualityWordContainsAny(t, {"flac", "lossless", "无损"})) return K::lossless;
    if (qualityWordContainsAny(t, {"tape_96khz", "96k母带", "母带"})) return K::master;
    if (t == u"master") return K::master;
    return std::nullopt;
}

std::optional<QqMusicPlaybackQualityBadgeType> StreamingQualityBadgePolicy::resolveQqMusicPlaybackQualityBadgeType(
    const QStringList& texts) {
    using Q = QqMusicPlaybackQualityBadgeType;
    // Position in the list outranks badge rank: {"SQ", "臻品母带"} gives sq, since the first text
    // already matches. A text that matches no rule is passed over and the next one is tried.
    for (const QString& raw : texts) {
        // Inner blanks go but "_" stays, so "Dolby Atmos" becomes "dolbyatmos" and "Master-Tape"
        // becomes "master_tape", the forms the rules expect.
        const QString t = raw.trimmed().toLower().replace(u'-', u'_').remove(u' ');
        if (t.isEmpty()) continue;
        if (qualityWordContainsAny(t, {"master_tape", "master_sr", "臻品母带", "臻品母帶"})) return Q::masterTape;
        if (t == u"dolby" || qualityWordContainsAny(t, {"dolbyatmos", "杜比全景声", "杜比全景聲"})) return Q::dolby;
        if (qualityWordContainsAny(t, {"excellent", "galaxy", "臻品音质", "臻品音質", "臻品全景声", "臻品全景聲"}))
            return Q::excellent;
        if (qualityWordEqualsAny(t, {"sq", "lossless"}) || qualityWordContainsAny(t, {"sq无损", "sq無損", "无损音质", "無損音質"}))
            return Q::sq;
        if (qualityWordEqualsAny(t, {"hq", "high"}) || qualityWordContainsAny(t, {"hq高品", "高品质", "高品質"})) return Q::hq;
        if (qualityWordEqualsAny(t, {"standard", "标准", "標準"}) || qualityWordContainsAny(t, {"标准音质", "標準音質"}))
            return Q::standard;
    }
    return std::nullopt;
}

std::optional<NetEasePlaybackQualityBadgeType> StreamingQualityBadgePolicy::resolveNetEasePlaybackQualityBadgeType(
    const QStringList& texts) {
    using N = NetEasePlaybackQualityBadgeType;
    // Removes whitespace, "_", "-" and both ASCII and full-width parentheses, so the words below
    // must be written without them. "Hi-Res (2)" becomes "hires2" and "极高 (HQ)" becomes "极高hq".
    // Static, so the pattern is built only once.
    static const QRegularExpression strip(QStringLiteral("[\\s_\\-()\\x{ff08}\\x{ff09}]"));
    for (const QString& raw : texts) {
        const QString t = raw.trimmed().toLower().remove(strip);
        if (t.isEmpty()) continue;
        if (qualityWordEqualsAny(t, {"sky", "环绕声", "環繞聲"}) ||
            qualityWordContainsAny(t, {"沉浸环绕声", "沉浸環繞聲", "surroundaudio"}))
            return N::surround;
        if (qualityWordEqualsAny(t, {"dolby", "dolbyfirst"}) || qualityWordContainsAny(t, {"dolbyatmos", "杜比全景声", "杜比全景聲"}))
            return N::dolby;
        if (qualityWordEqualsAny(t, {"jymaster", "master", "masterfirst", "超母带", "超母帶"}) ||
            qualityWordContainsAny(t, {"超清母带", "超清母帶"}))
            return N::master;
        // "高清" must be the whole text, while "高清臻音" may be embedded in a longer one.
        if (qualityWordEqualsAny(t, {"jyeffect", "高清"}) || qualityWordContainsAny(t, {"高清臻音", "spatialaudio"}))
            return N::highDefinition;
        // This service has no separate hi-res badge, so hi-res words share lossless with "sq".
        if (qualityWordEqualsAny(t, {"hires", "hires2", "lossless", "sq", "无损", "無損"}) ||
            qualityWordContainsAny(t, {"高解析度无损", "高解析度無損"}))
            return N::lossless;
        if (qualityWordEqualsAny(t, {"exhigh", "hq"}) || qualityWordContainsAny(t, {"极高", "極高", "高品质", "高品質"}))
            return N::exhigh;
        if (qualityWordEqualsAny(t, {"standard", "标准", "標準"}) || qualityWordContainsAny(t, {"标准音质", "標準音質"}))
            return N::standard;
    }
    return std::nullopt;
}

// No default case, which lets compilers warn when a new enumerator lacks a label; a value outside
// the enumerators falls through to an empty string.
QString StreamingQualityBadgePolicy::label(KugouPlaybackQualityBadgeType type) {
    switch (type) {
    case KugouPlaybackQualityBadgeType::dsd: return QStringLiteral("DSD");
    case KugouPlaybackQualityBadgeType::superMaster: return QStringLiteral("超母带");
    case KugouPlaybackQualityBadgeType::master: return QStringLiteral("母带");
    case KugouPlaybackQualityBadgeType::hiRes: return QStringLiteral("Hi-Res");
    case KugouPlaybackQualityBadgeType::lossless: return QStringLiteral("无损");
    }
    return {};
}

QString StreamingQualityBadgePolicy::label(QqMusicPlaybackQualityBadgeType type) {
    switch (type) {
    case QqMusicPlaybackQualityBadgeType::masterTape: return QStringLiteral("臻品母带");
    case QqMusicPlaybackQualityBadgeType::dolby: return QStringLiteral("杜比全景声");
    case QqMusicPlaybackQualityBadgeType::excellent: return QStringLiteral("臻品音质");
    case QqMusicPlaybackQualityBadgeType::sq: return QStringLiteral("SQ");
    case QqMusicPlaybackQualityBadgeType::hq: return QStringLiteral("HQ");
    case QqMusicPlaybackQualityBadgeType::standard: return QStringLiteral("标准");
    }
    return {};
}

QString StreamingQualityBadgePolicy::label(NetEasePlaybackQualityBadgeType type) {
    switch (type) {
    case NetEasePlaybackQualityBadgeType::surround: return QStringLiteral("沉浸环绕声");
    case NetEasePlaybackQualityBadgeType::dolby: return QStringLiteral("杜比全景声");
    case NetEasePlaybackQualityBadgeType::master: return QStringLiteral("超清母带");
    case NetEasePlaybackQualityBadgeType::highDefinition: return QStringLiteral("高清臻音");
    case NetEasePlaybackQualityBadgeType::lossless: return QStringLiteral("无损");
    case NetEasePlaybackQualityBadgeType::exhigh: return QStringLiteral("极高");
    case NetEasePlaybackQualityBadgeType::standard: return QStringLiteral("标准");
    }
    return {};
}

// The enumerator's numeric value is the array index, so the array must follow the declaration
// order in the header: hiRes is 3 and picks "hiRes". Adding or moving an enumerator means changing
// the array in the same place. The two overloads below depend on the same rule.
QString StreamingQualityBadgePolicy::name(KugouPlaybackQualityBadgeType type) {
    static const char* names[] = {"dsd", "superMaster", "master", "hiRes", "lossless"};
    return QString::fromLatin1(names[int(type)]);
}
QString StreamingQualityBadgePolicy::name(QqMusicPlaybackQualityBadgeType type) {
    static const char* names[] = {"masterTape", "dolby", "excellent", "sq", "hq", "standard"};
    return QString::fromLatin1(names[int(type)]);
}
QString StreamingQualityBadgePolicy::name(NetEasePlaybackQualityBadgeType type) {
    static const char* names[] = {"surround", "dolby", "master", "highDefinition", "lossless", "exhigh", "standard"};
    return QString::fromLatin1(names[int(type)]);
}
