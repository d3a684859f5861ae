#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_playback_quality.h"
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>

// What the QQ Music screens show of a quality key, a membership, a player
// quality sheet and the playing mark. Pure: the QML draws what it answers.
namespace QqMusicDisplayRules {

// The keys the player's quality sheet lists, in its order ("excellent" is left out).
inline const QStringList kSheetQualityKeys{QStringLiteral("master_tape"), QStringLiteral("dolby"), QStringLiteral("sq"),
                                           QStringLiteral("hq"), QStringLiteral("standard")};

// The catalogue key of a quality's title or description; empty for a key outside the table.
APP_EXPORT QString qualityTitleKey(const QString& key);
APP_EXPORT QString qualitySubtitleKey(const QString& key);
// The title of a key outside the table: the key in upper case.
APP_EXPORT QString qualityFallbackTitle(const QString& key);
// The membership a quality belongs to: "svip", "vip" or "" (none).
APP_EXPORT QString qualityMembership(const QString& key);
// The badge of a key ("masterTape", "sq", …), empty for none; the one resolver decides.
APP_EXPORT QString qualityBadgeName(const QString& key);
// The text colour of a badge; green for no badge.
APP_EXPORT QString badgeForeground(const QString& badgeName);
APP_EXPORT QString badgeBackground(const QString& badgeName);

// The state's options the sheet lists: the table's keys it offers, each once, in the table's order.
APP_EXPORT QStringList sheetRows(const QqMusicPlaybackQualityState& state);

struct Membership {
    QString kind;     // "vip", "svip" or "standard"; empty: no membership row
    QString label;    // "VIP 3", "SVIP", "普通用户"
    QString caption;  // members only: "<date> 到期" or "会员权益生效中"
};
APP_EXPORT Membership membership(const QString& tier, int level, const QString& endTime, const QLocale& locale);
// The end date at the start of `text` (year first) in the locale's medium form; empty when unreadable.
APP_EXPORT QString membershipEndDate(const QString& text, const QLocale& locale);

// A bar's height as a share of the full bar: still, or `elapsedMs` after playing started.
APP_EXPORT double equalizerBar(int index, bool playing, qint64 elapsedMs);
APP_EXPORT std::array<double, 4> equalizerBars(bool playing, qint64 elapsedMs);

// The singer picker's height for `count` singers.
APP_EXPORT int artistPickerHeight(int count);

}  // namespace QqMusicDisplayRules
