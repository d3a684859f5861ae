/*
 * Maps a web address to itself behind a fixed prefix and other addresses to an empty text, and
 * gives the reader's colours as hex names for QML.
 */
#include "features/apple_music/presentation/apple_music_cover_palette.h"

AppleMusicCoverPalette::AppleMusicCoverPalette(QList<QColor> fallback, QObject* parent)
    : CoverColoursReader([](const QString& url) { return isWebAddress(url) ? QStringLiteral("apple-music-detail|") + url : QString(); },
                         "apple music cover palette", parent, std::move(fallback)) {}

QStringList AppleMusicCoverPalette::colourNames() const {
    QStringList out;
    for (const QColor& c : colors()) out << c.name(QColor::HexArgb);
    return out;
}
#include "moc_apple_music_cover_palette.cpp"
