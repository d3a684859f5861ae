#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Puts something that is not a regular file at `path`: "fifo" a named pipe,
// "socket" a Unix socket, "device" a link to /dev/zero, "folder" a folder.
inline bool makeNonRegularFile(const QString& kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"fifo") return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == u"device") return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"folder") return QDir().mkpath(path);
    if (kind != u"socket") return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path)) return false;
    qstrcpy(address.sun_path, name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0) ::close(fd);  // the socket's file stays until it is removed
    return bound;
}
