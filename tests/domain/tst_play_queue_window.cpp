/*
 * Tests the play queue as it is loaded page by page: merging pages without duplicates, reading a
 * reply into a page, finding the entry that plays now, and routing a tapped entry to its app. A
 * window needs its playback hooks set before entries go in, since the services' rules tell
 * streaming songs apart. The first page goes in with replace, later ones with append or prepend.
 * Pages hold 500 entries, and the page start is what turns positions in the window into positions
 * in the whole queue.
 */
#include "domain/playback/play_queue_window.h"
#include "app_playback_hooks.h"
#include <QTest>

namespace {
// The app's four services, which tell their queue entries apart.
const StreamingPlaybackHookSet& queueHooks() {
    // Built on first use and kept until the program ends, so the returned reference stays valid
    // for each window that receives it.
    static const AppPlaybackHooks hooks;
    return hooks.set;
}

// Zero stands for no track number, id or duration. The title is derived from the last part of the
// path, giving "b.flac" for "/m/b.flac" and "d.cue #2" for track 2 of a CUE sheet; some title rows
// below rely on this.
CurrentPlaylistItem entry(const QString& path, qint64 trackId = 0, qint64 id = 0, qint64 duration = 0) {
    CurrentPlaylistItem e;
    e.musicPath = path;
    e.trackId = trackId;
    e.id = id;
    e.duration = duration;
    e.title = path.section(u'/', -1) + (trackId ? QStringLiteral(" #%1").arg(trackId) : QString());
    return e;
}

// Writes each entry as path and track number, such as "/m/disc.cue|2", so that order, path and
// track are compared together.
QStringList keys(const PlayQueueWindow& w) {
    QStringList out;
    for (const auto& e : w.items()) out << e.musicPath + u'|' + QString::number(e.trackId);
    return out;
}

// An empty title leaves the one that entry() derived from the path, so an entry built here still
// has a title unless its path gives none.
CurrentPlaylistItem streaming(const QString& path, const QString& platform, const QString& title = {}) {
    CurrentPlaylistItem e = entry(path);
    e.sourcePlatform = platform;
    if (!title.isEmpty()) e.title = title;
    return e;
}

// Count is the number of entries in this reply, total the length of the whole queue. Paths and ids
// both count up from firstId: reply(10, 1200, 1001) holds /m/1001.flac to /m/1010.flac.
CurrentPlaylistResponse reply(int count, int total, int firstId = 1) {
    CurrentPlaylistResponse r;
    // A page is read only from a successful reply, and the failure test below changes just this
    // code.
    r.code = 200;
    r.total = total;
    for (int i = 0; i < count; ++i) r.data << entry(QStringLiteral("/m/%1.flac").arg(firstId + i), 0, firstId + i);
    return r;
}
}  // namespace

