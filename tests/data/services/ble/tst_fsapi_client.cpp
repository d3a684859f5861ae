/*
 * Tests how FsapiClient pairs requests with replies that arrive in chunks, and what happens when a
 * reply, the write or the whole client fails. Requests start as probes over a scripted send
 * operation, their frame id is read back from byte 1 of the request, and replies built with that
 * id are fed to handleResponse. Time moves only when a test advances the fake clock, and events
 * have to be run in between so that suspended steps catch up. A short check of the log line format
 * closes the class.
 */
#include "api_test_probes.h"
#include "ble_task_probe.h"
#include "data/services/ble/app_logger.h"
#include "data/services/ble/fsapi_client.h"
#include "data/services/ble/fsapi_protocol.h"
#include "fake_clock.h"
#include <QSignalSpy>
#include <QTest>

namespace {
QByteArray clientFrameBytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// A GET reply of `length` value bytes, as one frame.
QByteArray getReply(quint8 id, int length) {
    // Seven header bytes come before the value: the id goes into byte 1 and the length, high byte
    // first, into bytes 5 and 6. A length of 400 is 0x0190, so they hold 01 and 90.
    QByteArray f = clientFrameBytes("00 00 80 01 00");
    f[1] = char(id);
    f.append(char(length >> 8)).append(char(length & 0xFF));
    for (int i = 0; i < length; ++i) f.append(char('a' + i % 26));
    return f;
}

// The client refers to this clock and its send operation captures `this`, so a Client has to stay
// where it was built.
struct Client {
    FakeClock clock;
    FsapiClient client{clock};
    qint64 writeMs = 0;
    bool writeFails = false;
    Client() {
        client.setSendOperation([this](QByteArray) -> QCoro::Task<BleOutcome<BleDone>> {
            // Both switches are read at each send, so a test can set them after construction, as
            // long as it does so before the request.
            if (writeMs > 0) co_await clock.sleep(writeMs);
            if (writeFails) co_return BleOutcome<BleDone>::failure(BleSetupError::platform("link gone"));
            co_return BleOutcome<BleDone>::success({});
        });
    }
    // The result is dereferenced unchecked: only pass nodes the protocol knows.
    QByteArray get(const QString& node) { return *FsapiProtocol::buildGetRequest(node); }
    // The send runs on the fake clock: its queued steps are all there is to let run.
    void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};
}  // namespace

