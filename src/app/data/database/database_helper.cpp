/*
 * Keeps one SQLite database file behind a named Qt connection, creates or upgrades its schema, and
 * reads and updates per-device music tables. A serial becomes a checked, quoted table name, and
 * SQL then runs on the handle that database() opens on first use. That opening path goes through
 * checkFile and openAndMigrate, whose outcome is remembered in m_open, m_readOnly and
 * m_fileRefused. A file SQLite does not recognise, or one with tables but no version, is renamed
 * away and a fresh one made; a lock or a full disk leaves it in place. Schema helpers report their
 * failure codes through two thread-local variables instead of return values.
 */
#include "data/database/database_helper.h"
#include "platform/plugin_registry.h"
#include "platform/sqlite_plugin.h"
#include "window/regular_file.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>
#include "core/log/log_categories.h"

namespace {

// Columns of a per-device music table, in the order the rebuild step lays
// them out; the last four are the split-track columns added afterwards.
struct Column {
    const char* name;
    // Appended as it stands after the name, in CREATE TABLE and in ALTER TABLE ADD COLUMN alike.
    // SQLite refuses PRIMARY KEY or UNIQUE in an added column, and NOT NULL there needs a non-null
    // default, so the split-track entries must stay within those limits.
    const char* definition;
};
// Order and position carry meaning: the first 31 of the 35 entries are what a rebuild creates, the
// rest are added by ALTER. trackJson walks the same array, so an entry added here also becomes a
// JSON key for rows that have the column.
constexpr Column kMusicColumns[] = {
    {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"music_id", "TEXT"},
    {"path", "TEXT NOT NULL"},
    {"name", "TEXT NOT NULL"},
    {"title", "TEXT"},
    {"album", "TEXT"},
    {"artist", "TEXT"},
    {"composer", "TEXT"},
    {"lyricist", "TEXT"},
    {"producer", "TEXT"},
    {"arranger", "TEXT"},
    {"genre", "TEXT"},
    {"format", "TEXT"},
    {"coverArt", "TEXT"},
    {"bit_depth", "INTEGER"},
    {"bit_rate", "INTEGER"},
    {"sample_rate", "INTEGER"},
    {"channels", "INTEGER"},
    {"duration", "INTEGER NOT NULL"},
    {"size", "INTEGER NOT NULL"},
    {"release_year", "INTEGER"},
    {"last_modified", "INTEGER NOT NULL"},
    {"is_favorite", "INTEGER DEFAULT 0"},
    {"is_artist_followed", "INTEGER DEFAULT 0"},
    {"add_play", "INTEGER DEFAULT 0"},
    {"addalbum", "INTEGER DEFAULT 0"},
    {"localPath", "TEXT"},
    {"playlistId", "INTEGER"},
    {"singerPhoto", "TEXT DEFAULT ''"},
    {"created_at", "TEXT NOT NULL"},
    {"updated_at", "TEXT NOT NULL"},
    {"isCue", "TEXT DEFAULT ''"},
    {"trackId", "INTEGER DEFAULT 0"},
    {"startOffset", "INTEGER DEFAULT 0"},
    {"endOffset", "INTEGER DEFAULT 0"},
};
// Must grow with each split-track column appended to the array. With 35 entries and 4 here,
// indexes 0 to 30 belong to the rebuild and 31 to 34 to ensureMusicTrackColumns.
constexpr int kTrackColumnCount = 4;
constexpr int kRebuiltColumnCount = int(std::size(kMusicColumns)) - kTrackColumnCount;

// Columns whose NULL becomes an empty string in search results. Outside a search, only name, path
// and singerPhoto get that treatment and the others are left out of the JSON.
const QStringList kTextColumns = {"name", "path", "title", "album", "artist", "composer",
                                  "lyricist", "producer", "arranger", "genre", "format", "coverArt"};
// Columns whose NULL becomes 0 in search results. The split-track columns are in neither list, so
// a NULL there drops the key in both styles.
const QStringList kZeroWhenNullColumns = {"bit_depth", "bit_rate", "sample_rate", "channels",
                                          "duration", "size", "release_year", "last_modified",
                                          "is_favorite", "is_artist_followed", "add_play", "addalbum"};
// Left out of search results even when the row holds a value for them.
const QStringList kSearchSkippedColumns = {"id", "music_id", "created_at", "updated_at",
                                           "localPath", "playlistId", "singerPhoto"};
// No table column backs these keys; trackJson writes each as an empty string so the record always
// carries them.
const QStringList kSourceKeys = {"sourcePlatform", "sourceId", "sourceCategory", "sourceTitle",
                                 "sourceSubtitle", "sourceCoverUrl", "platformURL"};

// Local time without a zone suffix. The parts run from largest to smallest at fixed width, so the
// text comparison in ORDER BY updated_at puts 09:59 before 10:00 as a clock would.
QString nowText() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString errorText(const QSqlQuery& q) { return q.lastError().text(); }

// The table lookup itself failed (database unavailable, a failing statement);
// `busy`: another connection holds the file, so a later read may succeed.
template <class T>
Outcome<T> musicTableLookupFailed(const QString& error, bool busy) {
    // T appears in no argument, so each caller has to name it. The text goes both to the log and
    // into the returned outcome.
    qCWarning(lcDatabase).noquote() << "[DatabaseHelper] table lookup failed:" << error;
    return Outcome<T>::failure(busy ? OutcomeKind::Busy : OutcomeKind::Storage, error);
}

// SQLite's primary result code behind a Qt error (0 when there is none).
int sqliteCodeOf(const QSqlError& error) {
    // Qt hands the native code over as text; text that is no number counts as 0, the same as no
    // error.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // An extended code keeps its primary code in the low byte: 517 & 0xff is 5, so isBusy
    // recognises that variant of busy as well.
    return ok ? (code & 0xff) : 0;
}

// The code of the last failed statement of this thread's schema work, so an
// upgrade step deep in the helpers can tell "busy" from "broken".
thread_local int t_schemaFailureCode = 0;
// The first failure that came from the machine rather than the schema
// (full disk, read-only file, I/O, busy): it fails the whole upgrade, where
// a schema error only skips its table.
thread_local int t_schemaEnvironmentCode = 0;

// Runs one schema statement and records why it failed. `error` is written only on failure, so text
// a caller put there beforehand survives a success. The recorded codes are never cleared here;
// openAndMigrate resets them before its transaction.
bool exec(QSqlDatabase& db, const QString& sql, QString* error = nullptr) {
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    // Overwritten by each failure, so a failing clean-up statement can hide the code that
    // mattered. That is why the environment code below is kept separately.
    t_schemaFailureCode = sqliteCodeOf(q.lastError());
    constexpr int kSqliteError = 1, kSqliteConstraint = 19, kSqliteMismatch = 20;
    // Only the first such code is kept. A duplicate column fails with code 1 and is passed over,
    // while a full disk fails with 13 and stays recorded whatever fails after it. An error without
    // a SQLite code gives 0 and leaves the variable unset.
    if (t_schemaEnvironmentCode == 0 && t_schemaFailureCode != kSqliteError
        && t_schemaFailureCode != kSqliteConstraint && t_schemaFailureCode != kSqliteMismatch)
        t_schemaEnvironmentCode = t_schemaFailureCode;
    if (error) *error = errorText(q);
    return false;
}

constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;

// Only these say the file itself is not a database of ours; anything else
// (busy, locked, full, read-only, I/O) is a passing state of the machine.
bool isNotOurDatabase(int code) { return code == kSqliteCorrupt || code == kSqliteNotADatabase; }
bool isBusy(int code) { return code == kSqliteBusy || code == kSqliteLocked; }
// A read that another connection's lock refused may succeed later: busy, not broken.
OutcomeKind readFailureKind(const QSqlQuery& q) {
    // Reads the query's last error, so call it before that query runs anything else.
    return isBusy(sqliteCodeOf(q.lastError())) ? OutcomeKind::Busy : OutcomeKind::Storage;
}

// One table's part of an upgrade step: a savepoint keeps a half-done table
// change (say, a rebuild that failed after the copy) out of the file.
bool inSavepoint(QSqlDatabase& db, const std::function<bool(QString*)>& work, QString* error) {
    // Savepoints nest inside the transaction openAndMigrate has begun. One name serves each table
    // in turn because it is released before the next table starts.
    if (!exec(db, QStringLiteral("SAVEPOINT music_table"), error)) return false;
    if (work(error)) return exec(db, QStringLiteral("RELEASE music_table"), error);
    // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so the RELEASE after
    // it is needed as well; otherwise the next table would nest inside this one. Neither call gets
    // `error`, which keeps the message of the work that failed.
    exec(db, QStringLiteral("ROLLBACK TO music_table"));
    exec(db, QStringLiteral("RELEASE music_table"));
    return false;
}

// The names are collected before anything is done with them, so callers can drop or rename tables
// without an open cursor on sqlite_master. The wider pattern also matches music_metadata, which
// the step to version 2 relies on. A failed query gives an empty list, just like a file without
// such tables.
QStringList musicTableNames(QSqlDatabase& db) {
    QStringList names;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                              "(name LIKE 'music_data_%' OR name LIKE 'music_%')")))
        while (q.next()) names.append(q.value(0).toString());
    return names;
}

