// Opt-in benchmark (VSN_BENCH=1): the music library page in the real QML over
// a loopback player, a large library against a small one in the same run.
// Prints figures only; skipped in the ordinary suite, so no timing is asserted.
#include "platform/memory_release.h"
#include "bench_probes.h"
#include "connected_shell_stage.h"
#include "fake_album_library.h"
#include "fake_device_routes.h"
#include "fake_letter_artists.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "fake_scan_music_list.h"
#include "fake_scan_sources.h"
#include "presentation/screens/library/library_category_tab_controller.h"
#include "presentation/screens/library/songs_tab_controller.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QElapsedTimer>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <malloc.h>
#include <unistd.h>

using namespace BenchProbes;

namespace {
// What malloc has handed out and not had back (small blocks and its own mmaps), in KiB.
qint64 heapInUseKib() {
    const struct mallinfo2 m = mallinfo2();
    return qint64((m.uordblks + m.hblkhd) / 1024);
}

// Resident KiB by mapping: the file's name, "[heap]", "[anon]" for unnamed memory.
QMap<QString, qint64> residentByMapping() {
    QMap<QString, qint64> rss;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return rss;
    static const QRegularExpression header(QStringLiteral(R"(^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$)"));
    QString name;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (const QRegularExpressionMatch m = header.match(QString::fromUtf8(line)); m.hasMatch()) {
            const QString path = m.captured(1).trimmed();
            name = path.isEmpty() ? QStringLiteral("[anon]") : path.mid(path.lastIndexOf(u'/') + 1);
        } else if (line.startsWith("Rss:")) {
            rss[name] += line.mid(4).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return rss;
}

// Covers as a player serves them: photo-like JPEGs (fields of colour under grain, quality 85)
// of `side` pixels, a few to share among the albums.
QList<QByteArray> photoLikeCovers(int count, int side) {
    QList<QByteArray> covers;
    for (int i = 0; i < count; ++i) {
        QRandomGenerator random(118u + unsigned(i));
        QImage image(side, side, QImage::Format_RGB32);
        const int r0 = random.bounded(256), g0 = random.bounded(256), b0 = random.bounded(256);
        for (int y = 0; y < side; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < side; ++x) {
                const double wave = std::sin(x * 0.021 + i) * std::cos(y * 0.017 - i) * 60.0;
                const auto grain = [&] { return random.bounded(-14, 15); };
                line[x] = qRgb(std::clamp(int(r0 + wave) + grain(), 0, 255), std::clamp(int(g0 - wave) + grain(), 0, 255),
                               std::clamp(int(b0 + wave / 2) + grain(), 0, 255));
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        covers << bytes;
    }
    return covers;
}

// The mappings that grew or shrank by 100 KiB or more, largest first.
void reportMappingGrowth(const QMap<QString, qint64>& before, const QMap<QString, qint64>& after) {
    QList<std::pair<qint64, QString>> changes;
    QSet<QString> names(before.keyBegin(), before.keyEnd());
    names.unite(QSet<QString>(after.keyBegin(), after.keyEnd()));
    for (const QString& name : std::as_const(names))
        if (const qint64 d = after.value(name) - before.value(name); std::abs(d) >= 100) changes.append({d, name});
    std::sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return std::abs(a.first) > std::abs(b.first); });
    QStringList parts;
    for (const auto& [d, name] : changes) parts << QStringLiteral("%1 %2 MiB").arg(name).arg(d / 1024.0, 0, 'f', 1);
    BenchProbes::report(QStringLiteral("by mapping: ") + parts.join(QStringLiteral(", ")));
}
}  // namespace


