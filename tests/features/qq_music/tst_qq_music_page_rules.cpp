/*
 * Feeds small JSON records and plain values to the QqMusicPageRules functions and compares the
 * captions, rows, filter groups, sizes and play routes they return. The helpers in the unnamed
 * namespace build the inputs, and items go through QqMusicItem::fromJson, so a change in how JSON
 * is read can fail these tests too. A method ending in _data fills a table, and Qt Test runs the
 * method of the same name once per row. The class has no fields, so the tests share no state and
 * their order does not matter.
 */
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include <QJsonArray>
#include <QTest>

namespace {
QqMusicItem qqRulesItem(const QJsonObject& json) { return QqMusicItem::fromJson(json); }
QqMusicItem qqRulesSong(const QString& mid) {
    return qqRulesItem({{"resourceType", "song"}, {"songMid", mid}, {"title", mid}, {"playable", true}});
}
QqMusicBrowseFilter qqRulesFilter(const QString& id, const QString& groupId, const QString& groupTitle) {
    return {id, id, groupId, groupTitle};
}
// The "v-" prefix keeps an option's value apart from its title: "内地" gets the value "v-内地", so a
// rule that returned the title by mistake would fail the comparison.
QList<QqMusicArtistFilterOption> qqRulesOptions(const QStringList& titles) {
    QList<QqMusicArtistFilterOption> out;
    for (const QString& t : titles) out.append({u"v-"_qs + t, t});
    return out;
}
}  // namespace

using namespace QqMusicPageRules;

