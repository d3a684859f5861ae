#include "data/services/session/device_session.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_streaming_playback_service.h"
#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "fake_clock.h"
#include "event_loop_probe.h"
#include "fake_player.h"
#include "fake_player_apple_music.h"
#include "fake_player_kugou.h"
#include "fake_player_netease.h"
#include "presentation/widgets/app_clock.h"
#include "my_app.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/screens/music/queue/play_queue_sheet_controller.h"
#include "providers/music_provider.h"
#include "bench_probes.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include "quick_items.h"
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>

// The queue sheet of the real now-playing page over the real root, connected
// to a loopback fake player that holds a long queue and edits it as a player does.
using namespace ScreenProbe;

namespace {
// Resident memory of this process, in KiB (Linux).
qint64 residentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4 : -1;
}

// The peak resident memory of this process (VmHWM) in KiB, since the start or the last reset.
qint64 peakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the peak afresh from what is resident now.
bool resetPeakResident() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// What a hostile player's reply may add to the peak: the body in flight on
// both sides of the loopback (and, for the queue, the first window and sheet
// of the process), never the hundreds of MB its rows or record take parsed.
constexpr qint64 kHostileQueuePeakKiB = 600 * 1024;
constexpr qint64 kHostileRecordPeakKiB = 160 * 1024;

qint64 medianOf(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString songPath(int n) { return QStringLiteral("/music/long/%1.flac").arg(n, 4, 10, QLatin1Char('0')); }

// A player with a queue of `size` songs, the one at `current` playing.
struct QueuePlayer {
    FakePlayer fake;
    QJsonArray queue;
    int current = 2;
    // Told each time a page has been made and is on its way.
    std::function<void()> pageServed;
    // The player reports what it plays through the v2 now-playing route.
    bool nowPlayingV2 = false;
    int nowPlayingRevision = 0;

    void fill(int size, int firstNumber = 1) {
        queue = {};
        for (int i = 0; i < size; ++i) {
            const int n = firstNumber + i;
            queue.append(QJsonObject{{"id", n},
                                     {"musicPath", songPath(n)},
                                     {"title", QStringLiteral("Track %1").arg(n)},
                                     {"artist", i % 7 == 3 ? QString() : QStringLiteral("Quartet %1").arg(n % 5)},
                                     {"duration", 240'000},
                                     {"playOrder", i + 1},
                                     {"isCurrentPlaying", i == current ? 1 : 0}});
        }
    }
    // The entry at `at` with `fields` in place of its own.
    void change(int at, const QJsonObject& fields) {
        QJsonObject e = queue.at(at).toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it) e.insert(it.key(), it.value());
        queue.replace(at, e);
    }
    // From now on the player reports its own file at `path` playing.
    void reportLocal(const QString& path, const QString& title) {
        const QJsonObject snapshot{
            {"code", 1}, {"serviceInstanceId", "svc"}, {"snapshotRevision", ++nowPlayingRevision},
            {"controlContextId", "ctx-local"}, {"active", true},
            {"source", QJsonObject{{"packageName", "com.vessany.vsnplayer"}, {"kind", "local"}}},
            {"track", QJsonObject{{"title", title}, {"artist", "Quartet"}, {"path", path}}},
            {"playback", QJsonObject{{"isPlaying", true}, {"positionMs", 60000}, {"durationMs", 240000}}}};
        fake.setRoute("GET", "/music/now_playing/v2", FakeReply::json(QJsonDocument(snapshot).toJson(QJsonDocument::Compact)));
    }
    // From now on the player reports `title` of the app `package` playing.
    void reportApp(const QString& package, const QString& title, const QString& mediaId, const QString& path) {
        const QJsonObject snapshot{
            {"code", 1}, {"serviceInstanceId", "svc"}, {"snapshotRevision", ++nowPlayingRevision},
            {"controlContextId", "ctx-" + package}, {"active", true},
            {"source", QJsonObject{{"packageName", package}, {"kind", "app"}}},
            {"track", QJsonObject{{"title", title}, {"artist", "Quartet"}, {"mediaId", mediaId}, {"songPath", path}, {"identity", path}}},
            {"playback", QJsonObject{{"isPlaying", true}, {"positionMs", 1000}, {"durationMs", 200000}}},
            {"capabilities", QJsonObject{{"canPlay", true}, {"canPause", true}, {"canNext", true}, {"canPrevious", true},
                                         {"canBrowseQueue", true}}}};
        fake.setRoute("GET", "/music/now_playing/v2", FakeReply::json(QJsonDocument(snapshot).toJson(QJsonDocument::Compact)));
    }
    // From `at` on, one entry of each service, as the player lists them: a NetEase song queued from
    // playlist pl7, a QQ Music song, a Kugou song under the player's own name and an Apple Music song.
    void putServiceEntries(int at) {
        change(at, {{"musicPath", "netease://play?sourceId=pl7&songId=9301&sourceCategory=playlist"},
                    {"sourcePlatform", "com.vessany.vsncloudmusic"}, {"title", "NetEase Song"}});
        change(at + 1, {{"musicPath", "qq://song/2000001"}, {"sourcePlatform", "com.vessany.qqmusic"}, {"title", "QQ Song"}});
        change(at + 2, {{"musicPath", "external_com.vessany.kugouhifi:kg6"}, {"title", "Kugou Song"}});
        change(at + 3, {{"musicPath", "applemusic://song/1000000002"}, {"sourcePlatform", "com.vessany.vsnapplemusic"},
                        {"title", "Apple Song"}});
    }
    QList<int> pagesAsked() const {
        QList<int> out;
        for (const RecordedRequest& r : fake.requests("/music/current_playlist")) out << r.queryValue("page").toInt();
        return out;
    }
    // Each page of the queue as asked.
    void servePages() {
        fake.setRouteHandler("GET", "/music/current_playlist", [this](const RecordedRequest& r) {
            const int page = r.queryValue("page").toInt();
            const int size = r.queryValue("pageSize").toInt();
            QJsonArray data;
            for (int i = page * size; i < qMin(int(queue.size()), (page + 1) * size); ++i) data.append(queue.at(i));
            const FakeReply reply = FakeReply::json(QJsonDocument(QJsonObject{{"code", 200},
                                                                              {"total", int(queue.size())},
                                                                              {"currentIndex", current < queue.size() ? current : -1},
                                                                              {"data", data}})
                                                        .toJson(QJsonDocument::Compact));
            if (pageServed) pageServed();
            return reply;
        });
    }
    bool start() {
        if (!fake.start()) return false;
        fake.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-Q","deviceName":"Den"})"));
        fake.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        fake.setRoute("GET", "/service/capabilities",
                      FakeReply::json(QByteArray(R"({"code":200,"sn":"SN-Q","phoneIp":"127.0.0.1","features":)"
                                                 R"({"httpCurrentPlaylistRemoveV1":true,"httpCurrentPlaylistClearV1":true)") +
                                      (nowPlayingV2 ? R"(,"httpNowPlayingV2":true}})" : "}}")));
        fake.setRoute("GET", "/settings/audio/status",
                      FakeReply::json(R"({"code":200,"data":{"currentVolume":"40","maxVolumeLimit":"0"}})"));
        // Left unanswered: a read that the root's teardown would wake into freed clients.
        fake.setRoute("GET", "/music/play_mode", FakeReply::hang());
        servePages();
        fake.setRouteHandler("POST", "/music/current_playlist/remove", [this](const RecordedRequest& r) {
            const int id = QJsonDocument::fromJson(r.body).object().value("id").toInt();
            for (int i = 0; i < queue.size(); ++i)
                if (queue.at(i).toObject().value("id").toInt() == id) {
                    queue.removeAt(i);
                    break;
                }
            return FakeReply::json(R"({"code":200,"data":{"removed":true}})");
        });
        fake.setRouteHandler("POST", "/music/current_playlist/clear", [this](const RecordedRequest&) {
            queue = {};
            return FakeReply::json(R"({"code":200,"data":{"cleared":true}})");
        });
        fake.setRouteHandler("GET", "/music/command", [](const RecordedRequest& r) {
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"requestId", r.queryValue("requestId")}, {"data", true}})
                                       .toJson(QJsonDocument::Compact));
        });
        fake.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
        return true;
    }
};
}  // namespace

