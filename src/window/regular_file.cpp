#include "window/regular_file.h"
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
int accessFlags(RegularFile::Access access) {
    switch (access) {
    case RegularFile::Access::read: return O_RDONLY;
    case RegularFile::Access::append: return O_WRONLY | O_APPEND;
    case RegularFile::Access::readWrite: return O_RDWR;
    }
    return O_RDONLY;
}

RegularFile::Status statusOfOpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return RegularFile::Status::missing;
    // A pipe without a reader, a socket, a folder opened for writing.
    case ENXIO:
    case EISDIR:
    case ENODEV: return RegularFile::Status::notRegular;
    default: return RegularFile::Status::unreadable;
    }
}
}  // namespace

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_status(other.m_status), m_created(other.m_created), m_size(other.m_size) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_status = other.m_status;
        m_created = other.m_created;
        m_size = other.m_size;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (m_fd >= 0) ::close(m_fd);
}

int RegularFile::release() { return std::exchange(m_fd, -1); }

RegularFile RegularFile::open(const QString& path, Access access, bool create) {
    RegularFile out;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // A device is never opened at all: opening some has effects of its own.
    if (::stat(name.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            out.m_status = Status::notRegular;
            return out;
        }
    } else if (errno != ENOENT || !create) {
        out.m_status = errno == ENOENT || errno == ENOTDIR ? Status::missing : Status::unreadable;
        return out;
    }
    // What was checked may be swapped before the open: O_NONBLOCK keeps a pipe
    // put there from blocking the open, and the open file itself is judged.
    const int flags = accessFlags(access) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(name.constData(), flags);
    if (fd < 0 && errno == ENOENT && create) {
        fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, 0600);
        out.m_created = fd >= 0;
        // Made by someone else in between: opened as it is.
        if (fd < 0 && errno == EEXIST) fd = ::open(name.constData(), flags);
    }
    if (fd < 0) {
        out.m_status = statusOfOpenError(errno);
        return out;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        out.m_status = S_ISREG(info.st_mode) ? Status::unreadable : Status::notRegular;
        ::close(fd);
        return out;
    }
    // The umask may have taken more, never less: a file made here is the user's alone.
    if (out.m_created) ::fchmod(fd, 0600);
    // Reads and writes of a regular file never wait on O_NONBLOCK; it is dropped all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out.m_fd = fd;
    out.m_status = Status::opened;
    out.m_size = qint64(info.st_size);
    return out;
}

bool RegularFile::openForReading(QFile& file, const QString& path, QString* why) {
    RegularFile opened = open(path, Access::read);
    file.setFileName(path);
    if (opened.isOpen() && file.open(opened.release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    if (why)
        *why = opened.status() == Status::notRegular ? QStringLiteral("not a regular file")
               : opened.status() == Status::missing  ? QStringLiteral("missing")
                                                     : QStringLiteral("cannot be read");
    return false;
}

RegularFile::Status RegularFile::judge(const QString& path, Access access) {
    return open(path, access).status();
}

QString RegularFile::kindOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return QStringLiteral("not a regular file");
    if (S_ISFIFO(info.st_mode)) return QStringLiteral("a named pipe");
    if (S_ISSOCK(info.st_mode)) return QStringLiteral("a socket");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return QStringLiteral("a device");
    if (S_ISDIR(info.st_mode)) return QStringLiteral("a folder");
    return QStringLiteral("not a regular file");
}
