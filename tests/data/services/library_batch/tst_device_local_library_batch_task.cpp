/*
 * Drives a device-side "all except" batch task through its life: create, poll, finish, refuse,
 * lose a reply and restore after a restart. The fake gateway records what was sent and answers
 * from createReplies and getReplies, which tests fill before the call that uses them. The task
 * keeps an entry in the preferences under a key for the device, and most checks ask whether that
 * entry is still there. Time moves only through the fake clock, so a task that waits to poll stays
 * unfinished until a test advances it. Many tests lose the create reply on purpose, since this
 * ends the run and leaves a known task ID for the next scripted reply.
 */
#include "data/services/library_batch/device_local_library_batch_task.h"
#include "fake_clock.h"
#include "fake_library_batch_gateway.h"
#include "platform/preferences_plugin.h"
#include <QJsonDocument>
#include <QtTest>

class TestDeviceLocalLibraryBatchTask : public QObject {
    Q_OBJECT

    FakeClock clock;
    FakeLibraryBatchGateway gateway;
    std::unique_ptr<PreferencesPlugin> prefs;
    // The last part is the serial number the fake gateway reports by default, so it must change
    // together with that.
    const QString key = QStringLiteral("libraryAllTask:sn:SN-1");

    LocalLibraryBatchTask::Options options(LocalLibraryBatchAction action = LocalLibraryBatchAction::favorite) {
        LocalLibraryBatchTask::Options o;
        o.action = action;
        o.gateway = &gateway;
        o.preferences = prefs.get();
        o.clock = &clock;
        o.selection.allExcept = true;
        o.selection.songs = {librarySong(1), librarySong(2), librarySong(3)};
        // Three songs minus the excluded second one leave two, which matches the default counts in
        // status().
        o.selection.excludedKeys = {librarySong(2).playbackIdentity()};
        return o;
    }
    ApiResult<LocalLibraryAllTaskStatus> status(const QString& taskId, const QString& state, qint64 done = 2,
                                           qint64 total = 2, bool accepted = true, const QString& reason = {}) {
        LocalLibraryAllTaskStatus s;
        s.success = accepted;
        s.taskId = taskId;
        s.state = state;
        s.reason = reason;
        s.succeeded = done;
        s.total = total;
        // Even a refusal (accepted=false) is wrapped as a successful call, because the device did
        // answer. A reply that got lost is scripted with lost() instead.
        return ApiResult<LocalLibraryAllTaskStatus>::success(s);
    }
    QJsonObject storedEntry() const {
        // A missing or unreadable entry gives an empty object, so callers choose fallback values
        // that make their check fail.
        return QJsonDocument::fromJson(prefs->value(key).toString().toUtf8()).object();
    }
    static QString commandIdOf(const QByteArray& text) {
        return QJsonDocument::fromJson(text).object().value("clientCommandId").toString();
    }
    static void runToEnd(LocalLibraryBatchTask& task) {
        auto t = task.run({});
        // The run must finish without any clock advance, so this suits runs that end before the
        // first poll. A failed QVERIFY returns from this helper only, and the calling test goes
        // on.
        QVERIFY(t.isReady());
    }

private slots:
    void init() {
        // Replaces the queued replies and recorded requests of the previous test. The clock is not
        // reset, so tests advance it by relative amounts.
        gateway = FakeLibraryBatchGateway();
        prefs = std::make_unique<PreferencesPlugin>();
    }