QStringList columnNames(QSqlDatabase& db, const QString& quoted) {
    QStringList names;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted)))
        while (q.next()) names.append(q.value(QStringLiteral("name")).toString());
    return names;
}

// A plain CREATE without IF NOT EXISTS: it runs only for a version 0 file in which openAndMigrate
// has counted no objects. The && chain stops at the first failure and the transaction undoes the
// rest.
bool createDeviceTable(QSqlDatabase& db, QString* error) {
    return exec(db, QStringLiteral(
        "CREATE TABLE devices (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
        "address TEXT NOT NULL UNIQUE, type TEXT NOT NULL, port INTEGER NOT NULL, "
        "is_connected INTEGER NOT NULL DEFAULT 0, description TEXT, created_at TEXT NOT NULL, "
        "updated_at TEXT NOT NULL)"), error)
        && exec(db, QStringLiteral("CREATE INDEX idx_devices_address ON devices (address)"), error)
        && exec(db, QStringLiteral("CREATE INDEX idx_devices_type ON devices (type)"), error);
}

// Used for a new file and again by the step to version 2, which first drops the old table of this
// name. The UNIQUE on sn allows one row per sn.
bool createMusicMetadataTable(QSqlDatabase& db, QString* error) {
    return exec(db, QStringLiteral(
        "CREATE TABLE music_metadata (id INTEGER PRIMARY KEY AUTOINCREMENT, sn TEXT NOT NULL UNIQUE, "
        "data_version INTEGER NOT NULL, last_sync_time TEXT NOT NULL, "
        "record_count INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
        error)
        && exec(db, QStringLiteral("CREATE INDEX idx_music_metadata_sn ON music_metadata (sn)"), error);
}

// Runs `work` on every listed music table (only "music_data_" ones when
// asked), logging each outcome; a failing table does not stop the step.
void forEachMusicTable(QSqlDatabase& db, bool deviceTablesOnly,
                       const std::function<bool(const QString& quoted, QString* error)>& work,
                       const std::function<QString(const QString&)>& successLine,
                       const std::function<QString(const QString&, const QString&)>& failureLine) {
    for (const QString& table : musicTableNames(db)) {
        if (deviceTablesOnly && !table.startsWith(QLatin1String("music_data_"))) continue;
        QString error;
        const auto quoted = DatabaseHelper::quoteTableName(table);
        // A name the pattern matched may still hold characters quoteTableName refuses, such as
        // "music_a-b". The comma expression then sets the message and yields false without opening
        // a savepoint, so the table is logged and skipped.
        const bool ok = quoted
            ? inSavepoint(db, [&](QString* e) { return work(*quoted, e); }, &error)
            : (error = QStringLiteral("table name rejected"), false);
        if (ok) {
            // An empty successLine means silent success. failureLine is called without such a
            // test, so it must be set.
            if (successLine) qCDebug(lcDatabase).noquote() << successLine(table);
        } else {
            qCWarning(lcDatabase).noquote() << failureLine(table, error);
        }
    }
}

// Joins the first `count` entries into the body of a CREATE TABLE: "id INTEGER PRIMARY KEY
// AUTOINCREMENT, music_id TEXT, ...". The rebuild asks for 31 and musicTableColumns for all 35.
QString musicColumnDefinitions(int count) {
    QStringList definitions;
    for (int i = 0; i < count; ++i)
        definitions.append(QLatin1String(kMusicColumns[i].name) + u' ' + QLatin1String(kMusicColumns[i].definition));
    return definitions.join(QStringLiteral(", "));
}

// Replaces a table by building a new one beside it, copying the rows, dropping the old and
// renaming the new. It drops data on the way, so it has to run inside inSavepoint. A column of the
// old table that is not among the first 31 entries is not carried over.
bool rebuildMusicTable(QSqlDatabase& db, const QString& table, const QString& quoted, QString* error) {
    // The suffix counts towards the length limit: a 125-character name passes by itself but
    // becomes 129 with "_new" and is rejected, leaving the table as it was.
    const auto quotedNew = DatabaseHelper::quoteTableName(table + QStringLiteral("_new"));
    if (!quotedNew) {
        *error = QStringLiteral("table name rejected");
        return false;
    }
    QStringList copied;
    // Only columns the old table really has can be selected. One it lacks takes its default or
    // NULL in the copy; if that column is NOT NULL without a default, the copy of any row fails
    // and the savepoint restores the old table.
    const QStringList existing = columnNames(db, quoted);
    for (int i = 0; i < kRebuiltColumnCount; ++i) {
        const QString name = QLatin1String(kMusicColumns[i].name);
        // singerPhoto is left out because the INSERT below names it itself and fills it with '';
        // listing it here too would name it twice.
        if (name != u"singerPhoto" && existing.contains(name)) copied.append(u'"' + name + u'"');
    }
    const QString columns = copied.join(QStringLiteral(", "));
    // The order matters: the old table is dropped only once the copy has succeeded, and the rename
    // needs the old name to be free. Since id is among the copied columns, rows keep their ids.
    return exec(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(*quotedNew, musicColumnDefinitions(kRebuiltColumnCount)), error)
        && exec(db, QStringLiteral("INSERT INTO %1 (%2, singerPhoto) SELECT %2, '' FROM %3")
                        .arg(*quotedNew, columns, quoted), error)
        && exec(db, QStringLiteral("DROP TABLE %1").arg(quoted), error)
        && exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(*quotedNew, quoted), error);
}

