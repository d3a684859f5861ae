#include "app_localizations.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include <QTest>

// What the detail pages' shared rows show: a song's tags, the play-all row
// of each page kind, a row's song sheet and the pages its entries open.
namespace {
using Kind = NetEaseDetailRows::Kind;
using Level = NetEaseTrackQualityLevel;
S detailTexts() { return lookupS(QStringLiteral("en")); }

NetEasePlaylistSong detailSong(std::optional<Level> level, bool dolby, bool vip, bool hq) {
    NetEasePlaylistSong song;
    song.id = u"s1"_qs;
    song.name = u"Song"_qs;
    song.artist = u"Singer"_qs;
    song.qualityLevel = level;
    song.hasDolby = dolby;
    song.isVip = vip;
    song.hasHighQuality = hq;
    return song;
}

}  // namespace
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(std::optional<NetEaseTrackQualityLevel>)

class TestNetEaseDetailRows : public QObject {
    Q_OBJECT
private slots:
    void tags_data() {
        const S s = detailTexts();
        QTest::addColumn<std::optional<Level>>("level");
        QTest::addColumn<bool>("dolby");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("hq");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("tags");
        const std::optional<Level> none;
        QTest::newRow("dolby level and flag: one tag") << std::optional(Level::dolby) << true << false << false << Kind::album
                                                       << QStringList{s.neteaseQualityDolby()};
        QTest::newRow("lossless with Dolby: both") << std::optional(Level::lossless) << true << false << false << Kind::playlist
                                                   << QStringList{u"SQ"_qs, s.neteaseQualityDolby()};
        QTest::newRow("VIP first") << std::optional(Level::hires) << false << true << false << Kind::album
                                   << QStringList{u"VIP"_qs, u"Hi-Res"_qs};
        QTest::newRow("toplist: no level, high quality") << none << false << false << true << Kind::toplist
                                                         << QStringList{u"HQ"_qs};
        QTest::newRow("album: no level, high quality") << none << false << false << true << Kind::album << QStringList{};
        QTest::newRow("playlist: no level, high quality") << none << false << false << true << Kind::playlist << QStringList{};
        QTest::newRow("sky is immersive") << std::optional(Level::sky) << false << false << false << Kind::toplist
                                          << QStringList{s.neteaseQualityImmersive()};
        QTest::newRow("standard is HQ") << std::optional(Level::standard) << false << false << false << Kind::album
                                        << QStringList{u"HQ"_qs};
        QTest::newRow("master") << std::optional(Level::master) << false << false << false << Kind::album
                                << QStringList{s.neteaseQualityMaster()};
    }
    void tags() {
        QFETCH(std::optional<Level>, level);
        QFETCH(bool, dolby);
        QFETCH(bool, vip);
        QFETCH(bool, hq);
        QFETCH(Kind, kind);
        QFETCH(QStringList, tags);
        QCOMPARE(NetEaseDetailRows::tags(detailTexts(), detailSong(level, dolby, vip, hq), kind), tags);
    }

    // Ranks count from 1; only the toplist's first three are red; only playlist rows show the heart.
    void rowRankAndHeart() {
        NetEasePlaylistSong liked = detailSong(std::nullopt, false, false, false);
        liked.isLiked = true;
        const QVariantMap third = NetEaseDetailRows::row(detailTexts(), liked, Kind::toplist, 2);
        const QVariantMap fourth = NetEaseDetailRows::row(detailTexts(), liked, Kind::toplist, 3);
        QCOMPARE(third.value(u"rank"_qs).toString(), u"3"_qs);
        QVERIFY(third.value(u"rankHighlighted"_qs).toBool());
        QVERIFY(!fourth.value(u"rankHighlighted"_qs).toBool());
        QVERIFY(!NetEaseDetailRows::row(detailTexts(), liked, Kind::album, 0).value(u"rankHighlighted"_qs).toBool());
        QVERIFY(!third.value(u"heart"_qs).toBool());
        QVERIFY(NetEaseDetailRows::row(detailTexts(), liked, Kind::playlist, 0).value(u"heart"_qs).toBool());
    }

