#include "features/apple_music/presentation/apple_music_cover_palette.h"

AppleMusicCoverPalette::AppleMusicCoverPalette(QList<QColor> fallback, QObject* parent)
    : CoverColoursReader([](const QString& url) { return isWebAddress(url) ? QStringLiteral("apple-music-detail|") + url : QString(); },
                         "apple music cover palette", parent, std::move(fallback)) {}
#include "moc_apple_music_cover_palette.cpp"
