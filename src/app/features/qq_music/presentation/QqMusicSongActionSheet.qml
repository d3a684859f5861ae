import QtQuick
import QtQuick.Controls
import Vessany

// QQ Music's action sheet: a song's (or an album's or playlist's) cover, title
// and second line over its entries. It draws its controller (a song sheet or a
// list sheet: the same properties, `choose` and `dismissed`); every decision
// is the controller's.
AppBottomSheet {
    id: sheet
    objectName: "qq-song-sheet-popup"
    property QtObject controller
    property string headerName: "qq-song-sheet"
    property string optionPrefix: "qq-song-sheet-option-"
    readonly property real rowHeight: 52

    onClosed: if (sheet.controller) sheet.controller.dismissed()

    SheetHeader {
        objectName: sheet.headerName
        width: sheet.width
        implicitHeight: 76
        coverSize: 52
        title: sheet.controller ? sheet.controller.title : ""
        subtitle: sheet.controller ? sheet.controller.secondaryText : ""
        titleColor: sheet.textColor
        subtitleColor: sheet.secondaryTextColor
        titleWeight: Font.Medium
        titleName: sheet.headerName + "-title"
        subtitleName: sheet.headerName + "-subtitle"
        QqMusicNetworkImage {
            width: 52
            height: 52
            radius: 6
            round: sheet.controller ? sheet.controller.roundCover : false
            placeholder: round ? "artist" : "cover"
            url: sheet.controller ? sheet.controller.artworkUrl : ""
        }
    }
    Rectangle { x: 20; width: sheet.width - 40; height: 1; color: sheet.secondaryTextColor; opacity: 0.2 }
    Repeater {
        model: sheet.controller ? sheet.controller.options : []
        ItemDelegate {
            required property var modelData
            objectName: sheet.optionPrefix + modelData.key
            width: sheet.width
            height: sheet.rowHeight
            enabled: modelData.enabled
            // Disabled rows look the same: only the taps stop.
            opacity: 1
            onClicked: sheet.controller.choose(modelData.key)
            background: Rectangle { color: parent.pressed ? Qt.rgba(0.12, 0.83, 0.48, 0.08) : "transparent" }
            contentItem: Row {
                leftPadding: 8
                spacing: 14
                QqMusicActionIcon {
                    objectName: "qq_music_action_icon_" + modelData.icon
                    anchors.verticalCenter: parent.verticalCenter
                    size: 20
                    name: modelData.icon
                    color: sheet.textColor
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: LibrarySheetRules.uiText(modelData.label, S.localeName)
                    textFormat: Text.PlainText
                    color: sheet.textColor
                    font.pixelSize: 15
                }
            }
        }
    }
}
