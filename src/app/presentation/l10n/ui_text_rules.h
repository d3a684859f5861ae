#pragma once
#include "app_export.h"
#include <QString>
#include <QStringView>

// The character rules shared by the UI text gate and its companions. All of
// them walk UTF-16 code units, so a lone surrogate is just another unit.
namespace UiTextRules {

// Texts longer than this skip every regular expression: no UI text is that
// long, and a hostile one must not reach the engine's limits.
inline constexpr qsizetype kPatternTextLimit = 2000;

// Unicode White_Space plus the byte-order mark: what trimming removes.
APP_EXPORT bool isTrimSpace(char16_t unit);
// The edge class: the same set without U+0085.
APP_EXPORT bool isEdgeSpace(char16_t unit);
APP_EXPORT QStringView trimmed(QStringView text);
// True when a code unit lies in U+3400..U+9FFF.
APP_EXPORT bool containsChinese(QStringView text);
// The source's leading edge run, then the result, then the source's trailing edge run.
APP_EXPORT QString preserveEdgeWhitespace(QStringView source, QStringView result);

}  // namespace UiTextRules
