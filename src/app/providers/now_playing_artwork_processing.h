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
    // The artwork as the page keeps it while the track plays: no larger than
    // the largest cover the app draws. A 3000 px album picture decoded whole is
    // 36 MB held for a cover shown at a few hundred pixels.
    virtual QCoro::Task<QImage> fitArtwork(QImage image) { co_return fitted(image); }

    static constexpr int kKeptArtworkSide = 1600;
    static QImage fitted(const QImage& image) {
        if (image.width() <= kKeptArtworkSide && image.height() <= kKeptArtworkSide) return image;
        return image.scaled(kKeptArtworkSide, kKeptArtworkSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
};
