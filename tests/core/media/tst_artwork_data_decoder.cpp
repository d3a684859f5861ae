#include "core/media/artwork_data_decoder.h"
#include <QBuffer>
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
};

QTEST_GUILESS_MAIN(TestArtworkDataDecoder)
#include "tst_artwork_data_decoder.moc"
