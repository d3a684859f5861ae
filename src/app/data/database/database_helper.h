#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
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

    // The folder holding the database file; tests pass a temporary one.
    explicit DatabaseHelper(QString databasesPath);
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    // The process-wide helper over the SQLite plug-in's databases folder.
    static DatabaseHelper& instance();

    QString filePath() const;
    // The open database; opened (and created or upgraded) on first use. A file
    // that cannot be read as this app's database is renamed aside and a fresh
    // one is created. Invalid (not open) only when no file can be opened at all.
    QSqlDatabase database();

    // The one rule for table names in SQL: letters, digits and "_" only (1 to
    // 128 characters), returned quoted as an identifier; anything else is none.
    static std::optional<QString> quoteTableName(const QString& table);
    // "music_data_" + serial with every "-" and ":" turned into "_".
    static QString musicTableName(const QString& serial);

    bool tableExists(const QString& table);
    QStringList getAllMusicDataTables();

    QList<QVariantMap> getFavoriteAlbums(const QString& serial);
    QStringList getFavoriteArtists(const QString& serial);
    // Rows as track JSON objects (the track record's keys).
    QList<QJsonObject> getFavoriteMusicList(const QString& serial);
    QList<QJsonObject> getMusicListByAlbum(const QString& serial, const QString& album);
    QList<QJsonObject> searchMusic(const QString& serial, const QString& keyword);

    // Writers answer whether the statement ran (a missing table is false).
    bool updateMusicFavoriteStatus(const QString& serial, const QString& path, bool favorite);
    bool updateArtistFollowedStatus(const QString& serial, const QString& artist, bool followed);
    bool updateAlbumAddAlbumStatus(const QString& serial, const QString& album, bool added);
    bool updateMusicAddPlayStatus(const QString& serial, const QString& path);

private:
    enum class OpenOutcome { Ready, SetAside, Failed };
    OpenOutcome openAndMigrate();
    void setAside();
    void closeConnection();
    // The quoted per-device table when it exists, else none (nothing logged).
    std::optional<QString> existingMusicTable(const QString& serial, QString* tableName);
    QList<QJsonObject> trackRows(const QString& sql, const QVariantList& values, bool searchStyle);
    bool runUpdate(const QString& sql, const QVariantList& values, int* changed = nullptr);

    QString m_databasesPath;
    QString m_connectionName;
    bool m_open = false;
};
