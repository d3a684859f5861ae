/*
 * Runs the search page's static rules on small hand-made records and compares the rows, ids, texts
 * and lists they give. The helpers build song rows and read the typed record back out of a row, so
 * a test can check what a row shows and what it carries. Table cases come in pairs: the slot
 * ending in _data fills the columns, and Qt Test runs the slot of the same name once for each row.
 * The tests share no state.
 */
#include "features/kugou_music/presentation/kugou_search_page_rules.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include <QJsonArray>
#include <QTest>

namespace kugou_search_rules_test {
using KgSearchRules = KugouSearchPageRules;
// Only id, title and singer are set here; a test that needs an album, a quality or a duration sets
// it on the returned copy. rowsOfRecords expects the fixed singer in a subtitle.
KugouPlaylistSongDto searchSong(const QString& id, const QString& name) {
    KugouPlaylistSongDto s;
    s.songId = id;
    s.songName = name;
    s.singerName = QStringLiteral("Singer");
    return s;
}
// Numbers start at 1 while list indexes start at 0, so index 2 holds s3.
// listPlayStartsAtTheTappedSong counts on that.
QList<StreamingRow> songRows(int count, const QString& prefix = QStringLiteral("s")) {
    QList<StreamingRow> out;
    for (int i = 1; i <= count; ++i) out.append(KgSearchRules::songRow(searchSong(prefix + QString::number(i), "Song " + QString::number(i))));
    return out;
}
QStringList kindsOf(const QList<StreamingRow>& rows) {
    QStringList out;
    for (const StreamingRow& r : rows) out.append(KgSearchRules::kindOf(r));
    return out;
}
KugouRowRecord recordOf(const StreamingRow& row) { return KugouRowRecord::of(row.record); }
}  // namespace kugou_search_rules_test
using namespace kugou_search_rules_test;

