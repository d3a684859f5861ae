#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>

// The readers of the EQ editor's preset and snapshot JSON. They differ from
// the status readers on purpose: a flag's text is not trimmed here.
// Integers and texts read as the status does (SoundProcessingValues).
namespace PeqValues {
// A boolean as it is; else true for text "true" in any case (not trimmed) or exactly "1".
APP_EXPORT bool flag(const QJsonValue& v);
// A number, else the real-number text, else `fallback`.
APP_EXPORT double real(const QJsonValue& v, double fallback = 0.0);
}  // namespace PeqValues
