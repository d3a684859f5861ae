/*
 * Turns a picture into a small blurred square on the CPU. blurredThumbnail shrinks, crops and
 * converts sigma to the thumbnail's scale; gaussianBlur unpacks the pixels into floats, runs three
 * rounds of a horizontal and a vertical box pass between two buffers, and packs the result.
 * Colours stay premultiplied throughout, so transparent pixels add no colour to their neighbours.
 */
#include "core/media/artwork_blur.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
// Box widths whose three passes approximate a Gaussian of `sigma`.
std::array<int, 3> artworkBlurBoxSizes(double sigma) {
    // A box of width n has variance (n * n - 1) / 12, and three of them must add up to sigma
    // squared. For sigma 2 the ideal is 4.12, so lower is 3, upper 5 and m rounds from 1.5 to 2:
    // the widths are 3, 3, 5.
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    // Only an odd width has a centre pixel; an even one would shift the picture.
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3 * lower * lower - 4 * 3 * lower - 3 * 3) / (-4 * lower - 4));
    std::array<int, 3> sizes{};
    for (int i = 0; i < 3; ++i) sizes[i] = i < m ? lower : upper;
    return sizes;
}

// One horizontal box pass over rows of 4-channel pixels, edges clamped.
void artworkBlurBoxPass(const std::vector<float>& src, std::vector<float>& dst, int w, int h, int radius,
                        bool horizontal) {
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const float scale = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> size_t {
            i = std::clamp(i, 0, len - 1);
            return horizontal ? (size_t(line) * w + i) * 4 : (size_t(i) * w + line) * 4;
        };
        // The window's sum around pixel 0; each later step adds one pixel and drops one, so the
        // cost does not grow with the radius.
        float acc[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c) acc[c] += src[at(i) + c];
        for (int i = 0; i < len; ++i) {
            const size_t out = at(i);
            for (int c = 0; c < 4; ++c) dst[out + c] = acc[c] * scale;
            // The dropped pixel lies at or behind the one just written, so src and dst must be
            // different buffers.
            const size_t add = at(i + radius + 1), sub = at(i - radius);
            for (int c = 0; c < 4; ++c) acc[c] += src[add + c] - src[sub + c];
        }
    }
}
}  // namespace

QImage ArtworkBlur::gaussianBlur(const QImage& image, double sigma) {
    if (image.isNull() || sigma <= 0) return image;
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = source.width(), h = source.height();
    std::vector<float> a(size_t(w) * h * 4), b(a.size());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            float* p = &a[(size_t(y) * w + x) * 4];
            p[0] = qRed(row[x]); p[1] = qGreen(row[x]); p[2] = qBlue(row[x]); p[3] = qAlpha(row[x]);
        }
    }
    for (int box : artworkBlurBoxSizes(sigma)) {
        const int radius = (box - 1) / 2;
        artworkBlurBoxPass(a, b, w, h, radius, true);
        // The second pass writes back into a, where the next round and the final packing read.
        artworkBlurBoxPass(b, a, w, h, radius, false);
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float* p = &a[(size_t(y) * w + x) * 4];
            auto ch = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const int alpha = ch(p[3]);
            // Each channel is rounded on its own, and a premultiplied colour may not exceed its
            // alpha.
            row[x] = qRgba(std::min(ch(p[0]), alpha), std::min(ch(p[1]), alpha), std::min(ch(p[2]), alpha), alpha);
        }
    }
    return out;
}

QImage ArtworkBlur::blurredThumbnail(const QImage& image, double sigma) {
    if (image.isNull()) return {};
    const QImage scaled = image.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatioByExpanding,
                                       Qt::SmoothTransformation);
    // The expanding scale leaves the longer side over: 200 x 100 becomes 192 x 96, cut from x =
    // 48.
    const QImage square = scaled.copy((scaled.width() - kThumbnailSize) / 2, (scaled.height() - kThumbnailSize) / 2,
                                      kThumbnailSize, kThumbnailSize);
    return gaussianBlur(square, sigma * kThumbnailSize / kReferenceWidth);
}
