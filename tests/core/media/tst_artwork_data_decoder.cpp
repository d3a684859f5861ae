#include "core/media/artwork_data_decoder.h"
#include <QBuffer>
#include <QImageReader>
#include "tiny_gif.h"
#include "tiny_jpeg.h"
#include <QTest>

namespace {
QByteArray tinyPng() {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A GIF of a few dozen bytes whose frame declares 3950 x 3950: 62 MB once decoded.
QByteArray hugeFrameGif() { return TinyGif::bytes({3950, 3950}, {QRect(0, 0, 3950, 3950)}); }

// A plain picture of `size`, encoded as `format`.
QByteArray solid(QSize size, const char* format, int quality = -1) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QByteArray solidPng(QSize size) { return solid(size, "PNG"); }
QByteArray jpeg(QSize size) { return solid(size, "JPEG", 40); }

QByteArray progressiveJpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return TinyJpeg::encoded(image, true);
}
}  // namespace

class TestArtworkDataDecoder : public QObject {
    Q_OBJECT
private slots:
    void decodesOnlyBoundedValidArtwork_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decoded");
        const QString png = QString::fromLatin1(tinyPng().toBase64());
        QTest::newRow("data uri") << QString("data:image/png;base64," + png) << true;
        QTest::newRow("bare data with line breaks") << QString(png.left(8) + "\n  " + png.mid(8)) << true;
        QTest::newRow("broken base64") << QString("data:image/png;base64,!!!" + png) << false;
        QTest::newRow("not an image") << QString::fromLatin1(QByteArray("hello").toBase64()) << false;
        QTest::newRow("over the length cap") << QString(ArtworkDataDecoder::kMaxEncodedChars + 4, u'A') << false;
        // A header that declares a 30000 x 30000 image: refused before any pixel is allocated.
        QTest::newRow("declares a huge image")
            << QString::fromLatin1(QByteArray("P6\n30000 30000\n255\n").append(64, '\0').toBase64()) << false;
    }
    void decodesOnlyBoundedValidArtwork() {
        QFETCH(QString, text);
        QFETCH(bool, decoded);
        QFuture<std::optional<QImage>> future = ArtworkDataDecoder::decode(text);
        future.waitForFinished();
        const std::optional<QImage> image = future.result();
        QCOMPARE(image.has_value(), decoded);
        if (decoded) QCOMPARE(image->size(), QSize(3, 2));
    }

    // The decoded picture is bounded, not only the encoded bytes: a format
    // that cannot scale while reading is refused above the pixel ceiling, and
    // one that can is read at the size it is shown at.
    void boundsTheDecodedPicture_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("bound");
        QTest::addColumn<QSize>("decoded");  // invalid: refused
        QTest::newRow("tiny GIF, huge frame") << hugeFrameGif() << QSize() << QSize();
        QTest::newRow("tiny GIF, huge frame, shown small") << hugeFrameGif() << QSize(200, 200) << QSize();
        // The reader names the first frame's size; the handler allocates the logical screen.
        QTest::newRow("43-byte GIF: 65280 x 252 screen, 1 x 252 frame")
            << TinyGif::bytes({65280, 252}, {QRect(0, 0, 1, 252)}) << QSize() << QSize();
        QTest::newRow("GIF whose second frame is larger than the first")
            << TinyGif::bytes({16, 16}, {QRect(0, 0, 16, 16), QRect(0, 0, 4000, 4000)}) << QSize(200, 200) << QSize();
        QTest::newRow("GIF whose second frame sits far off its screen")
            << TinyGif::bytes({16, 16}, {QRect(0, 0, 16, 16), QRect(60000, 60000, 2, 2)}) << QSize() << QSize();
        QTest::newRow("GIF of two small frames") << TinyGif::bytes({16, 16}, {QRect(0, 0, 16, 16), QRect(4, 4, 8, 8)}) << QSize()
                                                 << QSize(16, 16);
        QTest::newRow("large JPEG read at the shown size") << jpeg(QSize(3000, 2000)) << QSize(300, 300) << QSize(450, 300);
        QTest::newRow("large JPEG without a size: the longest side") << jpeg(QSize(3000, 2000)) << QSize() << QSize(2048, 1365);
        QTest::newRow("small picture as it is") << tinyPng() << QSize(300, 300) << QSize(3, 2);
        QTest::newRow("a store's 3000 px PNG cover") << solidPng(QSize(3000, 3000)) << QSize() << QSize(2048, 2048);
        // A progressive JPEG is kept whole as coefficients whatever scale it is read at:
        // what it declares counts, however small it is shown.
        QTest::newRow("progressive JPEG declaring 20000 x 20000") << TinyJpeg::bytes({20000, 20000}, true) << QSize(96, 96)
                                                                 << QSize();
        QTest::newRow("progressive JPEG declaring 8000 x 8000") << TinyJpeg::bytes({8000, 8000}, true) << QSize(96, 96)
                                                               << QSize();
        QTest::newRow("progressive JPEG declaring 3000 x 3000") << TinyJpeg::bytes({3000, 3000}, true) << QSize(96, 96)
                                                               << QSize(96, 96);
        QTest::newRow("a real 3000 px progressive cover") << progressiveJpeg(QSize(3000, 3000)) << QSize(300, 300)
                                                         << QSize(300, 300);
        QTest::newRow("baseline JPEG declaring 8000 x 8000, read at the shown size") << TinyJpeg::bytes({8000, 8000}, false)
                                                                                     << QSize(96, 96) << QSize(96, 96);
        QTest::newRow("PNG over the ceiling") << solidPng(QSize(3200, 3200)) << QSize(96, 96) << QSize();
        QTest::newRow("WebP over the ceiling") << solid(QSize(3200, 3200), "WEBP") << QSize(96, 96) << QSize();
        QTest::newRow("small WebP") << solid(QSize(40, 40), "WEBP") << QSize(96, 96) << QSize(40, 40);
    }
    void boundsTheDecodedPicture() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, bound);
        QFETCH(QSize, decoded);
        QVERIFY(bytes.size() < 200'000);
        if (QByteArray(QTest::currentDataTag()).startsWith("43-byte")) QCOMPARE(bytes.size(), 43);
        if (QByteArray(QTest::currentDataTag()).contains("declaring")) QVERIFY(bytes.size() < 1'000);
        QString error;
        const std::optional<QImage> image = ArtworkDataDecoder::decodeImage(bytes, &error, bound);
        QCOMPARE(image.has_value(), decoded.isValid());
        if (image) QCOMPARE(image->size(), decoded);
        else QVERIFY2(error.startsWith("picture too large"), qPrintable(error));
    }
    // The reader's limit is the whole process's: reading an outside cover must
    // not shut out the app's own larger pictures (the measurement rings' atlas,
    // 2880 x 3600), which Qt Quick's Image reads through the same limit.
    void theAppsOwnLargePicturesStillLoadAfterAnOutsideOne() {
        ArtworkDataDecoder::limitReaders();
        QVERIFY(ArtworkDataDecoder::decodeImage(solidPng(QSize(300, 300)), nullptr, QSize(96, 96)));
        QByteArray atlas = solidPng(QSize(2880, 3600));
        QBuffer buffer(&atlas);
        QImageReader reader(&buffer);
        const QImage read = reader.read();
        QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(read.size(), QSize(2880, 3600));
    }
};

QTEST_GUILESS_MAIN(TestArtworkDataDecoder)
#include "tst_artwork_data_decoder.moc"
