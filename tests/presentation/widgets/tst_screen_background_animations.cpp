#include "qml_screen_stage.h"
#include <QMetaObject>
#include <QQuickWindow>
#include <QTest>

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

const char* const kAnimations[] = {"background-drift-timer", "marquee-pass-animation", "loading-wave-animation"};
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
        QTest::newRow("page covered") << "cover";
    }
    void animationsStopWhileUnseen() {
        QFETCH(QString, how);
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kStageWindow, QSize(420, 860));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QTRY_COMPARE(stillRunning(window, true), QString());

        if (how == "hide") window->hide();
        else if (how == "minimise") window->showMinimized();
        else QMetaObject::invokeMethod(window, "cover");
        QTRY_COMPARE(stillRunning(window, false), QString());

        if (how == "cover") QMetaObject::invokeMethod(window, "uncover");
        else window->showNormal();
        QTRY_COMPARE(stillRunning(window, true), QString());
    }
};

QTEST_MAIN(TestScreenBackgroundAnimations)
#include "tst_screen_background_animations.moc"
