/*
 * Checks how MusicLocalPaths finds cover and artist pictures in a table that belongs to one
 * device. init() fills a temporary database with rows for the ordinary and the awkward cases:
 * empty, NULL and non-text covers, and rows for a whole file or a single track. The cover lookup
 * asks a callback for the serial, while the artwork lookup and the list update take it as an
 * argument.
 */
#include "database_helper.h"
#include "music_local_paths.h"
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestMusicLocalPaths : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DatabaseHelper> m_db;
    // Read through the callback at each cover lookup, so a test can change or clear it after the
    // object has been built.
    std::optional<QString> m_serial;
    std::unique_ptr<MusicLocalPaths> m_paths;

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<DatabaseHelper>(m_dir->path());
        // The serial becomes part of the table name with ':' and '-' turned into '_': AA:BB-cc
        // leads to music_data_AA_BB_cc.
        m_serial = "AA:BB-cc";
        m_paths = std::make_unique<MusicLocalPaths>(*m_db, [this] { return m_serial; });
        QSqlQuery q(m_db->database());
        // Track id 0 marks a row for the whole file. X'2a' is a blob, which SQLite stores
        // unchanged even in a TEXT column, so that row yields a cover that can't be read as text.
        for (const char* sql : {
                 "CREATE TABLE music_data_AA_BB_cc (name TEXT NOT NULL, path TEXT NOT NULL, trackId INTEGER DEFAULT 0, "
                 "localPath TEXT, singerPhoto TEXT DEFAULT '')",
                 "INSERT INTO music_data_AA_BB_cc VALUES ('a', '/m/a.flac', 0, '/covers/a.jpg', 'p.jpg')",
                 "INSERT INTO music_data_AA_BB_cc VALUES ('live', '/m/live.cue', 0, '/covers/live.jpg', '')",
                 "INSERT INTO music_data_AA_BB_cc VALUES ('e', '/m/e.flac', 0, '', 'e.jpg')",
                 "INSERT INTO music_data_AA_BB_cc VALUES ('n', '/m/n.flac', 0, NULL, 'n.jpg')",
                 "INSERT INTO music_data_AA_BB_cc VALUES ('t', '/m/t.cue', 2, '/covers/t2.jpg', '')",
                 "INSERT INTO music_data_AA_BB_cc VALUES ('bad', '/m/bad.flac', 0, X'2a', '')"})
            QVERIFY(q.exec(QLatin1String(sql)));
    }
    void cleanup() {
        // Released before the database it refers to. The temporary folder stays until the next
        // init() replaces it, when the database is already closed.
        m_paths.reset();
        m_db.reset();
    }

    // An empty cover counts as not found and logs a debug line, while a cover that isn't text
    // counts as a failed query and logs a warning. Both return an empty optional.
    void coverPathOfTheRememberedDevice() {
        QTest::ignoreMessage(QtDebugMsg, "MusicRepository: 找到本地封面路径: /covers/a.jpg");
        QCOMPARE(m_paths->getLocalCoverPath("a", "/m/a.flac"), QString("/covers/a.jpg"));
        QTest::ignoreMessage(QtDebugMsg, "MusicRepository: 未找到本地封面路径 (name=e, path=/m/e.flac)");
        QVERIFY(!m_paths->getLocalCoverPath("e", "/m/e.flac"));
        QTest::ignoreMessage(QtWarningMsg, "MusicRepository: 查询本地封面路径失败: localPath is not text");
        QVERIFY(!m_paths->getLocalCoverPath("bad", "/m/bad.flac"));
    }

    // Three ways to get no result, told apart by their log lines: no serial, a serial whose table
    // doesn't exist, and a serial that gives an unacceptable table name.
    void coverPathWithoutSerialOrTable() {
        m_serial.reset();
        QTest::ignoreMessage(QtDebugMsg, "MusicRepository: 无法获取设备SN码");
        QVERIFY(!m_paths->getLocalCoverPath("a", "/m/a.flac"));
        m_serial = "other";
        // A pattern, because the middle of the message is left open and only the start and
        // SQLite's "no such table" are fixed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^MusicRepository: 查询本地封面路径失败: .*no such table"));
        QVERIFY(!m_paths->getLocalCoverPath("a", "/m/a.flac"));
        // A table name can't be bound as an SQL parameter, so the name has to be checked before it
        // goes into a statement. The devices table must still exist afterwards.
        m_serial = "x; DROP TABLE devices; --";
        QTest::ignoreMessage(QtWarningMsg, "MusicRepository: 查询本地封面路径失败: table name rejected");
        QVERIFY(!m_paths->getLocalCoverPath("a", "/m/a.flac"));
        QVERIFY(m_db->tableExists("devices"));
    }

    void artworkLookups_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("trackId");
        QTest::addColumn<QString>("localPath");    // "<none>"
        QTest::addColumn<QString>("singerPhoto");  // "<none>"
        QTest::newRow("whole file") << "a" << "/m/a.flac" << qint64(0) << "/covers/a.jpg" << "p.jpg";
        // Track 3 has no row of its own, so the row with track id 0 for the same name and path is
        // used.
        QTest::newRow("track falls back to its file") << "live" << "/m/live.cue" << qint64(3) << "/covers/live.jpg" << "";
        QTest::newRow("track with its own row") << "t" << "/m/t.cue" << qint64(2) << "/covers/t2.jpg" << "";
        // The fallback works in one direction only: with id 0 the row for track 2 is not taken,
        // though name and path match.
        QTest::newRow("no track id: only whole-file rows") << "t" << "/m/t.cue" << qint64(0) << "<none>" << "<none>";
        QTest::newRow("null cover keeps the song's") << "n" << "/m/n.flac" << qint64(0) << "<none>" << "n.jpg";
        QTest::newRow("exact name and path") << "A" << "/m/a.flac" << qint64(0) << "<none>" << "<none>";
    }
    void artworkLookups() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(qint64, trackId);
        QFETCH(QString, localPath);
        QFETCH(QString, singerPhoto);
        const auto artwork = m_paths->lookupArtwork("AA:BB-cc", name, path, trackId);
        // The lookup itself must succeed even when no row matches. Finding nothing gives an
        // artwork with empty fields, while a failure gives no artwork.
        QVERIFY(artwork);
        QCOMPARE(artwork->localPath.value_or("<none>"), localPath);
        QCOMPARE(artwork->singerPhoto.value_or("<none>"), singerPhoto);
    }

    void listUpdate() {
        // One song for each case: a row with a NULL cover, a track that falls back to its file's
        // row, and a song without a row.
        const QList<MusicModel> songs{MusicModel{.name = "n", .path = "/m/n.flac", .localPath = QString("/own.jpg")},
                                      MusicModel{.name = "live", .path = "/m/live.cue", .trackId = 3},
                                      MusicModel{.name = "zz", .path = "/m/zz.flac", .title = QString("T")}};
        const auto updated = m_paths->updateMusicListWithLocalPaths("AA:BB-cc", songs);
        QCOMPARE(updated.size(), 3);
        QCOMPARE(updated[0].localPath, QString("/own.jpg"));  // NULL column keeps the song's
        QCOMPARE(updated[0].singerPhoto, QString("n.jpg"));
        QCOMPARE(updated[1].localPath, QString("/covers/live.jpg"));
        // The cover came from the row with track id 0, but the song keeps its own id 3.
        QCOMPARE(updated[1].trackId, 3);
        // Compares the whole song, title included, so a song without a row must come back
        // unchanged.
        QCOMPARE(updated[2], songs[2]);
        QVERIFY(m_paths->updateMusicListWithLocalPaths("AA:BB-cc", {}).isEmpty());
        // A failure half-way gives back the very list passed in.
        const QList<MusicModel> withBad{songs[1], MusicModel{.name = "bad", .path = "/m/bad.flac"}};
        // The first song alone would get /covers/live.jpg, as shown above. Because the second one
        // fails, that change is dropped too, so callers never see a half-updated list.
        QCOMPARE(m_paths->updateMusicListWithLocalPaths("AA:BB-cc", withBad), withBad);
        QCOMPARE(m_paths->updateMusicListWithLocalPaths("no-table", songs), songs);
    }

    // Here an unknown table, a non-text cover and a rejected table name all give an empty
    // optional, so the result alone doesn't tell them apart.
    void artworkLookupFailures() {
        QVERIFY(!m_paths->lookupArtwork("other", "a", "/m/a.flac", 0));
        QVERIFY(!m_paths->lookupArtwork("AA:BB-cc", "bad", "/m/bad.flac", 0));
        QVERIFY(!m_paths->lookupArtwork("x; DROP TABLE devices; --", "a", "/m/a.flac", 0));
    }
};

QTEST_GUILESS_MAIN(TestMusicLocalPaths)
#include "tst_music_local_paths.moc"
