#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The tolerant reading of NetRemote replies: tags are matched by pattern, so
// malformed or truncated XML never fails by itself, its elements are just not
// seen. A node value is a QVariant: invalid (none), qint64, QString, or a
// QVariantList of those.
namespace DacNetRemoteXml {
// The five predefined entities, in one pass.
APP_EXPORT QString decode(const QString& text);
// Optional sign and decimal digits, or hexadecimal digits after 0x.
APP_EXPORT std::optional<qint64> readInteger(const QString& text);
// The text of the first attribute-free element `tag` without markup inside, trimmed.
APP_EXPORT std::optional<QString> simpleElement(const QString& body, const QString& tag);
APP_EXPORT std::optional<QString> status(const QString& body);
// The content of the first "value" element, trimmed.
APP_EXPORT std::optional<QString> valueBody(const QString& text);
// Typed elements inside a value: none → text, one → its value, several → a list.
APP_EXPORT QVariant valueContent(const QString& content);
APP_EXPORT QVariant typedValue(const QString& name, const QString& text);
// One value per response element of a GET_MULTIPLE reply, by position.
APP_EXPORT QList<QVariant> multipleValues(const QString& body);
}  // namespace DacNetRemoteXml
