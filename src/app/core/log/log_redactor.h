#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>

// Masks secrets and device serials in text before it reaches the log file.
// Pure and thread-safe: the log service calls it from any thread.
class APP_EXPORT LogRedactor {
public:
    // The most of a text the redactor reads: one log entry's worth. Longer
    // texts are cut to it first (and marked), on every path into the log.
    static constexpr qsizetype kMaxInputChars = 65'536;
    // Every line of the diagnostic log goes through here.
    static QString redactSensitiveLogText(const QString& text);
    // JSON bodies of streaming-service requests and replies are logged
    // through here: sensitive members are masked at any depth.
    static QString redactSensitiveJson(const QJsonValue& value);

    // The text as one line of the log: every control character (C0, DEL, C1,
    // the line and paragraph separators, the direction overrides) written as
    // an escape ("\n", "\t", "\x1b", "\u2028"), so no text, a peer's name
    // among them, starts a line of its own or reaches a terminal as a command.
    // Line breaks at its very end are dropped: the entry's own line feed ends it.
    static QString asOneLine(const QString& text);

    static bool isSensitiveKey(const QString& key);
    static bool containsSensitiveKey(const QString& text);
};
