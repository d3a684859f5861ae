#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <QtGlobal>
#include <memory>

class Clock;

// The app's one log file: "app.log" with one backup "app.log.1" in the
// folder "diagnostic_logs". Every line is redacted and capped before it is
// queued; a writer thread appends the lines in call order, so no caller
// (from any thread) ever waits on the disk.
class APP_EXPORT DiagnosticLogService {
public:
    enum class Level { Debug, Info, Warn, Error };

    static constexpr qint64 kMaxEntryBytes = 65'536;
    static constexpr qint64 kMaxFileBytes = 2'097'152;

    // Tests build their own with a fake clock; the app root owns the app's.
    explicit DiagnosticLogService(Clock& clock);
    ~DiagnosticLogService();
    DiagnosticLogService(const DiagnosticLogService&) = delete;
    DiagnosticLogService& operator=(const DiagnosticLogService&) = delete;

    // Creates "diagnostic_logs" (0700) under `supportDirectory` (the app
    // root passes the platform's application-support folder) and writes the
    // first entry. A second call does nothing. False (with `error`) when the
    // folder is empty or cannot be created; the app then runs without a log file.
    bool initialize(const QString& supportDirectory, QString* error = nullptr);
    bool isInitialized() const;
    QString logDirectory() const;

    // Routes qDebug/qInfo/qWarning/qCritical/qFatal of the whole process
    // into this log, keeping the console output as it was. Once only.
    void installMessageHandler();
    // Records std::terminate (an uncaught exception) at ERROR before aborting.
    void installTerminateHandler();

    // Queues one entry; entries before initialize() are dropped.
    void record(Level level, const QString& message);
    // The same for a message that already went through prepareMessage().
    void recordPrepared(Level level, const QString& prepared);
    // Waits until every entry recorded so far is in the file; false when a
    // write failed since the last flush (that entry is lost whole).
    bool flush();

    // Writes "vessany-home-<ms since epoch>.zip" into the log folder with the
    // log files and "manifest.json"; empty (with `error`) on failure.
    QString buildArchive(const QJsonObject& metadata, QString* error = nullptr);
    bool deleteArchive(const QString& filePath);

    // "2024-05-01T09:30:12.345 [INFO] message\n", with the message redacted
    // and capped.
    QString formatEntry(Level level, const QString& message) const;
    static QString truncateLogEntry(const QString& message);
    // The message as it is written: capped, redacted once, then one line with
    // its control characters escaped (LogRedactor::asOneLine).
    static QString prepareMessage(const QString& message);
    static QString levelName(Level level);

    // The log functions every component may call.
    static void d(const QString& message);
    static void i(const QString& message);
    static void w(const QString& message);
    static void e(const QString& message);

private:
    QString entryText(Level level, const QString& prepared) const;
    struct Writer;
    Clock& m_clock;
    std::unique_ptr<Writer> m_writer;
};
