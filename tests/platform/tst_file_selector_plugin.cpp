/*
 * Drives the open dialog with a scripted answer: files are made in a temporary directory, the
 * answer is armed, and a coroutine awaits the plugin while the test spins the event loop. A cancel
 * goes through the same steps, so it is held to the same dialog mode and filters as a choice.
 */
#include "file_dialog_answer.h"
#include "platform/file_selector_plugin.h"
#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

// The file-open dialog answered as a person would: the chosen file comes
// back, a cancel gives nothing, and the caller's event loop keeps running.
class TestFileSelectorPlugin : public QObject {
    Q_OBJECT
private slots:
    void opensOneExistingFile_data() {
        QTest::addColumn<QStringList>("select");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chosen") << QStringList{"umik.txt"} << "umik.txt";
        QTest::newRow("cancelled") << QStringList{} << QString();
    }
    void opensOneExistingFile() {
        QFETCH(QStringList, select);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(DialogAnswer::makeFiles(dir.path(), {"umik.txt", "other.cal"}));
        FileSelectorPlugin plugin;
        QVERIFY(plugin.isAvailable());
        DialogAnswer answer{select};
        answer.armFor(dir.path());
        std::optional<QString> picked;
        // Plugin and result are parameters, not captures: the lambda object is gone after this
        // statement, while the coroutine may still resume.
        auto task = [](FileSelectorPlugin& p, std::optional<QString>& out) -> QCoro::Task<> {
            out = co_await p.openFile("Choose calibration file", {"Calibration files (*.txt *.cal)"});
        }(plugin, picked);
        QTRY_VERIFY_WITH_TIMEOUT(picked.has_value(), 10'000);
        QVERIFY(answer.seen);
        QCOMPARE(answer.mode, QFileDialog::ExistingFile);
        QCOMPARE(answer.nameFilters, QStringList{"Calibration files (*.txt *.cal)"});
        // A cancel must complete too, with a path that has no file name.
        QCOMPARE(QFileInfo(*picked).fileName(), expected);
    }
};

QTEST_MAIN(TestFileSelectorPlugin)
#include "tst_file_selector_plugin.moc"
