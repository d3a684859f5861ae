#include "api_test_fixture.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "data/services/media_sync/device_artwork_service.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

namespace {
QByteArray pngOf(const QSize& size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The player answers every cover with a red 64 x 32 PNG.
void serveRedCover(ApiTestFixture& fx) {
    FakeReply png = FakeReply::json(pngOf({64, 32}, Qt::red));
    png.contentType = "image/png";
    fx.player.setRoute("GET", "/music/cover", png);
}
}  // namespace

class TestArtworkImageProvider : public QObject {
    Q_OBJECT

    // A QML Image of `source` (with an optional sourceSize), run until it settles.
    std::unique_ptr<QObject> loadImage(QQmlEngine& engine, const QString& source, const QString& extra = {}) {
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nImage { source: \"" + source + "\"; " + extra + " }").toUtf8(), QUrl());
        std::unique_ptr<QObject> image(component.create());
        if (!image) qWarning() << component.errors();
        return image;
    }

    // The red cover the player serves, as the provider answers `prefix` + its URL at 96 × 96.
    static QImage servedCover(ApiTestFixture& fx, const QString& prefix) {
        serveRedCover(fx);
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api));
        QNetworkAccessManager network;
        ArtworkImageProvider provider(ArtworkImageProvider::loaderFor(artwork, network));
        const auto url = MusicCoverUrlBuilder::build(QString("/mnt/usb/a.jpg"), fx.api->baseUrl());
        if (!url) return {};
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(prefix + QUrl::toPercentEncoding(*url), QSize(96, 96)));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        if (!finished.wait(10'000) && finished.isEmpty()) return {};
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        return factory ? factory->image() : QImage();
    }

private slots:
    void idsRoundTripUrlsWithReservedCharacters_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("device cover") << "http://127.0.0.2:5000/music/cover?path=%2Fm%2Fa+b%2B%23.jpg";
        QTest::newRow("non-ASCII and percent") << "https://p1.music.126.net/歌/100%25.jpg?x=1&y=2";
    }
    void idsRoundTripUrlsWithReservedCharacters() {
        QFETCH(QString, url);
        const QString source = ArtworkImageProvider::imageSource(url);
        QVERIFY(source.startsWith("image://artwork/"));
        // What the engine hands back: the part after the provider id, as QUrl shows it.
        const QString id = QUrl(source).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
        QCOMPARE(ArtworkImageProvider::urlFromId(id), url);
    }

    void qmlImageLoadsACoverServedByThePlayer() {
        ApiTestFixture fx;
        QVERIFY(fx.start());
        serveRedCover(fx);
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api));
        QNetworkAccessManager network;
        QQmlEngine engine;
        engine.addImageProvider("artwork", new ArtworkImageProvider(ArtworkImageProvider::loaderFor(artwork, network)));

        const auto url = MusicCoverUrlBuilder::build(QString("/mnt/usb/My Album/cover #1.jpg"), fx.api->baseUrl());
        QVERIFY(url);
        auto image = loadImage(engine, ArtworkImageProvider::imageSource(*url));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), 1);  // Image.Ready
        QCOMPARE(image->property("implicitWidth").toReal(), 64.0);
        QCOMPARE(image->property("implicitHeight").toReal(), 32.0);
        QCOMPARE(fx.player.requestCount("/music/cover"), 1);
        QCOMPARE(fx.player.requests("/music/cover").first().queryValue("path"), QString("/mnt/usb/My Album/cover #1.jpg"));

        // A second image of another size is decoded scaled, from the cache.
        auto small = loadImage(engine, ArtworkImageProvider::imageSource(*url), "sourceSize.width: 16; cache: false");
        QTRY_COMPARE(small->property("status").toInt(), 1);
        QCOMPARE(small->property("implicitWidth").toReal(), 16.0);
        QCOMPARE(small->property("implicitHeight").toReal(), 8.0);
        QCOMPARE(fx.player.requestCount("/music/cover"), 1);
    }

    // A list cover comes back square with its corners cut, from the same fetch.
    void aRoundedCoverIsSquareWithItsCornersCut() {
        ApiTestFixture fx;
        QVERIFY(fx.start());
        const QImage image = servedCover(fx, "rounded/8/48/");
        QCOMPARE(image.size(), QSize(96, 96));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(image.pixel(48, 48), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(48, 0), qRgb(255, 0, 0));
        QCOMPARE(fx.player.requests("/music/cover").first().queryValue("path"), QString("/mnt/usb/a.jpg"));
    }

    // The grey form of a rounded cover: each colour its luminance, the cut corners still clear.
    void aGreyCoverKeepsItsShapeInLuminance() {
        ApiTestFixture fx;
        QVERIFY(fx.start());
        const QImage image = servedCover(fx, "grey/rounded/8/48/");
        QCOMPARE(image.size(), QSize(96, 96));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(image.pixel(48, 48), qRgb(54, 54, 54));  // 0.2126 of full red
        // Half-transparent green keeps its alpha.
        QImage green(1, 1, QImage::Format_ARGB32);
        green.setPixel(0, 0, qRgba(0, 255, 0, 128));
        QCOMPARE(ArtworkImageProvider::greyed(green).pixel(0, 0), qRgba(182, 182, 182, 128));
    }

    // A few bytes of GIF that announce a picture far larger than any cover drawn
    // are refused before they are decoded; a real cover of that format still loads.
    void aTinyPictureAnnouncingAHugeOneIsRefused_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("status");
        QTest::newRow("4000 x 4000 in 35 bytes") << 4000 << 3;  // Image.Error
        QTest::newRow("1 x 1") << 1 << 1;                          // Image.Ready
    }
    void aTinyPictureAnnouncingAHugeOneIsRefused() {
        QFETCH(int, side);
        QFETCH(int, status);
        auto le16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); };
        QByteArray gif = "GIF89a" + le16(side) + le16(side) + QByteArray::fromHex("800000") +
                         QByteArray::fromHex("000000ffffff") + QByteArray::fromHex("2c00000000") + le16(side) + le16(side) +
                         QByteArray::fromHex("000202440100") + ';';
        ApiTestFixture fx;
        QVERIFY(fx.start());
        FakeReply reply = FakeReply::json(gif);
        reply.contentType = "image/gif";
        fx.player.setRoute("GET", "/music/cover", reply);
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api));
        QNetworkAccessManager network;
        QQmlEngine engine;
        engine.addImageProvider("artwork", new ArtworkImageProvider(ArtworkImageProvider::loaderFor(artwork, network)));
        const auto url = MusicCoverUrlBuilder::build(QString("/m/cover.gif"), fx.api->baseUrl());
        auto image = loadImage(engine, ArtworkImageProvider::imageSource(*url));
        QVERIFY(image);
        QTRY_VERIFY(image->property("status").toInt() == 1 || image->property("status").toInt() == 3);
        QCOMPARE(image->property("status").toInt(), status);
    }

    void aMissingCoverEndsInError() {
        ApiTestFixture fx;
        QVERIFY(fx.start());
        fx.player.setRoute("GET", "/music/cover", FakeReply::withStatus(404));
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api));
        QNetworkAccessManager network;
        QQmlEngine engine;
        engine.addImageProvider("artwork", new ArtworkImageProvider(ArtworkImageProvider::loaderFor(artwork, network)));
        const auto url = MusicCoverUrlBuilder::build(QString("/gone.jpg"), fx.api->baseUrl());
        auto image = loadImage(engine, ArtworkImageProvider::imageSource(*url));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), 3);  // Image.Error
    }
};

QTEST_MAIN(TestArtworkImageProvider)
#include "tst_artwork_image_provider.moc"
