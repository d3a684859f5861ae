#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// The lenient reading of the player's music feature replies (lyrics,
// encyclopedia, karaoke): flags and codes come as JSON or as text.
namespace FeatureReplyValues {
// A JSON boolean as it is, a number other than 0, or the text "true"/"1" in any case.
APP_EXPORT bool flag(const QJsonValue& value);
// A number truncated, or integer text; none otherwise.
APP_EXPORT std::optional<int> code(const QJsonValue& value);
// The camel-case key's value, else (absent or null) the snake-case one's.
APP_EXPORT QJsonValue setting(const QJsonObject& reply, const QString& camel, const QString& snake);
// Text, a number or a boolean as text; "" otherwise.
APP_EXPORT QString text(const QJsonObject& reply, const QString& key);
// No code, or the code 0 (as a number or the text "0").
APP_EXPORT bool accepted(const QJsonObject& reply);
}  // namespace FeatureReplyValues
