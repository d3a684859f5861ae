import QtQuick
import QtQuick.Controls
import Vessany

// Every toast on screen, oldest first; each leaves on its own timer in ToastUtils.
Column {
    objectName: "toastHost"
    parent: Overlay.overlay
    z: 1001
    spacing: 8
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 96

    Repeater {
        model: ToastUtils.messages
        delegate: Rectangle {
            objectName: "toast"
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            width: Math.min(label.implicitWidth + 40, 480)
            height: label.implicitHeight + 20
            radius: height / 2
            color: "#E6202530"

            Label {
                id: label
                anchors.centerIn: parent
                width: Math.min(implicitWidth, 440)
                text: modelData
                textFormat: Text.PlainText
                color: "white"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
