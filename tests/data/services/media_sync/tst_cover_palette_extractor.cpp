/*
 * Checks how a cover picture becomes a two-colour gradient, and how extraction behaves with
 * threads, a time limit and a cache. The colour rules are tested through static functions on small
 * images made by filled(). The asynchronous path starts from a Source, decodes on a pool thread,
 * reports to the decode observer there, and returns colours or nothing to the awaiting test. Time
 * comes from a FakeClock that tests advance by hand, and cleanup() has to take the objects down in
 * a fixed order, because a decode may still be running.
 */
#include "data/services/media_sync/cover_palette_extractor.h"
#include "fake_clock.h"
#include "non_regular_file.h"
#include <QTemporaryDir>
#include <QBuffer>
#include <QCoroTask>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

namespace {
// The format has an alpha channel, which the transparent cover test needs; the alpha of the colour
// passed in would otherwise be lost.
QImage filled(QColor color, int w = 16, int h = 16) {
    QImage img(w, h, QImage::Format_RGBA8888);
    img.fill(color);
    return img;
}
// PNG is lossless, so the decoder gets back exactly the colours that were filled in.
QByteArray png(const QImage& img) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}
}  // namespace

class TestCoverPaletteExtractor : public QObject {
    Q_OBJECT
    // A clock that never moves unless a test says so: a slow machine must not
    // hit the time-out.
    std::unique_ptr<FakeClock> m_clock;
    // Holds a reference to *m_clock. It is declared after the clock, so it is also destroyed
    // before it if cleanup() has not run.
    std::unique_ptr<CoverPaletteExtractor> m_extractor;

private slots:
    void init() {
        m_clock = std::make_unique<FakeClock>();
        m_extractor = std::make_unique<CoverPaletteExtractor>(*m_clock);
    }
    // The extractor goes first, then the pool is drained, and only then is the clock freed, so a
    // job left over from a test can't run on into the next one.
    void cleanup() {
        m_extractor.reset();
        QThreadPool::globalInstance()->waitForDone();
        m_clock.reset();
    }

