/*
 * Checks how QQ Music items get their identity, how a further page is merged into the shown one,
 * and how the result reaches a row model. Items are made from JSON; a key function picks the
 * identity, and the merges use it to hold the order of the shown list while taking the newer data.
 * The model test then applies such a merge in two steps: replaced positions become row updates,
 * and what is left over comes in as an appended page. Cover tiles and the filters of new releases
 * are checked separately, and no slot leaves state behind for another.
 */
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include "features/qq_music/presentation/qq_music_new_content_filters.h"
#include "features/qq_music/domain/qq_music_row_record.h"
#include "features/qq_music/presentation/qq_music_page_source.h"
#include "features/qq_music/presentation/qq_music_page_views.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QAbstractItemModelTester>
#include <QStringList>
#include <QJsonArray>
#include <QTest>

// How the QQ Music detail and listing pages key and merge their pages, and
// how their rows land in the shown list.
namespace qq_list_rules_test {
// The song id alone decides the detail key of these songs: id 2 gives song:2 whatever the title.
// Two songs with one id and different titles are therefore an older and a newer version of the
// same song.
QqMusicItem qqListSong(const QString& songId, const QString& title, const QString& songMid = {}) {
    return QqMusicItem::fromJson(QJsonObject{{"resourceType", "song"}, {"songId", songId}, {"songMid", songMid},
                                             {"title", title}, {"playable", true}});
}
// Comparing titles shows two things at once: the order of the merged list and which version of a
// repeated song was kept.
QStringList qqListTitles(const QList<QqMusicItem>& items) {
    QStringList out;
    for (const QqMusicItem& i : items) out.append(i.title);
    return out;
}
}  // namespace qq_list_rules_test

using namespace qq_list_rules_test;

class TestQqMusicListRules : public QObject {
    Q_OBJECT

private slots:
    // One item can have different keys on a detail page and in a collection, so a key of one kind
    // must not be looked up among keys of the other.
    void keys_data() {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("detailKey");
        QTest::addColumn<QString>("collectionKey");
        QTest::newRow("song id first") << QJsonObject{{"songId", "7"}, {"songMid", "m"}, {"id", "x"}} << "song:7" << "songId:7";
        QTest::newRow("mid alone") << QJsonObject{{"songMid", "m"}} << "songMid:m" << "songMid:m";
        // The detail key prefers the album id, while the collection key passes over it and takes
        // the plain id.
        QTest::newRow("album before id") << QJsonObject{{"albumId", "3"}, {"id", "x"}, {"resourceType", "album"}}
                                         << "album:3" << "id:x";
        // The three bars are no expected key; they mark a row whose collection key is not
        // compared.
        QTest::newRow("album mid") << QJsonObject{{"albumMid", "am"}, {"title", "T"}} << "albumMid:am" << "|||";
        // Without an id both keys fall back to joined names, and not the same ones: type, title
        // and artist for the detail key; title, artist and album for the collection key. Two songs
        // with equal names and no ids therefore count as one.
        QTest::newRow("nothing but names") << QJsonObject{{"resourceType", "song"}, {"title", "T"}, {"artist", "A"},
                                                          {"album", "B"}}
                                           << "song|T|A" << "T|A|B";
    }
    void keys() {
        QFETCH(QJsonObject, item);
        QFETCH(QString, detailKey);
        QFETCH(QString, collectionKey);
        QqMusicItem i = QqMusicItem::fromJson(item);
        // The reader may take an id from the other keys; the rules read the fields as they stand.
        i.id = item.value("id").toString();
        i.title = item.value("title").toString();
        QCOMPARE(QqMusicListRules::detailItemKey(i), detailKey);
        if (collectionKey != u"|||") QCOMPARE(QqMusicListRules::collectionItemKey(i), collectionKey);
    }

