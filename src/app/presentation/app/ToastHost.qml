import QtQuick
// Of the first page: the style's own module (AppContent.qml says why).
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Vessany

// Every toast on screen, oldest first; each leaves on its own timer in ToastUtils.
Column {
    id: host
    objectName: "toastHost"
    // Never wider than the window, and clear of the mini player and tab bar.
    readonly property real maxToastWidth: Math.min(480, (parent ? parent.width : 480) - 32)
    parent: T.Overlay.overlay
    z: 1001
    spacing: 8
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 150

    Repeater {
        model: ToastUtils.messages
        delegate: Rectangle {
            objectName: "toast"
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            width: Math.min(label.implicitWidth + 40, host.maxToastWidth)
            height: label.implicitHeight + 20
            radius: height / 2
            color: "#E6202530"

            Label {
                id: label
                anchors.centerIn: parent
                width: Math.min(implicitWidth, host.maxToastWidth - 40)
                text: modelData
                textFormat: Text.PlainText
                color: "white"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
