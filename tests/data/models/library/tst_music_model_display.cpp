/*
 * Pins down the text and quality class shown for a track, and how a scan reply is read from JSON.
 * The size and name checks are table driven: Qt Test calls the slot ending in _data first, then
 * runs the slot of the same base name once per row, where QFETCH takes each column by name and
 * type. The tests share no state, and models are built with designated initialisers, so a field
 * left out keeps its default.
 */
#include "core/common/text_limits.h"
#include "core/json/json_reader.h"
#include "data/models/library/collect_albums_item.h"
#include "data/models/library/music_model.h"
#include "data/models/library/music_model_display.h"
#include "data/models/library/scan_music_list_response.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestMusicModelDisplay : public QObject {
    Q_OBJECT
private slots:
    void sizes_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        // A size of zero gets the placeholder and not "0B".
        QTest::newRow("0") << qint64(0) << "--";
        QTest::newRow("1023") << qint64(1023) << "1023B";
        QTest::newRow("1024") << qint64(1024) << "1.0KB";
        // The unit is chosen from the exact byte count before rounding. 1048575 / 1024 is
        // 1023.999, which prints as 1024.0KB and does not move up to 1.0MB.
        QTest::newRow("1048575") << qint64(1048575) << "1024.0KB";
        QTest::newRow("1048576") << qint64(1048576) << "1.0MB";
        QTest::newRow("1073741823") << qint64(1073741823) << "1024.0MB";
        QTest::newRow("1073741824") << qint64(1073741824) << "1.0GB";
    }
    void sizes() {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(MusicModelDisplay::formattedSize(MusicModel{.size = size}), text);
    }

    void durationsAlbumsAndQuality() {
        // Part seconds are cut, so 999 ms gives 00:00, while a duration that was never set gives
        // dashes. 3723000 ms is 3723 s, or 62 * 60 + 3, and the minutes are not carried into
        // hours.
        QCOMPARE(MusicModelDisplay::formattedDuration(MusicModel{.duration = 999}), QString("00:00"));
        QCOMPARE(MusicModelDisplay::formattedDuration(MusicModel{.duration = 3723000}), QString("62:03"));
        QCOMPARE(MusicModelDisplay::formattedDuration(MusicModel{}), QString("--:--"));
        // The album is not trimmed before the placeholder is chosen, so a single blank is shown as
        // it stands.
        QCOMPARE(MusicModelDisplay::displayAlbum(MusicModel{.album = QString(" ")}), QString(" "));
        QCOMPARE(MusicModelDisplay::displayAlbum(MusicModel{.album = QString("")}), QString("未知专辑"));
        // Blanks around the format must not hide it. "mp4" is a container that can hold lossy or
        // lossless audio, so it stays unknown.
        QVERIFY(MusicModelDisplay::audioQualityType(MusicModel{.format = QString(" FLAC ")}) == MusicAudioQuality::lossless);
        QVERIFY(MusicModelDisplay::audioQualityType(MusicModel{.format = QString("mp3")}) == MusicAudioQuality::lossy);
        QVERIFY(MusicModelDisplay::audioQualityType(MusicModel{.format = QString("mp4")}) == MusicAudioQuality::unknown);
    }

    // A reply's title, artist and album as a page lays them out: whole up to
    // the bound, else cut there with an ellipsis as a reader sees it.
    void namesAreLaidOutBounded_data() {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<QString>("shown");
        const qsizetype bound = TextLimits::kDisplayUnits;
        QTest::newRow("at the bound") << bound << QString(bound, u'n');
        // The ellipsis is one UTF-16 unit and counts towards the bound: bound - 1 letters plus
        // U+2026 fill it exactly.
        QTest::newRow("a million letters") << qsizetype(1'000'000) << QString(bound - 1, u'n') + QChar(0x2026);
    }
    void namesAreLaidOutBounded() {
        QFETCH(qsizetype, length);
        QFETCH(QString, shown);
        const QString name(length, u'n');
        const MusicModel track{.album = name, .artist = name, .title = name};
        QCOMPARE(track.displayTitle(), shown);
        QCOMPARE(track.displayArtist(), shown);
        QCOMPARE(MusicModelDisplay::displayAlbum(track), shown);
        const auto album = CollectAlbumsItem::tryFromJson(QJsonObject{{"albumName", name}});
        // QVERIFY leaves the slot on failure, so the arrow below never touches an empty optional.
        QVERIFY(album);
        QCOMPARE(album->displayAlbumName(), shown);
    }

    void scanMusicList() {
        const auto r = ScanMusicListResponse::tryFromJson(QJsonDocument::fromJson(
            R"({"code":1,"message":"ok","data":[{"name":"a","path":"/a"}],"folders":[{"name":3,"musicCount":12.9}]})").object()).value();
        QCOMPARE(r.data.size(), 1);
        // A fractional count is cut and not rounded, 12.9 to 12, and a numeric name is taken as
        // its text.
        QCOMPARE(r.folders[0].musicCount, 12);
        QCOMPARE(r.folders[0].name, QString("3"));
        QVERIFY(!r.hasMore);
        QVERIFY(r.nextPageToken.isEmpty());
        // Here a wrong type is not converted: a code sent as text rejects the whole reply, as does
        // one track without a name.
        QVERIFY(!ScanMusicListResponse::tryFromJson(
            QJsonDocument::fromJson(R"({"code":"1","message":"ok","data":[]})").object()));
        QVERIFY(!ScanMusicListResponse::tryFromJson(
            QJsonDocument::fromJson(R"({"code":1,"message":"ok","data":[{"path":"/a"}]})").object()));
        QCOMPARE(ScanMusicListResponse::defaultValue().message, QString("获取音乐列表失败"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include that follows
// is required because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestMusicModelDisplay)
#include "tst_music_model_display.moc"
