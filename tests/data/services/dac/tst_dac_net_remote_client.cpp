/*
 * Runs DacNetRemoteClient against fake DACs on local sockets and checks the requests it sends, the
 * values it returns and which error it reports when endpoints fail. The calls are coroutines:
 * run() turns the event loop until one finishes, which also lets the fake DAC answer. Tests that
 * need something to happen in mid-call keep the task, wait for the request to arrive, move the
 * clock or drop the client, and only then wait for the result. The clock and the network manager
 * are members, so they outlive each client and are shared by all tests here.
 */
#include "data/services/dac/dac_net_remote_client.h"
#include "fake_clock.h"
#include "thread_cpu_time.h"
#include "fake_netremote_dac.h"
#include "hostile_dac_replies.h"
#include "hostile_peer.h"
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <memory>
#include <QTest>

// The client over a fake DAC on 127.0.0.N:80.
class TestDacNetRemoteClient : public QObject {
    Q_OBJECT
    FakeClock m_clock;
    // Each client gets this by reference, so it has to live longer than any of them.
    QNetworkAccessManager m_network;

    template <class T>
    T run(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }

private slots:
    void createsSessionWithThePinAndNoQueryInLogs() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        DacNetRemoteClient client(m_network, m_clock, "4711");
        dac.setPin("4711");
        // The host has spaces around it and the path lacks its slash. The session must hold the
        // trimmed host and the path as given, while the request still goes to
        // /fsapi/CREATE_SESSION.
        const auto session = run(client.createSessionEndpoint("fsapi", " " + dac.host() + " ", 80));
        // error() is read only on a failed result: the message expression may be evaluated even
        // when the check passes.
        QVERIFY2(session.ok(), qPrintable(session.ok() ? QString() : session.error().message));
        QCOMPARE(session->sessionId, QStringLiteral("1837462910"));
        QCOMPARE(session->scheme, QStringLiteral("http"));
        QCOMPARE(session->host, dac.host());
        QCOMPARE(session->port, 80);
        QCOMPARE(session->path, QStringLiteral("fsapi"));
        const auto requests = dac.http().requests("/fsapi/CREATE_SESSION");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue("pin"), QStringLiteral("4711"));
    }

    void reportsSessionFailures_data() {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("socketLevel");
        QTest::newRow("refused status") << 200 << QByteArray("<fsapiResponse><status>FS_FAIL</status></fsapiResponse>")
                                        << "DAC CREATE_SESSION failed: CREATE_SESSION status FS_FAIL" << false;
        // A reply without a status element is named "status null" in the message, which tells it
        // apart from a refusal.
        QTest::newRow("no status") << 200 << QByteArray("<html>hello</html>")
                                   << "DAC CREATE_SESSION failed: CREATE_SESSION status null" << false;
        QTest::newRow("no session id") << 200 << QByteArray("<fsapiResponse><status>FS_OK</status></fsapiResponse>")
                                       << "DAC CREATE_SESSION failed: Missing CREATE_SESSION sessionId" << false;
        // An id made only of spaces counts as missing. The error is about the id, so the status
        // was read although the fsapiResponse element around it is absent.
        QTest::newRow("empty session id") << 200 << QByteArray("<status>FS_OK</status><sessionId> </sessionId>")
                                          << "DAC CREATE_SESSION failed: Missing CREATE_SESSION sessionId" << false;
        QTest::newRow("HTTP 403") << 403 << QByteArray("denied") << "DAC CREATE_SESSION failed: HTTP 403" << false;
        // The bytes ff and fe occur nowhere in valid UTF-8. The reply fails as a whole, even
        // though its FS_OK status is readable.
        QTest::newRow("malformed UTF-8") << 200 << QByteArray("<status>FS_OK</status><sessionId>\xff\xfe</sessionId>")
                                         << "DAC CREATE_SESSION failed: Malformed UTF-8 in reply body" << false;
    }
    void reportsSessionFailures() {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, socketLevel);
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        FakeReply reply = FakeReply::withStatus(httpStatus, body);
        dac.http().setRoute("GET", "/fsapi/CREATE_SESSION", reply);
        DacNetRemoteClient client(m_network, m_clock);
        // Port 443: https:443 is refused by the probe, http:80 answers and its failure is the one kept.
        const auto session = run(client.createSessionEndpoint("/fsapi", dac.host(), 443));
        QVERIFY(!session.ok());
        // section() drops the text up to the first ": ", so "DAC CREATE_SESSION failed: HTTP 403"
        // is searched for as "HTTP 403". The prefix is checked separately on the next line.
        QVERIFY2(session.error().message.contains(message.section(": ", 1)), qPrintable(session.error().message));
        QVERIFY(session.error().message.startsWith("DAC CREATE_SESSION failed: "));
        // The DAC did answer, so none of these failures may look like an unreachable host.
        QCOMPARE(session.error().isSocketLevel(), socketLevel);
        // This client was built without a PIN and sends its default one; the error text must not
        // reveal it.
        QVERIFY(!session.error().message.contains("8590"));
        // One request in total: the endpoint on 443 fails its probe before CREATE_SESSION is sent
        // to it.
        QCOMPARE(dac.createSessionCount(), 1);
    }

    void unreachableDacIsASocketFailure() {
        DacNetRemoteClient client(m_network, m_clock);
        // Nothing listens on 127.0.1.250 (no fake takes 127.0.1.x): every candidate fails its probe.
        const auto session = run(client.createSessionEndpoint("/fsapi", "127.0.1.250", 8080));
        QVERIFY(!session.ok());
        QVERIFY(session.error().isSocketLevel());
        QVERIFY2(session.error().message.contains("DAC endpoint unreachable"), qPrintable(session.error().message));
    }

    void refusesBadHostsBeforeAnyRequest_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("message");
        // The host is trimmed before the check, so spaces alone count as no host.
        QTest::newRow("blank") << "   " << "Missing DAC NetRemote host";
        QTest::newRow("path in host") << "127.0.0.1/evil" << "Invalid DAC NetRemote host";
    }
    void refusesBadHostsBeforeAnyRequest() {
        QFETCH(QString, host);
        QFETCH(QString, message);
        DacNetRemoteClient client(m_network, m_clock);
        const auto r = run(client.set("/fsapi", host, "netRemote.sys.audio.mute", 80, std::nullopt, 1));
        QVERIFY(!r.ok());
        QCOMPARE(r.error().kind, DacNetRemoteError::Kind::invalidArgument);
        // The message is compared whole: a bad argument is reported without the "DAC SET failed: "
        // prefix that failed requests get.
        QCOMPARE(r.error().message, message);
    }

    void getMultipleSplitsIntoBatchesOfSix() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        QStringList nodes;
        // Thirteen nodes fill two batches of six and leave one over. Node i holds i * 10, so a
        // value returned in the wrong position shows up.
        for (int i = 0; i < 13; ++i) {
            nodes << QStringLiteral("netRemote.test.n%1").arg(i);
            dac.setNodeValue(nodes.last(), QStringLiteral("<u32>%1</u32>").arg(i * 10));
        }
        // Replaces the value 40 of node 4 with text, to check in the same call that entities are
        // decoded and that numbers and strings can be mixed.
        dac.setNodeValue(nodes[4], "<c8_array>A &amp; B</c8_array>");
        DacNetRemoteClient client(m_network, m_clock);
        const auto values = run(client.getMultiple("/fsapi", dac.host(), nodes, 80, QStringLiteral("http")));
        QVERIFY(values.ok());
        QCOMPARE(values->size(), 13);
        QCOMPARE(values->at(0), QVariant(qint64(0)));
        QCOMPARE(values->at(4), QVariant(QStringLiteral("A & B")));
        // Node 12 travels alone in the third request, and its value 120 must still land at index
        // 12 of the joined list.
        QCOMPARE(values->at(12), QVariant(qint64(120)));
        const auto requests = dac.http().requests("/fsapi/GET_MULTIPLE");
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].query.allQueryItemValues("node").size(), 6);
        QCOMPARE(requests[2].query.allQueryItemValues("node"), QStringList{nodes[12]});
        const auto single = run(client.get("/fsapi", dac.host(), "netRemote.missing", 80, QStringLiteral("http"), 4000));
        QVERIFY(single.ok());
        // A node the DAC does not have is no failure for a read: the call succeeds with an invalid
        // QVariant, so callers must check isValid() before using the value.
        QVERIFY(!single->isValid());
    }

    void getListPagesFromTheStartKeyInTheDacsOrder() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        QList<FakeNetRemoteDac::ListItem> items;
        // The keys are deliberately not ascending: a client that sorted them, or took the highest
        // as its next position, would fail below.
        for (qint64 key : {0, 2, 11, 4, 7})
            items.append({key, {{"id", QStringLiteral("<c8_array>M%1</c8_array>").arg(key)}}});
        // The fake hands out at most 2 items per reply, which forces the client to page.
        dac.setList("netRemote.sys.caps.validModes", items, 2);
        DacNetRemoteClient client(m_network, m_clock);
        const auto list = run(client.getList("/fsapi", dac.host(), "netRemote.sys.caps.validModes", 80, "http"));
        QVERIFY2(list.ok(), qPrintable(list.ok() ? QString() : list.error().message));
        QStringList keys;
        for (const auto& item : *list) keys << QString::number(item.key) + u'=' + item.fields.value("id").toString();
        QCOMPARE(keys, (QStringList{"0=M0", "2=M2", "11=M11", "4=M4", "7=M7"}));
        QStringList asked;
        for (const RecordedRequest& r : dac.http().requests())
            if (r.path.contains("LIST_GET_NEXT")) asked << r.rawTarget;
        // Each request continues from the last key received and asks only for what is left of 32
        // items. The first page brings 0 and 2, so the next starts at 2 with 30; that brings 11
        // and 4, so the last starts at 4 with 28.
        QCOMPARE(asked, (QStringList{"/fsapi/LIST_GET_NEXT/netRemote.sys.caps.validModes/4294967295?pin=8590&maxItems=32",
                                     "/fsapi/LIST_GET_NEXT/netRemote.sys.caps.validModes/2?pin=8590&maxItems=30",
                                     "/fsapi/LIST_GET_NEXT/netRemote.sys.caps.validModes/4?pin=8590&maxItems=28"}));
    }

    void getListStopsAtARepeatedKeyAndFailsOnARefusal() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        const QByteArray same = "<fsapiResponse><status>FS_OK</status><item key=\"5\"><field name=\"id\">a</field></item></fsapiResponse>";
        const QString path = "/fsapi/LIST_GET_NEXT/netRemote.sys.caps.validModes/";
        dac.http().setRoute("GET", path + "4294967295", FakeReply::withStatus(200, same));
        // Asking for what follows key 5 returns key 5 again. A client that just followed the last
        // key would loop here.
        dac.http().setRoute("GET", path + "5", FakeReply::withStatus(200, same));
        DacNetRemoteClient client(m_network, m_clock);
        const auto list = run(client.getList("/fsapi", dac.host(), "netRemote.sys.caps.validModes", 80, "http"));
        QVERIFY(list.ok());
        // The repeated item is still kept: one from each of the two replies, and then paging ends.
        QCOMPARE(list->size(), 2);
        QCOMPARE(dac.listRequestCount("netRemote.sys.caps.validModes"), 2);

        // A DAC without the list answers that on its first endpoint; no other is tried.
        dac.http().setRoute("GET", path + "4294967295",
                            FakeReply::withStatus(200, "<fsapiResponse><status>FS_NODE_DOES_NOT_EXIST</status></fsapiResponse>"));
        const auto refused = run(client.getList("/fsapi", dac.host(), "netRemote.sys.caps.validModes", 80, "http"));
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error().message, QStringLiteral("DAC LIST_GET_NEXT failed: LIST_GET_NEXT status FS_NODE_DOES_NOT_EXIST"));
        // The count goes on from the 2 requests above, so 3 means the refusal cost exactly one.
        QCOMPARE(dac.listRequestCount("netRemote.sys.caps.validModes"), 3);
        const auto blank = run(client.getList("/fsapi", dac.host(), "  ", 80, "http"));
        QCOMPARE(blank.error().message, QStringLiteral("Missing DAC NetRemote list node"));
    }

    void setReportsStatusAndTheDacsOwnHttpError() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        DacNetRemoteClient client(m_network, m_clock);
        const QString node = "netRemote.sys.audio.mute";
        // With no preferred scheme the client picks the endpoint itself; on port 80 it has to
        // arrive at the fake.
        QVERIFY(run(client.set("/fsapi", dac.host(), node, 80, std::nullopt, 1)).ok());
        QCOMPARE(dac.sets(node).last().values, QStringList{"1"});

        // A refused SET fails its candidate; the call fails with the last candidate's error.
        dac.setSetStatuses(node, {"FS_FAIL"});
        const auto refused = run(client.set("/fsapi", dac.host(), node, 80, std::nullopt, 0));
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error().message.startsWith("DAC SET failed: "), qPrintable(refused.error().message));
        // The accepted SET and the refused one make 2; no repeat of the refused write reaches the
        // DAC.
        QCOMPARE(dac.sets(node).size(), 2);

        // A 404 on the preferred endpoint is the DAC's answer: it is the failure, and no other port is asked.
        dac.http().setRoute("GET", FakeNetRemoteDac::setPath(node), FakeReply::withStatus(404));
        const auto missing = run(client.set("/fsapi", dac.host(), node, 80, QStringLiteral("http"), 0));
        QVERIFY(!missing.ok());
        QCOMPARE(missing.error().message, QStringLiteral("DAC SET failed: HTTP 404"));
        // The PIN travels in the request's query, so an error text that quoted the URL would leak
        // it.
        QVERIFY(!missing.error().message.contains("pin"));
    }

    void setByteArrayTriesBothFormsInOrder() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        DacNetRemoteClient client(m_network, m_clock);
        const QString node = "netRemote.platform.tunnel.app";
        // The first SET is refused and the second accepted, so the call succeeds only if it goes
        // on to its second form.
        dac.setSetStatuses(node, {"FS_FAIL", "FS_OK"});
        QVERIFY(run(client.setByteArray("/fsapi", dac.host(), node, 80, std::nullopt, {0, 10, 255})).ok());
        const auto calls = dac.sets(node);
        QCOMPARE(calls.size(), 2);
        // The first form is one value with two hex digits per byte: 0 is 00, 10 is 0a and 255 is
        // ff. The second form sends the same bytes as separate decimal values.
        QCOMPARE(calls[0].values, QStringList{"000aff"});
        QCOMPARE(calls[1].values, (QStringList{"0", "10", "255"}));
    }

    void setByteArrayRejectsBytesOutOfRangeBeforeSending() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        DacNetRemoteClient client(m_network, m_clock);
        // 256 is one above the largest byte. The valid 1 before it must not be sent either, so the
        // whole list is checked before the first request.
        const auto r = run(client.setByteArray("/fsapi", dac.host(), "netRemote.platform.tunnel.app", 80, std::nullopt, {1, 256}));
        QVERIFY(!r.ok());
        QCOMPARE(r.error().kind, DacNetRemoteError::Kind::invalidArgument);
        QVERIFY(r.error().message.contains("Invalid DAC byte"));
        QVERIFY(dac.http().requests().isEmpty());
    }

    // A hostile DAC's replies fail as unreadable, in time linear in the
    // reply, with the event loop turning throughout. Port 443 with "http"
    // walks http:443 and https:443 (nothing there) and ends on the DAC's
    // http:80, so the call's error is the DAC's own.
    void hostileRepliesFailAsFormatErrors_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        // A thousand levels stay below the size cap, so this row reaches the nesting check; the
        // last row has 40,000 and is refused for its size first.
        QTest::newRow("nested responses") << HostileDacReplies::nestedResponses(1000) << "Unexpected nesting";
        QTest::newRow("unclosed values") << HostileDacReplies::unclosedValues(3500) << "Unexpected markup";
        // Three nodes are asked for below, so 700 responses cannot be matched to them.
        QTest::newRow("more responses than asked") << HostileDacReplies::manyResponses(700) << "More responses than nodes asked";
        QTest::newRow("above the cap") << HostileDacReplies::nestedResponses(40'000) << "Reply body above 65536 bytes";
    }
    void hostileRepliesFailAsFormatErrors() {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        dac.http().setRoute("GET", "/fsapi/GET_MULTIPLE", FakeReply::withStatus(200, body));
        DacNetRemoteClient client(m_network, m_clock);
        const qint64 cpuStart = threadCpuNanoseconds();
        const QStringList nodes{"netRemote.sys.mode", "netRemote.sys.power", "netRemote.sys.audio.volume"};
        const auto values = run(client.getMultiple("/fsapi", dac.host(), nodes, 443, QStringLiteral("http")));
        QVERIFY(!values.ok());
        // The kind must be format and not a socket failure, because the DAC was reached and its
        // reply was what failed.
        QCOMPARE(values.error().kind, DacNetRemoteError::Kind::format);
        QVERIFY2(values.error().message.contains(reason), qPrintable(values.error().message));
        // The GUI thread's own work for the whole exchange (the fake DAC's included): the nested
        // replies once took it seconds; the machine's load does not count here.
        const qint64 cpuMs = (threadCpuNanoseconds() - cpuStart) / 1'000'000;
        QVERIFY2(cpuMs < 500, qPrintable(QString::number(cpuMs) + " ms of the GUI thread's CPU"));
    }

    // A DAC that answered on its first endpoint said why it failed: the call
    // reports that, and the PIN goes to no other port (https:443 here, which
    // nothing serves and would have answered "Connection refused").
    void anAnsweringEndpointsFailureIsReported_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read above the cap") << "GET_MULTIPLE" << HostileDacReplies::nestedResponses(40'000) << "Reply body above 65536 bytes";
        QTest::newRow("read unreadable") << "GET_MULTIPLE" << HostileDacReplies::unclosedValues(50) << "Unexpected markup";
        QTest::newRow("session above the cap") << "CREATE_SESSION" << HostileDacReplies::nestedResponses(40'000) << "Reply body above 65536 bytes";
        // The same kind of body gives another reason here than for a read, because a write's reply
        // is reported as malformed XML.
        QTest::newRow("write unreadable") << "SET" << HostileDacReplies::unclosedValues(50) << "Malformed XML reply";
    }
    void anAnsweringEndpointsFailureIsReported() {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        const QString node = "netRemote.sys.audio.mute";
        // Only SET has the node in its path; the other two operations use a fixed path.
        const QString path = operation == "SET" ? FakeNetRemoteDac::setPath(node) : "/fsapi/" + operation;
        dac.http().setRoute("GET", path, FakeReply::withStatus(200, body));
        DacNetRemoteClient client(m_network, m_clock, "4711");
        DacNetRemoteError error;
        if (operation == "GET_MULTIPLE") error = run(client.getMultiple("/fsapi", dac.host(), {node}, 80, QStringLiteral("http"))).error();
        else if (operation == "SET") error = run(client.set("/fsapi", dac.host(), node, 80, QStringLiteral("http"), 1)).error();
        else error = run(client.createSessionEndpoint("/fsapi", dac.host(), 80)).error();
        QVERIFY2(error.message.contains(reason), qPrintable(error.message));
        QCOMPARE(error.kind, DacNetRemoteError::Kind::format);
        QVERIFY(!error.message.contains("4711"));
        // The fake saw the request once, so the failure was neither retried nor passed over for
        // another endpoint.
        QCOMPARE(dac.http().requests(path).size(), 1);
    }

    void setReadsTheStatusNotAComment() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        const QString node = "netRemote.sys.audio.mute";
        // The body has an OK inside a comment and the real FS_FAIL status after it. A plain text
        // search for the status would take the refused write for a success.
        dac.http().setRoute("GET", FakeNetRemoteDac::setPath(node), FakeReply::withStatus(200, HostileDacReplies::okInCommentThenFail()));
        DacNetRemoteClient client(m_network, m_clock);
        // Port 443 with "http" reaches the fake on its last candidate, so the error checked below
        // is the one from the DAC's reply.
        const auto r = run(client.set("/fsapi", dac.host(), node, 443, QStringLiteral("http"), 1));
        QVERIFY(!r.ok());
        QCOMPARE(r.error().kind, DacNetRemoteError::Kind::status);
        QVERIFY2(r.error().message.endsWith("SET status FS_FAIL"), qPrintable(r.error().message));
    }

    // A request still waiting when its client goes ends without the client:
    // it tries no further endpoint and touches nothing the client owned.
    void aRequestOutlivingItsClientStops() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        const QString node = "netRemote.sys.audio.mute";
        FakeReply held = FakeReply::withStatus(200, "<fsapiResponse><status>FS_OK</status></fsapiResponse>");
        // Far longer than the 2000 ms time-out below, so the reply cannot arrive before the client
        // is gone.
        held.delayMs = 60'000;
        dac.http().setRoute("GET", FakeNetRemoteDac::setPath(node), held);
        auto client = std::make_unique<DacNetRemoteClient>(m_network, m_clock);
        // A QCoro task starts running when it is called, so the request is already under way while
        // the test still holds the task.
        auto pending = client->set("/fsapi", dac.host(), node, 80, std::nullopt, 1, 2000);
        // The client may go only after the request has reached the DAC; otherwise this would test
        // a request that was never sent.
        QTRY_COMPARE(dac.http().requests(FakeNetRemoteDac::setPath(node)).size(), 1);
        client.reset();
        m_clock.advance(2500);  // the first endpoint's time-out
        const auto r = run(std::move(pending));
        QVERIFY(!r.ok());
        QCOMPARE(r.error().message, DacNetRemoteClient::kClientClosedMessage);
        // No scheme was preferred, so other endpoints were still open to try; a total of one
        // request shows that none was.
        QCOMPARE(dac.http().requests().size(), 1);
    }

    // A body that never ends is cut at the cap, not read for the whole time-out.
    void endlessBodyStopsAtTheCap() {
        HostilePeer peer(HostilePeer::Mode::EndlessChunkedBody);
        // The peer takes the port that a fake DAC would use, so the client's walk from 443 ends on
        // it. Port and limit are set before start().
        peer.port = FakeNetRemoteDac::kPort;
        peer.maxBytes = 64LL * 1024 * 1024;
        QVERIFY(peer.start());
        DacNetRemoteClient client(m_network, m_clock);
        const qint64 cpuStart = threadCpuNanoseconds();
        const auto r = run(client.get("/fsapi", peer.httpUrl().host(), "netRemote.sys.mode", 443, QStringLiteral("http"), 4000));
        QVERIFY(!r.ok());
        QCOMPARE(r.error().kind, DacNetRemoteError::Kind::format);
        QVERIFY2(r.error().message.contains("Reply body above 65536 bytes"), qPrintable(r.error().message));
        // The client stops at 65536 bytes, but the peer may have written more into socket buffers
        // by then. The limit of 4 MiB leaves room for that and is still far below the 64 MiB the
        // peer would send.
        QVERIFY2(peer.bytesSent() < 4 * 1024 * 1024, qPrintable(QString::number(peer.bytesSent())));
        const qint64 cpuMs = (threadCpuNanoseconds() - cpuStart) / 1'000'000;
        QVERIFY2(cpuMs < 500, qPrintable(QString::number(cpuMs) + " ms of the GUI thread's CPU"));
    }

    void slowReplyTimesOutOnTheInjectedClock() {
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        dac.http().setRoute("GET", FakeNetRemoteDac::setPath("netRemote.sys.audio.mute"), FakeReply::hang());
        DacNetRemoteClient client(m_network, m_clock);
        auto task = client.set("/fsapi", dac.host(), "netRemote.sys.audio.mute", 80, QStringLiteral("http"), 1, 4000);
        // The request has to be waiting before the clock moves; time advanced earlier would not
        // count towards its time-out.
        QVERIFY(dac.http().waitForRequest(FakeNetRemoteDac::setPath("netRemote.sys.audio.mute")));
        // Exactly the time-out given above: a request is due at 4000 ms, not only after it. No
        // real time has to pass.
        m_clock.advance(4000);
        // The second candidate (https:443) is refused by nothing listening there.
        const auto r = QCoro::waitFor(std::move(task));
        QVERIFY(!r.ok());
        QVERIFY2(r.error().message.contains("DAC SET failed: "), qPrintable(r.error().message));
    }
};

QTEST_GUILESS_MAIN(TestDacNetRemoteClient)
#include "tst_dac_net_remote_client.moc"