    // Family 0 is grey; the others are hue steps of 30 degrees counted from 1. Hue 120 gives 120 /
    // 30 + 1 = 5 and hue 240 gives 9. Steps are centred on their hue, so 350 is nearer to 360 than
    // to 330 and wraps round to family 1.
    void colorFamilies_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("family");
        QTest::newRow("grey") << QColor(120, 120, 120) << 0;
        QTest::newRow("weakly saturated") << QColor(130, 125, 125) << 0;
        QTest::newRow("pure red") << QColor(255, 0, 0) << 1;
        QTest::newRow("hue 350 wraps to red") << QColor(255, 0, 43) << 1;
        QTest::newRow("orange 30") << QColor(255, 128, 0) << 2;
        QTest::newRow("green 120") << QColor(0, 255, 0) << 5;
        QTest::newRow("blue 240") << QColor(0, 0, 255) << 9;
    }
    void colorFamilies() {
        QFETCH(QColor, color);
        QFETCH(int, family);
        QCOMPARE(CoverPaletteExtractor::colorFamilyKey(color.red(), color.green(), color.blue()), family);
    }

    void pureRedPageGradient() {
        const auto colors = CoverPaletteExtractor::gradientFromImage(filled(Qt::red), false);
        QVERIFY(colors);
        // Pure red has saturation 1 and lightness 0.5; the page gradient lowers these to 0.6 and
        // to 0.42 and 0.28. The expected values go through hslToColor too, so both sides are
        // rounded alike.
        QCOMPARE(colors->at(0), CoverPaletteExtractor::hslToColor({0, 0.6, 0.42}));
        QCOMPARE(colors->at(1), CoverPaletteExtractor::hslToColor({0, 0.6, 0.28}));
    }

    void playerCapsSaturationOfNearlyGreyCovers_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("player");
        QTest::addColumn<double>("maxSaturation");
        QTest::newRow("grey for the player") << QColor(128, 128, 128) << true << 0.0;
        // The channels range from 10 to 25, a spread of 15. In HSL this dark colour still has a
        // saturation of 15 / 35, about 0.43, so saturation alone wouldn't reveal it as nearly
        // grey. The player caps it at 0.12, while a page does not.
        QTest::newRow("spread 15 for the player") << QColor(10, 25, 20) << true << 0.12;
        QTest::newRow("spread 15 for a page") << QColor(10, 25, 20) << false << 0.6;
    }
    void playerCapsSaturationOfNearlyGreyCovers() {
        QFETCH(QColor, color);
        QFETCH(bool, player);
        QFETCH(double, maxSaturation);
        const auto colors = CoverPaletteExtractor::gradientFromImage(filled(color), player);
        QVERIFY(colors);
        for (const QColor& c : *colors) {
            const auto hsl = CoverPaletteExtractor::colorToHsl(c);
            // The small margins here and below allow for rounding to 8-bit channels and back to
            // HSL.
            QVERIFY2(hsl.s <= maxSaturation + 0.01, qPrintable(QString::number(hsl.s)));
            QVERIFY(hsl.l <= 0.42 + 0.005);
        }
        if (player && maxSaturation == 0.0) QCOMPARE(colors->at(0).red(), colors->at(0).blue());
        // The page must stay above the player's cap; without this check a cap applied to both
        // would pass unnoticed.
        if (!player) QVERIFY(CoverPaletteExtractor::colorToHsl(colors->at(0)).s > 0.12);
    }

    void transparentCoverHasNoGradient() {
        // Alpha 127 is just under half of 255. With the whole picture that transparent no colour
        // is left to count, and the result is absent rather than black.
        QVERIFY(!CoverPaletteExtractor::gradientFromImage(filled(QColor(255, 0, 0, 127)), true));
    }

    // One blue and one red pixel tie at a count of one. Blue is family 9 and red family 1, so blue
    // coming first shows that the order of meeting decides, not the family number.
    void tieGoesToFamilyMetFirst() {
        QImage img(2, 1, QImage::Format_RGBA8888);
        img.setPixelColor(0, 0, QColor(0, 0, 255));
        img.setPixelColor(1, 0, QColor(255, 0, 0));
        const auto swatches = CoverPaletteExtractor::computeSwatches(img);
        QCOMPARE(swatches.size(), 2);
        QCOMPARE(swatches[0].color, QColor(0, 0, 255));
        QCOMPARE(swatches[1].color, QColor(255, 0, 0));
    }

    void decodesOffTheCallingThread() {
        QThread* decodeThread = nullptr;
        // The observer runs on the thread that decodes. The variable is read only after waitFor
        // has returned, when the decode is over.
        m_extractor->setDecodeObserver([&] { decodeThread = QThread::currentThread(); });
        const QByteArray bytes = png(filled(QColor(200, 40, 40), 2400, 1600));
        auto task = m_extractor->extractDetailGradientColors(CoverPaletteExtractor::Source::fromBytes(bytes));
        const auto colors = QCoro::waitFor(std::move(task));
        QVERIFY(colors);
        QVERIFY(decodeThread);
        QVERIFY(decodeThread != QThread::currentThread());
    }

    // A cover file of the app's folders is read only when it is a regular
    // file: a pipe, device or folder in its place gives no colours at once,
    // and never holds the decoding thread.
    void aCoverThatIsNoRegularFileGivesNoColours_data() {
        QTest::addColumn<QString>("kind");  // empty: a regular picture file
        QTest::newRow("a picture") << QString();
        QTest::newRow("a named pipe") << "fifo";
        QTest::newRow("a link to a device") << "device";
        QTest::newRow("a folder") << "folder";
    }
    void aCoverThatIsNoRegularFileGivesNoColours() {
        QFETCH(QString, kind);
        QTemporaryDir covers;
        const QString path = covers.filePath("cover.png");
        if (kind.isEmpty()) {
            // The file object ends with this block, which flushes and closes it before the
            // extractor opens the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(png(filled(QColor(200, 40, 40))));
        } else {
            QVERIFY(makeNonRegularFile(kind, path));
        }
        const auto colors = QCoro::waitFor(m_extractor->extractDetailGradientColors(CoverPaletteExtractor::Source::fromFile(path)));
        QCOMPARE(colors.has_value(), kind.isEmpty());
    }

    void slowDecodeTimesOutAfterFiveSeconds() {
        FakeClock& clock = *m_clock;
        QSemaphore entered, release;
        // The worker signals that it has started and then blocks until released, so the decode is
        // held open for as long as the test needs, without sleeping.
        m_extractor->setDecodeObserver([&] { entered.release(); release.acquire(); });
        // The outer optional tells whether an answer has come, the inner one whether it holds
        // colours. A time-out is therefore a set outer value with an empty inner one.
        std::optional<std::optional<QList<QColor>>> outcome;
        // A coroutine lambda reaches its captures through the lambda object, so run must be a
        // named variable that lives until task has finished.
        auto run = [&]() -> QCoro::Task<> {
            outcome = co_await m_extractor->extractPlayerGradientColors(
                CoverPaletteExtractor::Source::fromBytes(png(filled(Qt::red))), "slow");
        };
        auto task = run();
        entered.acquire();
        // At 4999 ms there must be no answer yet; one more millisecond makes 5000 and the answer
        // arrives while the worker is still blocked.
        clock.advance(4999);
        QVERIFY(!outcome);
        clock.advance(1);
        QVERIFY(outcome);
        QVERIFY(!*outcome);
        // The worker has to be freed before the semaphores go out of scope. Draining the pool then
        // lets the late decode finish, so the size check proves that its result wasn't stored
        // under "slow".
        release.release();
        QCoro::waitFor(std::move(task));
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(m_extractor->cacheSize(), 0);
    }

    void anExtractionOutlivingTheExtractorStillAnswers() {
        QSemaphore entered, release;
        m_extractor->setDecodeObserver([&] { entered.release(); release.acquire(); });
        auto task = m_extractor->extractDetailGradientColors(
            CoverPaletteExtractor::Source::fromBytes(png(filled(QColor(200, 40, 40)))), "gone");
        entered.acquire();
        // The extractor is destroyed while the worker waits inside the observer. The pending task
        // must still deliver colours, so it can't depend on the extractor being alive.
        m_extractor.reset();
        release.release();
        QVERIFY(QCoro::waitFor(std::move(task)));
    }

    void cacheDropsOldestStoredEvenWhenRead() {
        const auto source = CoverPaletteExtractor::Source::fromBytes(png(filled(Qt::red)));
        // Fills the cache to its limit with keys 0 to 23, key 0 being the oldest.
        for (int i = 0; i < 24; ++i)
            QVERIFY(QCoro::waitFor(m_extractor->extractDetailGradientColors(source, QString::number(i))));
        QCOMPARE(m_extractor->cacheSize(), 24);
        // A hit on key 0 is answered from the cache, even for a source that no longer decodes.
        const auto broken = CoverPaletteExtractor::Source::fromBytes("not an image");
        QVERIFY(QCoro::waitFor(m_extractor->extractDetailGradientColors(broken, "0")));
        // Storing a 25th key pushes out key 0 although it was read just before: age since storing
        // counts, not last use. The broken source then tells hits from misses, as it can give
        // colours only from the cache: nothing for key 0, a result for key 1.
        QVERIFY(QCoro::waitFor(m_extractor->extractDetailGradientColors(source, "24")));
        QCOMPARE(m_extractor->cacheSize(), 24);
        QVERIFY(!QCoro::waitFor(m_extractor->extractDetailGradientColors(broken, "0")));
        QVERIFY(QCoro::waitFor(m_extractor->extractDetailGradientColors(broken, "1")));
    }

    // An extraction without a key still returns colours but stores nothing, so unrelated covers
    // can't end up sharing one entry.
    void noKeyNeverTouchesCache() {
        const auto source = CoverPaletteExtractor::Source::fromBytes(png(filled(Qt::blue)));
        QVERIFY(QCoro::waitFor(m_extractor->extractPlayerGradientColors(source)));
        QCOMPARE(m_extractor->cacheSize(), 0);
    }
};

// QImage and QColor work without a GUI application, so a core application is enough for these
// tests.
QTEST_GUILESS_MAIN(TestCoverPaletteExtractor)
#include "tst_cover_palette_extractor.moc"