    // A repeated song keeps its first place with the newer data; only new keys count as added.
    void mergeKeepsFirstPlace() {
        const QList<QqMusicItem> shown{qqListSong("1", "a"), qqListSong("2", "b")};
        const QList<QqMusicItem> next{qqListSong("2", "b new"), qqListSong("3", "c"), qqListSong("3", "c twice")};
        // Song 2 is found at index 1 and replaced there. The first song 3 is new and goes to index
        // 2, where its second copy overwrites it. That makes three items, with one added.
        const QqMusicListRules::Merged m = QqMusicListRules::mergeByDetailKey(shown, next);
        QCOMPARE(qqListTitles(m.items), (QStringList{"a", "b new", "c twice"}));
        QCOMPARE(m.added, 1);
        // Only positions that were in the shown list are reported. Index 2 was also overwritten,
        // but by the page that had just added it, and a view has no such row to update yet.
        QCOMPARE(m.replaced, QList<int>{1});
        // A page that merely repeats what is shown adds nothing, and added being 0 tells the
        // caller so.
        QCOMPARE(QqMusicListRules::mergeByDetailKey(shown, shown).added, 0);
    }

    // A next page with an empty title or no counts keeps the shown ones; its paging wins.
    void detailPageMerge() {
        QqMusicContentDetailData shown;
        shown.title = "Album";
        shown.tags = {"pop"};
        shown.listenCount = 9;
        shown.hasMore = true;
        shown.items = {qqListSong("1", "a")};
        // Title, tags and listen count are left at their defaults here, which the merge reads as
        // not sent rather than as values to take over.
        QqMusicContentDetailData next;
        next.page = 1;
        next.hasMore = false;
        next.cursor = "c2";
        next.items = {qqListSong("1", "a again"), qqListSong("2", "b")};
        const QqMusicContentDetailData m = QqMusicListRules::mergeDetailPage(shown, next);
        QCOMPARE(m.title, QString("Album"));
        QCOMPARE(m.tags, QStringList{"pop"});
        QCOMPARE(m.listenCount, std::optional<qint64>(9));
        // The newer page decides on paging even when it takes something away: false replaces true.
        // Keeping the old value would let the list go on asking beyond its end.
        QCOMPARE(m.hasMore, false);
        QCOMPARE(m.cursor, QString("c2"));
        QCOMPARE(qqListTitles(m.items), (QStringList{"a again", "b"}));
    }

    void libraryMergeByIdThenResource() {
        QqMusicSearchPageData shown, next;
        const auto item = [](const QString& id, const QString& resource, const QString& title) {
            return QqMusicItem::fromJson(QJsonObject{{"id", id}, {"resourceId", resource}, {"title", title}});
        };
        // An item without an id is matched by its resource id, so the two with r become one. Items
        // 1 and 2 stay apart although both have an empty resource id: an empty one never counts as
        // a match.
        shown.items = {item("1", "", "one"), item("", "r", "res")};
        next.items = {item("1", "", "one new"), item("", "r", "res new"), item("2", "", "two")};
        next.totalCount = 3;
        const QqMusicSearchPageData m = QqMusicListRules::mergeLibraryPages(shown, next);
        QCOMPARE(qqListTitles(m.items), (QStringList{"one new", "res new", "two"}));
        QCOMPARE(m.totalCount, 3);
    }

    void visibleTags() {
        // Tags are trimmed before they are compared, so the three spellings of rock are one tag.
        // Blank ones drop out, and the first appearance decides the order.
        QCOMPARE(QqMusicListRules::visibleTags({" rock", "rock", "", "  ", "jazz", "rock "}), (QStringList{"rock", "jazz"}));
    }

