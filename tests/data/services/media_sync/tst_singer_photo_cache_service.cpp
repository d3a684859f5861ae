/*
 * Drives SingerPhotoCacheService with a lambda in place of the photo request and a FakeClock in
 * place of real time. The lambda logs the requested artist names before it answers, so the tests
 * judge caching, de-duplication and the wait after a failure by whether a further request appears
 * in the log. init() resets the log and the canned reply before each test function or data row.
 */
#include "data/services/media_sync/singer_photo_cache_service.h"
#include "fake_clock.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QTest>

using Service = SingerPhotoCacheService;

class TestSingerPhotoCacheService : public QObject {
    Q_OBJECT
    FakeClock m_clock;
    QList<QStringList> m_requests;  // artist names per request
    Service::PhotoReply m_reply;
    bool m_throw = false;

    Service makeService() {
        // The lambda reads m_reply and m_throw when a request runs, so a test may set them after
        // the service is made.
        return Service(
            [this](QJsonArray entries) -> QCoro::Task<std::optional<Service::PhotoReply>> {
                QStringList names;
                for (const auto& e : entries) names << e.toObject().value("artistName").toString();
                m_requests << names;
                // The names are already logged here, so failed requests count in m_requests too.
                if (m_throw) co_return std::nullopt;  // the request itself failed
                co_return m_reply;
            },
            m_clock);
    }
    static Service::PhotoItem item(const QString& name, const QString& content) { return {name, content}; }

private slots:
    void init() {
        m_requests.clear();
        m_reply = {};
        m_throw = false;
    }

    void decodesDataUrlsAndRecordsMissingNames() {
        auto service = makeService();
        m_reply = {1, {}, {item(" Adele ", "data:image/png;base64," + QString::fromLatin1(QByteArray("png!").toBase64())),
                           item("Bad", "@@not base64@@")}};
        // Five entries give three requested names: "NoPath" has a blank path, and "Adele " equals
        // the first entry once trimmed.
        const bool decoded = QCoro::waitFor(service.preload(
            {{"Adele", "/p/a.jpg"}, {"Bad", "/p/b.jpg"}, {"Missing", "/p/m.jpg"}, {"NoPath", " "}, {"Adele ", "/p/a.jpg"}}));
        QVERIFY(decoded);
        QCOMPARE(m_requests, (QList<QStringList>{{"Adele", "Bad", "Missing"}}));
        QCOMPARE(service.get(" Adele"), QByteArray("png!"));
        QVERIFY(!service.get("Bad"));
        QVERIFY(!service.get("NoPath"));
        // Cached names are never asked for again; failed ones wait 30 s.
        QVERIFY(!QCoro::waitFor(service.preload({{"Adele", "/p/a.jpg"}, {"Bad", "/p/b.jpg"}, {"Missing", "/p/m.jpg"}})));
        QCOMPARE(m_requests.size(), 1);
        // One millisecond before the window ends "Missing" is still held back; the next advance(1)
        // reaches the window exactly, and that is enough for a new request.
        m_clock.advance(Service::kFailureWindowMs - 1);
        QVERIFY(!QCoro::waitFor(service.preload({{"Missing", "/p/m.jpg"}})));
        QCOMPARE(m_requests.size(), 1);
        m_clock.advance(1);
        QVERIFY(!QCoro::waitFor(service.preload({{"Missing", "/p/m.jpg"}, {"Adele", "/p/a.jpg"}})));
        // The request went out, yet preload() gave false, because the reply still holds no item
        // for "Missing".
        QCOMPARE(m_requests.last(), QStringList{"Missing"});
    }

    void failedRequestMarksEveryName_data() {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<int>("code");
        QTest::newRow("request throws") << true << 1;
        QTest::newRow("code not 1") << false << -1;
        QTest::newRow("no items") << false << 1;
    }
    void failedRequestMarksEveryName() {
        QFETCH(bool, throws);
        QFETCH(int, code);
        auto service = makeService();
        m_throw = throws;
        m_reply = {code, {}, {}};
        QVERIFY(!QCoro::waitFor(service.preload({{"A", "/a"}, {"B", "/b"}})));
        // The clock has not moved since the failure, so both names are still waiting and the log
        // stays at one request.
        QVERIFY(!QCoro::waitFor(service.preload({{"A", "/a"}, {"B", "/b"}})));
        QCOMPARE(m_requests.size(), 1);
    }

    void overlappingPreloadsSkipNamesInFlight() {
        // The content is bare base64 without a "data:" prefix, which the service must decode as
        // well.
        Service::PhotoReply reply{1, {}, {item("A", QString::fromLatin1(QByteArray("a").toBase64()))}};
        QList<QStringList> requests;
        // The lambda holds these locals by reference, so they are declared before the service and
        // outlive it.
        bool release = false;
        Service service(
            [&](QJsonArray entries) -> QCoro::Task<std::optional<Service::PhotoReply>> {
                QStringList names;
                for (const auto& e : entries) names << e.toObject().value("artistName").toString();
                requests << names;
                while (!release) co_await m_clock.sleep(100);
                co_return reply;
            },
            m_clock);
        auto first = service.preload({{"A", "/a"}});
        // The first preload is suspended in the sleep, so "A" is in flight; this call has nothing
        // to ask for and returns false without waiting.
        QVERIFY(!QCoro::waitFor(service.preload({{"A", "/a"}})));
        QCOMPARE(requests.size(), 1);
        // Must be set before the clock advances: otherwise the loop wakes, sees false and sleeps
        // again, and the wait below has nothing to end it.
        release = true;
        m_clock.advance(100);
        QVERIFY(QCoro::waitFor(std::move(first)));
        QCOMPARE(service.get("A"), QByteArray("a"));
    }
};

QTEST_GUILESS_MAIN(TestSingerPhotoCacheService)
#include "tst_singer_photo_cache_service.moc"
