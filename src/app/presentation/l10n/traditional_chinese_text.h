#pragma once
#include "app_export.h"
#include <QString>
#include <QStringView>

// Simplified Chinese UI text in Traditional characters for Hong Kong ("HK")
// or Taiwan (any other region). Known literals get the region's whole
// phrase, Taiwan's own wording included; everything else is converted one
// character at a time, in a single pass.
APP_EXPORT QString translateGeneratedTraditionalChineseText(const QString& text, QStringView region);
