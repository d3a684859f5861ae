#pragma once
#include "app_export.h"
#include "data/models/library/search_history_model.h"
#include <QList>
#include <optional>

class Clock;
class DatabaseHelper;

// The Search tab's recent keywords, newest first, at most the newest 20,
// kept in the "search_history" table of the app database. Statement failures
// are logged and the operation completes as if nothing was there.
class APP_EXPORT SearchHistoryRepository {
public:
    static constexpr int kMaxEntries = 20;

    explicit SearchHistoryRepository(DatabaseHelper& database, Clock& clock);

    void initialize();
    // Trimmed; a blank keyword is ignored; a repeat moves to the top.
    void addSearchHistory(const QString& keyword);
    QList<SearchHistoryModel> getSearchHistory();
    // Deletes rows holding exactly `keyword` (not trimmed). Both answer the
    // failure's text, or none when the statement ran.
    std::optional<QString> deleteSearchHistory(const QString& keyword);
    std::optional<QString> clearAllSearchHistory();

private:
    void trimToLimit();

    DatabaseHelper& m_database;
    Clock& m_clock;
};
