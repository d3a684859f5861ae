#include "data/services/search/streaming_search_checks.h"
#include "fake_clock.h"
#include "fake_search_services.h"
#include "features/netease_music/application/netease_music_search.h"
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

// NetEase Cloud Music's search lanes: a request signs the player in first.
class TestNeteaseMusicSearch : public QObject {
    Q_OBJECT
private slots:
    void loginShapes_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("code 200 without token") << R"({"code":"200"})" << false;
        QTest::newRow("token in data only") << R"({"data":{"accessToken":"x"}})" << true;
        QTest::newRow("token, code 0") << R"({"code":0,"access_token":"x"})" << false;
        QTest::newRow("token, code 200") << R"({"code":200,"access_token":"x"})" << true;
        QTest::newRow("token, is_login text false") << R"({"accessToken":"x","is_login":"no"})" << false;
        QTest::newRow("token, data isLogin 1") << R"({"data":{"access_token":"x","isLogin":1}})" << true;
        QTest::newRow("token, data isLogin false") << R"({"data":{"access_token":"x","isLogin":false}})" << false;
        QTest::newRow("no reply") << "" << false;
    }
    void loginShapes() {
        QFETCH(QString, reply);
        QFETCH(bool, loggedIn);
        FakeClock clock;
        FakeSearch::NetEase client;
        StreamingSearchChecks checks(clock);
        NeteaseMusicSearch search(client, checks);
        if (!reply.isEmpty()) client.loginReply = json(reply.toUtf8());
        client.cards = {json(R"({"id":"7","title":"Song","songId":"70"})")};
        const auto page = QCoro::waitFor(search.songsPage("blue", 20, 0));
        QCOMPARE(page.ok(), loggedIn);
        QCOMPARE(client.searches, loggedIn ? 1 : 0);
        if (loggedIn) {
            QCOMPARE(page->first().musicId, std::optional<QString>("70"));
            QCOMPARE(page->first().path, QString("7"));
        } else {
            QCOMPARE(page.error(), QString("NetEase Music login is unavailable"));
        }
    }
};

QTEST_GUILESS_MAIN(TestNeteaseMusicSearch)
#include "tst_netease_music_search.moc"