    void actions_data() {
        const S s = detailTexts();
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("collected");
        QTest::addColumn<bool>("pageShowsCollect");
        QTest::addColumn<QString>("playAll");
        QTest::addColumn<bool>("showsCollect");
        QTest::addColumn<QString>("collectLabel");
        QTest::newRow("album, none loaded") << Kind::album << 0 << false << true << s.playAll() << true << s.favoriteAction();
        QTest::newRow("album, one loaded, collected")
            << Kind::album << 1 << true << true << s.playAll() + u"(1)"_qs << true << s.operationSuccess();
        QTest::newRow("album, daily") << Kind::album << 3 << false << false << s.playAll() + u"(3)"_qs << false << QString();
        QTest::newRow("artist never collects") << Kind::artist << 30 << false << true << s.playAll() + u"(30)"_qs << false
                                               << QString();
        QTest::newRow("playlist does not count") << Kind::playlist << 8 << true << true << s.playAll() << true << s.favoriteAdded();
        QTest::newRow("own playlist") << Kind::playlist << 8 << false << false << s.playAll() << false << QString();
        QTest::newRow("toplist always collects") << Kind::toplist << 8 << false << false << s.playAll() << true
                                                 << s.favoriteAction();
    }
    void actions() {
        QFETCH(Kind, kind);
        QFETCH(int, count);
        QFETCH(bool, collected);
        QFETCH(bool, pageShowsCollect);
        QFETCH(QString, playAll);
        QFETCH(bool, showsCollect);
        QFETCH(QString, collectLabel);
        const QVariantMap row = NetEaseDetailRows::actions(detailTexts(), kind, count, collected, pageShowsCollect);
        QCOMPARE(row.value(u"playAllLabel"_qs).toString(), playAll);
        QCOMPARE(row.value(u"showsCollect"_qs).toBool(), showsCollect);
        QCOMPARE(row.value(u"collectLabel"_qs).toString(), collectLabel);
    }

    // No artist text: no artist entry, the album entry stays; the entries open cards by the texts.
    void sheetAndItsPages() {
        QVariantMap row = NetEaseDetailRows::row(detailTexts(), detailSong(std::nullopt, false, false, false), Kind::playlist, 0);
        QVERIFY(!NetEaseDetailRows::sheetRequest(row, u"  "_qs).offersArtist);
        QVERIFY(NetEaseDetailRows::sheetRequest(row, u"  "_qs).offersAlbum);
        const StreamingSongSheetRequest request = NetEaseDetailRows::sheetRequest(row, u" Singer "_qs);
        QVERIFY(request.offersArtist);
        QCOMPARE(request.artist, u"Singer"_qs);
        const auto artist = NetEaseDetailRows::artistPage(detailTexts(), row, u"Singer"_qs);
        QCOMPARE(artist.route, u"NetEaseArtistDetailPage"_qs);
        QCOMPARE(artist.properties.value(u"card"_qs).toMap().value(u"id"_qs).toString(), u"Singer"_qs);
        const auto known = NetEaseDetailRows::artistPage(detailTexts(), row, u"Singer"_qs, u"ar9"_qs);
        QCOMPARE(known.properties.value(u"card"_qs).toMap().value(u"id"_qs).toString(), u"ar9"_qs);
        const auto album = NetEaseDetailRows::albumPage(row, u"Song"_qs, u"Singer"_qs);
        QCOMPARE(album.route, u"NetEaseAlbumDetailPage"_qs);
        const QVariantMap card = album.properties.value(u"card"_qs).toMap();
        QVERIFY(card.value(u"id"_qs).toString().isEmpty());
        QCOMPARE(card.value(u"title"_qs).toString(), u"Song"_qs);
        QVERIFY(!album.properties.value(u"isDailyRecommendEntry"_qs).toBool());
    }
};

QTEST_MAIN(TestNetEaseDetailRows)
#include "tst_netease_detail_rows.moc"
