/*
 * Sorts free-form quality words into one badge and turns that badge into display text or a style
 * name. `resolve` normalises each text and tests it against rules ordered from the highest tier
 * down, using the two helpers for partial and whole matches. Its result, when there is one, can be
 * passed to `label` or `name`; nothing is stored between calls.
 */
#include "features/qq_music/domain/qq_music_quality_badge_policy.h"
#include <initializer_list>

namespace {
bool qqWordContainsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.contains(QString::fromUtf8(w))) return true;
    return false;
}
bool qqWordEqualsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text == QString::fromUtf8(w)) return true;
    return false;
}
}  // namespace

std::optional<QqMusicPlaybackQualityBadgeType> QqMusicQualityBadgePolicy::resolve(const QStringList& texts) {
    using Q = QqMusicPlaybackQualityBadgeType;
    for (const QString& raw : texts) {
        // The words below are compared in this form, so they must be lower case, without spaces,
        // and with "_" for "-": "Master-Tape" becomes "master_tape", "Dolby Atmos" becomes
        // "dolbyatmos".
        const QString t = raw.trimmed().toLower().replace(u'-', u'_').remove(u' ');
        if (t.isEmpty()) continue;
        // Within one text the higher tier wins, but an earlier text beats a higher tier in a later
        // one: {"HQ", "SQ"} gives hq.
        if (qqWordContainsAny(t, {"master_tape", "master_sr", "臻品母带", "臻品母帶"})) return Q::masterTape;
        if (t == u"dolby" || qqWordContainsAny(t, {"dolbyatmos", "杜比全景声", "杜比全景聲"})) return Q::dolby;
        if (qqWordContainsAny(t, {"excellent", "galaxy", "臻品音质", "臻品音質", "臻品全景声", "臻品全景聲"}))
            return Q::excellent;
        // Short words must match the whole text; a partial match on "high", for example, would
        // also accept "highres".
        if (qqWordEqualsAny(t, {"sq", "lossless"}) || qqWordContainsAny(t, {"sq无损", "sq無損", "无损音质", "無損音質"}))
            return Q::sq;
        if (qqWordEqualsAny(t, {"hq", "high"}) || qqWordContainsAny(t, {"hq高品", "高品质", "高品質"})) return Q::hq;
        if (qqWordEqualsAny(t, {"standard", "标准", "標準"}) || qqWordContainsAny(t, {"标准音质", "標準音質"}))
            return Q::standard;
    }
    return std::nullopt;
}

QString QqMusicQualityBadgePolicy::label(QqMusicPlaybackQualityBadgeType type) {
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

QString QqMusicQualityBadgePolicy::name(QqMusicPlaybackQualityBadgeType type) {
    // Indexed by the enum's value, so the order must follow the enum declaration.
    static const char* names[] = {"masterTape", "dolby", "excellent", "sq", "hq", "standard"};
    return QString::fromLatin1(names[int(type)]);
}
