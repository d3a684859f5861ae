/*
 * Reads a whole regular file into memory, up to a bound. RegularFile opens and judges it, and
 * closes the descriptor on every return; the loop then reads to the end, even when the file grows
 * meanwhile.
 */
#include "window/start_file_read.h"
#include "window/regular_file.h"
#include <cerrno>
#include <unistd.h>

StartFileRead StartFileRead::regularFile(const QString& path, qint64 maxBytes) {
    StartFileRead out;
    RegularFile file = RegularFile::open(path, RegularFile::Access::read);
    switch (file.status()) {
    case RegularFile::Status::missing: out.status = Status::missing; return out;
    case RegularFile::Status::notRegular: out.status = Status::notRegular; return out;
    case RegularFile::Status::unreadable: out.status = Status::unreadable; return out;
    case RegularFile::Status::opened: break;
    }
    const int fd = file.descriptor();
    out.size = file.size();
    if (out.size > maxBytes) {
        out.status = Status::tooLarge;
        return out;
    }
    // A byte past the bound is enough to know a file that grew is past it.
    out.bytes.resize(qsizetype(out.size) + 1);
    // The spare byte lets an unchanged file reach its end without growing the buffer.
    qint64 got = 0;
    while (got < out.bytes.size()) {
        const ssize_t n = ::read(fd, out.bytes.data() + got, size_t(out.bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        // A failed read drops what was already read and keeps only the size.
        if (n < 0) return {Status::unreadable, {}, out.size};
        if (n == 0) break;
        got += n;
        // The file outgrew its buffer: with 100 bytes at opening and a bound of 150, the buffer
        // goes from 101 to 151 bytes, never further.
        if (got == out.bytes.size() && got <= maxBytes) out.bytes.resize(qMin<qint64>(maxBytes + 1, got * 2));
    }
    out.bytes.truncate(qsizetype(got));
    out.size = qMax(out.size, got);
    out.status = got > maxBytes ? Status::tooLarge : Status::read;
    if (out.status == Status::tooLarge) out.bytes.clear();
    return out;
}
