/*
 * Runs the cover sync, the singer photo sync and the manager that starts them against a fake
 * player, with a database and media files in a temporary folder. A case creates the song table,
 * adds songs, sets the player's reply and starts a run; drive() then moves the services' clock
 * until the run ends. Results are read from the paths recorded in the table, the files written,
 * the requests the player received and the captured log. Log texts are compared literally, so
 * rewording a message in the services means changing it here too.
 */
#include "api_test_fixture.h"
#include "music_table_fixture.h"
#include "data/services/media_sync/cover_sync_service.h"
#include "data/database/database_helper.h"
#include "data/services/media_sync/media_sync_manager.h"
#include "core/media/safe_media_file_name.h"
#include "data/services/media_sync/singer_photo_sync_service.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A function static, because the message handler is a plain function with no test object to reach.
// It is shared by all cases, so init() empties it.
QStringList& capturedLog() {
    static QStringList lines;
    return lines;
}
// Only stores the text and does not pass it on to the previous handler, so messages logged during
// a case are not printed.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text) { capturedLog().append(text); }

// The table name is the serial with each character that is not a letter or digit turned into an
// underscore: AB-12:34 gives AB_12_34.
const QString kSerial = QStringLiteral("AB-12:34");
const QString kTable = QStringLiteral("music_data_AB_12_34");


QByteArray b64(const QByteArray& bytes) { return bytes.toBase64(); }

// (title, path) pairs of a bracket form, in order.
QList<QPair<QString, QString>> formEntries(const QByteArray& body, const QString& first, const QString& second) {
    // Fields of one entry are joined by the number in the first brackets: [0][title] and [0][path]
    // both fill entry 0, in whichever order they come.
    QHash<int, QPair<QString, QString>> byIndex;
    // The lazy match ends a value at the first CRLF, so a value containing one would be cut there;
    // a lone line feed is kept.
    static const QRegularExpression part(
        QStringLiteral("name=\"\\w+\\[(\\d+)\\]\\[(\\w+)\\]\"\\r\\n\\r\\n(.*?)\\r\\n"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = part.globalMatch(QString::fromUtf8(body)); it.hasNext();) {
        const auto m = it.next();
        // A field that is not named first is taken as the second one. The parameter second
        // therefore only documents the call.
        auto& entry = byIndex[m.captured(1).toInt()];
        (m.captured(2) == first ? entry.first : entry.second) = m.captured(3);
        Q_UNUSED(second);
    }
    QList<QPair<QString, QString>> out;
    // Relies on indexes running from 0 without a gap. With 0 and 2 alone, the result would be
    // entry 0 and an empty pair.
    for (int i = 0; i < byIndex.size(); ++i) out.append(byIndex.value(i));
    return out;
}

}  // namespace

