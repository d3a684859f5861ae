/*
 * Asks the plugin to open a file, a missing path and a directory, with the desktop's handler
 * replaced by a recorder that may see just the file.
 */
#include "platform/open_file_plugin.h"
#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>

// Stands in for the desktop's default application of local files.
class FileOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestOpenFilePlugin : public QObject {
    Q_OBJECT
private slots:
    void opensExistingFilesOnly() {
        FileOpener opener;
        // The handler is shared by the whole process, hence the unset at the end. Qt calls it by
        // name, so open must be a slot.
        QDesktopServices::setUrlHandler("file", &opener, "open");
        QTemporaryDir dir;
        const QString file = dir.filePath("support log.zip");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        OpenFilePlugin plugin;
        QVERIFY(plugin.open(file));
        QVERIFY(!plugin.open(dir.filePath("missing.zip")));
        QVERIFY(!plugin.open(dir.path()));
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(file)});
        QDesktopServices::unsetUrlHandler("file");
    }
};

QTEST_MAIN(TestOpenFilePlugin)
#include "tst_open_file_plugin.moc"
