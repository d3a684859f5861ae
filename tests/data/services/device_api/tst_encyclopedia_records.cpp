#include "data/services/device_api/encyclopedia_records.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QtTest>

class TstEncyclopediaRecords : public QObject {
    Q_OBJECT
private slots:
    // code -1: none given.
    void article_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("hasContent");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("done");
        QTest::newRow("stored article") << QByteArray(R"({"code":0,"hasData":true,"content":"  Text \n"})") << true << "Text" << 0 << "" << false;
        QTest::newRow("flag as text") << QByteArray(R"({"hasData":"TRUE","content":"Text"})") << true << "Text" << -1 << "" << false;
        QTest::newRow("blank content says nothing") << QByteArray(R"({"hasData":1,"content":"  "})") << false << "" << -1 << "" << false;
        QTest::newRow("content without the flag") << QByteArray(R"({"hasData":false,"content":"Text"})") << false << "Text" << -1 << "" << false;
        QTest::newRow("not found, code as text") << QByteArray(R"({"code":" 404 ","msg":"none yet"})") << false << "" << 404 << "none yet" << false;
        QTest::newRow("message before msg") << QByteArray(R"({"code":1,"message":"quota","msg":"other"})") << false << "" << 1 << "quota" << false;
        QTest::newRow("done flag") << QByteArray(R"({"done":"1"})") << false << "" << -1 << "" << true;
        QTest::newRow("done event, any case") << QByteArray(R"({"event":" Done "})") << false << "" << -1 << "" << true;
        QTest::newRow("other event") << QByteArray(R"({"event":"delta","done":0})") << false << "" << -1 << "" << false;
    }
    void article() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, hasContent);
        QFETCH(QString, content);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(bool, done);
        const EncyclopediaArticle a = EncyclopediaArticle::fromJson(jsonObject(reply));
        QCOMPARE(a.hasContent(), hasContent);
        QCOMPARE(a.content, content);
        QCOMPARE(a.code.value_or(-1), code);
        QCOMPARE(a.notFound(), code == 404);
        QCOMPARE(a.message, message);
        QCOMPARE(a.done, done);
    }

    void settings_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("autoParse");  // "none" when the reply does not say
        QTest::newRow("no code") << QByteArray(R"({"autoParseEnabled":true})") << true << "true";
        QTest::newRow("code 0 as text, snake case") << QByteArray(R"({"code":"0","auto_parse_enabled":"1"})") << true << "true";
        QTest::newRow("camel case first") << QByteArray(R"({"code":0,"autoParseEnabled":false,"auto_parse_enabled":true})") << true << "false";
        QTest::newRow("null camel case falls back") << QByteArray(R"({"autoParseEnabled":null,"auto_parse_enabled":true})") << true << "true";
        QTest::newRow("not said") << QByteArray(R"({"code":0})") << true << "none";
        QTest::newRow("refused") << QByteArray(R"({"code":1,"autoParseEnabled":true})") << false << "true";
        QTest::newRow("refused as text") << QByteArray(R"({"code":"200"})") << false << "none";
    }
    void settings() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        QFETCH(QString, autoParse);
        const AiEncyclopediaSettings s = AiEncyclopediaSettings::fromJson(jsonObject(reply));
        QCOMPARE(s.accepted, accepted);
        QCOMPARE(s.autoParseEnabled ? (*s.autoParseEnabled ? QStringLiteral("true") : QStringLiteral("false"))
                                    : QStringLiteral("none"),
                 autoParse);
    }
};

QTEST_MAIN(TstEncyclopediaRecords)
#include "tst_encyclopedia_records.moc"