class TestMediaSync : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Holds the fake player and the API client, which the services use through pointers, so it
    // must outlive them.
    std::unique_ptr<ApiTestFixture> fx;
    // The services' own clock: the device client's request timers run on fx->clock.
    std::unique_ptr<FakeClock> syncClock;
    std::unique_ptr<DatabaseHelper> db;
    std::unique_ptr<CoverSyncService> covers;
    std::unique_ptr<SingerPhotoSyncService> photos;
    std::unique_ptr<MediaSyncManager> manager;
    // The handler found by init(), put back by cleanup().
    QtMessageHandler previousHandler = nullptr;

    QString mediaBase() const { return dir->path() + "/media"; }
    QString coversDir() const { return mediaBase() + "/covers"; }

    void createTable() { QVERIFY(MusicTableFixture::create(db->database(), kTable)); }
    // The title is "T " plus the name, which is what player replies must echo to match a song. An
    // empty coverArt, artist or localPath is passed as a null value, while singerPhoto is passed
    // as given.
    void addSong(const QString& name, const QString& coverArt, const QString& artist = {}, const QString& localPath = {},
                 const QString& singerPhoto = {}) {
        QVERIFY(MusicTableFixture::insert(db->database(), kTable,
                                          {{"path", "/m/" + name + ".flac"},
                                           {"name", name},
                                           {"title", "T " + name},
                                           {"artist", artist.isEmpty() ? QVariant() : artist},
                                           {"coverArt", coverArt.isEmpty() ? QVariant() : coverArt},
                                           {"localPath", localPath.isEmpty() ? QVariant() : localPath},
                                           {"singerPhoto", singerPhoto}}));
    }
    QString column(const QString& name, const QString& col) {
        QSqlQuery q(db->database());
        // Column and table names cannot be bound as values, so they are put into the text; only
        // the song name is bound.
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE name = ?").arg(col, kTable));
        q.addBindValue(name);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // A file that cannot be opened reads as empty, so comparing with real content also proves that
    // the file exists.
    QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Looks for a part of any captured line. A case that checks for absence must clear the log
    // first.
    bool logged(const QString& text) const {
        for (const QString& line : capturedLog())
            if (line.contains(text)) return true;
        return false;
    }

    // Answers every cover request with a cover per requested title, content "img:<title>".
    void serveAllCovers() {
        // The reply is built from each request's own body, so one handler serves every batch with
        // the titles it asked for.
        fx->player.setRouteHandler("POST", "/music/cover", [](const RecordedRequest& r) {
            QJsonArray data;
            for (const auto& [title, path] : formEntries(r.body, "title", "path"))
                data.append(QJsonObject{{"songName", title}, {"coverContent", QString(b64("img:" + title.toUtf8()))}});
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 1}, {"message", "ok"}, {"data", data}}).toJson());
        });
    }

    // Runs a service's background synchronisation to its end on the fake clock.
    void drive(MediaFileSyncService& service) {
        // Alternates between two kinds of waiting: real time until the player's answer has led to
        // a new timer or to the end of the run, then a jump of the fake clock to that timer. The
        // round limit keeps a run that never ends from looping forever.
        for (int i = 0; i < 2000 && service.isSyncing(); ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(syncClock->nextDueMs() >= 0 || !service.isSyncing(), 5000);
            // Checked again because the wait above also ends when the run is over and no timer is
            // left. With a timer due at 1300 and the clock at 1000, it advances by 300.
            if (syncClock->nextDueMs() >= 0) syncClock->advance(syncClock->nextDueMs() - syncClock->nowMs());
        }
        // The loop also stops at its round limit, and this turns that into a failure.
        QVERIFY(!service.isSyncing());
    }