// The search page's rules: rows from records, the composite's sections,
// paging, highlights, the history, the list play and the usage events.
class TestKugouSearchPageRules : public QObject {
    Q_OBJECT
private slots:
    // Blanks around the label and letter case do not matter for a match. A label with 192 is 超母带
    // with or without the tape word, but 96 needs tape or 母带 beside it to become 母带, so "96k"
    // stays. Text that matches nothing comes back trimmed.
    void qualityLabels_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tape 192") << "TAPE_192KHZ" << "超母带";
        QTest::newRow("any 192") << "24bit/192kHz" << "超母带";
        QTest::newRow("tape 96") << "tape_96khz" << "母带";
        QTest::newRow("96 master") << "96K母带" << "母带";
        QTest::newRow("96 alone") << "96k" << "96k";
        QTest::newRow("super") << "SUPER" << "DSD";
        QTest::newRow("hi-res") << " Hi-Res " << "Hi-Res";
        QTest::newRow("flac") << "FLAC" << "无损";
        QTest::newRow("lossless") << "lossless_24" << "无损";
        // This text holds both 杜比 and 全景声; the Dolby answer has to win over the one expected in
        // the next row.
        QTest::newRow("dolby words") << "杜比全景声" << "杜比";
        QTest::newRow("atmos") << "viper_atmos" << "全景声";
        QTest::newRow("kept") << " sq " << "sq";
        QTest::newRow("empty") << "  " << "";
    }
    void qualityLabels() {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        QCOMPARE(KgSearchRules::normalizeQualityLabel(raw), shown);
    }

    // 7 songs, no albums, 5 playlists and 2 singers: five songs and their "more", five
    // playlists without one, then the two singers.
    void compositeSections() {
        QList<KugouSearchPlaylistDto> playlists;
        for (int i = 1; i <= 5; ++i) playlists.append({QStringLiteral("p%1").arg(i), QStringLiteral("List %1").arg(i)});
        QList<StreamingRow> rows;
        KgSearchRules::appendSection(rows, "song", "查看更多歌曲", songRows(7));
        KgSearchRules::appendSection(rows, "album", "查看更多专辑", {});
        QList<StreamingRow> lists;
        for (const auto& p : playlists) lists.append(KgSearchRules::playlistRow(p));
        KgSearchRules::appendSection(rows, "playlist", "查看更多歌单", lists);
        KgSearchRules::appendSection(rows, "singer", "查看更多歌手",
                             {KgSearchRules::singerRow({{"singerId", "g1"}, {"singerName", "A"}}),
                              KgSearchRules::singerRow({{"singerId", "g2"}, {"singerName", "B"}})});
        QCOMPARE(kindsOf(rows), (QStringList{"song", "song", "song", "song", "song", "more", "playlist", "playlist",
                                             "playlist", "playlist", "playlist", "singer", "singer"}));
        QCOMPARE(rows.at(5).title, QStringLiteral("查看更多歌曲"));
        QCOMPARE(recordOf(rows.at(5)).moreKind, QStringLiteral("song"));
        QCOMPARE(KgSearchRules::tabOfKind("album"), KgSearchRules::Albums);
        const KugouBiSearchResultIds ids = KgSearchRules::resultIds(rows);
        QCOMPARE(ids.songIds, (QStringList{"s1", "s2", "s3", "s4", "s5"}));
        QCOMPARE(ids.singerIds, (QStringList{"g1", "g2"}));
        // 5 songs, 5 playlists and 2 singers make 12; the list has 13 rows, but the "more" row is
        // not a result.
        QCOMPARE(ids.num, 12);
    }

    // With pages of 20 and a total of 45, two pages cover 40 and leave more, and the third reaches
    // the end. A total of 0 is taken as unknown, and then a full page means that more may follow.
    void paging_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("raw");
        QTest::addColumn<bool>("more");
        QTest::newRow("45: page 1") << 1 << qint64(45) << 20 << true;
        QTest::newRow("45: page 2") << 2 << qint64(45) << 20 << true;
        QTest::newRow("45: page 3") << 3 << qint64(45) << 5 << false;
        // The count is of records received, before unreadable ones are dropped. Counting the 17
        // readable ones would look like a short page and end the paging too early.
        QTest::newRow("no total, 20 raw (3 unreadable)") << 1 << qint64(0) << 20 << true;
        QTest::newRow("no total, 19 raw") << 1 << qint64(0) << 19 << false;
    }
    void paging() {
        QFETCH(int, page);
        QFETCH(qint64, total);
        QFETCH(int, raw);
        QFETCH(bool, more);
        QCOMPARE(KgSearchRules::hasMore(page, total, raw), more);
    }

    void rowsOfRecords() {
        KugouPlaylistSongDto blank = searchSong({}, "  ");
        blank.singerName.clear();
        const StreamingRow song = KgSearchRules::songRow(blank);
        QCOMPARE(song.title, QStringLiteral("-"));
        QCOMPARE(song.subtitle, QStringLiteral("歌曲 · 未知歌手"));
        // In the songs tab the row names its singer alone.
        QCOMPARE(KgSearchRules::songRow(searchSong("s1", "Blue"), true).subtitle, QStringLiteral("Singer"));
        QCOMPARE(recordOf(KgSearchRules::songRow(blank, true)).subtitleParts, QStringList{QStringLiteral("未知歌手")});
        // No id: none to play or mark by; the usage events name it by its kind and title.
        QCOMPARE(song.id, QString());
        QVERIFY(KgSearchRules::hitId(song).startsWith(QStringLiteral("song_")));
        QCOMPARE(recordOf(song).kind, QStringLiteral("song"));
        // The raw "hires" becomes the shown Hi-Res, which brings an icon, while the record keeps
        // the raw text beside it. The subtitle's parts are also kept as a list of their own.
        const StreamingRow album = KgSearchRules::albumRow({{"albumId", "a1"}, {"albumName", "Blue"}, {"singerName", "A / B"},
                                                   {"songCount", 12}, {"qualityLabel", "hires"}});
        QCOMPARE(album.subtitle, QStringLiteral("专辑 · A / B · 12首歌曲"));
        QCOMPARE(recordOf(album).subtitleParts, (QStringList{"专辑", "A / B", "12首歌曲"}));
        QCOMPARE(album.quality, QStringLiteral("Hi-Res"));
        QVERIFY(!recordOf(album).qualityIcon.isEmpty());
        QCOMPARE(recordOf(album).rawQuality, QStringLiteral("hires"));
        QCOMPARE(recordOf(album).count, 12);
        // A song count of 0 leaves its part out instead of showing zero songs, and the author is
        // trimmed before use.
        const StreamingRow noCount = KgSearchRules::playlistRow({"p1", "Mix", {}, {}, 0, " Ann "});
        QCOMPARE(noCount.subtitle, QStringLiteral("歌单 · Ann"));
        QCOMPARE(recordOf(noCount).author, QStringLiteral("Ann"));
        QCOMPARE(KgSearchRules::singerRow({{"singerId", "g"}, {"singerName", "S"}, {"intro", "Long"}, {"shortIntro", " "}}).subtitle,
                 QStringLiteral("歌手 · Long"));
        // The colour of one id is the same every time, and one of the six.
        QCOMPARE(KgSearchRules::coverStartColor("a1"), recordOf(album).coverColor);
        QVERIFY(QStringList({"#FF6C86EA", "#FFDB6FA5", "#FF8DD3A6", "#FF7F5C55", "#FF74B8E5", "#FFB7C7D9"})
                    .contains(KgSearchRules::coverStartColor("x")));
    }

    // Two id-less records with one title share their synthetic id: the log names it.
    void logLineCountsDuplicates() {
        QList<StreamingRow> answer = songRows(2);
        answer.append(KgSearchRules::songRow(searchSong({}, "Twin")));
        answer.append(KgSearchRules::songRow(searchSong({}, "Twin")));
        // The "more" row is counted in returned=5 but gets no entry in the ids list.
        answer.append(KgSearchRules::moreRow("song", "查看更多歌曲"));
        const QString twin = "song:" + KgSearchRules::syntheticId("song", "Twin");
        // The keyword holds %1, a QString::arg place marker. If the line were built by chained
        // arg() calls, a later value could land inside the keyword; it has to come out as typed.
        const QString line = KgSearchRules::logLine({KgSearchRules::Songs, "k%1", "rid", 2, 20, 45, true, 1, answer, 6});
        QVERIFY2(line.startsWith("[KugouSearch][PageData] tab=歌曲, keyword=k%1, requestId=rid, page=2, requestedSize=20, "
                                 "rawReturned=20, returned=5, total=45, before=1, after=6, hasMore=true, "),
                 qPrintable(line));
        QVERIFY2(line.contains(", ids=song:s1|song:s2|" + twin + "|" + twin + ", "), qPrintable(line));
        QVERIFY2(line.endsWith("duplicatesInPage=" + twin + "x2"), qPrintable(line));
    }

    // The query is trimmed and matched without regard to case, while each span keeps the
    // suggestion's own letters. Joined in order, the spans give the suggestion back. A blank query
    // gives one plain span, not an empty list.
    void highlightSpans_data() {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("spans");  // highlighted ones in [brackets]
        QTest::newRow("two hits") << "Hello hello" << "LO" << QStringList{"Hel", "[lo]", " hel", "[lo]"};
        QTest::newRow("at the start") << "abc abd" << " ab " << QStringList{"[ab]", "c ", "[ab]", "d"};
        QTest::newRow("none") << "xyz" << "q" << QStringList{"xyz"};
        QTest::newRow("no query") << "xyz" << "  " << QStringList{"xyz"};
    }
    void highlightSpans() {
        QFETCH(QString, suggestion);
        QFETCH(QString, query);
        QFETCH(QStringList, spans);
        QStringList got;
        for (const QVariant& v : KgSearchRules::highlightSpans(suggestion, query)) {
            const QVariantMap m = v.toMap();
            got.append(m.value("hit").toBool() ? "[" + m.value("text").toString() + "]" : m.value("text").toString());
        }
        QCOMPARE(got, spans);
    }

    void history() {
        // The keyword is trimmed, an entry that differs from it only in case is removed, and the
        // new spelling goes to the front, so one search is not listed twice.
        QCOMPARE(KgSearchRules::withKeyword({"blue sky", "Rain"}, " Blue Sky "), (QStringList{"Blue Sky", "Rain"}));
        QStringList twenty;
        // Entries run from newest to oldest, k20 down to k1. Adding k21 would make 21, so the
        // oldest, k1, falls off and k2 is last.
        for (int i = 20; i >= 1; --i) twenty.append(QStringLiteral("k%1").arg(i));
        const QStringList pushed = KgSearchRules::withKeyword(twenty, "k21");
        QCOMPARE(pushed.size(), 20);
        QCOMPARE(pushed.first(), QStringLiteral("k21"));
        QCOMPARE(pushed.last(), QStringLiteral("k2"));
        QStringList stored;
        for (int i = 1; i <= 25; ++i) stored.append(QStringLiteral("h%1").arg(i));
        QCOMPARE(KgSearchRules::readHistory(stored.join(KgSearchRules::kHistorySeparator)).size(), 20);
        const QString messy = QString(" a ") + KgSearchRules::kHistorySeparator + KgSearchRules::kHistorySeparator + "  " + KgSearchRules::kHistorySeparator + "b";
        QCOMPARE(KgSearchRules::readHistory(messy), (QStringList{"a", "b"}));
        QCOMPARE(KgSearchRules::readHistory({}), QStringList());
    }

    // What a keyword may carry into the search and the stored history.
    void keywordsAreCleaned_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QChar sep = KgSearchRules::kHistorySeparator;
        // A separator left inside would make one keyword come back as two history entries.
        QTest::newRow("the separator") << QString("blue") + sep + "sky" << "bluesky";
        // Just the control characters go; the printable "[2J" after the escape stays.
        QTest::newRow("tab, newline, escape") << QString("a\tb\nc\x1B[2J") << "abc[2J";
        QTest::newRow("only controls") << QString(sep) + "\r\n" << "";
        QTest::newRow("long") << QString(100'000, u'x') << QString(KgSearchRules::kKeywordMax, u'x');
        // The emoji takes two UTF-16 units, so the text is one unit too long. A plain cut at the
        // limit would keep half of the pair; the whole emoji is dropped and the result is one unit
        // shorter than the limit.
        QTest::newRow("cut inside a pair") << QString(KgSearchRules::kKeywordMax - 1, u'x') + QString::fromUtf8("😀")
                                           << QString(KgSearchRules::kKeywordMax - 1, u'x');
    }
    void keywordsAreCleaned() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(KgSearchRules::cleanKeyword(typed), kept);
        // Stored and read back, a keyword is still one entry.
        const QStringList history = KgSearchRules::withKeyword({"older"}, typed);
        const QStringList read = KgSearchRules::readHistory(history.join(KgSearchRules::kHistorySeparator));
        // withKeyword was given the uncleaned text, so it has to clean it itself. When nothing is
        // left of the keyword, the history stays as it was.
        QCOMPARE(read, kept.isEmpty() ? QStringList{"older"} : QStringList({kept, "older"}));
    }

    void errorTexts() {
        QCOMPARE(KgSearchRules::normalizeError("HttpException: 歌曲搜索失败 ", "x"), QStringLiteral("歌曲搜索失败"));
        QCOMPARE(KgSearchRules::normalizeError(" ", "搜索失败，请稍后重试"), QStringLiteral("搜索失败，请稍后重试"));
    }

    // The third of 40 song rows (one without an id) plays the 39 that have one from index 2.
    void listPlayStartsAtTheTappedSong() {
        // Replacing index 10 takes s11 out, and the "more" row at 5 shifts the rows behind it.
        // Neither gives a track, so 41 rows give 39, and s3, in front of both, keeps index 2.
        QList<StreamingRow> rows = songRows(40);
        rows[10] = KgSearchRules::songRow(searchSong({}, "No Id"));
        rows.insert(5, KgSearchRules::moreRow("song", "查看更多歌曲"));
        const KgSearchRules::ListPlay play = KgSearchRules::listPlay(rows, rows.at(2));
        QCOMPARE(play.tracks.size(), 39);
        QCOMPARE(play.startIndex, 2);
        QCOMPARE(play.tracks.at(2).id, QStringLiteral("s3"));
        // Not in the list: the tapped song alone is not added, the list starts at 0.
        QCOMPARE(KgSearchRules::listPlay(rows, KgSearchRules::songRow(searchSong("zz", "Elsewhere"))).startIndex, 0);
        QCOMPARE(KgSearchRules::listPlay({}, rows.at(0)).tracks.size(), 1);
    }

    void keepQueueItem() {
        // The id is trimmed to 42 in both places. An unset cover and a duration of 0 leave their
        // keys out. The metadata is compared as a whole object, so an extra empty field would
        // fail, and its quality is the raw "flac", not 无损.
        KugouPlaylistSongDto s = searchSong(" 42 ", "Name");
        s.albumName = "Album";
        s.qualityLabel = "flac";
        s.duration = 0;
        const QJsonObject item = KgSearchRules::keepQueueItem(KgSearchRules::trackOf(KgSearchRules::songRow(s)));
        QCOMPARE(item.value("id").toString(), QStringLiteral("42"));
        QCOMPARE(item.value("album").toString(), QStringLiteral("Album"));
        QVERIFY(!item.contains("coverArt"));
        QVERIFY(!item.contains("duration"));
        QCOMPARE(item.value("sourceMetadata").toObject(), (QJsonObject{{"songId", "42"}, {"qualityLabel", "flac"}}));
    }
};

// The moc code is included below because the Q_OBJECT class is defined in this source file, not in
// a header.
QTEST_MAIN(TestKugouSearchPageRules)
#include "tst_kugou_search_page_rules.moc"