// Adds whichever split-track columns are absent, so it can run again on a table that already has
// some or all of them.
bool ensureMusicTrackColumns(QSqlDatabase& db, const QString& quoted, QString* error) {
    const QStringList existing = columnNames(db, quoted);
    for (int i = kRebuiltColumnCount; i < int(std::size(kMusicColumns)); ++i) {
        const QString name = QLatin1String(kMusicColumns[i].name);
        if (existing.contains(name)) continue;
        // Name and definition come from the constant array, so only the table name needs quoting.
        // The four definitions carry defaults, so existing rows read '' for isCue and 0 for the
        // other three.
        if (!exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                          .arg(quoted, name, QLatin1String(kMusicColumns[i].definition)), error))
            return false;
    }
    return true;
}

// Steps 2 to 6 of the schema history. Only a failure that leaves the file
// unusable (music_metadata cannot be recreated) is fatal; per-table failures
// are logged and skipped.
bool upgrade(QSqlDatabase& db, int oldVersion, QString* fatal) {
    // Each test asks "older than", so the steps add up: a file at version 3 goes through the steps
    // for 4 and 5 and then the track columns, while one at version 5 gets the track columns alone.
    if (oldVersion < 2) {
        // Drops the music tables with their rows, so the later steps normally find none to change.
        // music_metadata goes too, which frees its name for the CREATE below; if that drop failed,
        // the CREATE fails and ends the upgrade.
        forEachMusicTable(db, false,
            [&](const QString& q, QString* e) { return exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(q), e); },
            [](const QString& t) { return QStringLiteral("已删除旧表 ") + t; },
            [](const QString& t, const QString& e) { return QStringLiteral("删除旧表 ") + t + QStringLiteral(" 失败: ") + e; });
        if (!createMusicMetadataTable(db, fatal)) return false;
    }
    if (oldVersion < 3) {
        forEachMusicTable(db, true,
            [&](const QString& q, QString* e) {
                // Both columns or neither: if the second ALTER fails, the savepoint takes back the
                // first.
                return exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN localPath TEXT").arg(q), e)
                    && exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN playlistId INTEGER").arg(q), e);
            },
            [](const QString& t) { return QStringLiteral("已为表 ") + t + QStringLiteral(" 添加新字段"); },
            [](const QString& t, const QString& e) { return QStringLiteral("为表 ") + t + QStringLiteral(" 添加新字段失败: ") + e; });
    }
    if (oldVersion < 4) {
        // A loop of its own, since rebuildMusicTable needs the bare table name to form the "_new"
        // one and forEachMusicTable passes on only the quoted form.
        for (const QString& table : musicTableNames(db)) {
            if (!table.startsWith(QLatin1String("music_data_"))) continue;
            // Preset for the case where quoting fails: the || below then stops before inSavepoint,
            // and nothing else would fill in a reason.
            QString error = QStringLiteral("table name rejected");
            const auto quoted = DatabaseHelper::quoteTableName(table);
            if (!quoted || !inSavepoint(db, [&](QString* e) { return rebuildMusicTable(db, table, *quoted, e); }, &error))
                qCWarning(lcDatabase).noquote() << QStringLiteral("[DatabaseHelper] 更新表 ") + table + QStringLiteral(" 的 coverArt 字段失败: ") + error;
        }
    }
    if (oldVersion < 5) {
        forEachMusicTable(db, true,
            [&](const QString& q, QString* e) {
                // A table rebuilt in the step above already has singerPhoto, so this ALTER fails
                // there as a duplicate column. That is code 1, which is logged and leaves both the
                // table and the upgrade intact.
                return exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN singerPhoto TEXT DEFAULT ''").arg(q), e);
            },
            [](const QString& t) { return QStringLiteral("已为表 ") + t + QStringLiteral(" 添加 singerPhoto 字段"); },
            [](const QString& t, const QString& e) { return QStringLiteral("为表 ") + t + QStringLiteral(" 添加 singerPhoto 字段失败: ") + e; });
    }
    // Needs no version test, because ensureMusicTrackColumns skips columns that exist.
    forEachMusicTable(db, true,
        [&](const QString& q, QString* e) { return ensureMusicTrackColumns(db, q, e); },
        [](const QString& t) { return QStringLiteral("已为表 ") + t + QStringLiteral(" 添加分轨字段"); },
        [](const QString& t, const QString& e) { return QStringLiteral("为表 ") + t + QStringLiteral(" 添加分轨字段失败: ") + e; });
    // The per-table failures above were only logged. If one of them came from the machine, going
    // on would stamp the new version over tables that missed a step, and no later start would
    // repeat it; returning false rolls everything back instead.
    if (t_schemaEnvironmentCode != 0) {
        *fatal = QStringLiteral("the disk or another process refused a step (SQLite code %1)").arg(t_schemaEnvironmentCode);
        return false;
    }
    return true;
}

