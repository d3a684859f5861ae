/*
 * Tests song sheets from two sides: the request a service's actions build from a row, and what a
 * sheet's answer does to the list. The first runs the real NetEase and Apple Music actions through
 * StreamingSongSheetHost::requestFor and compares the fields. The second loads a StreamingRowModel
 * from OnePage, opens sheets through ScriptedActions and reads the favourites back from the model.
 * Its steps build on one another: the favourite set by one answer is what the next must leave
 * alone.
 */
#include "features/apple_music/application/apple_music_recent_song_actions.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include "features/netease_music/application/netease_recent_song_actions.h"
#include "features/netease_music/data/netease_song_actions.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include <QCoroTask>
#include <QtTest>

// A row's song sheet through its service: the request each service builds
// from its own typed row, and the favourite state a sheet reports landing on
// the list's row (found by id), or not at all when the sheet refused.
namespace {
// Stands in for a service without drawing a sheet: set the answer before opening, then read in
// shown the request that the inherited songSheetRequest built.
class ScriptedActions final : public StreamingSongActions {
public:
    Outcome<StreamingSongSheetAnswer> answer = StreamingSongSheetAnswer{};
    QList<StreamingSongSheetRequest> shown;
    QCoro::Task<Outcome<StreamingSongSheetAnswer>> openSongSheet(QPointer<QObject>, StreamingRow row,
                                                                StreamingSongSheetPlace place) override {
        shown.append(songSheetRequest(row, place));
        // Returned as a copy, so the same answer serves later opens until the test replaces it.
        co_return answer;
    }
};

// Two rows with the ids "a" and "b", and no further page, so the model settles at a count of 2.
class OnePage final : public StreamingPageSource {
public:
    int pageSize() const override { return 10; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int, QString) override {
        StreamingPage page;
        page.hasMore = false;
        for (const QString& id : {u"a"_qs, u"b"_qs}) page.rows.append({id, u"Song "_qs + id, u"Lin"_qs, {}, {}, false, {}});
        co_return page;
    }
};

// Each actions object is built on the service above it, and globals in one file are constructed in
// order and destroyed in reverse. They live at this scope because the data rows keep pointers to
// them after the _data function has returned.
NetEaseSongActions neteaseService;
NeteaseRecentSongActions neteaseActions{neteaseService};
AppleMusicSongActions appleService;
AppleMusicRecentSongActions appleActions{appleService};

// The album here, and the artist in one data row, have spaces around them, while the expected
// texts are trimmed: " Sea " must come out as "Sea".
StreamingRow neteaseRow(bool liked, const QString& artist) {
    // As the hub and the search hand their rows over: the album the sheet's record names.
    return {.id = u"42"_qs, .title = u"Blue"_qs, .subtitle = artist, .cover = u"https://img/42.jpg"_qs, .quality = {},
            .favourite = liked, .record = QVariant::fromValue(NetEaseSheetRecord{u" Sea "_qs, false})};
}

// Goes through the service's own rowOf, so the conversion from item to row is tested too. No album
// is set.
StreamingRow appleRow() {
    AppleMusicItem song;
    song.id = u"1440"_qs;
    song.type = u"songs"_qs;
    song.title = u"Night"_qs;
    song.subtitle = u"Ana"_qs;
    song.artworkUrl = u"https://img/1440.jpg"_qs;
    return AppleMusicRecentSongActions::rowOf(song);
}
}  // namespace

// QTest keeps column values by meta-type. The macro has to stand at global scope, outside the
// namespace above.
Q_DECLARE_METATYPE(StreamingRow)
Q_DECLARE_METATYPE(StreamingSongSheetPlace)

