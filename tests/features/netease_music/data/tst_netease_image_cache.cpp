/*
 * Drives the image cache with a fake fetch and a fake clock, so neither network nor real waiting
 * decides a result. The fetch answers from tables that the test fills, counts its calls per
 * address and can be held at a latch. Loads run as detached coroutines that write their result
 * through a pointer into the caller's locals, and the caller turns the Qt event loop until it
 * arrives. Each test builds its own stage, so counts and cache content start empty.
 */
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "fake_clock.h"
#include "features/netease_music/data/netease_image_cache.h"
#include <QHash>
#include <QTest>

// The process's NetEase cover bytes: bounded by count and size, least
// recently used out first, one fetch per address however many ask.
namespace {
struct ImageCacheFetches {
    FakeClock clock;
    QHash<QString, int> counts;
    QHash<QString, QByteArray> bytes;          // what an address answers; absent: no picture
    QHash<QString, std::shared_ptr<AsyncLatch>> gates;  // an address held until its gate opens
};

QCoro::Task<std::optional<QByteArray>> imageCacheFetch(ImageCacheFetches* f, QString address) {
    ++f->counts[address];
    // An address without a gate yields a null pointer here and passes straight through. The bytes
    // are looked up after the wait, so a test may still change the answer while the gate is shut.
    if (const auto gate = f->gates.value(address)) co_await AsyncLatch::wait(gate, f->clock, -1);
    if (!f->bytes.contains(address)) co_return std::nullopt;
    co_return f->bytes.value(address);
}

struct ImageCacheStage {
    // Declared before the cache, which is built from its clock and whose fetch lambda reaches it
    // through this; members are destroyed in reverse, so the tables outlive the cache.
    ImageCacheFetches fetches;
    NetEaseImageCache cache{[this](QString a) { return imageCacheFetch(&fetches, std::move(a)); }, fetches.clock};

    // Touches only the fake's table, never the cache. Calling it again with the same n returns the
    // same address, which is how the tests spell an address they loaded earlier.
    QString add(int n, qsizetype size = 1000) {
        const QString address = u"https://p1.music.126.net/%1.jpg"_qs.arg(n);
        fetches.bytes.insert(address, QByteArray(size, char('a' + n % 26)));
        return address;
    }
    std::optional<QByteArray> load(const QString& address) {
        // The outer optional says that the load ended, the inner one whether it brought a picture.
        std::optional<std::optional<QByteArray>> out;
        // The lambda captures nothing and takes parameters, because parameters are copied into the
        // coroutine frame while captures would die with the temporary closure.
        Async::startDetached(
            [](NetEaseImageCache* c, QString a, std::optional<std::optional<QByteArray>>* o) -> QCoro::Task<> {
                *o = co_await c->load(a);
            }(&cache, address, &out),
            "test load");
        if (!QTest::qWaitFor([&] { return out.has_value(); }, 5000)) return std::nullopt;
        return *out;
    }
};
}  // namespace

class TestNetEaseImageCache : public QObject {
    Q_OBJECT
private slots:
    void nineteenImagesKeepTheEighteenLatest() {
        ImageCacheStage s;
        // Loads 0 to 18; the nineteenth pushes out 0, leaving 1 to 18 at 1000 bytes each.
        for (int i = 0; i < 19; ++i) QVERIFY(s.load(s.add(i)));
        QCOMPARE(s.cache.count(), 18);
        QVERIFY(!s.cache.contains(s.add(0)));
        QVERIFY(s.cache.contains(s.add(1)));
        QCOMPARE(s.cache.totalBytes(), 18 * 1000);
    }

    void aTouchedEntryOutlivesTheNextOldest() {
        ImageCacheStage s;
        for (int i = 0; i < 18; ++i) QVERIFY(s.load(s.add(i)));
        QVERIFY(s.load(s.add(0)));  // from memory: no second fetch
        QCOMPARE(s.fetches.counts.value(s.add(0)), 1);
        // After the touch the oldest entry is 1, not 0, so this nineteenth address evicts 1.
        QVERIFY(s.load(s.add(18)));
        QVERIFY(s.cache.contains(s.add(0)));
        QVERIFY(!s.cache.contains(s.add(1)));
    }