// Goes by the type of the value, not of the column, as SQLite can store text in an INTEGER column;
// such a value comes out as a JSON string. Bytes are read as UTF-8, and types not listed go
// through their text form.
QJsonValue jsonOf(const QVariant& v) {
    if (v.isNull()) return QJsonValue(QJsonValue::Null);
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QJsonValue(v.toLongLong());
    case QMetaType::Double:
        return QJsonValue(v.toDouble());
    case QMetaType::QByteArray:
        return QJsonValue(QString::fromUtf8(v.toByteArray()));
    default:
        return QJsonValue(v.toString());
    }
}

// A table row as the track record's JSON: columns keep their names except
// is_favorite ("isFavorite"); the search style fills NULLs with empty values.
QJsonObject trackJson(const QSqlRecord& row, bool searchStyle) {
    // A NULL ends in one of three ways: an empty string, 0, or no key. A NULL title, for example,
    // is absent from a favourites row but "" in a search row.
    QJsonObject o;
    for (const Column& c : kMusicColumns) {
        const QString column = QLatin1String(c.name);
        const int index = row.indexOf(column);
        // A table that has not been through every upgrade step, as in a file served read-only, may
        // lack columns; their keys are left out.
        if (index < 0) continue;
        if (searchStyle && kSearchSkippedColumns.contains(column)) continue;
        const QString key = column == u"is_favorite" ? QStringLiteral("isFavorite") : column;
        const QVariant value = row.value(index);
        if (!value.isNull()) {
            // Values that are present keep their own type in both styles; the branches below deal
            // with NULL only.
            o.insert(key, jsonOf(value));
        } else if (column == u"name" || column == u"path" || column == u"singerPhoto"
                   || (searchStyle && kTextColumns.contains(column))) {
            o.insert(key, QString());
        } else if (searchStyle && kZeroWhenNullColumns.contains(column)) {
            o.insert(key, 0);
        }
    }
    for (const QString& key : kSourceKeys) o.insert(key, QString());
    return o;
}

const QString kCheckSerial = QStringLiteral("请检查设备SN是否正确，音乐数据是否已同步");

// For the writers, which return false when there is no table. The readers treat the same case as
// nothing found and log it at debug level at most.
void logMissingWriterTable(const QString& table) {
    qCWarning(lcDatabase).noquote() << QStringLiteral("[DatabaseHelper] 错误: 表 ") + table + QStringLiteral(" 不存在");
    qCWarning(lcDatabase).noquote() << kCheckSerial;
}

}  // namespace

// The connection name carries this object's address in hex, so two helpers alive together never
// share a connection. Nothing is opened here; the first database() call does that.
DatabaseHelper::DatabaseHelper(QString databasesPath, int busyTimeoutMs)
    : m_databasesPath(std::move(databasesPath)),
      m_connectionName(QStringLiteral("vsn_device_control_%1").arg(quintptr(this), 0, 16)),
      m_busyTimeoutMs(busyTimeoutMs) {}

// Qt's connection list outlives this object, and a later helper may get the same address and so
// the same name, hence the removal.
DatabaseHelper::~DatabaseHelper() { closeConnection(); }

QString DatabaseHelper::filePath() const {
    return QDir(m_databasesPath).filePath(QLatin1String(kFileName));
}

// The gate for table names placed into SQL text, since an identifier cannot be bound.
// "music_data_AA_BB" comes back in double quotes, while "music_data_A B", an empty name or one of
// 129 characters gives nullopt. As no quote character can get through, the wrapping needs no
// escaping.
std::optional<QString> DatabaseHelper::quoteTableName(const QString& table) {
    // Checked by hand: a regular expression's "$" also matches before a
    // final line feed, which would let a serial carry one into log lines.
    if (table.isEmpty() || table.size() > 128) return std::nullopt;
    for (const QChar c : table) {
        const char16_t u = c.unicode();
        // Spelled out as ASCII ranges because QChar::isLetterOrNumber would also admit letters and
        // digits of other scripts.
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
        if (!allowed) return std::nullopt;
    }
    return u'"' + table + u'"';
}

// Works only in a LIKE that declares ESCAPE '\', as searchMusic does. The backslash is escaped as
// well, so one typed by the user does not swallow the character after it: 5%_a becomes 5\%\_a.
QString DatabaseHelper::escapeLikePattern(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') out.append(u'\\');
        out.append(c);
    }
    return out;
}

// "AA:BB-01" gives "music_data_AA_BB_01", and "AA-BB" and "AA:BB" lead to the same table. Other
// characters stay in, so the result still has to pass quoteTableName.
QString DatabaseHelper::musicTableName(const QString& serial) {
    QString normalized = serial;
    normalized.replace(u'-', u'_').replace(u':', u'_');
    return QStringLiteral("music_data_") + normalized;
}

// Built from the array the upgrade steps use, so a table created with this text has the same
// columns as a rebuilt one that has received its track columns.
QString DatabaseHelper::musicTableColumns() { return musicColumnDefinitions(int(std::size(kMusicColumns))); }

void DatabaseHelper::closeConnection() {
    // Makes the call repeatable: failed openings and the destructor call it whether or not a
    // connection was registered.
    if (!QSqlDatabase::contains(m_connectionName)) return;
    {
        // The handle lives in its own block because it must be gone before removeDatabase; Qt
        // warns about a connection still in use otherwise. The false keeps this lookup from
        // opening the database.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    // Only the open flag is reset. m_openFailureCode stays, so existingMusicTable can still tell a
    // lock from another failure after the connection is gone.
    m_open = false;
}

void DatabaseHelper::setTell(Tell hear) {
    m_tell = std::move(hear);
    // A notice raised before anyone listened is delivered here, from within setTell itself. It is
    // cleared before the listener runs, so it arrives once.
    if (m_tell && m_untold) m_tell(*std::exchange(m_untold, std::nullopt), filePath());
}

// Only the latest undelivered notice is held; a second one before setTell replaces the first.
void DatabaseHelper::tell(FileNotice notice) {
    if (m_tell) m_tell(notice, filePath());
    else m_untold = notice;
}

// Runs before SQLite touches the path and tries to move obstacles out of the way. If that fails,
// the database is refused and later calls return at once.
void DatabaseHelper::checkFile() {
    if (m_open || m_fileRefused) return;
    const QString path = filePath();
    // A journal is opened by SQLite itself: one that is no regular file would hang it as well.
    QStringList unusable;
    // The database path comes first, so the test on unusable.first() further down tells whether
    // the database itself is affected or only its journals.
    for (const QString& name : {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
                                path + QStringLiteral("-shm")}) {
        const RegularFile::Status found = RegularFile::judge(name, RegularFile::Access::read);
        // A missing file is fine, as SQLite creates what it needs.
        if (found == RegularFile::Status::missing || found == RegularFile::Status::opened) continue;
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper]" << QDir::toNativeSeparators(name) << "is"
                                        << (found == RegularFile::Status::notRegular ? RegularFile::kindOf(name)
                                                                                     : QStringLiteral("a file that cannot be read"))
                                        << "where the database belongs";
        unusable.append(name);
    }
    if (unusable.isEmpty()) return;
    // The database itself goes aside with its journals; a bad journal alone goes aside by itself.
    bool moved = unusable.first() == path ? setAside() : true;
    if (unusable.first() != path) {
        const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
        // The rename stands before "&& moved" so that each bad journal is tried even after an
        // earlier one could not be moved.
        for (const QString& name : std::as_const(unusable))
            moved = QDir().rename(name, name + QStringLiteral(".unreadable-") + stamp) && moved;
    }
    if (moved) {
        tell(FileNotice::setAside);
        return;
    }
    // Never cleared in this file, so database() keeps returning an invalid handle for the rest of
    // this object's life.
    m_fileRefused = true;
    qCWarning(lcDatabase).noquote() << "[DatabaseHelper] database refused for this run:" << QDir::toNativeSeparators(path);
    tell(FileNotice::refused);
}

