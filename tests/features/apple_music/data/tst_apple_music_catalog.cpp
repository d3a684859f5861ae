#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include <QtTest>

namespace {
// The catalogue over a fake catalogue host, with the player's developer token.
struct CatalogStage : AppleMusicStage {
    std::unique_ptr<AppleMusicClients> clients;

    bool start() {
        if (!startHosts()) return false;
        clients = makeClients();
        FakeAppleMusic::installRoutes(f.player);
        return QCoro::waitFor(clients->deviceControl.ensureCatalogToken());
    }
    AppleMusicCatalog& catalog() { return clients->catalog; }
};

// Each page answers one song whose id names its offset.
FakeReply songOfOffset(const RecordedRequest& r) {
    const QString offset = r.queryValue("offset");
    return FakeReply::json(FakeAppleMusic::searchReply({FakeAppleMusic::song("s" + offset, "Song " + offset)}));
}

QList<QPair<QString, QString>> pages(const QList<RecordedRequest>& seen) {
    QList<QPair<QString, QString>> out;
    for (const auto& r : seen) out.append({r.queryValue("limit"), r.queryValue("offset")});
    return out;
}
}  // namespace

class TestAppleMusicCatalog : public QObject {
    Q_OBJECT
private slots:
    void combinedSearchPagesByTwentyFive() {
        CatalogStage s;
        QVERIFY(s.start());
        s.platform.setRouteHandler("GET", FakeAppleMusic::kSearchPath, songOfOffset);
        const auto r = QCoro::waitFor(s.catalog().searchCatalogResult(" R&B + C# ", 60));
        QVERIFY(r.ok());
        const auto seen = s.platform.requests(FakeAppleMusic::kSearchPath);
        const QList<QPair<QString, QString>> expected{{"25", "0"}, {"25", "25"}, {"10", "50"}};
        QCOMPARE(pages(seen), expected);
        QCOMPARE(seen[0].queryValue("term"), QString("R&B + C#"));
        QVERIFY(seen[0].rawTarget.contains("term=R%26B%20%2B%20C%23"));
        QCOMPARE(seen[0].queryValue("types"), QString("songs,albums,artists,playlists,music-videos,stations"));
        QCOMPARE(r->songs.size(), 3);
        QCOMPARE(r->bestMatch.size(), 3);
    }

    void aRefusedFirstPageRetriesWithTheCoreTypes() {
        CatalogStage s;
        QVERIFY(s.start());
        s.platform.queueReply("GET", FakeAppleMusic::kSearchPath, FakeReply::withStatus(400, "{}"));
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath,
                            FakeReply::json(FakeAppleMusic::searchReply({FakeAppleMusic::song("1", "a")},
                                                                       {FakeAppleMusic::album("", "x"),
                                                                        FakeAppleMusic::album("", "x")})));
        const auto r = QCoro::waitFor(s.catalog().searchCatalogResult("blue", 25));
        QVERIFY(r.ok());
        const auto seen = s.platform.requests(FakeAppleMusic::kSearchPath);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[1].queryValue("types"), QString("songs,albums,artists,playlists"));
        QCOMPARE(seen[1].queryValue("offset"), QString("0"));
        QCOMPARE(r->albums.size(), 1);  // two id-less twins are one
        QVERIFY(r->musicVideos.isEmpty());
    }

    void songPagesDropRepeatsAndStopShort() {
        CatalogStage s;
        QVERIFY(s.start());
        QJsonArray songs;
        for (int i = 0; i < 7; ++i) songs.append(FakeAppleMusic::song(QString::number(i % 6), "t"));
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::json(FakeAppleMusic::searchReply(songs)));
        const auto r = QCoro::waitFor(s.catalog().searchCatalogTracks("blue", 500, 0));
        QVERIFY(r.ok());
        QCOMPARE(r->size(), 6);
        const auto seen = s.platform.requests(FakeAppleMusic::kSearchPath);
        QCOMPARE(seen.size(), 1);  // a page of 7 of 25 ends the paging
        QCOMPARE(seen[0].queryValue("limit"), QString("25"));
        QVERIFY(QCoro::waitFor(s.catalog().searchCatalogTracks("blue", 0, 0))->isEmpty());
        QVERIFY(QCoro::waitFor(s.catalog().searchCatalogResult("  ", 10))->bestMatch.isEmpty());
        QCOMPARE(s.platform.requests(FakeAppleMusic::kSearchPath).size(), 1);
    }

    void hintsKeepTheirFirstPlace() {
        CatalogStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", "/v1/catalog/cn/search/hints",
                            FakeReply::json(R"({"results":{"terms":["blue"," blue ","blues","blue",""]}})"));
        const auto hints = QCoro::waitFor(s.catalog().getSearchHints("blu"));
        QVERIFY(hints.ok());
        QCOMPARE(*hints, (QStringList{"blue", "blue", "blues"}));
        QCOMPARE(s.platform.requests("/v1/catalog/cn/search/hints").value(0).queryValue("limit"), QString("10"));
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicCatalog)
#include "tst_apple_music_catalog.moc"