class TestScreenPlayQueue : public QObject {
    Q_OBJECT

    // The text as read: the marks that keep a title's and an artist's runs apart show nothing.
    static QString withoutIsolates(QString text) {
        return text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
    }

    // Presses the control at the end of `path` once it is shown, enabled and still: the queue
    // re-reads its rows after a play or a change, and has them missing or moving meanwhile.
    static void press(QQuickWindow* window, const QStringList& path) {
        QVERIFY2(QuickItems::pressPath(window, path), qPrintable(path.join(u'/') + QStringLiteral(" was never ready for a press")));
    }
    struct Opened {
        FakeClock fakeClock;
        QQuickWindow* window = nullptr;
        QQuickItem* sheet = nullptr;
        QQuickItem* page = nullptr;
        PlayQueueSheetController* controller = nullptr;
    };
    static bool open(QmlScreenStage& stage, QueuePlayer& player, QSize size, Opened& out) {
        MyApp& app = stage.app();
        out.window = stage.show(QmlScreenStage::kShellWindow, size);
        if (!out.window) return false;
        if (awaitTask(app.deviceSession().connectToDeviceByIp(player.fake.host())) != std::optional<bool>(true)) return false;
        if (!QTest::qWaitFor([&] { return app.deviceSession().currentDeviceValue().capabilities.has_value(); }, 10'000))
            return false;
        MusicModel track;
        track.title = QStringLiteral("Track 3");
        track.path = songPath(3);
        app.musicProvider().setCurrentPlayingMusic(track);
        app.musicProvider().setPlayingState(true);
        QQuickItem* content = out.window->contentItem();
        const AppClock served(out.fakeClock);  // the sheet's timers run on the test's clock
        app.playerNavigator().openNowPlaying(findVisible(content, "shell"));
        if (!QTest::qWaitFor([&] { return findVisible(content, "player-queue-button") != nullptr; }, 15'000)) return false;
        out.page = findVisible(content, "music-screen");
        if (!QTest::qWaitFor([&] { return qAbs(out.page->mapToScene(QPointF(0, 0)).y()) < 0.5; }, 15'000)) return false;
        const auto controllers = out.window->findChildren<PlayQueueSheetController*>();
        if (controllers.size() != 1) return false;
        out.controller = controllers.first();
        QTest::mouseClick(out.window, Qt::LeftButton, {}, pointIn(findVisible(content, "player-queue-button"), 0.5));
        if (!QTest::qWaitFor([&] {
                return findVisible(content, "play-queue-list") || findVisible(content, "play-queue-spinner") ||
                       findVisible(content, "play-queue-load-error");
            }, 5000))
            return false;
        out.fakeClock.advance(PlayQueueSheetController::kPagingArmMs);
        // The sheet has slid in: the list ends inside the window.
        QObject* sheet = out.page->findChild<QObject*>("play-queue-sheet");
        return sheet && QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, 10'000);
    }

private slots:
    // 2,000 entries: the first page shows numbered rows with the playing one
    // marked; a drag near the end loads the next page; locate finds an entry
    // three pages on; a tap plays; a remove and a clear reach the player.
    void aLongQueue_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void aLongQueue() {
        QFETCH(QSize, size);
        QueuePlayer player;
        player.fill(2000);
        QVERIFY(player.start());
        Opened o;  // its clock outlives the page that reads it
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, size, o));
        QQuickItem* content = o.window->contentItem();
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 500, 10'000);
        QCOMPARE(player.pagesAsked(), QList<int>{0});
        QTRY_VERIFY(findVisible(content, "play-queue-row-0"));
        QQuickItem* first = findVisible(content, "play-queue-row-0");
        QCOMPARE(findVisible(first, "play-queue-row-label")->property("text").toString(), QString("01"));
        QTRY_VERIFY(findVisible(content, "play-queue-row-2"));
        QQuickItem* playing = findVisible(content, "play-queue-row-2");
        QVERIFY(findVisible(playing, "play-queue-row-playing"));
        QCOMPARE(findVisible(playing, "play-queue-row-title")->property("color").value<QColor>(), QColor("#6BB6FF"));
        QVERIFY(!findVisible(first, "play-queue-row-playing"));
        QVERIFY(!ScreenCapture::save(o.window, QStringLiteral("play_queue_long_%1x%2").arg(size.width()).arg(size.height()), 600)
                     .isEmpty());

        // The device moves on to entry 1,701 meanwhile.
        player.current = 1700;
        MusicModel track;
        track.title = QStringLiteral("Track 1701");
        track.path = songPath(1701);
        stage.app().musicProvider().setCurrentPlayingMusic(track);

        // Drag to the end of the first page: the second one loads.
        auto* list = findVisible(content, "play-queue-list");
        o.fakeClock.advance(PlayQueueSheetController::kPageSettleMs + 1);
        list->setProperty("contentY", 500 * 52 - list->height() - 400);
        wheel(o.window, list, -6);
        QTRY_COMPARE_WITH_TIMEOUT(player.pagesAsked(), (QList<int>{0, 1}), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 1000, 5000);

        // Locate fetches the playing entry's page and centres it.
        press(o.window, {"play-queue-locate-button"});
        QTRY_VERIFY_WITH_TIMEOUT(player.pagesAsked().contains(3), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->windowStart(), 1500, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "play-queue-row-200"), 5000);
        QQuickItem* located = findVisible(content, "play-queue-row-200");
        QCOMPARE(findVisible(located, "play-queue-row-label")->property("text").toString(), QString("1701"));
        QTRY_VERIFY(findVisible(located, "play-queue-row-playing"));
        const double centre = located->mapToScene(QPointF(0, located->height() / 2)).y();
        const double listCentre = list->mapToScene(QPointF(0, list->height() / 2)).y();
        QTRY_VERIFY2(qAbs(located->mapToScene(QPointF(0, located->height() / 2)).y() - listCentre) < 60,
                     qPrintable(QString::number(centre) + " vs " + QString::number(listCentre)));
        QVERIFY(!ScreenCapture::save(o.window, QStringLiteral("play_queue_located_%1x%2").arg(size.width()).arg(size.height()), 600)
                     .isEmpty());

        // A tap on the text plays that entry; the sheet stays.
        player.fake.clearLog();
        press(o.window, {"play-queue-row-201", "play-queue-row-text"});
        const auto asked = [&](const QString& what) {
            for (const RecordedRequest& r : player.fake.requests())
                if (QString::fromUtf8(QByteArray::fromPercentEncoding(r.rawTarget) + r.body).contains(what)) return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(asked(songPath(1702)), 5000);
        QVERIFY(findVisible(content, "play-queue-list"));

        // Remove: the player's log has it and the row goes.
        press(o.window, {"play-queue-row-201", "play-queue-row-remove"});
        QTRY_COMPARE_WITH_TIMEOUT(player.fake.requestCount("/music/current_playlist/remove"), 1, 5000);
        QCOMPARE(QJsonDocument::fromJson(player.fake.requests("/music/current_playlist/remove").first().body).object().value("id").toInt(),
                 1702);
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->totalCount(), 1999, 5000);

        // Clear, confirmed: the sheet shows its hint, the page no playback.
        press(o.window, {"play-queue-clear-button"});
        QTRY_VERIFY(findVisible(content, "appConfirmationConfirm"));
        press(o.window, {"appConfirmationConfirm"});
        QTRY_COMPARE_WITH_TIMEOUT(player.fake.requestCount("/music/current_playlist/clear"), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "playlistEmptyHint"), 5000);
        QTRY_VERIFY(!stage.app().musicProvider().hasCurrentMusic());
        QTRY_VERIFY(findVisible(o.page, "player-no-playback"));
        QVERIFY(!ScreenCapture::save(o.window, QStringLiteral("play_queue_empty_%1x%2").arg(size.width()).arg(size.height()), 600)
                     .isEmpty());
    }

    // A player that answers the whole of a long queue whatever page is asked:
    // the reply passes the transport's 64 MiB cap and is cut. The sheet says
    // the queue could not be read, with Retry, and counts nothing; Retry reads
    // it again once the player answers a page.
    // A million entries under the byte cap (53 MB) are refused the same way, by
    // their count, and the sheet's peak memory stays far below what parsing them takes.
    void aQueueThatCannotBeReadSaysSo_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("entries");  // 0: the body passes the byte cap
        QTest::newRow("1180x820") << QSize(1180, 820) << 0;
        QTest::newRow("420x860") << QSize(420, 860) << 0;
        QTest::newRow("a million entries") << QSize(1180, 820) << 1'000'000;
    }
    void aQueueThatCannotBeReadSaysSo() {
        QFETCH(QSize, size);
        QFETCH(int, entries);
        QueuePlayer player;
        player.fill(30);
        QVERIFY(player.start());
        QByteArray whole = "{\"code\":200,\"total\":" + QByteArray::number(entries ? entries : 400000) +
                           ",\"currentIndex\":2,\"data\":[";
        if (entries > 0) {
            // Built once, cheaply: one entry repeated.
            const QByteArray entry = "{\"id\":7,\"musicPath\":\"/m/0007.flac\",\"title\":\"Track 7\"},";
            whole += entry.repeated(entries - 1) + entry.chopped(1);
        } else {
            // Past the cap by a little: what the body holds never counts, only that it is cut.
            whole += QByteArray(64 * 1024 * 1024, ' ');
        }
        whole += "]}";
        QVERIFY(entries == 0 || whole.size() < 64 * 1024 * 1024);
        player.fake.setRoute("GET", "/music/current_playlist", FakeReply::json(whole));
        whole.clear();
        whole.squeeze();
        Opened o;  // its clock outlives the page that reads it
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(resetPeakResident());
        const qint64 before = peakResidentKiB();
        QVERIFY(open(stage, player, size, o));
        QQuickItem* content = o.window->contentItem();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "play-queue-load-error"), 30'000);
        const qint64 gained = peakResidentKiB() - before;
        QVERIFY2(gained < kHostileQueuePeakKiB, qPrintable(QString::number(gained) + " KiB more at the peak"));
        QVERIFY(!findVisible(content, "playlistEmptyHint"));
        QCOMPARE(findVisible(content, "play-queue-title")->property("text").toString(), QString("Playlist"));
        QCOMPARE(findVisible(findVisible(content, "play-queue-load-error"), "errorStateTitle")->property("text").toString(),
                 QString("Load failed"));
        QVERIFY(!ScreenCapture::save(o.window, QStringLiteral("play_queue_unreadable_%1x%2").arg(size.width()).arg(size.height()), 600)
                     .isEmpty());

        // The player answers pages again: Retry lists them and counts them.
        player.servePages();
        QVERIFY(QuickItems::waitAtRest(o.window));
        press(o.window, {"play-queue-load-error", "errorStateRetry"});
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "play-queue-row-0"), 10'000);
        QTRY_COMPARE(findVisible(content, "play-queue-title")->property("text").toString(), QString("Playlist (30 songs)"));
        QVERIFY(!findVisible(content, "play-queue-load-error"));
    }

    // A now-playing reply of 50 MB (one title of 50,000,000 letters) is refused
    // by its route's bound as it arrives: nothing of it is shown, the peak
    // memory stays low, and the sheet lists the queue.
    void aNowPlayingReplyOf50MBIsRefused() {
        QueuePlayer player;
        player.nowPlayingV2 = true;
        player.fill(30);
        QVERIFY(player.start());
        player.reportLocal(songPath(3), "Track 3");
        Opened o;  // its clock outlives the page that reads it
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(1180, 820), o));
        QQuickItem* content = o.window->contentItem();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "play-queue-row-0"), 10'000);
        {
            QByteArray snapshot = "{\"code\":1,\"serviceInstanceId\":\"svc\",\"snapshotRevision\":99,\"active\":true,"
                                  "\"source\":{\"packageName\":\"com.vessany.vsnplayer\",\"kind\":\"local\"},\"track\":{\"title\":\"";
            snapshot += QByteArray(50'000'000, 'a');
            snapshot += "\",\"artist\":\"Quartet\",\"path\":\"/music/long/0003.flac\"}}";
            player.fake.setRoute("GET", "/music/now_playing/v2", FakeReply::json(snapshot));
        }
        QVERIFY(resetPeakResident());
        const qint64 before = peakResidentKiB();
        // The player's poll asks it, then asks again: the refused reply is behind it.
        const int asked = player.fake.requestCount("/music/now_playing/v2");
        QTRY_VERIFY_WITH_TIMEOUT(player.fake.requestCount("/music/now_playing/v2") > asked, 30'000);
        player.reportLocal(songPath(3), "Track 3");
        const int hostile = player.fake.requestCount("/music/now_playing/v2");
        QTRY_VERIFY_WITH_TIMEOUT(player.fake.requestCount("/music/now_playing/v2") > hostile, 30'000);
        const qint64 gained = peakResidentKiB() - before;
        QVERIFY(findVisible(content, "play-queue-row-0"));
        QVERIFY2(gained < kHostileRecordPeakKiB, qPrintable(QString::number(gained) + " KiB more at the peak"));
        for (QQuickItem* item : content->findChildren<QQuickItem*>())
            QVERIFY(item->property("text").toString().size() < 100'000);
    }

    // The queue changes on the device while the sheet is open: a pull reads it again.
    void aQueueThatChangesOnTheDevice() {
        QueuePlayer player;
        player.fill(30);
        QVERIFY(player.start());
        Opened o;  // its clock outlives the page that reads it
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));
        QQuickItem* content = o.window->contentItem();
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 30, 10'000);
        player.fill(12, 500);  // another album was put in on the player itself
        QTest::keyClick(o.window, Qt::Key_F5);  // what a pull at the top asks for
        QTRY_COMPARE_WITH_TIMEOUT(player.pagesAsked(), (QList<int>{0, 0}), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 12, 5000);
        QTRY_VERIFY(findVisible(content, "play-queue-row-0"));
        QCOMPARE(withoutIsolates(findVisible(findVisible(content, "play-queue-row-0"), "play-queue-row-title")->property("text").toString()),
                 QString("Track 500 - Quartet 0"));
        // No artist from the player: the catalogue's text, in the user's language.
        QTRY_VERIFY(findVisible(content, "play-queue-row-3"));
        QCOMPARE(withoutIsolates(findVisible(findVisible(content, "play-queue-row-3"), "play-queue-row-title")->property("text").toString()),
                 QString("Track 503 - Unknown Artist"));
        QCOMPARE(o.controller->headerCount(), 12);
    }

    // After the user plays another entry from the sheet, Clear names that entry
    // (path and row id), not the one the sheet's first page reported.
    void clearNamesTheEntryPlayingNow() {
        QueuePlayer player;
        player.fill(30);
        QVERIFY(player.start());
        Opened o;  // its clock outlives the page that reads it
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));
        QQuickItem* content = o.window->contentItem();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "play-queue-row-2"), 10'000);
        QTRY_VERIFY(findVisible(findVisible(content, "play-queue-row-2"), "play-queue-row-playing"));
        QTRY_VERIFY(findVisible(content, "play-queue-row-5"));
        press(o.window, {"play-queue-row-5", "play-queue-row-text"});
        player.current = 5;
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(findVisible(content, "play-queue-row-5"), "play-queue-row-playing"), 5000);

        player.fake.clearLog();
        press(o.window, {"play-queue-clear-button"});
        QTRY_VERIFY(findVisible(content, "appConfirmationConfirm"));
        press(o.window, {"appConfirmationConfirm"});
        QTRY_COMPARE_WITH_TIMEOUT(player.fake.requestCount("/music/current_playlist/clear"), 1, 5000);
        const QJsonObject body = QJsonDocument::fromJson(player.fake.requests("/music/current_playlist/clear").first().body).object();
        QCOMPARE(body.value("expectedMusicPath").toString(), songPath(6));
        QCOMPARE(body.value("expectedProviderRowId").toInt(), 6);
        QCOMPARE(body.value("expectedPlaylistTotal").toInt(), 30);
    }

    // A streaming app's entry plays through its service's own control: with no
    // service registered the tap answers "not available" and sends nothing; a
    // registered service is asked with the entry, its place and the loaded window.
    void aStreamingEntryPlaysThroughItsService() {
        QueuePlayer player;
        player.fill(12);
        player.change(4, {{"musicPath", "applemusic:song:4711"}, {"title", "Streamed"}});
        QVERIFY(player.start());
        Opened o;  // its clock outlives the page that reads it
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));
        QQuickItem* content = o.window->contentItem();
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 12, 10'000);
        QTRY_VERIFY(findVisible(content, "play-queue-row-4"));
        const auto sentPlayOf = [&](const QString& path) {
            for (const RecordedRequest& r : player.fake.requests())
                if (QString::fromUtf8(QByteArray::fromPercentEncoding(r.rawTarget) + r.body).contains(path)) return true;
            return false;
        };

        // A local entry after it still goes through the plain play command: once that is
        // in the log, the streaming tap before it has long settled.
        player.fake.clearLog();
        press(o.window, {"play-queue-row-4", "play-queue-row-text"});
        // The next row is pressed once it is shown: a loaded machine may still be laying the rows out.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(findVisible(content, "play-queue-row-5"), "play-queue-row-text"), 5000);
        press(o.window, {"play-queue-row-5", "play-queue-row-text"});
        QTRY_VERIFY_WITH_TIMEOUT(sentPlayOf(songPath(6)), 5000);
        QVERIFY(!sentPlayOf("applemusic:song:4711"));

        auto owned = std::make_unique<FakeStreamingPlaybackService>("com.vessany.vsnapplemusic", "appleMusic");
        FakeStreamingPlaybackService* service = owned.get();
        static AppleMusicPlaybackHooks appleMusicHooks;  // outlives the app's table, which keeps a pointer
        service->hooks = &appleMusicHooks;  // the service's own say over which entries its app plays
        // The app's own table holds this service already: the fake takes its place.
        const std::unique_ptr<StreamingService> replaced = stage.app().streamingServices().replace(std::move(owned));
        QVERIFY(replaced);
        // The local play refreshes the queue: row 4 is pressed once the re-read rows are shown again.
        QTRY_VERIFY_WITH_TIMEOUT(!o.controller->loading()
                                     && findVisible(findVisible(content, "play-queue-row-4"), "play-queue-row-text"),
                                 10'000);
        player.fake.clearLog();
        press(o.window, {"play-queue-row-4", "play-queue-row-text"});
        QTRY_COMPARE_WITH_TIMEOUT(service->log, QStringList{"play applemusic:song:4711 @4"}, 5000);
        QCOMPARE(service->plays.first().windowSize, 12);
        QCOMPARE(service->plays.first().entry.title, QString("Streamed"));
        QVERIFY(!sentPlayOf("applemusic:song:4711"));
    }

    // While a QQ Music song plays, a QQ entry that the player lists under its own local player (its
    // path the bare song mid) is played as a QQ Music song, never as a local track.
    void aQqEntryPlaysAsAQqSong() {
        QueuePlayer player;
        player.fill(8);
        player.change(4, {{"musicPath", "003aQqMid4"}, {"sourcePlatform", "com.vessany.vsnplayer"}, {"title", "QQ Song"}});
        QVERIFY(player.start());
        Opened o;
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));
        ThirdPartyMusicInfo playing;
        playing.title = QStringLiteral("QQ Playing");
        playing.source = playing.metadataKeySource = QStringLiteral("com.vessany.qqmusic");
        playing.songPath = QStringLiteral("qqmusic:song:mid:003aQqMid3");
        stage.app().musicProvider().apply([&](PlaybackRules& r) { r.state().app.thirdPartyMusicInfo = playing; });
        QQuickItem* content = o.window->contentItem();
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 8, 10'000);
        QTRY_VERIFY(findVisible(content, "play-queue-row-4"));
        const auto sentPlay = [&]() -> QString {
            for (const RecordedRequest& r : player.fake.requests()) {
                const QString sent = QString::fromUtf8(QByteArray::fromPercentEncoding(r.rawTarget) + r.body);
                if (sent.contains(u"003aQqMid4")) return sent;
            }
            return {};
        };
        player.fake.clearLog();
        press(o.window, {"play-queue-row-4", "play-queue-row-text"});
        QTRY_VERIFY_WITH_TIMEOUT(!sentPlay().isEmpty(), 5000);
        QVERIFY2(sentPlay().contains(u"com.vessany.qqmusic"), qPrintable(sentPlay()));
        QVERIFY2(!sentPlay().contains(u"com.vessany.vsnplayer"), qPrintable(sentPlay()));
        // The QQ song stays the shown track until the player reports the entry.
        QVERIFY(stage.app().musicProvider().state().app.thirdPartyMusicInfo);
        QVERIFY(!stage.app().musicProvider().state().track.currentMusic ||
                stage.app().musicProvider().state().track.currentMusic->path != u"003aQqMid4");
    }

    // A Kugou entry plays through the service's own hand-over: the player's Kugou play route
    // gets the loaded Kugou entries as tracks, the tapped one current.
    void aKugouEntryPlaysOnThePlayersKugouRoute() {
        QueuePlayer player;
        player.fill(8);
        for (int i : {3, 5}) {
            QJsonObject kugou = player.queue.at(i).toObject();
            kugou.insert("musicPath", QStringLiteral("external_com.vessany.kugouhifi:kg%1").arg(i));
            kugou.insert("title", QStringLiteral("Kugou %1").arg(i));
            player.queue.replace(i, kugou);
        }
        QVERIFY(player.start());
        FakePlayerKugou kugou(player.fake);
        kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        Opened o;
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));
        QQuickItem* content = o.window->contentItem();
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 8, 10'000);
        QTRY_VERIFY(findVisible(content, "play-queue-row-5"));
        press(o.window, {"play-queue-row-5", "play-queue-row-text"});
        QTRY_COMPARE_WITH_TIMEOUT(kugou.playingSongId(), QStringLiteral("kg5"), 10'000);
        const QJsonObject body = QJsonDocument::fromJson(player.fake.requests("/kugou/music/single").first().body).object();
        QCOMPARE(body.value("tracks").toArray().size(), 2);
        QCOMPARE(body.value("currentIndex").toInt(), 1);
    }

    // Every service's entry beside local ones, whatever plays now: each goes to its own service
    // (NetEase and Kugou through their hand-overs, Apple Music as a jump by its song id, QQ Music
    // as a QQ song through the plain play command) and a local one stays a local play.
    void eachEntryPlaysAsItsOwnService_data() {
        QTest::addColumn<QString>("playing");  // the current track's service; empty: a local track
        QTest::newRow("a local track") << "";
        QTest::newRow("a NetEase track") << "com.vessany.vsncloudmusic";
        QTest::newRow("a QQ Music track") << "com.vessany.qqmusic";
        QTest::newRow("a Kugou track") << "com.vessany.kugouhifi";
        QTest::newRow("an Apple Music track") << "com.vessany.vsnapplemusic";
    }
    void eachEntryPlaysAsItsOwnService() {
        QFETCH(QString, playing);
        QueuePlayer player;
        player.fill(6);
        player.putServiceEntries(1);
        QVERIFY(player.start());
        FakeNetEasePlayer netease(player.fake);
        netease.install();
        FakePlayerKugou kugou(player.fake);
        kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        FakeAppleMusic::installRoutes(player.fake);
        Opened o;
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));
        if (!playing.isEmpty()) {
            static const QHash<QString, QString> paths{
                {"com.vessany.vsncloudmusic", "external_com.vessany.vsncloudmusic:9400"},
                {"com.vessany.qqmusic", "qqmusic:song:mid:003aQqMid9"},
                {"com.vessany.kugouhifi", "external_com.vessany.kugouhifi:kg9"},
                {"com.vessany.vsnapplemusic", "applemusic:song:1000000009"}};
            ThirdPartyMusicInfo track;
            track.title = QStringLiteral("Playing Now");
            track.source = track.metadataKeySource = playing;
            track.songPath = paths.value(playing);
            stage.app().musicProvider().apply([&](PlaybackRules& r) { r.state().app.thirdPartyMusicInfo = track; });
        }
        QQuickItem* content = o.window->contentItem();
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 6, 10'000);
        const auto sent = [&](const RecordedRequest& r) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(r.rawTarget) + QByteArray::fromPercentEncoding(r.body));
        };
        // What the tap sent: the request that names `needle`, and every service route asked.
        const auto sentNaming = [&](const QString& needle) -> QString {
            for (const RecordedRequest& r : player.fake.requests())
                if (sent(r).contains(needle)) return sent(r);
            return {};
        };
        const auto serviceRoutes = [&] {
            QStringList routes;
            for (const RecordedRequest& r : player.fake.requests())
                for (const char* prefix : {"/netease/music/single", "/kugou/music/single", "/apple/music/", "/qq/music/play"})
                    if (r.path.startsWith(QLatin1String(prefix))) routes << r.path;
            return routes;
        };
        const auto tap = [&](int row) {
            QTRY_VERIFY_WITH_TIMEOUT(!o.controller->loading() && findVisible(content, QStringLiteral("play-queue-row-%1").arg(row)),
                                     10'000);
            player.fake.clearLog();
            press(o.window, {QStringLiteral("play-queue-row-%1").arg(row), "play-queue-row-text"});
        };

        tap(0);  // local
        QTRY_VERIFY_WITH_TIMEOUT(!sentNaming(songPath(1)).isEmpty(), 5000);
        // The entry plays as the player's own file, never as the service playing now.
        QVERIFY2(!QRegularExpression("metadata_key_source=com.vessany.(?!vsnplayer)").match(sentNaming(songPath(1))).hasMatch(),
                 qPrintable(sentNaming(songPath(1))));
        QCOMPARE(serviceRoutes(), QStringList());

        tap(1);  // NetEase: its hand-over, with the playlist it was queued from
        QTRY_COMPARE_WITH_TIMEOUT(netease.plays().size(), 1, 5000);
        QCOMPARE(netease.plays().first().value("card").toObject().value("extSongId").toString(), QString("9301"));
        QCOMPARE(netease.plays().first().value("tracks").toArray().first().toObject().value("id").toString(), QString("pl7"));

        tap(2);  // QQ Music: a QQ song, never NetEase's
        QTRY_VERIFY_WITH_TIMEOUT(!sentNaming("qq://song/2000001").isEmpty(), 5000);
        QVERIFY2(sentNaming("qq://song/2000001").contains(u"com.vessany.qqmusic"), qPrintable(sentNaming("qq://song/2000001")));
        QCOMPARE(serviceRoutes(), QStringList());

        tap(3);  // Kugou: its hand-over
        QTRY_COMPARE_WITH_TIMEOUT(kugou.playingSongId(), QStringLiteral("kg6"), 10'000);
        QCOMPARE(serviceRoutes(), QStringList{"/kugou/music/single"});

        tap(4);  // Apple Music: a jump to its song id
        QTRY_COMPARE_WITH_TIMEOUT(player.fake.requestCount(FakeAppleMusic::kQueueSelect), 1, 5000);
        QCOMPARE(player.fake.requests(FakeAppleMusic::kQueueSelect).first().queryValue("extra_song_id"), QString("1000000002"));
        QCOMPARE(serviceRoutes(), QStringList{FakeAppleMusic::kQueueSelect});
    }

    // Each service's entry, tapped where the user meets it: the player then reports that service's
    // song and now playing shows it as that service's. A NetEase entry goes with the playlist it was
    // queued from; the player makes that list its queue, and the open sheet shows that queue.
    void nowPlayingAfterEachServicesEntry_data() { QmlScreenStage::addDesktopSizes(); }
    void nowPlayingAfterEachServicesEntry() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QueuePlayer player;
        player.nowPlayingV2 = true;
        player.fill(20);
        player.putServiceEntries(3);
        const QJsonArray queued = player.queue;
        QVERIFY(player.start());
        player.reportLocal(songPath(3), "Track 3");
        FakeNetEasePlayer netease(player.fake);
        netease.install();
        // The player takes the playlist the entry came from as its queue: its three songs, the tapped one second.
        player.fake.setRouteHandler("POST", "/netease/music/single", [&](const RecordedRequest&) {
            player.queue = {};
            for (int i = 0; i < 3; ++i)
                player.queue.append(QJsonObject{{"id", 900 + i}, {"musicPath", QStringLiteral("external_com.vessany.vsncloudmusic:%1").arg(9300 + i)},
                                                {"sourcePlatform", "com.vessany.vsncloudmusic"},
                                                {"title", i == 1 ? QStringLiteral("NetEase Song") : QStringLiteral("Playlist Song %1").arg(i)},
                                                {"playOrder", i + 1}, {"isCurrentPlaying", i == 1 ? 1 : 0}});
            player.current = 1;
            player.reportApp("com.vessany.vsncloudmusic", "NetEase Song", "9301", "external_com.vessany.vsncloudmusic:9301");
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"message", "ok"}}).toJson(QJsonDocument::Compact));
        });
        FakePlayerKugou kugou(player.fake);
        kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        FakeAppleMusic::installRoutes(player.fake);
        Opened o;
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, size, o));
        QQuickItem* content = o.window->contentItem();
        QPointer<QObject> sheet = o.page->findChild<QObject*>("play-queue-sheet");
        QVERIFY(sheet);
        const auto row = [&](int n) { return findVisible(content, QStringLiteral("play-queue-row-%1").arg(n)); };
        const auto tap = [&](int n) {
            QTRY_VERIFY_WITH_TIMEOUT(!o.controller->loading() && row(n), 10'000);
            player.fake.clearLog();
            press(o.window, {QStringLiteral("play-queue-row-%1").arg(n), "play-queue-row-text"});
        };
        // Closed as its close button does, now playing shows `title`; then the sheet opens again.
        const auto shows = [&](const QString& title, const QString& name) {
            QMetaObject::invokeMethod(sheet, "close");
            QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), 10'000);
            QTRY_COMPARE_WITH_TIMEOUT(findVisible(content, "player-song-title")->property("text").toString(), title, 15'000);
            QTest::mouseMove(o.window, QPoint(5, o.window->height() - 5));
            QVERIFY(QuickItems::waitAtRest(o.window));
            QVERIFY(!ScreenCapture::save(o.window, QStringLiteral("play_queue_entry_%1_%2").arg(name, suffix), 600).isEmpty());
            player.queue = queued;
            player.current = 2;
            QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "player-queue-button"), 10'000);
            press(o.window, {"player-queue-button"});
            QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 10'000);
            QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 20, 10'000);
        };
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 20, 10'000);

        tap(3);
        QTRY_COMPARE_WITH_TIMEOUT(netease.plays().size(), 1, 5000);
        QCOMPARE(netease.plays().first().value("tracks").toArray().first().toObject().value("id").toString(), QString("pl7"));
        // The open sheet reads the queue the player now holds, the tapped song marked.
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 3, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(row(1) && findVisible(row(1), "play-queue-row-playing"), 10'000);
        QVERIFY(!findVisible(row(0), "play-queue-row-playing"));
        QVERIFY(!ScreenCapture::save(o.window, "play_queue_after_netease_entry_" + suffix, 600).isEmpty());
        shows("NetEase Song", "netease");

        tap(4);
        QTRY_VERIFY_WITH_TIMEOUT(player.fake.requestCount("/music/command") > 0, 5000);
        QVERIFY(player.fake.requests("/music/command").last().queryValue("metadata_key_source") == "com.vessany.qqmusic");
        player.reportApp("com.vessany.qqmusic", "QQ Song", "qq://song/2000001", "qq://song/2000001");
        shows("QQ Song", "qq_music");

        tap(5);
        QTRY_COMPARE_WITH_TIMEOUT(kugou.playingSongId(), QStringLiteral("kg6"), 10'000);
        player.reportApp("com.vessany.kugouhifi", "Kugou Song", "kg6", "external_com.vessany.kugouhifi:kg6");
        shows("Kugou Song", "kugou");

        tap(6);
        QTRY_COMPARE_WITH_TIMEOUT(player.fake.requestCount(FakeAppleMusic::kQueueSelect), 1, 5000);
        QCOMPARE(player.fake.requests(FakeAppleMusic::kQueueSelect).first().queryValue("extra_song_id"), QString("1000000002"));
        player.reportApp("com.vessany.vsnapplemusic", "Apple Song", "1000000002", "applemusic:song:1000000002");
        shows("Apple Song", "apple_music");
    }

    // Each service's entry carries its service's small mark, so a Kugou and an Apple Music song of
    // one title are two different rows. The open sheet's mark follows what the player reports
    // playing, whichever service's entry was tapped: after a QQ Music entry the player reports
    // that song and names that entry current, and the earlier entry is no longer marked.
    void theMarkFollowsThePlayerAfterAQqEntry() {
        QueuePlayer player;
        player.nowPlayingV2 = true;
        player.fill(12);
        player.putServiceEntries(3);
        player.change(5, {{"title", "One Title"}, {"artist", "Band"}});
        player.change(6, {{"title", "One Title"}, {"artist", "Band"}});
        QVERIFY(player.start());
        player.reportLocal(songPath(3), "Track 3");
        Opened o;
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));
        QQuickItem* content = o.window->contentItem();
        const auto row = [&](int n) { return findVisible(content, QStringLiteral("play-queue-row-%1").arg(n)); };
        const auto marked = [&](int n) { return row(n) && findVisible(row(n), "play-queue-row-playing"); };
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 12, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(marked(2), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!o.controller->loading() && row(4), 10'000);
        const auto serviceMark = [&](int n) {
            QQuickItem* mark = row(n) ? findVisible(row(n), "play-queue-row-service") : nullptr;
            return mark ? mark->property("source").toUrl().toString() : QString();
        };
        QVERIFY(serviceMark(2).isEmpty());  // the player's own file
        QSet<QString> marks;
        for (int n = 3; n <= 6; ++n) {
            QTRY_VERIFY2(!serviceMark(n).isEmpty(), qPrintable(QString::number(n)));
            marks << serviceMark(n);
        }
        QCOMPARE(marks.size(), 4);
        QCOMPARE(findVisible(row(5), "play-queue-row-title")->property("text"), findVisible(row(6), "play-queue-row-title")->property("text"));

        // The player takes the QQ song: its queue names that entry current, its now playing the song.
        player.fake.setRouteHandler("GET", "/music/command", [&](const RecordedRequest& r) {
            player.current = 4;
            for (int i = 0; i < player.queue.size(); ++i) player.change(i, {{"isCurrentPlaying", i == 4 ? 1 : 0}});
            player.reportApp("com.vessany.qqmusic", "QQ Song", "qq://song/2000001", "qq://song/2000001");
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"requestId", r.queryValue("requestId")}, {"data", true}})
                                       .toJson(QJsonDocument::Compact));
        });
        press(o.window, {"play-queue-row-4", "play-queue-row-text"});
        QTRY_VERIFY_WITH_TIMEOUT(player.fake.requestCount("/music/command") > 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(marked(4), 10'000);
        QVERIFY(!marked(2));
        QVERIFY(!ScreenCapture::save(o.window, u"play_queue_after_qq_entry"_qs, 600).isEmpty());
    }

    // A file of a folder playing: below the queue's last entry the sheet shows the files the
    // player's folder continuation plays next, as the user reads them: the heading with the
    // count, the folder, the first three numbered, and all four once "Show all" is pressed.
    void theFolderContinuationFollowsTheLastEntry() {
        QueuePlayer player;
        player.fill(6);
        QVERIFY(player.start());
        const QJsonObject preview{{"code", 1},
                                  {"data", QJsonObject{{"version", 1}, {"status", "ok"}, {"context_key", "folder-ctx"},
                                                       {"current_path", songPath(3)}, {"folder_path", "/music/next"},
                                                       {"files", QJsonArray{"a.flac", "b.flac", "c.flac", "d.flac"}},
                                                       {"total_count", 4}}}};
        player.fake.setRoute("GET", "/music/folder_continuation_preview",
                             FakeReply::json(QJsonDocument(preview).toJson(QJsonDocument::Compact)));
        Opened o;
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));
        QQuickItem* content = o.window->contentItem();
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 6, 10'000);
        QQuickItem* footer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(footer = findVisible(content, "play-queue-continuation"), 10'000);
        // What the footer reads, top to bottom: every visible text under it.
        const auto texts = [&] {
            QStringList out;
            std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (!item->isVisible()) return;
                if (item->inherits("QQuickText")) out << item->property("text").toString();
                QList<QQuickItem*> children = item->childItems();
                // A row's texts read from the left, anything else from the top.
                const bool across = item->inherits("QQuickRow");
                const auto place = [across](QQuickItem* child) {
                    const QPointF at = child->mapToScene(QPointF(0, 0));
                    return across ? at.x() : at.y();
                };
                std::stable_sort(children.begin(), children.end(), [&](QQuickItem* a, QQuickItem* b) { return place(a) < place(b); });
                for (QQuickItem* child : children) walk(child);
            };
            walk(footer);
            return out;
        };
        const QStringList collapsed{"Next folder continuation", "4 songs", "/music/next", "01", "a.flac", "02", "b.flac",
                                    "03", "c.flac"};
        QTRY_COMPARE_WITH_TIMEOUT(texts().mid(0, 9), collapsed, 5000);
        QVERIFY(texts().contains("Show all"));
        QVERIFY(!texts().contains("d.flac"));
        // Below the last entry, not over it.
        auto* list = findVisible(content, "play-queue-list");
        list->setProperty("contentY", qMax(0.0, list->property("contentHeight").toDouble() - list->height()));
        QQuickItem* last = nullptr;
        QTRY_VERIFY(last = findVisible(content, "play-queue-row-5"));
        QVERIFY(footer->mapToScene(QPointF(0, 0)).y() >= last->mapToScene(QPointF(0, last->height())).y() - 0.5);
        QVERIFY(!ScreenCapture::save(o.window, u"play_queue_folder_continuation"_qs, 600).isEmpty());
        press(o.window, {"play-queue-continuation", "folder-preview-toggle"});
        QTRY_VERIFY_WITH_TIMEOUT(texts().contains("d.flac"), 5000);
        QVERIFY(QuickItems::waitAtRest(o.window));
        // Laid out again once the rows are made anew.
        QTRY_COMPARE_WITH_TIMEOUT(texts().mid(3, 8), (QStringList{"01", "a.flac", "02", "b.flac", "03", "c.flac", "04", "d.flac"}),
                                  5000);
        QVERIFY(texts().contains("Collapse"));
        QVERIFY(!texts().contains("Show all"));
    }

    // An Apple Music entry far down the queue, tapped: the player takes it and names it current,
    // and the sheet reads its queue again. The list stays where the user had it, the tapped
    // entry in sight and marked, rather than going back to entry 01.
    void theTappedAppleEntryStaysInViewAfterTheReread() {
        QueuePlayer player;
        player.nowPlayingV2 = true;
        player.fill(40);
        player.change(30, {{"musicPath", "applemusic://song/1000000031"}, {"sourcePlatform", "com.vessany.vsnapplemusic"},
                           {"title", "Apple Song"}});
        QVERIFY(player.start());
        player.reportLocal(songPath(3), "Track 3");
        FakeAppleMusic::installRoutes(player.fake);
        player.fake.setRouteHandler("GET", FakeAppleMusic::kQueueSelect, [&](const RecordedRequest&) {
            player.current = 30;
            for (int i = 0; i < player.queue.size(); ++i) player.change(i, {{"isCurrentPlaying", i == 30 ? 1 : 0}});
            player.reportApp("com.vessany.vsnapplemusic", "Apple Song", "1000000031", "applemusic:song:1000000031");
            return FakeReply::json(R"({"code":200,"message":"ok","data":true})");
        });
        Opened o;
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));
        QQuickItem* content = o.window->contentItem();
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 40, 10'000);
        auto* list = findVisible(content, "play-queue-list");
        QVERIFY(list);
        const auto row = [&](int n) { return findVisible(content, QStringLiteral("play-queue-row-%1").arg(n)); };
        // Whole inside the list's view.
        const auto inView = [&](int n) {
            QQuickItem* r = row(n);
            if (!r) return false;
            const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
            const QRectF at = r->mapRectToScene(QRectF(0, 0, r->width(), r->height()));
            return at.top() >= view.top() - 0.5 && at.bottom() <= view.bottom() + 0.5;
        };
        // Scrolled as a user does, the Apple entry a little below the middle.
        list->setProperty("contentY", 30 * 52.0 - list->height() / 2);
        QTRY_VERIFY_WITH_TIMEOUT(inView(30), 5000);
        QVERIFY(!inView(0));
        QTRY_VERIFY_WITH_TIMEOUT(!o.controller->loading(), 10'000);
        player.fake.clearLog();
        press(o.window, {"play-queue-row-30", "play-queue-row-text"});
        QTRY_COMPARE_WITH_TIMEOUT(player.fake.requestCount(FakeAppleMusic::kQueueSelect), 1, 5000);
        QCOMPARE(player.fake.requests(FakeAppleMusic::kQueueSelect).first().queryValue("extra_song_id"), QString("1000000031"));
        // The queue read again, its answer in the list.
        QTRY_VERIFY_WITH_TIMEOUT(player.pagesAsked().size() >= 1 && !o.controller->loading() && o.controller->window().size() == 40,
                                 10'000);
        QVERIFY(QuickItems::waitAtRest(o.window));
        QVERIFY2(inView(30), qPrintable(QStringLiteral("contentY %1").arg(list->property("contentY").toDouble())));
        QVERIFY(!inView(0));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(row(30), "play-queue-row-playing"), 10'000);
        QVERIFY(!ScreenCapture::save(o.window, u"play_queue_after_apple_entry"_qs, 600).isEmpty());
    }

    // Closed and opened again in the same window, twice (the second time after it
    // paged): each time a wheel turn at the end of the first page moves the list
    // and asks the player for the next page.
    void aSheetOpenedAgainTakesTheWheel() {
        QueuePlayer player;
        player.fill(2000);
        QVERIFY(player.start());
        Opened o;  // its clock outlives the page that reads it
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));
        QQuickItem* content = o.window->contentItem();
        QPointer<QObject> sheet = o.page->findChild<QObject*>("play-queue-sheet");
        QVERIFY(sheet);
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 500, 10'000);
        for (int opening = 1; opening <= 2; ++opening) {
            // Closed as its close button does: a key would also reach the page under it.
            QMetaObject::invokeMethod(sheet, "close");
            QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), 10'000);
            player.fake.clearLog();
            QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "player-queue-button"), 10'000);
            press(o.window, {"player-queue-button"});
            QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 10'000);
            QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 500, 10'000);
            QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "play-queue-row-0"), 10'000);
            QCOMPARE(player.pagesAsked(), QList<int>{0});
            o.fakeClock.advance(PlayQueueSheetController::kPagingArmMs);
            o.fakeClock.advance(PlayQueueSheetController::kPageSettleMs + 1);

            auto* list = findVisible(content, "play-queue-list");
            QVERIFY(list);
            QCOMPARE(list->property("contentY").toDouble(), 0.0);
            const double nearEnd = 500 * 52 - list->height() - 400;
            list->setProperty("contentY", nearEnd);
            // A turn that lands while the sheet still settles may be lost: turned until the list moves.
            for (int turn = 0; turn < 20 && list->property("contentY").toDouble() <= nearEnd; ++turn) {
                wheel(o.window, list, -6);
                (void)QTest::qWaitFor([&] { return list->property("contentY").toDouble() > nearEnd; }, 500);
            }
            QVERIFY2(list->property("contentY").toDouble() > nearEnd, qPrintable(QStringLiteral("opening %1").arg(opening)));
            QTRY_COMPARE_WITH_TIMEOUT(player.pagesAsked(), (QList<int>{0, 1}), 10'000);
            QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 1000, 10'000);
        }
    }

