/*
 * Opens the player page in a real window on the full app object and checks what a user sees and
 * touches: texts, badges, covers, tool tips, dragging and layout. Each test row builds a Stage,
 * whose load() returns true only once the page has come to rest. Tracks then go in through the
 * music provider, directly or as raw realtime messages, and results are read from visible items or
 * from the window's pixels. Changes can reach the page late, so many checks retry. The cover file
 * and the fake player are set up once and shared.
 */
#include "fake_current_device.h"
#include "fake_player.h"
#include "generated/l10n/message_catalogue.h"
#include "my_app.h"
#include "data/services/device_api/api_service.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "presentation/widgets/now_playing_artwork_image_provider.h"
#include "presentation/widgets/now_playing_image_provider.h"
#include "providers/locale_provider.h"
#include "providers/music_provider.h"
#include "qml_screen_stage.h"
#include "qml_warning_guard.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {
// load() fills %1 and %2 with the window's width and height. The two object names are how load()
// finds the navigator and the item it opens the player from, so they must match the names there.
const char kNowPlayingScene[] = R"(
    import QtQuick
    import Vessany
    Window {
        width: %1; height: %2; visible: true
        color: "black"
        AppStackView {
            objectName: "rootNavigator"
            isRoot: true
            anchors.fill: parent
            // As the app's window: mirrored in a right-to-left language.
            LayoutMirroring.enabled: LocaleProvider.rightToLeft
            LayoutMirroring.childrenInherit: true
            initialItem: Item { objectName: "underPlayer" }
        }
    }
)";

// A cover drawn for the test: warm diagonal bands.
QByteArray nowPlayingTestCoverPng(QColor from, QColor to) {
    // The format has no alpha channel, so the translucent stripes and disc are blended into solid
    // colours that a window grab can be compared with.
    QImage image(480, 480, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 480, 480);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 70), 18));
    // The stripes start left of the picture so that its lower left half gets some too: for i =
    // -240 the line enters at the left edge at y = 240 and leaves at the bottom at x = 240.
    for (int i = -480; i < 960; i += 60) p.drawLine(i, 0, i + 480, 480);
    p.setBrush(QColor(20, 20, 24, 200));
    p.setPen(Qt::NoPen);
    // The disc reaches 120 pixels from the centre. The points coverDrawn() samples lie at most 0.2
    // * 480 = 96 pixels out, so they fall on the disc, where the stripes are much fainter and a
    // small shift in scaling changes little.
    p.drawEllipse(QPoint(240, 240), 120, 120);
    // The painter has to let go of the image before it is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is named here.
    image.save(&buffer, "PNG");
    return bytes;
}
}  // namespace

// The real now-playing page over the real root: library and app tracks,
// artwork from a file, from the fake player and inline, the source entry,
// the badges and the marquee, at a narrow and a wide window size.
class TestScreenNowPlaying : public QObject {
    Q_OBJECT

    struct Stage {
        // Destruction runs from the last member to the first: the window goes first, then the
        // engine with its image providers, which were built from parts of the app, and only then
        // the app itself. Reordering these members would leave the later ones with dangling
        // references.
        PluginRegistry registry;
        FakeCurrentDevice device;  // outlives the app, whose transport reads it
        std::unique_ptr<MyApp> app;
        QQmlEngine engine;
        std::unique_ptr<QObject> window;
        // Neither pointer owns anything: both refer to objects that live and die with window, and
        // both stay null until load() has found them.
        QQuickWindow* quickWindow = nullptr;
        QQuickItem* page = nullptr;

        // Read once, when load() builds the app, so a test that wants another language must set it
        // before that call.
        LocaleProvider::Locale locale{"zh", "CN"};

