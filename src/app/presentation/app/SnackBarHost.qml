import QtQuick
// Of the first page: the style's own module (AppContent.qml says why).
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Vessany

// The root's floating snack bar: the root state decides the text and how long it stays.
Rectangle {
    id: bar
    objectName: "snackBar"

    readonly property string message: AppRootState.snackBarMessage

    parent: T.Overlay.overlay
    z: 1000
    visible: opacity > 0
    opacity: message.length > 0 ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 150 } }
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24
    width: parent ? Math.min(560, parent.width - 32) : 560
    height: text.implicitHeight + 28
    radius: 8
    color: "#323232"

    Label {
        id: text
        anchors.fill: parent
        anchors.margins: 14
        text: bar.message
        textFormat: Text.PlainText
        color: "white"
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
