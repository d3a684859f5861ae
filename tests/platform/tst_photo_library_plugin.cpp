/*
 * Checks picking images through the file dialog, with a scripted answer. Each row gives a limit,
 * the files selected and the names expected back; the limit also decides the dialog mode, a single
 * file for 1 and several for 2 or 3.
 */
#include "file_dialog_answer.h"
#include "platform/photo_library_plugin.h"
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

class TestPhotoLibraryPlugin : public QObject {
    Q_OBJECT
private slots:
    void picksImagesWithTheFileDialog() {
        QFETCH(int, maxCount);
        QFETCH(QStringList, select);
        QFETCH(QStringList, expected);
        QFETCH(QFileDialog::FileMode, mode);
        QTemporaryDir dir;
        QVERIFY(DialogAnswer::makeFiles(dir.path(), {"a.png", "b.jpg", "c.webp"}));
        PhotoLibraryPlugin plugin;
        QVERIFY(plugin.isAvailable());
        DialogAnswer answer{select};
        // pickImages returns its list directly, so the test cannot act while the dialog is up and
        // must arm the answer first.
        answer.armFor(dir.path());
        const QStringList picked = plugin.pickImages(maxCount);
        QVERIFY(answer.seen);
        QCOMPARE(answer.mode, mode);
        QCOMPARE(answer.nameFilters, PhotoLibraryPlugin::imageNameFilters());
        QStringList names;
        for (const QString& path : picked) names << QFileInfo(path).fileName();
        QCOMPARE(names, expected);
    }
    void picksImagesWithTheFileDialog_data() {
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<QStringList>("select");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QFileDialog::FileMode>("mode");
        QTest::newRow("one") << 1 << QStringList{"b.jpg"} << QStringList{"b.jpg"} << QFileDialog::ExistingFile;
        QTest::newRow("several") << 3 << QStringList{"a.png", "c.webp"} << QStringList{"a.png", "c.webp"}
                                 << QFileDialog::ExistingFiles;
        // The dialog lets more be selected than the limit, so the result is cut: three chosen with
        // a limit of 2 give the first two.
        QTest::newRow("more than asked") << 2 << QStringList{"a.png", "b.jpg", "c.webp"}
                                         << QStringList{"a.png", "b.jpg"} << QFileDialog::ExistingFiles;
        QTest::newRow("cancelled") << 2 << QStringList{} << QStringList{} << QFileDialog::ExistingFiles;
    }
};

QTEST_MAIN(TestPhotoLibraryPlugin)
#include "tst_photo_library_plugin.moc"
