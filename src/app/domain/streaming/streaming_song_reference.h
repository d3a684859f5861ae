#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

// The pieces a streaming service's song-id rules are made of: how a song
// reference (a path, a URL, an "external_" id) is taken apart. Each service's
// folder composes its own rule from them.
namespace StreamingSongReference {
using Text = std::optional<QString>;

// Standard "%" decoding as UTF-8 ("+" stays); none for malformed escapes,
// characters outside ASCII or escapes that are not valid UTF-8.
APP_EXPORT Text percentDecode(const QString& s);
// Not a URL, an "external_" id or a "|"-joined reference: a bare id may stand here.
APP_EXPORT bool isPlainIdCandidate(const QString& raw);
// Letters, digits, "_" and "-" only.
APP_EXPORT bool hasOnlyIdChars(const QString& s);
// The rest after a lower-case prefix, from the text before lower-casing.
APP_EXPORT Text afterPrefix(const QString& text, const char* prefix);
// The leading run of ASCII letters, digits, "_" and "-".
APP_EXPORT QString cutToIdChars(const QString& s);
// The captured value of `pattern` (case-insensitive), percent-decoded and trimmed.
APP_EXPORT Text capturedParameter(const QString& text, const QString& pattern);
// The decoded values of the query items `names` of a URL, in that order.
APP_EXPORT QList<QString> queryValues(const QString& text, const QStringList& names);
// The URL path's last segment, decoded and trimmed.
APP_EXPORT QString lastPathSegment(const QString& text);
// Whether the trimmed value equals one of `values` (all lower case), ignoring case.
APP_EXPORT bool valueIn(const Text& value, std::initializer_list<const char*> values);
// Whether the trimmed path starts with one of `prefixes` (all lower case), ignoring case.
APP_EXPORT bool pathStartsWith(const Text& path, std::initializer_list<const char*> prefixes);
// "external_" + package + ":" + song id; none without an id.
APP_EXPORT Text remoteSourceId(const QString& package, const Text& songId);
}  // namespace StreamingSongReference
