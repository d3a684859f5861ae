import QtQuick
import QtQuick.Controls
import Vessany

// The karaoke sheet: one row per mode and, in guide-vocal mode, the guide
// vocal's level. It rebuilds from the player's latest state; while a switch
// or a level change runs nothing takes taps.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    objectName: "karaoke-sheet"
    // Followed: the back key closes it before the page under it.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    required property LyricKaraokeController karaoke
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(content.implicitHeight + 32, parent ? parent.height * 0.9 : 0)
    modal: true
    focus: true  // Escape closes it
    interactive: true
    dragMargin: 0
    Overlay.modal: ModalVeil { darkness: 0.7 }
    background: Rectangle {
        color: "#1C1F24"
        radius: 20
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 20; color: parent.color }
    }

    function text(key) { return S.message(key, [], S.localeName) }

    component StepButton: AbstractButton {
        id: step
        property string glyph
        width: 36; height: 36
        opacity: enabled ? 1 : 0.35
        background: Rectangle { radius: 18; color: step.down ? "#3A3F47" : "#2A2E35" }
        contentItem: Text {
            text: step.glyph
            color: "white"
            font.pixelSize: 20
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        FocusRing { }
    }

    Column {
        id: content
        x: (parent.width - width) / 2
        width: Math.min(parent.width - 40, 640)
        Item { width: 1; height: sheet.karaoke.available ? 0 : 96 }
        Item {
            visible: sheet.karaoke.available
            width: parent.width
            height: 20
            Rectangle {
                objectName: "karaoke_sheet_drag_handle"
                anchors.centerIn: parent
                width: 36; height: 4; radius: 2
                color: Qt.rgba(1, 1, 1, 0.3)
            }
        }
        Item {
            visible: sheet.karaoke.available
            width: parent.width
            height: 48
            Text {
                objectName: "karaoke-title"
                anchors.verticalCenter: parent.verticalCenter
                text: S.karaokeTitle
                color: "white"
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            BusyIndicator {
                objectName: "karaoke-busy"
                visible: sheet.karaoke.busy
                running: visible && sheet.opened
                width: 24; height: 24
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Repeater {
            model: sheet.karaoke.rows
            AbstractButton {
                id: row
                required property var modelData
                objectName: "karaoke_mode_" + modelData.mode
                width: content.width
                height: 52
                enabled: modelData.enabled
                opacity: modelData.supported ? 1 : 0.42
                onClicked: sheet.karaoke.selectMode(modelData.mode)
                background: Rectangle { color: row.hovered && row.enabled ? Qt.rgba(1, 1, 1, 0.05) : "transparent"; radius: 8 }
                contentItem: Item {
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: sheet.text(row.modelData.labelKey)
                        color: row.modelData.current ? "#52C8FF" : "white"
                        font.pixelSize: 16
                        font.weight: row.modelData.current ? Font.DemiBold : Font.Normal
                    }
                    Text {
                        visible: row.modelData.current
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u2713"
                        color: "#52C8FF"
                        font.pixelSize: 18
                    }
                }
                FocusRing { }
            }
        }
        Item {
            objectName: "karaoke_guide_vocal_volume"
            visible: sheet.karaoke.volumeShown
            width: parent.width
            height: sheet.karaoke.volumeShown ? 60 : 0
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: S.karaokeGuideVocalVolume
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 15
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                StepButton {
                    objectName: "karaoke_volume_decrease"
                    glyph: "\u2212"
                    enabled: sheet.karaoke.canDecreaseVolume
                    ToolTip.text: S.karaokeGuideVocalVolume + " \u2212"
                    ToolTip.visible: hovered && enabled
                    onClicked: sheet.karaoke.decreaseVolume()
                }
                Text {
                    objectName: "karaoke-volume-text"
                    width: 48
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: sheet.karaoke.volumeText
                    color: "white"
                    font.pixelSize: 16
                }
                StepButton {
                    objectName: "karaoke_volume_increase"
                    glyph: "+"
                    enabled: sheet.karaoke.canIncreaseVolume
                    ToolTip.text: S.karaokeGuideVocalVolume + " +"
                    ToolTip.visible: hovered && enabled
                    onClicked: sheet.karaoke.increaseVolume()
                }
            }
        }
    }
}
