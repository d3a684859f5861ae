import QtQuick
import QtQuick.Controls
import Vessany

// The now-playing page's Kugou quality sheet: its rows over the page, from
// the bottom edge, in the sheet's own colour.
AppBottomSheet {
    id: drawer
    objectName: "kugou-music-player-quality-drawer"
    topPadding: 0
    background: Rectangle {
        color: content.sheetColor
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
    }
    KugouPlayerQualitySheetContent {
        id: content
        width: parent.width
        screenName: "KugouMusicPlayerQualitySheet"
        onCloseRequested: drawer.close()
    }
}
