#include "data/services/search/streaming_search_checks.h"
#include "fake_clock.h"
#include "fake_search_services.h"
#include "features/netease_music/application/netease_music_search.h"
#include "features/netease_music/presentation/netease_search_page_controller.h"
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

// NetEase Cloud Music's search lanes: a request signs the player in first.
class TestNeteaseMusicSearch : public QObject {
    Q_OBJECT
private slots:
    // The search page's merge of a next page: repeats by id (songs) or by
    // id, else title and subtitle ignoring case and blanks (the others); rows
    // without a key always stay.
    void searchPageMergeDropsRepeats_data() {
        QTest::addColumn<bool>("songs");
        QTest::addColumn<QVariantList>("incoming");
        QTest::addColumn<int>("size");
        const auto row = [](const QString& id, const QString& title, const QString& subtitle) {
            return QVariant(QVariantMap{{u"id"_qs, id}, {u"title"_qs, title}, {u"subtitle"_qs, subtitle}});
        };
        QTest::newRow("song repeat by id") << true << QVariantList{row(u"1"_qs, u"x"_qs, u""_qs), row(u"3"_qs, u"y"_qs, u""_qs)} << 3;
        QTest::newRow("songs without id stay") << true << QVariantList{row(u""_qs, u"a"_qs, u""_qs), row(u""_qs, u"a"_qs, u""_qs)} << 4;
        QTest::newRow("text by title and subtitle") << false
                                                    << QVariantList{row(u""_qs, u" ALBUM "_qs, u"By X"_qs), row(u"9"_qs, u"n"_qs, u""_qs)}
                                                    << 3;
        QTest::newRow("repeat inside the page") << false << QVariantList{row(u"9"_qs, u"n"_qs, u""_qs), row(u"9"_qs, u"m"_qs, u""_qs)} << 3;
    }
    void searchPageMergeDropsRepeats() {
        QFETCH(bool, songs);
        QFETCH(QVariantList, incoming);
        QFETCH(int, size);
        const QVariantList existing{QVariantMap{{u"id"_qs, u"1"_qs}, {u"title"_qs, u"t"_qs}},
                                    QVariantMap{{u"id"_qs, u""_qs}, {u"title"_qs, u"album"_qs}, {u"subtitle"_qs, u" by x"_qs}}};
        QCOMPARE(NetEaseSearchPageRules::mergeUnique(existing, incoming, songs).size(), size);
    }
    void searchPageKeysAndRecent() {
        QCOMPARE(NetEaseSearchPageRules::cacheKey(u" ABC "_qs, NetEaseSearchPageRules::Song), u"abc|1"_qs);
        QStringList recent;
        for (int i = 1; i <= 12; ++i) recent << QString::number(i);
        recent = NetEaseSearchPageRules::withRecent(recent, u"5"_qs);
        QCOMPARE(recent.first(), u"5"_qs);
        QCOMPARE(recent.size(), 12);
        recent = NetEaseSearchPageRules::withRecent(recent, u"new"_qs);
        QCOMPARE(recent.size(), 12);
        QVERIFY(!recent.contains(u"12"_qs));
    }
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
            QCOMPARE(page.kind(), OutcomeKind::NotSignedIn);
        }
    }
};

QTEST_GUILESS_MAIN(TestNeteaseMusicSearch)
#include "tst_netease_music_search.moc"
