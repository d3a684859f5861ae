/*
 * Checks how a reported track is matched against the loaded queue, and how a "#track3" or "#3"
 * suffix on a path is read and removed. The correction rows pass a reported track and a queue
 * through effectiveTrack and compare the title that comes out, which is either that of the
 * matching entry or the reported one. The small builders fill only the fields that matter for the
 * match.
 */
#include "domain/playback/playlist_backed_track_policy.h"
#include <QTest>

using P = PlaylistBackedTrackPolicy;

namespace {
CurrentPlaylistItem queueEntry(const QString& path, qint64 trackId, qint64 durationMs, const QString& title) {
    CurrentPlaylistItem e;
    e.musicPath = path;
    e.trackId = trackId;
    e.duration = durationMs;
    e.title = title;
    // Derived from the title, so a corrected track can be traced to its entry by artist too:
    // "Three" gives "Artist Three".
    e.artist = QStringLiteral("Artist ") + title;
    e.album = QStringLiteral("Album");
    return e;
}

ThirdPartyMusicInfo reported(const QString& path, const QString& title, std::optional<qint64> durationMs = std::nullopt) {
    ThirdPartyMusicInfo i;
    i.songPath = path;
    i.title = title;
    i.durationMs = durationMs;
    i.metadataKeySource = QStringLiteral("com.vessany.vsnplayer");
    return i;
}
}  // namespace

// Test columns are stored by meta type, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ThirdPartyMusicInfo)
Q_DECLARE_METATYPE(QList<CurrentPlaylistItem>)

class TestPlaylistBackedTrackPolicy : public QObject {
    Q_OBJECT
private slots:
    // The title the player shows for a reported local track against the loaded queue.
    void correctsFromTheQueue_data() {
        QTest::addColumn<ThirdPartyMusicInfo>("info");
        QTest::addColumn<QList<CurrentPlaylistItem>>("queue");
        QTest::addColumn<QString>("title");
        const QString cue = QStringLiteral("/mnt/usb/live.cue");
        // Both entries share one path, so only a track number or a duration can choose between
        // them.
        const QList<CurrentPlaylistItem> disc{queueEntry(cue, 2, 200'000, "Two"), queueEntry(cue, 3, 181'500, "Three")};
        QTest::newRow("suffix picks track 3") << reported(cue + "#track3", "live") << disc << "Three";
        QTest::newRow("no queue loaded") << reported(cue + "#track3", "live") << QList<CurrentPlaylistItem>{} << "live";
        // The reported path must be decoded before comparison. No duration is given, so the number
        // 3 makes the choice.
        QTest::newRow("percent-encoded path") << reported("/mnt/usb/my%20live.cue#3", "live")
                                              << QList<CurrentPlaylistItem>{queueEntry("/mnt/usb/my live.cue", 3, 0, "Three"),
                                                                            queueEntry("/mnt/usb/my live.cue", 4, 0, "Four")}
                                              << "Three";
        // The limit is inclusive: 181,500 - 180,500 = 1,000 still matches, while the next row is
        // 1,001 off and keeps the reported title.
        QTest::newRow("duration within 1000 ms") << reported(cue, "live", 180'500) << disc << "Three";
        QTest::newRow("duration 1001 ms off") << reported(cue, "live", 180'499) << disc << "live";
        // Path, track id and duration all agree, which leaves the title as the only difference.
        const QList<CurrentPlaylistItem> twins{queueEntry(cue, 5, 100'000, "A"), queueEntry(cue, 5, 100'000, "B")};
        QTest::newRow("title decides between twins") << reported(cue + "#5", "B", 100'000) << twins << "B";
        const QList<CurrentPlaylistItem> same{queueEntry(cue, 5, 100'000, "A"), queueEntry(cue, 5, 100'000, "A")};
        QTest::newRow("identical twins: nothing") << reported(cue + "#5", "A", 100'000) << same << "A";
        // A matching path alone doesn't correct anything when the entry's track id is 0.
        QTest::newRow("single match without track id")
            << reported("/a/b.flac", "old") << QList<CurrentPlaylistItem>{queueEntry("/a/b.flac", 0, 0, "new")} << "old";
        QTest::newRow("streaming path never corrected")
            << reported("external_com.vessany.kugouhifi:1", "old")
            << QList<CurrentPlaylistItem>{queueEntry("external_com.vessany.kugouhifi:1", 1, 0, "new"),
                                          queueEntry("external_com.vessany.kugouhifi:1", 2, 0, "x")}
            << "old";
        // Suffix and track id 1 agree here, yet the reported title has to stay.
        QTest::newRow("http path never corrected")
            << reported("http://h/a.flac#track1", "old")
            << QList<CurrentPlaylistItem>{queueEntry("http://h/a.flac", 1, 0, "new"), queueEntry("http://h/a.flac", 2, 0, "x")}
            << "old";
    }
    void correctsFromTheQueue() {
        QFETCH(ThirdPartyMusicInfo, info);
        QFETCH(QList<CurrentPlaylistItem>, queue);
        QFETCH(QString, title);
        const auto effective = P::effectiveTrack(info, queue);
        // Leaves the slot on null, so the dereferences below are not reached.
        QVERIFY(effective);
        QCOMPARE(effective->title.value_or(QString()), title);
        if (title != info.title) QCOMPARE(effective->artist.value_or(QString()), QString("Artist ") + title);
    }

    void trackSuffixes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("track");
        QTest::addColumn<QString>("container");
        QTest::newRow("word track") << "/m/a.CUE#track12" << 12 << "/m/a.CUE";
        QTest::newRow("bare number") << "/m/a.iso#4" << 4 << "/m/a.iso";
        // The suffix counts only after a container extension; otherwise the path stays whole, "#4"
        // included.
        QTest::newRow("not a container") << "/m/a.txt#4" << 0 << "/m/a.txt#4";
        QTest::newRow("no suffix") << "/m/a.flac" << 0 << "/m/a.flac";
    }
    void trackSuffixes() {
        QFETCH(QString, path);
        QFETCH(int, track);
        QFETCH(QString, container);
        // 0 stands for "no suffix" in the table.
        QCOMPARE(P::trackSuffix(path).value_or(0), track);
        QCOMPARE(P::stripTrackSuffix(path), container);
    }
};

QTEST_GUILESS_MAIN(TestPlaylistBackedTrackPolicy)
#include "tst_playlist_backed_track_policy.moc"