// Returns an open handle or an invalid one. A failed opening is tried again on the next call, so a
// lock that goes away heals by itself; only a refusal by checkFile is final.
QSqlDatabase DatabaseHelper::database() {
    if (m_open) return QSqlDatabase::database(m_connectionName, false);
    checkFile();
    if (m_fileRefused) return {};
    OpenOutcome outcome = openAndMigrate();
    if (outcome == OpenOutcome::SetAside) {
        // SQLite must let go of the file before it is renamed: some platforms refuse to rename an
        // open file, and elsewhere the connection would go on using the moved one.
        closeConnection();
        // At most once per run: a fresh file that again looks foreign means
        // something else is wrong, and setting aside more would only pile up files.
        if (!m_setAsideDone && setAside()) {
            m_setAsideDone = true;
            outcome = openAndMigrate();
        }
        // Reached when the fresh file was judged foreign too, when the move failed, or when this
        // run has used up its one move.
        if (outcome == OpenOutcome::SetAside) outcome = OpenOutcome::Failed;
    }
    if (outcome == OpenOutcome::Ready || outcome == OpenOutcome::ReadOnly) {
        m_open = true;
        m_readOnly = outcome == OpenOutcome::ReadOnly;
        return QSqlDatabase::database(m_connectionName, false);
    }
    // openAndMigrate registers the connection before it can fail, so the name is freed for the
    // next attempt.
    closeConnection();
    qCWarning(lcDatabase).noquote() << "[DatabaseHelper] database unavailable:" << filePath();
    return {};
}

// m_readOnly has a meaning only while the connection is open, hence both flags.
bool DatabaseHelper::isReadOnly() const { return m_open && m_readOnly; }

// Prepares the file, opens it, checks its integrity and version, then creates or upgrades the
// schema. On any result but Ready or ReadOnly the connection stays registered and the caller must
// close it.
DatabaseHelper::OpenOutcome DatabaseHelper::openAndMigrate() {
    // SQLite creates a missing file but not a missing directory.
    QDir().mkpath(m_databasesPath);
    // The search history and the rest are the user's alone: the file is made
    // owner-only before SQLite creates it, and an older, wider one is tightened.
    constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    {
        // Made here when missing; a thing that is no regular file is never opened for writing.
        if (RegularFile::open(filePath(), RegularFile::Access::readWrite, true).status() == RegularFile::Status::notRegular)
            return OpenOutcome::Failed;
        QFile file(filePath());
        constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                     QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Permissions change only if a group or other bit is set: 0644 becomes 0600, while 0600 is
        // left alone. A failure is logged and the opening goes on.
        if (file.exists() && (file.permissions() & kOthers) && !file.setPermissions(kOwnerOnly))
            qCWarning(lcDatabase).noquote() << "[DatabaseHelper] cannot make the database owner-only:" << filePath();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(filePath());
    // The driver reads its options when it opens, so this has to come before open(). The timeout
    // is how long SQLite waits on another connection's lock before it reports busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
    m_openFailureCode = 0;
    // Success here says little about the content: SQLite reads the file only when a statement
    // needs it, so a file of another kind first shows up in the check below.
    if (!db.open()) {
        m_openFailureCode = sqliteCodeOf(db.lastError());
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] cannot open" << filePath() << ":" << db.lastError().text();
        return OpenOutcome::Failed;
    }
    // A failed look at the file sets it aside only when SQLite says it is
    // not a database; busy, locked, full or unreadable disks leave it alone.
    QSqlQuery q(db);
    // Sorts a failed read by its code: 11 and 26 lead to SetAside, anything else, 0 included, to
    // Failed. It reads the error of q, so it must be called before q is used again.
    auto lookFailed = [&](const char* what) {
        const int code = sqliteCodeOf(q.lastError());
        if (isNotOurDatabase(code)) {
            qCWarning(lcDatabase).noquote() << "[DatabaseHelper] not a readable database, setting it aside:" << q.lastError().text();
            return OpenOutcome::SetAside;
        }
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper]" << what << "failed, file left as it is:" << q.lastError().text();
        m_openFailureCode = code;
        return OpenOutcome::Failed;
    };
    // Damage can appear as a failing statement or as a row of text other than "ok", so both are
    // tested. The argument 1 ends the check at the first problem.
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next()) return lookFailed("integrity check");
    if (q.value(0).toString() != u"ok") {
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] not a readable database, setting it aside:" << q.value(0).toString();
        return OpenOutcome::SetAside;
    }
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return lookFailed("schema version read");
    const int version = q.value(0).toInt();
    if (version > kSchemaVersion) {
        // Written by a newer app: its schema is not ours to change.
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] schema version" << version << "is newer than"
                             << kSchemaVersion << "; left unchanged";
        return OpenOutcome::Ready;
    }
    // Version 0 is SQLite's default, so it means either a new file or one never stamped by this
    // class. Counting objects tells them apart: none leads on to creation, one or more to
    // SetAside. SQLite's own sqlite_ objects are not counted.
    if (version == 0) {
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"))
            || !q.next()) return lookFailed("table count");
        if (q.value(0).toInt() > 0) {
            qCWarning(lcDatabase).noquote() << "[DatabaseHelper] file holds tables but no schema version (foreign), setting it aside";
            return OpenOutcome::SetAside;
        }
    }
    if (version == kSchemaVersion) return OpenOutcome::Ready;
    // Ends the last SELECT, since a statement still active on this connection can make schema
    // changes or the commit fail.
    q.finish();

    // The whole create or upgrade is one transaction: a crash or a failure
    // leaves the file exactly as it was.
    QString error;
    // Both codes may still hold values from an earlier attempt on this thread, which would be
    // taken for the cause of a failure now.
    t_schemaFailureCode = 0;
    t_schemaEnvironmentCode = 0;
    if (!db.transaction()) {
        m_openFailureCode = sqliteCodeOf(db.lastError());
        return OpenOutcome::Failed;
    }
    // A new file gets only the devices and music_metadata tables; no per-device music table is
    // created here.
    bool ok = version == 0 ? (createDeviceTable(db, &error) && createMusicMetadataTable(db, &error))
                           : upgrade(db, version, &error);
    ok = ok && exec(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), &error);
    // A lock can surface as late as the commit. Its code is stored by hand because commit() does
    // not go through exec, and the busy test below depends on it.
    if (ok && !db.commit()) {
        ok = false;
        t_schemaFailureCode = sqliteCodeOf(db.lastError());
        error = db.lastError().text();
    }
    if (ok) return OpenOutcome::Ready;
    // Taken before the rollback, which may replace the connection's last error.
    if (error.isEmpty()) error = db.lastError().text();
    db.rollback();
    // The machine's code wins, because statements that failed after it may have overwritten the
    // other one.
    const int code = t_schemaEnvironmentCode ? t_schemaEnvironmentCode : t_schemaFailureCode;
    // Code 5 during an upgrade from version 3 gives Failed, so the next call tries again; code 13
    // there falls through to the read-only opening below.
    if (version == 0 || isBusy(code)) {
        // Nothing to serve yet, or another process holds the file: try again
        // on the next use.
        m_openFailureCode = code;
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] schema" << (version == 0 ? "creation" : "upgrade from version")
                             << version << "failed, file left as it is:" << error;
        return OpenOutcome::Failed;
    }
    // Serve what the old schema holds, read-only, for the rest of the run;
    // the next start tries the upgrade again.
    qCWarning(lcDatabase).noquote() << "[DatabaseHelper] schema upgrade from version" << version
                         << "failed, file left as it is and opened read-only:" << error;
    // SQLite then refuses writes on this connection while reads go on, so the update methods fail
    // in runUpdate and return false.
    exec(db, QStringLiteral("PRAGMA query_only = 1"));
    return OpenOutcome::ReadOnly;
}

