#include "api_test_fixture.h"
#include "tiny_gif.h"
#include "tiny_jpeg.h"
#include "counting_picture_host.h"
#include "data/services/media_sync/picture_address_rule.h"
#include <QHostInfo>
#include <QTemporaryDir>
#include "presentation/widgets/artwork_image_provider.h"
#include "data/services/media_sync/device_artwork_service.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "core/log/diagnostic_log_service.h"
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
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api, fx.clock));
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
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api, fx.clock));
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

    // A few bytes of GIF or JPEG that announce a picture far larger than any cover
    // drawn are refused before they are decoded; a real cover of that format still loads.
    void aTinyPictureAnnouncingAHugeOneIsRefused_data() {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<int>("status");
        QTest::newRow("4000 x 4000 frame in 43 bytes") << TinyGif::bytes({4000, 4000}, {QRect(0, 0, 4000, 4000)}) << 3;  // Image.Error
        // The reader names the first frame's 1 x 252; the handler would allocate the 65280 x 252 screen.
        QTest::newRow("43 bytes: 65280 x 252 screen, 1 x 252 frame") << TinyGif::bytes({65280, 252}, {QRect(0, 0, 1, 252)}) << 3;
        QTest::newRow("second frame larger than the first")
            << TinyGif::bytes({16, 16}, {QRect(0, 0, 16, 16), QRect(0, 0, 4000, 4000)}) << 3;
        QTest::newRow("1 x 1") << TinyGif::bytes({1, 1}, {QRect(0, 0, 1, 1)}) << 1;  // Image.Ready
        QTest::newRow("two small frames") << TinyGif::bytes({16, 16}, {QRect(0, 0, 16, 16), QRect(2, 2, 4, 4)}) << 1;
        // Kept whole as coefficients at any scale asked.
        QTest::newRow("progressive JPEG declaring 8000 x 8000") << TinyJpeg::bytes({8000, 8000}, true) << 3;
        QTest::newRow("progressive JPEG declaring 3000 x 3000") << TinyJpeg::bytes({3000, 3000}, true) << 1;
    }
    void aTinyPictureAnnouncingAHugeOneIsRefused() {
        QFETCH(QByteArray, picture);
        QFETCH(int, status);
        ApiTestFixture fx;
        QVERIFY(fx.start());
        FakeReply reply = FakeReply::json(picture);
        reply.contentType = picture.startsWith("GIF") ? "image/gif" : "image/jpeg";
        fx.player.setRoute("GET", "/music/cover", reply);
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api, fx.clock));
        QNetworkAccessManager network;
        QQmlEngine engine;
        engine.addImageProvider("artwork", new ArtworkImageProvider(ArtworkImageProvider::loaderFor(artwork, network)));
        // A path of its own: the engine keeps a drawn picture by its address.
        const auto url = MusicCoverUrlBuilder::build(QString("/m/") + QTest::currentDataTag(), fx.api->baseUrl());
        // Drawn as a list row draws it: small.
        auto image = loadImage(engine, ArtworkImageProvider::imageSource(*url), "sourceSize.width: 96; sourceSize.height: 96");
        QVERIFY(image);
        QTRY_VERIFY(image->property("status").toInt() == 1 || image->property("status").toInt() == 3);
        QCOMPARE(image->property("status").toInt(), status);
    }

    // The one loader fetches a picture a reply names from the player's own
    // cover route or a public host, never from this machine or the LAN: names
    // are judged as written and then by every address they resolve to. The
    // names here resolve to the player's address, where a host counts anyone
    // who connects; the player's own address is loopback in tests, and is
    // refused as anything but its cover route.
    void theLoaderFetchesOnlyThePlayersCoverRouteAndPublicHosts_data() {
        QTest::addColumn<QString>("url");  // %1: the player's address
        QTest::addColumn<bool>("resolved");  // the name was looked up
        QTest::addColumn<bool>("fetched");
        QTest::newRow("the player's own cover route") << "http://%1:5000/music/cover?path=%2Fa.jpg" << false << true;
        QTest::newRow("the player's address, another port") << "http://%1:9998/a.png" << false << false;
        QTest::newRow("the player's cover path, another port") << "http://%1:9998/music/cover?path=a" << false << false;
        QTest::newRow("v4-mapped loopback") << "http://[::ffff:%1]:9998/a.png" << false << false;
        QTest::newRow("v4-compatible loopback") << "http://[::127.0.0.1]:9998/a.png" << false << false;
        QTest::newRow("[::1]") << "http://[::1]:9998/a.png" << false << false;
        QTest::newRow("localhost") << "http://localhost:9998/a.png" << false << false;
        QTest::newRow("localhost.localdomain") << "http://localhost.localdomain:9998/a.png" << false << false;
        QTest::newRow("ip6-localhost") << "http://ip6-localhost:9998/a.png" << false << false;
        QTest::newRow("this machine's name") << "http://" + QHostInfo::localHostName() + ":9998/a.png" << false << false;
        QTest::newRow("a name of the hosts file") << "http://covers.mirror.example.net:9998/a.png" << false << false;
        QTest::newRow("a name that resolves to loopback") << "http://covers.example.com:9998/a.png" << true << false;
        QTest::newRow("a name that resolves to a public and a loopback address")
            << "http://mixed.example.com:9998/a.png" << true << false;
        QTest::newRow("a login in the address") << "http://user@covers.example.com:9998/a.png" << false << false;
        QTest::newRow("file") << "file:///etc/hosts" << false << false;
    }
    void theLoaderFetchesOnlyThePlayersCoverRouteAndPublicHosts() {
        QFETCH(QString, url);
        QFETCH(bool, resolved);
        QFETCH(bool, fetched);
        ApiTestFixture fx;
        QVERIFY(fx.start());
        serveRedCover(fx);
        CountingPictureHost host;
        QVERIFY(host.listen(fx.player.address(), 9998));
        QTemporaryDir folder;
        QFile hostsFile(folder.filePath("hosts"));
        QVERIFY(hostsFile.open(QIODevice::WriteOnly));
        hostsFile.write("127.0.0.1 localhost\n93.184.216.34 covers.mirror.example.net  # a pinned mirror\n");
        hostsFile.close();
        QStringList looked;
        const QHostAddress player = fx.player.address();
        PictureAddressRule rule(
            [&looked, player](QString name) -> QCoro::Task<QList<QHostAddress>> {
                looked << name;
                if (name == u"mixed.example.com") co_return QList<QHostAddress>{QHostAddress("93.184.216.34"), player};
                co_return QList<QHostAddress>{player};
            },
            [machine = PictureAddressRule::readMachine(hostsFile.fileName())]() -> QCoro::Task<PictureAddressRule::Machine> {
                co_return machine;
            });
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api, fx.clock));
        QNetworkAccessManager network;
        const ArtworkImageProvider::Loader load = ArtworkImageProvider::loaderFor(artwork, network, rule);
        const QString target = url.contains("%1") ? url.arg(fx.player.host()) : url;
        const std::optional<QByteArray> bytes = ApiTestFixture::await(load(target));
        QCOMPARE(bytes.has_value(), fetched);
        QCOMPARE(host.connections(), 0);
        QCOMPARE(!looked.isEmpty(), resolved);
        if (fetched) QCOMPARE(QImage::fromData(*bytes).size(), QSize(64, 32));
    }

    // On the player's own address and port the loader fetches only its picture
    // routes: a reply that names the player's command routes as covers cannot
    // press its buttons. The player answers every path with a picture, so only
    // its log tells what was asked.
    void onThePlayerOnlyItsPictureRoutesAreFetched_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("cover route") << "/music/cover?path=%2Fa.jpg" << true;
        QTest::newRow("proxied now-playing artwork") << "/cover/1.jpg" << true;
        QTest::newRow("a cover from the tags") << "/data/media/metadata/art_cover/7.jpg" << true;
        QTest::newRow("an app's stamped cover") << "/media/cover/media_art_cover_third_party_1700.jpg" << true;
        QTest::newRow("next") << "/music/command?action=next" << false;
        QTest::newRow("play") << "/music/command?action=play" << false;
        QTest::newRow("pause") << "/music/command?action=pause" << false;
        QTest::newRow("restart of its app") << "/device/restartApp" << false;
        QTest::newRow("disconnect") << "/service/disConnect" << false;
        QTest::newRow("adding to the queue") << "/music/list/add/local?path=%2Fa.flac" << false;
        QTest::newRow("an app's play") << "/apple/music/play/single?id=1" << false;
        QTest::newRow("up from the proxy folder") << "/cover/../music/command?action=next" << false;
        QTest::newRow("up, escaped") << "/cover/%2E%2E/music/command?action=next" << false;
        // Command routes dressed as pictures: a server that routes by prefix would run them.
        QTest::newRow("next, ending in the tags' folder") << "/music/command/media/metadata/art_cover/7.jpg?action=next"
                                                          << false;
        QTest::newRow("restart, ending in the tags' folder") << "/device/restartApp/data/media/metadata/art_cover/7.jpg"
                                                             << false;
        QTest::newRow("next, ending in a stamped name") << "/music/command/media_art_cover_third_party_1700.jpg?action=next"
                                                        << false;
        QTest::newRow("disconnect, ending in a stamped name")
            << "/service/disConnect/media/cover/media_art_cover_third_party_1700.jpg" << false;
        QTest::newRow("next, below the proxy folder") << "/cover//music/command?action=next" << false;
        QTest::newRow("next, escaped into the proxy folder") << "/cover/%2Fmusic%2Fcommand?action=next" << false;
        QTest::newRow("a stamped name in another folder") << "/music/list/add/media_art_cover_third_party_1.jpg" << false;
    }
    void onThePlayerOnlyItsPictureRoutesAreFetched() {
        QFETCH(QString, path);
        QFETCH(bool, fetched);
        ApiTestFixture fx;
        QVERIFY(fx.start());
        FakeReply png = FakeReply::json(pngOf({64, 32}, Qt::red));
        png.contentType = "image/png";
        fx.player.setDefaultReply(png);
        const qsizetype before = fx.player.requests().size();
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api, fx.clock));
        QNetworkAccessManager network;
        const ArtworkImageProvider::Loader load = ArtworkImageProvider::loaderFor(artwork, network);
        const std::optional<QByteArray> bytes = ApiTestFixture::await(load(fx.api->baseUrl() + path));
        QCOMPARE(bytes.has_value(), fetched);
        const QList<RecordedRequest> asked = fx.player.requests().mid(before);
        QCOMPARE(asked.size(), fetched ? 1 : 0);
        for (const char* route : {"/music/command", "/device/restartApp", "/service/disConnect", "/music/list/add/local",
                                  "/apple/music/play/single"})
            QCOMPARE(fx.player.requestCount(route), 0);
        // Nor anything below a command route, however its file is named.
        for (const RecordedRequest& r : asked)
            for (const char* route : {"/music/command/", "/device/restartApp/", "/service/disConnect/", "/music/list/"})
                QVERIFY2(!r.path.startsWith(QLatin1String(route)), qPrintable(r.path));
        if (fetched) QCOMPARE(QImage::fromData(*bytes).size(), QSize(64, 32));
    }

    // Covers asked while the player restarts (it refuses every connection), on
    // its cover route and on its now-playing proxy, are drawn once it answers
    // the app's next poll: none is left as a placeholder, and each is asked once
    // more.
    void coversAskedWhileThePlayerRestartsAreDrawnOnceItIsBack() {
        ApiTestFixture fx;
        QVERIFY(fx.start());
        serveRedCover(fx);
        FakeReply png = FakeReply::json(pngOf({64, 32}, Qt::red));
        png.contentType = "image/png";
        fx.player.setRoute("GET", "/cover/7.jpg", png);
        fx.player.setRoute("GET", "/music/progress",
                           FakeReply::json(R"({"hasActivePlayback":true,"current":5,"duration":10})"));
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api, fx.clock));
        QNetworkAccessManager network;
        ArtworkImageProvider provider(ArtworkImageProvider::loaderFor(artwork, network));
        QStringList urls;
        for (const char* path : {"/mnt/usb/a.jpg", "/mnt/usb/b.jpg", "/mnt/usb/c.jpg"})
            urls << *MusicCoverUrlBuilder::build(QString(path), fx.api->baseUrl());
        urls << fx.api->baseUrl() + "/cover/7.jpg";
        const QHostAddress address = fx.player.address();
        fx.player.stop();
        std::vector<std::unique_ptr<QQuickImageResponse>> responses;
        std::vector<std::unique_ptr<QSignalSpy>> finished;
        for (const QString& url : std::as_const(urls)) {
            responses.emplace_back(provider.requestImageResponse(QUrl::toPercentEncoding(url), QSize(96, 96)));
            finished.push_back(std::make_unique<QSignalSpy>(responses.back().get(), &QQuickImageResponse::finished));
        }
        QTRY_COMPARE(artwork.awaitingPlayer(), 4);  // each was refused
        for (const auto& spy : finished) QVERIFY(spy->isEmpty());

        QVERIFY(fx.player.startAt(address));
        ApiRequest poll;
        poll.path = QStringLiteral("/music/progress");
        QVERIFY(ApiTestFixture::await(fx.api->send(poll)).ok());
        for (size_t i = 0; i < responses.size(); ++i) {
            QVERIFY(!finished[i]->isEmpty() || finished[i]->wait(10'000));
            std::unique_ptr<QQuickTextureFactory> factory(responses[i]->textureFactory());
            QVERIFY2(factory && factory->image().size() == QSize(64, 32), qPrintable(urls[i]));
        }
        QCOMPARE(fx.player.requestCount("/music/cover"), 3);
        QCOMPARE(fx.player.requestCount("/cover/7.jpg"), 1);
        QCOMPARE(artwork.awaitingPlayer(), 0);
    }

    // A public host is reached at the address its name resolved to, under its own name.
    void aPublicHostIsReachedAtTheAddressItsNameResolvedTo() {
        PictureAddressRule rule(
            [](QString name) -> QCoro::Task<QList<QHostAddress>> {
                co_return name == u"covers.example.com" ? QList<QHostAddress>{QHostAddress("93.184.216.34")}
                                                        : QList<QHostAddress>{};
            },
            []() -> QCoro::Task<PictureAddressRule::Machine> { co_return PictureAddressRule::Machine{}; });
        const QUrl url("https://covers.example.com:8443/a/b.jpg?s=1");
        const std::optional<QHostAddress> address = ApiTestFixture::await(rule.connectAddress(url));
        QCOMPARE(address, std::optional<QHostAddress>(QHostAddress("93.184.216.34")));
        QVERIFY(!ApiTestFixture::await(rule.connectAddress(QUrl("https://unknown.example.com/a.jpg"))));
        const QNetworkRequest pinned = PictureAddressRule::pinned(QNetworkRequest(url), *address);
        QCOMPARE(pinned.url().toString(), QString("https://93.184.216.34:8443/a/b.jpg?s=1"));
        QCOMPARE(pinned.rawHeader("Host"), QByteArray("covers.example.com:8443"));
        QCOMPARE(pinned.peerVerifyName(), QString("covers.example.com"));
        QCOMPARE(pinned.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
                 int(QNetworkRequest::ManualRedirectPolicy));
    }

    void aMissingCoverEndsInError() {
        ApiTestFixture fx;
        QVERIFY(fx.start());
        fx.player.setRoute("GET", "/music/cover", FakeReply::withStatus(404));
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api, fx.clock));
        QNetworkAccessManager network;
        QQmlEngine engine;
        engine.addImageProvider("artwork", new ArtworkImageProvider(ArtworkImageProvider::loaderFor(artwork, network)));
        const auto url = MusicCoverUrlBuilder::build(QString("/gone.jpg"), fx.api->baseUrl());
        auto image = loadImage(engine, ArtworkImageProvider::imageSource(*url));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), 3);  // Image.Error
    }

    // A picture whose host the rule refuses is one line of the log, the
    // provider's, with why: Qt Quick's Image does not repeat it as a warning,
    // and the image still ends in error, so its page shows the default cover.
    void aRefusedPictureIsLoggedOnce() {
        ApiTestFixture fx;
        QVERIFY(fx.start());
        QTemporaryDir folder;
        DiagnosticLogService log(fx.clock);
        QVERIFY(log.initialize(folder.path()));
        log.installMessageHandler();
        PictureAddressRule rule(
            [](QString) -> QCoro::Task<QList<QHostAddress>> { co_return QList<QHostAddress>{QHostAddress("10.1.2.3")}; },
            []() -> QCoro::Task<PictureAddressRule::Machine> { co_return PictureAddressRule::Machine{}; });
        DeviceArtworkService artwork(DeviceArtworkService::forApi(*fx.api, fx.clock));
        QNetworkAccessManager network;
        QQmlEngine engine;
        engine.addImageProvider("artwork", new ArtworkImageProvider(ArtworkImageProvider::loaderFor(artwork, network, rule)));
        auto image = loadImage(engine, ArtworkImageProvider::imageSource(QStringLiteral("https://covers.lan.example/a.jpg")));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), 3);  // Image.Error
        QVERIFY(log.flush());
        QFile file(log.logDirectory() + QStringLiteral("/app.log"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList aboutIt;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (line.contains(u"refused") || line.contains(u"artwork")) aboutIt << line;
        QCOMPARE(aboutIt.size(), 1);
        QVERIFY2(aboutIt.first().contains(u"[ArtworkImageProvider] picture address refused"), qPrintable(aboutIt.first()));
    }
};

QTEST_MAIN(TestArtworkImageProvider)
#include "tst_artwork_image_provider.moc"
