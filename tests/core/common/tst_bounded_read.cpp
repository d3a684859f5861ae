/*
 * Checks BoundedRead::atMost on two kinds of device: a real file on disk, and an in-memory one
 * that is sequential like a pipe or a network reply. Each data row picks the device, its size, a
 * start position and a cap. The test fills the device with a known pattern, reads once and
 * compares both the bytes and the capacity of the returned array. A second test covers the reads
 * that must give nothing.
 */
#include "core/common/bounded_read.h"
#include <QBuffer>
#include <QTemporaryFile>
#include <QTest>

namespace {
// A pipe-like device: what it holds now is all it says it has.
class Pipe : public QIODevice {
public:
    explicit Pipe(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // The base class counts what QIODevice has already pulled into its own buffer through
    // readData. Without that part, bytes that have left m_bytes but have not been handed to the
    // reader would vanish from the count.
    qint64 bytesAvailable() const override { return m_bytes.size() - m_at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 max) override {
        // At the end this is 0, so readData copies nothing and returns 0, not -1.
        const qint64 n = qMin(max, m_bytes.size() - m_at);
        memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
};

// The letters repeat every 26 bytes, so a read from the wrong place shows: byte 1'000 is 'm'
// (1'000 % 26 = 12), not 'a'.
QByteArray pattern(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) bytes[i] = char('a' + i % 26);
    return bytes;
}
}  // namespace

// What a capped read hands back: the bytes up to the cap, in an array about
// their size, whatever the cap (QIODevice::read(cap) kept all of the cap).
class TestBoundedRead : public QObject {
    Q_OBJECT

private slots:
    void readsUpToTheCapWithoutItsCapacity_data() {
        QTest::addColumn<bool>("sequential");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("startAt");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<int>("expected");
        const qint64 big = 24 << 20;
        QTest::newRow("a cover's file under a 24 MiB cap") << false << 11'479 << 0 << big << 11'479;
        QTest::newRow("a file past the cap stops at it") << false << 5'000 << 0 << qint64(4'001) << 4'001;
        QTest::newRow("from the middle of a file") << false << 5'000 << 1'000 << big << 4'000;
        QTest::newRow("an empty file") << false << 0 << 0 << big << 0;
        QTest::newRow("a reply's slice under a 256 KiB cap") << true << 11'479 << 0 << qint64(256 << 10) << 11'479;
        QTest::newRow("a reply holding more than the cap") << true << 70'000 << 0 << qint64(64 << 10) << (64 << 10);
    }
    void readsUpToTheCapWithoutItsCapacity() {
        QFETCH(bool, sequential);
        QFETCH(int, size);
        QFETCH(int, startAt);
        QFETCH(qint64, cap);
        QFETCH(int, expected);
        const QByteArray content = pattern(size);
        // Declared before the device, so it is destroyed after it: the file on disk outlives the
        // QFile that reads it.
        QTemporaryFile file;
        std::unique_ptr<QIODevice> device;
        if (sequential) {
            device = std::make_unique<Pipe>(content);
        } else {
            QVERIFY(file.open());
            QCOMPARE(file.write(content), qint64(size));
            // Closing writes out what is still buffered, so the second QFile below sees all the
            // bytes.
            file.close();
            auto opened = std::make_unique<QFile>(file.fileName());
            QVERIFY(opened->open(QIODevice::ReadOnly));
            QVERIFY(opened->seek(startAt));
            device = std::move(opened);
        }
        const QByteArray read = BoundedRead::atMost(*device, cap);
        QCOMPARE(read, content.mid(startAt, expected));
        // The bound follows the bytes read, not the cap: 11'479 bytes may take up to 22'958, far
        // below 24 MiB. The floor of 1024 lets an empty or tiny read keep a small buffer of up to
        // 2048.
        QCOMPARE_LE(read.capacity(), 2 * qMax(expected, 1024));
    }

    void nothingFromANothingCapOrAClosedDevice() {
        QBuffer buffer;
        buffer.setData("abc");
        // The buffer has data but is not open yet, so nothing can be read.
        QVERIFY(BoundedRead::atMost(buffer, 10).isEmpty());
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVERIFY(BoundedRead::atMost(buffer, 0).isEmpty());
        // Still the whole content: the read with a cap of 0 must not have moved the position.
        QCOMPARE(BoundedRead::atMost(buffer, 10), QByteArray("abc"));
    }
};

QTEST_GUILESS_MAIN(TestBoundedRead)
#include "tst_bounded_read.moc"
