#include "data/services/device_api/ndjson_line_reader.h"
#include "thread_cpu_time.h"
#include <QTest>

namespace {

// Feeds `body` in pieces of `piece` bytes (0: all at once).
QList<QByteArray> feedInPieces(NdjsonLineReader& reader, const QByteArray& body, int piece) {
    QList<QByteArray> lines;
    const qsizetype step = piece > 0 ? piece : body.size();
    for (qsizetype i = 0; i < body.size(); i += step) lines += reader.feed(body.mid(i, step));
    return lines;
}
}  // namespace

class TestNdjsonLineReader : public QObject {
    Q_OBJECT
private slots:
    // The verdict on a line depends on the line, never on how it was split.
    void capIsTheSameForEverySplit_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("piece");
        QTest::addColumn<bool>("accepted");
        const QByteArray atCap(8, 'a');
        const QByteArray overCap(9, 'a');
        for (int piece : {0, 1, 2, 3, 8, 9}) {
            QTest::addRow("cap + CRLF, pieces of %d", piece) << atCap + "\r\n" << piece << true;
            QTest::addRow("cap + LF, pieces of %d", piece) << atCap + "\n" << piece << true;
            QTest::addRow("cap + 1 + CRLF, pieces of %d", piece) << overCap + "\r\n" << piece << false;
        }
    }
    void capIsTheSameForEverySplit() {
        QFETCH(QByteArray, body);
        QFETCH(int, piece);
        QFETCH(bool, accepted);
        NdjsonLineReader reader(8);
        const QList<QByteArray> lines = feedInPieces(reader, body + "{}\n", piece);
        QCOMPARE(!reader.hasError(), accepted);
        if (accepted) QCOMPARE(lines, (QList<QByteArray>{QByteArray(8, 'a'), "{}"}));
    }

    // One byte at a time must not search the whole pending line again.
    void byteAtATimeStaysLinear() {
        auto timeFor = [](qsizetype size) {
            NdjsonLineReader reader(size);
            const QByteArray line(size, 'a');
            // The thread's own CPU time: a busy machine's preemptions do not count.
            const qint64 begin = threadCpuNanoseconds();
            for (char c : line) reader.feed(QByteArray(1, c));
            const QList<QByteArray> lines = reader.feed("\n");
            if (lines.size() != 1 || lines[0].size() != size) return qint64(-1);
            return qMax<qint64>(threadCpuNanoseconds() - begin, 1'000'000);
        };
        // The fastest of a few runs: a loaded machine only ever adds time.
        const auto fastest = [&timeFor](qsizetype size) {
            qint64 best = timeFor(size);
            for (int i = 0; i < 2 && best > 0; ++i) best = qMin(best, timeFor(size));
            return best;
        };
        const qint64 small = fastest(16 * 1024);
        const qint64 large = fastest(256 * 1024);
        QVERIFY(small > 0 && large > 0);
        // 16 times the bytes: linear work stays far below 16 squared.
        QVERIFY2(large < small * 64, qPrintable(QString("%1 us vs %2 us").arg(large / 1000).arg(small / 1000)));
    }

};

QTEST_GUILESS_MAIN(TestNdjsonLineReader)
#include "tst_ndjson_line_reader.moc"
