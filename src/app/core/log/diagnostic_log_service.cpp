#include "core/log/diagnostic_log_service.h"
#include "core/async/clock.h"
#include "core/common/loaded_library.h"
#include "core/log/log_redactor.h"
#include "window/regular_file.h"
#include "window/start_file_read.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include "core/log/log_categories.h"

namespace {
const QString kFolderName = QStringLiteral("diagnostic_logs");
const QString kNotInitialized = QStringLiteral("Diagnostic logging is not initialized");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Rotation keeps a log file near kMaxFileBytes; one far past it was not written by this log.
constexpr qint64 kMaxArchivedFileBytes = 4 * DiagnosticLogService::kMaxFileBytes;

QString logPath(const QString& dir, int index) {
    return dir + (index == 0 ? QStringLiteral("/app.log") : QStringLiteral("/app.log.%1").arg(index));
}

// Qt indents JSON by four blanks; the manifest uses two. JSON text holds no
// raw line feeds inside strings, so leading blanks are only indentation.
QByteArray indentedByTwo(const QJsonObject& object) {
    const QList<QByteArray> lines = QJsonDocument(object).toJson(QJsonDocument::Indented).split('\n');
    QByteArrayList out;
    for (const QByteArray& line : lines) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == ' ') ++blanks;
        out.append(QByteArray(blanks / 2, ' ') + line.mid(blanks));
    }
    return out.join('\n');
}

DiagnosticLogService* g_handlerTarget = nullptr;
QtMessageHandler g_previousHandler = nullptr;

DiagnosticLogService::Level levelOf(QtMsgType type) {
    switch (type) {
    case QtDebugMsg: return DiagnosticLogService::Level::Debug;
    case QtInfoMsg: return DiagnosticLogService::Level::Info;
    case QtWarningMsg: return DiagnosticLogService::Level::Warn;
    default: return DiagnosticLogService::Level::Error;
    }
}

// Qt's own lines (Qt Quick's warnings, a plug-in's notices) carry no tag of
// the app's: in the file their category stands for it, "Qt" for one without.
// The app's own lines name their component themselves.
QString tagged(const QMessageLogContext& context, const QString& raw) {
    if (raw.startsWith(u'[')) return raw;
    const char* category = context.category;
    if (category && qstrncmp(category, "vessany.", 8) == 0) return raw;
    if (!category || !*category || qstrcmp(category, "default") == 0) return QStringLiteral("[Qt] ") + raw;
    return u'[' + QString::fromLatin1(category) + QStringLiteral("] ") + raw;
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& raw) {
    // Qt Quick's repeat of a picture the app's provider already logged.
    if (type == QtWarningMsg && !raw.startsWith(u'[') &&
        raw.endsWith(QStringLiteral(": ") + QLatin1String(kPictureAlreadyLogged)))
        return;
    // The console copy is masked as well: stderr ends up in other logs.
    // Capped and redacted once, here, for both copies.
    const QString message = DiagnosticLogService::prepareMessage(raw);
    if (auto* target = g_handlerTarget) {
        target->recordPrepared(levelOf(type), tagged(context, message));
        if (type == QtFatalMsg) target->flush();  // the previous handler aborts
    }
    if (g_previousHandler) g_previousHandler(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void terminateHandler() {
    QString what = QStringLiteral("unknown error");
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& ex) {
            what = QString::fromLocal8Bit(ex.what());
        } catch (...) {
            what = QStringLiteral("non-standard exception");
        }
    } else {
        what = QStringLiteral("terminate called without an active exception");
    }
    const QString line = QStringLiteral("[Main] uncaught error: ") + what;
    std::fprintf(stderr, "%s\n", qPrintable(line));
    if (auto* target = g_handlerTarget) {
        target->record(DiagnosticLogService::Level::Error, line);
        target->flush();
    }
    std::abort();
}
}  // namespace

// Appends queued entries one at a time, in order, on its own thread.
struct DiagnosticLogService::Writer {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> queue;
    QString directory;
    quint64 queued = 0;
    quint64 written = 0;
    bool failed = false;
    bool stopping = false;
    // Only the writer's thread reads and writes this one.
    bool toldUnusable = false;
    std::thread thread;

