#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// Outcome of a plain request to show a page on the device's screen.
enum class PlayerDisplayResult { submitted, unsupported, failed };

namespace PlayerDisplayResults {
APP_EXPORT PlayerDisplayResult fromResponse(const QJsonObject& reply, const QString& target);
}
APP_EXPORT QString textOf(PlayerDisplayResult result);
