/*
 * Runs DiagnosticLogService against a temporary folder and a fake clock, so that whole log files
 * can be compared byte for byte. Entries go in through record() or Qt's message handler; flush(),
 * the service's destruction or buildArchive() brings them to disk, where the tests read them back.
 * The cases cover the entry format, escaping and masking, the size limits and rotation, failing
 * disks, things that are no regular file in a log's place, and the zip archive. init() builds a
 * fresh service for each test and each data row, and cleanup() ends it before its folder and clock
 * are replaced.
 */
#include "core/log/diagnostic_log_service.h"
#include "fake_clock.h"
#include "non_regular_file.h"
#include "tiny_tmpfs.h"
#include "core/async/clock.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include "zip_entries.h"

namespace {
using Level = DiagnosticLogService::Level;

// A file that is missing or cannot be opened reads as empty, so a comparison with expected text
// still fails, but a missing file and an empty one look the same here.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A QVERIFY that fails here leaves this helper and not the test calling it: the test is marked
// failed but runs on. The bytes reach the disk when the QFile is closed at the end of the scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

class TestDiagnosticLogService : public QObject {
    Q_OBJECT

    // The fixed fake time gives every entry a 31-byte prefix:
    // "2026-01-01T12:00:00.000 [INFO] ".
    static constexpr int kPrefix = 31;
    // Declared before m_log, which is given a reference to it: members are destroyed in reverse
    // order, so the clock outlives the service.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<DiagnosticLogService> m_log;
    QString m_dir;

    // Index 0 is the file being written, 1 the backup a rotation leaves.
    QString logFile(int index = 0) const {
        return m_dir + (index ? QStringLiteral("/app.log.%1").arg(index) : QStringLiteral("/app.log"));
    }

private slots:
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        m_clock = std::make_unique<FakeClock>();
        m_log = std::make_unique<DiagnosticLogService>(*m_clock);
        QVERIFY(m_log->initialize(m_home->path()));
        m_dir = m_home->filePath("diagnostic_logs");
    }
    // Ends the service while its folder and clock still exist; init() would otherwise replace the
    // clock under it.
    void cleanup() { m_log.reset(); }

    void withoutAFolderThereIsNoLogFile() {
        // The folder comes from the caller only; nothing is looked up elsewhere.
        DiagnosticLogService fresh(*m_clock);
        QString error;
        // An empty folder is refused with a reason, and the service stays uninitialized.
        QVERIFY(!fresh.initialize({}, &error));
        QCOMPARE(error, QStringLiteral("no application support directory"));
        QVERIFY(!fresh.isInitialized());
    }

