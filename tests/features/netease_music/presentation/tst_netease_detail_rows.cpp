/*
 * Checks the rules behind the detail rows, paging, mine lists and toplist by calling them directly
 * with small hand-built songs and pages, then comparing the returned values. Qt Test runs the
 * slots of the class; where a slot has a twin ending in _data, the twin fills a table first and
 * the slot then runs once per table row, fetching its inputs and expected results by column name.
 * The builders in the unnamed namespace supply the songs, pages and English texts. Test slots
 * share no member state, so each one builds what it needs.
 */
#include "features/netease_music/application/netease_recent_song_actions.h"
#include "features/netease_music/data/netease_song_actions.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "app_localizations.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_mine_lists.h"
#include "features/netease_music/presentation/netease_playlist_detail_controller.h"
#include "features/netease_music/presentation/netease_toplist_detail_controller.h"
#include <QJsonObject>
#include <QTest>

// What the detail pages' shared rows show: a song's tags, the play-all row
// of each page kind, a row's song sheet and the pages its entries open; how
// a playlist page pages on and where a tapped song puts the queue's start;
// the toplist's bar colour and search rows; the mine lists' titles.
namespace {
using Kind = NetEaseDetailRows::Kind;
using Level = NetEaseTrackQualityLevel;
// Expected labels are taken from this same lookup, so rewording an English text changes both sides
// of a comparison together. Tags written as plain literals below, such as SQ, HQ or VIP, do not
// follow the lookup.
S detailTexts() { return lookupS(QStringLiteral("en")); }

// Varies just the four inputs that decide the tags. Album data and the liked flag stay at their
// defaults, so a test that needs them sets them afterwards, as rowRankAndHeart does.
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

// A page of `records` read records whose rows are the ids "<prefix>1".., each once.
NetEasePlaylistDetail detailPage(const QString& prefix, int rows, int records, std::optional<bool> more = {},
                                 std::optional<int> total = {}) {
    // Ids follow from the prefix, so a test picks an overlap by its letters: a page built with "a"
    // holds a1, which clashes with a loaded "a1", while one built with "b" does not.
    NetEasePlaylistDetail page;
    for (int i = 1; i <= rows; ++i) {
        NetEasePlaylistSong song;
        song.id = prefix + QString::number(i);
        song.name = song.id;
        page.songs << song;
    }
    // The record count is set apart from the number of rows, so a page can hold 2 songs and still
    // report 100 records read. Paging has to tell the two apart.
    page.pageRecordCount = records;
    // An empty optional means that the answer carried no flag, which is a different case from
    // false. The total below works the same way.
    page.hasMore = more;
    page.total = total;
    return page;
}
}  // namespace
// These declarations let the types travel through a test table as QVariant. The macro specialises
// a Qt template, so it has to stand at global scope, outside the unnamed namespace, and ahead of
// the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(NetEasePlaylistDetail)
Q_DECLARE_METATYPE(std::optional<NetEaseTrackQualityLevel>)

class TestNetEaseDetailRows : public QObject {
    Q_OBJECT
private slots:
    // Values are streamed in the order of the addColumn calls, and their types must match the
    // columns exactly.
    void tags_data() {
        const S s = detailTexts();
        QTest::addColumn<std::optional<Level>>("level");
        QTest::addColumn<bool>("dolby");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("hq");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("tags");
        // A typed empty optional is needed here: streaming std::nullopt itself would carry another
        // type than the column's.
        const std::optional<Level> none;
        // Level and flag both say Dolby, and the label must still appear once. With a lossless
        // level, in the next row, the flag adds a second tag after the quality tag.
        QTest::newRow("dolby level and flag: one tag") << std::optional(Level::dolby) << true << false << false << Kind::album
                                                       << QStringList{s.neteaseQualityDolby()};
        QTest::newRow("lossless with Dolby: both") << std::optional(Level::lossless) << true << false << false << Kind::playlist
                                                   << QStringList{u"SQ"_qs, s.neteaseQualityDolby()};
        QTest::newRow("VIP first") << std::optional(Level::hires) << false << true << false << Kind::album
                                   << QStringList{u"VIP"_qs, u"Hi-Res"_qs};
        // Without a level, the high-quality flag yields HQ on a toplist; the two rows after this
        // one give the same song to an album and a playlist and expect no tag.
        QTest::newRow("toplist: no level, high quality") << none << false << false << true << Kind::toplist
                                                         << QStringList{u"HQ"_qs};
        QTest::newRow("album: no level, high quality") << none << false << false << true << Kind::album << QStringList{};
        QTest::newRow("playlist: no level, high quality") << none << false << false << true << Kind::playlist << QStringList{};
        QTest::newRow("sky is immersive") << std::optional(Level::sky) << false << false << false << Kind::toplist
                                          << QStringList{s.neteaseQualityImmersive()};
        // HQ comes from the level here, on an album and with the high-quality flag off, so the
        // toplist's fallback plays no part.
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
        // Comparing whole lists checks the order of the tags as well as their presence.
        QCOMPARE(NetEaseDetailRows::tags(detailTexts(), detailSong(level, dolby, vip, hq), kind), tags);
    }

