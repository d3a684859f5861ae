#include "fake_player_netease.h"
#include "features/netease_music/data/netease_open_api_crypto.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include "features/netease_music/domain/netease_search_rules.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
QJsonObject recordsObjectOf(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

// How NetEase replies are read and how the app signs a query itself.
class TestNetEaseOpenApiRecords : public QObject {
    Q_OBJECT
private slots:
    void songCards_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("cover");
        QTest::newRow("numeric id, repeated artists") << QByteArray(R"({"id":42,"name":"S","artistName":"A","artists":[{"name":"B"},{"name":"A"}]})")
                                                      << "42" << "A/B" << "assets/images/icon_home_album.png";
        QTest::newRow("hex id wins over the number")
            << QByteArray("{\"id\":7,\"extSongId\":\"0123456789abcdef0123456789abcdef\",\"name\":\"S\","
                          "\"album\":{\"picUrl\":\"//p.example/c.jpg\"}}")
            << "0123456789abcdef0123456789abcdef" << "" << "https://p.example/c.jpg";
        QTest::newRow("24 digits are no OpenAPI id") << QByteArray(R"({"songId":"123456789012345678901234","id":"9","name":"S"})")
                                                     << "123456789012345678901234" << "" << "assets/images/icon_home_album.png";
    }
    void songCards() {
        QFETCH(QByteArray, record);
        QFETCH(QString, id);
        QFETCH(QString, artist);
        QFETCH(QString, cover);
        const auto card = NetEaseOpenApiRecords::songCard(recordsObjectOf(record));
        QVERIFY(card);
        QCOMPARE(card->value(u"id").toString(), id);
        QCOMPARE(card->value(u"extSongId").toString(), id);
        QCOMPARE(card->value(u"artist").toString(), artist);
        QCOMPARE(card->value(u"coverUrl").toString(), cover);
    }

    // A song card keeps its quality, and its search row shows the quality's badge words.
    void songCardsCarryTheirQuality_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("dolby");
        QTest::addColumn<QString>("rowFormat");
        QTest::newRow("lossless, Dolby") << QByteArray(R"({"id":"1","name":"S","maxBrLevel":"lossless","songTag":["Dolby Atmos"]})")
                                         << "lossless" << true << u"无损"_qs;
        QTest::newRow("bitrate") << QByteArray(R"({"id":"1","name":"S","songMaxBr":999000})") << "lossless" << false << u"无损"_qs;
        QTest::newRow("master") << QByteArray(R"({"id":"1","name":"S","plLevel":"jymaster"})") << "master" << false
                                << u"超清母带"_qs;
        QTest::newRow("high") << QByteArray(R"({"id":"1","name":"S","h":{}})") << "high" << false << u"极高"_qs;
        QTest::newRow("sky") << QByteArray(R"({"id":"1","name":"S","qualities":["sky"]})") << "sky" << false
                             << u"环绕声"_qs;
        QTest::newRow("vivid has no badge") << QByteArray(R"({"id":"1","name":"S","qualities":["vivid"]})") << "vivid"
                                            << false << QString();
        QTest::newRow("no quality") << QByteArray(R"({"id":"1","name":"S"})") << "" << false << QString();
    }
    void songCardsCarryTheirQuality() {
        QFETCH(QByteArray, record);
        QFETCH(QString, level);
        QFETCH(bool, dolby);
        QFETCH(QString, rowFormat);
        const auto card = NetEaseOpenApiRecords::songCard(QJsonDocument::fromJson(record).object());
        QVERIFY(card);
        QCOMPARE(card->value(u"qualityLevel").toString(), level);
        QCOMPARE(card->contains(u"qualityLevel"), !level.isEmpty());
        QCOMPARE(card->value(u"hasDolby").toBool(), dolby);
        QCOMPARE(NeteaseSearchRules::song(*card).format.value_or(QString()), rowFormat);
        // An album made from the song record is no song: it carries no song quality.
        QVERIFY(!NetEaseOpenApiRecords::songCard(QJsonDocument::fromJson(record).object(), u"album"_qs)->contains(u"qualityLevel"));
    }

    void recordsGatheredAndDeduplicated() {
        const QJsonObject reply = recordsObjectOf(R"({"code":200,"data":{"records":[{"id":"1","name":"A"},{"id":"2","name":"B"}],)"
                                           R"("songs":[{"id":"1","name":"A"},{"id":"3","name":"C"},{"name":"no id"}]},)"
                                           R"("result":{"songs":[{"id":"4","name":"D"}]}})");
        QList<QJsonObject> cards;
        for (const auto& r : NetEaseOpenApiRecords::gather(reply, {u"data.records"_qs, u"data.songs"_qs, u"result.songs"_qs}))
            if (const auto c = NetEaseOpenApiRecords::songCard(r)) cards << *c;
        const auto kept = NetEaseOpenApiRecords::deduplicate(cards, 3);
        QStringList ids;
        for (const auto& c : kept) ids << c.value(u"id").toString();
        QCOMPARE(ids, (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
    }

    void albumArtistNames() {
        const auto album = NetEaseOpenApiRecords::albumCard(
            recordsObjectOf(R"({"id":"a","name":"Al","artist":{"name":"A"},"artists":[{"name":"A"},{"name":"B"},{}]})"));
        QVERIFY(album);
        QCOMPARE(album->value(u"subtitle").toString(), u"A/B"_qs);
    }

    void canonicalStringLeavesBlanksOut() {
        QCOMPARE(NetEaseOpenApiCrypto::canonicalString({{u"b"_qs, u"2"_qs}, {u"a"_qs, u"1"_qs}, {u"c"_qs, u" "_qs}}),
                 u"a=1&b=2"_qs);
    }

    void keyFilesParse_data() {
        QTest::addColumn<QByteArray>("pem");
        QTest::newRow("PKCS#8") << NetEaseTestKey::shared().pkcs8Pem();
        QTest::newRow("PKCS#1, Windows line ends") << NetEaseTestKey::shared().pkcs1Pem();
    }
    void keyFilesParse() {
        QFETCH(QByteArray, pem);
        const auto key = NetEaseOpenApiCrypto::parsePrivateKeyPem(pem);
        QVERIFY2(key.ok(), qPrintable(key.ok() ? QString() : QString::number(int(key.kind()))));
        const auto sign = NetEaseOpenApiCrypto::signSha256(u"a=1&b=2"_qs, *key);
        QVERIFY(sign.ok());
        QVERIFY(NetEaseTestKey::shared().verify(u"a=1&b=2"_qs, *sign));
    }

    void brokenKeyFiles_data() {
        QTest::addColumn<QByteArray>("der");
        QTest::addColumn<QString>("error");
        QTest::newRow("length 0x85") << QByteArray::fromHex("3085") << "Unsupported DER length";
        QTest::newRow("length 0x80") << QByteArray::fromHex("3080") << "Unsupported DER length";
        QTest::newRow("wrong tag") << QByteArray::fromHex("0201") << "Unexpected DER tag: expected 0x30, got 0x2";
        QTest::newRow("past the end") << QByteArray::fromHex("3005020100") << "Invalid DER length";
        QTest::newRow("ends early") << QByteArray::fromHex("3003020100") << "Unexpected DER EOF";
    }
    void brokenKeyFiles() {
        QFETCH(QByteArray, der);
        QFETCH(QString, error);
        const QByteArray pem = "-----BEGIN RSA PRIVATE KEY-----\n" + der.toBase64() + "\n-----END RSA PRIVATE KEY-----\n";
        // The reason goes to the log; the caller learns the key file is no usable setting.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(u"[NetEaseOpenApiCrypto] "_qs + error));
        const auto key = NetEaseOpenApiCrypto::parsePrivateKeyPem(pem);
        QVERIFY(!key.ok());
        QCOMPARE(key.kind(), OutcomeKind::NotConfigured);
    }
};

QTEST_GUILESS_MAIN(TestNetEaseOpenApiRecords)
#include "tst_netease_open_api_records.moc"
