/*
 * Parses small JSON texts into QqMusicItem and QqMusicHomeData and checks the fields that come
 * out, and what an item sends back out for playback. The two tables hold one JSON text per row;
 * the other tests cover rules that need several fields or several entries at once. No player or
 * network takes part, so every result depends on the text alone.
 */
#include "features/qq_music/data/qq_music_item.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/data/qq_music_values.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace qq_item_test {
// Text that doesn't parse gives an empty object rather than an error, so a typing slip in a row
// shows up as default values.
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace qq_item_test

// The player's QQ Music maps read leniently: alias keys, numbers as text, flags in several forms.
class TestQqMusicItem : public QObject {
    Q_OBJECT
private slots:
    // Each row reads one field of one object. The expected value is text, so that numbers, flags
    // and strings fit in one column.
    void readsFields_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("id from a number") << QByteArray(R"({"id":123})") << "id" << "123";
        QTest::newRow("songId trimmed, id falls back to it") << QByteArray(R"({"id":"","songId":" 88 "})") << "id" << "88";
        QTest::newRow("songId trimmed") << QByteArray(R"({"songId":" 88 "})") << "songId" << "88";
        // This is 2^53 + 1, the first whole number a double can't hold; read through a double it
        // would end in 992.
        QTest::newRow("64-bit id exact") << QByteArray(R"({"songId":9007199254740993})") << "songId" << "9007199254740993";
        QTest::newRow("songType absent is 0") << QByteArray(R"({"songMid":"m"})") << "songType" << "0";
        // Hex by its prefix: 1 * 16 + 15 = 31.
        QTest::newRow("songType hex") << QByteArray(R"({"songType":"0x1F"})") << "songType" << "31";
        // Read as octal, 0012 would be 10.
        QTest::newRow("songType leading zeros, not octal") << QByteArray(R"({"songType":"0012"})") << "songType" << "12";
        QTest::newRow("playable text 1") << QByteArray(R"({"playable":"1"})") << "playable" << "true";
        QTest::newRow("playable number 1") << QByteArray(R"({"playable":1})") << "playable" << "true";
        QTest::newRow("playable true") << QByteArray(R"({"playable":true})") << "playable" << "true";
        // Of the texts, "1" and "true" count as yes; other words such as this one do not.
        QTest::newRow("playable yes") << QByteArray(R"({"playable":"yes"})") << "playable" << "false";
        QTest::newRow("playable 0.0") << QByteArray(R"({"playable":0.0})") << "playable" << "false";
        QTest::newRow("listenCount 12.9") << QByteArray(R"({"listenCount":12.9})") << "listenCount" << "12";
        // A number is cut to its whole part, but text has to be a whole number to count, so "12.9"
        // falls back to 0.
        QTest::newRow("listenCount text 12.9") << QByteArray(R"({"listenCount":"12.9"})") << "listenCount" << "0";
        // The flag keeps a count that wasn't sent apart from a count of 0, which the number alone
        // can't do.
        QTest::newRow("songCount absent") << QByteArray(R"({})") << "hasSongCount" << "false";
        QTest::newRow("songCount 0") << QByteArray(R"({"songCount":0})") << "hasSongCount" << "true";
        // Of several tags one is shown: flac becomes SQ and wins over hq.
        QTest::newRow("qualityTags flac, hq") << QByteArray(R"({"qualityTags":["flac","hq"]})") << "qualityTag" << "SQ";
        QTest::newRow("quality Hi-Res") << QByteArray(R"({"quality":"Hi-Res"})") << "qualityTag" << "Hi-Res";
        // This value gives no tag at all, and the lower-case letters show that the match ignores
        // case.
        QTest::newRow("quality QQ音乐 any case") << QByteArray(R"({"quality":"qq音乐"})") << "qualityTag" << "";
        QTest::newRow("unknown quality as sent") << QByteArray(R"({"quality":" Vinyl "})") << "qualityTag" << "Vinyl";
    }
    void readsFields() {
        QFETCH(QByteArray, item);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const QqMusicItem i = QqMusicItem::fromJson(qq_item_test::json(item));
        // A name that isn't in this table reads as empty text, so a row for another field needs an
        // entry here too.
        const QHash<QString, QString> read{{"id", i.id},
                                           {"songId", i.songId},
                                           {"songType", QString::number(i.songType)},
                                           {"playable", i.playable ? "true" : "false"},
                                           {"listenCount", QString::number(i.listenCount)},
                                           {"hasSongCount", i.hasSongCount ? "true" : "false"},
                                           {"qualityTag", i.qualityTag}};
        QCOMPARE(read.value(field), expected);
    }

    // What the play routes receive of an item.
    void playbackJson_data() {
        // The test compares whole objects, so a key that should be left out must be missing, not
        // empty.
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QByteArray>("sent");
        // Text made only of digits is sent as a number, which drops the leading zeros.
        QTest::newRow("0012 is the integer 12") << QByteArray(R"({"songId":"0012"})") << QByteArray(R"({"songId":12,"songType":0})");
        QTest::newRow("letters stay text") << QByteArray(R"({"songId":"ab"})") << QByteArray(R"({"songId":"ab","songType":0})");
        QTest::newRow("mid only") << QByteArray(R"({"songMid":"m1"})") << QByteArray(R"({"songMid":"m1","songType":0})");
        // A negative type is omitted, while an absent one is sent as 0.
        QTest::newRow("songType -1 left out") << QByteArray(R"({"songMid":"m1","songType":-1})") << QByteArray(R"({"songMid":"m1"})");
    }
    void playbackJson() {
        QFETCH(QByteArray, item);
        QFETCH(QByteArray, sent);
        QCOMPARE(QqMusicItem::fromJson(qq_item_test::json(item)).toPlaybackJson(), qq_item_test::json(sent));
    }

    // The flag and an id the play routes use are both needed. The plain "id" of the first item
    // isn't one of those, and the second has a songMid but isn't marked playable.
    void playableNeedsAnId() {
        QVERIFY(!QqMusicItem::fromJson(qq_item_test::json(R"({"playable":true,"id":"5"})")).isPlayable());
        QVERIFY(!QqMusicItem::fromJson(qq_item_test::json(R"({"playable":false,"songMid":"m"})")).isPlayable());
        QVERIFY(QqMusicItem::fromJson(qq_item_test::json(R"({"playable":"true","songMid":"m"})")).isPlayable());
    }

    // The second repeats singer id 1, the third has no identity and repeats the name A, the
    // fourth has an identity like the first, so the shared name does not make it a duplicate.
    void singersKeepFirstAndLast() {
        const QqMusicItem i = QqMusicItem::fromJson(qq_item_test::json(
            R"({"singers":[{"singerId":1,"name":"A"},{"singerId":1,"name":"B"},{"name":"A"},{"singerMid":"x","name":"A"},7,{}]})"));
        // The number 7 and the empty object are dropped as well, which leaves singer id 1 and the
        // mid "x", both named A.
        QCOMPARE(i.singers.size(), 2);
        QCOMPARE(i.singers.at(0).singerId, QString("1"));
        QCOMPARE(i.singers.at(1).singerMid, QString("x"));
        // Without a singers list, the item's own singerId and artist make up the single choice.
        const QqMusicItem lone = QqMusicItem::fromJson(qq_item_test::json(R"({"singerId":"9","artist":"S","artworkUrl":"u"})"));
        QCOMPARE(lone.artistChoices().size(), 1);
        QCOMPARE(lone.artistChoices().first().name, QString("S"));
        QVERIFY(QqMusicItem::fromJson({}).artistChoices().isEmpty());
    }

    void itemsOfSkipsNonMaps() {
        // The two values that aren't objects are skipped, and so is the empty object, which leaves
        // the item with id "a".
        QCOMPARE(QqMusicItem::itemsOf(QJsonArray{1, QJsonObject{}, QJsonObject{{"id", "a"}}, "x"}).size(), 1);
        // A single object is not taken as a list of one.
        QVERIFY(QqMusicItem::itemsOf(QJsonObject{{"id", "a"}}).isEmpty());
    }

    // The home's latest songs live under "newSongs" unless the reply has a "latestSongs" key at all.
    void homeLatestSongs() {
        const QByteArray three = R"([{"songMid":"a"},{"songMid":"b"},{"songMid":"c"}])";
        const QqMusicHomeData without = QqMusicHomeData::fromJson(qq_item_test::json("{\"newSongs\":" + three + "}"));
        QCOMPARE(without.latestSongs.size(), 3);
        // The songs are moved to latestSongs, not shown in both lists.
        QVERIFY(without.newSongs.isEmpty());
        // A null still counts as the key being there, so newSongs keeps its three songs and
        // latestSongs stays empty.
        const QqMusicHomeData withNull =
            QqMusicHomeData::fromJson(qq_item_test::json("{\"newSongs\":" + three + ",\"latestSongs\":null}"));
        QVERIFY(withNull.latestSongs.isEmpty());
        QCOMPARE(withNull.newSongs.size(), 3);
        const QqMusicHomeData user = QqMusicHomeData::fromJson(qq_item_test::json(R"({"user":{"name":"N","avatarUrl":"u"}})"));
        QCOMPARE(user.userName, QString("N"));
        QCOMPARE(user.userAvatarUrl, QString("u"));
        // A name and a picture alone don't count as content.
        QVERIFY(!user.hasContent());
    }
};

QTEST_GUILESS_MAIN(TestQqMusicItem)
#include "tst_qq_music_item.moc"
