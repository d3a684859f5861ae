#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QFuture>
#include <functional>
#include <optional>

// Artwork that a streaming app sends inline as base64 (a data URI or bare
// data). The text is untrusted: it is capped before decoding, decoded
// strictly, and turned into an image off the GUI thread under an allocation
// limit, so a hostile frame cannot stall the UI or exhaust memory.
class APP_EXPORT ArtworkDataDecoder {
public:
    // About 6 MiB of image data; covers are far smaller.
    static constexpr qsizetype kMaxEncodedChars = 8 * 1024 * 1024;
    // Largest image any reader may allocate, in MiB, whatever its header
    // said: kMaxDecodedPixels as ARGB.
    static constexpr int kAllocationLimitMb = 36;
    // Qt's reader limit is one for the whole process, and the app's own
    // pictures pass it too: the measurement rings' atlas is 39.5 MiB as ARGB.
    // Outside pictures are held to kAllocationLimitMb by their declared size
    // before they are read, so the process's limit stays above the app's own.
    static constexpr int kProcessAllocationLimitMb = 64;
    // Sets that process-wide limit; once, at start-up.
    static void limitReaders();

    // The bytes after the last "," with white space removed, strictly decoded;
    // none (with the reason) when too long, empty or not valid base64.
    static std::optional<QByteArray> decodeBytes(const QString& text, QString* error = nullptr);
    // Largest picture decoded whole: formats that cannot scale while reading
    // (GIF, PNG) allocate their declared size first, and a header of a few
    // bytes can declare a 4000 x 4000 frame. 3072 x 3072 (36 MiB as ARGB)
    // still takes a 3000 x 3000 PNG cover, as stores sell them.
    static constexpr qint64 kMaxDecodedPixels = 3072LL * 3072;
    // The canvas `bytes` declare, where a format's reader may not say it: a
    // GIF's reader gives its first frame, but its handler allocates the
    // logical screen (bytes 6 to 9), and every later frame widens what it
    // draws on. None for any other format.
    static std::optional<QSize> declaredCanvas(const QByteArray& bytes);
    // A JPEG read in more than one scan (progressive, or its colours in scans
    // of their own) is kept whole as DCT coefficients, 2 bytes a sample of
    // every component, whatever scale it is read at. A 3072 x 3072 picture in
    // full colour still fits: a store's 3000 px cover, progressive or not.
    static constexpr qint64 kMaxJpegCoefficientBytes = kMaxDecodedPixels * 3 * 2;
    // The coefficients a JPEG's decoder keeps for the whole picture, from its
    // frame and first scan headers: 0 when it reads in one scan (a few rows of
    // blocks at a time); none when `bytes` are no JPEG or its headers end early.
    static std::optional<qint64> jpegWholeImageBytes(const QByteArray& bytes);
    // Why `bytes` must not be decoded (empty: they may): what their reader
    // declares (`declared`) or their canvas is over kMaxDecodedPixels, where
    // the whole picture is decoded (`scalesWhileReading` false) or its canvas
    // is larger than the picture, or a JPEG's whole-picture coefficients are
    // over kMaxJpegCoefficientBytes. Every decoder asks before it reads.
    static QString sizeRefusal(const QByteArray& bytes, const QSize& declared, bool scalesWhileReading);
    // A decoded picture past the limit (a reader that allocated more than it declared).
    static bool isOverLimit(const QImage& image);
    // The size to read a picture at, from the size its header declares; none
    // refuses it.
    using ReadSize = std::function<std::optional<QSize>(const QSize& declared)>;
    // The one read of a picture from outside the app: `size` (unset: as
    // declared) gives the size it is read at, and it is refused before its
    // reader allocates when what that reader would hold is over the limit
    // (sizeRefusal, and the size read where the format scales as it reads).
    static std::optional<QImage> readImage(const QByteArray& bytes, QString* error, const ReadSize& size = {},
                                           bool autoTransform = false);
    // The same for a file, read no further than kMaxEncodedChars.
    static std::optional<QImage> readImageFile(const QString& path, QString* error, const ReadSize& size = {});
    // Longest side of a picture decoded without a `bound`.
    static constexpr int kMaxDecodedSide = 2048;
    // `bound`: the size the picture is shown at; a larger one is scaled to
    // cover it while it is read, where the format can.
    static std::optional<QImage> decodeImage(const QByteArray& bytes, QString* error = nullptr, const QSize& bound = {});
    // Both steps on a worker thread (co_await the future); a failure is
    // logged and gives none.
    static QFuture<std::optional<QImage>> decode(const QString& text);
};
