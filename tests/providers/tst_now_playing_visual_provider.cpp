/*
 * Drives NowPlayingVisualProvider through whole updates, with a fake clock and scripted artwork
 * steps in place of timers, downloads and palette work. An update first shows a grey fallback; a
 * picture then comes from fetch or loadFile, extractPalette reads it, and the resolved state
 * replaces the grey once a usable palette is back. VisualFixture owns the parts and counts the
 * calls, and the tests compare those counts with visualState(). Flags and replacement steps must
 * be set before updateNowPlaying, because the fetch and the first palette request can run inside
 * that call. The static identity and colour rules and the blur are checked directly.
 */
#include "core/async/clock.h"
#include "fake_clock.h"
#include "providers/music_provider.h"
#include "providers/now_playing_visual_provider.h"
#include "presentation/screens/music/music_screen_controller.h"
#include "core/media/artwork_blur.h"
#include <QCoroSignal>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
// Opens the palette answers the test holds back.
class PaletteGate : public QObject {
    Q_OBJECT
signals:
    // Wakes only the coroutines already waiting on it, so it has to be emitted after the answers
    // to release have been asked for; an earlier emission is lost.
    void opened();
};

QImage solidImage(QRgb color) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// An empty artwork leaves artworkUrl unset instead of storing an empty address. The source set
// here ends up as the last part of the song identity, as in "thirdParty:B|Artist|" followed by
// that source.
ThirdPartyMusicInfo appTrack(const QString& title, const QString& artwork) {
    ThirdPartyMusicInfo info;
    info.title = title;
    info.artist = QStringLiteral("Artist");
    info.metadataKeySource = QStringLiteral("com.vessany.vsncloudmusic");
    if (!artwork.isEmpty()) info.artworkUrl = artwork;
    return info;
}

// Artwork steps answered by the test's own functions; an unset one finds nothing.
struct ScriptedArtworkSteps : NowPlayingArtworkSource, NowPlayingArtworkProcessing {
    // The coroutine steps take their arguments by value, so the frame owns them across a co_await;
    // a reference could outlive the caller's string or image.
    std::function<QCoro::Task<std::optional<QImage>>(QString url)> fetch;
    std::function<QCoro::Task<std::optional<QImage>>(QString path)> loadFile;
    std::function<QCoro::Task<std::optional<QList<QColor>>>(QImage image, QString cacheKey)> palette;
    std::function<std::optional<QString>(QString name, QString path)> cachedPath;
    std::function<std::optional<QString>(QString coverArt)> cover;
    std::function<QCoro::Task<QImage>(QImage image)> blur;

    QCoro::Task<std::optional<QImage>> fetchNetworkImage(QString url) override {
        // The step is looked up at each call, so a test can replace it after the provider has been
        // built. Both arms of the conditional must be the same Task type, which is why the empty
        // answer comes from a small coroutine and not from std::nullopt.
        return fetch ? fetch(std::move(url)) : noImage();
    }
    QCoro::Task<std::optional<QImage>> loadFileImage(QString path) override {
        return loadFile ? loadFile(std::move(path)) : noImage();
    }
    std::optional<QString> cachedLocalArtworkPath(const QString& name, const QString& path) override {
        return cachedPath ? cachedPath(name, path) : std::nullopt;
    }
    std::optional<QString> coverUrl(const QString& coverArt) const override {
        return cover ? cover(coverArt) : std::nullopt;
    }
    QCoro::Task<std::optional<QList<QColor>>> extractPalette(QImage image, QString cacheKey) override {
        return palette ? palette(std::move(image), std::move(cacheKey)) : noPalette();
    }
    // Unlike the other steps, an unset blur does not come back empty: it returns the picture
    // unchanged.
    QCoro::Task<QImage> blurArtwork(QImage image) override { return blur ? blur(std::move(image)) : same(std::move(image)); }

    static QCoro::Task<std::optional<QImage>> noImage() { co_return std::nullopt; }
    static QCoro::Task<std::optional<QList<QColor>>> noPalette() { co_return std::nullopt; }
    static QCoro::Task<QImage> same(QImage image) { co_return image; }
};

