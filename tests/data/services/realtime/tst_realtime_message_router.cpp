/*
 * Feeds single frames to a RealtimeMessageRouter and checks which signal comes out and with which
 * arguments. feedRouter() parses the frame and chooses between routeObject() and routeText(),
 * while Spies records the router's signals. Frames that answer a request depend on
 * router.pendingRequests(), so the tests add entries there before feeding. The first test checks
 * that a frame gives its one expected signal or none, and the second follows a pending request
 * until it is completed and removed.
 */
#include "data/services/realtime/realtime_message_router.h"
#include "fake_clock.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// Each frame kind the router takes, and the one signal it comes out as.
namespace {
// Expected arguments are parsed in the same way as the frame in feedRouter(), so the two objects
// compare equal. Text that is not an object would give an empty one.
QJsonObject routerJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

// The session's own split: a JSON object goes in as an object, anything else as text.
void feedRouter(RealtimeMessageRouter& router, const QString& frame) {
    // Trimming lets an object with blanks around it still parse, and its raw text is passed along
    // trimmed. Plain text goes to routeText() untrimmed, so any blanks reach the router.
    const QJsonDocument doc = QJsonDocument::fromJson(frame.trimmed().toUtf8());
    if (doc.isObject()) router.routeObject(doc.object(), frame.trimmed());
    else router.routeText(frame);
}
}  // namespace

class TestRealtimeMessageRouter : public QObject {
    Q_OBJECT