    // A row of cover tiles hands each tile the lines its section asks for, and its play count
    // only where the section shows one (the rank page).
    void squareTilesCarryTheirLines_data() {
        QTest::addColumn<bool>("metadata");
        QTest::addColumn<bool>("artistAndDescription");
        QTest::addColumn<bool>("description");
        QTest::addColumn<bool>("popularity");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("titleLines");
        // With nothing below it the title may take two lines; in the cases that show a further
        // line it is held to one.
        QTest::newRow("title alone") << false << false << false << false << QStringList() << 2;
        QTest::newRow("zone: the singer") << true << false << false << false << QStringList{"Singer"} << 1;
        QTest::newRow("ai lists: the description on one line") << false << false << true << false
                                                                << QStringList{"one two"} << 1;
        QTest::newRow("new releases: singer, then description") << false << true << false << false
                                                                << QStringList{"Singer", "one two"} << 1;
        QTest::newRow("ranks: description and play count") << false << false << true << true
                                                           << QStringList{"one two"} << 1;
    }
    void squareTilesCarryTheirLines() {
        QFETCH(bool, metadata);
        QFETCH(bool, artistAndDescription);
        QFETCH(bool, description);
        QFETCH(bool, popularity);
        QFETCH(QStringList, lines);
        QFETCH(int, titleLines);
        // The line break in the subtitle and the blanks around the play count are there to be
        // cleaned up: the tile is expected to show "one two" and "1.2万".
        const QqMusicItem album = QqMusicItem::fromJson(
            QJsonObject{{"resourceType", "album"}, {"albumId", "3"}, {"title", "Record"}, {"artist", "Singer"},
                        {"subtitle", "one\ntwo"}, {"popularity", " 1.2万 "}});
        const QqMusicItem bare =
            QqMusicItem::fromJson(QJsonObject{{"resourceType", "album"}, {"albumId", "4"}, {"title", "Bare"}});
        QObject owner;
        const QqMusicListRules::SquareLines asked{.metadata = metadata, .artistAndDescription = artistAndDescription,
                                                  .description = description, .popularity = popularity};
        const QqMusicSection* row =
            QqMusicSection::squares({.id = "rec:x", .title = "X"}, {album, bare}, asked, 1, "zh_CN", &owner);
        QCOMPARE(row->kind(), QString("square"));
        QCOMPARE(row->titleLines(), titleLines);
        QCOMPARE(row->items()->rowCount(), 2);
        // The model hands out its record as a QVariant. Asking for another type would give a
        // default-made record, which would show here as an empty title.
        const auto shown = row->items()->recordAt(0).value<QqMusicRowRecord>();
        QCOMPARE(shown.title, QString("Record"));
        QCOMPARE(shown.lines, lines);
        // The play count has a field of its own and is never one of the lines. When it isn't asked
        // for the field stays empty, although the album carries a count.
        QCOMPARE(shown.popularity, popularity ? QString("1.2万") : QString());
        // A tile with nothing to add shows its title alone; the row is as high as its tallest tile.
        QCOMPARE(row->items()->recordAt(1).value<QqMusicRowRecord>().lines, QStringList());
        const QqMusicSection* bareRow = QqMusicSection::squares({.id = "rec:y"}, {bare}, asked, 1, "zh_CN", &owner);
        // Both rows are asked for the same lines, so a difference in height can only come from
        // what their tiles hold: the first row is higher exactly when Record has a line to show.
        QCOMPARE(row->height() > bareRow->height(), !lines.isEmpty());
    }

