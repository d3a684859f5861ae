import QtQuick
import QtQuick.Controls
import Vessany

// The player's QQ Music quality as a whole: one row per offered quality, the
// current one checked; a tap closes the sheet and switches.
Drawer {
    id: sheet
    objectName: "qq-mine-quality-sheet"
    required property Item page
    readonly property var model: page.controller.sheet
    readonly property bool wanted: model.kind === "quality"
    readonly property real sc: page.sc
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: column.implicitHeight + Math.max(34 * sc, 20)
    modal: true
    interactive: true
    dragMargin: 0
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.7) }
    onWantedChanged: if (wanted) open(); else close()
    onClosed: page.controller.dismissSheet()
    background: Rectangle {
        color: "#1D1E20"
        radius: 16
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 16; color: parent.color }
    }
    Column {
        id: column
        x: 20
        width: parent.width - 40
        topPadding: 10
        spacing: 16 * sheet.sc
        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 4; radius: 2; color: Qt.rgba(1, 1, 1, 0.3) }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: sheet.model.title || ""
            color: "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Repeater {
            model: sheet.model.rows || []
            Rectangle {
                id: row
                required property var modelData
                objectName: "qq-mine-quality-" + modelData.key
                width: column.width
                height: 60 * sheet.sc
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.05)
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                Accessible.checked: modelData.current
                Column {
                    anchors { left: parent.left; leftMargin: 14; right: check.left; verticalCenter: parent.verticalCenter }
                    spacing: 3
                    Row {
                        spacing: 6
                        Text {
                            text: row.modelData.title
                            color: row.modelData.current ? "#00F285" : "white"
                            font.pixelSize: 15 * sheet.sc
                            font.weight: Font.Medium
                        }
                        Image {
                            visible: row.modelData.badge !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            source: row.modelData.badge === "gold" ? "qrc:/Vessany/assets/images/svg/qq_music_svip_badge.svg"
                                                                  : "qrc:/Vessany/assets/images/svg/qq_music_vip_badge.svg"
                            sourceSize: Qt.size(14, 14)
                        }
                    }
                    Text {
                        width: parent.width
                        visible: text !== ""
                        text: row.modelData.description
                        elide: Text.ElideRight
                        color: "#8D8E91"
                        font.pixelSize: 12 * sheet.sc
                    }
                }
                Rectangle {
                    id: check
                    anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                    width: 20; height: 20; radius: 10
                    color: row.modelData.current ? "#00F285" : "transparent"
                    border.color: row.modelData.current ? "#00F285" : Qt.rgba(1, 1, 1, 0.3)
                    Text { anchors.centerIn: parent; visible: row.modelData.current; text: "✓"; color: "black"; font.pixelSize: 13 }
                }
                MouseArea { anchors.fill: parent; onClicked: sheet.page.controller.chooseQuality(row.modelData.key) }
            }
        }
    }
}
