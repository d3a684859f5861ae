#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// The per-device music table exactly as the app lays it out (the column list
// comes from DatabaseHelper itself), and rows for it. Tests name only the
// columns they care about.
namespace MusicTableFixture {

// Creates `table` with the app's current columns; false (with a warning) when it could not.
bool create(QSqlDatabase db, const QString& table);
// Inserts one row with the given columns bound as values; the NOT NULL
// columns a row leaves out get 0 or "". False (with a warning) on failure.
bool insert(QSqlDatabase db, const QString& table, const QVariantMap& row);

}  // namespace MusicTableFixture
