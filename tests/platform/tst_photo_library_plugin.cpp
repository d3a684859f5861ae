#include "platform/photo_library_plugin.h"
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Answers the dialog the plug-in opens, as a person would, and notes what it offered.
struct DialogAnswer {
    QStringList select;  // empty: cancel
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QStringList nameFilters;
    bool seen = false;

    void armFor(const QString& folder) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, folder] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            mode = dialog->fileMode();
            nameFilters = dialog->nameFilters();
            if (select.isEmpty()) {
                dialog->reject();
            } else {
                dialog->setDirectory(folder);
                QStringList quoted;
                for (const QString& name : select) quoted << '"' + name + '"';
                dialog->selectFile(select.size() == 1 ? select.first() : quoted.join(' '));
                static_cast<QDialog*>(dialog)->accept();  // protected in QFileDialog
            }
            timer->deleteLater();
        });
        timer->start(10);
    }
};

class TestPhotoLibraryPlugin : public QObject {
    Q_OBJECT
private slots:
    void picksImagesWithTheFileDialog() {
        QFETCH(int, maxCount);
        QFETCH(QStringList, select);
        QFETCH(QStringList, expected);
        QFETCH(QFileDialog::FileMode, mode);
        QTemporaryDir dir;
        for (const QString& name : {"a.png", "b.jpg", "c.webp"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The dialog of the desktop's platform theme is not scripted here.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        PhotoLibraryPlugin plugin;
        QVERIFY(plugin.isAvailable());
        DialogAnswer answer{select};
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
        QTest::newRow("more than asked") << 2 << QStringList{"a.png", "b.jpg", "c.webp"}
                                         << QStringList{"a.png", "b.jpg"} << QFileDialog::ExistingFiles;
        QTest::newRow("cancelled") << 2 << QStringList{} << QStringList{} << QFileDialog::ExistingFiles;
    }
};

QTEST_MAIN(TestPhotoLibraryPlugin)
#include "tst_photo_library_plugin.moc"
