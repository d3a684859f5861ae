/*
 * Checks how the play queue is read from replies of several shapes, cleaned of duplicates and
 * turned into library tracks. The reader looks for the list and its counters at the top level and
 * then inside a container map, and derives code and total when they are missing. Entries fill gaps
 * from alternative keys and from each other's fields, such as the path standing in for a title.
 * deduplicate() is a separate step that works on entries already read.
 */
#include "data/models/playback/current_playlist_response.h"
#include "json_fixture.h"
#include "data/models/library/music_model.h"
#include <QTest>

namespace {
// Builds an entry from the two values that vary between the deduplication rows; the rest keeps its
// defaults.
CurrentPlaylistItem entry(const QString& path, qint64 trackId) {
    CurrentPlaylistItem e;
    e.musicPath = path;
    e.trackId = trackId;
    return e;
}
// Reduces a queue to its track numbers in order, so one comparison covers both which entries were
// kept and where they stand.
QList<qint64> tracks(const QList<CurrentPlaylistItem>& items) {
    QList<qint64> out;
    for (const auto& e : items) out.append(e.trackId);
    return out;
}
}  // namespace

class TestCurrentPlaylistResponse : public QObject {
    Q_OBJECT
private slots:
    void readsRealisticQueue() {
        // The second entry uses other key names throughout. songName fills both title and name,
        // and songId serves as the path because the entry has none.
        const auto r = CurrentPlaylistResponse::fromJson(jsonObject(J(
            {"code":200,"message":"ok","data":[
              {"id":7,"name":"So What.flac","title":"So What","artist":"Miles Davis","album":"Kind of Blue",
               "musicPath":"/mnt/usb/so_what.flac","bitDepth":24,"sampleRate":96000,"isCurrentPlaying":1,
               "duration":545000,"format":"flac"},
              {"songName":"Song B","singer":"B","songId":"003abc","packageName":"com.vessany.qqmusic",
               "playlistId":99,"playlistName":"Daily","quality":"HQ","current":false}],
             "total":2,"currentIndex":0,"currentItem":[{"title":"So What","musicPath":"/mnt/usb/so_what.flac"}]})));
        QCOMPARE(r.code, 200);
        QCOMPARE(r.message, QStringLiteral("ok"));
        QCOMPARE(r.data.size(), 2);
        QCOMPARE(r.data[0].isCurrentPlaying, 1);
        QCOMPARE(r.data[1].title, QStringLiteral("Song B"));
        QCOMPARE(r.data[1].name, QStringLiteral("Song B"));
        QCOMPARE(r.data[1].artist, QStringLiteral("B"));
        QCOMPARE(r.data[1].musicPath, QStringLiteral("003abc"));
        QCOMPARE(r.data[1].sourcePlatform, QStringLiteral("com.vessany.qqmusic"));
        QCOMPARE(r.data[1].sourceId, QStringLiteral("99"));
        QCOMPARE(r.data[1].sourceTitle, QStringLiteral("Daily"));
        QCOMPARE(r.data[1].format, QStringLiteral("HQ"));
        QCOMPARE(r.currentIndex, 0);
        // The current item arrives as a list with one entry and is read as that entry.
        QVERIFY(r.currentItem);
        QCOMPARE(r.currentItem->musicPath, QStringLiteral("/mnt/usb/so_what.flac"));
        // Writing the reply and reading it back must lose nothing, including the values filled in
        // from other keys.
        QCOMPARE(CurrentPlaylistResponse::fromJson(r.toJson()), r);
    }

    void searchesContainerMapAfterTopLevel() {
        const auto r = CurrentPlaylistResponse::fromJson(jsonObject(J(
            {"data":{"list":[{"path":"/a"},{"path":"/b"}],"total":120,"currentIndex":4,"current_page":"2"}})));
        QCOMPARE(r.data.size(), 2);
        // A stated total is kept though only two entries came, since the list may be one page of a
        // longer queue.
        QCOMPARE(r.total, 120);
        QCOMPARE(r.currentIndex, 4);
        QCOMPARE(r.currentPage, 2);
        QCOMPARE(r.code, 1);  // derived: entries exist
    }

    void skipsNonMapsAndDerivesCounts() {
        const auto r = CurrentPlaylistResponse::fromJson(jsonObject(J({"items":[{"name":"x"},3,"t"]})));
        QCOMPARE(r.data.size(), 1);
        QCOMPARE(r.code, 1);
        // The derived total counts the entries that were kept, 1, and not the 3 elements of the
        // raw list.
        QCOMPARE(r.total, 1);
        const auto empty = CurrentPlaylistResponse::fromJson(jsonObject(J({"foo":1})));
        QCOMPARE(empty.code, 0);
        QVERIFY(empty.data.isEmpty());
        // An index that was not sent stays empty, so it cannot be mistaken for the first entry,
        // index 0.
        QVERIFY(!empty.currentIndex);
    }

