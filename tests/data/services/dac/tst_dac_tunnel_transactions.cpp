/*
 * Runs DacTunnelTransactions without a device: a callback records the bytes it writes, a fake
 * clock drives its time limits, and the tests play the part of the notification reader. A test
 * starts an exchange, calls settle() so the coroutines can run, then reads m_written to see what
 * went out. The exchange ends through a matching report, the 1200 ms limit, discardStale() or
 * invalidate(). Reports are matched by command byte, by a sequence number from noteNotification(),
 * and by the connection stamp and input source in force. Settling comes before a check of
 * m_written or isReady(), because the results arrive through the event loop.
 */
#include "data/services/dac/dac_tunnel_transactions.h"
#include "api_test_probes.h"
#include "fake_clock.h"
#include <QCoreApplication>
#include <QTest>

using Answer = std::optional<DacTunnelTransactions::Answer>;

// Tunnel exchanges over a recording writer on the fake clock; reports are offered as the notification reader would.
class TestDacTunnelTransactions : public QObject {
    Q_OBJECT
    FakeClock m_clock;
    // Read through a callback whenever the transactions ask for it, so changing a field in the
    // middle of a test looks like a reconnect to queries already under way.
    DacTunnelTransactions::Stamp m_stamp{1, QString("dac-1"), QString("s1")};
    QList<QList<int>> m_written;
    std::unique_ptr<DacTunnelTransactions> m_tx;

    // Several passes, because one resumed coroutine can post the event that resumes the next. The
    // fake clock does not move here, so no time limit can run out merely by settling.
    static void settle() {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }
    // The task starts running at the call, so the order of ask() calls is the order in which
    // queries join the queue. Source and revision keep their defaults.
    QCoro::Task<Answer> ask(QList<int> bytes) {
        DacTunnelTransactions::Query q;
        q.bytes = bytes;
        q.reason = "test";
        return m_tx->exchange(q);
    }
    // Offers a report as the next tunnel notification.
    bool report(QList<int> bytes, std::optional<int> batchSource = std::nullopt) {
        // The number is taken at the moment of offering, so it is newer than any query already
        // written. A test that needs an older number calls noteNotification() itself beforehand.
        const int sequence = m_tx->noteNotification();
        // The bytes must form a valid message, since the optional is dereferenced unchecked. The
        // last two arguments stand for input revision 0 and no switch pending.
        return m_tx->tryComplete(*DacTunnelMessage::fromBytes(bytes), sequence, batchSource, 0, false);
    }

