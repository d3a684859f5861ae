/*
 * Loads one small QML window per test into a stage and checks the marks through their object names
 * and properties, with no pixels compared. The first test drives the moving equalizer through the
 * window's two aliases and watches its frame source start and stop; the second reads the badge and
 * the tags as first laid out. Each test builds its own stage, so neither sees state left by the
 * other.
 */
#include "qml_screen_stage.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Two equalizers (one playing, one still), a badge and two tags, as QQ Music's rows draw them.
const QByteArray kQqMarksWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Vessany
    ApplicationWindow {
        visible: true
        property alias playing: moving.playing
        property alias shown: moving.visible
        Column {
            QqMusicEqualizerIndicator { id: moving; objectName: "moving"; playing: true; size: 20 }
            QqMusicEqualizerIndicator { objectName: "still"; playing: false; size: 20 }
            QqMusicPlaybackQualityBadge { type: "masterTape" }
            QqMusicSongTag { objectName: "blank-tag"; text: "   " }
            QqMusicSongTag { objectName: "vip-tag"; text: " VIP " }
        }
    }
)";

// The name must match an item in the window, as the lookup's result is used unchecked.
QVariantList qqBarsOf(QObject* window, const char* name) {
    return window->findChild<QObject*>(QLatin1String(name))->property("bars").toList();
}
}  // namespace

// The playing marks move only while playing and seen; a still one draws its fixed heights.
class TestScreenQqMusicMarks : public QObject {
    Q_OBJECT

private slots:
    void qqEqualizerMovesOnlyWhilePlayingAndShown() {
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kQqMarksWindow, QSize(420, 860));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* moving = window->findChild<QObject*>("moving");
        QObject* frames = moving->findChild<QObject*>("qq-eq-frames");
        QVERIFY(frames);
        QCOMPARE(qqBarsOf(window, "still"), (QVariantList{0.35, 0.8, 0.5, 0.65}));
        QTRY_VERIFY(frames->property("running").toBool());
        QTRY_VERIFY(moving->property("elapsedMs").toDouble() > 0);

        window->setProperty("shown", false);
        QTRY_VERIFY(!frames->property("running").toBool());
        window->setProperty("shown", true);
        QTRY_VERIFY(frames->property("running").toBool());
        // Hiding the window leaves the item's own visible property true, so this is a separate way
        // of going unseen from the alias above.
        window->hide();
        QTRY_VERIFY(!frames->property("running").toBool());
        window->show();
        QTRY_VERIFY(frames->property("running").toBool());

        // Stopped: at once the still heights, and playing again starts over from 0 ms.
        window->setProperty("playing", false);
        // Checked without polling: no events run after the property is set, so the stop must
        // happen within the set itself.
        QVERIFY(!frames->property("running").toBool());
        QCOMPARE(qqBarsOf(window, "moving"), (QVariantList{0.35, 0.8, 0.5, 0.65}));
        window->setProperty("playing", true);
        // Read before another frame can advance it; polling could miss the zero.
        QCOMPARE(moving->property("elapsedMs").toDouble(), 0.0);
    }

    void qqBadgeAndTags() {
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kQqMarksWindow, QSize(420, 860));
        QVERIFY2(window, qPrintable(stage.errorString()));
        // The window's QML gives the badge no objectName, so this one, ending in its type, comes
        // from the component.
        auto* badge = window->findChild<QQuickItem*>("qq-playback-quality-masterTape");
        QVERIFY(badge && badge->isVisible());
        QCOMPARE(badge->height(), 20.0);
        // Three spaces count as no text, so the tag hides.
        QVERIFY(!window->findChild<QQuickItem*>("blank-tag")->isVisible());
        auto* vip = window->findChild<QQuickItem*>("vip-tag");
        QVERIFY(vip->isVisible());
        // The padding is trimmed: " VIP " shows as "VIP".
        QCOMPARE(vip->property("shown").toString(), QString("VIP"));
    }
};

QTEST_MAIN(TestScreenQqMusicMarks)
#include "tst_screen_qq_music_marks.moc"
