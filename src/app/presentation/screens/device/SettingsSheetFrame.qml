import QtQuick
import QtQuick.Controls
import Vessany

// A bottom sheet of the settings screens: rounded top corners, the theme's
// colour, a centred title; Escape and a press outside close it. The keyboard
// walks it as it walks the library's sheets: its first choice ringed as it
// opens, Tab and the arrows in reading order, Enter presses, the focus back
// to its opener once closed.
Drawer {
    id: sheet
    property string title: ""
    default property alias body: bodyColumn.data
    readonly property int themeIndex: ThemeProvider.theme
    readonly property color textColor: themeIndex === 1 ? "#14161A" : "#FFFFFF"
    readonly property color mutedColor: themeIndex === 1 ? "#5E6470" : "#8D8E91"
    readonly property color accent: "#2A73FF"
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(frame.implicitHeight, (parent ? parent.height : 0) * 0.65)
    modal: true
    interactive: true
    Overlay.modal: ModalVeil {}
    // The desktop back closes the sheet before the page under it.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    background: Item {
        Rectangle { anchors.fill: parent; radius: 16; color: sheet.themeIndex === 2 ? "#17181A" : sheet.themeIndex === 1 ? "#F4F6FA" : "#15313D" }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 16
            color: sheet.themeIndex === 2 ? "#17181A" : sheet.themeIndex === 1 ? "#F4F6FA" : "#15313D"
        }
    }
    Column {
        id: frame
        width: Math.min(sheet.width, 720)
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 16
        bottomPadding: 24
        spacing: 12
        Text {
            objectName: "sheetTitle"
            width: parent.width
            text: sheet.title
            horizontalAlignment: Text.AlignHCenter
            color: sheet.textColor
            font.pixelSize: 17; font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Column { id: bodyColumn; width: parent.width - 32; x: 16; spacing: 8 }
    }
}
