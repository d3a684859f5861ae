import QtQuick
import QtQuick.Controls
import Vessany

// What AI lyrics are: shown every time its icon is pressed, nothing stored.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    objectName: "lyrics-ai-notice-sheet"
    // Followed: the back key closes it before the page under it.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: 252
    modal: true
    focus: true  // Escape closes it
    interactive: true
    dragMargin: 0
    Overlay.modal: ModalVeil {}
    background: Rectangle {
        color: "#1C1F24"
        radius: 20
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 20; color: parent.color }
    }
    Column {
        x: (parent.width - width) / 2
        y: 28
        width: Math.min(parent.width - 48, 560)
        Text {
            objectName: "lyrics-ai-notice-title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: S.lyricsAiDisclaimerTitle
            color: "white"
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Item { width: 1; height: 24 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: S.lyricsAiDisclaimerContent
            color: Qt.rgba(1, 1, 1, 0.8)
            font.pixelSize: 16
            lineHeight: 1.5
            wrapMode: Text.Wrap
        }
    }
    AbstractButton {
        id: gotIt
        objectName: "lyrics-ai-notice-confirm"
        x: (parent.width - width) / 2
        y: parent.height - height - 16
        width: Math.min(parent.width - 48, 560)
        height: 52
        text: S.screenMirroringNoticeGotIt
        onClicked: sheet.close()
        background: Rectangle { radius: 26; color: "#52C8FF" }
        contentItem: Text {
            text: gotIt.text
            color: "#081721"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        FocusRing { }
    }
}
