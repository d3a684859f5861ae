/*
 * Formats log messages into one line layout and sends them to the lcData logging category at the
 * matching Qt severity. The public methods go through a local write function, which stamps the
 * current time and calls formatLine. No state is kept between calls.
 */
#include "data/services/ble/app_logger.h"
#include "core/log/log_categories.h"

namespace {
QString levelWord(AppLogger::Level level) {
    switch (level) {
    case AppLogger::Level::Debug: return QStringLiteral("DEBUG");
    case AppLogger::Level::Info: return QStringLiteral("INFO");
    case AppLogger::Level::Warning: return QStringLiteral("WARN");
    case AppLogger::Level::Error: return QStringLiteral("ERROR");
    }
    // Reached only for a value outside the enum; the line then has an empty level.
    return {};
}

QString emoji(AppLogger::Level level) {
    switch (level) {
    case AppLogger::Level::Debug: return QStringLiteral("🔍");
    case AppLogger::Level::Info: return QStringLiteral("✅");
    case AppLogger::Level::Warning: return QString::fromUtf8("\u26A0\uFE0F");
    case AppLogger::Level::Error: return QStringLiteral("❌");
    }
    return {};
}

// The severity is used twice, in the text and in the choice of Qt macro, so Qt's category filter
// can drop a line by level. noquote keeps Qt from quoting and escaping the text.
void write(AppLogger::Level level, const QString& tag, const QString& message, bool withEmoji = true) {
    const QString line =
        QStringLiteral("[DAC] ") + AppLogger::formatLine(QTime::currentTime(), level, tag, message, withEmoji);
    switch (level) {
    case AppLogger::Level::Debug: qCDebug(lcData).noquote() << line; break;
    case AppLogger::Level::Info: qCInfo(lcData).noquote() << line; break;
    case AppLogger::Level::Warning: qCWarning(lcData).noquote() << line; break;
    case AppLogger::Level::Error: qCCritical(lcData).noquote() << line; break;
    }
}
}  // namespace

// Takes the time as an argument, so its result depends on the arguments alone. Level Warning, tag
// "Ble" and message "x" without emoji at 09:05:07.004 give "[09:05:07.004] [WARN] [Ble] x".
QString AppLogger::formatLine(const QTime& time, Level level, const QString& tag, const QString& message,
                              bool withEmoji) {
    QString line = QLatin1Char('[') + time.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("] [") +
                   levelWord(level) + QStringLiteral("] [") + tag + QStringLiteral("] ");
    if (withEmoji) line += emoji(level) + QLatin1Char(' ');
    return line + message;
}

void AppLogger::debug(const QString& message, const QString& tag) {
    write(Level::Debug, tag, message);
}
void AppLogger::info(const QString& message, const QString& tag) {
    write(Level::Info, tag, message);
}
void AppLogger::warning(const QString& message, const QString& tag) {
    write(Level::Warning, tag, message);
}
void AppLogger::error(const QString& message, const QString& tag, const QString& error, const QString& stackTrace) {
    write(Level::Error, tag, message);
    // The extra lines are separate log entries with their own time stamps, and each is skipped
    // when its text is empty.
    if (!error.isEmpty()) write(Level::Error, tag, QStringLiteral("Error: ") + error, false);
    if (!stackTrace.isEmpty()) write(Level::Error, tag, QStringLiteral("StackTrace:\n") + stackTrace, false);
}
