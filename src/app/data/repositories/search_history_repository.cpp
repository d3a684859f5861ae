#include "data/repositories/search_history_repository.h"
#include "core/async/clock.h"
#include "data/database/database_helper.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include "core/log/log_categories.h"

namespace {
bool run(QSqlQuery& q, const QString& sql, const QVariantList& values, const QString& failure) {
    if (q.prepare(sql)) {
        for (const QVariant& v : values) q.addBindValue(v);
        if (q.exec()) return true;
    }
    qCWarning(lcLibrary).noquote() << failure + q.lastError().text();
    return false;
}

// What the user is told when a statement failed: the driver's text, or a plain one.
QString failureText(const QSqlQuery& q) {
    const QString text = q.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("database unavailable") : text;
}
}  // namespace

SearchHistoryRepository::SearchHistoryRepository(DatabaseHelper& database, Clock& clock)
    : m_database(database), m_clock(clock) {}

void SearchHistoryRepository::initialize() {
    QSqlDatabase db = m_database.database();
    QSqlQuery q(db);
    for (const char* sql : {"CREATE TABLE IF NOT EXISTS search_history (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "keyword TEXT NOT NULL, created_at TEXT NOT NULL)",
                            "CREATE INDEX IF NOT EXISTS idx_search_history_keyword ON search_history (keyword)",
                            "CREATE INDEX IF NOT EXISTS idx_search_history_created_at ON search_history (created_at)"})
        if (!q.exec(QLatin1String(sql)))
            qCWarning(lcLibrary).noquote() << "[SearchHistoryRepository] table setup failed:" << q.lastError().text();
}

void SearchHistoryRepository::addSearchHistory(const QString& keyword) {
    const QString trimmed = keyword.trimmed();
    if (trimmed.isEmpty()) return;
    QSqlDatabase db = m_database.database();
    QSqlQuery q(db);
    const QString failure = QStringLiteral("添加搜索历史失败: ");
    if (!run(q, QStringLiteral("DELETE FROM search_history WHERE keyword = ?"), {trimmed}, failure)) return;
    // Milliseconds are as fine as the clock goes; ties are broken by row id.
    const QString now = m_clock.now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (!run(q, QStringLiteral("INSERT INTO search_history (keyword, created_at) VALUES (?, ?)"), {trimmed, now}, failure))
        return;
    trimToLimit();
    qCDebug(lcLibrary).noquote() << QStringLiteral("[SearchHistoryRepository] 搜索历史已添加: ") + trimmed;
}

void SearchHistoryRepository::trimToLimit() {
    QSqlDatabase db = m_database.database();
    QSqlQuery q(db);
    const QString failure = QStringLiteral("限制历史记录数量失败: ");
    if (!run(q, QStringLiteral("SELECT COUNT(*) as count FROM search_history"), {}, failure) || !q.next()) return;
    const qint64 excess = q.value(QStringLiteral("count")).toLongLong() - kMaxEntries;
    if (excess <= 0) return;
    run(q, QStringLiteral("DELETE FROM search_history WHERE id IN "
                          "(SELECT id FROM search_history ORDER BY created_at ASC, id ASC LIMIT ?)"),
        {excess}, failure);
}

QList<SearchHistoryModel> SearchHistoryRepository::getSearchHistory() {
    QSqlDatabase db = m_database.database();
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT * FROM search_history ORDER BY created_at DESC, id DESC LIMIT ?"),
             {kMaxEntries}, QStringLiteral("获取搜索历史失败: ")))
        return {};
    QList<SearchHistoryModel> entries;
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) row.insert(record.fieldName(i), record.value(i));
        const auto entry = SearchHistoryModel::fromMap(row);
        if (!entry) {
            qCWarning(lcLibrary).noquote() << QStringLiteral("[SearchHistoryRepository] 获取搜索历史失败: ") + QStringLiteral("unreadable row");
            return {};
        }
        entries.append(*entry);
    }
    return entries;
}

std::optional<QString> SearchHistoryRepository::deleteSearchHistory(const QString& keyword) {
    QSqlDatabase db = m_database.database();
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("DELETE FROM search_history WHERE keyword = ?"), {keyword}, QStringLiteral("删除搜索历史失败: ")))
        return failureText(q);
    qCDebug(lcLibrary).noquote() << QStringLiteral("[SearchHistoryRepository] 搜索历史已删除: ") + keyword;
    return std::nullopt;
}

std::optional<QString> SearchHistoryRepository::clearAllSearchHistory() {
    QSqlDatabase db = m_database.database();
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("DELETE FROM search_history"), {}, QStringLiteral("清空搜索历史失败: ")))
        return failureText(q);
    qCDebug(lcLibrary).noquote() << QStringLiteral("[SearchHistoryRepository] 所有搜索历史已清空");
    return std::nullopt;
}
