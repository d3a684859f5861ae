#include "core/log/log_redactor.h"
#include "thread_cpu_time.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>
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

    // Lines as the app and its peers really write them; each must lose its
    // secret and keep everything else.
    void masksRealisticLines_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder query key") << "[ApiService] GET /server/login/folder?folder_user=bob&folder_pwd=s3cr&x=1"
                                          << "[ApiService] GET /server/login/folder?folder_user=bob&folder_pwd=***&x=1";
        QTest::newRow("pwd") << "[Smb] mount pwd=hunter2 ok" << "[Smb] mount pwd=*** ok";
        QTest::newRow("pass colon") << "[Ftp] user: bob pass: hunter2" << "[Ftp] user: bob pass=***";
        QTest::newRow("psk") << "[BleSetup] psk=abcd1234;ssid=Home" << "[BleSetup] psk=***;ssid=Home";
        QTest::newRow("wifiPwd json") << R"([BleSetup] send {"ssid":"Home","wifiPwd":"p a ss"})"
                                      << R"([BleSetup] send {"ssid":"Home","wifiPwd":"***"})";
        QTest::newRow("wifi qr") << "[Scanner] WIFI:T:WPA;S:Home;P:my\\;pass;H:false;;"
                                 << "[Scanner] WIFI:T:WPA;S:Home;P:***;H:false;;";
        QTest::newRow("chinese password") << "[BleSetup] 密码: abc123" << "[BleSetup] 密码=***";
        QTest::newRow("chinese fullwidth colon") << "[BleSetup] 用户密码：abc123，完成" << "[BleSetup] 用户密码=***";
        QTest::newRow("python dict") << "[Qq] {'password': 'hunter2', 'user': 'kim'}"
                                     << "[Qq] {'password':'***', 'user': 'kim'}";
        QTest::newRow("userPassword") << "userPassword=hunter2&u=1" << "userPassword=***&u=1";
        QTest::newRow("folderPwd quoted") << R"("folderPwd" : "x y")" << R"("folderPwd":"***")";
        QTest::newRow("quoted value with blank") << R"(password="a b" next)" << "password=*** next";
        QTest::newRow("escaped json in text") << "body \"{\\\"password\\\":\\\"x y\\\",\\\"n\\\":1}\""
                                              << "body \"{\\\"password=***,\\\"n\\\":1}\"";
        QTest::newRow("authorization token") << "Authorization: Token abc123, x" << "Authorization: Token ***, x";
        QTest::newRow("authorization digest") << "Authorization: Digest username=\"u\", response=\"9f\"\nnext"
                                              << "Authorization: Digest ***\nnext";
        QTest::newRow("bare authorization") << "authorization: abc123" << "Authorization: ***";
        QTest::newRow("sessionid") << "Set sessionid=abc; JSESSIONID=def" << "Set sessionid=***; JSESSIONID=***";
        QTest::newRow("bare jwt") << "[Apple] got eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl ok"
                                  << "[Apple] got *** ok";
        QTest::newRow("jwt without signature") << "eyJhbGciOiJub25lIn0.eyJzdWIiOiIxIn0." << "***";
        QTest::newRow("serialNumber colon") << "serialNumber: X123 ok" << "serialNumber=*** ok";
        QTest::newRow("S/N") << "[Device] S/N: X123 ok" << "[Device] S/N=*** ok";
        QTest::newRow("chinese serial") << "[Device] 序列号：X123 ok" << "[Device] 序列号=*** ok";
        QTest::newRow("mac without separators") << "[Mdns] player aabbcc010203 found" << "[Mdns] player ************ found";
        QTest::newRow("uuid tail is not a mac") << "id 550e8400-e29b-41d4-a716-446655440000"
                                                << "id 550e8400-e29b-41d4-a716-446655440000";
        QTest::newRow("table of other serial") << "从表 music_data_SN_2023_01 获取到" << "从表 music_data_*** 获取到";
        QTest::newRow("url password with at") << "GET ftp://bob:p@ss@host/x" << "GET ftp://***@host/x";
        QTest::newRow("url password with slash") << "GET smb://bob:pa/ss@host/x" << "GET smb://***@host/x";
        QTest::newRow("url empty user") << "GET http://:pw@host/x" << "GET http://***@host/x";
        QTest::newRow("url without credentials") << "GET http://host:5000/x?a=b" << "GET http://host:5000/x?a=b";
        QTest::newRow("remote input content") << R"([RemoteInput] send {"content":"hunter2"})"
                                              << R"([RemoteInput] send {"content":"***"})";
        QTest::newRow("keyboard_input frame") << R"([WebSocket] send {"type":"keyboard_input","data":{"content":"pw 1"}})"
                                              << R"([WebSocket] send {"type":"keyboard_input","data":{"content":"***"}})";
        QTest::newRow("secret_key") << "secret_key=abc" << "secret_key=***";
        QTest::newRow("tokenCount kept") << "tokenCount=3 keyword=jazz author=Ann" << "tokenCount=3 keyword=jazz author=Ann";
        QTest::newRow("QMap with a password") << R"([Login] params QMap(("password", "hunter2")("user", "bob")))"
                                              << R"([Login] params QMap(("password", "***")("user", "bob")))";
        QTest::newRow("QVariantMap with a password") << R"(QMap(("password", QVariant(QString, "hunter 2"))("n", QVariant(int, 1))))"
                                                     << R"(QMap(("password", "***")("n", QVariant(int, 1))))";
        QTest::newRow("form body") << "[Qq] body username=bob&password=hunter2&grant_type=password"
                                   << "[Qq] body username=bob&password=***&grant_type=password";
        QTest::newRow("percent-encoded form body") << "[Qq] body=username%3Dbob%26password%3Dhunter2%26grant_type%3Dpassword"
                                                   << "[Qq] body=username%3Dbob%26password%3D***%26grant_type%3Dpassword";
        QTest::newRow("authorization with equals") << "[Tidal] header Authorization=Bearer abc.def, x"
                                                   << "[Tidal] header Authorization=Bearer ***, x";
        QTest::newRow("oauth code") << "[Spotify] callback vsnhome://auth?code=AQBx7f3kz9Lw2&state=xyz"
                                    << "[Spotify] callback vsnhome://auth?code=***&state=xyz";
        QTest::newRow("status code kept") << "[ApiService] reply code=200 errcode=E_TIMEOUT" << "[ApiService] reply code=200 errcode=E_TIMEOUT";
        QTest::newRow("session key sk") << "[LastFm] session sk=d580d57f32848f5dcf574d1ce18d78b2 ok" << "[LastFm] session sk=*** ok";
        QTest::newRow("OSS signed url") << "GET https://b.oss.example.com/a.jpg?OSSAccessKeyId=LTAI5t&Expires=1700000000&Signature=vG%2Bx%3D"
                                        << "GET https://b.oss.example.com/a.jpg?OSSAccessKeyId=***&Expires=1700000000&Signature=***";
        QTest::newRow("S3 signed url") << "GET /o?X-Amz-Credential=AKIA%2F20240101&X-Amz-Date=20240101T000000Z&X-Amz-Signature=abcdef0123"
                                       << "GET /o?X-Amz-Credential=***&X-Amz-Date=20240101T000000Z&X-Amz-Signature=***";
        QTest::newRow("credentials without a scheme") << "[Smb] mount //bob:hunter2@192.168.1.9/share"
                                                      << "[Smb] mount //***@192.168.1.9/share";
        QTest::newRow("path with double slash kept") << "[Smb] open //nas/share/a:b" << "[Smb] open //nas/share/a:b";
        QTest::newRow("bare password") << "[Ftp] login bob password hunter2" << "[Ftp] login bob password=***";
        QTest::newRow("DAC session id element") << "[DacNetRemote] body=<fsapiResponse><status>FS_OK</status><sessionId>1837462910</sessionId></fsapiResponse>"
                                                << "[DacNetRemote] body=<fsapiResponse><status>FS_OK</status><sessionId>***</sessionId></fsapiResponse>";
        QTest::newRow("DAC session id query") << "[DacNetRemote] GET /fsapi/GET_NOTIFIES?pin=8590&sid=1837462910"
                                              << "[DacNetRemote] GET /fsapi/GET_NOTIFIES?pin=***&sid=***";
        QTest::newRow("wpaKey node") << "[BleSetup] set netRemote.sys.net.wlan.wpaKey=hunter2 ok"
                                     << "[BleSetup] set netRemote.sys.net.wlan.wpaKey=*** ok";
        QTest::newRow("wpaKey json") << R"([BleSetup] {"ssid":"Home","wpaKey":"p w"})" << R"([BleSetup] {"ssid":"Home","wpaKey":"***"})";
    }
    void masksRealisticLines() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(LogRedactor::redactSensitiveLogText(input), expected);
    }

    // Long runs of key characters once took seconds; each must now be cheap.
    void staysLinearOnLongRuns_data() {
        QTest::addColumn<QString>("unit");
        QTest::newRow("a_") << "a_";
        QTest::newRow("key chars then secret") << "a-secret";
        QTest::newRow("unclosed quotes") << "password=\"a ";
        QTest::newRow("jwt-like") << "eyJ.";
        QTest::newRow("wifi") << "WIFI:P:";
        QTest::newRow("url") << "://a:";
        QTest::newRow("url credentials without a scheme") << "//a:@";
        QTest::newRow("colons after one scheme") << "a:";
    }
    void staysLinearOnLongRuns() {
        QFETCH(QString, unit);
        const QString small = unit.repeated(4096 / unit.size());
        const QString large = unit.repeated(65536 / unit.size());
        // The fastest of a few runs, in this thread's CPU time: on a loaded
        // machine the wall clock counts the time other processes ran.
        const auto fastest = [](const QString& text) {
            qint64 best = std::numeric_limits<qint64>::max();
            for (int i = 0; i < 5; ++i) {
                const qint64 start = threadCpuNanoseconds();
                LogRedactor::redactSensitiveLogText(text);
                best = qMin(best, threadCpuNanoseconds() - start);
            }
            return best;
        };
        const qint64 smallNs = qMax<qint64>(fastest(small), 200'000);
        const qint64 largeNs = fastest(large);
        // 16 times the text: linear work stays far below 16 squared. Only a
        // slow large run counts (the quadratic redactor took seconds on
        // 64 KiB, the linear one a few ms).
        QVERIFY2(largeNs < smallNs * 64 || largeNs < 250'000'000, qPrintable(QString::number(largeNs / 1000) + " us"));
    }

    // A device name of hundreds of KiB reaches the log through callers that
    // redact directly: the redactor reads one entry's worth and no more.
    void capsLongTextBeforeReadingIt() {
        const QString line = QStringLiteral("[Session] returnConnectInfo name=https://") +
                             QStringLiteral("a:").repeated(120 * 1024) + QStringLiteral(" password=hunter2");
        const qint64 start = threadCpuNanoseconds();
        const QString out = LogRedactor::redactSensitiveLogText(line);
        const qint64 cpuMs = (threadCpuNanoseconds() - start) / 1'000'000;
        QVERIFY2(cpuMs < 2000, qPrintable(QString::number(cpuMs) + " ms of CPU"));
        QVERIFY(out.size() <= LogRedactor::kMaxInputChars + 32);
        QVERIFY(out.startsWith(QStringLiteral("[Session] returnConnectInfo name=https://a:a:")));
        QVERIFY(out.endsWith(QStringLiteral("(truncated)")));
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
