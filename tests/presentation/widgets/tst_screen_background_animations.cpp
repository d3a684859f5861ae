#include "qml_screen_stage.h"
#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickWindow>
#include <QTest>
#ifdef VSN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {
// The page's endless animations over the now-playing background, on a plain
// StackView that another page can cover.
const QByteArray kStageWindow = R"(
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

    static QString stillRunning(QObject* window, bool expected) {
        QStringList wrong;
        for (const char* name : kAnimations) {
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
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kStageWindow, QSize(420, 860));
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
};

QTEST_MAIN(TestScreenBackgroundAnimations)
#include "tst_screen_background_animations.moc"
