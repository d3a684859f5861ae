/*
 * Polls a fake DAC for notifications and checks what a batch, an idle reply, a failure and a
 * cancelled request turn into; the last test gives XML straight to the reader. Qt Test calls
 * init() before each test function and each data row, so every run starts with a new fake and no
 * queued notifies or statuses left over. The tests reach the client through poll(), which supplies
 * a request and a session id the fake accepts unless told otherwise.
 */
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_net_remote_xml.h"
#include "fake_clock.h"
#include "fake_netremote_dac.h"
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QTest>

// The GET_NOTIFIES long poll over a fake DAC on 127.0.0.N:80, and the reading of its replies.
class TestDacNetRemoteNotifies : public QObject {
    Q_OBJECT
    FakeClock m_clock;
    QNetworkAccessManager m_network;
    std::unique_ptr<FakeNetRemoteDac> m_dac;

    // Returns the client's task without waiting for it, so the client passed in must live until
    // the caller has waited. The request is shared, which lets a test keep it and cancel it.
    QCoro::Task<DacNetRemoteClient::Result<QList<DacNetRemoteNotify>>> poll(
        const DacNetRemoteClient& client, std::shared_ptr<DacNetRemoteNotificationRequest> request = nullptr,
        QString sid = "1837462910") {
        if (!request) request = std::make_shared<DacNetRemoteNotificationRequest>();
        return client.getNotifies("/fsapi", m_dac->host(), 80, request, std::nullopt, sid);
    }

private slots:
    void init() {
        m_dac = std::make_unique<FakeNetRemoteDac>();
        QVERIFY(m_dac->start());
    }

    void readsABatchWithThePinAndSessionOnTheFirstEndpoint() {
        DacNetRemoteClient client(m_network, m_clock);
        m_dac->queueNotifies({{"netRemote.sys.mode", "<u32>3</u32>"},
                              {"netRemote.platform.tunnel.app", "<u8>101</u8><u8>1</u8>"}});
        const auto batch = QCoro::waitFor(poll(client));
        QVERIFY2(batch.ok(), qPrintable(batch.ok() ? QString() : batch.error().message));
        QCOMPARE(batch->size(), 2);
        // The node was queued as "netRemote.sys.mode"; names come back in lower case, so callers
        // must compare them that way.
        QCOMPARE(batch->at(0).node, QString("netremote.sys.mode"));
        QCOMPARE(batch->at(0).value, QVariant(qint64(3)));
        // One value element gives a plain number, as above, while several give a list in reply
        // order.
        QCOMPARE(batch->at(1).value, QVariant(QVariantList{qint64(101), qint64(1)}));
        // value(0) gives an empty request if none was recorded, so the comparison below fails
        // instead of the test crashing.
        const auto request = m_dac->http().requests("/fsapi/GET_NOTIFIES").value(0);
        QCOMPARE(request.query.toString(QUrl::FullyEncoded), QString("pin=8590&sid=1837462910"));
        // Nothing to report: an empty batch, not a failure.
        const auto idle = QCoro::waitFor(poll(client));
        QVERIFY(idle.ok());
        QVERIFY(idle->isEmpty());
    }

    void failsWithTheStatusItMet_data() {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("sid");
        QTest::addColumn<int>("expectedHttp");
        // The 200 only means that no status is queued; the 404 is the fake's own answer to a
        // session id it does not know.
        QTest::newRow("unknown session") << 200 << "stale" << 404;
        QTest::newRow("server error") << 500 << "1837462910" << 500;
    }
    void failsWithTheStatusItMet() {
        QFETCH(int, httpStatus);
        QFETCH(QString, sid);
        QFETCH(int, expectedHttp);
        DacNetRemoteClient client(m_network, m_clock);
        if (httpStatus != 200) m_dac->queueNotifyStatus(httpStatus);
        const auto result = QCoro::waitFor(poll(client, nullptr, sid));
        QVERIFY(!result.ok());
        QCOMPARE(result.error().httpStatus, expectedHttp);
    }

    void aCancelledRequestEndsAtOnce() {
        DacNetRemoteClient client(m_network, m_clock);
        auto request = std::make_shared<DacNetRemoteNotificationRequest>();
        // Cancelled before the poll starts, so the call must notice it at the outset and not wait
        // for a reply.
        request->cancel();
        const auto result = QCoro::waitFor(poll(client, request));
        QVERIFY(!result.ok());
        QCOMPARE(result.error().message, DacNetRemoteClient::kNotifyCancelledMessage);
        // The request is still cancelled, yet the blank session id is what gets reported:
        // arguments are checked before cancellation.
        const auto missing = QCoro::waitFor(client.getNotifies("/fsapi", m_dac->host(), 80, request, std::nullopt, " "));
        QCOMPARE(missing.error().message, QString("Missing DAC NetRemote sessionId"));
    }

    void readsNotifyEntriesInOrder() {
        // Three entries go in and two come out. The first has its node name trimmed and put in
        // lower case, the second has no node and is dropped, and the third has no value but is
        // kept with an invalid QVariant.
        const auto entries = DacNetRemoteXml::notifies(
            "<fsapiResponse><status>FS_OK</status>"
            "<notify node=\" NetRemote.Play.Status \">\n<value><u8>2</u8></value>\n</notify>"
            "<notify><value><u8>9</u8></value></notify>"
            "<notify node=\"netremote.play.info.name\"></notify></fsapiResponse>");
        QVERIFY(entries.ok());
        QCOMPARE(entries->size(), 2);
        QCOMPARE(entries->at(0).node, QString("netremote.play.status"));
        QCOMPARE(entries->at(0).value, QVariant(qint64(2)));
        QVERIFY(!entries->at(1).value.isValid());
        // The value 1 is readable, but the document breaks off after it. The whole reply fails, so
        // a cut batch is never taken for a complete one.
        QVERIFY(!DacNetRemoteXml::notifies("<fsapiResponse><notify node=\"a\"><value><u8>1</value>").ok());
    }
};

QTEST_MAIN(TestDacNetRemoteNotifies)
#include "tst_dac_net_remote_notifies.moc"
