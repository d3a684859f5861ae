/*
 * Checks how KugouScreenModels turns Kugou data objects into the cards the screens show, one
 * static function at a time. The inputs set just the fields a check needs and leave the rest at
 * their defaults, which is how the fallback texts come out. A card's start colour follows from the
 * index passed in and an offset that differs between mappers, so the expected colours belong to a
 * mapper and index together.
 */
#include "features/kugou_music/application/kugou_screen_models.h"
#include <QtTest>

namespace {
using KgModels = KugouScreenModels;
}

// The section's cards: fallbacks, the generated cover's label and colours,
// quality labels and chips.
class TestKugouScreenModels : public QObject {
    Q_OBJECT
private slots:
    void artLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << "" << "HiFi";
        // Whitespace alone counts as empty and gives the same fallback.
        QTest::newRow("blank") << "   " << "HiFi";
        QTest::newRow("two words") << "USER NAME" << "UN";
        // The underscore separates words, like the slash further down, and each of the two words
        // gives its first letter.
        QTest::newRow("underscore") << "load_failed" << "LF";
        // The rule holds for the fallback subtitle too: its first two words.
        QTest::newRow("fallback subtitle") << "RODAZ OvAv 推荐" << "RO";
        // A single long word is cut to six letters and upper-cased.
        QTest::newRow("long word") << "lossless" << "LOSSLE";
        // With no word left after splitting, the text itself serves as the label.
        QTest::newRow("separators only") << "---" << "---";
        QTest::newRow("chinese") << "推荐歌单" << "推荐歌单";
        QTest::newRow("slash") << "jazz/blues" << "JB";
    }
    void artLabel() {
        QFETCH(QString, text);
        // QTEST compares with the label column of the current row.
        QTEST(KgModels::buildArtLabel(text), "label");
    }

    void qualityLabel_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("label");
        QTest::newRow("Hi-Res") << "Hi-Res" << "Hi-Res";
        // The underscore spelling is not translated and comes back as it was.
        QTest::newRow("hi_res unchanged") << "hi_res" << "hi_res";
        QTest::newRow("FLAC") << "FLAC" << "无损";
        QTest::newRow("tape_96khz") << "tape_96khz" << "母带";
        // 96kHz by itself stays as it is, while tape_96khz above becomes the master label.
        QTest::newRow("96kHz unchanged") << "96kHz" << "96kHz";
        // 192 is recognised inside a longer key and decides the label, although the key also
        // contains hires.
        QTest::newRow("192") << "hires_192" << "超母带";
        QTest::newRow("super") << "super" << "DSD";
        // A text that names both Dolby and Atmos gets the Atmos label; dolby alone gets the plain
        // one.
        QTest::newRow("atmos") << "Dolby Atmos" << "全景声";
        QTest::newRow("dolby") << "dolby" << "杜比";
        QTest::newRow("blank") << "  " << "";
    }
    void qualityLabel() {
        QFETCH(QString, raw);
        QTEST(KgModels::normalizeQualityLabel(raw), "label");
    }

    void chipsKeepTwoDistinctLabels() {
        // flac and FLAC normalise to the same label and give one chip, hires gives the second, and
        // dolby finds both places taken.
        QCOMPARE(KgModels::buildAlbumChips("flac", {"FLAC", "hires", "dolby"}), (QStringList{"无损", "Hi-Res"}));
        QVERIFY(KgModels::buildAlbumChips("", {}).isEmpty());
    }

    void bannerAndPickFallbacks() {
        // With resourceType alone set, both texts are fallbacks, and the subtitle depends on the
        // type.
        const KugouBannerItem singer = KgModels::mapBanner({.resourceType = 5});
        QCOMPARE(singer.title, QStringLiteral("推荐内容"));
        QCOMPARE(singer.subtitle, QStringLiteral("推荐歌手"));
        QCOMPARE(KgModels::mapBanner({.resourceType = 1}).subtitle, QStringLiteral("RODAZ OvAv 推荐"));
        // The same resourceId lands in a different field by type: 4 fills albumId, 3 fills
        // playlistId, and 2, a single song, fills neither.
        const KugouCollectionItem album = KgModels::mapEditorsPick({.resourceId = "r", .resourceType = 4}, 0);
        QCOMPARE(album.albumId, std::optional<QString>("r"));
        QVERIFY(!album.playlistId);
        QCOMPARE(album.title, QStringLiteral("编辑精选"));
        const KugouCollectionItem playlist = KgModels::mapEditorsPick({.resourceId = "r", .resourceType = 3}, 0);
        QCOMPARE(playlist.playlistId, std::optional<QString>("r"));
        QVERIFY(!playlist.albumId);
        const KugouCollectionItem song = KgModels::mapEditorsPick({.resourceId = "r", .resourceType = 2}, 0);
        QVERIFY(!song.albumId && !song.playlistId);
        QCOMPARE(song.subtitle, QStringLiteral("推荐单曲"));
    }

    void paletteFollowsTheSourceOffset() {
        const KugouCollectionItem first = KgModels::mapHotAlbum({.albumName = "A"}, 0);
        // Index 10 comes round to the colour of index 0.
        const KugouCollectionItem eleventh = KgModels::mapHotAlbum({.albumName = "A"}, 10);
        QCOMPARE(eleventh.startColor, first.startColor);
        QCOMPARE(first.startColor, 0xFFDB6FA5u);
        QCOMPARE(first.subtitle, QStringLiteral("未知歌手"));
        QVERIFY(!first.qualityBadge);
        // The first collected playlist is passed as index 5: entry 7.
        const KugouCollectionItem collected = KgModels::mapMinePlaylist({.name = "", .songCount = -1}, 5);
        QCOMPARE(collected.startColor, 0xFFB7C7D9u);
        // A negative count is raised to zero.
        QCOMPARE(collected.songCount, 0);
        QCOMPARE(collected.title, QStringLiteral("我的歌单"));
        // The label is built from the title after its fallback; the empty name itself would have
        // given HiFi.
        QCOMPARE(collected.artLabel, std::optional<QString>(QStringLiteral("我的歌单")));
        QCOMPARE(KgModels::mapCategory({.categoryId = "c"}, 12).startColor, 0xFF4A2A5Bu);
        QCOMPARE(KgModels::mapCategory({.categoryId = "c"}, 12).title, QStringLiteral("未命名分类"));
    }

    void curatedBylinesAndDescriptions() {
        const KugouCollectionItem home = KgModels::mapPerfectionAlbum({.singerName = "S", .qualityLabel = "flac", .publishYear = "2019"}, 0);
        QCOMPARE(home.subtitle, QStringLiteral("S · 2019"));
        // The description has no text of its own here, so it equals the byline.
        QCOMPARE(home.description, std::optional<QString>("S · 2019"));
        QCOMPARE(home.qualityBadge, std::optional<QString>("无损"));
        QCOMPARE(home.startColor, 0xFF95C700u);  // offset 8
        // Without a singer or year, the style tag takes the byline and the rank name the
        // description.
        const KugouCollectionItem styled = KgModels::mapFeaturedAlbum({.styleTag = "Jazz", .rankName = "Top"}, 0);
        QCOMPARE(styled.subtitle, QStringLiteral("Jazz"));
        QCOMPARE(styled.description, std::optional<QString>("Top"));
        QCOMPARE(KgModels::mapFeaturedAlbum({}, 0).description, std::optional<QString>("甄选专辑"));
    }

    void showcaseKeepsFiveNamedTracks() {
        QList<KugouPlaylistSongDto> songs;
        // Eight songs go in without singer or album; the two assignments below leave song 0 with
        // neither.
        for (int i = 0; i < 8; ++i) songs.append({.songId = QString::number(i), .songName = QStringLiteral("S%1").arg(i)});
        songs[1].singerName = "Singer";
        songs[2].albumName = "Album";
        const KugouPlaylistShowcase showcase = KgModels::mapPlaylistShowcase({.playlistId = "p"}, songs);
        QCOMPARE(showcase.tracks.size(), 5);
        QCOMPARE(showcase.tracks.at(0).artist, QStringLiteral("未知歌手"));
        QCOMPARE(showcase.tracks.at(1).artist, QStringLiteral("Singer"));
        // The artist falls back in steps: singer, then album, then the unknown-singer text.
        QCOMPARE(showcase.tracks.at(2).artist, QStringLiteral("Album"));
        QCOMPARE(showcase.subtitle, QStringLiteral("沉浸式推荐歌单"));
        QCOMPARE(showcase.tracks.at(0).startColor, 0xFF74B8E5u);
        QCOMPARE(showcase.tracks.at(4).startColor, 0xFF7AB0F9u);
        // A name of spaces counts as no name, so the track is dropped and not shown with a blank
        // title.
        const KugouPlaylistShowcase blank = KgModels::mapPlaylistShowcase({}, {{.songId = "1", .songName = "  "}});
        QVERIFY(blank.tracks.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKugouScreenModels)
#include "tst_kugou_screen_models.moc"
