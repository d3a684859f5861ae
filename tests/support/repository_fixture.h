#pragma once
#include "data/database/database_helper.h"
#include "data/services/preferences/preferences_utils.h"
#include "music_table_fixture.h"
#include "platform/preferences_plugin.h"
#include <QTemporaryDir>

class Clock;

// What the database-backed repositories are built over in tests: a database
// in a temporary folder and a preference store of their own.
struct RepositoryFixture {
    explicit RepositoryFixture(Clock& clock) : preferences(store, clock) {}

    QSqlDatabase database() { return db.database(); }
    // The per-device music table of `serial`, created empty with the app's schema.
    bool createMusicTable(const QString& serial) {
        return MusicTableFixture::create(database(), DatabaseHelper::musicTableName(serial));
    }
    bool addSong(const QString& serial, const QVariantMap& row) {
        return MusicTableFixture::insert(database(), DatabaseHelper::musicTableName(serial), row);
    }

    QTemporaryDir dir;
    DatabaseHelper db{dir.path()};
    PreferencesPlugin store;
    PreferencesUtils preferences;
};
