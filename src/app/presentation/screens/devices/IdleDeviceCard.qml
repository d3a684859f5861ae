import QtQuick
import QtQuick.Controls
import Vessany

// A device that is not the live current player: picture, name, address, status.
AbstractButton {
    id: card
    property string deviceName
    property string address
    property string image
    property bool online: false
    property bool configuredDac: false
    property bool light: false
    signal moreTapped()
    implicitHeight: 100
    readonly property color textColor: light ? "black" : "white"
    onClicked: tapped()
    signal tapped()

    background: Rectangle { radius: 12; color: card.light ? "#0F000000" : "#1AFFFFFF" }
    contentItem: Item {
        Image {
            id: picture
            anchors { left: parent.left; top: parent.top; leftMargin: 14; topMargin: 12 }
            width: 73; height: 28
            source: card.image
            sourceSize: Qt.size(146, 56)
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
        }
        DeviceMoreButton {
            anchors { right: parent.right; top: parent.top; rightMargin: 8; topMargin: 8 }
            tint: card.textColor
            onClicked: card.moreTapped()
        }
        Text {
            objectName: "deviceCardName"
            anchors { left: parent.left; right: parent.right; top: picture.bottom; leftMargin: 14; rightMargin: 14; topMargin: 6 }
            text: card.deviceName
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft  // the leading edge, whatever the name's script
            elide: Text.ElideRight
            color: card.textColor
            font.pixelSize: 15; font.weight: Font.Medium
        }
        Text {
            anchors { left: parent.left; bottom: parent.bottom; leftMargin: 14; bottomMargin: 12 }
            text: card.address
            textFormat: Text.PlainText
            color: "grey"; font.pixelSize: 12
        }
        Text {
            objectName: "deviceCardStatus"
            anchors { right: parent.right; bottom: parent.bottom; rightMargin: 14; bottomMargin: 12 }
            text: card.online ? S.deviceStatusOnline : card.configuredDac ? S.uiNetworkConfigured : S.deviceStatusOffline
            color: card.online ? "#34C759" : card.configuredDac ? "#4C8DFF" : "grey"
            font.pixelSize: 12
        }
    }

    // Drawn while Tab has put the focus here.
    FocusRing {}
}