// Moves the database and its journals to one new base name, so that SQLite would still pair them
// up there. The connection must be closed first.
bool DatabaseHelper::setAside() {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    QString target = filePath() + QStringLiteral(".unreadable-") + stamp;
    // The stamp has millisecond resolution; the loop adds -1, -2 and so on if that name is taken.
    for (int n = 1; QFile::exists(target); ++n)
        target = filePath() + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    // Renamed, never copied: QFile::rename would copy what it cannot rename, and reading a pipe waits.
    const bool present = QFileInfo::exists(filePath()) || QFileInfo(filePath()).isSymLink();
    // No file at the path is no failure, as leftover journals may still need moving. The link test
    // counts in a link whose target is gone, which exists() reports as absent.
    if (present && !QDir().rename(filePath(), target)) {
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] could not set the file aside; left as it is:" << filePath();
        return false;
    }
    // The journal goes with its file: left behind it would be replayed into the new one.
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(filePath() + suffix) || QFileInfo(filePath() + suffix).isSymLink())
            if (!QDir().rename(filePath() + suffix, target + suffix)) {
                qCWarning(lcDatabase).noquote() << "[DatabaseHelper] could not set the journal aside:" << filePath() + suffix;
                return false;
            }
    qCWarning(lcDatabase).noquote() << "[DatabaseHelper] set aside as" << QDir::toNativeSeparators(target);
    return true;
}

// False can mean no such table, or a database that could not be opened or read. The name is bound
// as a value, so it needs no quoting here.
bool DatabaseHelper::tableExists(const QString& table) {
    QSqlDatabase db = database();
    QSqlQuery q(db);
    // SQLite names are case-blind: serial "aa:bb" finds the table "music_data_AA_BB".
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

// Follows the patterns of musicTableNames, so music_metadata is listed too when present. An
// unavailable database gives an empty list.
QStringList DatabaseHelper::getAllMusicDataTables() {
    QSqlDatabase db = database();
    const QStringList names = musicTableNames(db);
    qCDebug(lcDatabase).noquote() << QStringLiteral("[DatabaseHelper] 数据库中存在的音乐数据表: ") + names.join(QStringLiteral(", "));
    return names;
}

// Three answers: a quoted name if the table exists; nullopt with `error` untouched if the name is
// rejected or there is no such table; nullopt with `error` filled if the lookup failed. Callers
// tell the last two apart by an empty `error`, so it must be empty on entry. `tableName` is filled
// in each case, for log lines.
std::optional<QString> DatabaseHelper::existingMusicTable(const QString& serial, QString* tableName, QString* error) {
    *tableName = musicTableName(serial);
    const auto quoted = quoteTableName(*tableName);
    if (!quoted) return std::nullopt;
    QSqlDatabase db = database();
    // Describes the latest lookup only, so callers read it straight after this method.
    m_lookupBusy = false;
    if (!db.isOpen()) {
        // The handle is invalid here and has no useful error, so the reason comes from the code
        // openAndMigrate left behind.
        m_lookupBusy = isBusy(m_openFailureCode);
        if (error) *error = m_lookupBusy ? QStringLiteral("database locked by another connection") : QStringLiteral("database unavailable");
        return std::nullopt;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(*tableName);
    if (!q.exec()) {
        m_lookupBusy = isBusy(sqliteCodeOf(q.lastError()));
        if (error) *error = errorText(q);
        return std::nullopt;
    }
    if (!q.next()) return std::nullopt;
    return quoted;
}

DatabaseHelper::Read<QList<QVariantMap>> DatabaseHelper::getFavoriteAlbums(const QString& serial) {
    QString table, error;
    const auto quoted = existingMusicTable(serial, &table, &error);
    // Comes before the test on `quoted`, which is empty for a failed lookup too; in the other
    // order a locked database would look like a device without favourites.
    if (!error.isEmpty()) return musicTableLookupFailed<QList<QVariantMap>>(error, m_lookupBusy);
    if (!quoted) {
        qCDebug(lcDatabase).noquote() << QStringLiteral("[DatabaseHelper] 表 ") + table + QStringLiteral(" 不存在");
        return {};
    }
    QSqlDatabase db = database();
    QSqlQuery q(db);
    QList<QVariantMap> albums;
    // One entry per pair of album and artist, so an album marked under two artists appears twice.
    // songCount counts only rows with addalbum = 1. path and coverArt are not grouped, so SQLite
    // takes them from some row of the group.
    if (!q.exec(QStringLiteral("SELECT album, artist, COUNT(*) AS songCount, path, coverArt FROM %1 "
                               "WHERE addalbum = 1 AND album IS NOT NULL AND album != '' "
                               "GROUP BY album, artist ORDER BY album ASC").arg(*quoted))) {
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] favourite albums failed:" << errorText(q);
        return Read<QList<QVariantMap>>::failure(readFailureKind(q), errorText(q));
    }
    while (q.next()) {
        // songCount is stored as text, like the other values of the map, and a NULL artist or
        // cover becomes an empty string.
        albums.append({{QStringLiteral("album"), q.value(0).toString()},
                       {QStringLiteral("artist"), q.value(1).isNull() ? QString() : q.value(1).toString()},
                       {QStringLiteral("songCount"), QString::number(q.value(2).toLongLong())},
                       {QStringLiteral("path"), q.value(3).toString()},
                       {QStringLiteral("coverArt"), q.value(4).isNull() ? QString() : q.value(4).toString()}});
    }
    qCDebug(lcDatabase).noquote() << QStringLiteral("[DatabaseHelper] 从表 ") + table + QStringLiteral(" 获取到 ")
                              + QString::number(albums.size()) + QStringLiteral(" 张收藏专辑");
    return Read<QList<QVariantMap>>::success(albums);
}

DatabaseHelper::Read<QStringList> DatabaseHelper::getFavoriteArtists(const QString& serial) {
    QString table, error;
    const auto quoted = existingMusicTable(serial, &table, &error);
    if (!error.isEmpty()) return musicTableLookupFailed<QStringList>(error, m_lookupBusy);
    if (!quoted) {
        qCDebug(lcDatabase).noquote() << QStringLiteral("[DatabaseHelper] 表 ") + table + QStringLiteral(" 不存在");
        return {};
    }
    QSqlDatabase db = database();
    QSqlQuery q(db);
    QStringList artists;
    // The flag sits on track rows, so one flagged row is enough to list an artist, and GROUP BY
    // reduces ten of them to one name.
    if (!q.exec(QStringLiteral("SELECT artist FROM %1 WHERE is_artist_followed = 1 AND artist IS NOT NULL "
                               "AND artist != '' GROUP BY artist ORDER BY artist ASC").arg(*quoted))) {
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] followed artists failed:" << errorText(q);
        return Read<QStringList>::failure(readFailureKind(q), errorText(q));
    }
    while (q.next()) artists.append(q.value(0).toString());
    return Read<QStringList>::success(artists);
}

