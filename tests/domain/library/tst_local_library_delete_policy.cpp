/*
 * Runs the delete-file rule through a table: one method fills the columns for path, platform,
 * device support and expected answer, and its namesake runs once per row. That run builds a song
 * from the path and platform and compares the policy's answer with the last column.
 */
#include "data/models/library/music_model.h"
#include "domain/library/local_library_delete_policy.h"
#include <QTest>

// The delete-file entry is offered only for a file the device scanned on its
// own storage, and only when the device declares file deletion.
class TestLocalLibraryDeletePolicy : public QObject {
    Q_OBJECT

private slots:
    void offersFileDeletionOnlyOnTheDevicesOwnStorage_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("offered");
        QTest::newRow("internal storage") << "/storage/emulated/0/a.flac" << "" << true << true;
        QTest::newRow("mounted card") << "/mnt/media_rw/X/a.flac" << "scanner" << true << true;
        // Padding and case must not matter: the path is judged without its outer spaces, and "
        // Local " still passes as a local platform.
        QTest::newRow("padded, upper-case platform") << "  /storage/emulated/0/a.flac " << " Local " << true << true;
        QTest::newRow("CUE track of a local file") << "/storage/emulated/0/a.cue#track3" << "device" << true << true;
        QTest::newRow("device without file deletion") << "/storage/emulated/0/a.flac" << "" << false << false;
        // Starts with /storage/ just like an internal path, so that prefix alone cannot be enough
        // to get the entry.
        QTest::newRow("network share") << "/storage/smb/a.flac" << "" << true << false;
        QTest::newRow("NAS in upper case") << "/storage/NAS/a.flac" << "" << true << false;
        QTest::newRow("USB outside both roots") << "/mnt/usb/a.flac" << "" << true << false;
        // Begins under /storage/ but resolves to /a, so the .. segment has to count.
        QTest::newRow("climbs out") << "/storage/../a" << "" << true << false;
        QTest::newRow("a URL") << "http://h/storage/a.flac" << "" << true << false;
        // Same path as the first row; the platform alone turns it down.
        QTest::newRow("streaming song") << "/storage/emulated/0/a.flac" << "netease" << true << false;
        QTest::newRow("blank path") << "   " << "" << true << false;
    }
    void offersFileDeletionOnlyOnTheDevicesOwnStorage() {
        QFETCH(QString, path);
        QFETCH(QString, platform);
        QFETCH(bool, supported);
        QFETCH(bool, offered);
        MusicModel song;
        song.path = path;
        song.sourcePlatform = platform;
        QCOMPARE(LocalLibraryDeletePolicy::canOfferPhysicalLocalLibraryDeletion(song, supported), offered);
    }
};

QTEST_GUILESS_MAIN(TestLocalLibraryDeletePolicy)
#include "tst_local_library_delete_policy.moc"
