/*
 * Drives DeviceArtworkService with a gated fetch function, a fake clock and a changeable base
 * address, so each case decides when a fetch ends and with what. A case starts loads through
 * load(), which runs a coroutine that writes into a shared ArtworkLoad, then ends single fetches
 * with GatedFetcher::release() and checks what the waiters got. The index given to release()
 * counts fetches in the order they began, not loads: a queued, shared or cached load adds no index
 * of its own until it causes a fetch. Time limits are tested by advancing the clock.
 */
#include "data/services/media_sync/device_artwork_service.h"
#include "fake_clock.h"
#include <QCoroSignal>
#include <QtTest>

namespace {
// Fetches that stay open until the test releases them.
class GatedFetcher : public QObject {
    Q_OBJECT
public:
    // What the service passed to one fetch, recorded at the moment the fetch began.
    struct Call {
        QString url;
        DeviceArtworkService::Headers headers;
    };
    QList<Call> calls;
    // An entry ends the fetch of that index and is taken out when it returns. A result stored
    // before its fetch begins would let that fetch finish without waiting.
    QHash<int, DeviceArtworkService::Fetched> results;  // by call index
    int active = 0;
    // The highest number of fetches open together, kept so that a brief excess still shows after
    // those fetches have ended.
    int maxActive = 0;

    // Both parameters are taken by value because the coroutine goes on after the caller's
    // arguments are gone. The signal wakes every open fetch, so each one looks for its own index
    // again and waits on if the release was meant for another.
    QCoro::Task<DeviceArtworkService::Fetched> fetch(QString url, DeviceArtworkService::Headers headers) {
        // Read before the append, so the index equals the position of this call in calls.
        const int index = calls.size();
        calls.append({url, headers});
        maxActive = std::max(maxActive, ++active);
        while (!results.contains(index)) co_await qCoro(this, &GatedFetcher::released);
        --active;
        co_return results.take(index);
    }
    // No bytes means no picture; unreachable adds that the player itself could not be reached,
    // which the service handles differently. The result is stored before the signal, or the woken
    // fetch would not find it. The event rounds afterwards let the waiting loads finish, so a case
    // can check them right after this returns.
    void release(int index, std::optional<QByteArray> bytes, bool unreachable = false) {
        results.insert(index, DeviceArtworkService::Fetched(std::move(bytes), unreachable));
        emit released();
        // Awaited signals may resume through the event loop.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
signals:
    void released();
};

// Shared by the case and the coroutine, since either may end first. The done flag tells a load
// that still waits from one that was answered without a picture; bytes is empty in both.
struct ArtworkLoad {
    bool done = false;
    std::optional<QByteArray> bytes;
};

// The shared pointer is copied into the coroutine, which keeps the target alive across the wait.
// The service is used only to start the load, so it may be destroyed while this is suspended. The
// 7 is the same number that the service gets from its dependency and that isCached() is asked
// with.
QCoro::Task<> loadInto(DeviceArtworkService& service, QString url, std::shared_ptr<ArtworkLoad> out) {
    out->bytes = co_await service.load(url, 7);
    // Set last, so a load seen as done has its final bytes.
    out->done = true;
}
}  // namespace

class TestDeviceArtworkService : public QObject {
    Q_OBJECT

    FakeClock clock;
    // Owned by hand: created in init() and deleted in cleanup() after the service that calls it.
    GatedFetcher* fetcher = nullptr;
    std::unique_ptr<DeviceArtworkService> service;
    // The service reads this through a lambda, so a case can change it after init(). It keeps its
    // value from one case to the next.
    QString base = QStringLiteral("http://127.0.0.1:5000");

    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. A load answered from the cache is therefore already done when this returns.
    std::shared_ptr<ArtworkLoad> load(const QString& url) {
        auto out = std::make_shared<ArtworkLoad>();
        loadInto(*service, url, out);
        return out;
    }

private slots:
    // A new service and fetcher per case start the cache, the queue and the call indexes from
    // nothing. The clock is not renewed, so cases rely on time differences and not on absolute
    // times.
    void init() {
        fetcher = new GatedFetcher;
        service = std::make_unique<DeviceArtworkService>(DeviceArtworkService::Dependencies{
            [this](QString url, DeviceArtworkService::Headers h) { return fetcher->fetch(url, h); },
            [] { return quint64(7); }, [this] { return base; }, clock});
    }
    void cleanup() {
        service.reset();
        delete fetcher;
    }

