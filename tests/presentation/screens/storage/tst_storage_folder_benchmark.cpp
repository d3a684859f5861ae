// Opt-in benchmark (VSN_BENCH=1): the longest stall of the GUI thread from a
// folder listing's request to the browser's first rows, for a folder of
// 20,000 files against one of 200, through the real folder client and the
// fake player on loopback. Skipped in the ordinary suite, so no timing is
// ever asserted.
#include "api_test_fixture.h"
#include "fake_player_storage.h"
#include "presentation/screens/storage/local_storage_browse_controller.h"
#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {
// The browser's listings through the real folder client; nothing else.
class FolderClientStorage final : public StorageBrowseServices {
public:
    explicit FolderClientStorage(FolderApi& folders) : m_folders(folders) {}
    QCoro::Task<ApiResult<FolderListResponse>> folderList(QString serverType, QString folder) override {
        return m_folders.getFolderList({folder, {}, {}, serverType});
    }

private:
    FolderApi& m_folders;
};

// The longest gap between two turns of the event loop while `until` is false;
// -1 when it never came true.
qint64 longestStallMs(const std::function<void()>& start, const std::function<bool()>& until) {
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    start();
    if (!QTest::qWaitFor(until, 60'000)) return -1;
    return std::max(longest, clock.elapsed() - last);
}

qint64 median(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
}  // namespace

class TestStorageFolderBenchmark : public QObject {
    Q_OBJECT
private slots:
    void bigFolderStallsTheGuiNoLongerThanASmallOne() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        ApiTestFixture f;
        QVERIFY(f.start());
        FakePlayerStorage storage;
        storage.fillFolder("/mnt/smb/small", 200);
        storage.fillFolder("/mnt/smb/big", 20'000);
        // Replies made once: the fake player shares the GUI thread, its own work is not the client's.
        const QHash<QString, QByteArray> replies{{"/mnt/smb/small", storage.folderReply("/mnt/smb/small")},
                                                 {"/mnt/smb/big", storage.folderReply("/mnt/smb/big")}};
        f.player.setRouteHandler("GET", "/server/list/folder", [&](const RecordedRequest& r) {
            return FakeReply::json(replies.value(r.queryValue("folder")));
        });
        FolderClientStorage services(*f.folders);

        const auto stall = [&](const QString& folder) {
            LocalStorageBrowseController browser(f.clock);
            browser.setServices(&services);
            browser.setProperty("storagePath", folder);
            return longestStallMs([&] { browser.start(); },
                                  [&] { return browser.model()->rowCount() > 0 && !browser.loading(); });
        };
        stall("/mnt/smb/small");  // warm-up
        QList<qint64> small, big;
        for (int i = 0; i < 5; ++i) {  // alternated, so both see the same load
            small.append(stall("/mnt/smb/small"));
            big.append(stall("/mnt/smb/big"));
            QVERIFY(small.last() >= 0 && big.last() >= 0);
        }
        const QByteArray line = QStringLiteral("BENCH longest GUI stall, request to first rows: 200 files %1 ms, "
                                               "20,000 files %2 ms, ratio %3x")
                                    .arg(median(small))
                                    .arg(median(big))
                                    .arg(double(median(big)) / double(std::max<qint64>(1, median(small))), 0, 'f', 2)
                                    .toUtf8();
        fprintf(stdout, "%s\n", line.constData());
        fflush(stdout);
    }
};

QTEST_GUILESS_MAIN(TestStorageFolderBenchmark)
#include "tst_storage_folder_benchmark.moc"
