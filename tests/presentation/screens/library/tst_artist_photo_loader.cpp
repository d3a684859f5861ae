#include "core/async/async_latch.h"
#include "fake_clock.h"
#include "presentation/screens/library/artist_photo_loader.h"
#include "presentation/widgets/library/artist_photo_images.h"
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The artists tab's photo batches over a scripted player and the fake clock:
// what is asked, when, how often, and which photos are kept.
namespace {
struct Ask {
    QStringList names;
    CancelToken token;
    qint64 atMs = 0;
    std::shared_ptr<AsyncLatch> answered = AsyncLatch::create();
    ApiResult<SingerPhotoResponse> reply = ApiResult<SingerPhotoResponse>::failure(ApiError::make(ApiError::Kind::Other, {}));
};

// A photo of `bytes` bytes as the player sends it (base64, optionally with a data prefix).
QString photoText(int bytes, bool prefixed = true) {
    const QString base64 = QString::fromLatin1(QByteArray(bytes, 'p').toBase64());
    return prefixed ? QStringLiteral("data:image/png;base64,") + base64 : base64;
}

ApiResult<SingerPhotoResponse> photosOf(const QStringList& names, int bytes = 10) {
    SingerPhotoResponse r;
    r.code = 1;
    for (const QString& name : names) r.data << SingerPhotoItem{name, photoText(bytes)};
    return ApiResult<SingerPhotoResponse>::success(r);
}

struct Bench {
    FakeClock clock;
    QList<std::shared_ptr<Ask>> asks;
    std::unique_ptr<ArtistPhotoLoader> loader;

    Bench() {
        loader = std::make_unique<ArtistPhotoLoader>(
            [this](QList<QPair<QString, QString>> artists, CancelToken token) { return fetch(artists, token); }, clock);
    }
    QCoro::Task<ApiResult<SingerPhotoResponse>> fetch(QList<QPair<QString, QString>> artists, CancelToken token) {
        auto ask = std::make_shared<Ask>();
        for (const auto& a : artists) ask->names << a.first;
        ask->token = token;
        ask->atMs = clock.nowMs();
        asks << ask;
        // A cancel ends the request at once, as the transport's does.
        QObject::connect(token.notifier(), &CancelTokenState::cancelledNow, token.notifier(), [ask] {
            ask->reply = ApiResult<SingerPhotoResponse>::failure(ApiError::make(ApiError::Kind::Cancelled, "cancelled"));
            ask->answered->open();
        });
        if (!ask->answered->isOpen()) co_await AsyncLatch::wait(ask->answered, clock, -1);
        co_return ask->reply;
    }
    // Answers the newest ask and lets the loader take it.
    bool answer(ApiResult<SingerPhotoResponse> reply) {
        const std::shared_ptr<Ask> ask = asks.last();
        ask->reply = std::move(reply);
        ask->answered->open();
        return QTest::qWaitFor([&] { return !loader->isLoading(); }, 5000);
    }
    static QStringList names(const QString& stem, int count, int first = 0) {
        QStringList out;
        for (int i = first; i < first + count; ++i) out << stem + QString::number(i);
        return out;
    }
    void build(const QStringList& shown, const QString& path = QStringLiteral("/p.jpg")) {
        for (const QString& name : shown) loader->cardBuilt(name, path);
    }
};
}  // namespace

class TestArtistPhotoLoader : public QObject {
    Q_OBJECT
private slots:
    // Forty cards built at once: two requests of 20, the second 80 ms after the first answered.
    void fortyCardsAreTwoBatchesOfTwenty() {
        Bench b;
        b.build(Bench::names("A", 40));
        QVERIFY(b.asks.isEmpty());
        b.clock.advance(79);
        QVERIFY(b.asks.isEmpty());
        b.clock.advance(1);
        QTRY_COMPARE(b.asks.size(), 1);
        QCOMPARE(b.asks.first()->names, Bench::names("A", 20));
        b.clock.advance(500);
        QCOMPARE(b.asks.size(), 1);  // one at a time
        QVERIFY(b.answer(photosOf(Bench::names("A", 20))));
        const qint64 answeredAt = b.clock.nowMs();
        b.clock.advance(79);
        QCOMPARE(b.asks.size(), 1);
        b.clock.advance(1);
        QTRY_COMPARE(b.asks.size(), 2);
        QCOMPARE(b.asks.last()->names, Bench::names("A", 20, 20));
        QCOMPARE(b.asks.last()->atMs - answeredAt, 80);
        QVERIFY(b.answer(photosOf(Bench::names("A", 20, 20))));
        QCOMPARE(b.loader->cachedCount(), 40);
        // Kept photos are shown again without asking.
        QVERIFY(b.loader->cardBuilt("A3", "/p.jpg").startsWith("image://artistphoto/"));
        b.clock.advance(1000);
        QCOMPARE(b.asks.size(), 2);
    }