    // u1 and u2 take both slots and u3 and u4 queue. Ending index 1 first shows that either slot
    // can free the queue: u3 becomes index 2, and ending index 0 then starts u4 as index 3.
    void neverMoreThanTwoFetchesAndFifoOrder() {
        const auto a = load("u1"), b = load("u2"), c = load("u3"), d = load("u4");
        QCOMPARE(fetcher->calls.size(), 2);
        QCOMPARE(service->queuedFetches(), 2);
        fetcher->release(1, QByteArray("two"));
        QVERIFY(b->done);
        QCOMPARE(*b->bytes, QByteArray("two"));
        QCOMPARE(fetcher->calls.size(), 3);
        QCOMPARE(fetcher->calls.at(2).url, QStringLiteral("u3"));
        fetcher->release(0, QByteArray("one"));
        fetcher->release(2, QByteArray("three"));
        fetcher->release(3, QByteArray("four"));
        QVERIFY(a->done && c->done && d->done);
        QCOMPARE(fetcher->maxActive, 2);
        QCOMPARE(service->activeFetches(), 0);
    }

    // Both loads share fetch 0, which is still open when the service is destroyed. Its end must
    // reach the two waiters without touching the service.
    void aFetchOutlivingTheServiceStillAnswersItsWaiters() {
        const auto a = load("u"), b = load("u");
        service.reset();
        fetcher->release(0, QByteArray("img"));
        QVERIFY(a->done && b->done);
        QCOMPARE(*a->bytes, QByteArray("img"));
        QCOMPARE(*b->bytes, QByteArray("img"));
    }

    // The second load joins the open fetch; the third comes after it ended and is answered from
    // the cache, so the call count stays at 1.
    void sameUrlSharesOneFetch() {
        const auto a = load("u"), b = load("u");
        QCOMPARE(fetcher->calls.size(), 1);
        fetcher->release(0, QByteArray("img"));
        QCOMPARE(*a->bytes, QByteArray("img"));
        QCOMPARE(*b->bytes, QByteArray("img"));
        const auto again = load("u");
        QVERIFY(again->done);
        QCOMPARE(fetcher->calls.size(), 1);
    }

