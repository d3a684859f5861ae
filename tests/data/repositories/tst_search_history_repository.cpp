/*
 * Checks the search history kept in the database: its order, its limit of 20 entries, deletion,
 * and how unreadable rows are handled. A fake clock is shared by the fixture and the repository,
 * so tests decide whether entries get different times or the same one. Most checks go through
 * keywords(), which reads the history back newest first.
 */
#include "data/database/database_helper.h"
#include "fake_clock.h"
#include "repository_fixture.h"
#include "data/repositories/search_history_repository.h"
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestSearchHistoryRepository : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeClock> m_clock;
    // Built on m_clock by reference, as is the repository. cleanup() therefore ends both and
    // leaves the clock, which the next init() replaces.
    std::unique_ptr<RepositoryFixture> m_fixture;
    DatabaseHelper* m_db = nullptr;
    std::unique_ptr<SearchHistoryRepository> m_repo;

    QStringList keywords() {
        QStringList out;
        for (const auto& e : m_repo->getSearchHistory()) out.append(e.keyword);
        return out;
    }

private slots:
    void init() {
        m_clock = std::make_unique<FakeClock>();
        m_fixture = std::make_unique<RepositoryFixture>(*m_clock);
        m_db = &m_fixture->db;
        m_repo = std::make_unique<SearchHistoryRepository>(*m_db, *m_clock);
        m_repo->initialize();
        m_repo->initialize();  // idempotent
    }
    void cleanup() {
        m_repo.reset();
        m_fixture.reset();
    }

    // Blanks around a keyword are trimmed but letter case counts, so "jazz" and "Jazz" are two
    // entries. The third call renews "jazz" and moves it to the top, and the blank one adds
    // nothing.
    void repeatsMoveToTopAndAreTrimmed() {
        m_repo->addSearchHistory("jazz");
        m_clock->advance(5);
        m_repo->addSearchHistory("Jazz");
        m_clock->advance(5);
        m_repo->addSearchHistory("  jazz ");
        m_repo->addSearchHistory("   ");
        QCOMPARE(keywords(), QStringList({"jazz", "Jazz"}));
        const auto top = m_repo->getSearchHistory().first();
        QCOMPARE(top.createdAt, m_clock->now());
        QVERIFY(top.id.has_value());
    }

    void keepsTheNewest20() {
        // All within one millisecond: order must still follow insertion.
        for (int i = 1; i <= 25; ++i) m_repo->addSearchHistory(QStringLiteral("k%1").arg(i));
        QStringList expected;
        // 25 entries minus the limit of 20 leaves k25 down to k6.
        for (int i = 25; i >= 6; --i) expected.append(QStringLiteral("k%1").arg(i));
        QCOMPARE(keywords(), expected);
        // Counts the rows directly, to show that older entries are deleted and not merely left out
        // of the list.
        QSqlQuery q(m_db->database());
        QVERIFY(q.exec("SELECT COUNT(*) FROM search_history") && q.next());
        QCOMPARE(q.value(0).toInt(), 20);
    }

    void deleteMatchesExactKeyword() {
        m_repo->addSearchHistory("blues");
        // Deleting does not trim as adding does, so the padded keyword matches nothing.
        m_repo->deleteSearchHistory(" blues ");
        QCOMPARE(keywords(), QStringList({"blues"}));
        m_repo->deleteSearchHistory("blues");
        QVERIFY(keywords().isEmpty());
        m_repo->addSearchHistory("a");
        m_repo->addSearchHistory("b");
        m_repo->clearAllSearchHistory();
        QVERIFY(keywords().isEmpty());
    }

    void unreadableRowGivesEmptyList() {
        m_repo->addSearchHistory("ok");
        QSqlQuery q(m_db->database());
        // Written past the repository, since addSearchHistory() takes its time from the clock. One
        // such row empties the whole list, including the good "ok" entry.
        QVERIFY(q.exec("INSERT INTO search_history (keyword, created_at) VALUES ('bad', 'yesterday')"));
        QTest::ignoreMessage(QtWarningMsg, "[SearchHistoryRepository] 获取搜索历史失败: unreadable row");
        QVERIFY(m_repo->getSearchHistory().isEmpty());
    }

    void modelReadsRows_data() {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<bool>("readable");
        QTest::newRow("full") << QVariantMap{{"id", 3}, {"keyword", "x"}, {"created_at", "2026-03-01T10:15:30.123"}} << true;
        // A row may lack its id, but not its time or a text keyword.
        QTest::newRow("no id") << QVariantMap{{"keyword", "x"}, {"created_at", "2026-03-01T10:15:30"}} << true;
        QTest::newRow("no time") << QVariantMap{{"id", 3}, {"keyword", "x"}} << false;
        QTest::newRow("keyword not text") << QVariantMap{{"keyword", 5}, {"created_at", "2026-03-01T10:15:30"}} << false;
    }
    void modelReadsRows() {
        QFETCH(QVariantMap, row);
        QFETCH(bool, readable);
        QCOMPARE(SearchHistoryModel::fromMap(row).has_value(), readable);
    }
};

QTEST_GUILESS_MAIN(TestSearchHistoryRepository)
#include "tst_search_history_repository.moc"
