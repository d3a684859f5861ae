#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/data/apple_music_artist_artwork.h"
#include "features/apple_music/data/apple_music_library.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
// The library over the service's clients, after the player's login.
struct LibraryStage : AppleMusicStage {
    std::unique_ptr<AppleMusicClients> clients;
    std::unique_ptr<AppleMusicLibrary> library;

    bool start() {
        if (!startHosts()) return false;
        clients = makeClients();
        library = std::make_unique<AppleMusicLibrary>(clients->client);
        FakeAppleMusic::installRoutes(f.player);
        platform.setDefaultReply(FakeReply::json(R"({"results":{}})"));
        return QCoro::waitFor(clients->deviceControl.login()).has_value();
    }
    QString pageUrl(const QString& path) const { return platform.baseUrl().toString() + path; }
    // The catalogue search of one storefront answers these artists.
    void searchAnswers(const QString& storefront, const QJsonArray& artists) {
        platform.setRoute("GET", "/v1/catalog/" + storefront + "/search",
                          FakeReply::json(FakeAppleMusic::searchReply({}, {}, artists)));
    }
    QList<AppleMusicItem> artists(const QJsonArray& library) {
        platform.setRoute("GET", "/v1/me/library/artists", FakeReply::json(FakeAppleMusic::dataReply(library)));
        auto read = QCoro::waitFor(this->library->libraryArtistsWithArtwork(25, 0));
        return read ? *read : QList<AppleMusicItem>{};
    }
};

QJsonObject libraryArtistOf(const QString& id, const QString& name) {
    return FakeAppleMusic::resource(id, "library-artists", name);
}
QJsonObject catalogArtistOf(const QString& id, const QString& name, const QString& url, const QString& artwork = {}) {
    QJsonObject extra{{"url", url}};
    if (!artwork.isEmpty()) extra.insert("artwork", QJsonObject{{"url", artwork}});
    return FakeAppleMusic::resource(id, "artists", name, extra);
}
}  // namespace

// The user's library beyond the plain pages: the playlists one may change and
// the pictures of library artists, found by search or on the artist's page.
class TestAppleMusicLibrary : public QObject {
    Q_OBJECT
private slots:
    void init() { AppleMusicArtistArtwork::clearCacheForTests(); }

