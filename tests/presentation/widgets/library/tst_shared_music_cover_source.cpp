/*
 * Checks how a song's cover is chosen from service artwork, a local file and a device address,
 * which local paths count as inside the covers folder, and how embedded artwork is decoded. The
 * first two tests call static functions on real temporary files. The last one drives an object
 * through its signals: the source empties first, then a decoded picture replaces it.
 */
#include "presentation/widgets/library/shared_music_cover_source.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Draws a 4x4 picture and encodes it in memory, so the decoding rows start from a real PNG and
// need no file on disk.
QString pngBase64() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}
}  // namespace

class TestSharedMusicCoverSource : public QObject {
    Q_OBJECT

private slots:
    void firstSourceThatAppliesWins() {
        using Kind = SharedMusicCoverSource::Kind;
        QTemporaryDir covers;
        // The file has to exist, since a missing one is passed over. Its single byte is no
        // picture, so the choice rests on presence and place, not on content.
        const QString file = covers.filePath("a.jpg");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        const QString device = "http://127.0.0.1:5000/music/cover?path=%2Fa.jpg";
        QCOMPARE(SharedMusicCoverSource::kind("https://img.example/a.jpg", file, device, covers.path()), Kind::ServiceUrl);
        QCOMPARE(SharedMusicCoverSource::kind("data:image/png;base64,AAAA", file, device, covers.path()), Kind::ServiceData);
        QCOMPARE(SharedMusicCoverSource::kind("", file, device, covers.path()), Kind::LocalFile);
        // A missing local file falls through to the device cover, then to the default picture.
        QCOMPARE(SharedMusicCoverSource::kind("", covers.filePath("gone.jpg"), device, covers.path()), Kind::CoverUrl);
        // A local path of blanks counts as none. With the device address empty too, only the
        // default is left.
        QCOMPARE(SharedMusicCoverSource::kind("", "   ", "", covers.path()), Kind::Default);
    }

    void localCoversOnlyInsideTheCoversFolder() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("covers"));
        QVERIFY(QDir(root.path()).mkpath("other"));
        const QString folder = root.filePath("covers");
        for (const char* name : {"covers/in.jpg", "other/out.jpg"}) {
            QFile f(root.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        QVERIFY(SharedMusicCoverSource::isInsideFolder(root.filePath("covers/in.jpg"), folder));
        QVERIFY(!SharedMusicCoverSource::isInsideFolder(root.filePath("other/out.jpg"), folder));
        // This path begins with the folder's own text, so comparing prefixes alone would accept
        // it; the ".." has to be resolved first.
        QVERIFY(!SharedMusicCoverSource::isInsideFolder(folder + "/../other/out.jpg", folder));
        QVERIFY(!SharedMusicCoverSource::isInsideFolder("covers/in.jpg", folder));  // relative
        // The folder is not inside itself: only something below it counts.
        QVERIFY(!SharedMusicCoverSource::isInsideFolder(folder, folder));
        // A link inside the folder that points out of it does not count.
        QVERIFY(QFile::link(root.filePath("other/out.jpg"), root.filePath("covers/link.jpg")));
        QVERIFY(!SharedMusicCoverSource::isInsideFolder(root.filePath("covers/link.jpg"), folder));
    }

    void serviceDataDecodesOffTheGuiThread_data() {
        QTest::addColumn<QString>("artwork");
        QTest::addColumn<bool>("decoded");
        const QString b64 = pngBase64();
        QString wrapped;
        // Breaks the text into pieces of 20 characters, each ended by CR LF, which the decoder
        // must skip.
        for (int i = 0; i < b64.size(); i += 20) wrapped += b64.mid(i, 20) + "\r\n";
        QTest::newRow("data URI") << "data:image/png;base64," + b64 << true;
        QTest::newRow("line breaks inside") << "data:image/png;base64," + wrapped << true;
        // The characters around "!!" are still the whole picture, so a decoder that merely skipped
        // unknown characters would succeed here. The row holds it to refusing them.
        QTest::newRow("bad base64") << "data:image/png;base64," + b64.left(8) + "!!" + b64.mid(8) << false;
        QTest::newRow("base64 of no image") << QString("data:,aGVsbG8gd29ybGQ=") << false;
    }
    void serviceDataDecodesOffTheGuiThread() {
        QFETCH(QString, artwork);
        QFETCH(bool, decoded);
        SharedMusicCoverSource cover;
        // Set before the recorder below is connected, so this change is not counted and the source
        // has a value to lose when the artwork arrives.
        cover.setCoverUrl("http://127.0.0.1:5000/music/cover?path=a.jpg");
        QSignalSpy finished(&cover, &SharedMusicCoverSource::serviceArtworkDecoded);
        // Every source shown, in turn: a worker that finishes before the decode is awaited
        // applies its picture inside the call, so the source is not read once after it.
        QStringList shown;
        QObject::connect(&cover, &SharedMusicCoverSource::sourceChanged, &cover, [&] { shown << cover.source(); });
        cover.setServiceArtwork(artwork);
        // Counted, not waited for: the answer may come before the wait starts.
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 20'000);
        QCOMPARE(finished.first().first().toBool(), decoded);
        // The fallback text tells "no change was signalled" apart from "changed to empty", which
        // would otherwise compare equal.
        QCOMPARE(shown.value(0, "<unchanged>"), QString());  // the default picture while it decodes
        // Success gives two changes, empty and then the picture. Failure gives one: the source
        // stays empty and does not return to the device cover.
        QCOMPARE(shown.size(), decoded ? 2 : 1);
        if (decoded) QVERIFY2(shown.last().startsWith("image://nowplayingart/service-"), qPrintable(shown.last()));
        QCOMPARE(cover.source(), shown.last());
    }
};

QTEST_GUILESS_MAIN(TestSharedMusicCoverSource)
#include "tst_shared_music_cover_source.moc"
