#include "core/log/log_redactor.h"
#include "core/log/secret_keys.h"
#include "data/services/device_api/api_service.h"
#include <QTest>
#include <QUrl>

class TestSecretKeys : public QObject {
    Q_OBJECT
private slots:
    // One key set: the log redactor, the JSON masking and the client's URL
    // masking give every key the same verdict.
    void everyMaskingAgrees_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");
        for (const char* key : {"folder_pwd", "folderPwd", "wifiPwd", "secret_key", "client_secret", "psk", "passphrase",
                                "userPassword", "PASSWORD", "access-token", "sessionid", "JSESSIONID", "pkey", "cookie",
                                "userId", "user_id", "encryptedKey", "ciphertext", "encryptedPayload", "appSecret", "accessToken",
                                "pid"})
            QTest::newRow(key) << QString::fromLatin1(key) << true;
        for (const char* key : {"tokenCount", "keyword", "author", "ping", "bypass", "user", "ssid", "title", "rapid"})
            QTest::newRow(key) << QString::fromLatin1(key) << false;
    }
    void everyMaskingAgrees() {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        QCOMPARE(SecretKeys::isSecretKey(key), secret);
        QCOMPARE(LogRedactor::isSensitiveKey(key), secret);
        const QString url = ApiService::urlForLog(QUrl("http://127.0.0.1:5000/x?" + key + "=v4lue&n=1"));
        QCOMPARE(!url.contains(QStringLiteral("v4lue")), secret);
        const QString line = LogRedactor::redactSensitiveLogText(key + "=v4lue&n=1");
        QCOMPARE(!line.contains(QStringLiteral("v4lue")), secret);
    }
};

QTEST_GUILESS_MAIN(TestSecretKeys)
#include "tst_secret_keys.moc"