class TestQqMusicPageRules : public QObject {
    Q_OBJECT
private slots:
    void scaleAndCounts_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scale");
        QTest::newRow("design width") << 402.0 << 1.0;
        // 300 / 402 is about 0.75, under the lower limit, so 0.8 is expected; 600 / 402 is about
        // 1.49 and comes back as 1.2.
        QTest::newRow("narrow, held at 0.8") << 300.0 << 0.8;
        QTest::newRow("wide, held at 1.2") << 600.0 << 1.2;
    }
    void scaleAndCounts() {
        QFETCH(double, width);
        QFETCH(double, scale);
        QCOMPARE(designScale(width), scale);
    }

    void compactCounts() {
        // 12345 is 1.2345 times 万 (ten thousand) and keeps one decimal; in English it is 12.345
        // thousand and keeps none.
        QCOMPARE(compactCount(12345, u"zh_CN"_qs), u"1.2万"_qs);
        QCOMPARE(compactCount(12345, u"en_US"_qs), u"12K"_qs);
        // A negative count shows as zero, without its sign.
        QCOMPARE(compactCount(-5, u"en_US"_qs), u"0"_qs);
    }

    void captionsAndMetadata() {
        QCOMPARE(forYouCaption(qqRulesItem({{"title", "A"}})), u"A"_qs);
        // The separator comes with the artist; the title alone must not leave a trailing dash.
        QCOMPARE(forYouCaption(qqRulesItem({{"title", "A"}, {"artist", "B"}})), u"A - B"_qs);
        // The album wins when both are there, and the subtitle fills in when it is missing.
        QCOMPARE(squareMetadata(qqRulesItem({{"album", "Al"}, {"subtitle", "S"}})), u"Al"_qs);
        QCOMPARE(squareMetadata(qqRulesItem({{"subtitle", "S"}})), u"S"_qs);
    }

    // The zone's rows: MV sections never show, types read loosely, loose items typed by what they hold.
    void zoneRows_data() {
        QTest::addColumn<QJsonObject>("zone");
        QTest::addColumn<QStringList>("rows");  // kind:title
        const QJsonObject song{{"resourceType", "song"}, {"songMid", "m"}, {"playable", true}, {"title", "s"}};
        const QJsonObject video{{"resourceType", "mv"}, {"vid", "v1"}, {"title", "v"}};
        const QJsonObject album{{"resourceType", "album"}, {"id", "7"}, {"title", "a"}};
        // Three sections give two rows: M drops out, S becomes a song row and A a square row, in
        // the order of the sections.
        QTest::newRow("mv, song, album") << QJsonObject{{"sections", QJsonArray{
            QJsonObject{{"title", "M"}, {"type", "mv"}, {"items", QJsonArray{video}}},
            QJsonObject{{"title", "S"}, {"type", "song"}, {"items", QJsonArray{song}}},
            QJsonObject{{"title", "A"}, {"type", "album"}, {"items", QJsonArray{album}}}}}}
                                         << QStringList{"song:S", "square:A"};
        QTest::newRow("playlist typed loosely") << QJsonObject{{"sections", QJsonArray{
            QJsonObject{{"title", "P"}, {"type", " Playlist "}, {"items", QJsonArray{album}}}}}}
                                                << QStringList{"square:P"};
        // "mixed" is no type the rules know, so the song inside decides the row's kind.
        QTest::newRow("unknown type of songs") << QJsonObject{{"sections", QJsonArray{
            QJsonObject{{"title", "X"}, {"type", "mixed"}, {"items", QJsonArray{song}}}}}}
                                               << QStringList{"song:X"};
        QTest::newRow("loose videos hide") << QJsonObject{{"items", QJsonArray{video}}} << QStringList{};
        QTest::newRow("loose cards under the zone title")
            << QJsonObject{{"title", "Z"}, {"items", QJsonArray{album}}} << QStringList{"square:Z"};
        // With no zone title to borrow, the row falls back to a fixed heading.
        QTest::newRow("loose cards without a title") << QJsonObject{{"items", QJsonArray{album}}}
                                                     << QStringList{u"square:专区精选"_qs};
    }
    void zoneRows() {
        QFETCH(QJsonObject, zone);
        QFETCH(QStringList, rows);
        QStringList shown;
        // The qualified name is needed: inside this class a bare zoneRows would find the test
        // method, which hides the function brought in by the using directive.
        for (const ZoneRow& r : QqMusicPageRules::zoneRows(QqMusicZoneData::fromJson(zone))) shown << r.kind + u':' + r.title;
        QCOMPARE(shown, rows);
    }

    void playlistFilterGroups() {
        // Five filters fall into four groups, in the order each group is first met: A and C share
        // the id G, B has just a title, D has neither, and E carries an id with a title of its
        // own.
        const QList<FilterGroup> groups = groupPlaylistFilters(
            {qqRulesFilter("A", "G", ""), qqRulesFilter("B", "", u"风格"_qs), qqRulesFilter("C", "G", u"场景"_qs),
             qqRulesFilter("D", "", ""), qqRulesFilter("E", "playlist-common", "")});
        QCOMPARE(groups.size(), 4);
        QCOMPARE(groups[0].id, u"G"_qs);
        // A opens the group with an empty title, so the default title is used; the title C brings
        // later does not replace it.
        QCOMPARE(groups[0].title, u"歌单类型"_qs);
        QCOMPARE(groups[0].filters.size(), 2);
        QCOMPARE(groups[0].filters[1].id, u"C"_qs);
        // A group without an id gets one made from its title, with a prefix that marks where it
        // came from.
        QCOMPARE(groups[1].id, u"title:风格"_qs);
        QCOMPARE(groups[1].title, u"风格"_qs);
        QCOMPARE(groups[2].id, u"playlist-ungrouped"_qs);
        QCOMPARE(groups[2].title, u"歌单类型"_qs);
        QCOMPARE(groups[3].title, u"常用"_qs);
    }

    void artistFilterDefaults() {
        // "全部" is chosen although "热门" stands before it. Without either the first option is taken,
        // and with no options the fallback "x" comes back.
        QCOMPARE(defaultArtistFilterValue(qqRulesOptions({u"热门"_qs, u"全部"_qs, u"内地"_qs}), "x"), u"v-全部"_qs);
        QCOMPARE(defaultArtistFilterValue(qqRulesOptions({u"内地"_qs}), "x"), u"v-内地"_qs);
        QCOMPARE(defaultArtistFilterValue({}, "x"), u"x"_qs);
        QqMusicArtistData data;
        data.areaOptions = qqRulesOptions({u"热门"_qs, u"全部"_qs});
        data.indexOptions = qqRulesOptions({u"A"_qs, u"热门"_qs});
        // Area and index have options and are reset; the index takes "热门" over the earlier "A"
        // because its list has no "全部".
        const QqMusicArtistFilters reset = resetArtistFilters(data, {"a", "s", "g", "i"});
        QCOMPARE(reset.area, u"v-全部"_qs);
        QCOMPARE(reset.sex, u"s"_qs);  // no options: kept
        QCOMPARE(reset.index, u"v-热门"_qs);
    }

    void membershipLines_data() {
        QTest::addColumn<QString>("tier");
        QTest::addColumn<qint64>("level");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("kind");  // empty: no row
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        // The tier is matched without regard to spaces and case, level 0 adds no number to the
        // label, and the caption drops the time and the leading zeros of month and day.
        QTest::newRow("svip, date with a time") << " SVIP " << qint64(0) << "2025-03-04 10:00" << "svip" << "SVIP"
                                                << u"2025年3月4日 到期"_qs;
        QTest::newRow("green with level") << "green" << qint64(7) << "" << "vip" << "VIP 7" << u"会员权益生效中"_qs;
        QTest::newRow("year month day in words") << "vip" << qint64(1) << u"2026年12月1日"_qs << "vip" << "VIP 1"
                                                 << u"2026年12月1日 到期"_qs;
        // An unreadable end date does not hide the row; the caption falls back to the general
        // text.
        QTest::newRow("day first is not read") << "vip" << qint64(0) << "04/03/2025" << "vip" << "VIP"
                                               << u"会员权益生效中"_qs;
        // An unknown tier still gives a row, but its level and date are ignored.
        QTest::newRow("unknown tier") << "gold" << qint64(3) << "2025-03-04" << "standard" << u"普通用户"_qs << "";
        QTest::newRow("none") << "none" << qint64(0) << "" << "" << "" << "";
        // A level alone makes no membership: with an empty tier there is no row even at level 2.
        QTest::newRow("empty") << "" << qint64(2) << "" << "" << "" << "";
    }
    void membershipLines() {
        QFETCH(QString, tier);
        QFETCH(qint64, level);
        QFETCH(QString, end);
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        const std::optional<Membership> m = membership(tier, level, end, u"zh_CN"_qs);
        QCOMPARE(m.has_value(), !kind.isEmpty());
        // Rows that expect no membership end here, so the lines below never dereference an empty
        // optional.
        if (!m) return;
        QCOMPARE(m->kind, kind);
        QCOMPARE(m->label, label);
        QCOMPARE(m->caption, caption);
    }

    void millionFavourites() {
        // The album carries the same number as its resourceId, to show that the number alone is no
        // match. The playlist is found by its folderId, with the spaces around it ignored.
        const QqMusicItem album = qqRulesItem({{"resourceType", "album"}, {"resourceId", "211111"}});
        const QqMusicItem playlist = qqRulesItem({{"resourceType", "playlist"}, {"folderId", " 211111 "}, {"title", "M"}});
        QCOMPARE(findMillionFavorites({album, playlist})->title, u"M"_qs);
        QVERIFY(!findMillionFavorites({album}));
        QCOMPARE(millionFavoritesPlaceholder().folderId, u"211111"_qs);
    }

    void audiobookLines() {
        // A zero count is left out of the line, not shown as 0: this book shows just its episodes,
        // the next one just its listens.
        const QqMusicItem book = qqRulesItem({{"resourceType", "audiobook"}, {"listenCount", 0}, {"songCount", 30}});
        QCOMPARE(audiobookMetadata(book, u"zh_CN"_qs), u"30集"_qs);
        const QqMusicItem heard = qqRulesItem({{"resourceType", "audiobook"}, {"listenCount", 12345}, {"songCount", 0}});
        QCOMPARE(audiobookMetadata(heard, u"en_US"_qs), u"12K"_qs);
        QCOMPARE(audiobookCategoryIcon(12), audiobookCategoryIcon(0));
        // The number is read from the id when that is a positive integer; "abc" and "0" give none.
        // With "abc" and a separate number of 5, the 5 is used.
        QCOMPARE(audiobookCategoryNumber({"12", "n", std::nullopt, std::nullopt}), std::optional<qint64>(12));
        QVERIFY(!audiobookCategoryNumber({"abc", "n", std::nullopt, std::nullopt}));
        QVERIFY(!audiobookCategoryNumber({"0", "n", std::nullopt, std::nullopt}));
        QCOMPARE(audiobookCategoryNumber({"abc", "n", qint64(5), std::nullopt}), std::optional<qint64>(5));
        QVERIFY(!audiobookRankNumber("abc"));
        QVERIFY(!audiobookRankNumber("0"));
        QCOMPARE(audiobookRankNumber("12"), std::optional<qint64>(12));
    }

    void playRoutes_data() {
        QTest::addColumn<bool>("playable");
        QTest::addColumn<bool>("recent");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("album");
        QTest::addColumn<int>("queue");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("route");
        // A folder id of nothing but spaces counts as missing, so the album decides. Here 0 and -1
        // mean that queue size and index stay unset.
        QTest::newRow("blank folder, album 7") << true << false << "  " << "7" << 0 << -1 << int(PlayRoute::albumSource);
        // These rows fix the precedence: recent comes before folder, and folder before album.
        QTest::newRow("recent ignores ids") << true << true << "f" << "7" << 3 << 1 << int(PlayRoute::recentSource);
        QTest::newRow("folder first") << true << false << "f" << "7" << 0 << -1 << int(PlayRoute::playlistSource);
        QTest::newRow("queue index inside") << true << false << "" << "" << 7 << 6 << int(PlayRoute::queue);
        // Indexes count from 0, so a queue of 7 ends at 6; index 7 falls back to playing the
        // single song.
        QTest::newRow("index at the queue's length") << true << false << "" << "" << 7 << 7 << int(PlayRoute::single);
        QTest::newRow("not playable") << false << false << "" << "" << 7 << 1 << int(PlayRoute::notPlayable);
    }
    void playRoutes() {
        QFETCH(bool, playable);
        QFETCH(bool, recent);
        QFETCH(QString, folder);
        QFETCH(QString, album);
        QFETCH(int, queue);
        QFETCH(int, index);
        QFETCH(int, route);
        QqMusicItem song = qqRulesSong("m1");
        song.playable = playable;
        PlayOptions o;
        if (queue > 0) o.queueSize = queue;
        if (index >= 0) o.selectedIndex = index;
        o.playlistFolderId = folder;
        o.albumId = album;
        o.recentSource = recent;
        QCOMPARE(int(playRoute(song, o)), route);
    }

    void rowsAndColumns() {
        // Columns hold three songs each, so seven songs start columns at 0, 3 and 6, the last with
        // one song.
        QCOMPARE(songColumnStarts(7), (QList<int>{0, 3, 6}));
        QCOMPARE(songColumnWidth(402, designScale(402)), 340.0);
        // On a narrow page the scaled width gives way to the page: 340 times 0.8 is 272, but 300
        // less 32 leaves 268.
        QCOMPARE(songColumnWidth(300, designScale(300)), 300 - 32.0);
        // Empty text is given the height of a filled line, so a missing caption does not change
        // the layout.
        QCOMPARE(measuredTextHeight("", 14, 152, 1), measuredTextHeight(u"中Ag"_qs, 14, 152, 1));
        QVERIFY(measuredTextHeight(QString(40, u'W'), 14, 152, 2) > measuredTextHeight("W", 14, 152, 2));
    }
};

// Measuring text with Qt's fonts needs a GUI application object, which QTEST_GUILESS_MAIN would
// not create.
QTEST_MAIN(TestQqMusicPageRules)
#include "tst_qq_music_page_rules.moc"
