/*
 * Checks which URLs count as public web addresses, one table row per URL. Each row is tried twice
 * against PlatformAddressPolicy::isPublicWebUrl, once with its default schemes and once with
 * HttpsOnly, so it carries two expected answers. The refused rows cover local names, private or
 * reserved IP ranges, IPv4 addresses wrapped in IPv6 ones, login data in the URL, and URLs without
 * a web scheme or a host.
 */
#include "domain/streaming/platform_address_policy.h"
#include <QTest>

class TestPlatformAddressPolicy : public QObject {
    Q_OBJECT
private slots:
    void publicWebOnly_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("anyScheme");
        QTest::addColumn<bool>("httpsOnly");
        QTest::newRow("https public") << "https://p1.music.example.com/a.jpg" << true << true;
        // The one row whose two answers differ: plain http passes by default and fails under
        // HttpsOnly.
        QTest::newRow("http public") << "http://p1.music.example.com/a.jpg" << true << false;
        QTest::newRow("public address") << "https://8.8.4.4/a.jpg" << true << true;
        QTest::newRow("loopback") << "http://127.0.0.158:9999/a.jpg" << false << false;
        QTest::newRow("localhost") << "https://localhost/a.jpg" << false << false;
        QTest::newRow("name under localhost") << "https://x.localhost/a.jpg" << false << false;
        QTest::newRow("mdns name") << "https://player.local/a.jpg" << false << false;
        QTest::newRow("10.x") << "https://10.1.2.3/a.jpg" << false << false;
        QTest::newRow("172.16.x") << "https://172.16.0.9/a.jpg" << false << false;
        QTest::newRow("172.32.x is public") << "https://172.32.0.9/a.jpg" << true << true;
        QTest::newRow("192.168.x") << "https://192.168.1.20/a.jpg" << false << false;
        QTest::newRow("link-local") << "https://169.254.10.1/a.jpg" << false << false;
        QTest::newRow("unspecified") << "https://0.0.0.0/a.jpg" << false << false;
        QTest::newRow("[::1]") << "https://[::1]:8443/a.jpg" << false << false;
        QTest::newRow("v4-mapped loopback") << "https://[::ffff:127.0.0.1]/a.jpg" << false << false;
        QTest::newRow("v4-compatible loopback") << "https://[::127.0.0.1]/a.jpg" << false << false;
        // The last 32 bits hold the IPv4 address: 7f00:1 is 7f.00.00.01, or 127.0.0.1.
        QTest::newRow("NAT64 of loopback") << "https://[64:ff9b::7f00:1]/a.jpg" << false << false;
        // 6to4 puts the IPv4 address right after 2002: c0a8:101 is c0.a8.01.01, or 192.168.1.1.
        QTest::newRow("6to4 of a private address") << "https://[2002:c0a8:101::1]/a.jpg" << false << false;
        QTest::newRow("public ipv6") << "https://[2606:4700::1111]/a.jpg" << true << true;
        QTest::newRow("localhost.localdomain") << "https://localhost.localdomain/a.jpg" << false << false;
        QTest::newRow("ip6-localhost") << "https://ip6-localhost/a.jpg" << false << false;
        QTest::newRow("documentation range") << "https://203.0.113.7/a.jpg" << false << false;
        QTest::newRow("ipv6 unique local") << "https://[fd00::1]/a.jpg" << false << false;
        QTest::newRow("ipv6 link-local") << "https://[fe80::1]/a.jpg" << false << false;
        // Login data is enough for a refusal: the scheme is https and the host is an ordinary
        // name.
        QTest::newRow("user info") << "https://user:pw@music.example.com/" << false << false;
        QTest::newRow("user name only") << "https://user@music.example.com/" << false << false;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
        QTest::newRow("relative") << "/a.jpg" << false << false;
        QTest::newRow("no host") << "https:///a.jpg" << false << false;
    }
    void publicWebOnly() {
        QFETCH(QString, url);
        QFETCH(bool, anyScheme);
        QFETCH(bool, httpsOnly);
        using P = PlatformAddressPolicy;
        QCOMPARE(P::isPublicWebUrl(QUrl(url)), anyScheme);
        QCOMPARE(P::isPublicWebUrl(QUrl(url), P::Schemes::HttpsOnly), httpsOnly);
    }
};

QTEST_GUILESS_MAIN(TestPlatformAddressPolicy)
#include "tst_platform_address_policy.moc"
