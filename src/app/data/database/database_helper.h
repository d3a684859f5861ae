#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/music_model.h"
#include <QJsonObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

// The app's one SQLite file, "vsn_device_control.db": opens it, creates or
// upgrades its schema, and runs the queries on the per-device music tables
// ("music_data_" + serial). Nothing here creates or fills a per-device table;
// the upgrade steps only bring tables an older file already holds up to date.
//
// Table names never reach SQL unchecked: every name goes through
// quoteTableName (a whitelist plus identifier quoting); values are always bound.
class APP_EXPORT DatabaseHelper {
public:
    static constexpr int kSchemaVersion = 6;
    static constexpr const char* kFileName = "vsn_device_control.db";

    // How long a statement waits for another connection's lock before the
    // database counts as unavailable (it is then tried again on next use).
    // Calls run on the GUI thread: a few frames at most, so a file held by
    // another process shows as a reported failure, not a frozen window.
    static constexpr int kBusyTimeoutMs = 100;

    // The folder holding the database file; tests pass a temporary one.
    explicit DatabaseHelper(QString databasesPath, int busyTimeoutMs = kBusyTimeoutMs);
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    // The process-wide helper over the SQLite plug-in's databases folder.

    QString filePath() const;
    // The open database; opened (and created or upgraded) on first use. Only
    // a file that is not a database of ours (not SQLite, a foreign schema, a
    // failed integrity check) is renamed aside, at most once a run, and a
    // fresh one is created. A busy or locked file is waited for, then counts
    // as unavailable (invalid) and is tried again on the next call. A failed
    // upgrade is rolled back and the old schema is served read-only for the
    // rest of the run.
    QSqlDatabase database();
    // True while the file is served read-only after a failed upgrade.
    bool isReadOnly() const;

    // The file itself in a state no database can be opened from: a pipe,
    // socket, device or folder of its name, or a file that cannot be read.
    // Such a thing is never handed to SQLite (a pipe would hang it): it is
    // set aside and a fresh database made, as for a file that is not ours;
    // when it cannot be moved, the database is refused for the run.
    enum class FileNotice { setAside, refused };
    using Tell = std::function<void(FileNotice notice, const QString& path)>;
    // Hears each notice from now on, and at once one found before it was set.
    void setTell(Tell tell);
    // Judges the file (and its journals) without opening the database: no
    // read, no wait. The root calls it at start, so the user hears of it then.
    void checkFile();

    // The one rule for table names in SQL: letters, digits and "_" only (1 to
    // 128 characters), returned quoted as an identifier; anything else is none.
    static std::optional<QString> quoteTableName(const QString& table);
    // `text` for a LIKE pattern with ESCAPE '\': "\", "%" and "_" match themselves.
    static QString escapeLikePattern(const QString& text);
    // "music_data_" + serial with every "-" and ":" turned into "_".
    static QString musicTableName(const QString& serial);
    // The column definitions of a per-device music table at the current
    // schema version, as "CREATE TABLE t (...)" takes them.
    static QString musicTableColumns();

    bool tableExists(const QString& table);
    QStringList getAllMusicDataTables();

    // The rows, or a storage failure whose message is the error text of the
    // failing statement or unreadable row.
    template <class T>
    using Read = Outcome<T>;

    // A missing (or unnameable) table reads as an empty list. A failing
    // statement, or a row that does not read as a track (a value of the wrong
    // type), fails the whole read: it is logged and the error comes back.
    Read<QList<QVariantMap>> getFavoriteAlbums(const QString& serial);
    Read<QStringList> getFavoriteArtists(const QString& serial);
    Read<QList<MusicModel>> getFavoriteMusicList(const QString& serial);
    Read<QList<MusicModel>> getMusicListByAlbum(const QString& serial, const QString& album);
    Read<QList<MusicModel>> searchMusic(const QString& serial, const QString& keyword);

    // Writers answer whether the statement ran (a missing table is false).
    bool updateMusicFavoriteStatus(const QString& serial, const QString& path, bool favorite);
    bool updateArtistFollowedStatus(const QString& serial, const QString& artist, bool followed);
    bool updateAlbumAddAlbumStatus(const QString& serial, const QString& album, bool added);
    bool updateMusicAddPlayStatus(const QString& serial, const QString& path);

    // ---- Stored artwork of per-device music rows (read by MusicRepository) ----
    struct MusicArtworkRow {
        std::optional<QString> localPath;    // null column: none
        std::optional<QString> singerPhoto;  // null column (or not asked for): none
    };
    struct MusicArtworkLookup {
        QString error;                       // empty: the query ran
        std::optional<MusicArtworkRow> row;  // none: no matching row
    };
    // The first row of `serial`'s table with exactly this name and path (and
    // track id, when given). A rejected table name, a missing table, a failed
    // statement or a value that is not text comes back as `error`.
    MusicArtworkLookup findMusicArtwork(const QString& serial, const QString& name, const QString& path,
                                        std::optional<qint64> trackId, bool withSingerPhoto);

    // ---- cover and artist-photo synchronisation ---------------------------
    // Reads answer none when the statement failed or the table is missing.
    // Songs with a device cover path but no local cover file recorded.
    std::optional<qint64> countSongsMissingCover(const QString& serial);
    // Distinct artists of rows without a local photo recorded.
    std::optional<qint64> countArtistsMissingPhoto(const QString& serial);
    // Rows with a device cover path, in table order (name, title, path, coverArt, localPath set).
    std::optional<QList<MusicModel>> songsWithCoverArt(const QString& serial);
    // (artist, singerPhoto) of every row with an artist, in table order.
    std::optional<QList<QPair<QString, QString>>> artistPhotoRows(const QString& serial);
    struct LocalCoverUpdate {
        QString name;
        QString path;
        QString localPath;
    };
    // Each writer runs as one transaction: all rows or none.
    bool updateLocalCoverPaths(const QString& serial, const QList<LocalCoverUpdate>& updates);
    // (artist, local photo file) pairs; every row of that artist is updated.
    bool updateSingerPhotoPaths(const QString& serial, const QList<QPair<QString, QString>>& artistPhotos);

private:
    enum class OpenOutcome { Ready, ReadOnly, SetAside, Failed };
    OpenOutcome openAndMigrate();
    bool setAside();
    void tell(FileNotice notice);
    void closeConnection();
    // The quoted per-device table when it exists, else none (nothing logged).
    // `error` is set when the lookup itself failed rather than found nothing.
    std::optional<QString> existingMusicTable(const QString& serial, QString* tableName, QString* error = nullptr);
    Read<QList<MusicModel>> trackRows(const QString& sql, const QVariantList& values, bool searchStyle);
    bool runUpdate(const QString& sql, const QVariantList& values, int* changed = nullptr);

    QString m_databasesPath;
    QString m_connectionName;
    int m_busyTimeoutMs;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_setAsideDone = false;
    bool m_fileRefused = false;
    Tell m_tell;
    std::optional<FileNotice> m_untold;
    // SQLite's code for why the last open failed (0: it did not), and whether
    // the last table lookup failed because another connection holds the file.
    int m_openFailureCode = 0;
    bool m_lookupBusy = false;
};
