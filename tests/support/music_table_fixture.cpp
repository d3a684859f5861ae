/*
 * Builds its CREATE TABLE and INSERT statements as text, because SQL cannot bind table or column
 * names, and binds only the row's values.
 */
#include "music_table_fixture.h"
#include "data/database/database_helper.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace MusicTableFixture {

bool create(QSqlDatabase db, const QString& table) {
    const auto quoted = DatabaseHelper::quoteTableName(table);
    if (!quoted) return false;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(*quoted, DatabaseHelper::musicTableColumns()))) return true;
    qWarning().noquote() << "MusicTableFixture: create failed:" << q.lastError().text();
    return false;
}

bool insert(QSqlDatabase db, const QString& table, const QVariantMap& row) {
    const auto quoted = DatabaseHelper::quoteTableName(table);
    if (!quoted) return false;
    // The defaults go in first and the row's own values replace them: a row with only size 5 is
    // inserted with size 5 and duration 0.
    QVariantMap values{{"duration", 0}, {"size", 0}, {"last_modified", 0}, {"created_at", ""}, {"updated_at", ""}};
    for (auto it = row.begin(); it != row.end(); ++it) values.insert(it.key(), it.value());
    QStringList columns;
    QStringList marks;
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns.append(u'"' + it.key() + u'"');
        marks.append(QStringLiteral("?"));
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(*quoted, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    // A QVariantMap is walked in key order, the same as in the loop above, so each value meets the
    // mark of its own column.
    for (const QVariant& v : std::as_const(values)) q.addBindValue(v);
    if (q.exec()) return true;
    qWarning().noquote() << "MusicTableFixture: insert failed:" << q.lastError().text();
    return false;
}

}  // namespace MusicTableFixture
