#pragma once
#include "window/window_export.h"
#include <QByteArray>
#include <QString>

// A file read whole (the preferences and the window's place at start, the
// log files for a support archive): opened through RegularFile, so without
// blocking and read only when it is a regular file (or a symlink to one). A
// pipe, socket or device of that name would hang the open or the read.
struct WINDOW_EXPORT StartFileRead {
    enum class Status {
        missing,     // nothing of that name
        notRegular,  // a folder, pipe, socket or device
        unreadable,  // a regular file that could not be opened or read
        tooLarge,    // past `maxBytes`: nothing was read
        read,
    };
    Status status = Status::missing;
    QByteArray bytes;
    qint64 size = 0;  // the file's size as it was opened

    static StartFileRead regularFile(const QString& path, qint64 maxBytes);
};
