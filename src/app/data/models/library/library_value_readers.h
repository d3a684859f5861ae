#pragma once
#include "core/json/json_reader.h"

// The small value readers of the file-favourite and current-CD records. They
// differ on purpose (e.g. "1" is false for asBool, true for readBool), so each
// is named after the record family that uses it.
namespace LibraryValueReaders {

// File favourites: true/false, numbers true unless 0, text true only for "true" (any case).
inline bool asBool(const QJsonValue& v) { return JsonReader::wordFlag(v, {QStringLiteral("true")}, {}, false).value_or(false); }
// File favourites: numbers truncated, integer text; everything else (booleans too) 0.
inline qint64 asInt(const QJsonValue& v) { return JsonReader::wholeNumber(v).value_or(0); }
// Current CD: as asInt with a chosen fallback.
inline qint64 readInt(const QJsonValue& v, qint64 fallback = 0) { return JsonReader::wholeNumber(v).value_or(fallback); }
// Current CD: any value's text; empty when absent.
inline QString readString(const QJsonValue& v) { return JsonReader::textForm(v).value_or(QString()); }
// Current CD: true/false, numbers true unless 0, text "true"/"1" after trimming.
inline bool readBool(const QJsonValue& v) {
    return JsonReader::wordFlag(v, {QStringLiteral("true"), QStringLiteral("1")}, {}, true).value_or(false);
}

}  // namespace LibraryValueReaders
