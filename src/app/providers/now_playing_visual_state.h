#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// The committed artwork and palette of the current song. Immutable once made;
// each commit of NowPlayingVisualProvider replaces it with a higher revision.
struct NowPlayingVisualState {
    QString songIdentity;
    QString artworkKey;
    QImage artwork;          // null in the fallback
    QImage blurredArtwork;   // small pre-blurred copy for the backgrounds; null in the fallback
    QString cacheKey;        // empty in the fallback
    QList<QColor> colors;
    bool isFallback = true;
    int revision = 0;
};
