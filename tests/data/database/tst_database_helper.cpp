/*
 * Puts a DatabaseHelper on files prepared by hand and checks what it makes of them: which schema
 * versions it upgrades, which files it moves aside, and when it serves a file read-only or refuses
 * it. The usual path is that writeFixture lays out an old or foreign file through its own
 * connection, a helper is then put on the same folder, and scalar, columns and tables look at the
 * result. Expected log messages are registered before the call that prints them. Tests that need a
 * full or read-only disk use a small tmpfs instead of the temporary folder.
 */
#include "data/database/database_helper.h"
#include "non_regular_file.h"
#include "tiny_tmpfs.h"
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The per-device table as the first schema versions laid it out.
const char* kVersion1Table =
    "CREATE TABLE %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, music_id TEXT, path TEXT NOT NULL, "
    "name TEXT NOT NULL, title TEXT, album TEXT, artist TEXT, composer TEXT, lyricist TEXT, "
    "producer TEXT, arranger TEXT, genre TEXT, format TEXT, coverArt TEXT, bit_depth INTEGER, "
    "bit_rate INTEGER, sample_rate INTEGER, channels INTEGER, duration INTEGER NOT NULL, "
    "size INTEGER NOT NULL, release_year INTEGER, last_modified INTEGER NOT NULL, "
    "is_favorite INTEGER DEFAULT 0, is_artist_followed INTEGER DEFAULT 0, add_play INTEGER DEFAULT 0, "
    "addalbum INTEGER DEFAULT 0, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)";

