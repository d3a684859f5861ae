/*
 * Passes QML's questions on to the stateless rule functions and converts between QML's plain types
 * and theirs: a locale name becomes a QLocale, a double a qint64, a struct a map. Only the badge
 * text lookup, the fallback width and the album card's column bounds are worked out here.
 */
#include "features/qq_music/presentation/qq_music_display.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "features/qq_music/domain/qq_music_quality_badge_policy.h"
#include "features/qq_music/presentation/qq_music_display_rules.h"
#include "presentation/widgets/responsive_grid.h"
#include "features/qq_music/presentation/qq_music_page_rules.h"

QString QqMusicDisplay::badgeName(const QString& qualityKey) { return QqMusicDisplayRules::qualityBadgeName(qualityKey); }

QString QqMusicDisplay::badgeText(const QString& badgeName) {
    // Walks the enum from 0 through standard, so its values must stay contiguous with standard
    // last; a type added after it would not be found by name. An unknown name gives an empty text.
    for (int t = 0; t <= int(QqMusicPlaybackQualityBadgeType::standard); ++t) {
        const auto type = QqMusicPlaybackQualityBadgeType(t);
        if (QqMusicQualityBadgePolicy::name(type) == badgeName) return QqMusicQualityBadgePolicy::label(type);
    }
    return {};
}

QString QqMusicDisplay::badgeForeground(const QString& badgeName) { return QqMusicDisplayRules::badgeForeground(badgeName); }
QString QqMusicDisplay::badgeBackground(const QString& badgeName) { return QqMusicDisplayRules::badgeBackground(badgeName); }
QString QqMusicDisplay::qualityTitleKey(const QString& key) { return QqMusicDisplayRules::qualityTitleKey(key); }
QString QqMusicDisplay::qualityFallbackTitle(const QString& key) { return QqMusicDisplayRules::qualityFallbackTitle(key); }
QString QqMusicDisplay::qualitySubtitleKey(const QString& key) { return QqMusicDisplayRules::qualitySubtitleKey(key); }
QString QqMusicDisplay::qualityMembership(const QString& key) { return QqMusicDisplayRules::qualityMembership(key); }

QVariantMap QqMusicDisplay::membership(const QString& tier, int level, const QString& endTime, const QString& localeName) {
    const QqMusicDisplayRules::Membership m = QqMusicDisplayRules::membership(tier, level, endTime, QLocale(localeName));
    return {{"kind", m.kind}, {"label", m.label}, {"caption", m.caption}};
}

QVariantList QqMusicDisplay::equalizerBars(bool playing, double elapsedMs) {
    QVariantList out;
    for (double v : QqMusicDisplayRules::equalizerBars(playing, qint64(elapsedMs))) out.append(v);
    return out;
}

// 402 stands in for a width of zero or less, as before the first layout, so the rule is not asked
// about such a width.
double QqMusicDisplay::designScale(double width) { return QqMusicPageRules::designScale(width > 0 ? width : 402); }

double QqMusicDisplay::albumCardWidth(double room, double gap, double sc) {
    // The bounds grow with the scale: at 1.2 they are 180 and 264. Both calls need the same room
    // and gap, since the width is shared out over the columns counted with them.
    const int columns = ResponsiveGrid::columns(room, 150 * sc, 220 * sc, gap, 2);
    return ResponsiveGrid::tileWidth(room, columns, gap);
}

QStringList QqMusicDisplay::visibleTags(const QStringList& tags) { return QqMusicListRules::visibleTags(tags); }

QString QqMusicDisplay::compactCount(double count, const QString& localeName) {
    return QqMusicPageRules::compactCount(qint64(count), localeName);
}

QString QqMusicDisplay::coverSource(const QString& url) { return QqMusicListRules::coverSource(url); }
#include "moc_qq_music_display.cpp"
