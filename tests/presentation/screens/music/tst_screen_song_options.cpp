/*
 * Drives real QML scenes in a window at each size from addWindowSizes, checks what becomes visible
 * and saves pictures of it. The song test pushes the player page onto a navigator stack, feeds it
 * first a realtime message and then a library track, and walks through both sheets by mouse and
 * Escape key. The disc test renders the pictures alone and samples pixels of the saved file. Items
 * are looked up by objectName, so the names in the scenes and the QML components are part of the
 * contract. Steps that depend on loading or animation are polled with QTRY macros before the next
 * input is sent.
 */
#include "presentation/navigation/player_navigator.h"
#include "providers/music_provider.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// The initial item gives the stack a depth of 1 before the player opens, and it is also the item
// handed to openNowPlaying.
const QByteArray kSongOptionsScene = R"(
    import QtQuick
    import Vessany
    Window {
        visible: true
        color: "black"
        AppStackView {
            objectName: "rootNavigator"
            isRoot: true
            anchors.fill: parent
            initialItem: Item { objectName: "underPlayer" }
        }
    }
)";

// The window colour is sampled again through the disc's hole, so it must stay in step with the
// colour compared in discPictures. The vinyl is 240 wide until its parent gets narrower than 288;
// a parent of 272 gives 224.
const QByteArray kDiscScene = R"(
    import QtQuick
    import Vessany
    Window {
        visible: true
        color: "#101214"
        Flow {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 32
            AlbumVinylDisc { objectName: "vinyl"; size: Math.min(240, parent.width - 48) }
            OpticalDiscIcon { objectName: "disc76"; size: 76 }
            OpticalDiscIcon { objectName: "disc40"; size: 40 }
            FocusIndicatorIcon { objectName: "focus"; size: 20 }
            Rectangle {
                width: 120; height: 44; radius: 22; color: "#22FFFFFF"
                FocusIndicatorIcon { anchors.centerIn: parent; size: 20 }
            }
        }
    }
)";

// Depth-first search over visual children that returns the first visible match. A hidden item ends
// the search of its whole branch, so finding a name also proves that it is shown. The starting
// item itself is not tested, and a null start gives null.
QQuickItem* songOptionsFind(QQuickItem* from, const QString& name) {
    if (!from) return nullptr;
    for (auto* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (auto* found = songOptionsFind(child, name)) return found;
    }
    return nullptr;
}

// Clicks the item's centre through the window, so the event goes to whatever lies on top at that
// point. The item must not be null and should have stopped moving, because the position is
// computed once.
void songOptionsClick(QQuickWindow* window, QQuickItem* item) {
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
}
}  // namespace

// The now-playing page's song information with service badges and the heart
// on, the song options sheet and the details sheet it opens, and the small
// disc pictures, at the default and a narrow window size.
class TestScreenSongOptions : public QObject {
    Q_OBJECT

private slots:
    void songActions_data() { QmlScreenStage::addWindowSizes(); }
    void songActions() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kSongOptionsScene, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        auto* root = window->findChild<QQuickItem*>("rootNavigator");
        auto* under = window->findChild<QQuickItem*>("underPlayer");
        QVERIFY(root && under);
        stage.app().playerNavigator().openNowPlaying(under);
        QTRY_COMPARE(root->property("depth").toInt(), 2);
        QQuickItem* page = nullptr;
        QTRY_VERIFY((page = songOptionsFind(window->contentItem(), "music-screen")));
        QTRY_COMPARE(page->mapToScene(QPointF(0, 0)).y(), 0.0);  // the player has slid in

        // A QQ Music song in SQ, already a favourite: the service badge and a filled heart.
        stage.app().musicProvider().handleRealtimeMessage(QStringLiteral(
            R"({"type":"hirdPartyMusicType","metadata_key_source":"com.vessany.qqmusic","title":"晴天","artist":"周杰伦",)"
            R"("songPath":"external_com.vessany.qqmusic:001AAA","qualityLabel":"SQ","format":"flac","sampleRate":44.1,)"
            R"("bitDepth":16,"channels":2,"collect":true})"));
        QTRY_VERIFY(songOptionsFind(page, "qq-music-player-quality-button"));
        auto* heart = songOptionsFind(page, "player-favorite-button");
        QVERIFY(heart);
        QVERIFY(songOptionsFind(page, "player-audio-parameter-0"));
        QVERIFY(!ScreenCapture::save(window, "song_info_badges_favourite_" + suffix).isEmpty());

