import QtQuick
import QtQuick.Controls
import Vessany

// What a device card's more button offers; a tap closes the sheet first.
Popup {
    id: sheet
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    objectName: "deviceOptionsSheet"
    property int row: -1
    property string deviceName
    property var options: []
    signal chosen(string key)
    // Its entries, the style's delegates, ringed in turn by Tab and the arrows.
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    readonly property bool light: ThemeProvider.isLight
    readonly property color textColor: light ? "black" : "white"
    parent: Overlay.overlay
    modal: true
    Overlay.modal: ModalVeil {}
    width: parent ? Math.min(parent.width, 640) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: Math.min(implicitHeight, parent ? parent.height * 0.7 : implicitHeight)
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: ThemeProvider.theme === ThemeProvider.White ? "#F4F6FA" : ThemeProvider.theme === ThemeProvider.Dark ? "#17181A" : "#15313D"
        radius: 16
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 16; color: parent.color }
    }
    contentItem: Column {
        spacing: 8
        Text {
            objectName: "deviceOptionsSheetName"
            width: parent.width
            text: sheet.deviceName
            textFormat: Text.PlainText
            // At the leading edge with the entries, whatever the name's script.
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            color: sheet.textColor
            font.pixelSize: 16; font.weight: Font.Medium
        }
        Rectangle { width: parent.width; height: 1; color: sheet.light ? "#1A000000" : "#1AFFFFFF" }
        Flickable {
            width: parent.width
            height: Math.min(entries.implicitHeight, 420)
            contentHeight: entries.implicitHeight
            clip: true
            Column {
                id: entries
                width: parent.width
                Repeater {
                    model: sheet.options
                    ItemDelegate {
                        required property var modelData
                        objectName: "option_" + modelData.key
                        width: entries.width
                        height: 48
                        contentItem: Text {
                            text: modelData.label
                            color: sheet.textColor
                            font.pixelSize: 15
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: {
                            const key = modelData.key
                            sheet.close()
                            sheet.chosen(key)
                        }
                    }
                }
            }
        }
    }
}