    // No path, no request; a name asked once is not asked again, also when the player had no photo for it.
    void onlyArtistsWithAPathAreAskedOnce() {
        Bench b;
        QVERIFY(b.loader->cardBuilt("NoPhoto", {}).isEmpty());
        b.build({"X", "Y"});
        b.build({"X"});
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 1);
        QCOMPARE(b.asks.first()->names, (QStringList{"X", "Y"}));
        QVERIFY(b.answer(photosOf({"X"})));
        b.build({"X", "Y"});
        QVERIFY(b.loader->cardBuilt("NoPhoto", {}).isEmpty());
        b.clock.advance(1000);
        QCOMPARE(b.asks.size(), 1);
        QVERIFY(!b.loader->peek("X").isEmpty());
        QVERIFY(b.loader->peek("Y").isEmpty());
    }

    // Photo text after the last comma, or whole without one; a bad one is skipped and not
    // asked again; a failed reply (any code but 1) lets every name be asked again.
    void repliesAreDecodedStrictly() {
        Bench b;
        b.build({"Prefixed", "Bare", "Broken", "Empty"});
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 1);
        SingerPhotoResponse r;
        r.code = 1;
        r.data = {SingerPhotoItem{"Prefixed", photoText(12)}, SingerPhotoItem{"Bare", photoText(7, false)},
                  SingerPhotoItem{"Broken", QStringLiteral("data:image/png;base64,@@not base64@@")},
                  SingerPhotoItem{"Empty", QString()}};
        QSignalSpy changed(b.loader.get(), &ArtistPhotoLoader::photosChanged);
        QVERIFY(b.answer(ApiResult<SingerPhotoResponse>::success(r)));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toStringList(), (QStringList{"Prefixed", "Bare"}));
        QCOMPARE(b.loader->cachedBytes(), 19);
        const QString source = b.loader->peek("Prefixed");
        QCOMPARE(ArtistPhotoImages::bytes(source.section('/', -1)), QByteArray(12, 'p'));
        b.build({"Broken", "Empty"});
        b.clock.advance(1000);
        QCOMPARE(b.asks.size(), 1);

        b.build({"Later"});
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 2);
        SingerPhotoResponse refused;
        refused.code = -1;
        QVERIFY(b.answer(ApiResult<SingerPhotoResponse>::success(refused)));
        b.build({"Later"});
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 3);
        QCOMPARE(b.asks.last()->names, QStringList{"Later"});
    }

    // 200 photos kept: the 201st evicts the least recently used (a card built
    // counts as a use), whose card then asks for it again; the byte limit evicts too.
    void theCacheKeepsTheMostRecentlyUsed() {
        Bench b;
        for (int batch = 0; batch < 10; ++batch) {
            b.build(Bench::names("A", 20, batch * 20));
            b.clock.advance(80);
            QTRY_COMPARE(b.asks.size(), batch + 1);
            QVERIFY(b.answer(photosOf(b.asks.last()->names)));
        }
        QCOMPARE(b.loader->cachedCount(), 200);
        const int imagesBefore = ArtistPhotoImages::count();
        QVERIFY(!b.loader->cardBuilt("A0", "/p.jpg").isEmpty());  // A0 used again: A1 is now the oldest
        b.build({"New"});
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 11);
        QSignalSpy changed(b.loader.get(), &ArtistPhotoLoader::photosChanged);
        QVERIFY(b.answer(photosOf({"New"})));
        QCOMPARE(b.loader->cachedCount(), 200);
        QVERIFY(b.loader->peek("A1").isEmpty());
        QVERIFY(!b.loader->peek("A0").isEmpty());
        QCOMPARE(changed.first().first().toStringList(), (QStringList{"New", "A1"}));
        QCOMPARE(ArtistPhotoImages::count(), imagesBefore);  // the evicted image went with it
        b.build({"A1"});
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 12);
        QCOMPARE(b.asks.last()->names, QStringList{"A1"});
        QVERIFY(b.answer(photosOf({})));

        // Four photos of 5 MiB fit in 24 MiB, a fifth pushes the oldest out.
        Bench big;
        for (const QString& name : {"P", "Q", "R", "S", "T"}) {
            big.build({name});
            big.clock.advance(80);
            QTRY_VERIFY(!big.asks.isEmpty() && big.asks.last()->names == QStringList{name});
            QVERIFY(big.answer(photosOf({name}, 5 * 1024 * 1024)));
        }
        QCOMPARE(big.loader->cachedCount(), 4);
        QVERIFY(big.loader->peek("P").isEmpty());
        QVERIFY(big.loader->cachedBytes() <= ArtistPhotoLoader::kMaxBytes);
    }

    // Other artists shown: the queued names go, a running batch for them is
    // given up, and they are asked again when their cards are built again.
    void anotherLetterDropsTheOldWork() {
        Bench b;
        b.build(Bench::names("A", 25));
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 1);
        b.loader->prune({"Z0", "Z1"});
        QVERIFY(b.asks.first()->token.isCancelled());
        QTRY_VERIFY(!b.loader->isLoading());
        QVERIFY(b.loader->pendingNames().isEmpty());
        b.build({"Z0", "Z1"});
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 2);
        QCOMPARE(b.asks.last()->names, (QStringList{"Z0", "Z1"}));
        QVERIFY(b.answer(photosOf({"Z0", "Z1"})));
        // The same artists shown again keep their work; cached photos are not pruned.
        b.build({"A0"});
        b.loader->prune({"A0", "Z0"});
        QCOMPARE(b.loader->pendingNames(), QStringList{"A0"});
        QVERIFY(!b.loader->peek("Z1").isEmpty());
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 3);
        QCOMPARE(b.asks.last()->names, QStringList{"A0"});
        QVERIFY(b.answer(photosOf({"A0"})));
    }

    // A tab that goes gives up its running batch and its images.
    void aGoneTabLeavesNothing() {
        Bench b;
        const int before = ArtistPhotoImages::count();
        b.build({"A", "B"});
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 1);
        QVERIFY(b.answer(photosOf({"A"})));
        QCOMPARE(ArtistPhotoImages::count(), before + 1);
        b.build({"C"});
        b.clock.advance(80);
        QTRY_COMPARE(b.asks.size(), 2);
        const CancelToken running = b.asks.last()->token;
        b.loader.reset();
        QVERIFY(running.isCancelled());
        QCOMPARE(ArtistPhotoImages::count(), before);
    }

    // A stored photo is peer data: the provider decodes it on the loader's
    // thread, under the decoder's size limit, at the size the card asks for.
    void photosDecodeOffTheGuiThreadAndBounded() {
        ArtistPhotoImageProvider provider;
        QVERIFY(provider.flags() & QQmlImageProviderBase::ForceAsynchronousImageLoading);
        QByteArray gif("GIF89a\x6e\x0f\x6e\x0f\x80\0\0\0\0\0\xff\xff\xff\x2c\0\0\0\0\x6e\x0f\x6e\x0f\0\x02\x02\x44\x01\0\x3b", 35);
        const QString huge = ArtistPhotoImages::store("huge", gif);
        QSize size(-1, -1);
        QVERIFY(provider.requestImage("huge", &size, QSize(120, 120)).isNull());  // 3950 x 3950 declared
        ArtistPhotoImages::remove(huge);
        QImage picture(1200, 800, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 40);
        const QString shown = ArtistPhotoImages::store("shown", jpeg);
        QCOMPARE(provider.requestImage("shown", &size, QSize(120, 120)).size(), QSize(180, 120));
        ArtistPhotoImages::remove(shown);
    }
};

QTEST_GUILESS_MAIN(TestArtistPhotoLoader)
#include "tst_artist_photo_loader.moc"
