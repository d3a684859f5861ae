#pragma once
#include "app_export.h"
#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

// What the now-playing surfaces compute from one artwork image: its palette
// and a small blurred copy. The app's implementation runs off the GUI thread.
class APP_EXPORT NowPlayingArtworkProcessing {
public:
    virtual ~NowPlayingArtworkProcessing() = default;

    // The player gradient of an image; fewer than two colours count as none.
    virtual QCoro::Task<std::optional<QList<QColor>>> extractPalette(QImage image, QString cacheKey) = 0;
    // A small blurred copy of the artwork for the backgrounds.
    virtual QCoro::Task<QImage> blurArtwork(QImage image) = 0;
};