class TestScreenLibraryBenchmark : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        // Different seeds, so a row shows which library it came from.
        std::map<int, FakeMusicLibrary> libraries;
        const FakeMusicLibrary* library = nullptr;
        std::unique_ptr<FakeAlbumLibrary> albums;
        FakeScanSources sources;
        FakeScanMusicList folderSongs;
        int artistsPerLetter = 100;
        QElapsedTimer firstPageSent;
        QString firstPageTitle;
        // Pages asked while the previous one was not yet in the list.
        int overlapping = 0;

        ~Stage() { player.stop(); }
        QList<QByteArray> covers;
        bool start() {
            libraries.try_emplace(1'000, 1'000, 11u);
            libraries.try_emplace(2'000, 2'000, 17u);
            libraries.try_emplace(100'000, 100'000, 13u);
            library = &libraries.at(1'000);
            if (!serveHandshake("SN-BENCH", R"({"httpMusicCategoryPagingV1":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library->install(player);
            albums = std::make_unique<FakeAlbumLibrary>(*library);
            albums->install(player);
            sources.install(player);
            folderSongs.folders.insert("/mnt/usb/Music", {100'000, {}});
            folderSongs.install(player);
            player.setRouteHandler("GET", "/music/library_overview", [this](const RecordedRequest& r) {
                return FakeReply::json(library->overviewReply(qMax(1, r.queryValue("limit").toInt())));
            });
            player.setRouteHandler("GET", "/music/music_list", [this](const RecordedRequest& r) {
                const QByteArray body = library->musicListReply(r);
                const int page = r.queryValue("page").toInt();
                if (page == 0) {
                    firstPageTitle = QJsonDocument::fromJson(body)["data"][0]["title"].toString();
                    firstPageSent.start();
                } else if (QQuickItem* list = item("songs-list"); list && list->property("count").toInt() < page * 200) {
                    ++overlapping;
                }
                return FakeReply::json(body);
            });
            player.setRouteHandler("GET", "/music/artistsagg", [this](const RecordedRequest& r) {
                return FakeReply::json(FakeLetterArtists::reply(r, artistsPerLetter, 6));
            });
            return showAndConnect() && resizeTo(QSize(1180, 820));
        }
        // The fake player's own orders of the songs made before any reading: they are the player's
        // memory, which a real player keeps on its own side.
        void prepareSongOrders() const {
            for (const char* sort : {"", "NAME_ASC"}) {
                RecordedRequest r;
                r.query.setQuery(QStringLiteral("page=0&pageSize=1&sortType=") + QLatin1String(sort));
                (void)library->musicListReply(r);
            }
        }
        // Every album with its cover, as on a user's player: photo-like 440 px JPEGs, 36 KB on average.
        void serveCovers() {
            covers = photoLikeCovers(8, 440);
            player.setRouteHandler("GET", "/music/cover", [this](const RecordedRequest& r) {
                FakeReply reply = FakeReply::json(covers.value(int(qHash(r.queryValue("path")) % covers.size())));
                reply.contentType = "image/jpeg";
                return reply;
            });
        }
        void use(int songs) {
            library = &libraries.at(songs);
            firstPageSent.invalidate();
            firstPageTitle.clear();
            overlapping = 0;
        }
        // From a press on artist `row` to its page: the first page received to its rows drawn, the pages read
        // before any scroll, then the longest stall until the album grid is drawn too.
        struct ArtistRun {
            qint64 firstPageToRows = -1;
            int pagesBeforeScroll = 0;
            qint64 longestStall = -1;
        };
        ArtistRun openArtist(int row, int expectedPages) {
            ArtistRun run;
            if (item("artist-detail-page") && !leave("artist-back", "artist-detail-page")) return run;
            const QString press = "artists-row-" + QString::number(row);
            if (!QTest::qWaitFor([&] { return settled(press); }, 15'000)) return run;
            player.clearLog();
            QElapsedTimer sent;
            QMetaObject::Connection timing = QObject::connect(&player, &FakePlayer::requestReceived, &player, [&](const RecordedRequest& r) {
                if (r.path == u"/music/artistsagg/artist" && r.queryValue("page").toInt() == 0 && !sent.isValid()) sent.start();
            });
            StallProbe stall;
            const bool shown = open(press, "artist-detail-page") &&
                               QTest::qWaitFor([&] { return sent.isValid() && item("artist-song-0"); }, 30'000) &&
                               QuickItems::waitForFrame(window);
            QObject::disconnect(timing);
            if (!shown) return run;
            run.firstPageToRows = sent.elapsed();
            // The pages read ahead by themselves; one more would come within a second if it came at all.
            (void)QTest::qWaitFor([&] { return player.requestCount("/music/artistsagg/artist") >= expectedPages; }, 30'000);
            (void)QTest::qWaitFor([&] { return player.requestCount("/music/artistsagg/artist") > expectedPages; }, 1000);
            run.pagesBeforeScroll = player.requestCount("/music/artistsagg/artist");
            if (!QTest::qWaitFor([&] {
                    if (item("artist-tab-1")) QMetaObject::invokeMethod(item("artist-tab-1"), "clicked");
                    return waitFor("artist-album-0", 2000);
                }, 20'000) || !QuickItems::waitForFrame(window))
                return run;
            run.longestStall = stall.longestMs();
            return run;
        }
        // Back to Home: each press waits for what it did (the overview, or the page gone).
        bool home() {
            for (int i = 0; i < 6 && item("music-management-page"); ++i) {
                const QString title = item("music-library-title")->property("text").toString();
                click("music-library-back");
                (void)QTest::qWaitFor([&] {
                    return !item("music-management-page") || item("music-library-title")->property("text").toString() != title;
                }, 5000);
            }
            return item("music-management-page") == nullptr;
        }
        bool openTab(int tab, const QString& shown = {}) {
            if (!waitFor("home_music_library_card", 15'000)) return false;
            if (!QTest::qWaitFor([&] {
                    if (!item("music-management-page")) click("home_music_library_card");
                    return waitFor("music-management-page", 3000) && settled("music-management-page");
                }, 20'000))
                return false;
            player.clearLog();
            const QString press = "music-library-tab-" + QString::number(tab);
            return QTest::qWaitFor([&] {
                if (item(press)) QMetaObject::invokeMethod(item(press), "clicked");
                return waitFor(!shown.isEmpty() ? shown : tab == 1 ? "songs-list" : "artists-list", 3000);
            }, 20'000);
        }
        LibraryCategoryTabController* artists() const {
            return qobject_cast<LibraryCategoryTabController*>(item("library-artists-tab")->property("category").value<QObject*>());
        }
        QString rowTitle(int row) const {
            QQuickItem* r = item("song-row-" + QString::number(row));
            return r ? r->property("title").toString() : QString();
        }
        // What the process holds once the closed pages are deleted and collected and the app's own
        // hand-back of freed memory has had its moment (it runs 2 s after the last release):
        // what a user's system sees, with no trim of the benchmark's own.
        qint64 settledResidentKib() {
            // The fake player's log is the benchmark's own memory, not the app's.
            player.clearLog();
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (QQmlEngine* engine = qmlEngine(window->contentItem()->childItems().value(0))) engine->collectGarbage();
                QCoreApplication::processEvents();
            }
            (void)QTest::qWaitFor([] { return !freedMemoryReleasePending(); }, 10'000);
            return residentKib();
        }
        // Home as it rests after connecting: its summary read and the library card's cover drawn.
        bool homeAtRest() {
            return QTest::qWaitFor([&] {
                       QQuickItem* card = item("home_music_library_cover_0");
                       QQuickItem* cover = card ? card->findChild<QQuickItem*>("shared-music-cover-image") : nullptr;
                       return player.requestCount("/music/home_summary") > 0 && cover && cover->property("status").toInt() == 1;
                   }, 15'000) && QuickItems::waitForFrame(window);
        }
        // Home, the songs tab scrolled `pages` pages down, back to Home: resident memory at the end of
        // the scroll, and the most rows the list held while scrolling.
        struct RoundTrip {
            qint64 scrolledKib = -1;
            int mostHeldRows = 0;
            qint64 openedMs = -1;  // from Home's library card to the songs' first rows drawn
        };
        RoundTrip libraryRoundTrip(int pages) {
            // A failed step leaves a negative figure that names it.
            RoundTrip trip;
            QElapsedTimer opening;
            opening.start();
            if (const qint64 opened = firstPageToRows(); opened < 0) {
                trip.scrolledKib = opened;
                return trip;
            }
            trip.openedMs = opening.elapsed();
            trip.scrolledKib = -10;
            QQuickItem* list = item("songs-list");
            QQuickItem* tab = item("library-songs-tab");
            auto* songs = tab ? qobject_cast<SongsTabController*>(tab->property("songs").value<QObject*>()) : nullptr;
            if (!list || !songs) return trip;
            qreal laidOut = 0;
            for (int page = 1; page < pages; ++page) {
                trip.scrolledKib = -1000 - page;
                // The new rows counted and laid out, so the jump reaches their end.
                if (!QTest::qWaitFor([&] {
                        return list->property("count").toInt() == page * 200 && list->property("contentHeight").toReal() > laidOut;
                    }, 30'000))
                    return trip;
                trip.mostHeldRows = std::max(trip.mostHeldRows, songs->model()->heldRows());
                player.clearLog();
                laidOut = list->property("contentHeight").toReal();
                list->setProperty("contentY", list->property("originY").toReal() + laidOut - list->height());
            }
            trip.scrolledKib = -12;
            if (!QTest::qWaitFor([&] { return list->property("count").toInt() == pages * 200; }, 30'000) ||
                !QuickItems::waitForFrame(window))
                return trip;
            trip.mostHeldRows = std::max(trip.mostHeldRows, songs->model()->heldRows());
            const qint64 scrolled = residentKib();
            trip.scrolledKib = -13;
            if (!home() || !waitFor("home_music_library_card", 15'000) || !QuickItems::waitForFrame(window)) return trip;
            trip.scrolledKib = scrolled;
            return trip;
        }
        // From the player sending the first page to the frame that shows its rows.
        qint64 firstPageToRows() {
            if (!home()) return -1;
            if (!openTab(1)) return -2;
            if (!QTest::qWaitFor([&] { return firstPageSent.isValid() && !firstPageTitle.isEmpty() && rowTitle(0) == firstPageTitle; }, 30'000))
                return -3;
            if (!QuickItems::waitForFrame(window)) return -4;
            return firstPageSent.elapsed();
        }
    };

private slots:
    void largeLibrary() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        const int runs = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 5);
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));

        // First page to rows on screen, alternated so both see the same load.
        for (int songs : {1'000, 100'000}) {  // warm-up: each library's order is made once
            s.use(songs);
            QVERIFY(s.firstPageToRows() >= 0);
        }
        QList<qint64> small, large, smallStall, largeStall;
        for (int i = 0; i < runs; ++i) {
            for (int songs : {1'000, 100'000}) {
                s.use(songs);
                StallProbe stall;
                const qint64 ms = s.firstPageToRows();
                QVERIFY2(ms >= 0, qPrintable(QString::number(ms)));
                (songs == 1'000 ? small : large) << ms;
                (songs == 1'000 ? smallStall : largeStall) << stall.longestMs();
            }
        }
        report(QStringLiteral("songs tab, first page sent to its rows drawn: 1,000 songs %1 ms, 100,000 songs %2 ms, ratio %3 "
                              "(median of %4); longest GUI stall from Home %5 ms vs %6 ms")
                   .arg(median(small)).arg(median(large))
                   .arg(ratio(median(large), median(small))).arg(runs)
                   .arg(median(smallStall)).arg(median(largeStall)));

        // 50 pages of the 100,000 by scrolling to the end of the list each time.
        s.use(100'000);
        QVERIFY(s.firstPageToRows() >= 0);
        QQuickItem* list = s.item("songs-list");
        QVERIFY(list);
        const qint64 rssFirst = residentKib();
        StallProbe scrollStall;
        for (int page = 1; page < 50; ++page) {
            QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() == page * 200, 30'000);
            list->setProperty("contentY", list->property("originY").toReal() + list->property("contentHeight").toReal() - list->height());
        }
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() == 50 * 200, 30'000);
        QVERIFY(QuickItems::waitForFrame(s.window));
        const qint64 longestScroll = scrollStall.longestMs();
        const qint64 rssFifty = residentKib();
        const auto pages = s.player.requests("/music/music_list");
        QSet<QString> distinct;
        for (const RecordedRequest& r : pages) distinct.insert(r.queryValue("page"));
        report(QStringLiteral("songs tab, 50 pages scrolled: %1 requests (%2 distinct pages, %3 asked before the previous "
                              "page was in the list); longest GUI stall %4 ms")
                   .arg(pages.size()).arg(distinct.size()).arg(s.overlapping).arg(longestScroll));
        report(QStringLiteral("songs tab RSS: after the first page %1 MiB, after 50 pages %2 MiB, ratio %3; %4 KiB per 1,000 rows")
                   .arg(rssFirst / 1024.0, 0, 'f', 1).arg(rssFifty / 1024.0, 0, 'f', 1)
                   .arg(ratio(rssFifty, rssFirst))
                   .arg(double(rssFifty - rssFirst) / 49.0 / 0.2, 0, 'f', 0));

        // The alphabet bar among 100,000 artists: a letter rests, its page comes.
        s.artistsPerLetter = 100'000 / int(FakeLetterArtists::letters().size()) + 1;  // 100,008 in all
        QVERIFY(s.home());
        QVERIFY(s.openTab(3));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("artists-row-0"), 15'000);
        for (const QString letter : {QStringLiteral("M"), QStringLiteral("Z")}) {
            QVERIFY(QTest::qWaitFor([&] { return s.settled("alphabet-letter-" + letter); }, 15'000));
            s.player.clearLog();
            StallProbe stall;
            QElapsedTimer shown;
            shown.start();
            QVERIFY(s.click("alphabet-letter-" + letter));
            QTRY_VERIFY_WITH_TIMEOUT(s.artists()->model()->rowAt(0).value("name").toString().startsWith(letter + " Artist") &&
                                         s.item("artists-row-0"),
                                     15'000);
            QVERIFY(QuickItems::waitForFrame(s.window));
            const qint64 ms = shown.elapsed();
            int forLetter = 0;
            for (const RecordedRequest& r : s.player.requests("/music/artistsagg")) forLetter += r.queryValue("letter") == letter;
            report(QStringLiteral("artists tab, %1 artists: letter %2 pressed to its page drawn %3 ms (with the 120 ms rest), "
                                  "%4 request(s) for the letter, %5 in all with the earlier letter fetched ahead; longest GUI stall %6 ms")
                       .arg(s.artistsPerLetter * int(FakeLetterArtists::letters().size())).arg(letter).arg(ms).arg(forLetter)
                       .arg(s.player.requestCount("/music/artistsagg")).arg(stall.longestMs()));
        }
        QVERIFY(s.home());
    }

    // End pressed over the songs tab's first page, 2,000 songs against 100,000, alternated:
    // from the press to the frame where the library's last rows show their titles and
    // no page is on its way any more, with the pages the jump asked of the player.
    void jumpToTheEnd() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        const int runs = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 5);
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QMap<int, QList<qint64>> atRest, stalls;
        QMap<int, QStringList> asked;
        for (int i = -1; i < runs; ++i) {  // the first round warms each library's order up
            for (int songs : {2'000, 100'000}) {
                s.use(songs);
                QVERIFY(s.firstPageToRows() >= 0);
                QQuickItem* list = s.item("songs-list");
                QVERIFY(list);
                auto* songsTab = qobject_cast<SongsTabController*>(s.item("library-songs-tab")->property("songs").value<QObject*>());
                QVERIFY(songsTab);
                QTRY_VERIFY_WITH_TIMEOUT(!songsTab->model()->loading(), 10'000);
                QVERIFY(QuickItems::waitAtRest(s.window));
                s.player.clearLog();
                QTest::mouseMove(s.window, QuickItems::sceneCentre(list).toPoint());
                StallProbe stall;
                QElapsedTimer pressed;
                pressed.start();
                QTest::keyClick(s.window, Qt::Key_End);
                const QString last = "song-row-" + QString::number(songs - 1);
                const auto rested = [&] {
                    return !songsTab->model()->loading() && !s.rowTitle(songs - 1).isEmpty() && !s.rowTitle(songs - 4).isEmpty();
                };
                QVERIFY2(BenchProbes::runUntil(rested, 30'000),
                         qPrintable(QStringLiteral("%1: loading %2, %3 rows, last title \"%4\"")
                                        .arg(last).arg(songsTab->model()->loading()).arg(songsTab->model()->rowCount())
                                        .arg(s.rowTitle(songs - 1))));
                QVERIFY(QuickItems::waitForFrame(s.window));
                if (i < 0) continue;
                atRest[songs] << pressed.elapsed();
                stalls[songs] << stall.longestMs();
                QStringList pages;
                for (const RecordedRequest& r : s.player.requests("/music/music_list")) pages << r.queryValue("page");
                asked[songs] = pages;
            }
        }
        report(QStringLiteral("songs tab, End over the first page to the last rows at rest: 2,000 songs %1 ms, 100,000 songs %2 ms, "
                              "ratio %3 (median of %4; worst %5 ms vs %6 ms); longest GUI stall %7 ms vs %8 ms; pages asked "
                              "(of 200 songs) %9 vs %10")
                   .arg(median(atRest[2'000])).arg(median(atRest[100'000]))
                   .arg(ratio(median(atRest[100'000]), median(atRest[2'000]))).arg(runs)
                   .arg(*std::max_element(atRest[2'000].cbegin(), atRest[2'000].cend()))
                   .arg(*std::max_element(atRest[100'000].cbegin(), atRest[100'000].cend()))
                   .arg(median(stalls[2'000])).arg(median(stalls[100'000]))
                   .arg(asked[2'000].join(u',')).arg(asked[100'000].join(u',')));
    }

    // Resident memory on Home before the library is opened against after its
    // songs were scrolled a long way and the page closed, alternated.
    void libraryRoundTripMemory() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        const int runs = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 3);
        const int pages = qMax(2, qEnvironmentVariableIntValue("VSN_BENCH_PAGES") ? qEnvironmentVariableIntValue("VSN_BENCH_PAGES") : 196);
        // The allocator set as the program's own main sets it.
        mallopt(M_ARENA_MAX, 2);
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        // glibc reads its block cache's size only at a start: the script starts this program with
        // the setting the program's launcher starts it with.
        QVERIFY2(qgetenv("GLIBC_TUNABLES").split(':').contains("glibc.malloc.tcache_max=128"),
                 "start it with tools/bench-library.sh, which sets GLIBC_TUNABLES as packaging/vessany-home does");
        const bool byMapping = qEnvironmentVariableIntValue("VSN_BENCH_MAPS") == 1;
        const QString endAt = qEnvironmentVariable("VSN_BENCH_END");
        Stage s;
        s.serveCovers();
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.use(100'000);
        s.prepareSongOrders();
        qint64 coverBytes = 0;
        for (const QByteArray& cover : std::as_const(s.covers)) coverBytes += cover.size();
        report(QStringLiteral("covers served: %1 photo-like 440 px JPEGs, %2 KB each on average")
                   .arg(s.covers.size()).arg(coverBytes / s.covers.size() / 1000));
        QVERIFY(s.homeAtRest());
        // Home at rest as the program holds it: its runner gives start-up's leftovers back 15 s
        // after the first frame, so a user who stays on Home meets it trimmed.
        releaseStartUpMemoryAfter(15'000);
        QVERIFY(QTest::qWaitFor([] { return !startUpMemoryReleasePending(); }, 30'000));
        // No warm-up: the first visit is measured as a user meets it, from the program's start
        // (the script runs one program a round); later trips show what stays once it is warm.
        for (int i = 0; i < runs; ++i) {
            const qint64 before = s.settledResidentKib();
            // Ended here, a heap profiler counts what this reading holds as never freed.
            if (endAt == QString::number(i)) _exit(0);
            const qint64 heapBefore = heapInUseKib();
            const QMap<QString, qint64> mapsBefore = byMapping ? residentByMapping() : QMap<QString, qint64>();
            const Stage::RoundTrip trip = s.libraryRoundTrip(pages);
            QVERIFY2(trip.scrolledKib > 0, qPrintable(QString::number(trip.scrolledKib)));
            const qint64 after = s.settledResidentKib();
            if (byMapping) reportMappingGrowth(mapsBefore, residentByMapping());
            report(QStringLiteral("library round trip %9 of the program (%10) of %1 songs: Home before %2 MiB, end of the "
                                  "scroll %3 MiB (at most %4 rows held), Home after %5 MiB: after/before %6; of it the "
                                  "allocator's blocks in use %7 -> %8 MiB; the library opened in %11 ms")
                       .arg(pages * 200).arg(before / 1024.0, 0, 'f', 1).arg(trip.scrolledKib / 1024.0, 0, 'f', 1)
                       .arg(trip.mostHeldRows).arg(after / 1024.0, 0, 'f', 1).arg(ratio(after, before))
                       .arg(heapBefore / 1024.0, 0, 'f', 1).arg(heapInUseKib() / 1024.0, 0, 'f', 1)
                       .arg(i + 1).arg(i == 0 ? QStringLiteral("cold") : QStringLiteral("warm")).arg(trip.openedMs));
        }
    }

    // A flat scan folder of 100,000 songs: memory after 50 pages against after the first.
    void largeFolder() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openTab(5, "scan-folder-0"));
        QVERIFY(QTest::qWaitFor([&] { return s.settled("scan-folder-0"); }, 15'000));
        s.player.clearLog();
        QVERIFY(s.open("scan-folder-0", "folder-music-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("folder-song-0"), 30'000);
        QVERIFY(QuickItems::waitForFrame(s.window));
        const qint64 rssFirst = residentKib();
        QQuickItem* list = s.item("folder-music-list");
        QVERIFY(list);
        StallProbe stall;
        // Pages read ahead by themselves count too; the list is scrolled to its end until 50 are in.
        while (s.player.requestCount("/scan/music/list") < 50) {
            const int asked = s.player.requestCount("/scan/music/list");
            QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() >= asked * 200, 30'000);
            // The end moves as the list lays the new rows out: scrolled to it until the next page is asked for.
            QVERIFY2(QTest::qWaitFor([&] {
                         list->setProperty("contentY", list->property("originY").toReal() + list->property("contentHeight").toReal() - list->height());
                         return s.player.requestCount("/scan/music/list") > asked;
                     }, 30'000),
                     qPrintable(QStringLiteral("%1 pages asked, %2 rows").arg(asked).arg(list->property("count").toInt())));
        }
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() >= 50 * 200, 30'000);
        QVERIFY(QuickItems::waitForFrame(s.window));
        const qint64 rssFifty = residentKib();
        const int rows = list->property("count").toInt();
        report(QStringLiteral("folder of 100,000 songs: RSS after the first page %1 MiB, after %2 rows (%3 pages) %4 MiB, "
                              "ratio %5; %6 KiB per 1,000 rows; longest GUI stall while scrolling %7 ms")
                   .arg(rssFirst / 1024.0, 0, 'f', 1).arg(rows).arg(s.player.requestCount("/scan/music/list"))
                   .arg(rssFifty / 1024.0, 0, 'f', 1).arg(ratio(rssFifty, rssFirst))
                   .arg(double(rssFifty - rssFirst) / (double(rows - 200) / 1000.0), 0, 'f', 0).arg(stall.longestMs()));
    }

    // An artist of 20,000 songs against one of 200, from the artists tab.
    void largeArtist() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        const int runs = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 5);
        Stage s;
                QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.albums->artistSizes = {{QStringLiteral("A Artist 000000"), 20'000}, {QStringLiteral("A Artist 000001"), 200}};
        QVERIFY(s.openTab(3));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("artists-row-1"), 15'000);
        QVERIFY(s.openArtist(0, 5).longestStall >= 0);  // warm-up: the long artist's songs are made once
        QVERIFY(s.openArtist(1, 1).longestStall >= 0);
        QList<qint64> largeRows, smallRows, largeStalls, smallStalls;
        int largePages = 0, smallPages = 0;
        for (int i = 0; i < runs; ++i) {
            const Stage::ArtistRun large = s.openArtist(0, 5);
            const Stage::ArtistRun small = s.openArtist(1, 1);
            QVERIFY(large.longestStall >= 0 && small.longestStall >= 0);
            largeRows << large.firstPageToRows;
            smallRows << small.firstPageToRows;
            largeStalls << large.longestStall;
            smallStalls << small.longestStall;
            largePages = std::max(largePages, large.pagesBeforeScroll);
            smallPages = std::max(smallPages, small.pagesBeforeScroll);
        }
        report(QStringLiteral("artist page, first page received to its rows drawn: 200 songs %1 ms, 20,000 songs %2 ms, "
                              "ratio %3 (median of %4); pages before any scroll: %5 and %6 (most of any run)")
                   .arg(median(smallRows)).arg(median(largeRows)).arg(ratio(median(largeRows), median(smallRows))).arg(runs)
                   .arg(smallPages).arg(largePages));
        report(QStringLiteral("artist page, longest GUI stall from the press to the album grid drawn: 200 songs %1 ms, "
                              "20,000 songs %2 ms, ratio %3")
                   .arg(median(smallStalls)).arg(median(largeStalls)).arg(ratio(median(largeStalls), median(smallStalls))));
    }
};

QTEST_MAIN(TestScreenLibraryBenchmark)
#include "tst_screen_library_benchmark.moc"