// The provider over scripted steps; it counts what it was asked.
struct VisualFixture {
    // Declaration order matters: music is built from clock, and visual comes last so that it is
    // destroyed first, while the clock, gate and steps it was given still exist.
    FakeClock clock;
    MusicProvider music{clock};
    QStringList fetched;
    QStringList loadedFiles;
    int paletteRuns = 0;
    // How many of the two scripted colours an answer contains. Two make a usable palette; with 1
    // or 0 the provider stays on the fallback and tries again.
    int paletteColours = 2;
    PaletteGate gate;
    bool holdPalettes = false;
    ScriptedArtworkSteps steps;
    std::unique_ptr<NowPlayingVisualProvider> visual;

    VisualFixture() {
        // A coroutine lambda reaches its captures through the closure object, which here lives
        // inside steps. Replacing a step while one of its calls is suspended would destroy the
        // closure that call still needs.
        steps.fetch = [this](QString url) -> QCoro::Task<std::optional<QImage>> {
            fetched << url;
            co_return solidImage(0xFF336699);
        };
        steps.loadFile = [this](QString path) -> QCoro::Task<std::optional<QImage>> {
            loadedFiles << path;
            co_return solidImage(0xFF996633);
        };
        steps.palette = [this](QImage, QString) -> QCoro::Task<std::optional<QList<QColor>>> {
            // Counted before the wait, so a held request already shows in paletteRuns.
            ++paletteRuns;
            // The flag is read once, when the request starts. Clearing it later does not release a
            // request that is already waiting; only the gate does.
            if (holdPalettes) co_await qCoro(&gate, &PaletteGate::opened);
            QList<QColor> colours{QColor(0xFF204060), QColor(0xFF102030)};
            co_return colours.mid(0, paletteColours);
        };
        steps.cover = [](QString coverArt) -> std::optional<QString> {
            // The path is appended as it stands, without percent-encoding, so "/m/c.jpg" gives an
            // address ending in "path=/m/c.jpg".
            return QStringLiteral("http://127.0.0.1:5000/music/cover?path=") + coverArt;
        };
        steps.blur = [](QImage image) -> QCoro::Task<QImage> { co_return image; };
        // The same object is passed twice, once as the artwork source and once as the processing,
        // since it implements both interfaces.
        visual = std::make_unique<NowPlayingVisualProvider>(music, clock, steps, steps);
    }
    // Dereferences without a check, so it may be called only after an update has produced a state.
    const NowPlayingVisualState& state() const { return *visual->visualState(); }
};

// The picture the page's cover draws: the one its image address names.
QSize shownArtwork(const VisualFixture& f) {
    const QString source = f.visual->artworkSource();
    if (!source.startsWith(u"image://nowplaying/")) return {};
    return f.visual->imageForId(source.mid(QStringLiteral("image://nowplaying/").size())).size();
}
}  // namespace

class TestNowPlayingVisualProvider : public QObject {
    Q_OBJECT
private slots:
    void trackChangeShowsGreyAtOnceAndDropsTheOlderAnswer() {
        VisualFixture f;
        // Set before the first update because the scripted fetch does not suspend, so the palette
        // is requested before updateNowPlaying returns.
        f.holdPalettes = true;
        f.visual->updateNowPlaying(std::nullopt, appTrack("A", "http://127.0.0.1/a.jpg"));
        QVERIFY(f.visual->visualState());
        QVERIFY(f.state().isFallback);
        QCOMPARE(f.state().colors, NowPlayingVisualProvider::fallbackPalette());
        QCOMPARE(f.visual->baseColor(), QColor::fromRgba(0xFF2E2E2E));

        // B arrives while A's palette is still out: B's grey shows before any answer.
        f.visual->updateNowPlaying(std::nullopt, appTrack("B", "http://127.0.0.1/b.jpg"));
        QVERIFY(f.state().isFallback);
        // The fallback's key is "fallback:" followed by the song identity, so A's grey and B's
        // grey can be told apart although their colours are equal.
        QCOMPARE(f.state().artworkKey, QStringLiteral("fallback:thirdParty:B|Artist|com.vessany.vsncloudmusic"));
        emit f.gate.opened();  // both held answers come back; only B's may commit
        QCoreApplication::processEvents();
        QVERIFY(!f.state().isFallback);
        QVERIFY(f.state().songIdentity.contains(u"thirdParty:B|"));
        // The part of the cache key before the first '|' names the kind of source and the address,
        // which shows that the committed picture is B's and not A's.
        QCOMPARE(f.state().cacheKey.section(u'|', 0, 0), QStringLiteral("art:http://127.0.0.1/b.jpg"));
        QVERIFY(f.visual->artworkSource().startsWith(u"image://nowplaying/art/"));

        // Once resolved, a new cover for the same song changes nothing.
        const int revision = f.state().revision;
        f.holdPalettes = false;
        f.visual->updateNowPlaying(std::nullopt, appTrack("B", "http://127.0.0.1/b2.jpg"));
        QCOMPARE(f.state().revision, revision);
    }

