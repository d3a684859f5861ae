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
    // The artwork no larger than side on either edge. A 3000 px album picture
    // decoded whole is 36 MB held for a cover shown at a few hundred pixels.
    virtual QCoro::Task<QImage> fitArtwork(QImage image, int side) { co_return fitted(image, side); }

    // The largest cover the app draws (the now-playing page's).
    static constexpr int kKeptArtworkSide = 1600;
    static QImage fitted(const QImage& image, int side) {
        if (image.width() <= side && image.height() <= side) return image;
        return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
};
