#pragma once
#include "app_export.h"
#include <QImage>

// The player background's blurred artwork, made once per cover: the picture is
// shrunk first and blurred small, and the GPU only scales the result up, so
// drifting it costs no per-frame blur.
class APP_EXPORT ArtworkBlur {
public:
    static constexpr int kThumbnailSize = 96;
    // The blur is specified for a window about this many logical pixels wide.
    static constexpr double kReferenceWidth = 440;

    // `sigma` in logical pixels of the reference width; the result is a
    // kThumbnailSize square (cover fit) in ARGB32 premultiplied.
    static QImage blurredThumbnail(const QImage& image, double sigma = 52);
    // Gaussian approximated by three box passes; `sigma` in image pixels.
    static QImage gaussianBlur(const QImage& image, double sigma);
};
