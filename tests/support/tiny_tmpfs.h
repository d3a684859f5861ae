#pragma once
#include <QString>
#include <QtGlobal>

// A small tmpfs in a private mount namespace of the calling thread, for
// tests of full and read-only disks. Needs root (CI runs the suite as root);
// where it cannot be made, skipReason() says why and the test skips.
// Make it before starting threads that must see it.
class TinyTmpfs {
public:
    explicit TinyTmpfs(qint64 bytes);
    ~TinyTmpfs();
    TinyTmpfs(const TinyTmpfs&) = delete;
    TinyTmpfs& operator=(const TinyTmpfs&) = delete;

    bool isReady() const { return m_skipReason.isEmpty(); }
    QString skipReason() const { return m_skipReason; }
    QString path() const { return m_path; }

    // Takes every free byte with a filler file; true when the disk is full.
    bool fill();
    // Gives the filler's space back.
    void release();
    bool remountReadOnly();

private:
    QString m_path;
    QString m_skipReason;
    bool m_mounted = false;
};

#define SKIP_UNLESS_TMPFS(fs) \
    do { \
        if (!(fs).isReady()) QSKIP(qPrintable((fs).skipReason())); \
    } while (false)