private slots:
    void init() {
        capturedLog().clear();
        // Installed before the services are built, so that messages from their construction are
        // captured too.
        previousHandler = qInstallMessageHandler(captureMessage);
        dir = std::make_unique<QTemporaryDir>();
        fx = std::make_unique<ApiTestFixture>();
        QVERIFY(fx->start());
        syncClock = std::make_unique<FakeClock>();
        db = std::make_unique<DatabaseHelper>(dir->path());
        // Takes pointers into fx and db, so both must exist by now. The two services share the
        // same clock, database and base folder.
        const MediaFileSyncService::Dependencies deps{fx->api.get(), fx->covers, db.get(), *syncClock, mediaBase()};
        covers = std::make_unique<CoverSyncService>(deps);
        photos = std::make_unique<SingerPhotoSyncService>(deps);
        manager = std::make_unique<MediaSyncManager>(
            MediaSyncManager::Dependencies{covers.get(), photos.get(), db.get(), *syncClock});
    }
    // Tears down users before what they use: the manager points to the services and the database,
    // and the services to the API client and the database. The old message handler comes back
    // last, after the destructors have run.
    void cleanup() {
        manager.reset();
        photos.reset();
        covers.reset();
        db.reset();
        fx.reset();
        syncClock.reset();
        qInstallMessageHandler(previousHandler);
    }

    void managerStartsAtMostOncePerSerialPerHour() {
        createTable();
        addSong("a", "/c/a.jpg");
        // The request is never answered, so the cover sync stays under way until it is stopped.
        fx->player.setRoute("POST", "/music/cover", FakeReply::hang());

        ApiTestFixture::await(manager->startSmartSync(kSerial));
        QVERIFY(logged("[MediaSyncManager] 需要同步封面的歌曲数: 1"));
        QVERIFY(covers->isSyncing());
        QVERIFY(!photos->isSyncing());  // no artists
        manager->stopAllSync();
        QVERIFY(!covers->isSyncing());

        // With the log emptied, the missing manager lines show that the second start is turned
        // away before it checks any table, and not just that it found no work.
        capturedLog().clear();
        ApiTestFixture::await(manager->startSmartSync(kSerial));
        QVERIFY(!logged("MediaSyncManager"));
        QVERIFY(!covers->isSyncing());

        // Another device (whose table does not exist) is not held back by this one's start.
        ApiTestFixture::await(manager->startSmartSync("cd-56:78"));
        QVERIFY(logged("[MediaSyncManager] 数据表不存在，跳过封面同步检查: music_data_cd_56_78"));
        QVERIFY(logged("[MediaSyncManager] 所有媒体文件已同步，无需启动同步服务"));

        // Advancing by exactly the interval is enough to allow the next start.
        syncClock->advance(MediaSyncManager::kMinStartIntervalMs);
        ApiTestFixture::await(manager->startSmartSync(kSerial));
        QVERIFY(covers->isSyncing());
        covers->stopSync();
    }

    void theThrottleForgetsOnlyTheOldestStartWhenFull() {
        // Starts one serial more than are remembered, so the last one pushes out SN0. The 1 ms
        // steps give each start its own time, and together they must stay below
        // kMinStartIntervalMs, or SN1 would be let through for its age.
        for (int i = 0; i <= MediaSyncManager::kMaxRememberedSerials; ++i) {
            ApiTestFixture::await(manager->startSmartSync(QString("SN%1").arg(i)));
            syncClock->advance(1);
        }
        capturedLog().clear();
        // Must come before SN0: starting SN0 again is itself remembered and would push out SN1.
        ApiTestFixture::await(manager->startSmartSync("SN1"));  // still remembered
        QVERIFY(!logged("MediaSyncManager"));
        ApiTestFixture::await(manager->startSmartSync("SN0"));  // the oldest made room
        // The serial has no table, so the message about the missing one is the proof that the
        // start was let through.
        QVERIFY(logged("music_data_SN0"));
    }

    // Each service's check reports the missing table on its own, and no request goes out to the
    // player.
    void missingTableStartsNothing() {
        ApiTestFixture::await(manager->startSmartSync(kSerial));
        QVERIFY(logged("[MediaSyncManager] 数据表不存在，跳过封面同步检查: " + kTable));
        QVERIFY(logged("[MediaSyncManager] 数据表不存在，跳过歌手头像同步检查: " + kTable));
        QVERIFY(!covers->isSyncing() && !photos->isSyncing());
        QVERIFY(fx->player.requests().isEmpty());
    }

    void atMostTwoHundredCoversInBatchesOfFive() {
        createTable();
        // Names are padded to three digits, so sorting by name gives the same order as insertion:
        // s007 is the eighth song and s200 the 201st.
        for (int i = 0; i < 203; ++i) addSong(QString("s%1").arg(i, 3, 10, QChar('0')), "/c/" + QString::number(i));
        serveAllCovers();
        // Both spies are set before the start, so that no early signal is missed.
        QSignalSpy batches(covers.get(), &CoverSyncService::batchUpdated);
        QSignalSpy completed(covers.get(), &CoverSyncService::syncCompleted);

        ApiTestFixture::await(covers->startSync(kSerial));
        QVERIFY(covers->isSyncing());
        drive(*covers);
        // 200 songs in batches of five make 40 requests. The last batch is logged as 196 to 200,
        // counted from one.
        QCOMPARE(fx->player.requestCount("/music/cover"), 40);
        QVERIFY(logged("封面同步: 限制处理 200/203 条（防止 OOM）"));
        QVERIFY(logged("处理第 196 到 200 条数据"));
        QCOMPARE(batches.size(), 40);
        QCOMPARE(completed.size(), 1);
        const QString file = column("s007", "localPath");
        QCOMPARE(file, coversDir() + "/" + CoverSyncService::coverFileName("T s007", "/c/7"));
        QCOMPARE(readFile(file), QByteArray("img:T s007"));
        QCOMPARE(column("s200", "localPath"), QString());  // beyond the limit: next time
    }

    // The device may skip songs and answer in any order: a cover lands on the
    // song it names, never on whichever song stood at its position.
    void coversAreMatchedByNameAndPathNotPosition() {
        createTable();
        addSong("one", "/c/1");
        addSong("two", "/c/2");
        addSong("three", "/c/3");
        addSong("four", "/c/4");
        // The reply leaves out "two" and lists three, four and one. Pairing by position would give
        // "one" the picture of "three".
        fx->player.setRoute("POST", "/music/cover", FakeReply::json(QJsonDocument(QJsonObject{
            {"code", 1}, {"message", "ok"},
            {"data", QJsonArray{QJsonObject{{"songName", "T three"}, {"coverContent", QString(b64("third"))}},
                                QJsonObject{{"songName", "T four"}, {"coverContent", "%%not base64%%"}},
                                QJsonObject{{"songName", "T one"}, {"coverContent", QString(b64("first"))}}}}}).toJson()));
        ApiTestFixture::await(covers->startSync(kSerial));
        drive(*covers);
        // "one" and "three" get their own pictures although the order differs, and "two", which
        // was not answered, keeps an empty path.
        QCOMPARE(readFile(column("one", "localPath")), QByteArray("first"));
        QCOMPARE(readFile(column("three", "localPath")), QByteArray("third"));
        QCOMPARE(column("two", "localPath"), QString());
        QCOMPARE(column("four", "localPath"), QString());  // its file was never written
        QVERIFY(logged("警告: 文件不存在，跳过更新: "));
    }

    // A device that answers every song of the batch but echoes no name, or
    // another one, answers in request order; with a cover missing, nothing
    // can be paired safely.
    void coversWithoutMatchingNamesPairByPosition_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("stored");
        const QString first = b64("first"), second = b64("second");
        // The first three rows have as many covers as songs, so position decides, whether names
        // are empty, different or absent.
        QTest::newRow("empty names") << QStringLiteral(R"({"code":1,"message":"ok","data":[
            {"songName":"","coverContent":"%1"},{"songName":"","coverContent":"%2"}]})").arg(first, second).toUtf8() << true;
        QTest::newRow("other names") << QStringLiteral(R"({"code":1,"message":"ok","data":[
            {"songName":"One.mp3","coverContent":"%1"},{"songName":"Two.mp3","coverContent":"%2"}]})").arg(first, second).toUtf8() << true;
        // A bare list without the surrounding object is accepted as well.
        QTest::newRow("list without names") << QStringLiteral(R"([{"coverContent":"%1"},{"coverContent":"%2"}])")
                                                   .arg(first, second).toUtf8() << true;
        // One cover for two songs could belong to either of them, so neither may get it.
        QTest::newRow("one cover for two songs") << QStringLiteral(R"({"code":1,"message":"ok","data":[
            {"songName":"","coverContent":"%1"}]})").arg(first).toUtf8() << false;
    }
    void coversWithoutMatchingNamesPairByPosition() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, stored);
        createTable();
        addSong("one", "/c/1");
        addSong("two", "/c/2");
        fx->player.setRoute("POST", "/music/cover", FakeReply::json(reply));
        ApiTestFixture::await(covers->startSync(kSerial));
        drive(*covers);
        // Checks both songs, since a guess in either direction would be wrong.
        if (!stored) {
            QCOMPARE(column("one", "localPath"), QString());
            QCOMPARE(column("two", "localPath"), QString());
            return;
        }
        QCOMPARE(column("one", "localPath"), coversDir() + "/" + CoverSyncService::coverFileName("T one", "/c/1"));
        QCOMPARE(readFile(column("one", "localPath")), QByteArray("first"));
        QCOMPARE(readFile(column("two", "localPath")), QByteArray("second"));
    }

    void stopEndsTheRunAfterTheCurrentBatch() {
        createTable();
        // Twelve songs would make batches of five, five and two; the stop falls into the first,
        // which is s00 to s04.
        for (int i = 0; i < 12; ++i) addSong(QString("s%1").arg(i, 2, 10, QChar('0')), "/c/" + QString::number(i));
        serveAllCovers();
        ApiTestFixture::await(covers->startSync(kSerial));
        // Waits until the player has the request, so that the stop comes in the middle of the
        // batch and not before it.
        QVERIFY(fx->player.waitForRequest("/music/cover"));
        covers->stopSync();
        QVERIFY(logged("封面同步服务已停止"));
        QTRY_VERIFY(!column("s04", "localPath").isEmpty());  // the batch in flight still lands
        QTRY_VERIFY(!covers->isSyncing());
        // Moves the clock by 1500 ms in all, so that a timer left over for the next batch would
        // fire.
        for (int i = 0; i < 5; ++i) syncClock->advance(300);
        // A next batch would be on its way from the clock's step itself.
        QVERIFY(!covers->isSyncing());
        QCOMPARE(fx->openRequests(), 0);
        // One request in total, and s05, the first song of the second batch, has nothing recorded.
        QCOMPARE(fx->player.requestCount("/music/cover"), 1);
        QCOMPARE(column("s05", "localPath"), QString());
    }

    void answersAfterADeviceChangeAreNotWritten() {
        createTable();
        addSong("a", "/c/a");
        fx->player.setRouteHandler("POST", "/music/cover", [](const RecordedRequest&) {
            FakeReply r = FakeReply::json(R"({"code":1,"message":"ok","data":[{"songName":"T a","coverContent":"aW1n"}]})");
            // The delay keeps the answer open while the device is changed below. The reply names
            // the song correctly, so only the change of device can be why it is not stored.
            r.delayMs = 200;
            return r;
        });
        ApiTestFixture::await(covers->startSync(kSerial));
        QVERIFY(fx->player.waitForRequest("/music/cover"));
        fx->bindDevice({"Other", "127.0.0.250", FakePlayer::kHttpPort, "sn-2"});
        // The run must still come to an end after the change, and not only leave the table
        // untouched.
        drive(*covers);
        QCOMPARE(column("a", "localPath"), QString());
    }

    void needsSyncChecksTheRecordedFile_data() {
        QTest::addColumn<QString>("local");  // relative to the temporary folder; "" for none
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("needed");
        // A null content means that no file is created, while QByteArray("") is empty but not null
        // and creates an empty file. That is what separates the missing file from the empty one.
        QTest::newRow("no local path") << "" << QByteArray() << true;
        QTest::newRow("file missing") << "media/covers/cover_x.jpg" << QByteArray() << true;
        QTest::newRow("file empty") << "media/covers/cover_e.jpg" << QByteArray("") << true;
        QTest::newRow("outside the folder") << "elsewhere/cover_o.jpg" << QByteArray("img") << true;
        // The path of covers2 begins with the full text of the covers folder, so a comparison of
        // prefixes without the separator would wrongly accept it.
        QTest::newRow("sibling folder") << "media/covers2/cover_s.jpg" << QByteArray("img") << true;
        QTest::newRow("valid") << "media/covers/cover_v.jpg" << QByteArray("img") << false;
    }
    void needsSyncChecksTheRecordedFile() {
        QFETCH(QString, local);
        QFETCH(QByteArray, content);
        QFETCH(bool, needed);
        createTable();
        ApiTestFixture::await(covers->startSync(kSerial));  // resolves the folder; no work
        QVERIFY(covers->folder());
        const QString path = local.isEmpty() ? QString() : dir->path() + "/" + local;
        if (!content.isNull()) {
            QDir().mkpath(QFileInfo(path).path());
            // Lives only in this block, so the file is closed and its bytes are on disk before
            // needsSync() looks at it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        MusicModel track;
        track.name = "n";
        // Left unset for the row without a path, which is not the same as recording an empty one.
        if (!path.isEmpty()) track.localPath = path;
        QCOMPARE(covers->needsSync(track), needed);
    }

    void artistPhotosAreFetchedWrittenAndRecorded() {
        createTable();
        // Ann has two songs and only the second has a photo path on the device. She must be asked
        // for once, with that path, and not once per song.
        addSong("a1", {}, "Ann", {}, "");
        addSong("a2", {}, "Ann", {}, "/dev/photos/ann.jpg");
        // A name with a step up to the parent folder. It has no photo path, so the request sends
        // the name itself as the path.
        addSong("b1", {}, "../Bob");
        addSong("c1", {}, "Cy");
        QDir().mkpath(mediaBase() + "/singer_photos");
        // Cy's photo is already in place under the name the service would give it, so Cy must not
        // be asked for.
        QFile done(mediaBase() + "/singer_photos/" + safeMediaFileName("singer_", "Cy"));
        QVERIFY(done.open(QIODevice::WriteOnly));
        done.write("have");
        // Closed before the run, since buffered bytes would leave the file looking empty.
        done.close();
        // This reply reports success with code 200, where the cover replies use 1.
        fx->player.setRoute("POST", "/music/singer/photo", FakeReply::json(QJsonDocument(QJsonObject{
            {"code", 200},
            {"data", QJsonArray{QJsonObject{{"artistName", "../Bob"}, {"coverContent", QString(b64("bob"))}},
                                QJsonObject{{"artistName", "Ann"}, {"coverContent", QString(b64("ann"))}},
                                QJsonObject{{"artistName", "Mallory"}, {"coverContent", QString(b64("x"))}}}}}).toJson()));

        ApiTestFixture::await(photos->startSync(kSerial));
        drive(*photos);
        QCOMPARE(fx->player.requestCount("/music/singer/photo"), 1);
        const auto asked = formEntries(fx->player.requests("/music/singer/photo").first().body, "artistName", "artistPath");
        // The two artists go in one request, in the order of their songs.
        QCOMPARE(asked, (QList<QPair<QString, QString>>{{"Ann", "/dev/photos/ann.jpg"}, {"../Bob", "../Bob"}}));

        const QString ann = column("a1", "singerPhoto");
        QCOMPARE(ann, photos->photoFile("Ann"));
        // The local file replaces the device path in the second row too, so all songs of an artist
        // point to one file.
        QCOMPARE(column("a2", "singerPhoto"), ann);
        QCOMPARE(readFile(ann), QByteArray("ann"));
        const QString bob = column("b1", "singerPhoto");
        // Compares the folders only; the "x" is there just to name a file inside the expected one.
        // The photo of "../Bob" must not land a level higher.
        QCOMPARE(QFileInfo(bob).absolutePath(), QFileInfo(mediaBase() + "/singer_photos/x").absolutePath());
        QCOMPARE(readFile(bob), QByteArray("bob"));
        // Nobody asked for Mallory: nothing of it is written.
        QCOMPARE(QDir(mediaBase() + "/singer_photos").entryList(QDir::Files).size(), 3);
        // A file written one level up would appear here beside the two folders. The three files
        // counted before are those of Ann, Bob and Cy.
        for (const QString& entry : QDir(mediaBase()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY2(entry == "covers" || entry == "singer_photos", qPrintable(entry));
    }
};

QTEST_GUILESS_MAIN(TestMediaSync)
#include "tst_media_sync.moc"
