import QtQuick
import QtQuick.Controls
import Vessany

// The curated albums' tag filter: a copy of the applied filter to edit; only
// "确定" hands it over, every other way of closing drops it.
AppBottomSheet {
    id: sheet
    objectName: "kugou-curated-filter-sheet"
    required property KugouMusicPageController section
    readonly property alias controller: controller
    readonly property color highlight: "#FFD2A6"
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    topPadding: 0
    onOpened: controller.opened()

    KugouCuratedFilterController {
        id: controller
        objectName: "kugouCuratedFilterController"
        section: sheet.section
    }

    background: Rectangle {
        color: "#1B1B1D"
        radius: 16
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 16; color: parent.color
        }
    }
    Column {
        id: sheetBody
        width: sheet.width
        spacing: 0
        Item {
            width: sheet.width; height: 52
            Text {
                anchors.centerIn: parent
                text: sheet.ui("专辑筛选")
                color: "white"; font.pixelSize: 16; font.weight: Font.Bold
            }
            ToolButton {
                objectName: "kugou-curated-filter-close"
                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: "\u2715"
                Accessible.name: S.closeLabel
                onClicked: sheet.close()
            }
        }
        Item {
            visible: controller.view !== "groups"
            width: sheet.width; height: controller.view !== "groups" ? 220 : 0
            Column {
                anchors.centerIn: parent
                spacing: 10
                KugouSpinner { visible: controller.view === "loading"; running: visible && sheet.opened; anchors.horizontalCenter: parent.horizontalCenter }
                Text {
                    objectName: "kugou-curated-filter-status"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: controller.view === "loading" ? sheet.ui("筛选项加载中...") : sheet.ui("暂无筛选项")
                    color: "#8D8E91"; font.pixelSize: 13
                }
            }
        }
        Flickable {
            id: body
            visible: controller.view === "groups"
            width: sheet.width
            height: controller.view === "groups" ? Math.min(groupsColumn.implicitHeight, (sheet.parent ? sheet.parent.height : 800) * 0.56) : 0
            contentHeight: groupsColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: groupsColumn
                x: 16
                width: sheet.width - 32
                spacing: 18
                bottomPadding: 12
                Repeater {
                    model: controller.groups
                    Column {
                        id: group
                        required property string rowId
                        required property string title
                        required property var record
                        width: groupsColumn.width
                        spacing: 10
                        Item {
                            width: parent.width; height: 26
                            Text {
                                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                                text: group.title
                                textFormat: Text.PlainText
                                color: "white"; font.pixelSize: 14; font.weight: Font.DemiBold
                            }
                            AbstractButton {
                                objectName: "kugou-filter-toggle-" + group.rowId
                                visible: group.record.hasToggle
                                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                width: toggleText.implicitWidth + 22; height: 26
                                onClicked: controller.toggleExpanded(group.rowId)
                                background: Item {}
                                contentItem: Row {
                                    spacing: 4
                                    Text { id: toggleText; text: sheet.ui(group.record.expanded ? "收起" : "更多"); color: "#BDBDBD"; font.pixelSize: 12 }
                                    Text {
                                        text: "\u25BE"; color: "#BDBDBD"; font.pixelSize: 12
                                        rotation: group.record.expanded ? 180 : 0
                                        Behavior on rotation { NumberAnimation { duration: 160 } }
                                    }
                                }
                            }
                        }
                        Grid {
                            columns: 3
                            columnSpacing: 10
                            rowSpacing: 10
                            Repeater {
                                model: group.record.chips
                                AbstractButton {
                                    id: chip
                                    required property var modelData
                                    objectName: "kugou-filter-chip-" + group.rowId + "-" + modelData.id
                                    width: (groupsColumn.width - 20) / 3
                                    height: 32
                                    onClicked: controller.toggleTag(group.rowId, modelData.id)
                                    background: Rectangle { radius: 8; color: chip.modelData.selected ? sheet.highlight : "#2A2A2D" }
                                    contentItem: Text {
                                        text: sheet.ui(chip.modelData.name)
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        elide: Text.ElideRight
                                        color: chip.modelData.selected ? "#1A120C" : "#E5E5E5"
                                        font.pixelSize: 13
                                    }
                                    FocusRing {}
                                }
                            }
                        }
                    }
                }
            }
        }
        Row {
            x: 16
            spacing: 12
            topPadding: 12
            bottomPadding: 20
            Repeater {
                model: [{ key: "reset", text: "重置" }, { key: "confirm", text: "确定" }]
                AbstractButton {
                    id: action
                    required property var modelData
                    objectName: "kugou-curated-filter-" + modelData.key
                    readonly property bool primary: modelData.key === "confirm"
                    width: (sheet.width - 44) / 2
                    height: 44
                    enabled: primary ? controller.canConfirm : controller.canReset
                    opacity: enabled ? 1 : 0.45
                    onClicked: {
                        if (primary) {
                            sheet.close()
                            controller.confirm()
                        } else {
                            controller.reset()
                        }
                    }
                    background: Rectangle { radius: 22; color: action.primary ? "#E6B07A" : "#2A2A2D" }
                    contentItem: Text {
                        text: sheet.ui(action.modelData.text)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: action.primary ? "#1A120C" : "white"
                        font.pixelSize: 15; font.weight: Font.DemiBold
                    }
                    FocusRing {}
                }
            }
        }
    }
}
