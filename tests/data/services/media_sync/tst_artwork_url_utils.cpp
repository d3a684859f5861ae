/*
 * Checks which cover URLs are claimed as Netease artwork, which are thumbnails served by a device,
 * when the thumbnail is preferred, and which request headers an image host gets.
 * NeteaseArtworkRules is tested directly with its settings, StreamingArtworkRules with a registry
 * of services, and ArtworkUrlUtils through the rules installed by setServiceRules. Those installed
 * rules are shared state, so a test that replaces them has to put m_artworkRules.rules back before
 * it ends.
 */
#include "app_streaming_services.h"
#include "core/media/artwork_url_utils.h"
#include "data/services/streaming/capabilities/streaming_artwork.h"
#include "features/netease_music/domain/netease_artwork_rules.h"
#include <QtTest>

namespace {
// A service whose own image host is "img.fake.test" and wants a token header.
class FakeArtworkService final : public StreamingService {
public:
    QString packageName() const override { return QStringLiteral("com.example.fake"); }
    QString sourceKind() const override { return QStringLiteral("fake"); }
    // The pointer leads to a member, so it is valid only as long as the service itself, which the
    // registry owns once it has been added.
    StreamingArtwork* artwork() override { return &m_artwork; }

private:
    class Artwork final : public StreamingArtwork {
    public:
        // The thumbnail argument is ignored: this service answers for its own image host alone.
        bool prefersDeviceThumbnail(const std::optional<QString>& artwork, const std::optional<QString>&) const override {
            return artwork && artwork->contains(QLatin1String("img.fake.test"));
        }
        std::optional<ArtworkRequestHeaders> requestHeaders(const std::optional<QString>& url) const override {
            // Absent means that the URL isn't this service's, which is different from claiming it
            // with an empty header list.
            if (!url || !url->contains(QLatin1String("img.fake.test"))) return std::nullopt;
            return ArtworkRequestHeaders{{"X-Token", "t"}};
        }
    } m_artwork;
};
}  // namespace

