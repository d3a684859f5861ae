/*
 * Loads a window whose QML probes record the popup state as they enter and leave the window, then
 * opens and closes the popups from C++. The probes write their notes inside change handlers, so
 * the test can check the order of events after they have happened. Each test shows its own stage
 * and reaches probes through properties of the root window.
 */
#include "qml_screen_stage.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Probes that note where they were when their popup's state changed: inside a
// plain popup, in a list's delegate inside a sliding drawer, and in no popup.
const QByteArray kPopupStage = R"(
    import QtQuick
    import QtQuick.Controls
    import Vessany
    ApplicationWindow {
        id: root
        visible: true
        property Item inPopup
        property Item inDrawerList
        property Item outside
        component Probe: Item {
            width: 10; height: 10
            readonly property bool popupOpened: EnclosingPopup.opened
            property bool openedWhenLeft: true
            property bool inWindowWhenOpened: false
            onWindowChanged: (w) => { if (!w) openedWhenLeft = popupOpened }
            onPopupOpenedChanged: if (popupOpened) inWindowWhenOpened = Window.window !== null
        }
        Probe { Component.onCompleted: root.outside = this }
        Popup {
            objectName: "popup"
            width: 100; height: 100
            Column { Probe { Component.onCompleted: root.inPopup = this } }
        }
        Drawer {
            objectName: "drawer"
            edge: Qt.BottomEdge
            width: root.width; height: 200
            ListView {
                anchors.fill: parent
                model: 3
                delegate: Probe { Component.onCompleted: if (index === 0) root.inDrawerList = this }
            }
        }
    }
)";
}  // namespace

class TestEnclosingPopup : public QObject {
    Q_OBJECT

private slots:
    // Open only while it is open and in the window: the state turns false
    // before the popup takes its content out of the window, and true only
    // once it is back in, each time it opens.
    void followsTheStateOfItsPopup_data() {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QByteArray>("probe");
        QTest::newRow("content of a popup") << "popup" << QByteArray("inPopup");
        QTest::newRow("delegate of a list in a drawer") << "drawer" << QByteArray("inDrawerList");
    }
    void followsTheStateOfItsPopup() {
        QFETCH(QString, popup);
        QFETCH(QByteArray, probe);
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kPopupStage, QSize(420, 860));
        QVERIFY2(window, qPrintable(stage.errorString()));
        // Held as a QObject because a Popup is not an Item.
        QObject* host = window->findChild<QObject*>(popup);
        QVERIFY(host);
        // The second round shows that the state follows a popup that is opened again, not just the
        // first time.
        for (int round = 0; round < 2; ++round) {
            QMetaObject::invokeMethod(host, "open");
            QQuickItem* item = nullptr;
            // The item is read afresh on each try, because a list delegate may not exist until the
            // drawer opens.
            QTRY_VERIFY((item = window->property(probe.constData()).value<QQuickItem*>()) && item->property("popupOpened").toBool());
            // Noted by the probe at the moment opened turned true, so it proves the window was
            // already there.
            QVERIFY(item->property("inWindowWhenOpened").toBool());
            QVERIFY(item->window());

            QMetaObject::invokeMethod(host, "close");
            // Checked without waiting: the state must be false as soon as close() returns, while
            // leaving the window may take until a later event.
            QVERIFY(!item->property("popupOpened").toBool());
            QTRY_VERIFY(!item->window());
            // The note starts as true, so false proves that the probe left the window and that the
            // state had already changed.
            QVERIFY(!item->property("openedWhenLeft").toBool());
            // Both notes go back to the failing values; otherwise the next round could pass on
            // what this one left.
            item->setProperty("inWindowWhenOpened", false);
            item->setProperty("openedWhenLeft", true);
        }
    }

    void openOutsideAnyPopup() {
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kPopupStage, QSize(420, 860));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* item = window->property("outside").value<QQuickItem*>();
        QVERIFY(item);
        // With no popup around it, an item counts as being in an open one.
        QVERIFY(item->property("popupOpened").toBool());
        QMetaObject::invokeMethod(window->findChild<QObject*>("popup"), "open");
        QTRY_VERIFY(window->property("inPopup").value<QQuickItem*>()->property("popupOpened").toBool());
        // Another popup opening in the same window leaves the outside probe's state as it was.
        QVERIFY(item->property("popupOpened").toBool());
    }
};

QTEST_MAIN(TestEnclosingPopup)
#include "tst_enclosing_popup.moc"
