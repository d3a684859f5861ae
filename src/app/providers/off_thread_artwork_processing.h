#pragma once
#include "app_export.h"
#include "providers/now_playing_artwork_processing.h"

// The real palette and blur, each on the thread pool.
class APP_EXPORT OffThreadArtworkProcessing : public NowPlayingArtworkProcessing {
public:
    QCoro::Task<std::optional<QList<QColor>>> extractPalette(QImage image, QString cacheKey) override;
    QCoro::Task<QImage> blurArtwork(QImage image) override;
    QCoro::Task<QImage> fitArtwork(QImage image, int side) override;
};
