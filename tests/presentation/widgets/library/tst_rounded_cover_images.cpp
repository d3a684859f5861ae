/*
 * Checks that covers come out square, cropped to their centre and with cut corners, from the plain
 * drawing function up to an Image in a QML engine. Painted test pictures make the crop visible:
 * only the middle colour may survive it. The id tests cover the two halves of one agreement, since
 * sourceFor writes the radius, side and encoded source that parseCorners reads back. The last two
 * tests load real sources, first from resources, disk and memory, then through a scripted artwork
 * loader, and expect either a 48 x 48 picture or an error.
 */
#include "presentation/widgets/library/local_default_artwork.h"
#include "presentation/widgets/library/rounded_cover_images.h"
#include "presentation/widgets/now_playing_artwork_image_provider.h"
#include <QBuffer>
#include <QImage>
#include <QStandardPaths>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Three upright bands, red | green | blue: a centre crop keeps only green.
QImage bands(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    // Integer division leaves any remainder to the blue band. At 300 x 100 green covers columns
    // 100 to 199, which is exactly the centre square.
    const int third = size.width() / 3;
    for (int x = 0; x < size.width(); ++x)
        for (int y = 0; y < size.height(); ++y)
            image.setPixel(x, y, x < third ? qRgb(255, 0, 0) : x < 2 * third ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    return image;
}

// The buffer writes straight into bytes, so the array holds the whole encoded picture once save
// returns.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture whose header claims 20000 x 20000 pixels (no checksum in the format to fake).
const QByteArray kHugeHeader = QByteArray("P6\n20000 20000\n255\n") + QByteArray(64, '\x7f');

// Settles an Image and answers its status (Image.Ready 1, Image.Error 3).
int settledStatus(QObject* image) {
    const auto settled = [image] { const int s = image->property("status").toInt(); return s == 1 || s == 3; };
    // Null (0) and Loading (2) count as unsettled. A timeout gives -1, which matches neither
    // expected status, so the caller's comparison fails.
    if (!QTest::qWaitFor(settled, 10'000)) return -1;
    return image->property("status").toInt();
}

// Builds an Image whose source is a binding on picture, with radius 8 and side 48. The picture is
// handed over as an initial property, so it is in place before creation completes. The caller owns
// the result, which is null when the QML does not compile or create; the errors are printed then.
std::unique_ptr<QObject> loadCover(QQmlEngine& engine, const QString& source) {
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\nimport Vessany\n"
                                 "Image { property string picture; asynchronous: true; sourceSize: Qt.size(48, 48);"
                                 " source: RoundedCoverImages.source(picture, 8, 48) }"),
                      QUrl());
    std::unique_ptr<QObject> image(component.createWithInitialProperties({{"picture", source}}));
    if (!image) qWarning() << component.errors();
    return image;
}
}  // namespace

// Covers are rounded once, when decoded, so a row draws a plain image: the
// corners are cut, the centre square is kept, and every kind of source a
// cover takes comes out square at the size asked.
class TestRoundedCoverImages : public QObject {
    Q_OBJECT

private slots:
    void cornersAreCutAndTheCentreSquareKept_data() {
        QTest::addColumn<QSize>("input");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("cornerClear");
        QTest::newRow("wide, rounded") << QSize(300, 100) << 48 << 8.0 << true;
        // The centre square is only 30 x 30 here, so reaching 96 pixels means enlarging it 3.2
        // times.
        QTest::newRow("tall, rounded, scaled up") << QSize(30, 90) << 96 << 16.0 << true;
        QTest::newRow("square corners") << QSize(120, 120) << 48 << 0.0 << false;
    }
    void cornersAreCutAndTheCentreSquareKept() {
        QFETCH(QSize, input);
        QFETCH(int, pixels);
        QFETCH(qreal, radius);
        QFETCH(bool, cornerClear);
        // Tall input: bands across the short side still centre on green.
        const QImage source = input.width() >= input.height() ? bands(input) : bands(input.transposed()).transformed(QTransform().rotate(90));
        const QImage out = RoundedCoverImages::rounded(source, pixels, radius);
        QCOMPARE(out.size(), QSize(pixels, pixels));
        QCOMPARE(out.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(qAlpha(out.pixel(0, 0)) == 0, cornerClear);
        QCOMPARE(qAlpha(out.pixel(pixels - 1, pixels - 1)) == 0, cornerClear);
        // The middle of each edge stays opaque; cropped, it shows only the centre band.
        const bool cropped = input.width() != input.height();
        // At 48 pixels these are (24, 0), (1, 24) and (46, 24), well away from the corner arcs,
        // which reach 8 pixels along each edge.
        for (const QPoint at : {QPoint(pixels / 2, 0), QPoint(1, pixels / 2), QPoint(pixels - 2, pixels / 2)}) {
            QCOMPARE(qAlpha(out.pixel(at)), 255);
            if (cropped) QCOMPARE(out.pixel(at), qRgb(0, 255, 0));
        }
        // This holds for the uncropped 120 x 120 input too: its green band covers columns 40 to 79
        // and the middle falls on column 60.
        QCOMPARE(out.pixel(pixels / 2, pixels / 2), qRgb(0, 255, 0));
    }

    // An id reads radius/side/source. Without a requested size the side is the pixel count; a
    // requested size replaces it and scales the radius along, so 96 asked for a side of 48 turns
    // radius 8 into 16. The source part is handed on still percent-encoded.
    void idsCarryTheCornersInPixels_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<qreal>("radiusPixels");
        QTest::addColumn<QString>("rest");
        QTest::newRow("at the size shown") << "8/48/qrc%3A%2Fa.svg" << QSize() << 48 << 8.0 << "qrc%3A%2Fa.svg";
        QTest::newRow("twice the size") << "8/48/x" << QSize(96, 96) << 96 << 16.0 << "x";
        QTest::newRow("no side") << "8/0/x" << QSize() << 0 << 0.0 << "";
        QTest::newRow("negative radius") << "-1/48/x" << QSize() << 0 << 0.0 << "";
        QTest::newRow("no source part") << "8/48" << QSize() << 0 << 0.0 << "";
        // The id itself is well formed here; it is refused for the size requested.
        QTest::newRow("huge") << "8/48/x" << QSize(5000, 5000) << 0 << 0.0 << "";
    }
    void idsCarryTheCornersInPixels() {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(int, pixels);
        QFETCH(qreal, radiusPixels);
        QFETCH(QString, rest);
        const auto corners = RoundedCoverImages::parseCorners(id, requested);
        // Rows with 0 pixels stand for a refused id, which has no value, so their radius and rest
        // are never compared.
        QCOMPARE(corners.has_value(), pixels > 0);
        if (!corners) return;
        QCOMPARE(corners->pixels, pixels);
        QCOMPARE(corners->radiusPixels, radiusPixels);
        QCOMPARE(corners->rest, rest);
    }

