import QtQuick
import QtQuick.Controls
import Vessany

// One player in the grouping sheet: picture, name, subtitle and the selection circle.
AbstractButton {
    id: row
    property string title
    property string subtitle
    property bool chosen: false
    property bool primary: false
    property color textColor: "white"
    property color secondaryColor: "grey"
    property color accent: "#2F7BF6"
    property bool light: false
    signal tapped()
    implicitHeight: 64
    hoverEnabled: false
    Accessible.role: primary ? Accessible.StaticText : Accessible.Button
    Accessible.name: title
    Accessible.checkable: !primary
    Accessible.checked: chosen
    background: Item {}
    onClicked: if (!primary) tapped()

    contentItem: Item {
        Image {
            id: picture
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: 56; height: 28
            source: "qrc:/Vessany/assets/images/multiroom_prototype/device.svg"
            sourceSize: Qt.size(112, 56)
            fillMode: Image.PreserveAspectFit
        }
        Column {
            anchors { left: picture.right; leftMargin: 12; right: circle.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 3
            Text {
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.textColor
                font.pixelSize: 15; font.weight: Font.Medium
            }
            Text {
                width: parent.width
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.secondaryColor
                font.pixelSize: 12
            }
        }
        Rectangle {
            id: circle
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: 24; height: 24; radius: 12
            color: row.primary ? (row.light ? "#1A000000" : "#26FFFFFF") : row.chosen ? row.accent : "transparent"
            border.width: row.primary || row.chosen ? 0 : 1.5
            border.color: row.secondaryColor
            MultiRoomTintedIcon {
                objectName: row.primary ? "multi_room_primary_check_svg" : "multi_room_candidate_check_svg"
                anchors.centerIn: parent
                width: 16; height: 16
                visible: row.primary || row.chosen
                source: "qrc:/Vessany/assets/images/multiroom_prototype/check.svg"
                tint: row.primary ? "#8A8F98" : "white"
            }
        }
    }

    // Drawn while Tab has put the focus here.
    FocusRing {}
}
