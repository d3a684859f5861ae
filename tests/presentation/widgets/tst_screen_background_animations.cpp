#include "qml_screen_stage.h"
#include <QGuiApplication>
#include <QMetaObject>
#include <QImage>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <span>
#ifdef VSN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {
// The page's endless animations over the now-playing background (its artwork
// `%1`), on a plain StackView that another page can cover.
const char kStageWindow[] = R"(
    import QtQuick
    import QtQuick.Controls
    import Vessany
    ApplicationWindow {
        visible: true
        function cover() { stack.push(coverPage) }
        function uncover() { stack.pop() }
        Component { id: coverPage; Rectangle { color: "black" } }
        StackView {
            id: stack
            anchors.fill: parent
            initialItem: MusicBlurGradientBackground {
                artworkKey: "%1"
                artwork: "%1"
                Column {
                    MarqueeText { width: 60; text: "A title far too long for sixty pixels of room" }
                    GifLoadingWidget {}
                }
            }
        }
    }
)";

const char* const kAnimations[] = {"background-frame-clock", "background-drift-timer", "marquee-pass-animation",
                                   "loading-wave-animation"};
const char* const kDrift[] = {"background-frame-clock", "background-drift-timer"};

// A picture for the backdrop to drift, in `dir`; its URL.
QString artworkIn(const QTemporaryDir& dir) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    const QString file = dir.filePath(QStringLiteral("art.png"));
    return image.save(file) ? QUrl::fromLocalFile(file).toString() : QString();
}

// Maps or unmaps the window behind Qt's back, as a window manager does for a
// window on another workspace: Qt still holds it visible and windowed, only
// its exposure changes.
bool mapBehindQtsBack(QWindow* window, bool mapped) {
#ifdef VSN_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return false;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (mapped) xcb_map_window(connection, id);
    else xcb_unmap_window(connection, id);
    xcb_flush(connection);
    return true;
#else
    Q_UNUSED(window);
    Q_UNUSED(mapped);
    return false;
#endif
}
}  // namespace

class TestScreenBackgroundAnimations : public QObject {
    Q_OBJECT

    static QString stillRunning(QObject* window, bool expected, std::span<const char* const> names = kAnimations) {
        QStringList wrong;
        for (const char* name : names) {
            QObject* animation = window->findChild<QObject*>(QLatin1String(name));
            if (!animation) return QStringLiteral("no %1").arg(QLatin1String(name));
            if (animation->property("running").toBool() != expected) wrong << QLatin1String(name);
        }
        return wrong.join(u", ");
    }

private slots:
    // Nothing animates while nobody can see it, and everything resumes after.
    void animationsStopWhileUnseen_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("window hidden") << "hide";
        QTest::newRow("window minimised") << "minimise";
        QTest::newRow("window unmapped") << "unmap";
        QTest::newRow("page covered") << "cover";
    }
    void animationsStopWhileUnseen() {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString artwork = artworkIn(dir);
        QVERIFY(!artwork.isEmpty());
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(QString::fromLatin1(kStageWindow).arg(artwork).toUtf8(), QSize(420, 860));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QTRY_COMPARE(stillRunning(window, true), QString());

        if (how == "unmap") {
            if (!mapBehindQtsBack(window, false)) QSKIP("needs an X server");
            QTRY_VERIFY(!window->isExposed());
            QVERIFY(window->isVisible());
            QCOMPARE(window->visibility(), QWindow::Windowed);
        } else if (how == "hide") {
            window->hide();
        } else if (how == "minimise") {
            window->showMinimized();
        } else {
            QMetaObject::invokeMethod(window, "cover");
        }
        QTRY_COMPARE(stillRunning(window, false), QString());

        if (how == "cover") QMetaObject::invokeMethod(window, "uncover");
        else if (how == "unmap") mapBehindQtsBack(window, true);
        else window->showNormal();
        QTRY_COMPARE(stillRunning(window, true), QString());
    }

    // Without an artwork the backdrop is its gradient alone: the drift moves
    // nothing, so its clock stands and the page draws no frame for it.
    void theDriftStandsWithoutAnArtwork() {
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(QString::fromLatin1(kStageWindow).arg(QString()).toUtf8(), QSize(420, 860));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* marquee = window->findChild<QObject*>(QStringLiteral("marquee-pass-animation"));
        QVERIFY(marquee);
        QTRY_VERIFY(marquee->property("running").toBool());  // the page is up and seen
        QCOMPARE(stillRunning(window, false, kDrift), QString());
        QObject* drift = window->findChild<QObject*>(QStringLiteral("music-blur-backdrop"));
        QVERIFY(drift);
        QCOMPARE(drift->property("drifts").toBool(), false);
    }
};

QTEST_MAIN(TestScreenBackgroundAnimations)
#include "tst_screen_background_animations.moc"
