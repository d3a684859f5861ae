import QtQuick
import QtQuick.Controls
import Vessany

// The encyclopedia's settings: the player's automatic writing of articles
// and a one-time deep web search for this song.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    objectName: "ai-encyclopedia-settings-sheet"
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    required property MusicAiEncyclopediaController controller
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: content.implicitHeight + 48
    modal: true
    interactive: true
    Overlay.modal: ModalVeil {}
    background: Rectangle {
        color: "#1C1F24"
        radius: 20
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 20; color: parent.color }
    }
    function handleBack() { close() }

    Column {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
        spacing: 20

        Item {
            width: parent.width
            height: 32
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: S.aiEncyclopediaSettings
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            AbstractButton {
                objectName: "ai-encyclopedia-settings-close"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 32; height: 32
                contentItem: Text { text: "\u2715"; color: Qt.rgba(1, 1, 1, 0.7); font.pixelSize: 18; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                ToolTip.visible: hovered || visualFocus
                ToolTip.delay: 600
                ToolTip.text: S.closeLabel
                FocusRing {}
                onClicked: sheet.close()
            }
        }

        Item {
            width: parent.width
            height: 28
            Text {
                anchors { left: parent.left; right: autoSwitch.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                text: S.aiEncyclopediaAutoParse
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
                elide: Text.ElideRight
            }
            AbstractButton {
                id: autoSwitch
                objectName: "ai-encyclopedia-auto-switch"
                readonly property bool on: sheet.controller.autoParseEnabled
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 44; height: 24
                enabled: !sheet.controller.updatingAutoParse
                checkable: false
                Accessible.name: S.aiEncyclopediaAutoParse
                onClicked: sheet.controller.toggleAutoParse()
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: autoSwitch.on ? "#00BCD4" : "#3A3F47"
                    Rectangle {
                        width: 20; height: 20; radius: 10
                        y: 2
                        x: autoSwitch.on ? parent.width - width - 2 : 2
                        color: "white"
                        Behavior on x { NumberAnimation { duration: 180 } }
                    }
                }
                FocusRing {}
            }
        }

        Rectangle {
            width: parent.width
            height: card.implicitHeight + 32
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.06)
            Column {
                id: card
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
                spacing: 10
                Row {
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: S.aiEncyclopediaForceWebSearch
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                    AbstractButton {
                        objectName: "ai-encyclopedia-deep-search-info"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24; height: 24
                        contentItem: Text { text: "\u24D8"; color: Qt.rgba(1, 1, 1, 0.7); font.pixelSize: 16; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                        ToolTip.visible: hovered || visualFocus
                        ToolTip.delay: 600
                        ToolTip.text: S.aiEncyclopediaForceWebSearch
                        FocusRing {}
                        onClicked: infoDialog.open()
                    }
                }
                Text {
                    width: parent.width
                    text: S.aiEncyclopediaForceWebSearchSummary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 13
                }
                Button {
                    id: deepSearch
                    objectName: "ai-encyclopedia-deep-search-button"
                    width: parent.width
                    height: 44
                    onClicked: { sheet.close(); sheet.controller.triggerForceWebSearch() }
                    background: Rectangle { radius: 22; color: deepSearch.down ? "#0097A7" : "#00BCD4" }
                    FocusRing {}
                    contentItem: Text {
                        text: S.aiEncyclopediaForceWebSearchAction
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    AppDialog {
        id: infoDialog
        objectName: "ai-encyclopedia-deep-search-dialog"
        anchors.centerIn: parent
        width: Math.min(360, (parent ? parent.width : 360) - 48)
        padding: 20
        background: Rectangle { radius: 16; color: "#262A30" }
        contentItem: Column {
            spacing: 16
            Text {
                width: parent.width
                text: S.aiEncyclopediaForceWebSearch
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 17
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                width: parent.width
                text: S.aiEncyclopediaForceWebSearchReason
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 14
            }
            Button {
                id: gotIt
                objectName: "ai-encyclopedia-deep-search-dialog-ok"
                width: parent.width
                height: 40
                onClicked: infoDialog.close()
                background: Rectangle { radius: 20; color: "#00BCD4" }
                FocusRing { answersFirst: infoDialog }
                contentItem: Text { text: S.lyricsAiNoticeGotIt; textFormat: Text.PlainText; color: "white"; font.pixelSize: 15; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            }
        }
    }
}