        // Builds the app and the scene, opens the player and waits until it can be measured. It
        // returns false at the first step that fails or times out, and the tests then stop at
        // their QVERIFY.
        bool load(int width, int height) {
            // The plugin is registered first because the app is constructed on this registry in
            // the next step.
            registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
            app = std::make_unique<MyApp>(registry, locale);
            engine.addImportPath(QStringLiteral("qrc:/"));
            QmlWarningGuard::install();
            // The engine takes ownership of the providers added here, so they are not deleted by
            // hand. They are added before the scene is created, so that an image URL naming one of
            // them can be resolved from the first binding on.
            engine.addImageProvider(QStringLiteral("artwork"),
                                    new ArtworkImageProvider(ArtworkImageProvider::loaderFor(app->deviceArtwork(),
                                                                                             app->api().network())));
            engine.addImageProvider(QStringLiteral("nowplaying"), new NowPlayingImageProvider(app->nowPlayingVisual()));
            engine.addImageProvider(QLatin1String(NowPlayingArtworkImageProvider::kProviderId), new NowPlayingArtworkImageProvider());
            QQmlComponent component(&engine);
            component.setData(QString::fromUtf8(kNowPlayingScene).arg(width).arg(height).toUtf8(), QUrl());
            window.reset(component.create());
            // A scene that fails to compile leaves window null. The reason is logged here, and the
            // cast below then yields null too, which ends the load.
            if (!window) qWarning() << component.errorString();
            quickWindow = qobject_cast<QQuickWindow*>(window.get());
            if (!quickWindow || !QTest::qWaitForWindowExposed(quickWindow)) return false;
            auto* root = window->findChild<QQuickItem*>("rootNavigator");
            auto* under = window->findChild<QQuickItem*>("underPlayer");
            if (!root || !under) return false;
            app->playerNavigator().openNowPlaying(under);
            // Depth 2 means the initial item with the player on top of it. The route is on the
            // stack before its page need exist, so the page gets a wait of its own below.
            if (!QTest::qWaitFor([&] { return root->property("depth").toInt() == 2; }, 15000)) return false;
            auto* route = qvariant_cast<QQuickItem*>(root->property("currentItem"));
            if (!route) return false;
            if (!QTest::qWaitFor([&] { return route->findChild<QQuickItem*>("music-screen") != nullptr; }, 15000))
                return false;
            page = route->findChild<QQuickItem*>("music-screen");
            // The page counts as open when its top edge is within half a pixel of the window's
            // top. Positions taken earlier, while it still moves, would send later clicks and
            // grabs to the wrong place.
            return QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5; }, 15000);
        }
        // Items made by repeaters and loaders hang in the item tree only.
        static QQuickItem* findVisible(QQuickItem* from, const QString& name) {
            // Depth first, and a hidden item is skipped with its whole subtree. For the tests,
            // hidden and absent are therefore the same: a check that an item is missing also
            // passes when it exists but is not visible.
            for (auto* child : from->childItems()) {
                if (!child->isVisible()) continue;
                if (child->objectName() == name) return child;
                if (auto* found = findVisible(child, name)) return found;
            }
            return nullptr;
        }
        QQuickItem* item(const QString& name) const { return findVisible(page, name); }
        QStringList badges() const {
            QStringList out;
            // Badges are numbered from 0 without gaps, so the first missing number ends the list.
            // A badge without a child adds an empty string, which keeps the others in their places
            // and makes the comparison fail.
            for (int i = 0;; ++i) {
                auto* badge = item(QStringLiteral("player-audio-parameter-%1").arg(i));
                if (!badge) return out;
                auto* text = badge->childItems().value(0);
                out << (text ? text->property("text").toString() : QString());
            }
        }
        // The tool tip shown once the pointer rests on `name`, or "" when none came.
        QString toolTipOf(const QString& name) {
            // The pointer first goes to the bottom middle, 4 pixels above the edge, and any open
            // tip must close. Otherwise the tip of the item hovered before would satisfy the
            // second wait and its text would be returned.
            QTest::mouseMove(quickWindow, QPoint(quickWindow->width() / 2, quickWindow->height() - 4));
            (void)QTest::qWaitFor([&] { return shownToolTip().isEmpty(); }, 5000);
            QQuickItem* target = item(name);
            // The text names the missing item, so the caller's failed comparison says which one it
            // was.
            if (!target) return QStringLiteral("<missing %1>").arg(name);
            QTest::mouseMove(quickWindow, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
            (void)QTest::qWaitFor([&] { return !shownToolTip().isEmpty(); }, 5000);
            return shownToolTip();
        }
        QString shownToolTip() const { return toolTipIn(quickWindow->contentItem()); }
        // A tool tip's popup item hangs in the window's overlay; the tool tip itself owns it.
        static QString toolTipIn(QQuickItem* from) {
            for (QQuickItem* child : from->childItems()) {
                if (!child->isVisible()) continue;
                // The tool tip is a QObject and no item, so the item walk meets only its popup
                // item and reaches the text through that item's QObject parent. The type is
                // matched by name, as Qt keeps the class private.
                if (child->parent() && child->parent()->inherits("QQuickToolTip")) return child->parent()->property("text").toString();
                if (QString t = toolTipIn(child); !t.isEmpty()) return t;
            }
            return {};
        }
        QString text(const QString& name) const {
            auto* i = item(name);
            return i ? i->property("text").toString() : QString();
        }
        bool coverShowsArtwork() const {
            auto* cover = item(QStringLiteral("player-album-cover"));
            return cover && cover->property("showsArtwork").toBool();
        }
        // The window shows `picture` where the cover is (its centre and four
        // points around it), drawn by whichever renderer the window has.
        bool coverDrawn(const QImage& picture) const {
            // Every way out but the last returns false, also when the cover is not there yet, so
            // the tests can retry this until the picture has been drawn.
            auto* cover = item(QStringLiteral("player-album-cover"));
            if (!cover || picture.isNull()) return false;
            quickWindow->update();
            const QImage shot = quickWindow->grabWindow();
            // The grab is in device pixels and item positions are in logical ones. With a ratio of
            // 2, the scene point (210, 300) is read at pixel (420, 600).
            const qreal dpr = shot.devicePixelRatio();
            const QRectF at = cover->mapRectToScene(QRectF(0, 0, cover->width(), cover->height()));
            // Stretched to the cover's size on screen, so the same fraction of width and height
            // names the same spot in both pictures.
            const QImage expected = picture.scaled(at.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            for (const QPointF f : {QPointF(0.5, 0.5), QPointF(0.3, 0.5), QPointF(0.7, 0.5), QPointF(0.5, 0.3), QPointF(0.5, 0.7)}) {
                const QColor want = expected.pixelColor(QPointF(expected.width() * f.x(), expected.height() * f.y()).toPoint());
                const QPointF p = at.topLeft() + QPointF(at.width() * f.x(), at.height() * f.y());
                const QColor got = shot.pixelColor((p * dpr).toPoint());
                // Each colour channel may be off by up to 24 of 255, which leaves room for
                // differences in scaling and blending between renderers.
                if (std::abs(got.red() - want.red()) > 24 || std::abs(got.green() - want.green()) > 24 ||
                    std::abs(got.blue() - want.blue()) > 24)
                    return false;
            }
            return true;
        }
        MusicProvider& music() const { return app->musicProvider(); }
    };

    // These three outlive every Stage: the folder is removed with the test object, so the cover
    // file is there for all rows, and the player keeps answering between them.
    QTemporaryDir m_dir;
    QString m_coverFile;
    FakePlayer m_player;

private slots:
    // Runs once before the first test. A failed QVERIFY here ends the run, since no later test
    // could find its cover.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_coverFile = m_dir.filePath(QStringLiteral("cover.png"));
        QFile file(m_coverFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(nowPlayingTestCoverPng(QColor(0xC0, 0x4A, 0x2A), QColor(0x2B, 0x1A, 0x5E)));
        // Closing flushes the picture to disk before any page tries to read it.
        file.close();
        QVERIFY(m_player.start());
        FakeReply art;
        art.body = nowPlayingTestCoverPng(QColor(0x1B, 0x64, 0xE8), QColor(0x0E, 0xB8, 0x9A));
        art.contentType = "image/png";
        // The path has to be the one nowPlayingStates() puts into its cover URL, and that test
        // redraws the picture from the same two colours to compare it.
        m_player.setRoute("GET", "/media/cover/media_art_cover_third_party_1700.png", art);
    }

    void nowPlayingStates_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("size");
        QTest::newRow("narrow") << 420 << 860 << "narrow";
        QTest::newRow("wide") << 1180 << 820 << "wide";
    }
    void nowPlayingStates() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, size);
        Stage stage;
        QVERIFY(stage.load(width, height));
        // The fake is the connected player, so a picture on its address and
        // port is the player's own.
        stage.app->api().setCurrentDeviceSource(&stage.device);
        stage.device.setPlayer(QStringLiteral("Den"), m_player.host(), FakePlayer::kHttpPort, QStringLiteral("SN-NP"));
        // With nothing playing, the cover item is already there and a text says that there is no
        // playback.
        QCOMPARE(stage.item("player-album-cover") != nullptr, true);
        QVERIFY(stage.text("player-no-playback").size() > 0);

        // A library track with its cover file on this computer.
        MusicModel track;
        track.name = QStringLiteral("Blue in Green.flac");
        track.path = QStringLiteral("/mnt/usb/jazz/Blue in Green.flac");
        track.title = QStringLiteral("Blue in Green");
        track.artist = QStringLiteral("Bill Evans Trio");
        track.sampleRate = 96000;
        track.format = QStringLiteral("flac");
        track.channels = 2;
        track.bitDepth = 24;
        track.localPath = m_coverFile;
        stage.music().setCurrentPlayingMusic(track);
        stage.music().setPlayingState(true);
        // The property tells that the page has switched to artwork; the next check then proves
        // from the pixels that it is this picture.
        QTRY_VERIFY(stage.coverShowsArtwork());
        QTRY_VERIFY(stage.coverDrawn(QImage(m_coverFile)));
        QCOMPARE(stage.text("player-song-title"), QString("Blue in Green"));
        // A library track gives its sample rate in Hz, so 96000 becomes 96.0kHz, and channels come
        // before bit depth. The app track further down gives 44.1 in kHz and shows its bit depth
        // first.
        QCOMPARE(stage.badges(), (QStringList{"96.0kHz", "2ch", "24bit"}));
        QVERIFY(!stage.item("player-source-entry-kugouHifi"));
        QVERIFY(!ScreenCapture::save(stage.quickWindow, "now_playing_library_" + size).isEmpty());

        stage.music().setPlayingState(false);
        QVERIFY(!ScreenCapture::save(stage.quickWindow, "now_playing_paused_" + size).isEmpty());

        // Without any artwork: the default cover on the grey background.
        track.localPath.reset();
        // The same object is changed and sent again, so what is not set here carries over:
        // channels stays 2 and the badge still reads 2ch.
        track.title = QStringLiteral("Autumn Leaves");
        track.name = QStringLiteral("Autumn Leaves.wav");
        track.path = QStringLiteral("/mnt/usb/jazz/Autumn Leaves.wav");
        track.format = QStringLiteral("wav");
        track.sampleRate = 44100;
        track.bitDepth = 16;
        stage.music().setCurrentPlayingMusic(track);
        // The page still shows the previous track's artwork at first, so this waits for it to be
        // dropped.
        QTRY_VERIFY(!stage.coverShowsArtwork());
        QCOMPARE(stage.badges(), (QStringList{"44.1kHz", "2ch", "16bit"}));
        QVERIFY(!ScreenCapture::save(stage.quickWindow, "now_playing_no_artwork_" + size).isEmpty());

        // A long title scrolls.
        track.title = QStringLiteral("Concierto de Aranjuez: II. Adagio (Live at the Royal Albert Hall, Remastered 2024)");
        // Only the title differs from the track just shown, with the path unchanged, so a new
        // title must be taken over for the same file too.
        stage.music().setCurrentPlayingMusic(track);
        QTRY_VERIFY(stage.item("marquee-scrolling-strip"));
        QVERIFY(!ScreenCapture::save(stage.quickWindow, "now_playing_long_title_" + size).isEmpty());

        // An app track from the Rodaz OvAv app, its cover on the player.
        const QString art = m_player.baseUrl().toString() + QStringLiteral("/media/cover/media_art_cover_third_party_1700.png");
        stage.music().handleRealtimeMessage(
            QStringLiteral(R"({"type":"hirdPartyMusicType","metadata_key_source":"com.vessany.kugouhifi","title":"夜曲",)"
                           R"("artist":"周杰伦","format":"flac","sampleRate":44.1,"bitDepth":16,"channels":2,"coverUrl":"%1"})")
                .arg(art));
        QTRY_VERIFY(stage.music().state().app.thirdPartyMusicInfo.has_value());
        QTRY_COMPARE(stage.text("player-song-title"), QString("夜曲"));
        QCOMPARE(stage.badges(), (QStringList{"44.1kHz", "16bit", "2ch"}));
        // The wait for the entry shows that the page has switched to the app source, so that the
        // missing button below is judged on the new state.
        QTRY_VERIFY(stage.item("player-source-entry-kugouHifi"));
        QVERIFY(!stage.item("player-more-button"));  // no song options for Rodaz OvAv
        QTRY_VERIFY(stage.coverShowsArtwork());
        QTRY_VERIFY(stage.coverDrawn(QImage::fromData(nowPlayingTestCoverPng(QColor(0x1B, 0x64, 0xE8), QColor(0x0E, 0xB8, 0x9A)))));
        QVERIFY(!ScreenCapture::save(stage.quickWindow, "now_playing_app_track_" + size).isEmpty());
    }

    // The seek bar with its times and the audio route row, mid-track and
    // while a finger drags the bar; the encyclopedia entry opens its page.
    void seekBarAndAudioRoute_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("size");
        QTest::newRow("narrow") << 402 << 874 << "narrow";
        QTest::newRow("wide") << 1180 << 820 << "wide";
    }
    void seekBarAndAudioRoute() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, size);
        Stage stage;
        QVERIFY(stage.load(width, height));
        MusicModel track;
        track.path = QStringLiteral("/mnt/usb/jazz/So What.flac");
        track.title = QStringLiteral("So What");
        track.artist = QStringLiteral("Miles Davis");
        track.duration = 240'000;
        track.localPath = m_coverFile;
        stage.music().setCurrentPlayingMusic(track);
        // 96'000 ms are 96 s, or 1 * 60 + 36, shown as 01:36; 240'000 ms are 04:00.
        stage.music().updateRealTimeProgress(96'000, 240'000, true, {}, {}, {}, {});
        QTRY_COMPARE(stage.text("player-progress-position"), QString("01:36"));
        QCOMPARE(stage.text("player-progress-duration"), QString("04:00"));
        auto* row = stage.item("player-audio-route-row");
        QVERIFY(row);
        // This test connects no device source, so the output is put into the row by hand.
        row->setProperty("currentAudioOutput", QStringLiteral("xlr"));
        for (const char* key : {"player-sound-optimization-icon", "player-output-port-control", "player-ai-encyclopedia-icon"})
            QVERIFY2(stage.item(key), key);
        QTRY_VERIFY(stage.coverShowsArtwork());
        QVERIFY(!ScreenCapture::save(stage.quickWindow, "player_rows_playing_" + size).isEmpty());

        auto* slider = stage.item("player-progress-slider");
        auto* trackBar = stage.item("player-progress-track");
        QVERIFY(slider && trackBar);
        // The bar's height at rest, kept to show that it more than doubles while held and comes
        // back to the same value after release.
        const double thin = trackBar->height();
        QVERIFY(thin > 0);
        // Gives a whole-pixel window position at a fraction of the slider's width, halfway down.
        // It reads the geometry at each call, so it stays right if the layout changes.
        const auto at = [&](double fraction) {
            return slider->mapToScene(QPointF(slider->width() * fraction, slider->height() / 2)).toPoint();
        };
        QTest::mousePress(stage.quickWindow, Qt::LeftButton, {}, at(0.3));
        // The drag goes through an intermediate point, so the bar sees a movement and not one
        // jump.
        QTest::mouseMove(stage.quickWindow, at(0.5));
        QTest::mouseMove(stage.quickWindow, at(0.7));
        // Without rounding, 0.7 of 240 s would be 168 s, or 02:48. The pointer sits on a whole
        // pixel, though, and on a bar 350 pixels wide one pixel is about 0.7 s, so the expected
        // time is worked out from the rounded point.
        const QString held = MusicProvider::formatTime(slider->mapFromScene(at(0.7)).x() / slider->width() * 240);
        QTRY_COMPARE(stage.text("player-progress-position"), held);
        QVERIFY(trackBar->height() > thin * 2);
        // A device tick while the finger holds the bar does not move it.
        stage.music().updateRealTimeProgress(97'000, 240'000, true, {}, {}, {}, {});
        // If the tick were applied, 97'000 ms would show as 01:37 here.
        QCOMPARE(stage.text("player-progress-position"), held);
        QVERIFY(!ScreenCapture::save(stage.quickWindow, "player_rows_dragging_" + size).isEmpty());
        QTest::mouseRelease(stage.quickWindow, Qt::LeftButton, {}, at(0.7));
        QTRY_COMPARE(trackBar->height(), thin);

        // A downward pull that starts on the seekable bar seeks; it does not close the player.
        auto* root = stage.window->findChild<QQuickItem*>("rootNavigator");
        // Taken once, so the pull runs straight down from one fixed point, in 15 steps of 20
        // pixels to 300.
        const QPoint from = at(0.5);
        QTest::mousePress(stage.quickWindow, Qt::LeftButton, {}, from);
        for (int dy = 20; dy <= 300; dy += 20) {
            QTest::mouseMove(stage.quickWindow, from + QPoint(0, dy));
            // Checked at every step, because a dismissal that started and was then cancelled would
            // leave no trace in the checks after the release.
            QVERIFY(!stage.page->property("dismissDragging").toBool());
        }
        QTest::mouseRelease(stage.quickWindow, Qt::LeftButton, {}, from + QPoint(0, 300));
        QCOMPARE(root->property("depth").toInt(), 2);
        QVERIFY(qAbs(stage.page->mapToScene(QPointF(0, 0)).y()) < 0.5);

        auto* ai = stage.item("player-ai-encyclopedia-icon");
        // Clicks 12 pixels inside the item's right edge, at half its height. Depth 3 then means
        // that the new page lies on top of the player, which stays open below it.
        QTest::mouseClick(stage.quickWindow, Qt::LeftButton, {}, ai->mapToScene(QPointF(ai->width() - 12, ai->height() / 2)).toPoint());
        QTRY_COMPARE(root->property("depth").toInt(), 3);
    }

    // Inline artwork is decoded off the GUI thread; broken data keeps the default cover.
    void inlineArtwork_data() {
        QTest::addColumn<bool>("valid");
        QTest::newRow("data URI") << true;
        QTest::newRow("broken base64") << false;
    }
    void inlineArtwork() {
        QFETCH(bool, valid);
        Stage stage;
        QVERIFY(stage.load(420, 860));
        // The broken text contains @ and *, which are not in the base64 alphabet.
        const QByteArray data = valid ? nowPlayingTestCoverPng(Qt::red, Qt::blue).toBase64() : QByteArray("@@not*base64@@");
        stage.music().handleRealtimeMessage(
            QStringLiteral(R"({"type":"hirdPartyMusicType","metadata_key_source":"com.example.player","title":"Inline",)"
                           R"("coverUrl":"data:image/png;base64,%1"})")
                .arg(QString::fromLatin1(data)));
        // Once the title has changed, the message has been taken in, so the cover is judged for
        // this track.
        QTRY_COMPARE(stage.text("player-song-title"), QString("Inline"));
        if (valid) QTRY_VERIFY(stage.coverShowsArtwork());
        else QVERIFY(!stage.coverShowsArtwork());
        // An unlisted package: the local icon and no entry button.
        QVERIFY(!stage.item("player-source-entry-kugouHifi"));
        QVERIFY(stage.item("player-source-icon"));
    }

    // The top bar's icons name themselves in the window's language: the
    // lyrics button, and the source icon whatever the source.
    void topBarToolTips_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void topBarToolTips() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage stage;
        // The country is left empty, both here and in the catalogue lookup below, so the page and
        // the expected text resolve the language in the same way.
        stage.locale = {language, {}};
        QVERIFY(stage.load(size.width(), size.height()));
        const MessageCatalogue s = MessageCatalogue::lookup(language, {});
        QCOMPARE(stage.toolTipOf("player-lyrics-button"), s.message("lyricsOnDevice"));
        // A tip must not begin with a lower-case letter. Scripts without letter case pass, as
        // their letters are not lower case.
        QVERIFY(!stage.toolTipOf("player-lyrics-button").at(0).isLower());

        MusicModel track;
        track.title = QStringLiteral("Blue in Green");
        track.path = QStringLiteral("/mnt/usb/jazz/Blue in Green.flac");
        stage.music().setCurrentPlayingMusic(track);
        // Waits until the page shows the new track; hovering earlier could still read the tip of
        // the state before. The titles used below all differ, so each wait can tell its own track.
        QTRY_COMPARE(stage.text("player-song-title"), QString("Blue in Green"));
        QCOMPARE(stage.toolTipOf("player-source-icon"), s.message("localMusic"));
        QVERIFY(!ScreenCapture::save(stage.quickWindow, "now_playing_source_tooltip_" + suffix).isEmpty());

        // A renderer role and another maker's player app, by their own names.
        stage.music().handleRealtimeMessage(
            QStringLiteral(R"({"type":"hirdPartyMusicType","metadata_key_source":"airplay","title":"So What"})"));
        QTRY_COMPARE(stage.text("player-song-title"), QString("So What"));
        // A literal and no catalogue text: the name is the same in each language, as is the next
        // one.
        QCOMPARE(stage.toolTipOf("player-source-icon"), QString("AirPlay"));
        stage.music().handleRealtimeMessage(
            QStringLiteral(R"({"type":"hirdPartyMusicType","metadata_key_source":"com.qobuz.music","title":"Freddie Freeloader"})"));
        QTRY_COMPARE(stage.text("player-song-title"), QString("Freddie Freeloader"));
        QCOMPARE(stage.toolTipOf("player-source-icon"), QString("Qobuz"));
    }

    // A long title scrolls inside its own lane: it ends a gap short of the heart,
    // on the heart's side in either direction.
    void theTitleScrollsInItsLane_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theTitleScrollsInItsLane() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage stage;
        stage.locale = {language, {}};
        QVERIFY(stage.load(size.width(), size.height()));
        MusicModel track;
        track.title = QStringLiteral("Concierto de Aranjuez: II. Adagio (Live at the Royal Albert Hall, Remastered 2024)");
        track.path = QStringLiteral("/mnt/usb/classical/Aranjuez.flac");
        stage.music().setCurrentPlayingMusic(track);
        QTRY_VERIFY(stage.item("marquee-scrolling-strip"));
        // Both items are measured below, so the layout has to have settled; the scrolling text
        // does not matter, since the lane around it is what gets measured.
        QVERIFY(QuickItems::waitAtRest(stage.quickWindow));
        QQuickItem* title = stage.item("player-song-title");
        QQuickItem* heart = stage.item("player-favorite-icon");
        QVERIFY(title && heart);
        const QRectF lane = title->mapRectToScene(title->boundingRect());
        const QRectF drawn = heart->mapRectToScene(heart->boundingRect());
        // Measured from the title's edge to the heart's edge that faces it. In Arabic the page is
        // mirrored and the heart is on the left. Left to right, a lane ending at 300 and a heart
        // starting at 312 give 12; an overlap gives a negative number.
        const double gap = language == u"ar" ? lane.left() - drawn.right() : drawn.left() - lane.right();
        // The song information block's layout: the row's column's parent.
        QQuickItem* info = stage.item("player-song-title-row")->parentItem()->parentItem();
        const double gap4 = info->property("m").toMap().value("gap4").toDouble();
        // A map without this entry reads as 0, and then even a title touching the heart would pass
        // the next check.
        QVERIFY2(gap4 > 0, "no layout read");
        // Half a pixel of slack covers positions that do not fall on whole pixels.
        QVERIFY2(gap >= gap4 - 0.5, qPrintable(QString("%1 px between the title and the heart, %2 wanted").arg(gap).arg(gap4)));
        QVERIFY(!ScreenCapture::save(stage.quickWindow, "now_playing_title_lane_" + suffix).isEmpty());
    }

    // With the lyrics open, the lyrics button's tool tip stands beside it, inside
    // the window, clear of the lyrics page's own buttons under it.
    void theLyricsToolTipLeavesTheLyricsButtonsFree_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theLyricsToolTipLeavesTheLyricsButtonsFree() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage stage;
        stage.locale = {language, {}};
        QVERIFY(stage.load(size.width(), size.height()));
        QTest::mouseClick(stage.quickWindow, Qt::LeftButton, {},
                          stage.item("player-lyrics-button")->mapToScene(QPointF(14, 24)).toPoint());
        // This button belongs to the lyrics page, so seeing it shows that the click has opened the
        // lyrics.
        QTRY_VERIFY(stage.item("lyrics-song-info-search-button"));
        QVERIFY(QuickItems::waitAtRest(stage.quickWindow));
        // Besides checking the text, this leaves the pointer resting on the button, which keeps
        // the tip open for the measurements below.
        QCOMPARE(stage.toolTipOf("player-lyrics-button"), MessageCatalogue::lookup(language, {}).message("lyricsOnDevice"));
        // A tool tip is a popup: it is drawn by its popup item, its content's parent.
        QObject* popup = stage.page->findChild<QObject*>("player-lyrics-tooltip");
        QVERIFY(popup);
        // The tip is measured only once it is fully opaque, so that its opening transition does
        // not affect the result.
        QTRY_COMPARE(popup->property("opacity").toDouble(), 1.0);
        auto* content = popup->property("contentItem").value<QQuickItem*>();
        QVERIFY(content && content->parentItem());
        QQuickItem* drawn = content->parentItem();
        const QRectF box = drawn->mapRectToScene(drawn->boundingRect());
        // The whole box must lie within the window; a tip that sticks out by a part fails, and the
        // message gives its position.
        QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size)).contains(box), qPrintable(QString("tip at %1,%2").arg(box.x()).arg(box.y())));
        for (const QString& name : {QStringLiteral("lyrics-song-info-search-button"), QStringLiteral("lyrics-song-info-settings-button"),
                                    QStringLiteral("player-display-controls-button")}) {
            QQuickItem* button = stage.item(name);
            QVERIFY2(button, qPrintable(name));
            // Any overlap counts, however small, and the button's name goes into the message.
            QVERIFY2(!box.intersects(button->mapRectToScene(button->boundingRect())), qPrintable(name + " under the tip"));
        }
        QVERIFY(!ScreenCapture::save(stage.quickWindow, "now_playing_lyrics_tooltip_" + suffix).isEmpty());
    }
};

// The tests open windows, grab them and send mouse events, so they need a GUI application.
QTEST_MAIN(TestScreenNowPlaying)
#include "tst_screen_now_playing.moc"