    void editablePlaylistsAreReadPageByPage() {
        LibraryStage s;
        QVERIFY(s.start());
        // 230 playlists: only the 30th and the 210th may be changed.
        s.platform.setRouteHandler("GET", "/v1/me/library/playlists", [](const RecordedRequest& r) {
            const int offset = r.queryValue("offset").toInt();
            const int limit = r.queryValue("limit").toInt();
            QJsonArray page;
            for (int i = offset; i < qMin(offset + limit, 230); ++i)
                page.append(FakeAppleMusic::resource(QStringLiteral("p.%1").arg(i + 1), "library-playlists",
                                                     QStringLiteral("List %1").arg(i + 1),
                                                     {{"canEdit", i + 1 == 30 || i + 1 == 210}}));
            return FakeReply::json(FakeAppleMusic::dataReply(page));
        });
        const auto editable = QCoro::waitFor(s.library->getEditableLibraryPlaylists());
        QVERIFY(editable);
        QCOMPARE(editable->size(), 2);
        QCOMPARE(editable->at(0).id, QString("p.30"));
        QCOMPARE(editable->at(1).id, QString("p.210"));
        const auto asked = s.platform.requests("/v1/me/library/playlists");
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0].queryValue("offset"), QString());
        QCOMPARE(asked[1].queryValue("offset"), QString("100"));
        QCOMPARE(asked[2].queryValue("offset"), QString("200"));
        QCOMPARE(asked[0].queryValue("limit"), QString("100"));

        // A refused page is the caller's failure, not an empty list.
        s.platform.setRoute("GET", "/v1/me/library/playlists", FakeReply::withStatus(500, "{}"));
        QVERIFY(!QCoro::waitFor(s.library->getEditableLibraryPlaylists()));
    }

    void artistPicturesComeFromSearchOrTheirPage() {
        LibraryStage s;
        QVERIFY(s.start());
        // Blue River's catalogue card has no picture: its page's og:image stands in.
        s.platform.setRoute("GET", "/artist/blue-river",
                            FakeAppleMusic::artistPage("//img.example/a/{w}x{h}bb.{f}?x=1&amp;y=2", true));
        s.searchAnswers("cn", {catalogArtistOf("9", "Blue River", s.pageUrl("/artist/blue-river"))});
        const QList<AppleMusicItem> out = s.artists({libraryArtistOf("r.1", "Blue River"),
                                                     libraryArtistOf("r.1", "Blue River"),
                                                     FakeAppleMusic::resource("r.2", "library-artists", "Known",
                                                                              {{"artwork", QJsonObject{{"url", "https://img.example/k.jpg"}}}})});
        QCOMPARE(out.size(), 3);
        const QString expected = "https://img.example/a/360x360bb.jpg?x=1&y=2";
        QCOMPARE(out[0].artworkUrl, expected);
        QCOMPARE(out[1].artworkUrl, expected);
        QCOMPARE(out[2].artworkUrl, QString("https://img.example/k.jpg"));
        // One lookup for the two of the same id; the page is read without a token.
        QCOMPARE(s.platform.requestCount("/v1/catalog/cn/search"), 1);
        const auto search = s.platform.requests("/v1/catalog/cn/search").first();
        QCOMPARE(search.queryValue("types"), QString("artists"));
        QCOMPARE(search.queryValue("limit"), QString("5"));
        const auto page = s.platform.requests("/artist/blue-river");
        QCOMPARE(page.size(), 1);
        QVERIFY(!page[0].headers.contains("authorization"));
        QVERIFY(!page[0].headers.contains("music-user-token"));
        QCOMPARE(page[0].header("accept"), QByteArray("text/html,application/xhtml+xml"));

        // Known now: a second read asks nothing.
        s.platform.clearLog();
        QCOMPARE(s.artists({libraryArtistOf("r.1", "Blue River")}).value(0).artworkUrl, expected);
        QCOMPARE(s.platform.requestCount("/v1/catalog/cn/search"), 0);
    }

    void anAmbiguousOrUnsafeArtistFindsNoPicture() {
        LibraryStage s;
        QVERIFY(s.start());
        // Two equal names in cn: that storefront says nothing; us has one with a picture.
        s.searchAnswers("cn", {catalogArtistOf("1", "Ann", {}, "https://img.example/x.jpg"),
                               catalogArtistOf("2", " ann ", {}, "https://img.example/y.jpg")});
        s.searchAnswers("us", {catalogArtistOf("3", "Ann", {}, "https://img.example/{w}x{h}.jpg")});
        QCOMPARE(s.artists({libraryArtistOf("r.5", "Ann")}).value(0).artworkUrl, QString("https://img.example/360x360.jpg"));

        // A page over plain http is never fetched; a page above 1 MiB is dropped.
        AppleMusicArtistArtwork::clearCacheForTests();
        QString plain = s.pageUrl("/artist/plain");
        plain.replace("https://", "http://");
        s.searchAnswers("cn", {catalogArtistOf("4", "Cleo", plain)});
        s.searchAnswers("us", {catalogArtistOf("5", "Cleo", s.pageUrl("/artist/huge"))});
        FakeReply huge = FakeAppleMusic::artistPage("https://img.example/huge.jpg");
        huge.body.append(QByteArray(AppleMusicApiClient::kMaxPageBytes, ' '));
        s.platform.setRoute("GET", "/artist/huge", huge);
        s.platform.clearLog();
        QVERIFY(s.artists({libraryArtistOf("r.6", "Cleo")}).value(0).artworkUrl.isEmpty());
        QCOMPARE(s.platform.requestCount("/artist/plain"), 0);
        QCOMPARE(s.platform.requestCount("/artist/huge"), 1);
        QCOMPARE(s.platform.requestCount("/v1/catalog/jp/search"), 1);  // every storefront tried

        // A page on another local host is never asked, though its certificate is trusted.
        FakeTlsPlatform local;
        QVERIFY(local.start());
        AppleMusicArtistArtwork::clearCacheForTests();
        s.searchAnswers("cn", {catalogArtistOf("6", "Dora", local.baseUrl().toString() + "/artist/dora")});
        local.setRoute("GET", "/artist/dora", FakeAppleMusic::artistPage("https://img.example/dora.jpg"));
        QVERIFY(s.artists({libraryArtistOf("r.7", "Dora")}).value(0).artworkUrl.isEmpty());
        QCOMPARE(local.requests().size(), 0);
    }

    void theCacheKeepsTwoHundred() {
        LibraryStage s;
        QVERIFY(s.start());
        s.platform.setRouteHandler("GET", "/v1/catalog/cn/search", [](const RecordedRequest& r) {
            const QString name = r.queryValue("term");
            return FakeReply::json(FakeAppleMusic::searchReply(
                {}, {}, {catalogArtistOf("c" + name, name, {}, "https://img.example/" + name + ".jpg")}));
        });
        QJsonArray library;
        for (int i = 0; i < AppleMusicArtistArtwork::kCacheLimit + 1; ++i)
            library.append(libraryArtistOf(QStringLiteral("r.%1").arg(i), QStringLiteral("n%1").arg(i)));
        const QList<AppleMusicItem> out = s.artists(library);
        QCOMPARE(out.last().artworkUrl, QString("https://img.example/n200.jpg"));
        QCOMPARE(AppleMusicArtistArtwork::cachedCount(), AppleMusicArtistArtwork::kCacheLimit);
        // The first one in went (one of the first group of four, whichever answered first):
        // it is looked up again, the last one is not.
        s.platform.clearLog();
        s.artists({libraryArtistOf("r.0", "n0"), libraryArtistOf("r.1", "n1"), libraryArtistOf("r.2", "n2"),
                   libraryArtistOf("r.3", "n3"), libraryArtistOf("r.200", "n200")});
        QCOMPARE(s.platform.requestCount("/v1/catalog/cn/search"), 1);
        const QString again = s.platform.requests("/v1/catalog/cn/search").first().queryValue("term");
        QVERIFY2(QStringList({"n0", "n1", "n2", "n3"}).contains(again), qPrintable(again));
    }

    void openGraphImage_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("image");
        QTest::newRow("property first") << R"(<META  property="og:image" content="https://a/b.jpg">)" << "https://a/b.jpg";
        QTest::newRow("content first, protocol-relative")
            << R"(<meta content='//a/b.jpg?x=1&amp;y=2' name='og:image' />)" << "https://a/b.jpg?x=1&y=2";
        QTest::newRow("escaped ampersand") << R"(<meta property="og:image" content="https://a/{w}x{h}.{f}?a=1\u0026b=2">)"
                                           << "https://a/360x360.jpg?a=1&b=2";
        QTest::newRow("another property") << R"(<meta property="og:title" content="Ann">)" << "";
        QTest::newRow("not in one tag") << R"(<meta property="og:image"><x content="https://a/b.jpg">)" << "";
    }
    void openGraphImage() {
        QFETCH(QString, html);
        QFETCH(QString, image);
        QCOMPARE(AppleMusicArtistArtwork::extractOpenGraphImage(html), image);
    }
};

QTEST_MAIN(TestAppleMusicLibrary)
#include "tst_apple_music_library.moc"
