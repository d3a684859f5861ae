#pragma once
#include "app_export.h"
#include <QString>
#include <QTime>

// The set-up's logger: "[HH:MM:SS.mmm] [LEVEL] [tag] emoji message", written
// to the diagnostic log behind the "[DAC] " tag. Callers never pass it a
// passphrase; cipher texts are logged by length only.
class APP_EXPORT AppLogger {
public:
    enum class Level { Debug, Info, Warning, Error };

    static void debug(const QString& message, const QString& tag);
    static void info(const QString& message, const QString& tag);
    static void warning(const QString& message, const QString& tag);
    // With an error, a second line "Error: …"; with a trace, a third.
    static void error(const QString& message, const QString& tag, const QString& error = {},
                      const QString& stackTrace = {});

    static QString formatLine(const QTime& time, Level level, const QString& tag, const QString& message,
                              bool withEmoji = true);
};
