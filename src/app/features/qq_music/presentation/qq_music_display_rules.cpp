/*
 * Answers what the screens show for a quality key, a badge, a membership or the playing mark, from
 * fixed tables and small calculations. The quality texts and badges lean on qualityTitleKey: a key
 * it does not know gets no subtitle and no badge. membership builds its caption from
 * membershipEndDate, and equalizerBars gathers equalizerBar's answers for one moment.
 */
#include "features/qq_music/presentation/qq_music_display_rules.h"
#include "features/qq_music/domain/qq_music_quality_badge_policy.h"
#include <QDate>
#include <QRegularExpression>
#include <QtMath>
#include <algorithm>

namespace QqMusicDisplayRules {

QString qualityTitleKey(const QString& key) {
    if (key == u"master_tape") return QStringLiteral("qqMusicQualityMasterTape");
    if (key == u"dolby") return QStringLiteral("qqMusicQualityDolby");
    if (key == u"excellent") return QStringLiteral("qqMusicQualityExcellent");
    if (key == u"sq") return QStringLiteral("qqMusicQualitySq");
    if (key == u"hq") return QStringLiteral("qqMusicQualityHq");
    if (key == u"standard") return QStringLiteral("qqMusicQualityStandard");
    return {};
}

QString qualitySubtitleKey(const QString& key) {
    // Standard has a title but no description, so it leaves before the suffix is added; "sq" goes
    // on to give "qqMusicQualitySqDescription".
    if (key == u"standard") return {};
    const QString title = qualityTitleKey(key);
    return title.isEmpty() ? QString() : title + QStringLiteral("Description");
}

QString qualityFallbackTitle(const QString& key) { return key.toUpper(); }

QString qualityMembership(const QString& key) {
    if (key == u"master_tape" || key == u"dolby" || key == u"excellent") return QStringLiteral("svip");
    if (key == u"sq" || key == u"hq") return QStringLiteral("vip");
    return {};
}

QString qualityBadgeName(const QString& key) {
    // Only the table's keys earn a badge: "lossless" is not a key of the player's.
    if (qualityTitleKey(key).isEmpty()) return {};
    const auto type = QqMusicQualityBadgePolicy::resolve({key});
    return type ? QqMusicQualityBadgePolicy::name(*type) : QString();
}

QString badgeForeground(const QString& badgeName) {
    if (badgeName == u"masterTape" || badgeName == u"dolby" || badgeName == u"excellent") return QStringLiteral("#E7C27D");
    if (badgeName == u"standard") return QStringLiteral("#C9CDD4");
    return QStringLiteral("#1ED47B");
}

QString badgeBackground(const QString& badgeName) {
    // The text's hue, faint.
    return QStringLiteral("#29") + badgeForeground(badgeName).mid(1);
}

QStringList sheetRows(const QqMusicPlaybackQualityState& state) {
    QStringList rows;
    for (const QString& key : kSheetQualityKeys)
        if (state.options.contains(key)) rows.append(key);
    return rows;
}

QString membershipEndDate(const QString& text, const QLocale& locale) {
    static const QRegularExpression start(
        QStringLiteral("^(?:\\d{4}[-/.]\\d{1,2}[-/.]\\d{1,2}|\\d{4}年\\d{1,2}月\\d{1,2}日)"));
    const QRegularExpressionMatch m = start.match(text.trimmed());
    if (!m.hasMatch()) return {};
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QList<int> parts;
    // Digits are collected from the matched date alone, so a time after it adds no fourth number.
    for (auto it = digits.globalMatch(m.captured(0)); it.hasNext();) parts.append(it.next().captured(0).toInt());
    if (parts.size() != 3) return {};
    const QDate date(parts.at(0), parts.at(1), parts.at(2));
    // The pattern also accepts a month 13 or a day 31 in February; the calendar check turns those
    // away.
    if (!date.isValid()) return {};
    // The medium form: year, abbreviated month and day in the locale's order.
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    pattern.remove(QStringLiteral("dddd"));  // no weekday
    // Taking the weekday out can leave its separator behind: "dddd, MMMM d, yyyy" is ", MMMM d,
    // yyyy" until the edges are trimmed.
    static const QRegularExpression edges(QStringLiteral("^[\\s,，、]+|[\\s,，、]+$"));
    pattern.remove(edges);
    // Only a month written as a name is shortened; a numeric "M", as in Chinese patterns, stays.
    pattern.replace(QRegularExpression(QStringLiteral("M{3,}")), QStringLiteral("MMM"));
    return locale.toString(date, pattern);
}

Membership membership(const QString& tier, int level, const QString& endTime, const QLocale& locale) {
    const QString t = tier.trimmed().toLower();
    if (t.isEmpty() || t == u"none") return {};
    // Level 3 gives "VIP 3"; level 0 or below leaves a bare "VIP".
    const QString suffix = level < 1 ? QString() : u' ' + QString::number(level);
    Membership m;
    if (t == u"green" || t == u"vip") m = {QStringLiteral("vip"), QStringLiteral("VIP") + suffix, {}};
    else if (t == u"super" || t == u"svip") m = {QStringLiteral("svip"), QStringLiteral("SVIP") + suffix, {}};
    else return {QStringLiteral("standard"), QStringLiteral("普通用户"), {}};
    const QString date = membershipEndDate(endTime, locale);
    m.caption = date.isEmpty() ? QStringLiteral("会员权益生效中") : date + QStringLiteral(" 到期");
    return m;
}

// While playing, a bar swings between 0.2 and 1.0 along a cosine. Bar 0 has no delay and a period
// of 700: at 0 ms x is 1 and the height 0.2, at 350 ms x is 0 and the height 1.0, at 700 ms it is
// 0.2 again.
double equalizerBar(int index, bool playing, qint64 elapsedMs) {
    static constexpr std::array<double, 4> still{0.35, 0.8, 0.5, 0.65};
    static constexpr std::array<int, 4> delays{0, 200, 400, 100};
    static constexpr std::array<int, 4> periods{700, 500, 800, 600};
    if (index < 0 || index > 3) return 0;
    if (!playing) return still[size_t(index)];
    const qint64 t = elapsedMs - delays[size_t(index)];
    // A bar stands full until its delay has passed; this also keeps the remainder below from being
    // negative.
    if (t < 0) return 1.0;
    const double period = periods[size_t(index)];
    const double phase = double(t % qint64(period)) / period;
    const double x = qAbs(2 * phase - 1);
    return 0.2 + 0.8 * (1 - qCos((1 - x) * M_PI)) / 2;
}

std::array<double, 4> equalizerBars(bool playing, qint64 elapsedMs) {
    return {equalizerBar(0, playing, elapsedMs), equalizerBar(1, playing, elapsedMs),
            equalizerBar(2, playing, elapsedMs), equalizerBar(3, playing, elapsedMs)};
}

// Two singers give 248; none or one is raised to 220, and six (504) are held at 460.
int artistPickerHeight(int count) { return std::clamp(64 * std::max(count, 0) + 120, 220, 460); }

}  // namespace QqMusicDisplayRules