    struct Spies {
        QSignalSpy completed, favorites, seek, progress, scan, search, optical, launch, library;
        // A spy records only what is emitted after it is connected, so this must be built before
        // the first frame is fed.
        explicit Spies(RealtimeMessageRouter& r)
            : completed(&r, &RealtimeMessageRouter::requestCompleted),
              favorites(&r, &RealtimeMessageRouter::favoriteListChanged),
              seek(&r, &RealtimeMessageRouter::seekProgress),
              progress(&r, &RealtimeMessageRouter::realtimeProgress),
              scan(&r, &RealtimeMessageRouter::scanProgressMessage),
              search(&r, &RealtimeMessageRouter::searchPlayStateReceived),
              optical(&r, &RealtimeMessageRouter::opticalDriveMessage),
              launch(&r, &RealtimeMessageRouter::streamingAppLaunchReply),
              library(&r, &RealtimeMessageRouter::streamingAppsLibraryReceived) {}
        // QSignalSpy cannot be copied, so the map holds pointers into this object and is valid
        // only as long as the Spies instance lives.
        QHash<QString, QSignalSpy*> byName() {
            return {{"requestCompleted", &completed},   {"favoriteListChanged", &favorites},
                    {"seekProgress", &seek},            {"realtimeProgress", &progress},
                    {"scanProgressMessage", &scan},     {"searchPlayStateReceived", &search},
                    {"opticalDriveMessage", &optical},  {"streamingAppLaunchReply", &launch},
                    {"streamingAppsLibraryReceived", &library}};
        }
    };

private slots:
    void eachFrameComesOutAsItsOneSignal_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("signal");  // empty: nothing comes out
        QTest::addColumn<QVariantList>("arguments");
        const char* seek = R"({"type":"typeSeekFastRewind","progress":42})";
        QTest::newRow("seek") << seek << "seekProgress" << QVariantList{42};
        // A known type without the field it reports gives no signal, rather than one with a zero
        // position.
        QTest::newRow("seek without progress") << R"({"type":"typeSeekFastRewind"})" << "" << QVariantList{};
        const char* play = R"({"type":"play_progress","current":1,"duration":2})";
        QTest::newRow("play progress") << play << "realtimeProgress" << QVariantList{routerJson(play)};
        QTest::newRow("type is case-sensitive") << R"({"type":"Play_Progress","current":1})" << "" << QVariantList{};
        // There is no type at all here; "scanPath" together with "progress" is enough to mark it
        // as scan progress.
        const char* scanNoType = R"({"scanPath":"/a","progress":5})";
        QTest::newRow("scan without type") << scanNoType << "scanProgressMessage" << QVariantList{routerJson(scanNoType)};
        const char* scanTyped = R"({"type":"scan_progress","scanPath":"/a"})";
        QTest::newRow("scan progress") << scanTyped << "scanProgressMessage" << QVariantList{routerJson(scanTyped)};
        const char* scanSync = R"({"type":"scan_sync_v2_event","scanPath":"/a"})";
        QTest::newRow("scan sync event") << scanSync << "scanProgressMessage" << QVariantList{routerJson(scanSync)};
        // An unknown type does not end the matter: the frame is still recognised by its "path" and
        // "progress" members.
        const char* scanShape = R"({"type":"x","path":"/a","progress":5})";
        QTest::newRow("unknown type, scan shape") << scanShape << "scanProgressMessage" << QVariantList{routerJson(scanShape)};
        const char* search = R"({"type":"search_play_state","requestId":" 9 "})";
        // The id argument is trimmed to "9", while the object that goes with it keeps " 9 " as
        // received.
        QTest::newRow("search play state") << search << "searchPlayStateReceived" << QVariantList{"9", routerJson(search)};
        // This kind is matched by "requestId" only, whereas the songAdd replies further down carry
        // their id in "request_id".
        QTest::newRow("search play state by request_id only") << R"({"type":"search_play_state","request_id":"9"})" << ""
                                                               << QVariantList{};
        const char* drive = R"({"type":"returnOpticalDriveStatus","opticalDriveStatus":true})";
        // Both optical drive kinds share one signal, so the type is passed as its first argument
        // to tell them apart.
        QTest::newRow("optical drive status") << drive << "opticalDriveMessage"
                                              << QVariantList{"returnOpticalDriveStatus", routerJson(drive)};
        const char* toDrive = R"({"type":"returnSwitchToOpticalDrive","code":1})";
        QTest::newRow("switch to optical drive") << toDrive << "opticalDriveMessage"
                                                 << QVariantList{"returnSwitchToOpticalDrive", routerJson(toDrive)};
        QTest::newRow("streaming launch as text") << "streamingMedia success" << "streamingAppLaunchReply"
                                                  << QVariantList{"streamingMedia success"};
        const char* launchJson = R"({"type":"x","msg":"streamingMedia fail"})";
        // The argument is the whole frame as text, not the "msg" value, which is why routeObject()
        // is also given the raw text.
        QTest::newRow("streaming launch inside JSON") << launchJson << "streamingAppLaunchReply" << QVariantList{launchJson};
        const char* apps = R"({"type":"apps","vsn_music_app":[]})";
        QTest::newRow("streaming library") << apps << "streamingAppsLibraryReceived" << QVariantList{routerJson(apps)};
        QTest::newRow("pong as text") << "pong" << "" << QVariantList{};
        QTest::newRow("pong as JSON") << R"({"type":"pong"})" << "" << QVariantList{};
        QTest::newRow("unknown text") << "hello" << "" << QVariantList{};
        QTest::newRow("reply text with a trailing blank") << "songAdd success " << "" << QVariantList{};
        // The id is trimmed to 42 and picks the second of the two pending requests. {"n", 2} is
        // the data that was added with it, which shows that 41 was not taken.
        QTest::newRow("song added, by id") << R"({"type":"songAdd","status":"success","request_id":" 42 "})"
                                           << "requestCompleted" << QVariantList{"songAdd", "42", true, QJsonObject{{"n", 2}}};
        QTest::newRow("song add failed, as text") << "songAdd fail" << "" << QVariantList{};  // two pending: cannot tell which
        // The id matches a waiting request, but "pending" is not a result, so nothing is
        // completed.
        QTest::newRow("reply still pending") << R"({"type":"songAdd","status":"pending","request_id":"41"})" << ""
                                             << QVariantList{};
    }
    void eachFrameComesOutAsItsOneSignal() {
        QFETCH(QString, frame);
        QFETCH(QString, signal);
        QFETCH(QVariantList, arguments);
        FakeClock clock;
        RealtimeMessageRouter router(clock);
        // Two requests of one kind wait at once, each with its own id and data, so a reply must
        // name its id to be matched.
        router.pendingRequests().add("songAdd", "41", {{"n", 1}});
        router.pendingRequests().add("songAdd", "42", {{"n", 2}});
        Spies spies(router);
        feedRouter(router, frame);
        const auto all = spies.byName();
        // Each spy is checked, not just the expected one, so a frame that also sets off a second
        // signal fails. An empty signal name matches no key and requires all of them to stay
        // silent.
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            QVERIFY2(it.value()->size() == (it.key() == signal ? 1 : 0), qPrintable(it.key()));
        // The loop has already proved that this spy holds exactly one emission, so at(0) exists.
        if (!signal.isEmpty()) QCOMPARE(all.value(signal)->at(0), arguments);
    }

    // A confirmed favourite changes the list; a song added to the queue does not.
    void repliesCompleteTheOnlyPendingRequestOfTheirKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("listChanges");
        QTest::newRow("song added") << "songAdd" << "songAdd success" << true << 0;
        QTest::newRow("song collected") << "collectSong" << "collectSong success" << true << 1;
        QTest::newRow("artist collected, JSON") << "collectArtist" << R"({"type":"collectArtist","status":"success"})" << true << 1;
        // A failed reply also completes its request, with success set to false, and leaves the
        // favourites alone.
        QTest::newRow("album add failed") << "addalbum" << "addalbum fail" << false << 0;
    }
    void repliesCompleteTheOnlyPendingRequestOfTheirKind() {
        QFETCH(QString, kind);
        QFETCH(QString, frame);
        QFETCH(bool, success);
        QFETCH(int, listChanges);
        FakeClock clock;
        RealtimeMessageRouter router(clock);
        // With only one request of its kind waiting, a reply that carries no id can still be
        // matched.
        router.pendingRequests().add(kind, "7", {{"requestId", "7"}});
        Spies spies(router);
        feedRouter(router, frame);
        QCOMPARE(spies.completed.size(), 1);
        // None of the frames contains an id, so "7" and the object at the end come from the
        // pending entry.
        QCOMPARE(spies.completed[0], (QVariantList{kind, "7", success, QJsonObject{{"requestId", "7"}}}));
        QCOMPARE(spies.favorites.size(), listChanges);
        // The entry must be gone once completed, or the next reply of this kind would be matched
        // to a request already answered.
        QCOMPARE(router.pendingRequests().pendingCount(kind), 0);
        // The same frame again finds no pending request, so the number of completions stays at
        // one.
        feedRouter(router, frame);  // nothing left to complete
        QCOMPARE(spies.completed.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRealtimeMessageRouter)
#include "tst_realtime_message_router.moc"
