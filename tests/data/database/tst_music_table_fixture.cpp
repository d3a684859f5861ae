/*
 * Builds one music table by migrating an old database file and another through the test fixture,
 * then requires both to have the same columns. The two meet in columnLayout, which turns a table
 * into a list of strings that can be compared. Each test has its own temporary directory, so no
 * database file carries over.
 */
#include "data/database/database_helper.h"
#include "music_table_fixture.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Name, type, NOT NULL, default and key of every column, in order.
QStringList columnLayout(QSqlDatabase db, const QString& table) {
    // One entry per column, such as path|TEXT|1||0. A table that does not exist yields no rows and
    // so an empty list.
    QStringList layout;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (q.next())
        layout.append(QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                  q.value(4).toString(), q.value(5).toString()}
                          .join(u'|'));
    return layout;
}
}  // namespace

// The tests' per-device table must be the table the app's own migration
// leaves behind, or repository tests pass against a schema users never have.
class TestMusicTableFixture : public QObject {
    Q_OBJECT
private slots:
    void matchesAMigratedTable() {
        QTemporaryDir dir;
        {
            QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            old.setDatabaseName(dir.filePath(DatabaseHelper::kFileName));
            QVERIFY(old.open());
            QSqlQuery q(old);
            // The table as schema version 1 laid it out, in a version 2 file.
            QVERIFY(q.exec("CREATE TABLE music_data_OLD (id INTEGER PRIMARY KEY AUTOINCREMENT, music_id TEXT, "
                           "path TEXT NOT NULL, name TEXT NOT NULL, title TEXT, album TEXT, artist TEXT, composer TEXT, "
                           "lyricist TEXT, producer TEXT, arranger TEXT, genre TEXT, format TEXT, coverArt TEXT, "
                           "bit_depth INTEGER, bit_rate INTEGER, sample_rate INTEGER, channels INTEGER, "
                           "duration INTEGER NOT NULL, size INTEGER NOT NULL, release_year INTEGER, "
                           "last_modified INTEGER NOT NULL, is_favorite INTEGER DEFAULT 0, "
                           "is_artist_followed INTEGER DEFAULT 0, add_play INTEGER DEFAULT 0, addalbum INTEGER DEFAULT 0, "
                           "created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"));
            QVERIFY(q.exec("PRAGMA user_version = 2"));
            old.close();
        }
        // Qt wants no live handle on a connection when it is removed, which is why old and q end
        // with the block above.
        QSqlDatabase::removeDatabase(QStringLiteral("old"));

        DatabaseHelper helper(dir.path());
        QSqlDatabase db = helper.database();
        QVERIFY(MusicTableFixture::create(db, DatabaseHelper::musicTableName("NEW")));
        const QStringList migrated = columnLayout(db, "music_data_OLD");
        // The table above starts with 28 columns, so more than 30 shows that the migration added
        // some, and that the comparison below is not between two empty lists.
        QVERIFY(migrated.size() > 30);
        QCOMPARE(columnLayout(db, "music_data_NEW"), migrated);
    }

    void rowsNeedOnlyTheColumnsATestCaresAbout() {
        QTemporaryDir dir;
        DatabaseHelper helper(dir.path());
        QSqlDatabase db = helper.database();
        QVERIFY(MusicTableFixture::create(db, "music_data_R"));
        // A row may leave out duration and size, which the old layout declares NOT NULL without a
        // default.
        QVERIFY(MusicTableFixture::insert(db, "music_data_R", {{"name", "a"}, {"path", "/m/a.flac"}, {"is_favorite", 1}}));
        QCOMPARE(helper.getFavoriteMusicList("R")->size(), 1);
        // A name that carries a second statement must make create return false.
        QVERIFY(!MusicTableFixture::create(db, "music_data_R; DROP TABLE devices"));
    }
};

QTEST_GUILESS_MAIN(TestMusicTableFixture)
#include "tst_music_table_fixture.moc"