    void aLargePictureIsHandedOnButNotKept() {
        ImageCacheStage s;
        const QString a = s.add(1);
        QVERIFY(s.load(a));
        s.cache.clear();
        s.fetches.bytes.insert(a, QByteArray(1'000'000, 'x'));
        const auto big = s.load(a);
        QVERIFY(big);
        QCOMPARE(big->size(), 1'000'000);
        QVERIFY(!s.cache.contains(a));
        QCOMPARE(s.cache.totalBytes(), 0);
        // After clear, the next load fetches again.
        QCOMPARE(s.fetches.counts.value(a), 2);
    }

    void theBytesStayUnderSixMebibytes() {
        ImageCacheStage s;
        // Ten pictures make 7'000'000 bytes. Eight take 5'600'000 and fit, a ninth would reach
        // 6'300'000, over 6'291'456. So 0 and 1 are evicted and 2 is the oldest left.
        for (int i = 0; i < 10; ++i) QVERIFY(s.load(s.add(i, 700'000)));
        QVERIFY(s.cache.totalBytes() <= NetEaseImageCache::kMaxTotalBytes);
        QCOMPARE(s.cache.count(), 8);
        QCOMPARE(s.cache.order().first(), s.add(2, 700'000));
    }

    void twoViewsOfOneAddressFetchOnce() {
        ImageCacheStage s;
        const QString a = s.add(3);
        s.fetches.gates.insert(a, AsyncLatch::create());
        std::optional<QByteArray> first, second;
        int done = 0;
        const auto view = [&](std::optional<QByteArray>* out) {
            Async::startDetached(
                [](NetEaseImageCache* c, QString addr, std::optional<QByteArray>* o, int* d) -> QCoro::Task<> {
                    *o = co_await c->load(addr);
                    ++*d;
                }(&s.cache, a, out, &done),
                "test view");
        };
        view(&first);
        view(&second);
        // No event loop runs between the two views and this check, so the fetch has to start
        // within the first call and the second has to join it.
        QCOMPARE(s.fetches.counts.value(a), 1);
        s.fetches.gates.value(a)->open();
        QTRY_COMPARE(done, 2);
        QVERIFY(first && second);
        QCOMPARE(s.fetches.counts.value(a), 1);
    }

    void theFirstViewWaitsFourSecondsAndTheFetchStillFills() {
        ImageCacheStage s;
        const QString a = s.add(4);
        s.fetches.gates.insert(a, AsyncLatch::create());
        std::optional<std::optional<QByteArray>> out;
        Async::startDetached(
            [](NetEaseImageCache* c, QString addr, std::optional<std::optional<QByteArray>>* o) -> QCoro::Task<> {
                *o = co_await c->load(addr);
            }(&s.cache, a, &out),
            "test slow view");
        // One millisecond short of the limit the view must still be waiting; the next one ends it.
        s.fetches.clock.advance(NetEaseImageCache::kFirstWaitMs - 1);
        QVERIFY(!out);
        s.fetches.clock.advance(1);
        QTRY_VERIFY(out.has_value());
        // The load ended without a picture although the fetch is still held at its gate.
        QVERIFY(!*out);
        s.fetches.gates.value(a)->open();
        QTRY_VERIFY(s.cache.contains(a));
    }

    void candidatesAreTriedInOrder() {
        ImageCacheStage s;
        const QString https = u"https://p1.music.126.net/x.jpg"_qs, http = u"http://p1.music.126.net/x.jpg"_qs;
        // Only the http address has bytes, so the https one answers with no picture and the second
        // candidate is reached.
        s.fetches.bytes.insert(http, "png");
        std::optional<std::optional<QByteArray>> out;
        Async::startDetached(
            [](NetEaseImageCache* c, QStringList list, std::optional<std::optional<QByteArray>>* o) -> QCoro::Task<> {
                *o = co_await c->loadFirst(list);
            }(&s.cache, {https, http}, &out),
            "test candidates");
        QTRY_VERIFY(out.has_value());
        QCOMPARE(out->value_or(QByteArray()), QByteArray("png"));
        QCOMPARE(s.fetches.counts.value(https), 1);
        QVERIFY(!s.cache.contains(https));
    }
};

QTEST_GUILESS_MAIN(TestNetEaseImageCache)
#include "tst_netease_image_cache.moc"