    // No bytes and an empty body count as the same failure, so both rows go through the same
    // checks.
    void failureBlocksTheKeyFor30s_data() {
        QTest::addColumn<std::optional<QByteArray>>("result");
        QTest::newRow("failed") << std::optional<QByteArray>();
        QTest::newRow("empty body") << std::optional<QByteArray>(QByteArray());
    }
    // The block ends at exactly 30 seconds: at 29,999 ms a load is answered at once without bytes
    // and without a fetch, and one millisecond later the next load fetches again.
    void failureBlocksTheKeyFor30s() {
        QFETCH(std::optional<QByteArray>, result);
        const auto first = load("u"), second = load("u");
        fetcher->release(0, result);
        QVERIFY(first->done && !first->bytes && !second->bytes);
        clock.advance(29'999);
        const auto blocked = load("u");
        QVERIFY(blocked->done && !blocked->bytes);
        QCOMPARE(fetcher->calls.size(), 1);
        clock.advance(1);
        load("u");
        QCOMPARE(fetcher->calls.size(), 2);
    }

    // A cover that could not reach the player (it restarts) waits off the fetch
    // slots and is asked once more when the player answers again, here with
    // another cover; asked again, it is never asked a third time.
    void aCoverThatCouldNotReachThePlayerIsAskedAgainWhenItAnswers() {
        const auto a = load("u1"), b = load("u2");
        // The unreachable flag leaves both loads open but frees their slots, so u3 and u4 below
        // start at once as calls 2 and 3.
        fetcher->release(0, std::nullopt, true);
        fetcher->release(1, std::nullopt, true);
        QVERIFY(!a->done && !b->done);
        QCOMPARE(service->awaitingPlayer(), 2);
        QCOMPARE(service->activeFetches(), 0);
        const auto missing = load("u3"), drawn = load("u4");
        QCOMPARE(fetcher->calls.size(), 4);
        fetcher->release(2, std::nullopt);  // answered without a picture: not asked again
        QVERIFY(missing->done && !missing->bytes);
        fetcher->release(3, QByteArray("four"));
        QVERIFY(drawn->done);
        // The repeated fetches come as calls 4 and 5, in the order the covers began to wait. The
        // check polls, since they may need more turns of the event loop.
        QTRY_COMPARE(fetcher->calls.size(), 6);
        QCOMPARE(fetcher->calls[4].url, QString("u1"));
        QCOMPARE(fetcher->calls[5].url, QString("u2"));
        fetcher->release(4, QByteArray("one"));
        // This is the second unreachable answer for u2, so its load ends without bytes and does
        // not wait again.
        fetcher->release(5, std::nullopt, true);
        QVERIFY(a->done && b->done);
        QCOMPARE(*a->bytes, QByteArray("one"));
        QVERIFY(!b->bytes);
        // Gives a third request the chance to show up before the count is checked.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QCOMPARE(fetcher->calls.size(), 6);
        QCOMPARE(service->awaitingPlayer(), 0);
    }

    // The wait is bounded in time and in how many covers wait at once.
    void aCoverWaitsForThePlayerForTwoMinutesAtMost() {
        const auto a = load("u");
        fetcher->release(0, std::nullopt, true);
        // One millisecond before the window closes the load still waits; the next one ends it
        // without bytes.
        clock.advance(DeviceArtworkService::kPlayerBackWindowMs - 1);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QVERIFY(!a->done);
        clock.advance(1);
        QTRY_VERIFY(a->done);
        QVERIFY(!a->bytes);
        // Sent by hand after the wait has ended: a cover that was given up must not be asked for
        // again, so the count stays at 1.
        emit service->playerAnswered();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QCOMPARE(fetcher->calls.size(), 1);

        QList<std::shared_ptr<ArtworkLoad>> loads;
        // Runs one cover past the limit. Call 0 was "u", so cover i is call i + 1. The last cover
        // finds no room and is answered at once without bytes, while the first keeps its place.
        for (int i = 0; i <= DeviceArtworkService::kMaxAwaitingPlayer; ++i) {
            loads << load("w" + QString::number(i));
            fetcher->release(i + 1, std::nullopt, true);
        }
        QCOMPARE(service->awaitingPlayer(), DeviceArtworkService::kMaxAwaitingPlayer);
        QVERIFY(loads.last()->done && !loads.last()->bytes);
        QVERIFY(!loads.first()->done);
    }

    void leastRecentlyUsedIsEvictedAt301() {
        // Each address is new and its fetch ends before the next begins, so the loop number is
        // also the call index.
        for (int i = 0; i < 300; ++i) {
            load(QString::number(i));
            fetcher->release(i, QByteArray("x"));
        }
        QCOMPARE(service->cachedEntries(), 300);
        // Answered from the cache without a fetch, so "300" below is call 300. With "0" used
        // again, "1" is the oldest entry and makes room.
        QVERIFY(load("0")->done);  // touch: now most recent
        load("300");
        fetcher->release(300, QByteArray("x"));
        QCOMPARE(service->cachedEntries(), 300);
        QVERIFY(service->isCached("0", 7));
        QVERIFY(!service->isCached("1", 7));
    }

    // A large cover is handed on but not kept encoded; small ones are kept up to the byte cap,
    // the least recently used going first.
    void byteBoundAndOversizedImage() {
        // One byte over the limit for a kept cover: the load gets all of it, but the cache does
        // not take it.
        const QByteArray big(DeviceArtworkService::kMaxCachedCoverBytes + 1, 'b');
        const auto huge = load("huge");
        fetcher->release(0, big);
        QCOMPARE(huge->bytes->size(), big.size());
        QVERIFY(!service->isCached("huge", 7));
        // Exactly at the limit, which is still kept.
        const QByteArray cover(DeviceArtworkService::kMaxCachedCoverBytes, 'c');
        const int fit = int(DeviceArtworkService::kMaxCacheBytes / cover.size());
        // Loads one cover more than fit, so only "0" has to go. The call index is i + 1 because
        // "huge" was call 0.
        for (int i = 0; i <= fit; ++i) {
            load(QString::number(i));
            fetcher->release(i + 1, cover);
        }
        QVERIFY(!service->isCached("0", 7));
        QVERIFY(service->isCached("1", 7));
        QVERIFY(service->isCached(QString::number(fit), 7));
        // Holds only while the byte cap is an exact multiple of the cover limit; keep that in mind
        // when changing either constant. The covers that fit must also stay within the limit of
        // 300 entries.
        QCOMPARE(service->cachedBytes(), DeviceArtworkService::kMaxCacheBytes);
    }

    // A picture that arrived in a larger buffer is kept at its own size: the byte cap is what the cache holds.
    void aCachedPictureKeepsNoSlack() {
        QByteArray roomy;
        // Reserves 1,048,576 bytes for a picture of 11,000. The copy from the cache may have a
        // capacity of at most 11,064.
        roomy.reserve(1 << 20);
        roomy.append(QByteArray(11'000, 'c'));
        load("cover");
        fetcher->release(0, roomy);
        const auto again = load("cover");
        QVERIFY(again->done);
        QCOMPARE(*again->bytes, roomy);
        QCOMPARE_LE(again->bytes->capacity(), roomy.size() + 64);
    }

    // The covers of lists that closed are forgotten: shown again they are fetched again; a fetch
    // under way still answers and is kept, and a failed cover stays blocked.
    void droppedCoversAreFetchedAgain() {
        // The calls are 0 for "kept", 1 for "broken" and 2 for "pending", which is still open when
        // the cache is dropped.
        load("kept");
        fetcher->release(0, QByteArray("one"));
        load("broken");
        fetcher->release(1, std::nullopt);
        const auto pending = load("pending");
        service->dropCachedCovers();
        QCOMPARE(service->cachedEntries(), 0);
        QCOMPARE(service->cachedBytes(), 0);
        fetcher->release(2, QByteArray("three"));
        QCOMPARE(*pending->bytes, QByteArray("three"));
        QVERIFY(service->isCached("pending", 7));
        // The clock has not moved, so the block on "broken" still holds: the load is done at once
        // and the count stays at 3.
        QVERIFY(load("broken")->done);
        QCOMPARE(fetcher->calls.size(), 3);
        const auto again = load("kept");
        QCOMPARE(fetcher->calls.size(), 4);
        fetcher->release(3, QByteArray("one"));
        QCOMPARE(*again->bytes, QByteArray("one"));
    }

    void deviceCoverUrl_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("expected");
        QTest::newRow("same") << "http://127.0.0.1:5000" << "http://127.0.0.1:5000/music/cover?path=a" << true;
        QTest::newRow("trailing slash") << "http://127.0.0.1:5000" << "http://127.0.0.1:5000/music/cover/" << false;
        QTest::newRow("other port") << "http://127.0.0.1:5000" << "http://127.0.0.1:5001/music/cover" << false;
        QTest::newRow("default port") << "http://HOST" << "http://host:80/music/cover" << true;
        QTest::newRow("no device") << "" << "http://127.0.0.1:5000/music/cover" << false;
    }
    void deviceCoverUrl() {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QFETCH(bool, expected);
        // QFETCH declares a local of the same name, so the member that the service reads must be
        // named through this.
        this->base = base;
        QCOMPARE(service->isDeviceCoverUrl(url), expected);
    }

    // A picture on the player is one of its picture routes on its own address
    // and port; any other path there (a command, a listing) is none, however
    // it is written.
    void devicePictureUrl_data() {
        // Escapes are judged by what they stand for: %41 is a plain letter and passes, while
        // %2e%2e, %2F and %5C stand for dots, a slash and a backslash that could lead out of the
        // folder, and are refused. Port, host, scheme and user name each have a row in which the
        // path alone would pass.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("expected");
        QTest::newRow("cover route") << "http://127.0.0.1:5000/music/cover?path=a" << true;
        QTest::newRow("proxied now-playing artwork") << "http://127.0.0.1:5000/cover/1.jpg" << true;
        QTest::newRow("a cover from the tags") << "http://127.0.0.1:5000/data/media/metadata/art_cover/x.jpg" << true;
        QTest::newRow("an app's stamped cover") << "http://127.0.0.1:5000/media/cover/media_art_cover_third_party_1700.jpg" << true;
        QTest::newRow("an escaped letter") << "http://127.0.0.1:5000/cover/%41b.jpg" << true;
        QTest::newRow("a command") << "http://127.0.0.1:5000/music/command?action=next" << false;
        QTest::newRow("a restart") << "http://127.0.0.1:5000/device/restartApp" << false;
        QTest::newRow("a disconnect") << "http://127.0.0.1:5000/service/disConnect" << false;
        QTest::newRow("adding to the queue") << "http://127.0.0.1:5000/music/list/add/local?path=a" << false;
        QTest::newRow("an app's play") << "http://127.0.0.1:5000/apple/music/play/single?id=1" << false;
        QTest::newRow("below the cover route") << "http://127.0.0.1:5000/music/cover/x" << false;
        QTest::newRow("the proxy folder itself") << "http://127.0.0.1:5000/cover/" << false;
        QTest::newRow("up from the proxy folder") << "http://127.0.0.1:5000/cover/../music/command?action=next" << false;
        QTest::newRow("up, escaped") << "http://127.0.0.1:5000/cover/%2e%2e/music/command?action=next" << false;
        QTest::newRow("an escaped slash") << "http://127.0.0.1:5000/cover%2F..%2Fmusic%2Fcommand" << false;
        QTest::newRow("a backslash") << "http://127.0.0.1:5000/cover/..%5Cmusic%5Ccommand" << false;
        QTest::newRow("an unstamped app name") << "http://127.0.0.1:5000/music/media_art_cover_third_party_.jpg" << false;
        QTest::newRow("a cover path on another port") << "http://127.0.0.1:9998/cover/1.jpg" << false;
        QTest::newRow("another host") << "http://127.0.0.2:5000/cover/1.jpg" << false;
        QTest::newRow("another scheme") << "https://127.0.0.1:5000/cover/1.jpg" << false;
        QTest::newRow("a login") << "http://me@127.0.0.1:5000/cover/1.jpg" << false;
    }
    void devicePictureUrl() {
        QFETCH(QString, url);
        QFETCH(bool, expected);
        // Set again because the last row of deviceCoverUrl() leaves the base empty.
        base = QStringLiteral("http://127.0.0.1:5000");
        QCOMPARE(service->isDevicePictureUrl(url), expected);
    }
};

// The application object made here is what the processEvents() calls and the polling checks run
// on.
QTEST_GUILESS_MAIN(TestDeviceArtworkService)
#include "tst_device_artwork_service.moc"
