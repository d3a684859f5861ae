/*
 * Runs DeviceVeLinkRepository against a fake player that serves canned replies for listing
 * storages, browsing a folder and playing a file. Each test sets a route, awaits the call and
 * checks the parsed result, the request that was sent, or the error. Errors come in two sorts:
 * replies of the wrong shape give the Format kind, and refusals by the endpoint carry a code as
 * their message.
 */
#include "api_test_fixture.h"
#include "data/repositories/device_ve_link_repository.h"
#include <QTest>

class TestDeviceVeLinkRepository : public QObject {
    Q_OBJECT
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<DeviceVeLinkRepository> m_repository;

private slots:
    void init() {
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->start());
        // Gets the fixture's storage object by dereferencing it, so start() must have succeeded
        // before this line.
        m_repository = std::make_unique<DeviceVeLinkRepository>(*m_api->storage);
    }
    void cleanup() {
        // Reset before the fixture, whose storage object it was built on.
        m_repository.reset();
        m_api.reset();
    }

    // Three storages come in and two go out: the webdav entry is dropped and the others keep their
    // order, so "p" moves from index 2 to 1. A numeric id becomes text, 7 giving "7".
    void storagesOfShownKindsInTheDevicesOrder() {
        m_api->player.setRoute("GET", "/server/velink/storages", FakeReply::json(R"({"protocolVersion":1,"success":true,
            "storages":[{"id":7,"name":"Disk","kind":"local","available":true},
                        {"id":"w","name":"Dav","kind":"webdav","available":true},
                        {"id":"p","name":"115","kind":"pan115","available":"true"}]})"));
        const auto storages = ApiTestFixture::await(m_repository->storages());
        QVERIFY(storages.ok());
        QCOMPARE(storages->size(), 2);
        QCOMPARE(storages->at(0).id, QStringLiteral("7"));
        QVERIFY(storages->at(0).available);
        QCOMPARE(storages->at(1).kind, QStringLiteral("pan115"));
        // Only a real JSON true makes a storage available. The text "true" reads as false, yet the
        // entry itself is kept.
        QVERIFY(!storages->at(1).available);
    }

    // One malformed entry fails the whole reply instead of being skipped, unlike an entry whose
    // kind simply isn't shown. The name 2 is refused although a numeric id is converted.
    void unreadableRepliesFail_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("storages not a list") << QByteArray(R"({"protocolVersion":1,"success":true,"storages":{}})");
        QTest::newRow("storage not an object") << QByteArray(R"({"protocolVersion":1,"success":true,"storages":[1]})");
        QTest::newRow("name not text")
            << QByteArray(R"({"protocolVersion":1,"success":true,"storages":[{"id":1,"name":2,"kind":"local"}]})");
    }
    void unreadableRepliesFail() {
        QFETCH(QByteArray, body);
        m_api->player.setRoute("GET", "/server/velink/storages", FakeReply::json(body));
        const auto storages = ApiTestFixture::await(m_repository->storages());
        QVERIFY(!storages.ok());
        QCOMPARE(storages.error.kind, ApiError::Kind::Format);
    }

    // The path holds a blank to show that it survives the encoding of the query in both
    // directions.
    void browseSendsItsParametersAndReadsThePage() {
        m_api->player.setRoute("GET", "/server/velink/browse", FakeReply::json(R"({"protocolVersion":1,"success":true,
            "storageId":7,"path":"/a b","page":2,"hasMore":true,
            "items":[{"name":"d","path":"/a b/d","isDirectory":true,"playable":true},{"name":"x.flac","path":"/a b/x.flac","playable":true,"size":10}]})"));
        const auto page = ApiTestFixture::await(m_repository->browse("7", "/a b", 2, true));
        QVERIFY(page.ok());
        QCOMPARE(page->storageId, QStringLiteral("7"));
        QVERIFY(page->hasMore);
        // The reply marks the folder as playable, but the reader clears that flag for directories.
        // Only the file keeps it.
        QVERIFY(!page->items[0].playable);
        QVERIFY(page->items[1].playable);
        const RecordedRequest sent = m_api->player.requests("/server/velink/browse").first();
        QCOMPARE(sent.queryValue("storageId"), QStringLiteral("7"));
        QCOMPARE(sent.queryValue("path"), QStringLiteral("/a b"));
        // The page number and the refresh flag travel as text in the query, hence "2" and "true".
        QCOMPARE(sent.queryValue("page"), QStringLiteral("2"));
        QCOMPARE(sent.queryValue("refresh"), QStringLiteral("true"));
        QCOMPARE(sent.queryValue("ip"), QStringLiteral("127.0.0.1"));
        // Replaces the route for a second call. This reply gives page as the text "2" and has no
        // storageId, and reading it ends in a Format error, not in a page with defaults.
        m_api->player.setRoute("GET", "/server/velink/browse",
                               FakeReply::json(R"({"protocolVersion":1,"success":true,"path":"/","page":"2","items":[]})"));
        QCOMPARE(ApiTestFixture::await(m_repository->browse("7", "/", 2, false)).error.kind, ApiError::Kind::Format);
    }

    // The message has three sources: an errorCode from the player is passed on as it is, HTTP 404
    // becomes VELINK_UPDATE_REQUIRED, and a refused play without an errorCode becomes PLAY_FAILED.
    void endpointCodesPassThrough() {
        m_api->player.setRoute("GET", "/server/velink/browse",
                               FakeReply::json(R"({"protocolVersion":1,"success":false,"errorCode":"TOKEN_EXPIRED"})"));
        QCOMPARE(ApiTestFixture::await(m_repository->browse("p", "/", 1, false)).error.message, QStringLiteral("TOKEN_EXPIRED"));
        m_api->player.setRoute("GET", "/server/velink/storages", FakeReply::withStatus(404));
        QCOMPARE(ApiTestFixture::await(m_repository->storages()).error.message, QStringLiteral("VELINK_UPDATE_REQUIRED"));
        m_api->player.setRoute("POST", "/server/velink/play",
                               FakeReply::json(R"({"protocolVersion":1,"success":false})"));
        QCOMPARE(ApiTestFixture::await(m_repository->play("7", "/a.flac")).error.message, QStringLiteral("PLAY_FAILED"));
        // These are substring checks, so they rely on the body being compact JSON with no blank
        // after the colon. The storage id must be sent as text, "7" in quotes.
        const QByteArray body = m_api->player.requests("/server/velink/play").first().body;
        QVERIFY(body.contains(R"("storageId":"7")"));
        QVERIFY(body.contains(R"("path":"/a.flac")"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceVeLinkRepository)
#include "tst_device_ve_link_repository.moc"