// Shared by the favourites, album and search readers. `values` fill the question marks in order,
// so their number and order must match the SQL. Columns are looked up by name in the record, which
// makes their order in the table irrelevant.
DatabaseHelper::Read<QList<MusicModel>> DatabaseHelper::trackRows(const QString& sql, const QVariantList& values,
                                                                   bool searchStyle) {
    using Result = Read<QList<MusicModel>>;
    QSqlDatabase db = database();
    QSqlQuery q(db);
    QList<MusicModel> rows;
    const bool prepared = q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    // A failed prepare is tested together with exec, so one branch reports either error.
    if (!prepared || !q.exec()) {
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] track query failed:" << errorText(q);
        return Result::failure(OutcomeKind::Storage, errorText(q));
    }
    while (q.next()) {
        QString error;
        // One row that MusicModel cannot read fails the whole call; a shortened list is never
        // returned as a success.
        const auto track = MusicModel::tryFromJson(trackJson(q.record(), searchStyle), &error);
        if (!track) {
            qCWarning(lcDatabase).noquote() << "[DatabaseHelper] unreadable track row:" << error;
            return Result::failure(OutcomeKind::Storage, error);
        }
        rows.append(*track);
    }
    return Result::success(rows);
}

DatabaseHelper::Read<QList<MusicModel>> DatabaseHelper::getFavoriteMusicList(const QString& serial) {
    QString table, error;
    const auto quoted = existingMusicTable(serial, &table, &error);
    if (!error.isEmpty()) return musicTableLookupFailed<QList<MusicModel>>(error, m_lookupBusy);
    if (!quoted) return {};
    // updateMusicFavoriteStatus stamps updated_at, so a track just marked comes first. The other
    // update methods stamp it as well and move the rows they touch.
    return trackRows(QStringLiteral("SELECT * FROM %1 WHERE is_favorite = 1 ORDER BY updated_at DESC").arg(*quoted),
                     {}, false);
}

DatabaseHelper::Read<QList<MusicModel>> DatabaseHelper::getMusicListByAlbum(const QString& serial, const QString& album) {
    QString table, error;
    const auto quoted = existingMusicTable(serial, &table, &error);
    if (!error.isEmpty()) return musicTableLookupFailed<QList<MusicModel>>(error, m_lookupBusy);
    if (!quoted) return {};
    // An empty album stands for "no album": NULL, '' and the two placeholder titles bound below
    // all match.
    if (album.isEmpty())
        return trackRows(QStringLiteral("SELECT * FROM %1 WHERE album IS NULL OR album = '' OR album = ? OR album = ?")
                             .arg(*quoted),
                         {QStringLiteral("未知专辑"), QStringLiteral("Unknown Album")}, false);
    // NOCASE folds ASCII letters only: "abba" finds "ABBA", but "é" does not find "É".
    return trackRows(QStringLiteral("SELECT * FROM %1 WHERE album = ? COLLATE NOCASE").arg(*quoted), {album}, false);
}

DatabaseHelper::Read<QList<MusicModel>> DatabaseHelper::searchMusic(const QString& serial, const QString& keyword) {
    QString table, error;
    const auto quoted = existingMusicTable(serial, &table, &error);
    if (!error.isEmpty()) return musicTableLookupFailed<QList<MusicModel>>(error, m_lookupBusy);
    if (!quoted) {
        qCDebug(lcDatabase).noquote() << QStringLiteral("[DatabaseHelper] 表 ") + table + QStringLiteral(" 不存在");
        return {};
    }
    const QString trimmed = keyword.trimmed();
    // An empty keyword would make the pattern %% and match nearly the whole table.
    if (trimmed.isEmpty()) return {};
    // "_" and "%" in the keyword are the characters themselves, not wildcards.
    const QString pattern = u'%' + escapeLikePattern(trimmed) + u'%';
    // Six placeholders match the six copies of the pattern below; a further column needs both
    // changed. In SQL the escape is a single backslash, doubled here for the C++ literal.
    return trackRows(QStringLiteral("SELECT * FROM %1 WHERE name LIKE ? ESCAPE '\\' OR title LIKE ? ESCAPE '\\' "
                                    "OR artist LIKE ? ESCAPE '\\' OR album LIKE ? ESCAPE '\\' "
                                    "OR genre LIKE ? ESCAPE '\\' OR path LIKE ? ESCAPE '\\' ORDER BY updated_at DESC")
                         .arg(*quoted),
                     QVariantList(6, pattern), true);
}