class TestFsapiClient : public QObject {
    Q_OBJECT
private slots:
    void reassemblesTheKeyAroundNotifications() {
        Client c;
        QSignalSpy notes(&c.client, &FsapiClient::notification);
        const QByteArray request = c.get("netRemote.sys.rsa.publicKey");
        auto r = startProbe(c.client.sendRequest(request));
        c.settle();
        // 400 value bytes and 7 header bytes make 407, fed in as 180, 180 and 47.
        const QByteArray whole = getReply(quint8(request[1]), 400);
        QCOMPARE(whole.size(), 407);
        c.client.handleResponse(whole.mid(0, 180));
        // While the public key is being read, a notification between two chunks is recognised,
        // signalled and kept out of the reply; counted in, its 8 bytes would shift the key.
        c.client.handleResponse(clientFrameBytes("00 00 c6 10 11 50 10 02"));
        c.client.handleResponse(whole.mid(180, 180));
        QVERIFY(!r->has_value());
        c.client.handleResponse(whole.mid(360));
        QTRY_VERIFY_WITH_TIMEOUT(r->has_value(), 10'000);
        QVERIFY((*r)->ok());
        QCOMPARE((**r)->value.toString(), QString::fromLatin1(whole.mid(7)));
        QCOMPARE(notes.size(), 1);
        QCOMPARE(*notes.at(0).at(0).value<FsapiReply>().addr, quint32(0x10115010));
    }

    void otherReadsTakeEveryChunkAsTheirs() {
        Client c;
        QSignalSpy notes(&c.client, &FsapiClient::notification);
        const QByteArray request = c.get("netRemote.sys.setup.keyconfirm");
        auto r = startProbe(c.client.sendRequest(request));
        c.settle();
        // The frame has 37 bytes: 20 arrive first, the 8 of the notification take the place of
        // bytes 20 to 27, and the last 9 complete the length. The reply therefore succeeds and no
        // notification is signalled.
        const QByteArray whole = getReply(quint8(request[1]), 30);
        c.client.handleResponse(whole.mid(0, 20));
        c.client.handleResponse(clientFrameBytes("00 00 c6 10 11 50 10 02"));  // appended as the reply's bytes
        c.client.handleResponse(whole.mid(28));
        QTRY_VERIFY_WITH_TIMEOUT(r->has_value(), 10'000);
        QVERIFY((*r)->ok());
        QCOMPARE(notes.size(), 0);
    }

    void overflowingPieceDropsTheReplyWhichTimesOut() {
        LogCapture log;
        Client c;
        const QByteArray request = c.get("netRemote.sys.setup.keyconfirm");
        const int id = quint8(request[1]);
        auto r = startProbe(c.client.sendRequest(request));
        c.settle();
        const QByteArray whole = getReply(quint8(id), 30);
        c.client.handleResponse(whole.mid(0, 20));
        // 17 bytes are still missing, so 30 overshoot the declared length. The collected chunks
        // are dropped, but the request keeps waiting until its time-out.
        c.client.handleResponse(QByteArray(30, 'x'));
        QVERIFY(log.contains("读取响应分段长度超过报文声明长度"));
        // One millisecond short of the 10 s, to pin the limit exactly.
        c.clock.advance(9'999);
        QVERIFY(!r->has_value());
        c.clock.advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(r->has_value(), 10'000);
        QCOMPARE((*r)->error().text(), QString("TimeoutException: 请求超时 frameId=%1 (timeout: 10s)").arg(id));
        QCOMPARE(c.client.pendingCount(), 0);
        // A reply after the time-out finds nobody waiting.
        c.client.handleResponse(clientFrameBytes("00 00 80 01 00 00 01 02").replace(1, 1, QByteArray(1, char(id))));
        QVERIFY(log.contains(QString("未找到对应的请求: frameId=%1").arg(id)));
    }

    void timeOutCountsFromTheEndOfTheWrite() {
        Client c;
        c.writeMs = 5'000;
        const QByteArray request = c.get("netRemote.sys.mode");
        auto r = startProbe(c.client.sendRequest(request));
        // The send has to reach its sleep before the clock moves.
        c.settle();
        c.clock.advance(5'000);
        // Lets the write finish and the 10 s start at 5 s, so the limit is at 15 s; the check
        // below is made at 14 s.
        c.settle();
        c.clock.advance(9'000);  // 14 s after the call, 9 s after the write
        QVERIFY(!r->has_value());
        QByteArray reply = clientFrameBytes("00 00 80 01 00 00 01 02");
        reply[1] = request[1];
        c.client.handleResponse(reply);
        QTRY_VERIFY_WITH_TIMEOUT(r->has_value(), 10'000);
        QCOMPARE((**r)->intValue(), 2);
    }

    void failuresBecomeSendFailed() {
        LogCapture log;
        {
            FakeClock clock;
            FsapiClient bare(clock);
            // No send operation was set on this client, so the request fails at once and needs no
            // clock.
            auto r = startProbe(bare.sendRequest(clientFrameBytes("00 01 00 01 10 10 40 00")));
            QTRY_VERIFY_WITH_TIMEOUT(r->has_value(), 10'000);
            QCOMPARE((*r)->error().message, QString("发送回调未设置"));
        }
        {
            Client c;
            c.writeFails = true;
            auto r = startProbe(c.client.sendRequest(c.get("netRemote.sys.mode")));
            QTRY_VERIFY_WITH_TIMEOUT(r->has_value(), 10'000);
            // The caller gets a general message; the "link gone" of the send operation doesn't
            // appear in it.
            QCOMPARE((*r)->error().text(), QString("FsapiException: 发送请求失败"));
            QCOMPARE(c.client.pendingCount(), 0);
        }
        {
            Client c;
            auto a = startProbe(c.client.sendRequest(c.get("netRemote.sys.mode")));
            auto b = startProbe(c.client.sendRequest(c.get("netRemote.sys.rsa.status")));
            // Both requests must be registered before dispose(), which then ends them with the
            // same message as a failed write.
            QTRY_COMPARE_WITH_TIMEOUT(c.client.pendingCount(), 2, 10'000);
            c.client.dispose();
            QTRY_VERIFY_WITH_TIMEOUT(a->has_value() && b->has_value(), 10'000);
            QCOMPARE((*a)->error().message, QString("发送请求失败"));
            QCOMPARE((*b)->error().message, QString("发送请求失败"));
            QVERIFY(log.contains("清理 2 个待处理请求"));
        }
    }

    void ignoresEmptyValues() {
        LogCapture log;
        Client c;
        c.client.handleResponse({});
        QVERIFY(log.contains("收到空数据，忽略"));
    }

    void formatsLogLines() {
        // The symbol is on by default and the last argument turns it off; milliseconds are padded
        // to three digits, 7 becoming 007.
        QCOMPARE(AppLogger::formatLine(QTime(9, 5, 3, 7), AppLogger::Level::Info, "FsapiService", "提交网络配置"),
                 QString("[09:05:03.007] [INFO] [FsapiService] ✅ 提交网络配置"));
        QCOMPARE(AppLogger::formatLine(QTime(23, 0, 0), AppLogger::Level::Error, "RSA", "Error: x", false),
                 QString("[23:00:00.000] [ERROR] [RSA] Error: x"));
    }
};

QTEST_GUILESS_MAIN(TestFsapiClient)
#include "tst_fsapi_client.moc"