class TestPlayQueueWindow : public QObject {
    Q_OBJECT
private slots:
    // Pages merged one after another: CUE tracks replace their file's whole-file
    // entry, repeats go, entries without a path always stay.
    void mergesPagesWithoutDuplicates_data() {
        QTest::addColumn<QList<QList<CurrentPlaylistItem>>>("pages");
        QTest::addColumn<QStringList>("expected");
        // The whole-file entry for disc.cue goes once the next page brings its tracks 1 and 2;
        // otherwise the disc would be listed twice.
        QTest::newRow("whole file, then its tracks on a later page")
            << QList<QList<CurrentPlaylistItem>>{{entry("/m/a.flac"), entry("/m/disc.cue")},
                                                 {entry("/m/disc.cue", 1), entry("/m/disc.cue", 2)}}
            << QStringList{"/m/a.flac|0", "/m/disc.cue|1", "/m/disc.cue|2"};
        // The rule also holds in the other order: with tracks present, a later whole-file entry is
        // dropped, as is the second track 2.
        QTest::newRow("a track and the whole file again are dropped")
            << QList<QList<CurrentPlaylistItem>>{{entry("/m/disc.cue", 1), entry("/m/disc.cue", 2)},
                                                 {entry("/m/disc.cue", 2), entry("/m/disc.cue")}}
            << QStringList{"/m/disc.cue|1", "/m/disc.cue|2"};
        // The suffix is ignored when files are compared, so the track replaces the whole disc, yet
        // the surviving entry keeps its path as it was received.
        QTest::newRow("a track suffix names the same file")
            << QList<QList<CurrentPlaylistItem>>{{entry("/m/disc.iso")}, {entry("/m/disc.iso#track3", 3)}}
            << QStringList{"/m/disc.iso#track3|3"};
        // An empty path identifies nothing, so such entries cannot be told to be repeats and none
        // may be dropped.
        QTest::newRow("entries without a path stay")
            << QList<QList<CurrentPlaylistItem>>{{entry(""), entry("")}, {entry("")}}
            << QStringList{"|0", "|0", "|0"};
        QTest::newRow("a repeated whole file")
            << QList<QList<CurrentPlaylistItem>>{{entry("/m/a.flac")}, {entry("/m/a.flac"), entry("/m/b.flac")}}
            << QStringList{"/m/a.flac|0", "/m/b.flac|0"};
    }
    void mergesPagesWithoutDuplicates() {
        QFETCH(QList<QList<CurrentPlaylistItem>>, pages);
        QFETCH(QStringList, expected);
        PlayQueueWindow window;
        // Set before the first page, because merging already has to decide which entries are the
        // same.
        window.setPlaybackHooks(queueHooks());
        // The first page resets the window at queue position 0, and the loop appends the others in
        // order, as scrolling down would.
        window.replace(pages.first(), 0);
        for (int i = 1; i < pages.size(); ++i) window.append(pages.at(i));
        QCOMPARE(keys(window), expected);
    }

    // A page put in front keeps the entries after it and numbers from its start.
    void prependsAPreviousPage() {
        PlayQueueWindow window;
        window.setPlaybackHooks(queueHooks());
        // These two entries sit at positions 500 and 501 of the queue, so the first label is 500 +
        // 0 + 1 = 501.
        window.replace({entry("/m/3.flac"), entry("/m/4.flac")}, 500);
        QCOMPARE(window.indexLabel(0), QString("501"));
        // The page in front also contains /m/3.flac, which must end up in the window once. The
        // window's start moves to 0 and the labels shift with it.
        window.prepend({entry("/m/1.flac"), entry("/m/3.flac")}, 0);
        QCOMPARE(keys(window), (QStringList{"/m/1.flac|0", "/m/3.flac|0", "/m/4.flac|0"}));
        QCOMPARE(window.indexLabel(0), QString("01"));
        // Labels come from the page start and the index alone, so they can be asked for beyond the
        // three entries held. They are padded to two digits: 9 gives "09" and 100 stays as it is.
        QCOMPARE(window.indexLabel(8), QString("09"));
        QCOMPARE(window.indexLabel(99), QString("100"));
        // The key is computed from the entry's content, so an entry built afresh finds the one in
        // the window.
        QVERIFY(window.removeKey(PlayQueueWindow::stableKey(queueHooks(), entry("/m/3.flac"))));
        QCOMPARE(keys(window), (QStringList{"/m/1.flac|0", "/m/4.flac|0"}));
    }