// m_artworkRules is a member, so it exists before the first test function and outlives the last.
// The tests that go through ArtworkUrlUtils rely on its rules being in force.
class TestArtworkUrlUtils : public QObject {
    Q_OBJECT
    InstalledAppArtworkRules m_artworkRules;

private slots:
    void classifiesUrls_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("netease");
        QTest::addColumn<bool>("metadata");
        // Surrounding blanks are ignored, and a subdomain counts as the CDN. The next row shows
        // that the bare domain does too, and that case doesn't matter.
        QTest::newRow("cdn subdomain") << " https://p1.music.126.net/a/b.jpg " << true << false;
        QTest::newRow("cdn apex, upper case") << "HTTP://MUSIC.126.NET/x.jpg" << true << false;
        // The host ends with the same letters but has no dot before them. A plain suffix
        // comparison would claim it, so the match has to respect label boundaries.
        QTest::newRow("look-alike host") << "https://evilmusic.126.net/x.jpg" << false << false;
        // Only the host decides; the domain appearing in the path means nothing.
        QTest::newRow("domain in path only") << "https://example.com/music.126.net/x.jpg" << false << false;
        QTest::newRow("device thumbnail") << "http://192.168.1.5:5000/media/metadata/art_cover/12.jpg" << false << true;
        // The path alone isn't enough for a device thumbnail: the same path under ftp is refused.
        QTest::newRow("thumbnail on another scheme") << "ftp://h/media/metadata/art_cover/1" << false << false;
        QTest::newRow("blank") << "   " << false << false;
        // The bracket of the IPv6 host is never closed, so the URL has no usable host and each
        // question about it is answered with no.
        QTest::newRow("unparsable") << "http://[::1" << false << false;
    }
    void classifiesUrls() {
        QFETCH(QString, url);
        QFETCH(bool, netease);
        QFETCH(bool, metadata);
        QCOMPARE(NeteaseArtworkRules::isCdnArtwork(url, {}), netease);
        QCOMPARE(ArtworkUrlUtils::isDeviceMetadataArtwork(url), metadata);
        // Headers go with the CDN answer: a device thumbnail is recognised above but gets none.
        QCOMPARE(ArtworkUrlUtils::imageHeadersFor(url).has_value(), netease);
    }

    void prefersTheDeviceThumbnailOnlyForNeteaseCovers_data() {
        QTest::addColumn<QString>("artwork");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<bool>("prefer");
        const QString cdn = "https://p2.music.126.net/c.jpg";
        const QString thumb = "http://10.0.0.2:5000/media/metadata/art_cover/9.jpg";
        QTest::newRow("netease + device thumbnail") << cdn << thumb << true;
        QTest::newRow("other artwork") << "https://img.example.com/c.jpg" << thumb << false;
        // The cover qualifies, but the offered thumbnail is another CDN image and not one served
        // by the device, so there is nothing to switch to.
        QTest::newRow("thumbnail not device metadata") << cdn << "https://p2.music.126.net/t.jpg" << false;
        QTest::newRow("blank thumbnail") << cdn << "  " << false;
    }
    void prefersTheDeviceThumbnailOnlyForNeteaseCovers() {
        QFETCH(QString, artwork);
        QFETCH(QString, thumbnail);
        QFETCH(bool, prefer);
        QCOMPARE(ArtworkUrlUtils::prefersDeviceThumbnail(artwork, thumbnail), prefer);
    }

    // Absent values must lead to false or an absent result, so callers can pass on optional fields
    // without checking them first.
    void absentInputsAnswerFalseOrAbsent() {
        QVERIFY(!NeteaseArtworkRules::isCdnArtwork(std::nullopt, {}));
        QVERIFY(!ArtworkUrlUtils::isDeviceMetadataArtwork(std::nullopt));
        QVERIFY(!ArtworkUrlUtils::prefersDeviceThumbnail(std::nullopt, std::nullopt));
        QVERIFY(!ArtworkUrlUtils::imageHeadersFor(std::nullopt));
    }

    void neteaseHeadersCarryTheWebOrigin() {
        const auto headers = ArtworkUrlUtils::imageHeadersFor(QString("https://p1.music.126.net/x.jpg"));
        // Checked before the dereferences below; a failed QVERIFY returns from the test, so an
        // absent list is never read.
        QVERIFY(headers);
        QCOMPARE(headers->size(), 4);
        QCOMPARE(headers->at(0), (QPair<QByteArray, QByteArray>("Referer", "https://music.163.com/")));
        QCOMPARE(headers->at(3), (QPair<QByteArray, QByteArray>("Accept-Language", "zh-CN,zh;q=0.9,en;q=0.8")));
    }

    void neteaseRulesFollowTheirSettings() {
        // The first setting replaces the image domain and the second the Referer value. The
        // default domain must then stop matching, since the settings take the place of the
        // defaults and don't add to them.
        const NeteaseArtworkRules::Settings settings{QStringLiteral("img.example.org"), QStringLiteral("https://w.example.org/")};
        QVERIFY(NeteaseArtworkRules::isCdnArtwork(QString("https://a.img.example.org/x.jpg"), settings));
        QVERIFY(!NeteaseArtworkRules::isCdnArtwork(QString("https://p1.music.126.net/x.jpg"), settings));
        QCOMPARE(NeteaseArtworkRules::requestHeaders(QString("https://img.example.org/x.jpg"), settings)->at(0).second,
                 QByteArray("https://w.example.org/"));
        // Two empty strings are not the same as the {} used above, which keeps the defaults. Any
        // host ends with an empty string, so a blank domain has to be treated as matching nothing.
        QVERIFY(!NeteaseArtworkRules::isCdnArtwork(QString("https://p1.music.126.net/x.jpg"), {QString(), QString()}));
    }

    void everyRegisteredServiceIsAsked() {
        AppStreamingServices app;
        // The fake joins the services that AppStreamingServices already registers. Both its own
        // cover and the Netease cover must be claimed below, so the rules can't stop at the first
        // service that says no.
        QVERIFY(app.registry.add(std::make_unique<FakeArtworkService>()));
        StreamingArtworkRules rules(app.registry);
        const QString thumb = "http://10.0.0.2:5000/media/metadata/art_cover/9.jpg";
        QVERIFY(rules.prefersDeviceThumbnail(QString("https://img.fake.test/c.jpg"), thumb));
        QVERIFY(rules.prefersDeviceThumbnail(QString("https://p2.music.126.net/c.jpg"), thumb));
        QVERIFY(!rules.prefersDeviceThumbnail(QString("https://img.example.com/c.jpg"), thumb));
        QCOMPARE(*rules.requestHeaders(QString("https://img.fake.test/c.jpg")), (ArtworkRequestHeaders{{"X-Token", "t"}}));
        // No service claims this host, so there are no headers at all rather than some default
        // set.
        QVERIFY(!rules.requestHeaders(QString("https://img.example.com/c.jpg")));
    }

    void withoutServiceRulesNoCoverIsClaimed() {
        const QString cdn = "https://p2.music.126.net/c.jpg";
        const QString thumb = "http://10.0.0.2:5000/media/metadata/art_cover/9.jpg";
        {
            // The registry is declared before the rules that refer to it, so it is destroyed after
            // them. The inner scope ends the life of rules while they are still installed, which
            // is the case the next check is about.
            StreamingServiceRegistry empty;
            StreamingArtworkRules rules(empty);
            ArtworkUrlUtils::setServiceRules(&rules);
            QVERIFY(!ArtworkUrlUtils::prefersDeviceThumbnail(cdn, thumb));
            QVERIFY(!ArtworkUrlUtils::imageHeadersFor(cdn));
        }
        // The rules that went uninstalled themselves: nothing dangles.
        QVERIFY(!ArtworkUrlUtils::prefersDeviceThumbnail(cdn, thumb));
        // Puts the shared rules back. Besides checking that the preference returns, this leaves
        // ArtworkUrlUtils as the other tests expect it.
        ArtworkUrlUtils::setServiceRules(&m_artworkRules.rules);
        QVERIFY(ArtworkUrlUtils::prefersDeviceThumbnail(cdn, thumb));
    }
};

QTEST_GUILESS_MAIN(TestArtworkUrlUtils)
#include "tst_artwork_url_utils.moc"