    Writer() : thread([this] { run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) return;
            std::deque<QByteArray> batch;
            batch.swap(queue);
            const QString dir = directory;
            lock.unlock();
            bool ok = true;
            for (const QByteArray& entry : batch) ok = append(dir, entry) && ok;
            lock.lock();
            written += batch.size();
            failed = failed || !ok;
            changed.notify_all();
        }
    }

    // A failed write loses only its own entry; the next one is tried anew.
    // Unbuffered, so a short write is seen here; the part of the entry that
    // did land is cut off again, so no half entry runs into the next one.
    bool append(const QString& dir, const QByteArray& entry) {
        const QString current = logPath(dir, 0);
        const QFileInfo info(current);
        const qint64 size = info.isFile() ? info.size() : 0;
        if (size + entry.size() > kMaxFileBytes) rotate(dir);
        RegularFile opened = RegularFile::open(current, RegularFile::Access::append, true);
        // A pipe's open would wait for a reader, and the start and every flush with it.
        QByteArray note;
        if (opened.status() == RegularFile::Status::notRegular) {
            note = setAsideUnusable(dir, entry);
            opened = RegularFile::open(current, RegularFile::Access::append, true);
        }
        if (!opened.isOpen()) return false;
        QFile file;
        if (!file.open(opened.release(), QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                       QFileDevice::AutoCloseHandle))
            return false;
        const QByteArray bytes = entry + note;
        const qint64 start = file.size();
        if (file.write(bytes) == bytes.size()) return true;
        file.resize(start);
        return false;
    }

    // "app.log" that is no regular file is moved out of the way, so the log
    // goes on in a fresh file; it stays out of every archive. Answers the
    // entry that says so (once a run), stamped as the entry that found it:
    // this thread has no clock, and the message handler may not be in place yet.
    QByteArray setAsideUnusable(const QString& dir, const QByteArray& entry) {
        const QString current = logPath(dir, 0);
        QString aside = current + QStringLiteral(".unusable");
        for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
            aside = current + QStringLiteral(".unusable-%1").arg(n);
        const QString kind = RegularFile::kindOf(current);
        // Renamed, never copied: reading a pipe waits.
        const bool moved = QDir().rename(current, aside);
        if (toldUnusable) return {};
        toldUnusable = true;
        const QString line = QStringLiteral("[DiagnosticLog] app.log was %1, not a regular file; %2")
                                 .arg(kind, moved ? QStringLiteral("set aside as ") + QFileInfo(aside).fileName() +
                                                        QStringLiteral(", a new log started")
                                                  : QStringLiteral("could not be set aside, nothing is logged"));
        std::fprintf(stderr, "%s\n", qPrintable(line));
        const qsizetype stamp = entry.indexOf(" [");
        return stamp < 0 ? QByteArray() : entry.left(stamp) + " [WARN] " + line.toUtf8() + '\n';
    }

    static void rotate(const QString& dir) {
        QFile::remove(logPath(dir, 1));
        if (QFile::exists(logPath(dir, 0))) QFile::rename(logPath(dir, 0), logPath(dir, 1));
    }
};

DiagnosticLogService::DiagnosticLogService(Clock& clock) : m_clock(clock), m_writer(std::make_unique<Writer>()) {}

DiagnosticLogService::~DiagnosticLogService() {
    if (g_handlerTarget == this) {
        g_handlerTarget = nullptr;
        qInstallMessageHandler(g_previousHandler);
    }
}

bool DiagnosticLogService::initialize(const QString& supportDirectory, QString* error) {
    if (isInitialized()) return true;
    const QString& base = supportDirectory;
    if (base.isEmpty()) {
        if (error) *error = QStringLiteral("no application support directory");
        return false;
    }
    const QString dir = QDir(base).filePath(kFolderName);
    if (!QDir().mkpath(dir)) {
        if (error) *error = QStringLiteral("cannot create ") + dir;
        return false;
    }
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        std::lock_guard lock(m_writer->mutex);
        m_writer->directory = dir;
    }
    record(Level::Info, QStringLiteral("[DiagnosticLog] logging initialized"));
    flush();
    return true;
}

bool DiagnosticLogService::isInitialized() const {
    std::lock_guard lock(m_writer->mutex);
    return !m_writer->directory.isEmpty();
}

QString DiagnosticLogService::logDirectory() const {
    std::lock_guard lock(m_writer->mutex);
    return m_writer->directory;
}

void DiagnosticLogService::installMessageHandler() {
    if (g_handlerTarget) return;
    g_handlerTarget = this;
    g_previousHandler = qInstallMessageHandler(messageHandler);
}

void DiagnosticLogService::installTerminateHandler() {
    std::set_terminate(terminateHandler);
}

void DiagnosticLogService::record(Level level, const QString& message) {
    recordPrepared(level, prepareMessage(message));
}

void DiagnosticLogService::recordPrepared(Level level, const QString& prepared) {
    // Redact and cap on the caller's turn; only the disk work is deferred.
    QByteArray entry = entryText(level, prepared).toUtf8();
    {
        std::lock_guard lock(m_writer->mutex);
        if (m_writer->directory.isEmpty()) return;
        m_writer->queue.push_back(std::move(entry));
        ++m_writer->queued;
    }
    m_writer->changed.notify_all();
}

