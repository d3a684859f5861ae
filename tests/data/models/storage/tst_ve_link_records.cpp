/*
 * Checks the readers for storages and directory pages and the mapping from a scan snapshot to a
 * phase. Values of the wrong type are treated in two ways: some fall back to a default, others
 * make tryFromJson give no result. The phase depends on the state first, and on the terminal flag
 * and progress only when the state is absent or unknown.
 */
#include "core/json/json_reader.h"
#include "data/models/library/scan_task_phase.h"
#include "data/models/storage/ve_link_directory.h"
#include "data/models/storage/ve_link_storage.h"
#include "json_fixture.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TestVeLinkRecords : public QObject {
    Q_OBJECT
private slots:
    void storages() {
        QList<VeLinkStorage> shown;
        for (const auto& v : QJsonDocument::fromJson(R"([{"id":1,"name":"Here","kind":"local","available":"true"},
                {"id":"w","name":"Dav","kind":"webdav"},{"id":"p","name":"115","kind":"pan115","available":true}])").array()) {
            // All three entries must parse, since value() is called before the kind is checked;
            // pan115 is then left out although it is available.
            const auto s = VeLinkStorage::tryFromJson(v.toObject()).value();
            if (s.isShownKind()) shown.append(s);
        }
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].id, QString("1"));
        // The text "true" does not count as available, but leaving the key out, as in the next
        // entry, does.
        QVERIFY(!shown[0].available);
        QVERIFY(shown[1].available);
        QVERIFY(!VeLinkStorage::tryFromJson(jsonObject(R"({"name":1,"kind":"local"})")));
    }

    void directoryPages() {
        const auto d = VeLinkDirectory::tryFromJson(jsonObject(R"({"storageId":7,"path":"/","page":2,"hasMore":true,"items":[
            {"name":"a","path":"/a","isDirectory":true,"playable":true},{"name":"b.flac","path":"/b.flac","playable":true,"size":12},
            {"name":"c","path":"/c"}]})")).value();
        QCOMPARE(d.storageId, QString("7"));
        QCOMPARE(d.page, 2);
        // A directory is not playable even when the reply says so.
        QVERIFY(!d.items[0].playable);
        QVERIFY(d.items[1].playable);
        QVERIFY(!d.items[2].playable);
        // The page must be a whole number; 2.5 and the text "2" give no result.
        QVERIFY(!VeLinkDirectory::tryFromJson(jsonObject(R"({"path":"/","page":2.5,"items":[]})")));
        QVERIFY(!VeLinkDirectory::tryFromJson(jsonObject(R"({"path":"/","page":"2","items":[]})")));
        QVERIFY(!VeLinkDirectory::tryFromJson(jsonObject(R"({"path":"/","page":1,"items":{}})")));
        // One entry with a bad size refuses the whole page.
        QVERIFY(!VeLinkDirectory::tryFromJson(
            jsonObject(R"({"path":"/","page":1,"items":[{"name":"a","path":"/a","size":"big"}]})")));
    }

    void scanPhases_data() {
        QTest::addColumn<int>("state");  // -1 absent
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("inProgress");
        QTest::newRow("stopping") << 5 << false << 50 << "ScanTaskPhase.stopping" << true;
        QTest::newRow("interrupted") << 4 << false << 50 << "ScanTaskPhase.interrupted" << false;
        // State 6 wins over the terminal flag and the progress of 100, which alone would mean
        // completed, as the last row shows.
        QTest::newRow("preparing") << 6 << true << 100 << "ScanTaskPhase.preparing" << true;
        QTest::newRow("no state at 0") << -1 << false << 0 << "ScanTaskPhase.scanning" << true;
        QTest::newRow("no state at 100") << -1 << false << 100 << "ScanTaskPhase.idle" << false;
        QTest::newRow("terminal at 40") << -1 << true << 40 << "ScanTaskPhase.failed" << false;
        QTest::newRow("state 7 like none") << 7 << true << 100 << "ScanTaskPhase.completed" << false;
    }
    void scanPhases() {
        QFETCH(int, state);
        QFETCH(bool, terminal);
        QFETCH(int, progress);
        QFETCH(QString, phase);
        QFETCH(bool, inProgress);
        // The column is an int and cannot be empty, so a negative number stands for no state.
        const auto s = state < 0 ? std::nullopt : std::optional<qint64>(state);
        QCOMPARE(textOf(ScanTaskPhases::fromSnapshot(s, terminal, progress)), phase);
        QCOMPARE(ScanTaskPhases::isInProgress(s, terminal, progress), inProgress);
    }
};

QTEST_GUILESS_MAIN(TestVeLinkRecords)
#include "tst_ve_link_records.moc"
