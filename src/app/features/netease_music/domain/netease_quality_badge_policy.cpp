/*
 * Turns loosely written quality words into one badge, and a badge into its label or look name.
 * Each text is normalised and then tested against the badge groups from surround down to standard;
 * the first hit ends the search, so both the order of the texts and the order of the groups
 * matter. A song card takes a longer path: its level name becomes a level, the level becomes a
 * badge word, and that word goes through the same rules.
 */
#include "features/netease_music/domain/netease_quality_badge_policy.h"
#include "features/netease_music/domain/netease_track_quality_policy.h"
#include <QRegularExpression>
#include <initializer_list>

namespace {
bool neteaseWordContainsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.contains(QString::fromUtf8(w))) return true;
    return false;
}
// Whole-word test for short words that could sit inside others: "master" must not match
// "remastered".
bool neteaseWordEqualsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text == QString::fromUtf8(w)) return true;
    return false;
}
}  // namespace

std::optional<NetEasePlaybackQualityBadgeType> NeteaseQualityBadgePolicy::resolve(const QStringList& texts) {
    using N = NetEasePlaybackQualityBadgeType;
    // Removes spaces, underscores, hyphens and both ASCII and full-width brackets, so "Hi-Res"
    // becomes "hires" and earns the lossless badge. Words in the rules below must therefore be
    // lower case and free of these characters, or they can never match.
    static const QRegularExpression strip(QStringLiteral("[\\s_\\-()\\x{ff08}\\x{ff09}]"));
    for (const QString& raw : texts) {
        const QString t = raw.trimmed().toLower().remove(strip);
        if (t.isEmpty()) continue;
        if (neteaseWordEqualsAny(t, {"sky", "环绕声", "環繞聲"}) ||
            neteaseWordContainsAny(t, {"沉浸环绕声", "沉浸環繞聲", "surroundaudio"}))
            return N::surround;
        if (neteaseWordEqualsAny(t, {"dolby", "dolbyfirst"}) || neteaseWordContainsAny(t, {"dolbyatmos", "杜比全景声", "杜比全景聲"}))
            return N::dolby;
        if (neteaseWordEqualsAny(t, {"jymaster", "master", "masterfirst", "超母带", "超母帶"}) ||
            neteaseWordContainsAny(t, {"超清母带", "超清母帶"}))
            return N::master;
        if (neteaseWordEqualsAny(t, {"jyeffect", "高清"}) || neteaseWordContainsAny(t, {"高清臻音", "spatialaudio"}))
            return N::highDefinition;
        if (neteaseWordEqualsAny(t, {"hires", "hires2", "lossless", "sq", "无损", "無損"}) ||
            neteaseWordContainsAny(t, {"高解析度无损", "高解析度無損"}))
            return N::lossless;
        if (neteaseWordEqualsAny(t, {"exhigh", "hq"}) || neteaseWordContainsAny(t, {"极高", "極高", "高品质", "高品質"}))
            return N::exhigh;
        if (neteaseWordEqualsAny(t, {"standard", "标准", "標準"}) || neteaseWordContainsAny(t, {"标准音质", "標準音質"}))
            return N::standard;
    }
    return std::nullopt;
}

QString NeteaseQualityBadgePolicy::label(NetEasePlaybackQualityBadgeType type) {
    switch (type) {
    case NetEasePlaybackQualityBadgeType::surround: return QStringLiteral("环绕声");
    case NetEasePlaybackQualityBadgeType::dolby: return QStringLiteral("杜比全景声");
    case NetEasePlaybackQualityBadgeType::master: return QStringLiteral("超清母带");
    case NetEasePlaybackQualityBadgeType::highDefinition: return QStringLiteral("高清");
    case NetEasePlaybackQualityBadgeType::lossless: return QStringLiteral("无损");
    case NetEasePlaybackQualityBadgeType::exhigh: return QStringLiteral("极高");
    case NetEasePlaybackQualityBadgeType::standard: return QStringLiteral("标准");
    }
    return {};
}

QString NeteaseQualityBadgePolicy::name(NetEasePlaybackQualityBadgeType type) {
    // Indexed by the enum's value, so the names must keep the enum's order and a new badge needs
    // an entry here.
    static const char* names[] = {"surround", "dolby", "master", "highDefinition", "lossless", "exhigh", "standard"};
    return QString::fromLatin1(names[int(type)]);
}

std::optional<NetEasePlaybackQualityBadgeType> NeteaseQualityBadgePolicy::ofCard(const QJsonObject& card) {
    const auto level = NetEaseTrackQualityPolicy::fromName(card.value(u"qualityLevel").toString());
    if (!level) return std::nullopt;
    // The card name "high" becomes "exhigh" and earns that badge, while "vivid" matches no rule
    // and gives no badge.
    return resolve({NetEaseTrackQualityPolicy::badgeWord(*level)});
}
