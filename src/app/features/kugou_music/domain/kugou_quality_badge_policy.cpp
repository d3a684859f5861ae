/*
 * Turns loose quality strings into a badge type, and types or single keys into display text,
 * stored names and picture proportions. The resolver joins its inputs and searches them from the
 * most specific wording down, while the key lookup wants one whole alias. Stored names rely on the
 * enum's integer order, so a new type touches the name table, the reverse loop and both switches.
 */
#include "features/kugou_music/domain/kugou_quality_badge_policy.h"
#include <initializer_list>

namespace {
// Case-sensitive, so the text must already be lower case. The words are decoded as UTF-8 because
// some are Chinese.
bool kugouWordContainsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.contains(QString::fromUtf8(w))) return true;
    return false;
}
}  // namespace

std::optional<KugouPlaybackQualityBadgeType> KugouQualityBadgePolicy::resolve(const QStringList& values) {
    QStringList parts;
    for (const QString& v : values) {
        // Folds spelling variants together: " Hi-Res " becomes "hi_res".
        const QString n = v.trimmed().toLower().replace(u'-', u'_');
        if (!n.trimmed().isEmpty()) parts << n;
    }
    const QString t = parts.join(u' ');
    if (t.trimmed().isEmpty()) return std::nullopt;
    using K = KugouPlaybackQualityBadgeType;
    // Has to run before the master test, since "192k母带" and "超母带" both contain "母带".
    if (kugouWordContainsAny(t, {"tape_192khz", "super_master", "192k母带", "超母带"})) return K::superMaster;
    if (t.contains(u"dsd")) return K::dsd;
    // Matches when "super" is the whole joined text. {"super", "flac"} becomes "super flac" and
    // falls through to lossless.
    if (t == u"super") return K::dsd;
    if (kugouWordContainsAny(t, {"hires", "hi_res"})) return K::hiRes;
    // Comes before master, so {"flac", "母带"} resolves to lossless.
    if (kugouWordContainsAny(t, {"flac", "lossless", "无损"})) return K::lossless;
    if (kugouWordContainsAny(t, {"tape_96khz", "96k母带", "母带"})) return K::master;
    if (t == u"master") return K::master;
    return std::nullopt;
}

std::optional<QString> KugouQualityBadgePolicy::keyName(const QString& key) {
    struct Row {
        std::initializer_list<const char*> keys;
        const char* name;
    };
    static const Row rows[] = {
        {{"dsd", "super"}, "DSD"},
        {{"tape_192khz", "super_master"}, "192khz超母带"},
        {{"tape_96khz", "master"}, "96khz母带"},
        {{"hires2", "hires", "hi_res", "hi_res2"}, "Hi-Res"},
        {{"flac", "lossless", "sq"}, "无损（FLAC）"},
        {{"high", "hq", "320"}, "高品音质"},
        {{"standard", "normal", "128"}, "标准音质"},
        {{"dolby"}, "杜比"},
    };
    // Same folding as in resolve, but the whole key must equal an alias: "Hi-Res" is found, "hires
    // flac" is not.
    const QString k = key.trimmed().toLower().replace(u'-', u'_');
    for (const Row& row : rows)
        for (const char* alias : row.keys)
            if (k == QLatin1String(alias)) return QString::fromUtf8(row.name);
    return std::nullopt;
}

QString KugouQualityBadgePolicy::label(KugouPlaybackQualityBadgeType type) {
    switch (type) {
    case KugouPlaybackQualityBadgeType::dsd: return QStringLiteral("DSD");
    case KugouPlaybackQualityBadgeType::superMaster: return QStringLiteral("超母带");
    case KugouPlaybackQualityBadgeType::master: return QStringLiteral("母带");
    case KugouPlaybackQualityBadgeType::hiRes: return QStringLiteral("Hi-Res");
    case KugouPlaybackQualityBadgeType::lossless: return QStringLiteral("无损");
    }
    return {};
}

QString KugouQualityBadgePolicy::name(KugouPlaybackQualityBadgeType type) {
    // Indexed by the enum's integer value, so the entries must keep its declaration order.
    static const char* names[] = {"dsd", "superMaster", "master", "hiRes", "lossless"};
    return QString::fromLatin1(names[int(type)]);
}

std::optional<KugouPlaybackQualityBadgeType> KugouQualityBadgePolicy::fromName(const QString& name) {
    // Reverses name() by trying each value up to lossless, which must stay the last enumerator.
    // Matching is case-sensitive, and an unknown name gives no type.
    for (int i = 0; i <= int(KugouPlaybackQualityBadgeType::lossless); ++i)
        if (KugouQualityBadgePolicy::name(KugouPlaybackQualityBadgeType(i)) == name) return KugouPlaybackQualityBadgeType(i);
    return std::nullopt;
}

double KugouQualityBadgePolicy::pictureAspect(KugouPlaybackQualityBadgeType type) {
    switch (type) {
    case KugouPlaybackQualityBadgeType::dsd:
    case KugouPlaybackQualityBadgeType::superMaster: return 3.125;
    case KugouPlaybackQualityBadgeType::hiRes: return 3.625;
    case KugouPlaybackQualityBadgeType::master:
    case KugouPlaybackQualityBadgeType::lossless: break;
    }
    // Shared by master and lossless, which break out of the switch.
    return 2.625;
}
