#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QFuture>
#include <optional>

// Artwork that a streaming app sends inline as base64 (a data URI or bare
// data). The text is untrusted: it is capped before decoding, decoded
// strictly, and turned into an image off the GUI thread under an allocation
// limit, so a hostile frame cannot stall the UI or exhaust memory.
class APP_EXPORT ArtworkDataDecoder {
public:
    // About 6 MiB of image data; covers are far smaller.
    static constexpr qsizetype kMaxEncodedChars = 8 * 1024 * 1024;
    // Largest decoded image, in MiB (a 4096 x 4096 ARGB image is 64 MiB).
    static constexpr int kAllocationLimitMb = 64;

    // The bytes after the last "," with white space removed, strictly decoded;
    // none (with the reason) when too long, empty or not valid base64.
    static std::optional<QByteArray> decodeBytes(const QString& text, QString* error = nullptr);
    // Largest picture decoded whole: formats that cannot scale while reading
    // (GIF, PNG) allocate their declared size first, and a header of a few
    // bytes can declare a 4000 x 4000 frame. 3072 x 3072 (36 MiB as ARGB)
    // still takes a 3000 x 3000 PNG cover, as stores sell them.
    static constexpr qint64 kMaxDecodedPixels = 3072LL * 3072;
    // Longest side of a picture decoded without a `bound`.
    static constexpr int kMaxDecodedSide = 2048;
    // `bound`: the size the picture is shown at; a larger one is scaled to
    // cover it while it is read, where the format can.
    static std::optional<QImage> decodeImage(const QByteArray& bytes, QString* error = nullptr, const QSize& bound = {});
    // Both steps on a worker thread (co_await the future); a failure is
    // logged and gives none.
    static QFuture<std::optional<QImage>> decode(const QString& text);
};