    void sourcesNameTheProviderThatRoundsThem() {
        QCOMPARE(RoundedCoverImages::sourceFor({}, 8, 48), QString());
        // A cover not laid out yet asks for nothing, rather than for a picture the provider refuses.
        for (const qreal side : {0.0, -4.0, qQNaN()}) {
            QCOMPARE(RoundedCoverImages::sourceFor("qrc:/Vessany/a.svg", 8, side), QString());
            QCOMPARE(RoundedCoverImages::sourceFor("image://artwork/http%3A%2F%2Fh%2Fc.jpg", 8, side), QString());
        }
        // A negative radius gives an empty source, in step with parseCorners, which refuses such
        // an id.
        QCOMPARE(RoundedCoverImages::sourceFor("qrc:/Vessany/a.svg", -1, 48), QString());
        // Slashes inside the source are escaped as well, so the only bare ones in the id are those
        // after the radius and the side.
        QCOMPARE(RoundedCoverImages::sourceFor("qrc:/Vessany/a b.svg", 8, 48),
                 QString("image://roundedcover/8/48/qrc%3A%2FVessany%2Fa%20b.svg"));
        // Device and web artwork stays with its own provider, which rounds it after decoding.
        QCOMPARE(RoundedCoverImages::sourceFor("image://artwork/http%3A%2F%2Fh%2Fc.jpg", 6, 36),
                 QString("image://artwork/rounded/6/36/http%3A%2F%2Fh%2Fc.jpg"));
    }

