#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <optional>

// Where the now-playing artwork comes from: the network, local files, the
// library's stored covers and the device's cover URLs. The app's
// implementation reads the device and the disk; tests answer from a script.
class APP_EXPORT NowPlayingArtworkSource {
public:
    virtual ~NowPlayingArtworkSource() = default;

    // http(s) or "//" artwork as a decoded image; none when it cannot be read.
    virtual QCoro::Task<std::optional<QImage>> fetchNetworkImage(QString url) = 0;
    // A local file decoded off the GUI thread; none when unreadable.
    virtual QCoro::Task<std::optional<QImage>> loadFileImage(QString path) = 0;
    // The stored cover file of a library track (name, path), if any.
    virtual std::optional<QString> cachedLocalArtworkPath(const QString& name, const QString& path) = 0;
    // The device cover URL of a track's cover reference.
    virtual std::optional<QString> coverUrl(const QString& coverArt) const = 0;
};