    void firstEntryOfARunAndPrivateFolder() {
        DiagnosticLogService fresh(*m_clock);
        fresh.record(Level::Info, "before initialize");  // dropped
        QTemporaryDir home;
        QVERIFY(fresh.initialize(home.path()));
        // The second call succeeds but adds nothing: the file compared below holds a single first
        // entry. It is read without a flush, so that entry must be on disk when initialize()
        // returns.
        QVERIFY(fresh.initialize(home.path()));  // once only
        const QString dir = home.filePath("diagnostic_logs");
        QCOMPARE(readFile(dir + "/app.log"), QByteArray("2026-01-01T12:00:00.000 [INFO] [DiagnosticLog] logging initialized\n"));
        // The mask covers the group and other bits; none may be set on the folder.
        QCOMPARE(QFileInfo(dir).permissions() & 0x0077, QFileDevice::Permissions());
        // Qt reports the file's owner and the current user separately. The test runs as the owner,
        // so mode 0600 shows up as both pairs.
        QCOMPARE(QFile::permissions(dir + "/app.log"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
    }

    void entryFormatAndLevels() {
        // 1'234 ms after 12:00:00.000, hence 12:00:01.234 in the entries below.
        m_clock->advance(1'234);
        m_log->record(Level::Debug, "[A] one");
        m_log->record(Level::Warn, "[B] two\nsecond line");
        m_log->record(Level::Error, "[C] password=x");
        m_log->record(Level::Info, "[D] ends with its own line feed\n");
        QVERIFY(m_log->flush());
        // One entry a line: a line feed inside a message is written as "\n", one at its end is dropped.
        QVERIFY(readFile(logFile()).endsWith("2026-01-01T12:00:01.234 [DEBUG] [A] one\n"
                                             "2026-01-01T12:00:01.234 [WARN] [B] two\\nsecond line\n"
                                             "2026-01-01T12:00:01.234 [ERROR] [C] password=***\n"
                                             "2026-01-01T12:00:01.234 [INFO] [D] ends with its own line feed\n"));
    }

    // A host on the LAN names itself: whatever control characters its name
    // holds, the log and the console get one line, the characters escaped,
    // and no raw control byte a terminal would act on.
    void aPeersControlCharactersAreEscaped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("tab") << QStringLiteral("Kitchen\tspeaker") << QStringLiteral("Kitchen\\tspeaker");
        QTest::newRow("carriage return") << QStringLiteral("Kitchen\rfake") << QStringLiteral("Kitchen\\rfake");
        QTest::newRow("line feed, a forged entry")
            << QStringLiteral("Kitchen\n2026-01-01T12:00:00.000 [ERROR] forged")
            << QStringLiteral("Kitchen\\n2026-01-01T12:00:00.000 [ERROR] forged");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\\r\\nb");
        QTest::newRow("bell") << QStringLiteral("ding\a") << QStringLiteral("ding\\x07");
        QTest::newRow("colour escape") << QStringLiteral("\x1b[31mred\x1b[0m") << QStringLiteral("\\x1b[31mred\\x1b[0m");
        QTest::newRow("NUL") << QString(QStringLiteral("a%1b")).arg(QChar(0)) << QStringLiteral("a\\x00b");
        QTest::newRow("delete") << QStringLiteral("a\x7f") << QStringLiteral("a\\x7f");
        QTest::newRow("eight-bit CSI") << QStringLiteral("a\u009b31m") << QStringLiteral("a\\x9b31m");
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QStringLiteral("a\\u2028b");
        QTest::newRow("right-to-left override") << QStringLiteral("a\u202Egnp.exe") << QStringLiteral("a\\u202egnp.exe");
        QTest::newRow("line breaks at the name's end") << QStringLiteral("Kitchen\r\n\n") << QStringLiteral("Kitchen\\r\\n\\n");
        // Escaping is for control and direction characters; other letters outside ASCII pass
        // unchanged.
        QTest::newRow("Arabic stays") << QStringLiteral("مكبر المطبخ") << QStringLiteral("مكبر المطبخ");
    }
    void aPeersControlCharactersAreEscaped() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        // Static, because a Qt message handler is a plain function pointer and its lambda can
        // capture nothing. It lasts across the data rows, hence the clear().
        static QStringList console;
        console.clear();
        // Installed before the service's own handler, so that the service finds this one as the
        // previous handler and passes its console copy to it.
        const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            console.append(m);
        });
        m_log->installMessageHandler();  // hands the console copy on to the capture above
        // Joined into one string so that QDebug puts no blanks between the parts; noquote() keeps
        // QDebug from quoting and escaping the text itself.
        qWarning().noquote() << "[Discovery] found " + name + " at 127.0.0.1";
        // Ending the service writes out its entries and gives the capture its place back; the next
        // line then restores the handler from before the test.
        m_log.reset();
        qInstallMessageHandler(before);