// Runs fixture SQL on a file through a connection of its own, closed afterwards.
void writeFixture(const QString& file, const QStringList& statements) {
    {
        // The connection and query handles live in this inner block so that they are gone before
        // removeDatabase below; Qt warns that a connection is still in use when a handle outlives
        // its removal. Closing also frees the file for the helper that opens it next.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements) QVERIFY2(q.exec(s), qPrintable(s + ": " + q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

// A statement that fails or returns no row gives an invalid QVariant, which toInt() turns into 0
// and toString() into an empty string. A check for 6 or for a path therefore cannot pass on a
// failed read.
QVariant scalar(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return {};
    return q.value(0);
}

// Field 1 of each table_info row is the column's name, and the rows come in table order, so
// callers can compare positions as well as names. A table that does not exist yields no rows and
// so an empty list.
QStringList columns(QSqlDatabase db, const QString& table) {
    QStringList names;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (q.next()) names.append(q.value(1).toString());
    return names;
}

QStringList tables(QSqlDatabase db) {
    QStringList names;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (q.next()) names.append(q.value(0).toString());
    return names;
}

// Builds one INSERT. The name is the part after the last slash and the title is that name with T
// before it: /m/1.flac gives 1.flac and T 1.flac. A null album or artist becomes SQL NULL, an
// empty one becomes empty text. Values are pasted in unescaped, so they must hold no single quote.
QString insertSong(const QString& table, const QString& path, const QString& album, const QString& artist,
                   int favorite = 0, int addalbum = 0, int followed = 0, const QString& updated = "2026-01-01T00:00:00") {
    // The five-argument arg() fills %1 to %5 in one pass, but each later call replaces the lowest
    // marker still in the text. A value may therefore not hold a percent sign followed by a digit;
    // 50%.flac passes because a dot follows.
    return QStringLiteral("INSERT INTO %1 (path, name, title, album, artist, genre, duration, size, last_modified, "
                          "is_favorite, addalbum, is_artist_followed, created_at, updated_at) VALUES ('%2', '%3', "
                          "'T %3', %4, %5, 'Jazz', 1000, 10, 5, %6, %7, %8, '2026-01-01T00:00:00', '%9')")
        .arg(table, path, path.section('/', -1),
             album.isNull() ? "NULL" : "'" + album + "'", artist.isNull() ? "NULL" : "'" + artist + "'")
        .arg(favorite).arg(addalbum).arg(followed).arg(updated);
}

// The order counts, because the list is compared with the table's own column order. These are the
// 28 columns of version 1 plus seven: localPath, playlistId and singerPhoto stand before
// created_at, where ALTER TABLE ADD COLUMN could not put them, and the four track columns come at
// the end.
const QStringList kV6Columns = {"id", "music_id", "path", "name", "title", "album", "artist", "composer",
    "lyricist", "producer", "arranger", "genre", "format", "coverArt", "bit_depth", "bit_rate", "sample_rate",
    "channels", "duration", "size", "release_year", "last_modified", "is_favorite", "is_artist_followed",
    "add_play", "addalbum", "localPath", "playlistId", "singerPhoto", "created_at", "updated_at", "isCue",
    "trackId", "startOffset", "endOffset"};

}  // namespace

class TestDatabaseHelper : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString file() const { return m_dir->filePath(DatabaseHelper::kFileName); }
    // Sees regular files only. A pipe, socket or folder that was moved aside does not show up
    // here, so the test for those lists the folder itself with wider filters.
    QStringList setAsideFiles() const {
        return QDir(m_dir->path()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files);
    }

private slots:
    // Runs before each test function and each data row. Replacing the pointer deletes the previous
    // folder with its files, so no database carries over from one case to the next.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void newFileGetsVersion6AndBaseTables() {
        DatabaseHelper helper(m_dir->path());
        QSqlDatabase db = helper.database();
        QVERIFY(db.isOpen());
        QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), 6);
        QCOMPARE(tables(db), QStringList({"devices", "music_metadata"}));
        QVERIFY(helper.tableExists("devices"));
        QVERIFY(helper.tableExists("music_metadata"));
        QVERIFY(helper.getFavoriteMusicList("AA:BB")->isEmpty());
        QVERIFY(helper.searchMusic("AA:BB", "x")->isEmpty());
        QVERIFY(!helper.updateMusicFavoriteStatus("AA:BB", "/a", true));
    }

    // The file holds the user's search history: no one else on the machine reads it.
    void theFileIsOwnerOnly_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new") << false;
        QTest::newRow("an older, wider one") << true;
    }
    void theFileIsOwnerOnly() {
        QFETCH(bool, existing);
        if (existing) {
            { DatabaseHelper first(m_dir->path()); QVERIFY(first.database().isOpen()); }
            // The first helper made the file and is gone by now. The mode is widened to 0644, so
            // the helper below has to narrow a file it did not create itself.
            QVERIFY(QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                      QFileDevice::ReadOther));
        }
        DatabaseHelper helper(m_dir->path());
        QVERIFY(helper.database().isOpen());
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(file()) & others, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(file()) & QFileDevice::WriteOwner);
    }

    void versionOneDropsMusicTables() {
        writeFixture(file(), {QString(kVersion1Table).arg("music_data_AA"),
                              "CREATE TABLE music_metadata (id INTEGER PRIMARY KEY, sn TEXT, extra TEXT)",
                              "CREATE TABLE devices (id INTEGER PRIMARY KEY, name TEXT)",
                              insertSong("music_data_AA", "/m/a.flac", "A", "X"),
                              "PRAGMA user_version = 1"});
        // An expected message that never comes fails the test, so these two lines also check that
        // both tables were reported as dropped. They have to stand before the helper is used, or
        // the messages would already be printed.
        QTest::ignoreMessage(QtDebugMsg, "已删除旧表 music_data_AA");
        QTest::ignoreMessage(QtDebugMsg, "已删除旧表 music_metadata");
        DatabaseHelper helper(m_dir->path());
        QSqlDatabase db = helper.database();
        QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), 6);
        QVERIFY(!helper.tableExists("music_data_AA"));
        // The fixture's music_metadata had no data_version, so finding one shows that the table
        // was made anew and not kept.
        QVERIFY(columns(db, "music_metadata").contains("data_version"));
        QVERIFY(helper.tableExists("devices"));  // not a music table: kept as it was
        QVERIFY(setAsideFiles().isEmpty());
    }

    void versionTwoRebuildsToFullLayout() {
        writeFixture(file(), {QString(kVersion1Table).arg("music_data_AA_BB"),
                              insertSong("music_data_AA_BB", "/m/a.flac", "A", "X", 1),
                              "PRAGMA user_version = 2"});
        QTest::ignoreMessage(QtDebugMsg, "已为表 music_data_AA_BB 添加新字段");
        // The singerPhoto step is expected to fail on this table, and the failure must not stop
        // the upgrade: the track columns are still added and the version still reaches 6.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^为表 music_data_AA_BB 添加 singerPhoto 字段失败: "));
        QTest::ignoreMessage(QtDebugMsg, "已为表 music_data_AA_BB 添加分轨字段");
        DatabaseHelper helper(m_dir->path());
        QSqlDatabase db = helper.database();
        QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), 6);
        // Compares names and order. The old table lacks seven of these columns, three of them in
        // the middle, so it has to be rebuilt rather than only extended.
        QCOMPARE(columns(db, "music_data_AA_BB"), kV6Columns);
        QCOMPARE(scalar(db, "SELECT singerPhoto FROM music_data_AA_BB").toString(), QString(""));
        // AA-BB reads the table music_data_AA_BB, since dashes and colons in a serial both become
        // underscores. The row inserted before the upgrade must come through it with its favourite
        // mark.
        const auto favourites = *helper.getFavoriteMusicList("AA-BB");
        QCOMPARE(favourites.size(), 1);
        QCOMPARE(favourites[0].path, QString("/m/a.flac"));
        QCOMPARE(favourites[0].isFavorite, 1);
        QCOMPARE(favourites[0].trackId, 0);
        QCOMPARE(favourites[0].singerPhoto, QString(""));
        QVERIFY(!favourites[0].localPath);  // NULL leaves the field absent
        QCOMPARE(favourites[0].sourcePlatform, QString(""));
    }

    void versionFiveAddsOnlyMissingTrackColumns() {
        // The four columns appended here include trackId but not the other three track columns, a
        // table on which the upgrade has to add just what is missing.
        QString withTrackId = QString(kVersion1Table).arg("music_data_S1");
        withTrackId.replace("updated_at TEXT NOT NULL)",
                            "updated_at TEXT NOT NULL, localPath TEXT, playlistId INTEGER, singerPhoto TEXT DEFAULT '', trackId INTEGER DEFAULT 0)");
        // This table already has all four track columns. It lacks localPath and the others of
        // earlier steps, which an upgrade from 5 does not go back for, so its count stays at 28
        // plus 4, which is 32.
        QString complete = QString(kVersion1Table).arg("music_data_S2");
        complete.replace("updated_at TEXT NOT NULL)",
                         "updated_at TEXT NOT NULL, isCue TEXT, trackId INTEGER, startOffset INTEGER, endOffset INTEGER)");
        writeFixture(file(), {withTrackId, complete, insertSong("music_data_S1", "/m/a.cue", "A", "X"),
                              "PRAGMA user_version = 5"});
        QTest::ignoreMessage(QtDebugMsg, "已为表 music_data_S1 添加分轨字段");
        QTest::ignoreMessage(QtDebugMsg, "已为表 music_data_S2 添加分轨字段");
        DatabaseHelper helper(m_dir->path());
        QSqlDatabase db = helper.database();
        const QStringList s1 = columns(db, "music_data_S1");
        QCOMPARE(s1.mid(s1.size() - 4), QStringList({"trackId", "isCue", "startOffset", "endOffset"}));
        QCOMPARE(columns(db, "music_data_S2").size(), 32);  // unchanged
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM music_data_S1").toInt(), 1);
    }

    void newerVersionIsLeftAlone() {
        writeFixture(file(), {"CREATE TABLE future_things (x TEXT)", "INSERT INTO future_things VALUES ('keep')",
                              "PRAGMA user_version = 7"});
        DatabaseHelper helper(m_dir->path());
        QSqlDatabase db = helper.database();
        QVERIFY(db.isOpen());
        QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), 7);
        QCOMPARE(scalar(db, "SELECT x FROM future_things").toString(), QString("keep"));
        QVERIFY(setAsideFiles().isEmpty());
    }

    void unreadableFileIsSetAsideAndReplaced_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("not a database") << 0;
        QTest::newRow("foreign tables without a version") << 1;
    }
    void unreadableFileIsSetAsideAndReplaced() {
        QFETCH(int, kind);
        QByteArray original;
        if (kind == 0) {
            QFile f(file());
            QVERIFY(f.open(QIODevice::WriteOnly));
            original = QByteArray("this is not sqlite at all, just some text").repeated(200);
            f.write(original);
        } else {
            // A valid SQLite file, but its user_version was not set and so reads 0, as in a fresh
            // database. The existing table is what marks it as foreign, even though its name is
            // one the helper uses itself.
            writeFixture(file(), {"CREATE TABLE devices (serial TEXT)", "INSERT INTO devices VALUES ('mine')"});
            QFile f(file());
            QVERIFY(f.open(QIODevice::ReadOnly));
            original = f.readAll();
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("set aside as"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kind == 0 ? "not a readable database" : "foreign"));
        DatabaseHelper helper(m_dir->path());
        QSqlDatabase db = helper.database();
        QVERIFY(db.isOpen());
        QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), 6);
        QVERIFY(columns(db, "devices").contains("address"));
        const QStringList aside = setAsideFiles();
        QCOMPARE(aside.size(), 1);
        QFile kept(m_dir->filePath(aside[0]));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), original);
    }

    // A pipe, socket, device or folder in the database's place (or a journal's)
    // is never handed to SQLite: it is set aside, a fresh database is made, and
    // the user is told once, with the file's path.
    void aFileThatIsNoRegularFileIsSetAsideAndTold_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("a named pipe") << "fifo" << "";
        QTest::newRow("a socket") << "socket" << "";
        QTest::newRow("a link to a device") << "device" << "";
        QTest::newRow("a folder") << "folder" << "";
        QTest::newRow("a named pipe as its journal") << "fifo" << "-journal";
    }
    void aFileThatIsNoRegularFileIsSetAsideAndTold() {
        QFETCH(QString, kind);
        QFETCH(QString, suffix);
        // For the journal row a good database has to be there first, so that the journal is the
        // one thing wrong. The helper that makes it is closed at the end of the block, before the
        // pipe is planted.
        if (!suffix.isEmpty()) {
            DatabaseHelper first(m_dir->path());
            QVERIFY(first.database().isOpen());
        }
        QVERIFY(makeNonRegularFile(kind, file() + suffix));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("where the database belongs"));
        // Only a thing in the place of the database itself is expected to bring this second
        // warning; for the journal, the folder listing below shows the move.
        if (suffix.isEmpty()) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("set aside as"));
        DatabaseHelper helper(m_dir->path());
        QList<QPair<DatabaseHelper::FileNotice, QString>> told;
        helper.setTell([&told](DatabaseHelper::FileNotice notice, const QString& path) { told.append({notice, path}); });
        QSqlDatabase db = helper.database();
        QVERIFY(db.isOpen());
        QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), 6);
        QVERIFY(QFileInfo(file()).isFile());
        QVERIFY(!QFileInfo::exists(file() + suffix) || QFileInfo(file() + suffix).isFile());
        // QDir leaves pipes, sockets and device links out of a listing unless System is given, and
        // folders need AllEntries, so each kind in the rows can be counted.
        const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral("*.unreadable-*")},
                                                                 QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(aside.first().startsWith(QString(DatabaseHelper::kFileName) + suffix + ".unreadable-"), qPrintable(aside.first()));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first, DatabaseHelper::FileNotice::setAside);
        // The path told is that of the database, also when the journal was the thing moved.
        QCOMPARE(told.first().second, file());
        helper.database();
        QCOMPARE(told.size(), 1);  // once
    }

    // A notice found before anyone listens (the root judges the file at start,
    // before the toasts stand) is told when the listener comes.
    void aNoticeBeforeTheListenerIsToldToIt() {
        QVERIFY(makeNonRegularFile("fifo", file()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("where the database belongs"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("set aside as"));
        DatabaseHelper helper(m_dir->path());
        // Judges the file before any listener is set, so the notice has to be kept until setTell
        // hands it over, within that call.
        helper.checkFile();
        QList<DatabaseHelper::FileNotice> told;
        helper.setTell([&told](DatabaseHelper::FileNotice notice, const QString&) { told.append(notice); });
        QCOMPARE(told, QList<DatabaseHelper::FileNotice>{DatabaseHelper::FileNotice::setAside});
        QVERIFY(helper.database().isOpen());
    }

    // Where the thing cannot be moved, the database is refused for the run,
    // and the user is told so; SQLite never opens it.
    void aPipeThatCannotBeMovedIsRefusedAndTold() {
        TinyTmpfs fs(256 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        const QString path = fs.path() + "/" + DatabaseHelper::kFileName;
        QVERIFY(makeNonRegularFile("fifo", path));
        // The pipe is made first, as nothing can be created afterwards. A read-only mount stops
        // the rename for root as well, which permission bits on a folder would not.
        QVERIFY(fs.remountReadOnly());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("a named pipe where the database belongs"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not set the file aside"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database refused for this run"));
        DatabaseHelper helper(fs.path());
        QList<QPair<DatabaseHelper::FileNotice, QString>> told;
        helper.setTell([&told](DatabaseHelper::FileNotice notice, const QString& p) { told.append({notice, p}); });
        QVERIFY(!helper.database().isOpen());
        QVERIFY(!helper.database().isOpen());
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first, DatabaseHelper::FileNotice::refused);
        QCOMPARE(told.first().second, path);
    }

    void failedUpgradeLeavesTheOldFileWhole() {
        // A view where the upgrade must recreate music_metadata: the upgrade
        // cannot complete; the file stays version 1, in place, served read-only.
        writeFixture(file(), {QString(kVersion1Table).arg("music_data_AA"),
                              insertSong("music_data_AA", "/m/a.flac", "A", "X"),
                              "CREATE VIEW music_metadata AS SELECT 1 AS sn",
                              "PRAGMA user_version = 1"});
        // The drop is reported before the upgrade fails and is then rolled back, so the same table
        // with its row can be read further down.
        QTest::ignoreMessage(QtDebugMsg, "已删除旧表 music_data_AA");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("upgrade from version 1 failed, file left as it is and opened read-only"));
        QTest::failOnWarning(QRegularExpression("set aside"));
        DatabaseHelper helper(m_dir->path());
        QSqlDatabase db = helper.database();
        QVERIFY(db.isOpen());
        QVERIFY(helper.isReadOnly());
        QVERIFY(setAsideFiles().isEmpty());
        QCOMPARE(scalar(db, "PRAGMA user_version").toInt(), 1);
        QCOMPARE(scalar(db, "SELECT path FROM music_data_AA").toString(), QString("/m/a.flac"));
        // 28 is the column count of the version 1 layout, so no part of the upgrade stayed behind.
        QCOMPARE(columns(db, "music_data_AA").size(), 28);
        QSqlQuery write(db);
        QVERIFY(!write.exec("DELETE FROM music_data_AA"));  // read-only for the rest of the run
    }

    // Another process holding the lock is waited for, then the database is
    // unavailable; the good file is never set aside, and opens once free.
    void lockedDatabaseIsWaitedForNotSetAside() {
        // A first helper brings the version 5 file up to date before the lock is taken, so the
        // helper under test has no upgrade to run and the lock is the one thing in its way.
        writeFixture(file(), {QString(kVersion1Table).arg("music_data_L1"), "PRAGMA user_version = 5",
                              insertSong("music_data_L1", "/m/1.flac", "A", "X", 1)});
        { DatabaseHelper upgrade(m_dir->path()); QVERIFY(upgrade.database().isOpen()); }
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(file());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            DatabaseHelper helper(m_dir->path(), 50);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("integrity check failed, file left as it is: .*locked"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database unavailable"));
            QTest::failOnWarning(QRegularExpression("set aside"));
            QVERIFY(!helper.database().isOpen());
            QVERIFY(setAsideFiles().isEmpty());
            QCOMPARE(helper.getFavoriteAlbums("L1").kind(), OutcomeKind::Busy);
            QVERIFY(lock.exec("COMMIT"));
            other.close();
            // The same helper tries again once the lock is free. Unavailable is a passing state,
            // unlike the refusal of a pipe, which lasts for the run.
            QVERIFY(helper.database().isOpen());
            QCOMPARE(helper.getFavoriteMusicList("L1")->size(), 1);
        }
        QSqlDatabase::removeDatabase("other");
    }

    // Another process holding the lock while the app runs: each call waits
    // a few frames at most and reports the failure; the window keeps turning.
    void lockedDatabaseFailsWithoutFreezingTheLoop() {
        writeFixture(file(), {QString(kVersion1Table).arg("music_data_L2"), "PRAGMA user_version = 5",
                              insertSong("music_data_L2", "/m/1.flac", "A", "X", 1)});
        {
            // Unlike the test before, the helper has the database open before the lock is taken,
            // so it is the single queries that meet the lock, not the opening.
            DatabaseHelper helper(m_dir->path());
            QVERIFY(helper.database().isOpen());
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(file());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            // SQLite waits out a lock for the connection's busy time-out before it fails a statement:
            // a few frames, not the seconds that would hold the window (read from the connection itself).
            QSqlQuery busy(helper.database());
            QVERIFY(busy.exec("PRAGMA busy_timeout") && busy.next());
            QVERIFY2(busy.value(0).toInt() > 0 && busy.value(0).toInt() <= 100, qPrintable(busy.value(0).toString()));
            // Each call fails on its own and names the lock in its message; none may be answered
            // with an empty list, which would read as having no favourites.
            for (int i = 0; i < 3; ++i) {
                const auto favorites = helper.getFavoriteMusicList("L2");
                QVERIFY(!favorites.ok());
                QVERIFY2(favorites.message().contains("locked"), qPrintable(favorites.message()));
            }
            // Held by another connection, not broken: the favourite shelves can say so.
            QCOMPARE(helper.getFavoriteAlbums("L2").kind(), OutcomeKind::Busy);
            QCOMPARE(helper.getFavoriteArtists("L2").kind(), OutcomeKind::Busy);
            QVERIFY(lock.exec("COMMIT"));
            other.close();
            QCOMPARE(helper.getFavoriteMusicList("L2")->size(), 1);
        }
        QSqlDatabase::removeDatabase("other");
    }

    // A full disk during the upgrade: rolled back, served read-only, no
    // set-aside files and no retry on later calls.
    void fullDiskDuringUpgradeKeepsTheFile() {
        TinyTmpfs fs(256 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        const QString path = fs.path() + "/" + DatabaseHelper::kFileName;
        writeFixture(path, {QString(kVersion1Table).arg("music_data_F1"), "PRAGMA user_version = 5",
                            insertSong("music_data_F1", "/m/1.flac", "A", "X", 1)});
        // Filled after the fixture is written, so the file itself is whole and it is the upgrade
        // that finds no room for its changes.
        QVERIFY(fs.fill());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("为表 music_data_F1 添加分轨字段失败"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("upgrade from version 5 failed, file left as it is and opened read-only"));
        QTest::failOnWarning(QRegularExpression("set aside|unavailable"));
        DatabaseHelper helper(fs.path());
        QVERIFY(helper.database().isOpen());
        QVERIFY(helper.isReadOnly());
        for (int i = 0; i < 3; ++i) QCOMPARE(helper.getFavoriteMusicList("F1")->size(), 1);
        // Still 5: the version number must not move when the columns could not be added, or a
        // later run would take the upgrade as done.
        QCOMPARE(scalar(helper.database(), "PRAGMA user_version").toInt(), 5);
        QCOMPARE(QDir(fs.path()).entryList({"*.unreadable-*"}, QDir::Files), QStringList());
    }

    // A read-only folder with an older schema: what can be read is served,
    // the upgrade is tried once, and a file that cannot be renamed is not
    // reported as set aside.
    void readOnlyFolderServesTheOldSchema() {
        TinyTmpfs fs(256 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        writeFixture(fs.path() + "/" + DatabaseHelper::kFileName,
                     {QString(kVersion1Table).arg("music_data_R1"), "PRAGMA user_version = 5",
                      insertSong("music_data_R1", "/m/1.flac", "A", "X", 1)});
        QVERIFY(fs.remountReadOnly());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("为表 music_data_R1 添加分轨字段失败"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("upgrade from version 5 failed, file left as it is and opened read-only"));
        QTest::failOnWarning(QRegularExpression("set aside|unavailable"));
        DatabaseHelper helper(fs.path());
        // The table still has its 28 old columns, without localPath or the track fields, so
        // reading a list has to cope with their absence.
        for (int i = 0; i < 3; ++i) QCOMPARE(helper.getFavoriteMusicList("R1")->size(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("update failed"));
        QVERIFY(!helper.updateMusicFavoriteStatus("R1", "/m/1.flac", false));
    }

    void unrenamableForeignFileStaysAndIsNotReportedSetAside() {
        TinyTmpfs fs(256 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        const QString path = fs.path() + "/" + DatabaseHelper::kFileName;
        {
            // The block closes the file before the remount, which the system refuses while a file
            // on the mount is open for writing.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("not sqlite at all").repeated(300));
        }
        QVERIFY(fs.remountReadOnly());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a readable database"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not set the file aside"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database unavailable"));
        QTest::failOnWarning(QRegularExpression("set aside as"));
        DatabaseHelper helper(fs.path());
        QVERIFY(!helper.database().isOpen());
        QCOMPARE(QFileInfo(path).size(), qint64(17 * 300));
    }

    void serialFindsItsTableInAnyCase() {
        writeFixture(file(), {QString(kVersion1Table).arg("music_data_AA_BB_CC_DD_EE_FF"), "PRAGMA user_version = 5",
                              insertSong("music_data_AA_BB_CC_DD_EE_FF", "/m/1.flac", "A", "X", 1)});
        DatabaseHelper helper(m_dir->path());
        // musicTableName keeps the letters' case, so the lower-case serial asks for
        // music_data_aa_bb_cc_dd_ee_ff. It must still find the upper-case table, and SQLite's own
        // matching of table names ignores case.
        QCOMPARE(helper.getFavoriteMusicList("aa:bb:cc:dd:ee:ff")->size(), 1);
        QVERIFY(helper.updateMusicFavoriteStatus("aa-bb-cc-dd-ee-ff", "/m/1.flac", false));
        QVERIFY(helper.getFavoriteMusicList("AA:BB:CC:DD:EE:FF")->isEmpty());
    }

    void unreadableRowFailsTheList() {
        // SQLite's INTEGER column keeps text it cannot turn into a number, so bit_depth really
        // holds the word deep. One such row fails the whole list, and the message names the
        // column.
        writeFixture(file(), {QString(kVersion1Table).arg("music_data_D2"), "PRAGMA user_version = 5",
                              insertSong("music_data_D2", "/m/1.flac", "A", "X", 1),
                              "UPDATE music_data_D2 SET bit_depth = 'deep'"});
        DatabaseHelper helper(m_dir->path());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable track row"));
        const auto read = helper.getFavoriteMusicList("D2");
        QVERIFY(!read);
        QVERIFY2(read.message().contains("bit_depth"), qPrintable(read.message()));
    }

    // A table of ours that the statement cannot read (here: a column missing)
    // is a failure, told apart from a missing table, which reads as empty.
    void failingReadIsAnError_data() {
        QTest::addColumn<QString>("read");
        for (const char* read : {"favourite albums", "followed artists", "favourite songs", "album songs", "search"})
            QTest::newRow(read) << QString(read);
    }
    void failingReadIsAnError() {
        QFETCH(QString, read);
        DatabaseHelper helper(m_dir->path());
        QSqlQuery q(helper.database());
        QVERIFY(q.exec("CREATE TABLE music_data_B1 (path TEXT)"));
        // Runs the read named by the row and returns its error text, or nothing when it succeeded;
        // a name matched by no comparison means search. errorOf is generic because the reads
        // return different result types.
        const auto run = [&](const QString& serial) -> std::optional<QString> {
            const auto errorOf = [](const auto& r) { return r ? std::optional<QString>() : std::optional(r.message()); };
            if (read == u"favourite albums") return errorOf(helper.getFavoriteAlbums(serial));
            if (read == u"followed artists") return errorOf(helper.getFavoriteArtists(serial));
            if (read == u"favourite songs") return errorOf(helper.getFavoriteMusicList(serial));
            if (read == u"album songs") return errorOf(helper.getMusicListByAlbum(serial, "A"));
            return errorOf(helper.searchMusic(serial, "a"));
        };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed"));
        const auto error = run("B1");
        QVERIFY(error);
        QVERIFY2(error->contains("no such column"), qPrintable(*error));
        QCOMPARE(run("NO_SUCH_DEVICE"), std::nullopt);
    }

    void tableNames_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("colon form") << "AA:BB:CC:dd:ee:ff" << "music_data_AA_BB_CC_dd_ee_ff" << true;
        QTest::newRow("dashes") << "SN-2023-01" << "music_data_SN_2023_01" << true;
        // Both dashes at the end become underscores and the rest stays as it is. musicTableName
        // only substitutes; quoteTableName is the one that turns a name down.
        QTest::newRow("hostile") << "x; DROP TABLE devices; --" << "music_data_x; DROP TABLE devices; __" << false;
        QTest::newRow("quote") << "a\"b" << "music_data_a\"b" << false;
        QTest::newRow("non-ascii") << "序列" << "music_data_序列" << false;
        // In a regular expression a closing $ also matches before a final line feed, so this row
        // checks that the whole name is judged.
        QTest::newRow("trailing line feed") << "AA\n" << "music_data_AA\n" << false;
    }
    void tableNames() {
        QFETCH(QString, serial);
        QFETCH(QString, table);
        QFETCH(bool, accepted);
        QCOMPARE(DatabaseHelper::musicTableName(serial), table);
        const auto quoted = DatabaseHelper::quoteTableName(table);
        QCOMPARE(quoted.has_value(), accepted);
        if (accepted) QCOMPARE(*quoted, '"' + table + '"');
    }

    void hostileSerialCannotChangeSql() {
        DatabaseHelper helper(m_dir->path());
        QSqlDatabase db = helper.database();
        // Even a table that happens to carry the hostile name is not addressed.
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE \"music_data_x; DROP TABLE devices; __\" (path TEXT, is_favorite INTEGER)")));
        const QString serial = "x; DROP TABLE devices; --";
        QVERIFY(helper.getFavoriteAlbums(serial)->isEmpty());
        QVERIFY(helper.getFavoriteArtists(serial)->isEmpty());
        QVERIFY(helper.getFavoriteMusicList(serial)->isEmpty());
        QVERIFY(helper.getMusicListByAlbum(serial, "A")->isEmpty());
        QVERIFY(helper.searchMusic(serial, "a")->isEmpty());
        // Reads answer such a serial like one without a table, with an empty list, while updates
        // report false.
        QVERIFY(!helper.updateMusicFavoriteStatus(serial, "/a", true));
        QVERIFY(!helper.updateArtistFollowedStatus(serial, "a", true));
        QVERIFY(!helper.updateAlbumAddAlbumStatus(serial, "a", true));
        QVERIFY(!helper.updateMusicAddPlayStatus(serial, "/a"));
        QVERIFY(helper.tableExists("devices"));
        QVERIFY(helper.tableExists("music_metadata"));
    }

    void queriesOnADeviceTable() {
        writeFixture(file(), {QString(kVersion1Table).arg("music_data_D1"), "PRAGMA user_version = 2"});
        DatabaseHelper helper(m_dir->path());
        QSqlDatabase db = helper.database();
        QSqlQuery q(db);
        // The numbers after the artist are is_favorite, addalbum and is_artist_followed. Songs 1
        // and 2 differ in the case of their album, songs 3, 4 and 5 stand for an unknown album in
        // three ways, and 50% is there for the wildcard check.
        for (const QString& s : {insertSong("music_data_D1", "/m/1.flac", "Blue", "Miles", 1, 1, 1, "2026-01-02"),
                                 insertSong("music_data_D1", "/m/2.flac", "blue", "Miles", 1, 1, 0, "2026-01-03"),
                                 insertSong("music_data_D1", "/m/3.flac", QString(), QString()),
                                 insertSong("music_data_D1", "/m/4.flac", "Unknown Album", "Ann"),
                                 insertSong("music_data_D1", "/m/5.flac", "未知专辑", "Ann", 0, 1),
                                 insertSong("music_data_D1", "/m/50%.flac", "Zed", "Ann")})
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));

        // addalbum is set on songs 1, 2 and 5, which gives three groups.
        const auto albums = *helper.getFavoriteAlbums("D1");
        QCOMPARE(albums.size(), 3);  // Blue and blue group apart (GROUP BY is exact)
        QCOMPARE(albums[0]["album"].toString(), QString("Blue"));
        QCOMPARE(albums[0]["songCount"].toString(), QString("1"));
        // One followed song is enough: Miles has two and only the first is marked.
        QCOMPARE(*helper.getFavoriteArtists("D1"), QStringList({"Miles"}));

        const auto favourites = *helper.getFavoriteMusicList("D1");
        QCOMPARE(favourites.size(), 2);
        QCOMPARE(favourites[0].path, QString("/m/2.flac"));  // newest change first
        // Unlike the grouping above, this match ignores case, so BLUE finds Blue and blue.
        QCOMPARE(helper.getMusicListByAlbum("D1", "BLUE")->size(), 2);
        // An empty album asks for the unknown ones: the NULL of song 3, Unknown Album of song 4
        // and 未知专辑 of song 5.
        QCOMPARE(helper.getMusicListByAlbum("D1", "")->size(), 3);

        QVERIFY(helper.searchMusic("D1", "   ")->isEmpty());
        // The keyword is trimmed and matched without case, and the genre is searched too: all six
        // songs have Jazz.
        QCOMPARE(helper.searchMusic("D1", " jazz ")->size(), 6);
        const auto hits = *helper.searchMusic("D1", "3.flac");
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].album, QString(""));  // NULL text as empty text
        QCOMPARE(hits[0].releaseYear, 0);      // NULL number as 0
        QVERIFY(!hits[0].id);
        QCOMPARE(hits[0].trackId, 0);
        // "_" and "%" are characters to find, not wildcards.
        QVERIFY(helper.searchMusic("D1", "_")->isEmpty());
        // Finds 50%.flac alone; as a wildcard the sign would match all six.
        QCOMPARE(helper.searchMusic("D1", "%")->size(), 1);
        // The keyword is a bound value: a quote inside it is just a character.
        QVERIFY(helper.searchMusic("D1", "' OR 1=1 --")->isEmpty());

        QVERIFY(helper.updateMusicFavoriteStatus("D1", "/m/3.flac", true));
        QCOMPARE(helper.getFavoriteMusicList("D1")->size(), 3);
        // Songs 4, 5 and 50% are Ann's, hence the three in the message.
        QTest::ignoreMessage(QtDebugMsg, "[DatabaseHelper] 已更新艺术家 Ann 的关注状态为 true，影响 3 首歌曲");
        QVERIFY(helper.updateArtistFollowedStatus("D1", "Ann", true));
        QVERIFY(helper.updateAlbumAddAlbumStatus("D1", "BLUE", false));
        // Clearing BLUE reached both spellings, which leaves 未知专辑 as the one group.
        QCOMPARE(helper.getFavoriteAlbums("D1")->size(), 1);
        QVERIFY(helper.updateMusicAddPlayStatus("D1", "/m/1.flac"));
        QCOMPARE(scalar(db, "SELECT add_play FROM music_data_D1 WHERE path = '/m/1.flac'").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseHelper)
#include "tst_database_helper.moc"