    // Ranks count from 1; only the toplist's first three are red; only playlist rows show the heart.
    void rowRankAndHeart() {
        NetEasePlaylistSong liked = detailSong(std::nullopt, false, false, false);
        liked.isLiked = true;
        // The last argument is the row's index from 0: index 2 gives rank "3", the last
        // highlighted one, and index 3 is the first past the limit.
        const NetEaseSongRecord third = NetEaseDetailRows::row(detailTexts(), liked, Kind::toplist, 2);
        const NetEaseSongRecord fourth = NetEaseDetailRows::row(detailTexts(), liked, Kind::toplist, 3);
        QCOMPARE(third.rank, u"3"_qs);
        QVERIFY(third.rankHighlighted);
        QVERIFY(!fourth.rankHighlighted);
        // Index 0 would be highlighted on a toplist, so this shows that the kind decides and not
        // the rank alone.
        QVERIFY(!NetEaseDetailRows::row(detailTexts(), liked, Kind::album, 0).rankHighlighted);
        // The song is liked in both checks; the kind of page is what withholds or shows the heart.
        QVERIFY(!third.heart);
        QVERIFY(NetEaseDetailRows::row(detailTexts(), liked, Kind::playlist, 0).heart);
    }

    // The number in brackets belongs to album and artist rows, and an album with 0 songs drops it
    // instead of showing "(0)". The label for a collected state also depends on the kind: an album
    // uses operationSuccess, a playlist favoriteAdded. Where collecting is not shown, the label is
    // empty.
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
        // The page asks for the collect button and the artist kind overrules it. The toplist row
        // below is the reverse: the page says no and the button still shows.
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
        const NetEaseDetailActions row = NetEaseDetailRows::actions(detailTexts(), kind, count, collected, pageShowsCollect);
        QCOMPARE(row.playAllLabel, playAll);
        QCOMPARE(row.showsCollect, showsCollect);
        QCOMPARE(row.collectLabel, collectLabel);
    }

    // The offset counts records already read, not songs kept, and 0 selects the first-page rule.
    // The loaded column lists ids that are already in the list.
    void pagingOn_data() {
        QTest::addColumn<NetEasePlaylistDetail>("page");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("nextOffset");
        QTest::addColumn<bool>("hasMore");
        // With neither flag nor total, the record count decides: 100 records mean that more may
        // follow, while 99 in the next row end the list.
        QTest::newRow("first: 100 records, no flag") << detailPage(u"a"_qs, 100, 100) << 0 << QStringList() << 100 << 100 << true;
        QTest::newRow("first: 99 records") << detailPage(u"a"_qs, 99, 99) << 0 << QStringList() << 99 << 99 << false;
        QTest::newRow("first: the flag wins") << detailPage(u"a"_qs, 20, 20, true) << 0 << QStringList() << 20 << 20 << true;
        // The total outranks the flag: the flag says more, but the next offset of 100 has reached
        // the total of 100, so paging stops.
        QTest::newRow("first: the total is read") << detailPage(u"a"_qs, 100, 100, true, 100) << 0 << QStringList() << 100
                                                  << 100 << false;
        QTest::newRow("next: 100 new") << detailPage(u"b"_qs, 100, 100) << 100 << QStringList{u"a1"_qs} << 100 << 200 << true;
        // Both songs, a1 and a2, are already loaded, so none is kept and paging ends although the
        // flag says more. The offset still goes from 100 to 200, by the 100 records read; counting
        // rows would give 102.
        QTest::newRow("next: all repeats end it, the offset moves by the records")
            << detailPage(u"a"_qs, 2, 100, true) << 100 << QStringList{u"a1"_qs, u"a2"_qs} << 0 << 200 << false;
        // Of a1, a2 and a3 the first is dropped and two are kept. One new song is enough to go on,
        // and the 100 records then decide that more may follow.
        QTest::newRow("next: repeats dropped, the rest kept")
            << detailPage(u"a"_qs, 3, 100) << 100 << QStringList{u"a1"_qs} << 2 << 200 << true;
        // With no records the offset cannot advance, so following the flag would request offset
        // 100 again; the step ends the list instead.
        QTest::newRow("next: nothing read") << detailPage(u"a"_qs, 0, 0, true) << 100 << QStringList() << 0 << 100 << false;
        QTest::newRow("next: reaches the total") << detailPage(u"c"_qs, 100, 100, true, 200) << 100 << QStringList() << 100
                                                 << 200 << false;
    }
    void pagingOn() {
        QFETCH(NetEasePlaylistDetail, page);
        QFETCH(int, offset);
        QFETCH(QStringList, loaded);
        QFETCH(int, kept);
        QFETCH(int, nextOffset);
        QFETCH(bool, hasMore);
        const QSet<QString> ids(loaded.begin(), loaded.end());
        const NetEasePlaylistPaging::Step step =
            offset == 0 ? NetEasePlaylistPaging::first(page) : NetEasePlaylistPaging::next(page, offset, ids);
        QCOMPARE(step.kept.size(), kept);
        QCOMPARE(step.nextOffset, nextOffset);
        QCOMPARE(step.hasMore, hasMore);
    }

    // The 5th of 8 leads: 5..8, then 1..4; the first row plays the list as it is.
    void tappedSongLeads() {
        QList<NetEaseSongRecord> rows;
        // Just the id is set, as the order of the ids is all that is compared.
        for (int i = 1; i <= 8; ++i) rows << NetEaseSongRecord{.id = QString::number(i)};
        const auto ids = [](const QList<NetEaseSongRecord>& list) {
            QStringList out;
            for (const NetEaseSongRecord& r : list) out << r.id;
            return out;
        };
        // The index counts from 0, so 4 is the fifth song. The rotation keeps all eight songs and
        // their relative order.
        QCOMPARE(ids(NetEasePlaylistPaging::rotated(rows, 4)).join(u','), u"5,6,7,8,1,2,3,4"_qs);
        QCOMPARE(ids(NetEasePlaylistPaging::rotated(rows, 0)).join(u','), u"1,2,3,4,5,6,7,8"_qs);
    }

    // A known count above 0 wins over the loaded one: 12 known and 9 loaded give "L(12)". With 0
    // known, a grid falls back to what is loaded. With both at 0, an album grid shows the bare
    // label while a song list shows "(0)".
    void mineTitles_data() {
        QTest::addColumn<StreamingRowStyle::Value>("style");
        QTest::addColumn<int>("known");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("title");
        QTest::newRow("known wins") << StreamingRowStyle::Playlist << 12 << 9 << u"L(12)"_qs;
        QTest::newRow("grid counts the loaded") << StreamingRowStyle::Playlist << 0 << 7 << u"L(7)"_qs;
        QTest::newRow("grid, nothing yet") << StreamingRowStyle::Album << 0 << 0 << u"L"_qs;
        QTest::newRow("songs, nothing yet") << StreamingRowStyle::Song << 0 << 0 << u"L(0)"_qs;
        QTest::newRow("songs, known") << StreamingRowStyle::Song << 40 << 12 << u"L(40)"_qs;
    }
    void mineTitles() {
        QFETCH(StreamingRowStyle::Value, style);
        QFETCH(int, known);
        QFETCH(int, loaded);
        QFETCH(QString, title);
        QCOMPARE(NetEaseMineListRules::title(style, u"L"_qs, known, loaded), title);
    }

    // From the tapped song to the end, then the start; songs without an id are left out.
    void mineQueue() {
        QList<NetEaseSongRecord> rows;
        // The empty id sits in the middle so that it shifts the positions after it, which the
        // second queue below depends on.
        for (const char* id : {"1", "2", "", "4", "5"}) rows << NetEaseSongRecord{.id = QString::fromLatin1(id)};
        QStringList ids;
        for (const NetEaseSongRecord& r : NetEaseMineListRules::queueFrom(rows, 1)) ids << r.id;
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(ids, (QStringList{u"2"_qs, u"4"_qs, u"5"_qs, u"1"_qs}));
        ids.clear();
        // The index refers to the list before songs without an id are dropped: 4 is the song "5"
        // among five rows. If they were dropped first, four would remain and index 4 would be past
        // the end.
        for (const NetEaseSongRecord& r : NetEaseMineListRules::queueFrom(rows, 4)) ids << r.id;
        QCOMPARE(ids, (QStringList{u"5"_qs, u"1"_qs, u"2"_qs, u"4"_qs}));
    }

    // Without a cover colour the bar is the chart's own green-grey; with one, the two tints over it.
    void toplistBarColour() {
        // rgba() packs alpha first, so the leading FF also checks that the colour is fully opaque.
        QCOMPARE(NetEaseToplistRules::pinnedColor(std::nullopt).rgba(), 0xFF394236u);
        const QColor over = NetEaseToplistRules::pinnedColor(QColor(Qt::white));
        // The tints are translucent, yet the result must be opaque.
        QCOMPARE(over.alpha(), 255);
        // 0xB1455135 over white is (126, 134, 115); 0x26 of black over that.
        QVERIFY(qAbs(over.red() - 107) <= 1);
        // 0x26 is 38 of 255, so green becomes 134 × (1 − 38/255), about 114. The tolerance of 1
        // allows for rounding in the blending.
        QVERIFY(qAbs(over.green() - 114) <= 1);
        QVERIFY(qAbs(over.blue() - 98) <= 1);
        // The card's subtitle becomes the artist with its outer spaces trimmed. The card says
        // nothing about liking, Dolby or a level, so those must come out as false or empty.
        const NetEasePlaylistSong song = NetEaseToplistRules::songOfSearchCard(
            QJsonObject{{u"id"_qs, u"9"_qs}, {u"title"_qs, u"T"_qs}, {u"subtitle"_qs, u" S "_qs}, {u"vipPlayFlag"_qs, true}});
        QCOMPARE(song.artist, u"S"_qs);
        QVERIFY(song.isVip && !song.isLiked && !song.hasDolby && !song.qualityLevel);
    }

    // No artist text: no artist entry, the album entry stays; the entries open cards by the texts.
    void sheetAndItsPages() {
        const NetEaseSongRecord row = NetEaseDetailRows::row(detailTexts(), detailSong(std::nullopt, false, false, false), Kind::playlist, 0);
        // Declared ahead of the actions built from it, so it is destroyed after them.
        NetEaseSongActions service;
        const NeteaseRecentSongActions actions(service);
        // Replaces the subtitle after the conversion, so each request depends on the text given
        // here and not on the record's own artist.
        const auto sheetRequest = [&](const NetEaseSongRecord& record, const QString& subtitle) {
            StreamingRow typed = NetEaseSongSource::rowOf(record);
            typed.subtitle = subtitle;
            return StreamingSongSheetHost::requestFor(actions, typed);
        };
        // A subtitle of spaces alone counts as no artist, since the text is trimmed before it is
        // judged.
        QVERIFY(!sheetRequest(row, u"  "_qs).offersArtist);
        QVERIFY(sheetRequest(row, u"  "_qs).offersAlbum);
        const StreamingSongSheetRequest request = sheetRequest(row, u" Singer "_qs);
        QVERIFY(request.offersArtist);
        QCOMPARE(request.artist, u"Singer"_qs);
        // Without an artist id, the name itself serves as the card's id; the call further down
        // passes "ar9", which then takes its place.
        const auto artist = NetEaseDetailRows::artistPage(detailTexts(), row, u"Singer"_qs);
        QCOMPARE(artist.route, u"NetEaseArtistDetailPage"_qs);
        QCOMPARE(artist.properties.value(u"card"_qs).toMap().value(u"id"_qs).toString(), u"Singer"_qs);
        const auto known = NetEaseDetailRows::artistPage(detailTexts(), row, u"Singer"_qs, u"ar9"_qs);
        QCOMPARE(known.properties.value(u"card"_qs).toMap().value(u"id"_qs).toString(), u"ar9"_qs);
        const auto album = NetEaseDetailRows::albumPage(row, u"Song"_qs, u"Singer"_qs);
        QCOMPARE(album.route, u"NetEaseAlbumDetailPage"_qs);
        const QVariantMap card = album.properties.value(u"card"_qs).toMap();
        // Unlike the artist card, the album card does not fall back to the name: the id stays
        // empty and the title carries the text.
        QVERIFY(card.value(u"id"_qs).toString().isEmpty());
        QCOMPARE(card.value(u"title"_qs).toString(), u"Song"_qs);
        // toBool() on an absent value is false, so this holds whether the property is left out or
        // set to false.
        QVERIFY(!album.properties.value(u"isDailyRecommendEntry"_qs).toBool());
    }
};

// Supplies main(), which creates the application object and runs the test slots. The .moc include
// after it is needed because a Q_OBJECT class defined in a .cpp file has its meta-object code
// compiled into that same file.
QTEST_MAIN(TestNetEaseDetailRows)
#include "tst_netease_detail_rows.moc"