    // A fresh first page replaces the rows; a further page changes the repeated rows in place and appends.
    void modelShowsMergedPages() {
        StreamingRowModel model;
        // QAbstractItemModelTester calls fetchMore by itself. With fetches by views turned off,
        // pages come only from the calls to reload and loadMore below, so the counts stay
        // predictable.
        model.setViewFetches(false);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto rows = [](const QList<QqMusicItem>& items) {
            StreamingPage out;
            for (const QqMusicItem& i : items) {
                StreamingRow row = QqMusicRows::songRow(i, true, QStringLiteral("zh_CN"));
                // The row id becomes the detail key, so the model and mergeByDetailKey agree on
                // which songs are the same.
                row.id = QqMusicListRules::detailItemKey(i);
                out.rows.append(row);
            }
            // There must seem to be more, or the later loadMore would have no reason to ask the
            // source again.
            out.hasMore = true;
            return out;
        };
        // The source's callback shares this pointer, so assigning to *next changes what the
        // following request gets without a new source. The answer is handed over ready, which is
        // why the row count can be checked straight after reload.
        auto next = std::make_shared<StreamingPage>(rows({qqListSong("1", "a"), qqListSong("2", "b"), qqListSong("3", "c")}));
        model.setSource(std::make_unique<QqMusicPageSource>(20, [next](int, QString) {
            return QqMusicPageSource::ready(*next);
        }));
        model.reload();
        QCOMPARE(model.rowCount(), 3);
        // Created after the first load, the spy counts only the rows that loadMore inserts.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        const QqMusicListRules::Merged m =
            QqMusicListRules::mergeByDetailKey({qqListSong("1", "a"), qqListSong("2", "b"), qqListSong("3", "c")},
                                               {qqListSong("2", "b new"), qqListSong("4", "d")});
        // Here replaced holds index 1, song 2. Its row is changed in place and so causes no
        // insert.
        for (int at : m.replaced) model.updateRow(at, rows({m.items.at(at)}).rows.first());
        *next = rows(m.items.mid(3));
        // The page now holds only what follows the three shown rows, song 4. One insert takes the
        // model from 3 rows to 4; handing over the whole merged list would offer the shown songs
        // again.
        model.loadMore();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.data(model.index(1), StreamingRowModel::TitleRole).toString(), QString("b new"));
        QCOMPARE(model.recordAt(3).value<QqMusicRowRecord>().key, QString("song:4"));
        // A shorter fresh page leaves no rows of the old one behind.
        *next = rows({qqListSong("9", "z")});
        model.reload();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0), StreamingRowModel::TitleRole).toString(), QString("z"));
    }
    // A filter's answer is kept under the filter it names (else the one asked), and selects that
    // filter only while nothing, or the asked one, is shown: a late answer never pulls the user off another.
    void aFilterAnswerSelectsOnlyWhileItsFilterIsShown_data() {
        // Shown is the filter on screen when the answer arrives, asked the one the request was
        // for, and named the one the answer claims. keptAs is the key it is stored under,
        // shownAfter the filter on screen afterwards.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("keptAs");
        QTest::addColumn<QString>("shownAfter");
        // With nothing shown and nothing asked the choice is the player's: its filter 1 becomes
        // both the key and the selection.
        QTest::newRow("the first answer names the player's own") << "" << "" << "1" << "1" << "1";
        QTest::newRow("the chosen filter's own") << "2" << "2" << "2" << "2" << "2";
        // The request was for 2, but 3 is on screen by now. The answer is stored as 2 for later
        // and 3 stays.
        QTest::newRow("late: another filter chosen meanwhile") << "3" << "2" << "2" << "2" << "3";
        // A name of blanks counts as no name, so the asked filter serves as the key.
        QTest::newRow("naming none: kept as asked") << "2" << "2" << " " << "2" << "2";
        // The shown filter is still the asked one, so the selection follows the player from 5 to
        // 1, and the answer is stored under 1, not 5.
        QTest::newRow("the player names another for the asked") << "5" << "5" << "1" << "1" << "1";
        // Without a key there is nowhere to store the answer; the empty keptAs says so.
        QTest::newRow("nothing asked or named: not kept") << "" << "" << "" << "" << "";
    }
    void aFilterAnswerSelectsOnlyWhileItsFilterIsShown() {
        QFETCH(QString, shown);
        QFETCH(QString, asked);
        QFETCH(QString, named);
        QFETCH(QString, keptAs);
        QFETCH(QString, shownAfter);
        const QqMusicNewContentFilters::FilterAnswer answer = QqMusicNewContentFilters::filterAnswer(shown, asked, named);
        QCOMPARE(answer.keptAs, keptAs);
        QCOMPARE(answer.shown, shownAfter);
    }
};

QTEST_MAIN(TestQqMusicListRules)
#include "tst_qq_music_list_rules.moc"