    void readsEntryFallbacks() {
        const auto e = CurrentPlaylistItem::fromJson(jsonObject(J({"path":"/m/live.cue#TRACK3"})));
        QCOMPARE(e.musicPath, QStringLiteral("/m/live.cue#TRACK3"));
        // The "#TRACK3" suffix, matched in either case, supplies the track number and marks the
        // entry as cue. Title and name fall back to the whole path.
        QCOMPARE(e.trackId, 3);
        QCOMPARE(e.isCue, QStringLiteral("1"));
        QCOMPARE(e.title, e.musicPath);
        QCOMPARE(e.name, e.musicPath);
        // A track number that is sent wins over the path suffix, even when it is 0 and given as
        // text.
        QCOMPARE(CurrentPlaylistItem::fromJson(jsonObject(J({"trackId":"0","path":"/m/a.cue#track2"}))).trackId, 0);
        const auto typed = CurrentPlaylistItem::fromJson(
            jsonObject(J({"isFavorite":true,"bitRate":"320.9","sampleRate":"NULL","title":"   ","name":"N"})));
        QCOMPARE(typed.isFavorite, 1);
        // Fractional text is cut, "320.9" to 320. The word NULL counts as no value and gives 0,
        // and a title of blanks gives way to the name.
        QCOMPARE(typed.bitRate, 320);
        QCOMPARE(typed.sampleRate, 0);
        QCOMPARE(typed.title, QStringLiteral("N"));
        QCOMPARE(typed.displayArtist(), QStringLiteral("未知艺术家"));
    }

    void deduplicates_data() {
        QTest::addColumn<QList<CurrentPlaylistItem>>("input");
        QTest::addColumn<QList<qint64>>("keptTracks");
        // Once tracks of a file are present, its whole-file entry (track 0) goes, wherever it
        // stands. Both /x.cue entries and the second track 1 are dropped, which leaves 1 and 2.
        QTest::newRow("whole file replaced by tracks")
            << QList<CurrentPlaylistItem>{entry("/x.cue", 0), entry("/x.cue#track1", 1), entry("/x.cue#track2", 2),
                                          entry("/x.cue#track1", 1), entry("/x.cue", 0)}
            << QList<qint64>{1, 2};
        QTest::newRow("late whole file dropped")
            << QList<CurrentPlaylistItem>{entry("/x.cue#track1", 1), entry("/x.cue", 0)} << QList<qint64>{1};
        // An empty path identifies nothing, so even two equal entries are kept.
        QTest::newRow("empty paths always kept")
            << QList<CurrentPlaylistItem>{entry("", 0), entry("", 0), entry("", 1)} << QList<qint64>{0, 0, 1};
        // The whole-file rule works per file: /y.flac has no tracks listed and keeps its 0, while
        // /x.iso is replaced by its track 1.
        QTest::newRow("other files untouched")
            << QList<CurrentPlaylistItem>{entry("/y.flac", 0), entry("/x.iso", 0), entry("/x.iso#track1", 1)}
            << QList<qint64>{0, 1};
    }
    void deduplicates() {
        QFETCH(QList<CurrentPlaylistItem>, input);
        QFETCH(QList<qint64>, keptTracks);
        CurrentPlaylistResponse r;
        r.data = input;
        // A total that differs from the entry count shows that deduplicating leaves the reported
        // total alone and does not recount.
        r.total = 99;
        const auto d = r.deduplicate();
        QCOMPARE(tracks(d.data), keptTracks);
        QCOMPARE(d.total, 99);
    }

    void convertsToMusicModel() {
        auto e = CurrentPlaylistItem::fromJson(jsonObject(J({"id":5,"name":"N","musicPath":"/a.flac","isCurrentPlaying":1,
                                                             "platformUrl":"u","bitDepth":16})));
        // Reading has already copied the name into the title. It is cleared so that the
        // conversion's own fallback to the name is put to the test.
        e.title.clear();
        const MusicModel m = e.toMusicModel();
        QCOMPARE(m.title, QStringLiteral("N"));
        QCOMPARE(m.path, QStringLiteral("/a.flac"));
        QCOMPARE(m.addPlay, 1);
        QCOMPARE(m.size, 0);
        QCOMPARE(m.isCurrentPlaying, true);
        QCOMPARE(m.bitDepth, 16);
        QCOMPARE(m.platformUrl, QStringLiteral("u"));
        // The queue entry's id 5 is not handed on, so the converted track has no library id.
        QVERIFY(!m.id);
    }

    void defaultValue() {
        const auto d = CurrentPlaylistResponse::defaultValue();
        QCOMPARE(d.code, 0);
        QCOMPARE(d.message, QStringLiteral("No data available"));
        // The default marks index and page with -1, unlike a parsed reply without them, where the
        // index stays empty.
        QCOMPARE(d.currentIndex, -1);
        QCOMPARE(d.currentPage, -1);
        QVERIFY(!d.currentItem);
    }
};

QTEST_GUILESS_MAIN(TestCurrentPlaylistResponse)
#include "tst_current_playlist_response.moc"