    void imageWithoutPaletteIsNeverShown() {
        VisualFixture f;
        // One colour is too few, so each run counts as a failed attempt even though the fetch
        // itself succeeded.
        f.paletteColours = 1;
        QList<bool> fallbackSeen;
        // Connected before the update so that the first change is recorded too. Reading isFallback
        // inside the signal would catch a resolved state that appeared only briefly between two
        // greys.
        connect(f.visual.get(), &NowPlayingVisualProvider::changed, this,
                [&] { fallbackSeen << f.visual->isFallback(); });
        f.visual->updateNowPlaying(std::nullopt, appTrack("A", "http://127.0.0.1/a.jpg"));
        QCOMPARE(f.paletteRuns, 1);
        // Each pair is the time to advance and the runs expected by then. After the first run at 0
        // ms, retries wait 1000, 3000 and 10000 ms, each counted from the previous attempt: 999 ms
        // still gives 1 run, 1 ms more gives 2. The extra minute at the end shows that there is no
        // fifth run.
        const QList<std::pair<qint64, int>> steps{{999, 1}, {1, 2}, {2999, 2}, {1, 3}, {9999, 3}, {1, 4}, {60'000, 4}};
        for (const auto& [ms, runs] : steps) {
            f.clock.advance(ms);
            QCOMPARE(f.paletteRuns, runs);
        }
        QVERIFY(f.state().isFallback);
        QVERIFY(f.state().artwork.isNull());
        // Giving up must also leave no timer running on the clock.
        QCOMPARE(f.clock.activeTimerCount(), 0);
        QVERIFY(!fallbackSeen.contains(false));
        // The same inputs again start nothing new.
        f.visual->updateNowPlaying(std::nullopt, appTrack("A", "http://127.0.0.1/a.jpg"));
        // Longer than the 14 seconds that all three retries take together, so a restarted series
        // would show up in the count.
        f.clock.advance(20'000);
        QCOMPARE(f.paletteRuns, 4);
    }

    void picksArtworkInOrder_data() {
        QTest::addColumn<bool>("localFile");
        QTest::addColumn<QString>("realtime");
        QTest::addColumn<QString>("coverArt");
        QTest::addColumn<QString>("keyPrefix");  // empty: the fallback stays
        QTest::addColumn<int>("fetches");
        QTest::newRow("local file beats the rest") << true << "http://127.0.0.1/r.jpg" << "/m/c.jpg" << "local:" << 0;
        QTest::newRow("realtime beats the device cover") << false << "http://127.0.0.1/r.jpg" << "/m/c.jpg" << "art:" << 1;
        // The empty realtime value leaves artworkUrl unset, so the choice falls through to the
        // track's coverArt.
        QTest::newRow("device cover") << false << "" << "/m/c.jpg" << "coverArt:" << 1;
        QTest::newRow("placeholder cover is never fetched") << false << "external://cover/123" << "" << "" << 0;
        QTest::newRow("device URL of a placeholder is never fetched")
            << false << "http://127.0.0.1:5000/music/cover?path=external%3A%2F%2Fcover%2F9" << "" << "" << 0;
    }
    void picksArtworkInOrder() {
        QFETCH(bool, localFile);
        QFETCH(QString, realtime);
        QFETCH(QString, coverArt);
        QFETCH(QString, keyPrefix);
        QFETCH(int, fetches);
        VisualFixture f;
        QTemporaryDir dir;
        MusicModel track;
        track.path = QStringLiteral("/m/song.flac");
        if (localFile) {
            const QString path = dir.filePath("cover.png");
            // The scripted loadFile does not open this file; it answers with its own picture. The
            // row is decided by the "local:" key and by the fetch count of 0.
            solidImage(0xFF00FF00).save(path);
            track.localPath = path;
        }
        if (!coverArt.isEmpty()) track.coverArt = coverArt;
        ThirdPartyMusicInfo info = appTrack("T", realtime);
        f.visual->updateNowPlaying(track, info);
        // Runs past all the retry delays, so a fetch made late, or a second one after a success,
        // would be counted as well.
        f.clock.advance(20'000);
        QCOMPARE(f.fetched.size(), fetches);
        if (keyPrefix.isEmpty()) {
            QVERIFY(f.state().isFallback);
        } else {
            QVERIFY(!f.state().isFallback);
            QVERIFY2(f.state().cacheKey.startsWith(keyPrefix), qPrintable(f.state().cacheKey));
        }
    }

    // The open page keeps the cover no larger than any it draws; the palette and the blur read that copy too.
    void keepsALargeCoverAtTheSizeItIsDrawn_data() {
        QTest::addColumn<QSize>("fetched");
        QTest::addColumn<QSize>("kept");
        // The longer side is brought down to 1600 and the other follows, with the fraction
        // dropped: 2000 * 1600 / 3000 = 1066.67 becomes 1066. Pictures already within the limit
        // keep their size, so the 440 px row is not enlarged.
        QTest::newRow("3000 x 2000 album picture") << QSize(3000, 2000) << QSize(1600, 1066);
        QTest::newRow("tall picture") << QSize(1000, 4000) << QSize(400, 1600);
        QTest::newRow("at the limit") << QSize(1600, 1600) << QSize(1600, 1600);
        QTest::newRow("a 440 px cover") << QSize(440, 440) << QSize(440, 440);
    }
    void keepsALargeCoverAtTheSizeItIsDrawn() {
        QFETCH(QSize, fetched);
        QFETCH(QSize, kept);
        VisualFixture f;
        QSize paletteRead, blurRead;
        f.steps.fetch = [fetched](QString) -> QCoro::Task<std::optional<QImage>> {
            QImage image(fetched, QImage::Format_RGB32);
            image.fill(0xFF336699);
            co_return image;
        };
        // A copy taken before the step is replaced. If the wrapper called f.steps.palette instead,
        // it would call itself without end.
        const auto palette = f.steps.palette;
        f.steps.palette = [&](QImage image, QString key) {
            paletteRead = image.size();
            return palette(std::move(image), std::move(key));
        };
        f.steps.blur = [&](QImage image) -> QCoro::Task<QImage> {
            blurRead = image.size();
            co_return image;
        };
        MusicScreenController page;
        // Attaching the page before the update is what selects the 1600 limit; without a page the
        // cover is kept at 256. The page is declared after the fixture, so it is destroyed before
        // the provider it points to.
        page.setVisual(f.visual.get());
        f.visual->updateNowPlaying(std::nullopt, appTrack("A", "http://127.0.0.1/a.jpg"));
        // The state is not expected to be resolved when updateNowPlaying returns, so this runs the
        // event loop until it is.
        QTRY_VERIFY(!f.state().isFallback);
        QCOMPARE(f.state().artwork.size(), kept);
        QCOMPARE(shownArtwork(f), kept);
        QCOMPARE(paletteRead, kept);
        QCOMPARE(blurRead, kept);
    }

    // Home keeps the playing cover small; the open page holds it large, showing the
    // small one until the large one is read again, and gives it back when it closes.
    void keepsTheCoverLargeOnlyWhileThePageIsOpen() {
        VisualFixture f;
        PaletteGate fetchGate;
        // Read when a fetch starts, like holdPalettes. Both locals are captured by reference and
        // die before the fixture does, so no fetch may still be waiting when the test ends.
        bool holdFetches = false;
        f.steps.fetch = [&](QString url) -> QCoro::Task<std::optional<QImage>> {
            f.fetched << url;
            if (holdFetches) co_await qCoro(&fetchGate, &PaletteGate::opened);
            QImage image(QSize(2400, 1600), QImage::Format_RGB32);
            image.fill(0xFF336699);
            co_return image;
        };
        // Both sizes come from the same 2400 x 1600 picture: 1600 * 256 / 2400 = 170.67 becomes
        // 170, and 1600 * 1600 / 2400 = 1066.67 becomes 1066.
        const QSize small(256, 170), large(1600, 1066);
        f.visual->updateNowPlaying(std::nullopt, appTrack("A", "http://127.0.0.1/a.jpg"));
        QTRY_VERIFY(!f.state().isFallback);
        QCOMPARE(shownArtwork(f), small);
        const int revision = f.state().revision;
        const QList<QColor> colours = f.state().colors;
        const QImage blurred = f.state().blurredArtwork;

        holdFetches = true;
        {
            MusicScreenController page;
            page.setVisual(f.visual.get());
            // The small copy cannot be enlarged again, so opening the page has to fetch the
            // address a second time.
            QTRY_COMPARE(f.fetched.size(), 2);
            QCOMPARE(shownArtwork(f), small);  // never blank while the large one is read
            emit fetchGate.opened();
            QTRY_COMPARE(shownArtwork(f), large);
            // Only the picture is swapped. The revision, colours and blur stay as they were and
            // the palette is not run again, so the page's look does not shift when the large cover
            // arrives.
            QCOMPARE(f.state().revision, revision);
            QCOMPARE(f.state().colors, colours);
            QCOMPARE(f.state().blurredArtwork, blurred);
            QCOMPARE(f.paletteRuns, 1);
        }
        // Leaving the block destroyed the page, and that alone brings the small cover back. The
        // fetch count stays at 2, so it is not read again for this.
        QTRY_COMPARE(shownArtwork(f), small);
        QCOMPARE(f.fetched.size(), 2);

        // Closed before the large one arrives, the page leaves the small one kept.
        {
            MusicScreenController page;
            page.setVisual(f.visual.get());
            QTRY_COMPARE(f.fetched.size(), 3);
        }
        // The third fetch is answered after its page has gone; the late large picture must not
        // replace the small one.
        emit fetchGate.opened();
        QCoreApplication::processEvents();
        QCOMPARE(shownArtwork(f), small);

        // A song that starts while the page is open is kept large from its first read.
        holdFetches = false;
        MusicScreenController page;
        page.setVisual(f.visual.get());
        f.visual->updateNowPlaying(std::nullopt, appTrack("B", "http://127.0.0.1/b.jpg"));
        QTRY_VERIFY(!f.state().isFallback);
        QCOMPARE(shownArtwork(f), large);
        // Exactly one read: the new song is not first kept small and then fetched again for the
        // page.
        QCOMPARE(f.fetched.count(QStringLiteral("http://127.0.0.1/b.jpg")), 1);
    }

    void songIdentityAndArtworkIdentity_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // The digits at the end of this file name differ between the two addresses and must not
        // make them different artwork.
        QTest::newRow("timestamp digits masked")
            << "http://h/x/media_art_cover_third_party_1700000.jpg" << "http://h/x/media_art_cover_third_party_42.jpg" << true;
        QTest::newRow("query ignored") << "http://h/c.jpg?t=1" << "http://h/c.jpg?t=2" << true;
        QTest::newRow("other file") << "http://h/c.jpg" << "http://h/d.jpg" << false;
        // Sixty equal characters and then a different one: an identity made from a short prefix
        // would wrongly treat the two as the same picture.
        QTest::newRow("inline data of equal prefix") << QString(60, u'A') + "B" << QString(60, u'A') + "C" << false;
    }
    void songIdentityAndArtworkIdentity() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(NowPlayingVisualProvider::normalizeArtworkIdentity(a) == NowPlayingVisualProvider::normalizeArtworkIdentity(b),
                 same);
        // Each part of the identity has a stand-by: with no title the fixed text is used, with no
        // artist the album artist, and with no metadataKeySource the plain source.
        ThirdPartyMusicInfo untitled;
        untitled.albumArtist = QStringLiteral("AA");
        untitled.source = QStringLiteral("src");
        QCOMPARE(NowPlayingVisualProvider::songIdentity(std::nullopt, untitled), QStringLiteral("thirdParty:未知歌曲|AA|src"));
    }

    void colourRules_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("card");
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<QColor>("secondary");
        // fromRgba keeps the alpha byte, whereas the QColor constructor taking a QRgb ignores it;
        // the secondary colours 0xB3FFFFFF and 0x8A000000 would turn opaque.
        QTest::newRow("grey fallback") << QColor::fromRgba(0xFF2E2E2E) << QColor::fromRgba(0xFF212123)
                                       << QColor::fromRgba(0xFFFFFFFF) << QColor::fromRgba(0xB3FFFFFF);
        QTest::newRow("white") << QColor::fromRgba(0xFFFFFFFF) << QColor::fromRgba(0xFFA2A3A4)
                               << QColor::fromRgba(0xFF000000) << QColor::fromRgba(0x8A000000);
    }
    void colourRules() {
        QFETCH(QColor, base);
        QFETCH(QColor, card);
        QFETCH(QColor, primary);
        QFETCH(QColor, secondary);
        VisualFixture f;
        // Before the first update there is no state, so the colours are empty and not the grey
        // fallback.
        QVERIFY(!f.visual->baseColor());
        QVERIFY(!f.visual->primaryContentColor());
        // Compared through rgba(), which rounds to 8 bits a channel, because QColor stores finer
        // values that may differ after blending.
        QCOMPARE(NowPlayingVisualProvider::blendWithDarkOverlay(base).rgba(), card.rgba());
        // Lightness is judged on the blended card and not on the base: white blends to 0xA2A3A4,
        // which still counts as light and takes black text.
        QCOMPARE(NowPlayingVisualProvider::isLightColor(card), primary == QColor(Qt::black));
        const bool light = NowPlayingVisualProvider::isLightColor(card);
        QCOMPARE(light ? QColor::fromRgba(0x8A000000).rgba() : QColor::fromRgba(0xB3FFFFFF).rgba(), secondary.rgba());
    }

    void disposeSilencesAPendingRetry() {
        VisualFixture f;
        // An empty palette makes the first run fail, which leaves a retry waiting when dispose is
        // called.
        f.paletteColours = 0;
        f.visual->updateNowPlaying(std::nullopt, appTrack("A", "http://127.0.0.1/a.jpg"));
        f.visual->dispose();
        f.clock.advance(20'000);
        QCOMPARE(f.paletteRuns, 1);
    }

    void blurSpreadsASharpEdge() {
        // The input already has the thumbnail's size, so softening at the edge comes from the blur
        // and not from scaling.
        QImage image(ArtworkBlur::kThumbnailSize, ArtworkBlur::kThumbnailSize, QImage::Format_ARGB32);
        image.fill(Qt::black);
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() / 2; x < image.width(); ++x) image.setPixel(x, y, qRgb(255, 255, 255));
        const QImage blurred = ArtworkBlur::blurredThumbnail(image);
        QCOMPARE(blurred.size(), QSize(ArtworkBlur::kThumbnailSize, ArtworkBlur::kThumbnailSize));
        const int mid = ArtworkBlur::kThumbnailSize / 2;
        // The first white column is mid, so mid - 4 was pure black (0) and mid + 3 pure white
        // (255). Each lies four columns from the nearest pixel of the other colour and must have
        // moved by more than 40.
        QVERIFY(qRed(blurred.pixel(mid - 4, mid)) > 40);   // white leaked left
        QVERIFY(qRed(blurred.pixel(mid + 3, mid)) < 215);  // black leaked right
        // The corner must stay opaque: a blur that mixed in empty pixels from beyond the border
        // would lower its alpha.
        QCOMPARE(qAlpha(blurred.pixel(0, 0)), 255);
    }
};

QTEST_GUILESS_MAIN(TestNowPlayingVisualProvider)
#include "tst_now_playing_visual_provider.moc"