#ifdef VSN_BENCHMARKS
    // Opt-in benchmark (VSN_BENCH=1), no timing asserted: opening the sheet on
    // a 10,000-entry queue against an empty one, alternated in one run. Time
    // from the player's first page leaving to the first frame that shows it,
    // the memory the open sheet holds (only the first page is held) and the
    // longest stall of the GUI thread; then, once, on the long queue, a wheel
    // turn at the end of the first page until the second one shows.
    void openingATenThousandEntryQueueBenchmark() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        QueuePlayer player;
        player.fill(10'000);
        QVERIFY(player.start());
        QElapsedTimer since;
        since.start();
        qint64 servedAt = -1;
        player.pageServed = [&] {
            if (servedAt < 0) servedAt = since.elapsed();
        };
        Opened o;  // its clock outlives the page that reads it
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));  // warm-up
        QQuickItem* content = o.window->contentItem();
        QPointer<QObject> sheet = o.page->findChild<QObject*>("play-queue-sheet");
        QVERIFY(sheet);
        // Closed as its close button does: a key would also reach the page under it.
        const auto close = [&] {
            QMetaObject::invokeMethod(sheet, "close");
            return QTest::qWaitFor([&] { return sheet && !sheet->property("visible").toBool(); }, 10'000);
        };
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 500, 10'000);
        QVERIFY(close());

        struct Sample {
            QList<qint64> ms, kib, stall;
        };
        Sample empty, full, paging;
        const int rounds = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_ROUNDS") ? qEnvironmentVariableIntValue("VSN_BENCH_ROUNDS") : 5);
        for (int round = 0; round < rounds; ++round) {
            for (const int size : {0, 10'000}) {
                player.fill(size);
                QVERIFY(QuickItems::waitForFrame(o.window));
                const qint64 before = residentKiB();
                servedAt = -1;
                // Waited for inside a real event loop and probed every 1 ms: QTest::qWaitFor sleeps 10 ms
                // between its passes, which would count as a stall of the sheet.
                auto probe = std::make_unique<BenchProbes::StallProbe>();
                QTest::mouseClick(o.window, Qt::LeftButton, {}, pointIn(findVisible(content, "player-queue-button"), 0.5));
                const char* shown = size ? "play-queue-row-0" : "playlistEmptyHint";
                QVERIFY(BenchProbes::runUntil([&] { return servedAt >= 0 && findVisible(content, shown); }, 20'000));
                QVERIFY(BenchProbes::runUntilFrame(o.window));
                const qint64 ms = since.elapsed() - servedAt;
                const qint64 kib = residentKiB() - before;
                (size ? full : empty).stall << probe->longestMs();
                // Only the first page is held, however long the queue.
                QCOMPARE(o.controller->window().size(), size ? 500 : 0);
                (size ? full : empty).ms << ms;
                (size ? full : empty).kib << kib;
                // Paging is timed once, on the first opening of the long queue.
                if (size && round == 0) {
                    auto* list = findVisible(content, "play-queue-list");
                    QVERIFY(list);
                    // Paging arms once the sheet has slid in and the first page has settled.
                    QVERIFY(QTest::qWaitFor([&] { return sheet && sheet->property("opened").toBool(); }, 10'000));
                    o.fakeClock.advance(PlayQueueSheetController::kPagingArmMs);
                    o.fakeClock.advance(PlayQueueSheetController::kPageSettleMs + 1);
                    // A wheel turn that lands while the sheet still slides in is lost: turned again until
                    // the next page is asked for, timed from the turn that asked.
                    const int asked = int(player.pagesAsked().size());
                    QElapsedTimer dragged;
                    for (int turn = 0; turn < 20 && int(player.pagesAsked().size()) == asked; ++turn) {
                        probe = std::make_unique<BenchProbes::StallProbe>();
                        dragged.start();
                        list->setProperty("contentY", 500 * 52 - list->height() - 400);
                        wheel(o.window, list, -6);
                        (void)BenchProbes::runUntil([&] { return int(player.pagesAsked().size()) > asked; }, 500);
                    }
                    QVERIFY(BenchProbes::runUntil([&] { return o.controller->window().size() == 1000; }, 20'000));
                    QVERIFY(BenchProbes::runUntilFrame(o.window));
                    paging.ms << dragged.elapsed();
                    paging.stall << probe->longestMs();
                }
                QVERIFY(close());
            }
        }
        const qint64 emptyMs = medianOf(empty.ms), fullMs = medianOf(full.ms);
        const qint64 emptyKib = medianOf(empty.kib), fullKib = medianOf(full.kib);
        const QByteArray line =
            QStringLiteral("BENCH queue sheet, first page sent to first frame: empty %1 ms, 10,000 entries %2 ms, ratio %3x; "
                           "resident memory gained while open: empty %4 KiB, 10,000 entries %5 KiB, ratio %6x (medians of %7)")
                .arg(emptyMs)
                .arg(fullMs)
                .arg(double(fullMs) / double(qMax<qint64>(1, emptyMs)), 0, 'f', 2)
                .arg(emptyKib)
                .arg(fullKib)
                .arg(double(fullKib) / double(qMax<qint64>(1, emptyKib)), 0, 'f', 2)
                .arg(rounds)
                .toUtf8() +
            QStringLiteral("; longest GUI stall while opening: empty %1 ms (worst %2), 10,000 entries %3 ms (worst %4); "
                           "second page, wheel to its frame (once): %5 ms, longest GUI stall %6 ms")
                .arg(medianOf(empty.stall))
                .arg(*std::max_element(empty.stall.cbegin(), empty.stall.cend()))
                .arg(medianOf(full.stall))
                .arg(*std::max_element(full.stall.cbegin(), full.stall.cend()))
                .arg(medianOf(paging.ms))
                .arg(medianOf(paging.stall))
                .toUtf8();
        fprintf(stdout, "%s\n", line.constData());
        fflush(stdout);
    }

    // A player that answers every page with its whole queue in one reply:
    // 400,000 entries against 500, alternated in one run. The longest stall of
    // the GUI thread from the press to the first frame of rows, and from the
    // first page leaving the player to that frame.
    void aWholeQueueInOneReplyBenchmark() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        QueuePlayer player;
        player.fill(500);
        QVERIFY(player.start());
        Opened o;
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QVERIFY(open(stage, player, QSize(420, 860), o));  // warm-up
        QQuickItem* content = o.window->contentItem();
        QPointer<QObject> sheet = o.page->findChild<QObject*>("play-queue-sheet");
        QVERIFY(sheet);
        QTRY_COMPARE_WITH_TIMEOUT(o.controller->window().size(), 500, 10'000);
        const auto close = [&] {
            QMetaObject::invokeMethod(sheet, "close");
            return QTest::qWaitFor([&] { return sheet && !sheet->property("visible").toBool(); }, 10'000);
        };
        QVERIFY(close());
        // The whole queue, made once (the fake answers in this thread, and making it would count as
        // a stall), of short entries: 400,000 of them stay under the transport's 64 MiB body cap.
        QHash<int, QByteArray> bodies;
        for (const int size : {500, 400'000}) {
            QByteArray data;
            data.reserve(size * 64);
            for (int n = 1; n <= size; ++n) {
                data += (n > 1 ? "," : "") + QByteArrayLiteral("{\"id\":") + QByteArray::number(n) +
                        ",\"musicPath\":\"/m/" + QByteArray::number(n) + ".flac\",\"title\":\"T" + QByteArray::number(n) +
                        "\",\"playOrder\":" + QByteArray::number(n) + "}";
            }
            bodies.insert(size, "{\"code\":200,\"total\":" + QByteArray::number(size) + ",\"currentIndex\":2,\"data\":[" +
                                    data + "]}");
        }
        QHash<int, QList<qint64>> stalls, afterReply;
        const int rounds = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_ROUNDS") ? qEnvironmentVariableIntValue("VSN_BENCH_ROUNDS") : 5);
        for (int round = 0; round < rounds; ++round) {
            for (const int size : {500, 400'000}) {
                // The reply waits until the sheet is up, so what it costs is not the sheet's building.
                player.fake.setRoute("GET", "/music/current_playlist", FakeReply::hold());
                QVERIFY(QuickItems::waitForFrame(o.window));
                auto probe = std::make_unique<EventLoopProbe>(1);
                QTest::mouseClick(o.window, Qt::LeftButton, {}, pointIn(findVisible(content, "player-queue-button"), 0.5));
                QVERIFY(BenchProbes::runUntil([&] { return sheet && sheet->property("opened").toBool() && player.fake.heldCount() > 0; }, 20'000));
                QVERIFY(QuickItems::waitForFrame(o.window));
                auto replied = std::make_unique<EventLoopProbe>(1);
                player.fake.releaseHeld(FakeReply::json(bodies.value(size)));
                QVERIFY2(BenchProbes::runUntil([&] { return findVisible(content, "play-queue-row-0") != nullptr; }, 120'000),
                         qPrintable(QStringLiteral("%1 entries").arg(size)));
                QVERIFY(QuickItems::waitForFrame(o.window));
                stalls[size] << probe->maxGapMs();
                afterReply[size] << replied->maxGapMs();
                // Only the page asked for is held, however long the reply.
                QCOMPARE(o.controller->window().size(), 500);
                QVERIFY(close());
            }
        }
        const auto figures = [](const QList<qint64>& small, const QList<qint64>& large) {
            return QStringLiteral("500 entries %1 ms, 400,000 entries %2 ms (worst %3 ms), ratio %4x")
                .arg(medianOf(small))
                .arg(medianOf(large))
                .arg(*std::max_element(large.cbegin(), large.cend()))
                .arg(BenchProbes::ratio(medianOf(large), medianOf(small)));
        };
        BenchProbes::report(QStringLiteral("whole queue in one reply (%1 MB for 400,000), longest GUI stall, medians of %2: "
                                           "from the reply to the first rows %3; from the press, the sheet's building and the reply's wait too, %4")
                                .arg(bodies.value(400'000).size() / 1'000'000)
                                .arg(rounds)
                                .arg(figures(afterReply.value(500), afterReply.value(400'000)))
                                .arg(figures(stalls.value(500), stalls.value(400'000))));
    }
#endif
};

QTEST_MAIN(TestScreenPlayQueue)
#include "tst_screen_play_queue.moc"
