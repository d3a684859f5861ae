#include "features/apple_music/data/apple_music_records.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
QJsonObject resource(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }
}  // namespace

class TestAppleMusicRecords : public QObject {
    Q_OBJECT
private slots:
    void durations_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("minutes") << QByteArray("245000") << "4:05";
        QTest::newRow("past an hour") << QByteArray("3725000") << "62:05";
        QTest::newRow("under a second") << QByteArray("999") << "0:00";
        QTest::newRow("as text") << QByteArray("\"245000\"") << "4:05";
        QTest::newRow("fraction") << QByteArray("245000.7") << "4:05";
        QTest::newRow("zero") << QByteArray("0") << "--:--";
        QTest::newRow("negative") << QByteArray("-5") << "--:--";
        QTest::newRow("exponent text") << QByteArray("\"1.5e3\"") << "--:--";
        QTest::newRow("letters") << QByteArray("\"abc\"") << "--:--";
    }
    void durations() {
        QFETCH(QByteArray, value);
        const auto track = AppleMusicTrackItem::fromApi(
            resource("{\"id\":\"1\",\"type\":\"songs\",\"attributes\":{\"durationInMillis\":" + value + "}}"));
        QTEST(track.durationText, "text");
    }

    void playability_data() {
        QTest::addColumn<QByteArray>("isPlayable");
        QTest::addColumn<bool>("playable");
        QTest::newRow("absent") << QByteArray() << true;
        QTest::newRow("null") << QByteArray(R"(,"isPlayable":null)") << true;
        QTest::newRow("no") << QByteArray(R"(,"isPlayable":"no")") << false;
        QTest::newRow("zero text") << QByteArray(R"(,"isPlayable":"0")") << false;
        QTest::newRow("false") << QByteArray(R"(,"isPlayable":false)") << false;
        QTest::newRow("YES with blanks") << QByteArray(R"(,"isPlayable":" YES ")") << true;
        QTest::newRow("unknown word") << QByteArray(R"(,"isPlayable":"maybe")") << true;
    }
    void playability() {
        QFETCH(QByteArray, isPlayable);
        const auto item = AppleMusicItem::fromApi(
            resource("{\"id\":\"1\",\"type\":\"songs\",\"attributes\":{\"name\":\"a\"" + isPlayable + "}}"));
        QTEST(item.isPlayable, "playable");
    }

    void artworkAndSongIds() {
        const QJsonObject song = resource(
            R"({"id":" 7 ","type":"songs","attributes":{"artwork":{"url":"https://i.test/{w}x{h}bb.{f}"},)"
            R"("playParams":{"id":"p1","kind":"song","catalogId":"c1"}}})");
        const auto item = AppleMusicItem::fromApi(song);
        QCOMPARE(item.artworkUrl, QString("https://i.test/360x360bb.jpg"));
        QCOMPARE(item.playableSongId, QString("c1"));
        QCOMPARE(item.typeLabel, QString("单曲"));
        QVERIFY(item.hasPlayParameters);
        QCOMPARE(AppleMusicTrackItem::fromApi(song).artworkUrl, QString("https://i.test/200x200bb.jpg"));

        const auto byParams = AppleMusicItem::fromApi(
            resource(R"({"id":"7","type":"library-songs","attributes":{"playParams":{"id":"p1","kind":"song"}}})"));
        QCOMPARE(byParams.playableSongId, QString("p1"));
        QVERIFY(byParams.typeLabel.isEmpty());
        const auto album = AppleMusicItem::fromApi(resource(R"({"id":" a9 ","type":"albums"})"));
        QVERIFY(album.playableSongId.isEmpty());
        QVERIFY(!album.playabilityKnown);
        QCOMPARE(album.resolvedSongId(), QString("a9"));
        QCOMPARE(album.title, QString("未知标题"));
    }

    void listsDropWhatIsNoResource() {
        const auto list = AppleMusicItem::fromApiList(QJsonDocument::fromJson(R"([null, {}, 3, {"id":"1"}])").array());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].type, QString("unknown"));
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicRecords)
#include "tst_apple_music_records.moc"
