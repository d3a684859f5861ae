#pragma once
#include "window/window_export.h"
#include <QString>

class QFile;

// Every file the app keeps in its data and cache folders (the preferences,
// the log, the database, covers, caches, lock files) is opened through here:
// without blocking, and kept only when it is a regular file (or a symlink to
// one). A pipe, socket or device put there in its place would hang the open
// or the first read or write, where nothing ends the app but SIGKILL.
class WINDOW_EXPORT RegularFile {
public:
    enum class Status {
        missing,     // nothing of that name
        notRegular,  // a folder, pipe, socket or device
        unreadable,  // a regular file that could not be opened as asked
        opened,
    };
    enum class Access { read, append, readWrite };

    // `create`: a missing file is made, owner-only (`created()` then says so).
    static RegularFile open(const QString& path, Access access, bool create = false);
    // `file` opened read-only on `path` when that is a regular file; else
    // false, with `why` ("not a regular file", "missing", "cannot be read").
    static bool openForReading(QFile& file, const QString& path, QString* why = nullptr);
    // What an open of `path` would find; nothing is read, and the file is closed again.
    static Status judge(const QString& path, Access access);
    // "a named pipe", "a socket", "a device", "a folder" or "not a regular file": for the log.
    static QString kindOf(const QString& path);

    RegularFile() = default;
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    Status status() const { return m_status; }
    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    // Hands the descriptor over (to a QFile, say); the caller closes it.
    int release();
    bool created() const { return m_created; }
    qint64 size() const { return m_size; }  // as it was opened

private:
    int m_fd = -1;
    Status m_status = Status::missing;
    bool m_created = false;
    qint64 m_size = 0;
};