bool DiagnosticLogService::flush() {
    std::unique_lock lock(m_writer->mutex);
    const quint64 target = m_writer->queued;
    m_writer->changed.wait(lock, [&] { return m_writer->written >= target; });
    const bool ok = !m_writer->failed;
    m_writer->failed = false;
    return ok;
}

QString DiagnosticLogService::formatEntry(Level level, const QString& message) const {
    return entryText(level, prepareMessage(message));
}

QString DiagnosticLogService::entryText(Level level, const QString& prepared) const {
    return m_clock.now().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QStringLiteral(" [") +
           levelName(level) + QStringLiteral("] ") + prepared + u'\n';
}

QString DiagnosticLogService::prepareMessage(const QString& message) {
    // Cap before redacting: the redactor then never sees more than one
    // entry's worth. Every character is at least one UTF-8 byte, so the
    // first kMaxEntryBytes characters hold everything the cap could keep.
    // Then one line: a peer's name or reply field may hold line breaks or a
    // terminal's escape sequences, and every line of the log and of the
    // console passes here; the escapes count against the cap.
    const auto masked = [](const QString& text) { return LogRedactor::asOneLine(LogRedactor::redactSensitiveLogText(text)); };
    if (message.size() <= kMaxEntryBytes) return truncateLogEntry(masked(message));
    const QByteArray bytes = masked(message.left(kMaxEntryBytes)).toUtf8();
    return QString::fromUtf8(bytes.left(kMaxEntryBytes)) + QStringLiteral("\n[DiagnosticLog] entry truncated");
}

QString DiagnosticLogService::truncateLogEntry(const QString& message) {
    const QByteArray bytes = message.toUtf8();
    if (bytes.size() <= kMaxEntryBytes) return message;
    // A character cut in the middle decodes as U+FFFD.
    return QString::fromUtf8(bytes.left(kMaxEntryBytes)) + QStringLiteral("\n[DiagnosticLog] entry truncated");
}

QString DiagnosticLogService::levelName(Level level) {
    switch (level) {
    case Level::Debug: return QStringLiteral("DEBUG");
    case Level::Info: return QStringLiteral("INFO");
    case Level::Warn: return QStringLiteral("WARN");
    case Level::Error: return QStringLiteral("ERROR");
    }
    return {};
}

QString DiagnosticLogService::buildArchive(const QJsonObject& metadata, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return QString();
    };
    flush();
    const QString dir = logDirectory();
    if (dir.isEmpty()) return fail(kNotInitialized);

    struct Entry {
        QString name;
        QByteArray bytes;
    };
    QList<Entry> entries;
    for (int index : {1, 0}) {
        // A pipe or a device in a log file's place is left out, never read: it could block or never end.
        const QString name = logPath(dir, index);
        StartFileRead file = StartFileRead::regularFile(name, kMaxArchivedFileBytes);
        if (file.status == StartFileRead::Status::unreadable) return fail(QStringLiteral("cannot read ") + name);
        if (file.status != StartFileRead::Status::read || file.bytes.isEmpty()) continue;
        entries.append({QFileInfo(name).fileName(), std::move(file.bytes)});
    }
    entries.append({QStringLiteral("manifest.json"), indentedByTwo(metadata)});

    const QString path = QDir(dir).filePath(
        QStringLiteral("vessany-home-%1.zip").arg(QDateTime::currentMSecsSinceEpoch()));
    // libzip is a library of its own, loaded with the first archive.
    static LoadedLibrary writer(QStringLiteral("libVessanyLogArchive.so"));
    using WriteZip = bool (*)(const QString&, const QList<QPair<QString, QByteArray>>&, QString*);
    static const auto write = reinterpret_cast<WriteZip>(writer.resolve("vsnWriteZip"));
    if (!write) return fail(QStringLiteral("cannot create the archive (no zip writer)"));
    QList<QPair<QString, QByteArray>> files;
    for (const Entry& entry : std::as_const(entries)) files.append({entry.name, entry.bytes});
    QString why;
    if (!write(path, files, &why)) return fail(why);
    QFile::setPermissions(path, kOwnerOnly);
    return path;
}

bool DiagnosticLogService::deleteArchive(const QString& filePath) {
    return !QFile::exists(filePath) || QFile::remove(filePath);
}

void DiagnosticLogService::d(const QString& message) { qCDebug(lcLog).noquote() << message; }
void DiagnosticLogService::i(const QString& message) { qCInfo(lcLog).noquote() << message; }
void DiagnosticLogService::w(const QString& message) { qCWarning(lcLog).noquote() << message; }
void DiagnosticLogService::e(const QString& message) { qCCritical(lcLog).noquote() << message; }