        // A library track: the "more" button opens the options sheet.
        MusicModel track;
        track.name = QStringLiteral("Naima.flac");
        track.path = QStringLiteral("/mnt/usb/jazz/Naima.flac");
        track.title = QStringLiteral("Naima");
        track.artist = QStringLiteral("John Coltrane");
        track.album = QStringLiteral("Giant Steps");
        track.format = QStringLiteral("flac");
        // The model takes the rate as 44100, where the realtime message above writes 44.1.
        track.sampleRate = 44100;
        track.channels = 2;
        track.bitDepth = 16;
        track.duration = 261'000;
        track.isFavorite = 1;
        stage.app().musicProvider().apply([](PlaybackRules& r) { r.reset(); });
        stage.app().musicProvider().setCurrentPlayingMusic(track);
        QQuickItem* more = nullptr;
        QTRY_VERIFY((more = songOptionsFind(page, "player-more-button")) && more->isEnabled());
        songOptionsClick(window, more);
        // The sheet is looked up as a plain QObject, and its contentItem is then the start for the
        // visual search. QPointer turns null if the sheet is destroyed on closing, which the later
        // checks accept as closed.
        QPointer<QObject> sheet = page->findChild<QObject*>("player-song-options-sheet");
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto* sheetContent = qvariant_cast<QQuickItem*>(sheet->property("contentItem"));
        QTRY_VERIFY(songOptionsFind(sheetContent, "song-option-show_details"));
        QVERIFY(songOptionsFind(sheetContent, "song-option-toggle_favorite"));
        QVERIFY(!ScreenCapture::save(window, "song_options_sheet_" + suffix).isEmpty());

        // "View Song Details" closes the sheet and opens the details.
        songOptionsClick(window, songOptionsFind(sheetContent, "song-option-show_details"));
        QPointer<QObject> details = page->findChild<QObject*>("player-song-details-sheet");
        QVERIFY(details);
        QTRY_VERIFY(details->property("opened").toBool());
        // The first sheet must be gone before the picture and the Escape key, or two sheets could
        // still be on screen.
        QTRY_VERIFY(!sheet->property("visible").toBool());
        auto* detailsContent = qvariant_cast<QQuickItem*>(details->property("contentItem"));
        QTRY_VERIFY(songOptionsFind(detailsContent, "player-song-details-duration"));
        QVERIFY(songOptionsFind(detailsContent, "player-song-details-path"));
        QVERIFY(!ScreenCapture::save(window, "song_details_sheet_" + suffix).isEmpty());

        // One Escape closes one level: each sheet alone, then the page.
        const auto pageStays = [&] {
            auto* top = root->property("currentItem").value<QQuickItem*>();
            return root->property("depth").toInt() == 2 && top && !top->property("closing").toBool();
        };
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!details || !details->property("visible").toBool());
        QVERIFY(pageStays());
        songOptionsClick(window, more);
        // The same sheet object is expected to open a second time, since the pointer from the
        // first opening is used again.
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!sheet || !sheet->property("visible").toBool());
        QVERIFY(pageStays());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(root->property("depth").toInt(), 1);
    }

    void discPictures_data() { QmlScreenStage::addWindowSizes(); }
    void discPictures() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kDiscScene, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        auto* disc = songOptionsFind(window->contentItem(), "disc76");
        auto* vinyl = songOptionsFind(window->contentItem(), "vinyl");
        QVERIFY(disc && vinyl);
        // Status 1 is Image.Ready; a picture taken earlier could miss the album image.
        QTRY_COMPARE(songOptionsFind(vinyl, "album-vinyl-disc-image")->property("status").toInt(), 1);
        const QString file = ScreenCapture::save(window, "player_discs_" + suffix);
        QVERIFY(!file.isEmpty());
        // The disc's hole shows the background; the ring is painted grey.
        const QImage shot(file);
        // The saved picture may be in device pixels, so scene positions are scaled before
        // sampling: a 1600 pixel shot of an 800 wide window gives 2.
        const qreal dpr = shot.width() / qreal(window->width());
        const QPointF centre = disc->mapToScene(QPointF(38, 38)) * dpr;
        // The disc is measured as 42 units across, so one unit is 76 / 42, about 1.81. Eleven
        // units to the right of the centre at 38 is x = 57.9.
        const QPointF ring = disc->mapToScene(QPointF(38 + 76 / 42.0 * 11, 38)) * dpr;
        QCOMPARE(shot.pixelColor(centre.toPoint()).name(), QString("#101214"));
        // The background #101214 has a lightness of 18, so a value above 100 can't be the bare
        // window.
        QVERIFY(shot.pixelColor(ring.toPoint()).lightness() > 100);
    }
};

// This test shows windows, so it needs the GUI application that QTEST_MAIN creates.
QTEST_MAIN(TestScreenSongOptions)
#include "tst_screen_song_options.moc"