// True means the statement ran, even if it matched no row. `changed` is written only on success,
// so callers preset it.
bool DatabaseHelper::runUpdate(const QString& sql, const QVariantList& values, int* changed) {
    QSqlDatabase db = database();
    QSqlQuery q(db);
    const bool prepared = q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!prepared || !q.exec()) {
        qCWarning(lcDatabase).noquote() << "[DatabaseHelper] update failed:" << errorText(q);
        return false;
    }
    if (changed) *changed = q.numRowsAffected();
    return true;
}

bool DatabaseHelper::updateMusicFavoriteStatus(const QString& serial, const QString& path, bool favorite) {
    QString table;
    const auto quoted = existingMusicTable(serial, &table);
    // No error pointer is passed, so a rejected name, an unavailable database and an absent table
    // all arrive as nullopt and return false.
    if (!quoted) {
        logMissingWriterTable(table);
        return false;
    }
    // Changes each row with this path, so rows that differ only in trackId switch together.
    return runUpdate(QStringLiteral("UPDATE %1 SET is_favorite = ?, updated_at = ? WHERE path = ?").arg(*quoted),
                     {favorite ? 1 : 0, nowText(), path});
}

bool DatabaseHelper::updateArtistFollowedStatus(const QString& serial, const QString& artist, bool followed) {
    QString table;
    const auto quoted = existingMusicTable(serial, &table);
    if (!quoted) {
        logMissingWriterTable(table);
        return false;
    }
    int changed = 0;
    // Matches the artist by exact spelling and case, while the album methods ignore ASCII case.
    if (!runUpdate(QStringLiteral("UPDATE %1 SET is_artist_followed = ?, updated_at = ? WHERE artist = ?").arg(*quoted),
                   {followed ? 1 : 0, nowText(), artist}, &changed))
        return false;
    qCDebug(lcDatabase).noquote() << QStringLiteral("[DatabaseHelper] 已更新艺术家 ") + artist + QStringLiteral(" 的关注状态为 ")
                              + (followed ? QStringLiteral("true") : QStringLiteral("false"))
                              + QStringLiteral("，影响 ") + QString::number(changed) + QStringLiteral(" 首歌曲");
    return true;
}

bool DatabaseHelper::updateAlbumAddAlbumStatus(const QString& serial, const QString& album, bool added) {
    QString table;
    const auto quoted = existingMusicTable(serial, &table);
    if (!quoted) {
        qCWarning(lcDatabase).noquote() << kCheckSerial;
        return false;
    }
    // Compares as getMusicListByAlbum does, so it marks the rows that method lists for a named
    // album. getFavoriteAlbums later derives its albums from these row flags.
    return runUpdate(QStringLiteral("UPDATE %1 SET addalbum = ?, updated_at = ? WHERE album = ? COLLATE NOCASE").arg(*quoted),
                     {added ? 1 : 0, nowText(), album});
}

bool DatabaseHelper::updateMusicAddPlayStatus(const QString& serial, const QString& path) {
    QString table;
    const auto quoted = existingMusicTable(serial, &table);
    if (!quoted) {
        logMissingWriterTable(table);
        return false;
    }
    // Only ever sets the flag; its value is fixed in the SQL rather than passed in as in the other
    // update methods.
    return runUpdate(QStringLiteral("UPDATE %1 SET add_play = 1, updated_at = ? WHERE path = ?").arg(*quoted),
                     {nowText(), path});
}

// ---- Stored artwork of per-device music rows (read by MusicRepository) ----

namespace {
// A text column value; null is none; any other type is an error.
bool databaseArtworkText(const QVariant& v, std::optional<QString>* out) {
    // `out` is left untouched for NULL, so it must be empty on entry for NULL to read as none.
    if (v.isNull()) return true;
    if (v.typeId() != QMetaType::QString) return false;
    *out = v.toString();
    return true;
}
}  // namespace

// The result has three forms: `error` set on failure, `row` set on a match, neither when no row
// matches. The table is not looked up beforehand, so a missing one shows up as an error from
// prepare.
DatabaseHelper::MusicArtworkLookup DatabaseHelper::findMusicArtwork(const QString& serial, const QString& name,
                                                                    const QString& path, std::optional<qint64> trackId,
                                                                    bool withSingerPhoto) {
    MusicArtworkLookup lookup;
    const auto table = quoteTableName(musicTableName(serial));
    if (!table) {
        lookup.error = QStringLiteral("table name rejected");
        return lookup;
    }
    QSqlDatabase db = database();
    QSqlQuery q(db);
    // The optional parts enter the SQL only when asked for. Without a trackId, LIMIT 1 takes
    // whichever matching row SQLite reaches first.
    const QString sql = QStringLiteral("SELECT localPath%1 FROM %2 WHERE name = ? AND path = ?%3 LIMIT 1")
                            .arg(withSingerPhoto ? QStringLiteral(", singerPhoto") : QString(), *table,
                                 trackId ? QStringLiteral(" AND trackId = ?") : QString());
    if (!q.prepare(sql)) {
        lookup.error = errorText(q);
        return lookup;
    }
    q.addBindValue(name);
    q.addBindValue(path);
    // Bound last and under the same condition that added its question mark; the two must change
    // together.
    if (trackId) q.addBindValue(*trackId);
    if (!q.exec()) {
        lookup.error = errorText(q);
        return lookup;
    }
    if (!q.next()) return lookup;
    MusicArtworkRow row;
    if (!databaseArtworkText(q.value(0), &row.localPath)) {
        lookup.error = QStringLiteral("localPath is not text");
        return lookup;
    }
    // Column 1 is in the result only if singerPhoto was selected, so the flag is tested before the
    // value is read.
    if (withSingerPhoto && !databaseArtworkText(q.value(1), &row.singerPhoto)) {
        lookup.error = QStringLiteral("singerPhoto is not text");
        return lookup;
    }
    // Assigned only after both texts passed, so a lookup with an error never carries a half-filled
    // row.
    lookup.row = row;
    return lookup;
}