        const QByteArray text = readFile(logFile());
        const QList<QByteArray> lines = text.split('\n');
        QCOMPARE(lines.size(), 3);  // the first entry, the peer's, and the end of the file
        QCOMPARE(QString::fromUtf8(lines.at(1)), "2026-01-01T12:00:00.000 [WARN] [Discovery] found " + written + " at 127.0.0.1");
        // The cast to uchar matters: where char is signed, the UTF-8 bytes of the Arabic name
        // would be negative and fail the check against 0x20. The file's closing line feed is left
        // off.
        for (const char byte : text.left(text.size() - 1))
            QVERIFY2((uchar(byte) >= 0x20 || byte == '\n') && uchar(byte) != 0x7f, qPrintable(QString::number(uchar(byte))));
        // C1 controls and the separators in UTF-8: C2 80..9F, E2 80 A8..AE, E2 81 A6..A9.
        QVERIFY(!QRegularExpression(QStringLiteral("[\\x{80}-\\x{9f}\\x{2028}-\\x{202e}\\x{2066}-\\x{2069}]"))
                     .match(QString::fromUtf8(text)).hasMatch());
        // Filtered, so that other messages on the console do not upset the comparison.
        QCOMPARE(console.filter(QStringLiteral("[Discovery]")), QStringList{"[Discovery] found " + written + " at 127.0.0.1"});
    }

    void capsEntriesAtExactBytes_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        const QString exact(65'536, u'a');
        QTest::newRow("65536 bytes stay whole") << exact << exact;
        // The marker comes on top of the 65'536 bytes kept, so a cut entry ends up longer than the
        // limit itself.
        QTest::newRow("65537 bytes are cut") << exact + "b" << exact + "\n[DiagnosticLog] entry truncated";
        // A three-byte character across the cut decodes as U+FFFD.
        const QString cutChar = QString(65'535, u'a') + QString::fromUtf8("界");
        // 65'535 letters and a three-byte character make 65'538 bytes. The cut at 65'536 leaves
        // one byte of the character, which decodes as a single U+FFFD.
        QTest::newRow("cut character") << cutChar
                                       << QString(65'535, u'a') + QChar(0xFFFD) + "\n[DiagnosticLog] entry truncated";
    }
    void capsEntriesAtExactBytes() {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(DiagnosticLogService::truncateLogEntry(message), expected);
    }

    void rotatesOnlyBeyondTwoMebibytes_data() {
        QTest::addColumn<int>("entryBytes");
        QTest::addColumn<bool>("rotates");
        // The file starts at 2'097'000 bytes: 152 more make 2'097'152, exactly 2 MiB, which still
        // fits. One byte more does not.
        QTest::newRow("152 bytes reach the limit exactly") << 152 << false;
        QTest::newRow("153 bytes go over it") << 153 << true;
        QTest::newRow("200 bytes") << 200 << true;
    }
    void rotatesOnlyBeyondTwoMebibytes() {
        QFETCH(int, entryBytes);
        QFETCH(bool, rotates);
        const QByteArray filled(2'097'000, 'x');
        // Written past the service, over its first entry: the rotation has to go by the size the
        // file has now, not by a count of the bytes the service wrote.
        writeFile(logFile(), filled);
        writeFile(logFile(1), "old backup");
        // The prefix and the closing line feed belong to the entry: for 152 bytes the message is
        // 152 - 31 - 1 = 120 letters.
        const QString message(entryBytes - kPrefix - 1, u'm');
        m_log->record(Level::Info, message);
        m_log->record(Level::Info, "after");  // lands after the rotation, in call order
        QVERIFY(m_log->flush());
        const QByteArray entry = "2026-01-01T12:00:00.000 [INFO] " + message.toUtf8() + "\n";
        QCOMPARE(entry.size(), entryBytes);
        const QByteArray after = "2026-01-01T12:00:00.000 [INFO] after\n";
        if (rotates) {
            // The rotation comes before the write: the backup is the old content alone, and the
            // entry that did not fit opens the new file.
            QCOMPARE(readFile(logFile(1)), filled);
            QCOMPARE(readFile(logFile()), entry + after);
        } else {
            // The entry fills the file to exactly 2 MiB; only "after" rotates it.
            QCOMPARE(readFile(logFile(1)), filled + entry);
            QCOMPARE(readFile(logFile()), after);
        }
        // One backup is kept: the "old backup" written above has been replaced, not moved on to a
        // second number.
        QVERIFY(!QFile::exists(logFile(2)));
    }

    void survivesAFailedWrite() {
        // With its folder gone the log cannot be written, which flush() has to report.
        QVERIFY(QDir(m_dir).removeRecursively());
        m_log->record(Level::Info, "lost");
        QVERIFY(!m_log->flush());
        QVERIFY(QDir().mkpath(m_dir));
        m_log->record(Level::Info, "kept");
        QVERIFY(m_log->flush());
        // The lost entry is not tried again, and the new file has no "logging initialized" line,
        // as that is written by initialize() alone.
        QCOMPARE(readFile(logFile()), QByteArray("2026-01-01T12:00:00.000 [INFO] kept\n"));
    }

    // On a full disk a flush says so, and the file holds whole entries only:
    // the one that did not fit is cut back, not glued to the next.
    void fullDiskLosesWholeEntriesAndSaysSo() {
        TinyTmpfs fs(64 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        // A service of its own, as its folder must be on the small file system.
        DiagnosticLogService log(*m_clock);
        QVERIFY(log.initialize(fs.path()));
        const QString file = fs.path() + "/diagnostic_logs/app.log";
        QVERIFY(fs.fill());
        const QByteArray body(1000, 'x');
        // One digit in front tells the entries apart, and i % 10 keeps it to one character, so
        // that they all have the same length: 31 + 1 + 1000 bytes and a line feed.
        for (int i = 0; i < 20; ++i) log.record(Level::Info, QString::number(i % 10) + body);
        QVERIFY(!log.flush());
        // Gives the space back, so that the next entry can be written.
        fs.release();
        log.record(Level::Info, "kept");
        QVERIFY(log.flush());

        const QList<QByteArray> lines = readFile(file).split('\n');
        QCOMPARE(lines.last(), QByteArray());
        QCOMPARE(lines.at(lines.size() - 2), QByteArray("2026-01-01T12:00:00.000 [INFO] kept"));
        // With nothing lost there would be 23 parts: the first entry, twenty long ones, "kept" and
        // the empty end.
        QVERIFY(lines.size() < 20);  // some entries were really lost
        // Skips the first entry, and "kept" and the empty end after the loop. A long entry left
        // half written, or joined to the next, would have another length.
        for (int i = 1; i < lines.size() - 2; ++i)
            QCOMPARE(lines[i].size(), kPrefix + 1 + body.size());
    }

    // Something that is no regular file where "app.log" belongs is never
    // opened for writing (a pipe's open waits for a reader, and the start's
    // first entry with it): it is set aside, the log goes on in a fresh file,
    // and the log says so once.
    void aLogThatIsNoRegularFileIsSetAside_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("a named pipe") << "fifo" << "a named pipe";
        QTest::newRow("a socket") << "socket" << "a socket";
        QTest::newRow("a link to a device") << "device" << "a device";
        QTest::newRow("a folder") << "folder" << "a folder";
    }
    void aLogThatIsNoRegularFileIsSetAside() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QTemporaryDir home;
        const QString dir = home.filePath("diagnostic_logs");
        QVERIFY(QDir().mkpath(dir));
        // Put in place before the service starts, so that initialize() itself meets it.
        QVERIFY(makeNonRegularFile(kind, dir + "/app.log"));
        DiagnosticLogService log(*m_clock);
        QVERIFY(log.initialize(home.path()));
        log.record(Level::Info, "[A] after");
        QVERIFY(log.flush());
        QVERIFY(QFileInfo(dir + "/app.log").isFile());
        QCOMPARE(readFile(dir + "/app.log"),
                 "2026-01-01T12:00:00.000 [INFO] [DiagnosticLog] logging initialized\n"
                 "2026-01-01T12:00:00.000 [WARN] [DiagnosticLog] app.log was " + said.toUtf8() +
                     ", not a regular file; set aside as app.log.unusable, a new log started\n"
                     "2026-01-01T12:00:00.000 [INFO] [A] after\n");
        const QFileInfo aside(dir + "/app.log.unusable");
        // exists() follows a link to its target, so a link is asked for separately.
        QVERIFY(aside.exists() || aside.isSymLink());
        QVERIFY(!aside.isFile() || aside.isSymLink());
        // The archive holds the log, not what was set aside.
        const auto entries = readZipEntries(log.buildArchive({}));
        // The log and the manifest.
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].first, QString("app.log"));
    }

    // A pipe in the backup's place is left out of the archive, never read.
    void anArchiveLeavesOutALogFileThatIsNoRegularFile() {
        // Placed after the start, where a backup would be. Opening a pipe to read can wait for a
        // writer, so a service that tried it could hang here.
        QVERIFY(makeNonRegularFile("fifo", logFile(1)));
        m_log->record(Level::Info, "newest");
        const auto entries = readZipEntries(m_log->buildArchive({}));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].first, QString("app.log"));
        QVERIFY(entries[0].second.endsWith("[INFO] newest\n"));
        QCOMPARE(entries[1].first, QString("manifest.json"));
    }

    void archiveHoldsLogsAndManifest() {
        writeFile(logFile(1), "older\n");
        // No flush before the archive is built: buildArchive() has to include entries still
        // waiting to be written.
        m_log->record(Level::Info, "newest");
        const QString path = m_log->buildArchive({{"appVersion", "1.0"}, {"nested", QJsonObject{{"a", 1}}}});
        QVERIFY(path.startsWith(m_dir + "/vessany-home-") && path.endsWith(".zip"));
        const auto entries = readZipEntries(path);
        QCOMPARE(entries.size(), 3);
        // The backup comes before the current log, so the entries read oldest first through the
        // archive.
        QCOMPARE(entries[0].first, QString("app.log.1"));
        QCOMPARE(entries[0].second, QByteArray("older\n"));
        QCOMPARE(entries[1].first, QString("app.log"));
        QVERIFY(entries[1].second.endsWith("[INFO] newest\n"));
        QCOMPARE(entries[2].first, QString("manifest.json"));
        // Indented by two blanks, where QJsonDocument's own indented form uses four, and closed
        // with a line feed.
        QCOMPARE(entries[2].second, QByteArray("{\n  \"appVersion\": \"1.0\",\n  \"nested\": {\n    \"a\": 1\n  }\n}\n"));
        QVERIFY(m_log->deleteArchive(path));
        QVERIFY(!QFile::exists(path));
    }

    void archiveLeavesOutEmptyLogs() {
        // Empties the file that initialize() has already written its first entry to.
        writeFile(logFile(), "");
        const auto entries = readZipEntries(m_log->buildArchive({}));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].first, QString("manifest.json"));
    }

    void archiveNeedsInitializedLog() {
        DiagnosticLogService fresh(*m_clock);
        QString error;
        // An empty path means failure, and the reason is in the error text.
        QVERIFY(fresh.buildArchive({}, &error).isEmpty());
        QCOMPARE(error, QString("Diagnostic logging is not initialized"));
    }

    void capturesQtMessagesRedacted() {
        m_log->installMessageHandler();
        qDebug().noquote() << "[Probe] debug line";
        qWarning().noquote() << "[Probe] warn access_token=abc";
        // A static call, made without the service at hand; its entry must still land in m_log's
        // file.
        DiagnosticLogService::e("[Probe] error line");
        m_log.reset();  // restores the previous handler
        const QByteArray text = readFile(logFile());
        QVERIFY(text.contains("[DEBUG] [Probe] debug line\n"));
        QVERIFY(text.contains("[WARN] [Probe] warn access_token=***\n"));
        QVERIFY(text.contains("[ERROR] [Probe] error line\n"));
        qDebug() << "after the handler is gone";  // must not touch the deleted service
    }

    void monotonicClockNeverGoesBack() {
        // The real clock, not the fake one. Two readings may fall in the same millisecond, so
        // equal values pass.
        const qint64 a = Clock::system().nowMs();
        const qint64 b = Clock::system().nowMs();
        QVERIFY(a >= 0 && b >= a);
    }
};

QTEST_GUILESS_MAIN(TestDiagnosticLogService)
#include "tst_diagnostic_log_service.moc"
