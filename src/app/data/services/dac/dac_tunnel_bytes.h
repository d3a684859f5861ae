#pragma once
#include "app_export.h"
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// Turning a NetRemote node value into tunnel payload bytes, in whatever form
// the DAC or the XML reader hands it over: integers, texts of integers, XML
// u8 elements or a text that a given text reader understands.
namespace DacTunnelBytes {
using TextReader = std::function<std::optional<QList<int>>(const QString&)>;

// An integer, or a decimal or "0x" hexadecimal text, within 0…255.
APP_EXPORT std::optional<int> parseByte(const QVariant& value);
// The value read as a list, as u8 elements, or as text through `readText`.
APP_EXPORT std::optional<QList<int>> fromRaw(const QVariant& raw, const TextReader& readText);
// Tokens matched left to right by `pattern`; characters that start none are
// skipped. Quoted tokens give their characters' codes, three letters their
// upper-case codes, anything else must be a byte.
APP_EXPORT std::optional<QList<int>> fromTokens(const QString& text, const QRegularExpression& pattern,
                                                bool upperCaseQuoted = false);
// "0x" and at least two upper-case hex digits; "0x??" below 0.
APP_EXPORT QString hex(int value);
}  // namespace DacTunnelBytes