    // A format query asked under input source 3 (revision 0).
    QCoro::Task<Answer> askFormatUnderSource3() {
        DacTunnelTransactions::Query q;
        q.bytes = {100};
        q.reason = "刷新播放状态";
        // Revision 0 and source 3 are the values the stale-report rows compare against, and they
        // reappear in the expected log text.
        q.sourceRevision = 0;
        q.sourceId = 3;
        return m_tx->exchange(q);
    }

private slots:
    // A format report that reaches a query asked before the input changed:
    // the query ends at once with none, and the report is dropped unless its
    // own batch confirmed the input now in force.
    void aFormatReportAfterASwitchEndsTheOldQuery_data() {
        QTest::addColumn<int>("revision");
        QTest::addColumn<int>("inForce");
        QTest::addColumn<int>("batchSource");  // -1: the batch carried none
        QTest::addColumn<bool>("switchPending");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("logLine");
        // Two separate results: the old query ends in this row too, but the report is kept
        // (dropped is false) because its own batch names source 5, the one in force.
        QTest::newRow("switched, the batch confirms 5") << 1 << 5 << 5 << false << false << "DAC协议 旧格式查询已结束 同批格式按已确认模式接收 查询编号=1 当前输入源=5";
        QTest::newRow("switched, no mode in the batch")
            << 1 << 5 << -1 << false << true
            << "DAC协议 采样率报文暂不采用 原因=旧查询跨模式且缺少同批模式确认 查询编号=1 查询版本=0 查询输入源=3 当前版本=1 当前输入源=5 字节=";
        // Differs from the first row only in the pending switch: a confirming batch is not enough
        // while the input may still change.
        QTest::newRow("switched, another switch under way") << 1 << 5 << 5 << true << true << "DAC协议 采样率报文暂不采用";
        // The source is still 3, but the revision went from 0 to 2, so the input changed in
        // between and the report counts as stale although the source numbers agree.
        QTest::newRow("same input, newer revision") << 2 << 3 << -1 << false << true << "查询版本=0 查询输入源=3 当前版本=2";
    }
    void aFormatReportAfterASwitchEndsTheOldQuery() {
        QFETCH(int, revision);
        QFETCH(int, inForce);
        QFETCH(int, batchSource);
        QFETCH(bool, switchPending);
        QFETCH(bool, dropped);
        QFETCH(QString, logLine);
        auto format = askFormatUnderSource3();
        // The query has to be written before the notification is numbered; a number taken earlier
        // would rule the report out as an answer.
        settle();
        QCOMPARE(m_written, (QList<QList<int>>{{100}}));
        LogCapture log;
        const int sequence = m_tx->noteNotification();
        // The last two bytes carry the sample rate: 0xAC44 is 44100, shown elsewhere as "44.1
        // kHz".
        const auto report = *DacTunnelMessage::fromBytes({100, 'P', 'C', 'M', 0, 0, 0xAC, 0x44});
        // The table column is a plain int, so -1 is turned into the empty optional here.
        const auto batch = batchSource < 0 ? std::nullopt : std::optional(batchSource);
        QCOMPARE(m_tx->discardStale(report, sequence, inForce, batch, revision, switchPending), dropped);
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join(u'\n')));
        // Over at once, not after its 1200 ms, and with nothing to show.
        settle();
        QVERIFY(format.isReady());
        QVERIFY(!QCoro::waitFor(format));
        // Even where the report was kept, it finds no query left to complete, so a caller that
        // tries both methods in turn cannot answer the old query with it.
        QVERIFY(!m_tx->tryComplete(report, sequence, inForce, revision, switchPending));
        QVERIFY(!m_tx->hasPendingQuery());
    }

    // A report for the input the query asked about is its answer, not stale.
    void aFormatReportOfTheSameInputIsNotStale() {
        auto format = askFormatUnderSource3();
        settle();
        const int sequence = m_tx->noteNotification();
        const auto report = *DacTunnelMessage::fromBytes({100, 'P', 'C', 'M', 0, 0, 0xAC, 0x44});
        // Source 3 and revision 0 are exactly what the query was asked under. The false result
        // leaves the query waiting, and tryComplete() then has to finish it.
        QVERIFY(!m_tx->discardStale(report, sequence, 3, std::nullopt, 0, false));
        QVERIFY(!format.isReady());
        QVERIFY(m_tx->tryComplete(report, sequence, 3, 0, false));
        settle();
        QCOMPARE(QCoro::waitFor(format)->snapshot.audioInfo->compactLabel(), QString("44.1 kHz"));
        // Other commands are never stale.
        auto volume = ask({103});
        settle();
        // Source 5, revision 9 and a pending switch would each speak against a format report; for
        // the volume command they change nothing.
        QVERIFY(!m_tx->discardStale(*DacTunnelMessage::fromBytes({103, 1, 44}), m_tx->noteNotification(), 5, std::nullopt, 9, true));
        QVERIFY(!volume.isReady());
        // The volume query is still open, so it is ended here rather than left suspended when the
        // test returns.
        m_tx->invalidate("test over");
        settle();
    }

    // QTest calls this before each test function and each data row, so neither a changed session
    // id nor a leftover query carries over.
    void init() {
        m_stamp = {1, QString("dac-1"), QString("s1")};
        m_written.clear();
        m_tx = std::make_unique<DacTunnelTransactions>(
            m_clock, [this] { return m_stamp; },
            [this](QList<int> bytes, qint64 timeoutMs) -> QCoro::Task<Expected<bool, DacNetRemoteError>> {
                m_written << bytes;
                // QCOMPARE returns with a plain return on failure, which a coroutine may not
                // contain, so it sits in a lambda called on the spot. A mismatch fails the test
                // but the write still goes on to report success.
                [&] { QCOMPARE(timeoutMs, qint64(1200)); }();
                // Success means just that the bytes were written; the query still waits for its
                // report.
                co_return Expected<bool, DacNetRemoteError>::success(true);
            });
    }

    void writesOneQueryAtATimeAndEachEndsByItsReportOrTimeOut() {
        auto volume = ask({103});
        auto port = ask({101});
        settle();
        // The second query stays unwritten while the first is open, which is also why the report
        // for 101 below finds nothing to answer.
        QCOMPARE(m_written, (QList<QList<int>>{{103}}));
        QVERIFY(!report({101, 1}));  // another command answers nothing
        QVERIFY(report({103, 1, 44}));
        settle();
        QVERIFY(volume.isReady());
        // The two payload bytes are read high byte first: 1 * 256 + 44 = 300.
        QCOMPARE(QCoro::waitFor(volume)->snapshot.volumeRaw, std::optional(300));
        QCOMPARE(m_written, (QList<QList<int>>{{103}, {101}}));
        // 1199 ms leaves the query open and one more ends it, which fixes the limit at exactly
        // 1200 ms.
        m_clock.advance(1199);
        settle();
        QVERIFY(!port.isReady());
        m_clock.advance(1);
        settle();
        QVERIFY(port.isReady());
        QVERIFY(!QCoro::waitFor(port));
        QVERIFY(!m_tx->hasPendingQuery());
    }

    void anAudioFormatQueryJumpsTheWaitingOnes() {
        auto identity = ask({102});
        auto port = ask({101});
        auto volume = ask({103});
        // Asked last, behind 101 and 103, yet written second: the format query overtakes those
        // waiting but does not interrupt 102, which is already written.
        auto format = ask({100});
        settle();
        QVERIFY(report({102, 'D', 'A', 'C', '-', 'X', '1'}));
        settle();
        // value() gives an empty list when nothing was written at that index, so a missing write
        // shows up as a failed comparison instead of an out-of-range access.
        QCOMPARE(m_written.value(1), (QList<int>{100}));
        QVERIFY(report({100, 'P', 'C', 'M', 0, 0, 0xAC, 0x44}, std::nullopt));
        settle();
        QCOMPARE(QCoro::waitFor(format)->snapshot.audioInfo->compactLabel(), QString("44.1 kHz"));
        QCOMPARE(m_written.value(2), (QList<int>{101}));
        // Two queries are still open at this point, 101 written and 103 waiting, so invalidating
        // and settling is done twice before all tasks are checked.
        m_tx->invalidate("test over");
        settle();
        m_tx->invalidate("test over");
        settle();
        QVERIFY(identity.isReady() && port.isReady() && volume.isReady());
    }

    void aReportAlreadyOnItsWayOrOfAnOldConnectionAnswersNothing() {
        // Counted while the query still waited its turn: it cannot be the answer.
        auto first = ask({103});
        auto second = ask({101});
        settle();
        const int early = m_tx->noteNotification();
        QVERIFY(report({103, 0, 0}));
        settle();
        // By now 101 is the open query and the bytes fit; the old sequence number alone rules the
        // report out.
        QVERIFY(!m_tx->tryComplete(*DacTunnelMessage::fromBytes({101, 2}), early, std::nullopt, 0, false));
        // A new session: the old query's report no longer counts, and invalidation ends the wait at once.
        m_stamp.sessionId = QString("s2");
        // This report has a fresh number and the right command, so the changed session id is what
        // makes it fail.
        QVERIFY(!report({101, 2}));
        m_tx->invalidate("重建通知会话");
        settle();
        QVERIFY(second.isReady());
        QVERIFY(!QCoro::waitFor(second));
        // Invalidation ends what is still open; the answer the first query already received stays.
        QVERIFY(QCoro::waitFor(first));
    }

    void aSettingRunsInsideTheOperationOfItsConfirmingQuery() {
        auto blocker = ask({103});
        DacTunnelTransactions::Query q;
        q.bytes = {101};
        q.beforeQuery = [this]() -> QCoro::Task<Expected<bool, DacNetRemoteError>> {
            // Recorded in the same list as the queries, so m_written shows the setting's place
            // among them.
            m_written << QList<int>{2, 1};
            co_return Expected<bool, DacNetRemoteError>::success(true);
        };
        auto confirm = m_tx->exchange(q);
        settle();
        QCOMPARE(m_written, (QList<QList<int>>{{103}}));  // nothing of the setting before its turn
        QVERIFY(report({103, 0, 5}));
        settle();
        // The setting goes out directly before its own query, with no other write between them, so
        // the report for 101 describes the state after the setting.
        QCOMPARE(m_written, (QList<QList<int>>{{103}, {2, 1}, {101}}));
        QVERIFY(report({101, 1}));
        settle();
        QCOMPARE(QCoro::waitFor(confirm)->snapshot.outputPort, std::optional(DacOutputPort::aux));
    }
};

// Supplies the QCoreApplication whose event loop settle() pumps, with no GUI needed.
QTEST_GUILESS_MAIN(TestDacTunnelTransactions)
#include "tst_dac_tunnel_transactions.moc"
