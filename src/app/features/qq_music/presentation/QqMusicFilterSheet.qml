import QtQuick
import QtQuick.Controls
import Vessany

// The playlist and singer filter sheets: the groups of choices, reset and
// confirm. Nothing applies until confirm; a dismissed sheet changes nothing.
Drawer {
    id: sheet
    required property Item page
    readonly property var model: page.controller.sheet
    readonly property bool wanted: model.kind === "playlist" || model.kind === "artist"
    readonly property real sc: page.sc
    objectName: model.kind === "artist" ? "qq-artist-filter-sheet" : "qq-playlist-filter-sheet"
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(711 * sc, (parent ? parent.height : 800) - 40)
    modal: true
    interactive: true
    dragMargin: 0
    Overlay.modal: ModalVeil { darkness: 0.7 }
    onWantedChanged: if (wanted) open(); else close()
    onClosed: page.controller.dismissSheet()
    background: Rectangle {
        color: "#1D1E20"
        radius: 16
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 16; color: parent.color }
    }

    Rectangle { x: (parent.width - width) / 2; y: 10; width: 36; height: 4; radius: 2; color: Qt.rgba(1, 1, 1, 0.3) }
    Text {
        id: title
        y: 26
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: sheet.model.title || ""
        color: "white"
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
    Flickable {
        id: groups
        anchors { left: parent.left; right: parent.right; top: title.bottom; topMargin: 16; bottom: buttons.top; bottomMargin: 12 }
        contentHeight: column.implicitHeight
        clip: true
        Column {
            id: column
            x: 20
            width: groups.width - 40
            spacing: 18
            Repeater {
                model: sheet.model.groups || []
                Column {
                    id: group
                    required property var modelData
                    width: column.width
                    spacing: 10
                    Text { text: group.modelData.title; color: "#C8C9CC"; font.pixelSize: 14 }
                    Grid {
                        id: grid
                        columns: 3
                        spacing: 10
                        width: parent.width
                        Repeater {
                            model: group.modelData.options
                            Rectangle {
                                id: option
                                required property var modelData
                                objectName: "qq-filter-option-" + group.modelData.id + "-" + modelData.value
                                width: (grid.width - 20) / 3
                                height: 36
                                radius: 18
                                color: modelData.selected ? "#1A00F285" : Qt.rgba(1, 1, 1, 0.06)
                                border.color: modelData.selected ? "#00F285" : "transparent"
                                border.width: 1
                                Text {
                                    anchors.centerIn: parent
                                    width: parent.width - 12
                                    horizontalAlignment: Text.AlignHCenter
                                    text: option.modelData.title
                                    elide: Text.ElideRight
                                    color: option.modelData.selected ? "#00F285" : "white"
                                    font.pixelSize: 13
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: sheet.page.controller.chooseSheetOption(group.modelData.id, option.modelData.value)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    Row {
        id: buttons
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20; bottomMargin: 34 }
        spacing: 12
        Repeater {
            model: [{ key: "reset", label: "重置", primary: false }, { key: "confirm", label: "确定", primary: true }]
            Rectangle {
                required property var modelData
                objectName: "qq-filter-" + modelData.key
                width: (buttons.width - 12) / 2
                height: 44
                radius: 22
                color: modelData.primary ? "#00F285" : Qt.rgba(1, 1, 1, 0.1)
                Text {
                    anchors.centerIn: parent
                    text: sheet.page.ui(parent.modelData.label)
                    color: parent.modelData.primary ? "black" : "white"
                    font.pixelSize: 15
                    font.weight: Font.Medium
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: parent.modelData.primary ? sheet.page.controller.confirmSheet() : sheet.page.controller.resetSheet()
                }
            }
        }
    }
}
