#pragma once
#include <QByteArray>
#include <QIODevice>

struct BoundedRead {
    // At most `maxBytes` from the device's position (of a sequential device,
    // of what it holds now), in an array about the size of what was read:
    // QIODevice::read(maxBytes) reserves all of `maxBytes` first and hands that
    // capacity on (32 MiB for an 11 KB cover under a 24 MiB cap, 256 KiB for
    // every reply slice), and a body or cache that keeps the array keeps it.
    static QByteArray atMost(QIODevice& device, qint64 maxBytes) {
        if (maxBytes <= 0 || !device.isReadable()) return {};
        if (device.isSequential()) return device.read(qMin(maxBytes, device.bytesAvailable()));
        // A file can grow after this: what it is now, plus a byte, still shows a caller that it passed its cap.
        const qint64 left = qMax<qint64>(0, device.size() - device.pos());
        return device.read(qMin(maxBytes, left + 1));
    }
};
