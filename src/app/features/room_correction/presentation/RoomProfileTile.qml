import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// One stored profile: status circle, name, detail line and its manage button.
// The active one is tinted and does nothing when pressed.
AbstractButton {
    id: tile
    required property string profileId
    required property string name
    required property bool active
    required property string detail
    property color accent: "#4D98FF"
    signal selected()
    signal managed()

    objectName: "room-profile-" + profileId
    height: content.implicitHeight + 28
    leftPadding: 14
    rightPadding: 6
    onClicked: if (!active) selected()
    Accessible.name: name

    background: Rectangle {
        radius: 16
        color: tile.active ? Qt.rgba(0.3, 0.6, 1, 0.16) : (tile.hovered ? "#1C1F24" : "#15171B")
        border.color: tile.active ? Qt.rgba(0.3, 0.6, 1, 0.45) : Qt.rgba(1, 1, 1, 0.06)
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    contentItem: RowLayout {
        id: content
        spacing: 12
        Rectangle {
            objectName: "room-profile-status"
            Layout.preferredWidth: 22; Layout.preferredHeight: 22; radius: 11
            color: tile.active ? tile.accent : "transparent"
            border.color: tile.active ? tile.accent : Qt.rgba(1, 1, 1, 0.35)
            border.width: 2
            Text { anchors.centerIn: parent; visible: tile.active; text: "\u2713"; color: "white"; font.pixelSize: 13; font.weight: Font.Bold }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                objectName: "room-profile-name"
                Layout.fillWidth: true
                text: tile.name; textFormat: Text.PlainText
                color: "white"; font.pixelSize: 16; font.weight: Font.DemiBold
                elide: Text.ElideRight; maximumLineCount: 1
            }
            Text {
                objectName: "room-profile-detail"
                Layout.fillWidth: true
                text: tile.detail
                color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 12; wrapMode: Text.Wrap
            }
        }
        ToolButton {
            objectName: "manage-" + tile.profileId
            Layout.preferredWidth: 40; Layout.preferredHeight: 40
            icon.source: "qrc:/Vessany/assets/images/svg/room_more.svg"
            icon.color: Qt.rgba(1, 1, 1, 0.7)
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            ToolTip.text: S.message("roomCalibrationManageProfile", [tile.name], S.localeName)
            Accessible.name: ToolTip.text
            FocusRing {}
            onClicked: tile.managed()
        }
    }
    FocusRing {}
}
