import QtQuick
import QtQuick.Controls
import Vessany

// The playlist and singer filter sheets: the groups of choices, reset and
// confirm. Nothing applies until confirm; a dismissed sheet changes nothing.
AppBottomSheet {
    id: sheet
    required property Item page
    readonly property string kind: page.controller.sheetKind
    readonly property bool wanted: kind === "playlist" || kind === "artist"
    readonly property real sc: page.sc
    objectName: kind === "artist" ? "qq-artist-filter-sheet" : "qq-playlist-filter-sheet"
    onWantedChanged: if (wanted) open(); else close()
    onClosed: page.controller.dismissSheet()

    Text {
        id: title
        width: sheet.width
        topPadding: 18
        bottomPadding: 16
        horizontalAlignment: Text.AlignHCenter
        text: sheet.page.controller.sheetTitle
        color: sheet.textColor
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
    Column {
        id: column
        x: 20
        width: sheet.width - 40
        spacing: 18
        bottomPadding: 12
        Repeater {
            model: sheet.page.controller.sheetGroups
            Column {
                id: group
                required property var modelData
                width: column.width
                spacing: 10
                Text { text: group.modelData.title; color: sheet.secondaryTextColor; font.pixelSize: 14 }
                Grid {
                    id: grid
                    columns: 3
                    spacing: 10
                    width: parent.width
                    Repeater {
                        model: group.modelData.items
                        Rectangle {
                            id: option
                            required property string rowId
                            required property string title
                            required property var record
                            readonly property bool selected: record.selected === true
                            objectName: "qq-filter-option-" + group.modelData.sectionId + "-" + rowId
                            width: (grid.width - 20) / 3
                            height: 36
                            radius: 18
                            color: selected ? "#1A00F285" : Qt.rgba(0.5, 0.5, 0.5, 0.12)
                            border.color: selected ? "#00F285" : "transparent"
                            border.width: 1
                            Text {
                                anchors.centerIn: parent
                                width: parent.width - 12
                                horizontalAlignment: Text.AlignHCenter
                                text: option.title
                                elide: Text.ElideRight
                                color: option.selected ? "#00F285" : sheet.textColor
                                font.pixelSize: 13
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: sheet.page.controller.chooseSheetOption(group.modelData.sectionId, option.rowId)
                            }
                        }
                    }
                }
            }
        }
    }
    Row {
        id: buttons
        x: 20
        width: sheet.width - 40
        topPadding: 8
        bottomPadding: 18
        spacing: 12
        Repeater {
            model: [{ key: "reset", label: "重置", primary: false }, { key: "confirm", label: "确定", primary: true }]
            Rectangle {
                required property var modelData
                objectName: "qq-filter-" + modelData.key
                width: (buttons.width - 12) / 2
                height: 44
                radius: 22
                color: modelData.primary ? "#00F285" : Qt.rgba(0.5, 0.5, 0.5, 0.18)
                Text {
                    anchors.centerIn: parent
                    text: sheet.page.ui(parent.modelData.label)
                    color: parent.modelData.primary ? "black" : sheet.textColor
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