    // QTest runs this before the first test. Test mode moves the standard locations elsewhere, so
    // the pictures written below do not land in the user's own cache folder.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void everyKindOfCoverLoadsSquare() {
        // Pictures of the disk only from the app's cache folder.
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY(QDir().mkpath(cache));
        QTemporaryDir dir(cache + "/covers-XXXXXX");
        QVERIFY(dir.isValid());
        // The blank and the # must survive both the file URL and the escaping in the provider id,
        // or the file would not be found.
        const QString file = dir.filePath("cover #1.png");
        QVERIFY(bands({90, 30}).save(file));
        QTemporaryDir outside;
        // If the temporary folder lay inside the cache, the two cases that expect a refusal would
        // prove nothing.
        QVERIFY(outside.isValid() && !outside.path().startsWith(cache));
        QVERIFY(bands({90, 30}).save(outside.filePath("cover.png")));
        QFile huge(dir.filePath("huge.ppm"));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write(kHugeHeader) == kHugeHeader.size());
        huge.close();
        const QString inlineSource = NowPlayingArtworkImageProvider::store("rounded-test", bands({60, 60}));
        QQmlEngine engine;
        engine.addImportPath("qrc:/");
        // The engine takes ownership of the provider, so nothing here deletes it.
        engine.addImageProvider(QLatin1String(NowPlayingArtworkImageProvider::kProviderId), new NowPlayingArtworkImageProvider());

        struct Case {
            QString source;
            int status;  // Image.Ready 1, Image.Error 3
        };
        const QList<Case> cases{
            {"qrc:/Vessany/" + LocalDefaultArtwork::songPath("Naima"), 1},
            {QUrl::fromLocalFile(file).toString(), 1},
            {inlineSource, 1},
            {QUrl::fromLocalFile(dir.filePath("missing.png")).toString(), 3},
            {QUrl::fromLocalFile(outside.filePath("cover.png")).toString(), 3},
            // Out of the cache folder by "..".
            {QUrl::fromLocalFile(dir.path() + u'/' + QDir(dir.path()).relativeFilePath(outside.filePath("cover.png"))).toString(), 3},
            {QUrl::fromLocalFile(huge.fileName()).toString(), 3},
            {"image://nowhere/x", 3},
            // No artwork loader on this engine: a web cover fails without a request.
            {"https://example.invalid/cover.jpg", 3},
        };
        for (const Case& c : cases) {
            auto image = loadCover(engine, c.source);
            QVERIFY(image);
            // Waits past Null (0) and Loading (2), so that only Ready or Error reaches the
            // comparison; on a timeout the source is printed.
            QTRY_VERIFY2(image->property("status").toInt() >= 1 && image->property("status").toInt() != 2, qPrintable(c.source));
            QCOMPARE(image->property("status").toInt(), c.status);
            if (c.status == 1) {
                // Fitted without a crop, the 90 x 30 picture would come out 48 x 16; a height of
                // 48 shows that the centre square was taken.
                QCOMPARE(image->property("implicitWidth").toReal(), 48.0);
                QCOMPARE(image->property("implicitHeight").toReal(), 48.0);
            }
        }
    }

    // Device and web covers go through the app's artwork loader and come out
    // rounded; what the loader refuses or a picture too large to decode fails.
    void webCoversComeThroughTheArtworkLoader() {
        QImage green(64, 32, QImage::Format_RGB32);
        green.fill(Qt::green);
        // The keys are the exact URLs the loader must receive. If the + or the %2F were rewritten
        // on the way, the lookup would miss and the first cover would fail.
        const QHash<QString, QByteArray> served{
            {"http://127.0.0.2:5000/music/cover?path=%2Fa+b.jpg", pngOf(green)},
            {"https://127.0.0.3/huge.jpg", kHugeHeader},
        };
        QStringList asked;
        // The lambda refers to served and asked, so both are declared before the engine that owns
        // the provider and outlive it.
        ArtworkImageProvider::Loader loader = [&](QString url) -> QCoro::Task<std::optional<QByteArray>> {
            asked << url;
            if (!served.contains(url)) co_return std::nullopt;
            co_return served.value(url);
        };
        QQmlEngine engine;
        engine.addImportPath("qrc:/");
        engine.addImageProvider(QLatin1String(RoundedCoverImages::kProviderId),
                                new RoundedCoverImageProvider(&engine, loader));
        struct Case {
            QString url;
            int status;
        };
        for (const Case& c : QList<Case>{{"http://127.0.0.2:5000/music/cover?path=%2Fa+b.jpg", 1},
                                         {"https://127.0.0.3/huge.jpg", 3},
                                         {"http://127.0.0.2:5000/music/cover?path=%2Fmissing.jpg", 3}}) {
            auto image = loadCover(engine, c.url);
            QVERIFY(image);
            QCOMPARE(settledStatus(image.get()), c.status);
            // Checked for the failing covers as well: the request did reach the loader, and the
            // failure came from its answer or from the decoding.
            QCOMPARE(asked.last(), c.url);
            if (c.status != 1) continue;
            QCOMPARE(image->property("implicitWidth").toReal(), 48.0);
            QCOMPARE(image->property("implicitHeight").toReal(), 48.0);
        }
        // Three covers, three requests: none was asked twice, and a refusal was not tried again.
        QCOMPARE(asked.size(), 3);

        // What the provider hands the engine: square, the corners cut.
        auto* provider = static_cast<RoundedCoverImageProvider*>(
            engine.imageProvider(QLatin1String(RoundedCoverImages::kProviderId)));
        // The engine passes a provider only the id, so the scheme and provider name are stripped
        // before the direct call.
        const QString id = RoundedCoverImages::sourceFor("http://127.0.0.2:5000/music/cover?path=%2Fa+b.jpg", 8, 48)
                               .mid(QStringLiteral("image://roundedcover/").size());
        std::unique_ptr<QQuickImageResponse> response(provider->requestImageResponse(id, QSize(48, 48)));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        QVERIFY(finished.wait(10'000));
        // The caller owns the factory that textureFactory returns, as it does the response above.
        std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
        QVERIFY(texture);
        const QImage shown = texture->image();
        QCOMPARE(shown.size(), QSize(48, 48));
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
        QCOMPARE(shown.pixel(24, 24), qRgb(0, 255, 0));
    }
};

// Image elements and texture factories need a GUI application, so the guiless main would not do.
QTEST_MAIN(TestRoundedCoverImages)
#include "tst_rounded_cover_images.moc"
