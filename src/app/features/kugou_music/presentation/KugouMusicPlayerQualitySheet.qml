import QtQuick
import QtQuick.Controls
import Vessany

// The now-playing page's Kugou quality sheet: its rows over the page, from
// the bottom edge, in the sheet's own colour.
Drawer {
    id: drawer
    objectName: "kugou-music-player-quality-drawer"
    edge: Qt.BottomEdge
    modal: true
    Overlay.modal: ModalVeil {}
    dim: true
    interactive: true
    parent: Overlay.overlay
    width: parent ? parent.width : 400
    height: Math.min((parent ? parent.height : 800) * 0.9, content.sheetHeight)
    padding: 0
    background: Rectangle {
        color: content.sheetColor
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
    }
    KugouPlayerQualitySheetContent {
        id: content
        anchors.fill: parent
        screenName: "KugouMusicPlayerQualitySheet"
        onCloseRequested: drawer.close()
    }
}