    void requestCarriesExclusionsInOrder() {
        DeviceLocalLibraryBatchTask task(options());
        gateway.createReplies.push_back(FakeLibraryBatchGateway::lost());
        runToEnd(task);
        QCOMPARE(gateway.created.size(), 1);
        const QByteArray text = gateway.created.first();
        // The raw text is compared because parsing would lose the key order. The exclusion list
        // comes last and names song 2 by path.
        QVERIFY(text.startsWith("{\"action\":\"favorite\",\"clientCommandId\":\""));
        QVERIFY(text.contains("\"deviceSn\":\"SN-1\",\"selection\":\"all\",\"sortType\":\"NAME_ASC\",\"format\":\"\""));
        QVERIFY(text.endsWith(",\"excluded\":[{\"endOffset\":0,\"path\":\"/m/song2.flac\",\"startOffset\":0,\"trackId\":0}]}"));
        // The task ID is a lower-case version 4 UUID without braces: the third group starts with 4
        // and the fourth with 8, 9, a or b.
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(task.taskId()).hasMatch());
    }

    void payloadLimit_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("sent");
        // The limit is 128 * 1024 = 131072 bytes for the whole request text, and that exact size
        // is still allowed.
        QTest::newRow("at limit") << 131'072 << true;
        QTest::newRow("one byte over") << 131'073 << false;
    }
    void payloadLimit() {
        QFETCH(int, size);
        QFETCH(bool, sent);
        // Measures the request with a one-letter playlist name. The command ID has a fixed length,
        // so the size differs from the next request by the name alone.
        auto probeOptions = options();
        probeOptions.playlistName = "x";
        DeviceLocalLibraryBatchTask probe(probeOptions);
        runToEnd(probe);
        const int base = gateway.created.first().size();
        // Drops the probe's request and stored entry, which would upset the checks below.
        // options() has to be called again afterwards, since it hands out a raw pointer to the
        // current preferences.
        init();

        auto o = options();
        // Each letter adds one byte. If the probe took 300 bytes, the name gets 1 + 131072 - 300 =
        // 130773 letters, and 299 + 130773 is exactly 131072.
        o.playlistName = QString(1 + size - base, u'x');
        DeviceLocalLibraryBatchTask task(o);
        gateway.createReplies.push_back(FakeLibraryBatchGateway::lost());
        runToEnd(task);
        QCOMPARE(gateway.created.size(), sent ? 1 : 0);
        // An oversized request is refused before it is stored, so there is nothing to restore
        // later.
        QCOMPARE(prefs->contains(key), sent);
        if (sent) QCOMPARE(gateway.created.first().size(), size);
        else QVERIFY(task.lastReason().contains("PAYLOAD_TOO_LARGE"));
    }

    void lostCreateReplyIsResentWithSameIdAfterRestart() {
        {
            DeviceLocalLibraryBatchTask task(options());
            gateway.createReplies.push_back(FakeLibraryBatchGateway::lost());
            runToEnd(task);
            QVERIFY(task.outcomeUnknown());
            // The entry is written although no reply came, and submitted=false marks the create as
            // unconfirmed. The fallback of true makes a missing field fail.
            QCOMPARE(storedEntry().value("submitted").toBool(true), false);
        }
        // The first task object is gone by now, so the ID and the request text can only come from
        // the preferences.
        auto restored = DeviceLocalLibraryBatchTask::restore(options());
        QVERIFY(restored);
        QVERIFY(restored->outcomeUnknown());
        const QString id = commandIdOf(gateway.created.first());
        QCOMPARE(restored->taskId(), id);
        gateway.createReplies.push_back(status(id, "succeeded"));
        runToEnd(*restored);
        QCOMPARE(gateway.created.size(), 2);
        // The resent request is identical down to the byte, including its clientCommandId, so it
        // is the same command and not a second one.
        QCOMPARE(gateway.created.at(1), gateway.created.at(0));
        QVERIFY(restored->complete());
        QVERIFY(restored->succeeded().isEmpty());  // restored tasks never report songs
        QVERIFY(!prefs->contains(key));
    }

    void pollsEverySecondUntilTerminal() {
        DeviceLocalLibraryBatchTask task(options());
        QList<qint64> progress;
        auto run = [&]() {
            return task.run([&](qint64 done, qint64) { progress.append(done); });
        };
        // The first run serves to learn the task ID, which the replies scripted below must carry.
        gateway.createReplies.push_back(FakeLibraryBatchGateway::lost());
        auto first = run();
        QVERIFY(first.isReady());
        const QString id = task.taskId();
        gateway.createReplies.push_back(status(id, "running", 1, 2));
        gateway.getReplies.push_back(status(id, "succeeded", 2, 2));
        // The second run sends the create again and gets "running", so it reports 1 of 2 and then
        // waits. Nothing is queried until a full second has passed.
        auto second = run();
        QVERIFY(!second.isReady());
        QVERIFY(task.isInProgress());
        QCOMPARE(gateway.queried.size(), 0);
        clock.advance(1'000);
        QVERIFY(second.isReady());
        QCOMPARE(gateway.queried, QStringList{id});
        // The first value comes from the create reply and the second from the poll.
        QCOMPARE(progress, (QList<qint64>{1, 2}));
        QVERIFY(task.complete());
        QCOMPARE(task.succeeded().size(), 2);
        QVERIFY(!prefs->contains(key));
    }

    void refusedCreateIsDiscardedByTheRun() {
        DeviceLocalLibraryBatchTask task(options());
        gateway.createReplies.push_back(status({}, "failed", 0, 0, false, "PERMISSION_DENIED"));
        runToEnd(task);
        QVERIFY(task.canDiscard());
        QVERIFY(task.lastReason().contains("PERMISSION_DENIED"));
        // The run itself removes the entry after a refusal; the test calls nothing to discard it.
        QVERIFY(!prefs->contains(key));
    }

    void wrongTaskIdIsNotKept() {
        DeviceLocalLibraryBatchTask task(options());
        gateway.createReplies.push_back(status("other", "succeeded"));
        runToEnd(task);
        QCOMPARE(task.lastReason(), QStringLiteral("Wrong device task ID"));
        // A reply under a foreign ID is ignored even though it says "succeeded". The entry stays,
        // so the task can still be followed under its own ID.
        QVERIFY(!task.status());
        QVERIFY(prefs->contains(key));
    }

    void taskNotFoundEndsTracking_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("missing");
        QTest::newRow("TASK_NOT_FOUND") << "TASK_NOT_FOUND" << true;
        QTest::newRow("NOT_FOUND") << "NOT_FOUND" << true;
        QTest::newRow("other") << "PERMISSION_DENIED" << false;
    }
    void taskNotFoundEndsTracking() {
        QFETCH(QString, reason);
        QFETCH(bool, missing);
        DeviceLocalLibraryBatchTask task(options());
        gateway.createReplies.push_back(FakeLibraryBatchGateway::lost());
        runToEnd(task);
        gateway.getReplies.push_back(status(task.taskId(), {}, 0, 0, false, reason));
        // A single status query works even though the create was never confirmed.
        QVERIFY(task.refreshStatus().isReady());
        QCOMPARE(task.isMissing(), missing);
        QCOMPARE(task.canEndTracking(), missing);
        if (missing) {
            // The result of endTracking() tests false when tracking has ended and the entry is
            // gone. It tests true when the call was turned down, as for PERMISSION_DENIED, and
            // then the entry remains.
            QVERIFY(!task.endTracking());
            QVERIFY(!prefs->contains(key));
        } else {
            QVERIFY(task.endTracking());
            QVERIFY(prefs->contains(key));
        }
    }

    void forgetLeavesANewerTaskAlone() {
        DeviceLocalLibraryBatchTask older(options());
        DeviceLocalLibraryBatchTask newer(options());
        runToEnd(older);
        runToEnd(newer);  // both creates lost; the newer entry replaces the older
        // The device has one entry, and it now belongs to the newer task. The older task
        // completes, but it may remove the entry only if the stored clientCommandId is its own.
        gateway.getReplies.push_back(status(older.taskId(), "succeeded"));
        QVERIFY(older.refreshStatus().isReady());
        QVERIFY(older.complete());
        QCOMPARE(storedEntry().value("request").toObject().value("clientCommandId").toString(), newer.taskId());
    }

    void invalidArgumentsFailBeforeSending_data() {
        QTest::addColumn<qint64>("playlistId");
        QTest::addColumn<qint64>("revision");
        QTest::addColumn<QString>("reason");
        // Each row breaks one argument and keeps the other valid: playlist 0 is an invalid
        // argument, and revision 0 counts as an unsupported version.
        QTest::newRow("no playlist") << qint64(0) << qint64(3) << "INVALID_ARGUMENT";
        QTest::newRow("no revision") << qint64(5) << qint64(0) << "UNSUPPORTED_VERSION";
    }
    void invalidArgumentsFailBeforeSending() {
        QFETCH(qint64, playlistId);
        QFETCH(qint64, revision);
        QFETCH(QString, reason);
        auto o = options(LocalLibraryBatchAction::assignPlaylist);
        o.playlistId = playlistId;
        o.expectedRevision = revision;
        DeviceLocalLibraryBatchTask task(o);
        runToEnd(task);
        QCOMPARE(task.lastReason(), reason);
        QVERIFY(gateway.created.isEmpty());
    }

    void selectionChangedStoresNothing() {
        auto o = options();
        // The excluded key matches none of the three songs. Such a selection no longer fits the
        // library, so the run stops before it stores or sends anything.
        o.selection.excludedKeys.insert("/m/elsewhere.flac");
        DeviceLocalLibraryBatchTask task(o);
        runToEnd(task);
        QCOMPARE(task.lastReason(), QStringLiteral("selection_changed"));
        QVERIFY(!prefs->contains(key));
    }

    void deviceChangeDropsTheReply() {
        DeviceLocalLibraryBatchTask task(options());
        // The task was built for SN-1, so the run notices the new serial number and ends without
        // sending the create.
        gateway.serial = "SN-2";
        runToEnd(task);
        QCOMPARE(task.lastReason(), QStringLiteral("device_changed"));
        QVERIFY(gateway.created.isEmpty());
    }

    void succeededHonoursTheFormatFilter_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("expected");
        // The filter ignores case and outer spaces, and "DSD" covers both dsf and dff files. A
        // comma separates several formats, and an empty filter lets every song through.
        QTest::newRow("dsd") << "DSD " << QStringList{"dsf", "DFF"};
        QTest::newRow("list") << "flac,wav" << QStringList{"flac", "wav"};
        QTest::newRow("none") << "" << QStringList{"dsf", "DFF", "flac", "wav"};
    }
    void succeededHonoursTheFormatFilter() {
        QFETCH(QString, format);
        QFETCH(QStringList, expected);
        auto o = options();
        o.format = format;
        o.selection.songs = {librarySong(1, "dsf"), librarySong(2, "DFF"), librarySong(3, "flac"),
                             librarySong(4, "wav")};
        // The default options exclude song 2, but here all four songs must stay selected so that
        // the format alone decides.
        o.selection.excludedKeys.clear();
        DeviceLocalLibraryBatchTask task(o);
        gateway.createReplies.push_back(FakeLibraryBatchGateway::lost());
        runToEnd(task);
        // The device reports 4 of 4 in every row. The expected lists are shorter for two of them,
        // so succeeded() filters the songs itself and does not go by that count.
        gateway.getReplies.push_back(status(task.taskId(), "succeeded", 4, 4));
        QVERIFY(task.refreshStatus().isReady());
        QStringList formats;
        for (const auto& s : task.succeeded()) formats.append(*s.format);
        QCOMPARE(formats, expected);
    }
};

QTEST_GUILESS_MAIN(TestDeviceLocalLibraryBatchTask)
#include "tst_device_local_library_batch_task.moc"
