/*
 * Pins down the string rules behind a storage listing. Two tables feed file names and volume paths
 * to their namesake methods, one run per row, and two plain tests cover playability and path
 * building. The file-name run asks for extension, audio flag and icon of the same name, so the
 * three answers are held consistent with one another.
 */
#include "data/models/library/file_item.h"
#include "domain/library/server_file_menu_policy.h"
#include "domain/library/storage_volume_rules.h"
#include <QTest>

// Which files of a storage listing are audio, which rows may play, which icon
// a row shows, and which storage volumes are USB disks.
class TestStorageFileRules : public QObject {
    Q_OBJECT

private slots:
    void readsAFileByItsName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("audio");
        // The icon kind travels as an int, so the column needs no meta-type for the enum; the run
        // casts the rule's answer the same way before comparing.
        QTest::addColumn<int>("icon");
        using K = ServerFileMenuPolicy::IconKind;
        QTest::newRow("padded upper case") << " Track.FLAC " << "flac" << true << int(K::Music);
        // A dot with nothing after it gives the same empty extension as no dot at all.
        QTest::newRow("ends in a dot") << "a." << "" << false << int(K::Unknown);
        QTest::newRow("no dot") << "a" << "" << false << int(K::Unknown);
        QTest::newRow("only an extension") << ".flac" << "flac" << true << int(K::Music);
        QTest::newRow("cue sheet") << "album.cue" << "cue" << true << int(K::Music);
        QTest::newRow("disc image") << "disc.ISO" << "iso" << true << int(K::Music);
        // Gives "dsf", not "2019.dsf": the text after the last dot is the extension.
        QTest::newRow("last dot counts") << "live.2019.dsf" << "dsf" << true << int(K::Music);
        QTest::newRow("upper-case photo") << "COVER.JPEG" << "jpeg" << false << int(K::Photo);
        QTest::newRow("lyrics") << "song.lrc" << "lrc" << false << int(K::Text);
        QTest::newRow("archive") << "a.zip" << "zip" << false << int(K::Unknown);
    }
    void readsAFileByItsName() {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(bool, audio);
        QFETCH(int, icon);
        QCOMPARE(ServerFileMenuPolicy::extensionOf(name), extension);
        QCOMPARE(ServerFileMenuPolicy::isAudioFileName(name), audio);
        QCOMPARE(int(ServerFileMenuPolicy::iconKindOf(name, false)), icon);
        // The folder flag beats the name: a folder called "album.cue" gets the folder icon,
        // although the same name as a file gets the music one.
        QCOMPARE(ServerFileMenuPolicy::iconKindOf(name, true), ServerFileMenuPolicy::IconKind::Folder);
    }

    void anAudioFileWithoutAPathOffersNoPlay() {
        QVERIFY(ServerFileMenuPolicy::isPlayableAudioFile({"a.flac", "/mnt/a.flac"}));
        // A path of spaces counts as no path, even though the name is an audio file's.
        QVERIFY(!ServerFileMenuPolicy::isPlayableAudioFile({"a.flac", "  "}));
        QVERIFY(!ServerFileMenuPolicy::isPlayableAudioFile({"a.txt", "/mnt/a.txt"}));
    }

    void watchesOnlyUsbDisks_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("removable");
        QTest::newRow("usb") << "/storage/ABCD-1234" << true;
        QTest::newRow("usb, backslashes") << "\\storage\\ABCD-1234" << true;
        QTest::newRow("internal") << "/storage/emulated/0" << false;
        QTest::newRow("internal, backslashes") << "\\storage\\emulated\\0" << false;
        QTest::newRow("elsewhere") << "/mnt/sdcard" << false;
        // The root has no volume name after it, so it must not pass as a disk.
        QTest::newRow("storage root itself") << "/storage" << false;
    }
    void watchesOnlyUsbDisks() {
        QFETCH(QString, path);
        QFETCH(bool, removable);
        QCOMPARE(StorageVolumeRules::isRemovable(path), removable);
    }

    void resolvesAFilesPath() {
        // A path of the file's own wins over the directory and is trimmed; the directory and name
        // are joined only when it is empty, as in the next call.
        QCOMPARE(StorageVolumeRules::resolvedFilePath(" /m/a.flac ", "/x", "a.flac"), QString("/m/a.flac"));
        QCOMPARE(StorageVolumeRules::resolvedFilePath("", "/storage/U/Jazz", "a.flac"), QString("/storage/U/Jazz/a.flac"));
        // With no directory the name comes back bare, without a leading slash that would turn it
        // into a root path.
        QCOMPARE(StorageVolumeRules::resolvedFilePath("", "", "a.flac"), QString("a.flac"));
        QVERIFY(StorageVolumeRules::pathsMatch("\\storage\\U\\a.flac", "/storage/U/a.flac"));
    }
};

QTEST_GUILESS_MAIN(TestStorageFileRules)
#include "tst_storage_file_rules.moc"
