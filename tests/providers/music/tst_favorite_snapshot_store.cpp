#include "domain/playback/favorite_snapshot_store.h"
#include <QTest>

class TestFavoriteSnapshotStore : public QObject {
    Q_OBJECT
private slots:
    void remembersForFiveMinutes_data() {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("kept");
        QTest::newRow("299.999 s") << qint64(299'999) << true;
        QTest::newRow("300 s") << qint64(300'000) << false;
    }
    void remembersForFiveMinutes() {
        QFETCH(qint64, ageMs);
        QFETCH(bool, kept);
        FavoriteSnapshotStore store;
        store.remember(" 123 ", true, 1'000);
        QCOMPARE(store.valueFor("123", 1'000 + ageMs).has_value(), kept);
        QCOMPARE(store.size(), kept ? 1 : 0);  // an expired entry is dropped when read
    }

    void rollsBackOnlyTheValueStillStored() {
        FavoriteSnapshotStore store;
        store.remember("123", true, 0);
        QVERIFY(store.takeForRollback(" 123", true, 10).rolledBack);
        QVERIFY(!store.valueFor("123", 10).has_value());

        store.remember("123", true, 20);
        store.remember("123", false, 30);  // a newer choice replaced it
        const auto refused = store.takeForRollback("123", true, 40);
        QVERIFY(!refused.rolledBack);
        QCOMPARE(refused.storedValue, std::optional<bool>(false));
        QCOMPARE(store.valueFor("123", 40), std::optional<bool>(false));

        QVERIFY(!store.takeForRollback("123", false, 30 + FavoriteSnapshotStore::kLifetimeMs).rolledBack);
        store.remember("  ", true, 0);
        QCOMPARE(store.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFavoriteSnapshotStore)
#include "tst_favorite_snapshot_store.moc"
