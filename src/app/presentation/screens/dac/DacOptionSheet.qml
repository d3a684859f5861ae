import QtQuick
import QtQuick.Controls
import Vessany

// A chooser sheet of the DAC home page: rows of icon and label; the selected
// row is tinted with the accent and checked, a row being switched to spins.
Drawer {
    id: sheet
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    property string title
    property var options: []
    property color accent
    signal chosen(int index)
    // Walked by keyboard as every sheet is: its first row ringed as it opens, the focus back to its card once closed.
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: content.implicitHeight + 32
    modal: true
    Overlay.modal: ModalVeil {}
    dragMargin: 0
    background: Rectangle { color: "#1C1D21"; radius: 20; Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 20; color: parent.color } }
    Column {
        id: content
        x: 16; y: 10
        width: sheet.width - 32
        spacing: 10
        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 4; radius: 2; color: "#55FFFFFF" }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: sheet.title
            color: "white"
            font.pixelSize: 17; font.weight: Font.DemiBold
        }
        Repeater {
            model: sheet.options
            delegate: AbstractButton {
                id: row
                required property var modelData
                required property int index
                objectName: "dacOption" + index
                width: content.width
                height: 60
                enabled: !modelData.busy
                background: Rectangle {
                    radius: 14
                    color: row.modelData.selected ? Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.15) : "#0DFFFFFF"
                    border.width: row.modelData.selected || row.visualFocus ? 1 : 0
                    border.color: sheet.accent
                }
                contentItem: Item {
                    DacTintedIcon {
                        id: glyph
                        anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                        width: 32; height: 32
                        source: row.modelData.icon
                        tint: row.modelData.selected ? sheet.accent : "white"
                    }
                    Text {
                        anchors { left: glyph.right; leftMargin: 12; right: end.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        // Beside its picture in either reading way, whatever the label's script.
                        horizontalAlignment: Text.AlignLeft
                        text: row.modelData.label
                        color: row.modelData.selected ? sheet.accent : "white"
                        font.pixelSize: 16
                        elide: Text.ElideRight
                    }
                    Item {
                        id: end
                        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                        width: 24; height: 24
                        AccentSpinner { anchors.fill: parent; visible: row.modelData.busy; running: visible && sheet.opened; accent: sheet.accent }
                        DacTintedIcon {
                            anchors.fill: parent
                            visible: row.modelData.selected && !row.modelData.busy
                            source: "qrc:/Vessany/assets/images/svg/dac_check.svg"
                            tint: sheet.accent
                        }
                    }
                }
                onClicked: sheet.chosen(index)
            }
        }
    }
}
