#include "window/start_file_read.h"
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

StartFileRead StartFileRead::regularFile(const QString& path, qint64 maxBytes) {
    StartFileRead out;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        out.status = errno == ENOENT || errno == ENOTDIR ? Status::missing : Status::unreadable;
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.status = Status::notRegular;
        return out;
    }
    // What was checked may be swapped before the open: O_NONBLOCK keeps a pipe
    // put there from blocking the open, and the open file itself is judged.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        out.status = errno == ENOENT ? Status::missing : errno == ENXIO ? Status::notRegular : Status::unreadable;
        return out;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        out.status = S_ISREG(info.st_mode) ? Status::unreadable : Status::notRegular;
        ::close(fd);
        return out;
    }
    out.size = qint64(info.st_size);
    if (out.size > maxBytes) {
        out.status = Status::tooLarge;
        ::close(fd);
        return out;
    }
    // A byte past the bound is enough to know a file that grew is past it.
    out.bytes.resize(qsizetype(out.size) + 1);
    qint64 got = 0;
    while (got < out.bytes.size()) {
        const ssize_t n = ::read(fd, out.bytes.data() + got, size_t(out.bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return {Status::unreadable, {}, out.size};
        }
        if (n == 0) break;
        got += n;
        if (got == out.bytes.size() && got <= maxBytes) out.bytes.resize(qMin<qint64>(maxBytes + 1, got * 2));
    }
    ::close(fd);
    out.bytes.truncate(qsizetype(got));
    out.size = qMax(out.size, got);
    out.status = got > maxBytes ? Status::tooLarge : Status::read;
    if (out.status == Status::tooLarge) out.bytes.clear();
    return out;
}
