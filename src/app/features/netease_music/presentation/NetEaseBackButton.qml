import QtQuick
import QtQuick.Controls
import Vessany

// The NetEase pages' back button: a 28 × 32 tap area with the rounded arrow.
AbstractButton {
    id: back
    objectName: "netease-back-button"
    implicitWidth: 28
    implicitHeight: 32
    Accessible.name: S.back
    ToolTip.visible: hovered
    ToolTip.text: S.back
    ToolTip.delay: 600
    background: Item {}
    contentItem: Item {
        Image {
            anchors.centerIn: parent
            width: 20; height: 20
            sourceSize: Qt.size(40, 40)
            source: "qrc:/Vessany/assets/images/netease/icon_back.svg"
            // It points the way back: to the right in a right-to-left layout.
            mirror: LayoutMirroring.enabled
        }
    }
}
