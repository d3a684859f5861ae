#include "core/log/log_redactor.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestLogRedactor : public QObject {
    Q_OBJECT
private slots:
    void masksLogText_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The documented passes.
        QTest::newRow("token with colon") << "access_token: abc" << "access_token=***";
        QTest::newRow("dashed key keeps rest") << "refresh-token=xyz&a=1" << "refresh-token=***&a=1";
        QTest::newRow("key any case") << "PassWord=hunter2 next" << "PassWord=*** next";
        QTest::newRow("music user token") << "musicUserToken=abc,x" << "musicUserToken=***,x";
        QTest::newRow("bearer any case") << "h Authorization: bearer abc.def" << "h Authorization: Bearer ***";
        QTest::newRow("key envelope") << R"(body {"data":"Zm9v","keyId":"k1"} end)"
                                      << R"(body {"data":"***","keyId":"***"} end)";
        QTest::newRow("serial chinese") << "设备SN码: 123" << "设备SN码=***";
        QTest::newRow("device_sn") << "device_sn=123" << "device_sn=***";
        QTest::newRow("serial blank") << "serial 123" << "serial=***";
        QTest::newRow("serialNumber one word") << "serialNumber=abc" << "serialNumber=***";
        // Gaps the documented passes leave open.
        QTest::newRow("quoted json token") << R"({"access_token":"x","n":1})" << R"({"access_token":"***","n":1})";
        QTest::newRow("quoted json password number") << R"({"password": 1234})" << R"({"password":"***"})";
        QTest::newRow("quoted authorization") << R"({"Authorization":"Bearer a.b"})" << R"({"Authorization":"***"})";
        QTest::newRow("client secret") << "client_secret=s3cr3t&x=1" << "client_secret=***&x=1";
        QTest::newRow("passphrase") << "wifi passphrase: hello there" << "wifi passphrase=*** there";
        QTest::newRow("pin") << "pin=1234" << "pin=***";
        QTest::newRow("ping untouched") << "ping=12ms spin: 3" << "ping=12ms spin: 3";
        QTest::newRow("cookie header") << "Cookie: a=b; sid=c" << "Cookie: ***";
        QTest::newRow("cookie member") << "cookie=abc; path=/" << "cookie=***; path=/";
        QTest::newRow("basic credentials") << "Authorization: Basic dXNlcjpwdw==" << "Authorization: Basic ***";
        QTest::newRow("url credentials") << "GET https://user:pw@host/x" << "GET https://***@host/x";
        QTest::newRow("generic token") << "token=abc tokenCount=3" << "token=*** tokenCount=3";
        QTest::newRow("short sn key") << "(sn: V1234)" << "(sn=***";
        QTest::newRow("quoted sn") << R"({"sn":"V1234"})" << R"({"sn":"***"})";
        QTest::newRow("serial in mac form") << "player AA:BB:CC:01:02:03 found" << "player **:**:**:**:**:** found";
        QTest::newRow("serial in table name") << "music_data_aa_bb_cc_01_02_03" << "music_data_**_**_**_**_**_**";
        QTest::newRow("time is not a serial") << "at 12:30:45.100" << "at 12:30:45.100";
        QTest::newRow("remote input json") << R"([RemoteInput] submit {"requestId":"r1","text":"my wifi pw"})"
                                           << R"([RemoteInput] submit {"requestId":"r1","text":"***"})";
        QTest::newRow("remote input plain") << "[RemoteInput] typed text=hello" << "[RemoteInput] typed text=***";
        QTest::newRow("text elsewhere kept") << "[Search] text=hello" << "[Search] text=hello";
        QTest::newRow("plain text untouched") << "[ApiService] GET /api/status 200" << "[ApiService] GET /api/status 200";
    }
    void masksLogText() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(LogRedactor::redactSensitiveLogText(input), expected);
    }

    void masksJsonMembersAtAnyDepth() {
        const QJsonObject body{{"AccessToken", "abc"}, {"user", "kim"}, {"list", QJsonArray{QJsonObject{{"pkey", "k"}}}}};
        const QJsonObject out = QJsonDocument::fromJson(LogRedactor::redactSensitiveJson(body).toUtf8()).object();
        QCOMPARE(out.value("AccessToken").toString(), QString("***"));
        QCOMPARE(out.value("user").toString(), QString("kim"));
        QCOMPARE(out.value("list").toArray().first().toObject().value("pkey").toString(), QString("***"));
    }
    void decodesJsonCarriedInText() {
        const QJsonObject body{{"payload", R"({"pkey":"secret","a":1})"}};
        const QJsonObject out = QJsonDocument::fromJson(LogRedactor::redactSensitiveJson(body).toUtf8()).object();
        QCOMPARE(out.value("payload").toObject(), (QJsonObject{{"pkey", "***"}, {"a", 1}}));
    }
    void fallsBackOnBrokenJsonText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("harmless") << "{not json" << "{not json";
        QTest::newRow("with marker") << "{access_token oops" << "<sensitive content redacted>";
    }
    void fallsBackOnBrokenJsonText() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(LogRedactor::redactSensitiveJson(QJsonValue(text)), expected);
    }
    void masksFreeTextWithMarkerOnly() {
        QCOMPARE(LogRedactor::redactSensitiveJson(QJsonValue("has developer_token inside")),
                 QString("\"<sensitive content redacted>\""));
        QCOMPARE(LogRedactor::redactSensitiveJson(QJsonValue("a token word")), QString("\"a token word\""));
    }
};

QTEST_GUILESS_MAIN(TestLogRedactor)
#include "tst_log_redactor.moc"