    // More pages follow when the page's start plus its entries falls short of the total. Page 2
    // with 500 entries ends at 1000 + 500 = 1500, below 2000; page 1 with a single entry ends at
    // 501 of 501.
    void readsAPage_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("exactly one full page") << 500 << 500 << 0 << false;
        QTest::newRow("one more after a full page") << 500 << 501 << 0 << true;
        QTest::newRow("a short last page") << 1 << 501 << 1 << false;
        QTest::newRow("a full middle page") << 500 << 2000 << 2 << true;
    }
    void readsAPage() {
        QFETCH(int, count);
        QFETCH(int, total);
        QFETCH(int, page);
        QFETCH(bool, hasMore);
        const auto result = PlayQueuePage::fromReply(reply(count, total), page);
        QVERIFY(result);
        QCOMPARE(result->hasMore, hasMore);
        // Pages count from zero, so page 2 starts at position 1000.
        QCOMPARE(result->pageStart, page * 500);
    }

    // De-duplication that shortens a full page does not end the paging.
    void aShortenedFullPageStillHasMore() {
        // The two extra entries repeat the paths of the first two under new ids, so 500 entries
        // arrive and 498 remain. Judging by the 498 would make a full page look like the last one.
        CurrentPlaylistResponse r = reply(498, 1200);
        r.data << entry("/m/1.flac", 0, 9001) << entry("/m/2.flac", 0, 9002);
        const auto result = PlayQueuePage::fromReply(r, 0);
        QVERIFY(result);
        QCOMPARE(result->items.size(), 498);
        QVERIFY(result->hasMore);
    }

    void aFailedReplyIsNoPage() {
        // Three entries out of three would make a valid page, so only the changed code can cause
        // the refusal.
        CurrentPlaylistResponse r = reply(3, 3);
        r.code = 0;
        QVERIFY(!PlayQueuePage::fromReply(r, 0));
    }

    // No current index from the device: the flagged entry gives it, with its page.
    void findsTheFlaggedEntry() {
        // The entries stand at positions 1000 to 1009 of the queue when read as page 2.
        CurrentPlaylistResponse r = reply(10, 1200, 1001);
        // Only the flag marks the playing entry. Its place in the page, 7, gives the queue
        // position 2 * 500 + 7 = 1007.
        r.data[7].isCurrentPlaying = 1;
        const auto result = PlayQueuePage::fromReply(r, 2);
        // Both levels are checked before use: the page may be missing, and a page need not contain
        // the current entry.
        QVERIFY(result && result->currentItem);
        QCOMPARE(result->currentIndex, 1007);
        QCOMPARE(result->currentPage, 2);
        // The focus index counts within the page, unlike currentIndex, which counts within the
        // whole queue.
        QCOMPARE(result->focusIndex(queueHooks()), 7);
        // The current entry is on the page just read, so there is nowhere to go, which is
        // expressed as -1.
        QCOMPARE(result->redirectPage(queueHooks()), -1);
        // The device says the entry moved to page 4: fetch that one instead.
        CurrentPlaylistResponse moved = reply(10, 3000, 1);
        // Position 2100 lies on page 2100 / 500 = 4, while the reply was read as page 3, which
        // covers 1500 to 1999.
        moved.currentIndex = 2100;
        const auto other = PlayQueuePage::fromReply(moved, 3);
        QCOMPARE(other->currentPage, 4);
        QCOMPARE(other->redirectPage(queueHooks()), 4);
    }

    // Which entry plays now, by path, track number, duration and title.
    void matchesTheCurrentEntry_data() {
        QTest::addColumn<QList<CurrentPlaylistItem>>("items");
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("trackId");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("expected");
        QTest::newRow("same file") << QList<CurrentPlaylistItem>{entry("/m/a.flac"), entry("/m/b.flac")} << "/m/b.flac"
                                   << qint64(0) << qint64(0) << "" << 1;
        // The playing path arrives percent-encoded and has to be decoded before it equals the
        // entry's.
        QTest::newRow("encoded path") << QList<CurrentPlaylistItem>{entry("/m/a b.flac")} << "/m/a%20b.flac" << qint64(0)
                                      << qint64(0) << "" << 0;
        QTest::newRow("CUE track by number")
            << QList<CurrentPlaylistItem>{entry("/m/d.cue", 1), entry("/m/d.cue", 2)} << "/m/d.cue" << qint64(2)
            << qint64(0) << "" << 1;
        // No track id is given, so the 3 comes from the suffix of the playing path and selects the
        // second entry.
        QTest::newRow("track suffix of the current path")
            << QList<CurrentPlaylistItem>{entry("/m/d.cue", 1), entry("/m/d.cue", 3)} << "/m/d.cue#track3" << qint64(0)
            << qint64(0) << "" << 1;
        // 200500 ms is 500 ms from the first track and 300 ms from the second. Both are within a
        // second, and the nearer one is not chosen, because a wrong highlight is worse than none.
        QTest::newRow("two tracks within a second: no answer")
            << QList<CurrentPlaylistItem>{entry("/m/b.cue", 1, 0, 200'000), entry("/m/b.cue", 2, 0, 200'800)} << "/m/b.cue"
            << qint64(0) << qint64(200'500) << "" << -1;
        // The second track is 2500 ms away, which leaves the first as the only candidate.
        QTest::newRow("one track within a second")
            << QList<CurrentPlaylistItem>{entry("/m/b.cue", 1, 0, 200'000), entry("/m/b.cue", 2, 0, 203'000)} << "/m/b.cue"
            << qint64(0) << qint64(200'500) << "" << 0;
        // The duration is equal to the millisecond and still does not count: with a single track
        // listed, there are no others to rule out.
        QTest::newRow("a single CUE track never by duration")
            << QList<CurrentPlaylistItem>{entry("/m/b.cue", 1, 0, 200'000)} << "/m/b.cue" << qint64(0) << qint64(200'000) << ""
            << -1;
        // The title "b.flac" is the one that entry() derived from the second path.
        QTest::newRow("no path: the title") << QList<CurrentPlaylistItem>{entry("/m/a.flac"), entry("/m/b.flac")} << ""
                                            << qint64(0) << qint64(0) << "b.flac" << 1;
    }
    void matchesTheCurrentEntry() {
        QFETCH(QList<CurrentPlaylistItem>, items);
        QFETCH(QString, path);
        QFETCH(qint64, trackId);
        QFETCH(qint64, duration);
        QFETCH(QString, title);
        QFETCH(int, expected);
        PlayQueueWindow window;
        window.setPlaybackHooks(queueHooks());
        window.replace(items, 0);
        MusicModel local;
        local.path = path;
        // Zero in the table means that the device reported nothing, so the optional field stays
        // unset instead of holding 0. The next two lines do the same for duration and title.
        if (trackId) local.trackId = trackId;
        if (duration) local.duration = duration;
        if (!title.isEmpty()) local.title = title;
        // The first member is the third-party track, the second the local one; here only the local
        // one is known.
        QCOMPARE(window.currentIndex({std::nullopt, local}), expected);
    }

    // A streaming app track against entries that spell its song differently:
    // the service's song id decides, not the path, and another service's
    // entry never matches by title.
    void matchesAStreamingEntryBySongId_data() {
        QTest::addColumn<QList<CurrentPlaylistItem>>("items");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("songPath");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("expected");
        const QString netease = "com.vessany.vsncloudmusic", kugou = "com.vessany.kugouhifi",
                      apple = "com.vessany.vsnapplemusic";
        // The id 456 is read from the query on one side and from behind the colon on the other.
        QTest::newRow("NetEase: id in a URL query")
            << QList<CurrentPlaylistItem>{streaming("https://music.example/song?id=123", netease),
                                          streaming("https://music.example/song?id=456", netease)}
            << netease << "external_com.vessany.vsncloudmusic:456" << "" << 1;
        // The "#track=1" is cut before ids are compared. Ids must be equal as a whole, so 45 does
        // not match although 456 begins with it.
        QTest::newRow("NetEase: track suffix after the id")
            << QList<CurrentPlaylistItem>{streaming("external_com.vessany.vsncloudmusic:45", ""),
                                          streaming("external_com.vessany.vsncloudmusic:456#track=1", "")}
            << netease << "external_com.vessany.vsncloudmusic:456" << "" << 1;
        // The query "?x=1" is not part of the id, so the song path yields 123 and meets the album
        // address whose "i" is 123.
        QTest::newRow("Apple Music: song path against a query id")
            << QList<CurrentPlaylistItem>{streaming("https://music.example/album?i=999", apple),
                                          streaming("https://music.example/album?i=123", apple)}
            << apple << "applemusic:song:123?x=1" << "" << 1;
        // The first entry has the playing title but the id 111. The id kg789 decides for the
        // second, although its title differs.
        QTest::newRow("Rodaz: kg id, same title elsewhere")
            << QList<CurrentPlaylistItem>{streaming("kugouhifi://song?songId=111", kugou, "Song"),
                                          streaming("kugouhifi://song?songId=kg789", kugou, "Other")}
            << kugou << "external_com.vessany.kugouhifi:kg789" << "Song" << 1;
        QTest::newRow("same service, another id: none")
            << QList<CurrentPlaylistItem>{streaming("external_com.vessany.vsncloudmusic:7", netease)} << netease
            << "external_com.vessany.vsncloudmusic:8" << "" << -1;
        // With no song path there is no id to compare, so the title may decide, limited to entries
        // of the playing service.
        QTest::newRow("no song path: the title within the service")
            << QList<CurrentPlaylistItem>{entry("/m/Song.flac"), streaming("kugouhifi://song?songId=5", kugou, "Song")}
            << kugou << "" << "Song" << 1;
        // The titles are equal, both "Song.flac", so only the missing tie to the service can
        // prevent the match.
        QTest::newRow("a local file never by the service track's title")
            << QList<CurrentPlaylistItem>{entry("/m/Song.flac")} << kugou << "" << "Song.flac" << -1;
    }
    void matchesAStreamingEntryBySongId() {
        QFETCH(QList<CurrentPlaylistItem>, items);
        QFETCH(QString, package);
        QFETCH(QString, songPath);
        QFETCH(QString, title);
        QFETCH(int, expected);
        PlayQueueWindow window;
        window.setPlaybackHooks(queueHooks());
        window.replace(items, 0);
        ThirdPartyMusicInfo app;
        // Both source fields name the same service, as a consistent report from the device would.
        app.metadataKeySource = package;
        app.source = package;
        if (!songPath.isEmpty()) app.songPath = songPath;
        if (!title.isEmpty()) app.title = title;
        QCOMPARE(window.currentIndex({app, std::nullopt}), expected);
    }

    // A tapped entry goes to its app's own control, also when it names no app
    // but carries a song id of the app playing now; anything else goes out as
    // the plain play command with its path, its song id or its URL.
    void routesATappedEntry_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QString>("player");
        QTest::addColumn<QString>("sent");
        const QString netease = "com.vessany.vsncloudmusic", kugou = "com.vessany.kugouhifi",
                      apple = "com.vessany.vsnapplemusic", qq = "com.vessany.qqmusic";
        // A playing service does not claim a plain file path, so the player stays empty and the
        // path is sent as it is.
        QTest::newRow("a local file") << "/m/a.flac" << "" << "" << kugou << "" << "/m/a.flac";
        QTest::newRow("its own app") << "kugouhifi://song?songId=5" << "" << "" << "" << kugou
                                     << "kugouhifi://song?songId=5";
        // The bare id names no app by itself. It goes to the service's control only because that
        // service is playing; the next row has the same id with nothing playing and falls back to
        // the plain command.
        QTest::newRow("Rodaz id, Rodaz playing") << "kg77" << "" << "" << kugou << kugou << "kg77";
        QTest::newRow("Rodaz id, nothing playing") << "kg77" << "" << "" << "" << "" << "kg77";
        QTest::newRow("NetEase id, NetEase playing") << "" << "https://music.example/song?id=9" << "" << netease
                                                     << netease << "https://music.example/song?id=9";
        // Apple Music is playing but does not recognise this address as one of its songs, so the
        // entry is not handed to it.
        QTest::newRow("NetEase id, Apple playing") << "" << "https://music.example/song?id=abc" << "" << apple << ""
                                                   << "https://music.example/song?id=abc";
        QTest::newRow("an Apple song path") << "AppleMusic:song:123" << "" << "" << "" << apple
                                            << "AppleMusic:song:123";
        // The platform names the service, yet no player of its own is returned. The plain command
        // gets the song identity with the "external_com.vessany.qqmusic:" prefix removed.
        QTest::newRow("QQ Music: no path, its song id") << ""
                                                        << "external_com.vessany.qqmusic:qqmusic:song:mid:003a" << qq
                                                        << "" << "" << "qqmusic:song:mid:003a";
        // With neither path nor service the address itself is sent, trimmed of its blanks.
        QTest::newRow("no path, no app: the URL") << "" << " https://radio.example/live " << "" << "" << ""
                                                  << "https://radio.example/live";
    }
    void routesATappedEntry() {
        QFETCH(QString, path);
        QFETCH(QString, url);
        QFETCH(QString, platform);
        QFETCH(QString, playing);
        QFETCH(QString, player);
        QFETCH(QString, sent);
        CurrentPlaylistItem item = streaming(path, platform);
        item.platformURL = url;
        // Stays unset when the row names no playing app, which differs from an app with empty
        // fields.
        std::optional<ThirdPartyMusicInfo> app;
        if (!playing.isEmpty()) {
            app.emplace();
            app->source = playing;
            app->metadataKeySource = playing;
        }
        // Player and path are asked for separately: the player says which control takes the entry,
        // the path what is sent to it.
        QCOMPARE(PlayQueueWindow::entryPlayer(queueHooks(), item, app), player);
        QCOMPARE(PlayQueueWindow::playbackPath(queueHooks(), item), sent);
    }

    // Which service a tapped entry belongs to (what the plain play names as its source): the one
    // its own values name, else the playing service when the entry carries one of its song ids,
    // whatever the entry's platform field says; never a service that is not playing.
    void namesTheServiceOfAnEntry_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("playing");
        QTest::addColumn<QString>("service");
        const QString local = "com.vessany.vsnplayer", qq = "com.vessany.qqmusic", kugou = "com.vessany.kugouhifi",
                      apple = "com.vessany.vsnapplemusic";
        // The mid alone is ambiguous, so the playing service is asked and claims it, despite the
        // platform naming the local player. Two rows further on, the same mid with nothing playing
        // belongs to nobody.
        QTest::newRow("QQ mid, QQ playing, local platform") << "003aQq" << local << qq << qq;
        QTest::newRow("QQ identity, local platform") << "qqmusic:song:mid:003a" << local << "" << qq;
        QTest::newRow("QQ mid, nothing playing") << "003aQq" << local << "" << "";
        // A bare number is claimed by the playing service's own idea of a song id.
        QTest::newRow("a bare id, Apple playing: Apple's own rule") << "1440857781" << local << apple << apple;
        // A path that spells out its service outranks the playing one.
        QTest::newRow("a QQ identity path, Apple playing") << "qqmusic:song:mid:003a" << local << apple << qq;
        // Playing QQ Music must not turn a file path into one of its songs.
        QTest::newRow("a local file, QQ playing") << "/m/a.flac" << local << qq << "";
        QTest::newRow("a local file, nothing playing") << "/m/a.flac" << "" << "" << "";
        // The platform names a service here, which outranks the one that is playing.
        QTest::newRow("named by its platform") << "kg7" << kugou << qq << kugou;
        QTest::newRow("Apple path, QQ playing") << "applemusic:song:12" << local << qq << apple;
    }
    void namesTheServiceOfAnEntry() {
        QFETCH(QString, path);
        QFETCH(QString, platform);
        QFETCH(QString, playing);
        QFETCH(QString, service);
        std::optional<ThirdPartyMusicInfo> app;
        if (!playing.isEmpty()) {
            app.emplace();
            app->source = playing;
            app->metadataKeySource = playing;
            // The playing song path has the QQ Music form in each row with a playing app, even
            // where that app is Apple Music. The expected answers there follow the source fields.
            app->songPath = QStringLiteral("qqmusic:song:mid:playing");
        }
        QCOMPARE(PlayQueueWindow::entryService(queueHooks(), streaming(path, platform), app), service);
    }

    // Nothing names the track: the device's own flag decides.
    void fallsBackToTheDevicesFlag() {
        // Neither a third-party track nor any field of the local one is set, so path, title and
        // duration give no match. The flag on the second entry is the only evidence and yields
        // index 1.
        PlayQueueWindow window;
        window.setPlaybackHooks(queueHooks());
        auto a = entry("/m/a.flac"), b = entry("/m/b.flac");
        b.isCurrentPlaying = 1;
        window.replace({a, b}, 0);
        QCOMPARE(window.currentIndex({std::nullopt, MusicModel{}}), 1);
    }
};

// Runs without an application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestPlayQueueWindow)
#include "tst_play_queue_window.moc"