class TestStreamingSongSheetHost : public QObject {
    Q_OBJECT
private slots:
    void requestComesFromTheTypedRow_data() {
        // A column takes only values of exactly its declared type, hence the casts to the base
        // pointer in the rows below.
        QTest::addColumn<const StreamingSongActions*>("actions");
        QTest::addColumn<StreamingRow>("row");
        QTest::addColumn<StreamingSongSheetPlace>("place");
        QTest::addColumn<QStringList>("texts");  // song id, title, artist, album, artwork
        QTest::addColumn<QList<bool>>("flags");  // favourite, favourite entry, artist, album, remove
        const QStringList netease{u"42"_qs, u"Blue"_qs, u"Lin"_qs, u"Sea"_qs, u"https://img/42.jpg"_qs};
        QTest::newRow("netease liked") << static_cast<const StreamingSongActions*>(&neteaseActions) << neteaseRow(true, u" Lin "_qs)
                                       << StreamingSongSheetPlace{} << netease << QList<bool>{true, true, true, true, false};
        // An artist of one space is trimmed to nothing, so the artist entry goes while the
        // favourite and album entries stay.
        QTest::newRow("netease without artist")
            << static_cast<const StreamingSongActions*>(&neteaseActions) << neteaseRow(false, u" "_qs) << StreamingSongSheetPlace{}
            << QStringList{u"42"_qs, u"Blue"_qs, QString(), u"Sea"_qs, u"https://img/42.jpg"_qs}
            << QList<bool>{false, true, false, true, false};
        // Turning the favourite entry off hides only the entry: isFavorite still reports true, as
        // the row is liked.
        QTest::newRow("netease list without favourites, with remove")
            << static_cast<const StreamingSongActions*>(&neteaseActions) << neteaseRow(true, u"Lin"_qs)
            << StreamingSongSheetPlace{.offersFavourite = false, .offersRemove = true} << netease
            << QList<bool>{true, false, true, true, true};
        // The album text is empty, yet the album entry is still offered, unlike NetEase's artist
        // entry when its text is empty.
        QTest::newRow("apple music") << static_cast<const StreamingSongActions*>(&appleActions) << appleRow()
                                     << StreamingSongSheetPlace{}
                                     << QStringList{u"1440"_qs, u"Night"_qs, u"Ana"_qs, QString(), u"https://img/1440.jpg"_qs}
                                     << QList<bool>{false, true, true, true, false};
    }
    void requestComesFromTheTypedRow() {
        QFETCH(const StreamingSongActions*, actions);
        QFETCH(StreamingRow, row);
        QFETCH(StreamingSongSheetPlace, place);
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, flags);
        const StreamingSongSheetRequest r = StreamingSongSheetHost::requestFor(*actions, row, place);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{r.songId, r.title, r.artist, r.album, r.artwork}), texts);
        QCOMPARE((QList<bool>{r.isFavorite, r.showFavoriteAction, r.offersArtist, r.offersAlbum, r.offersRemove}), flags);
    }

    // The answer lands on the row with the song's id, wherever the list holds it now; a
    // refused like leaves every row as it was.
    void aReportedFavouriteLandsOnItsRow() {
        StreamingRowModel model;
        model.setSource(std::make_unique<OnePage>());
        model.reload();
        QTRY_COMPARE(model.rowCount(), 2);
        ScriptedActions actions;
        // A copy taken before any answer, so its own favourite stays false however the model's row
        // changes.
        const StreamingRow b = *model.rowAt(1);

        // The refused case runs first, while both rows are still unliked, so a change on either
        // would show.
        actions.answer = Failure{OutcomeKind::Refused, u"No"_qs, 0};
        QVERIFY(!QCoro::waitFor(StreamingSongSheetHost::open(actions, nullptr, b, &model)).ok());
        QVERIFY(!model.rowAt(0)->favourite && !model.rowAt(1)->favourite);

        actions.answer = StreamingSongSheetAnswer{.favourite = true};
        QVERIFY(QCoro::waitFor(StreamingSongSheetHost::open(actions, nullptr, b, &model)).ok());
        QVERIFY(!model.rowAt(0)->favourite);
        QVERIFY(model.rowAt(1)->favourite);
        // The refused open is counted too: its request reached the sheet before the answer came
        // back.
        QCOMPARE(actions.shown.size(), 2);
        QCOMPARE(actions.shown.last().songId, u"b"_qs);

        // A choice without a favourite answer changes nothing.
        actions.answer = StreamingSongSheetAnswer{.chosen = StreamingSongSheetChoice::kArtist};
        // The row passed in still says it is not liked, so the check below also shows that this
        // old copy is not written back over the model's row.
        const auto chosen = QCoro::waitFor(StreamingSongSheetHost::open(actions, nullptr, b, &model));
        QCOMPARE(chosen->chosen, StreamingSongSheetChoice::kArtist);
        QVERIFY(model.rowAt(1)->favourite);
    }
};

QTEST_MAIN(TestStreamingSongSheetHost)
#include "tst_streaming_song_sheet_host.moc"
