/*
 * Builds a size-limited disk by making a temporary directory, moving the calling thread into its
 * own mount namespace and mounting a tmpfs on the directory. The constructor's steps depend on
 * each other, so the first that fails records its reason and ends the set-up. The destructor
 * undoes only what was reached, while fill() and release() share one filler file.
 */
#include "tiny_tmpfs.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
QString tinyTmpfsError(const char* step) {
    return QStringLiteral("no tiny tmpfs (%1: %2)").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}
}  // namespace

TinyTmpfs::TinyTmpfs(qint64 bytes) {
    QByteArray dir = QDir::tempPath().toLocal8Bit() + "/tiny-tmpfs-XXXXXX";
    if (!mkdtemp(dir.data())) {
        m_skipReason = tinyTmpfsError("mkdtemp");
        return;
    }
    // Kept before the later steps, so that the destructor removes the directory even when one of
    // them fails.
    m_path = QString::fromLocal8Bit(dir);
    if (unshare(CLONE_NEWNS) != 0) {
        m_skipReason = tinyTmpfsError("unshare -m");
        return;
    }
    // Nothing mounted here may leak back into the parent namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_skipReason = tinyTmpfsError("make / private");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (mount("tmpfs", dir.constData(), "tmpfs", 0, options.constData()) != 0) {
        m_skipReason = tinyTmpfsError("mount tmpfs");
        return;
    }
    m_mounted = true;
}

TinyTmpfs::~TinyTmpfs() {
    // A lazy unmount works even while a file there is still open; rmdir needs the mount gone
    // first.
    if (m_mounted) umount2(m_path.toLocal8Bit().constData(), MNT_DETACH);
    if (!m_path.isEmpty()) QDir().rmdir(m_path);
}

bool TinyTmpfs::fill() {
    QFile filler(m_path + QStringLiteral("/.filler"));
    // Unbuffered, so each write meets the disk at once and a short count ends the loops.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {}
    // The last partial block too, byte by byte.
    while (filler.write(block.constData(), 1) == 1) {}
    return true;
}

void TinyTmpfs::release() { QFile::remove(m_path + QStringLiteral("/.filler")); }

bool TinyTmpfs::remountReadOnly() {
    return mount(nullptr, m_path.toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
