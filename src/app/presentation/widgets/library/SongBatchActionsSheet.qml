import QtQuick
import QtQuick.Controls
import Vessany

// The menu of multi-select mode: how many songs are selected and the four
// batch actions. It hands back the chosen action and does nothing else;
// Cancel and a dismissal hand back nothing.
AppBottomSheet {
    id: sheet
    property int selectedCount: 0
    readonly property bool white: theme === 1
    readonly property color destructive: Qt.color("#FF4D4F")

    // One of "createPlaylist", "assignPlaylist", "favorite", "delete".
    signal batchActionChosen(string action)

    function show(count) {
        sheet.selectedCount = count
        open()
    }

    onResolved: (value) => sheet.batchActionChosen(value)

    Item {
        width: sheet.width
        height: 16
        Rectangle { anchors.centerIn: parent; width: 32; height: 4; radius: 2; color: sheet.secondaryTextColor; opacity: 0.5 }
    }
    Text {
        objectName: "song-batch-title"
        horizontalAlignment: Text.AlignLeft
        width: sheet.width
        leftPadding: 20; rightPadding: 20; topPadding: 8; bottomPadding: 12
        text: S.selected + " " + S.message("songCount", [sheet.selectedCount], S.localeName)
        textFormat: Text.PlainText
        color: Qt.color("#52C8FF")
        font.pixelSize: 16
        font.weight: Font.Medium
        elide: Text.ElideRight
    }
    Rectangle { x: 20; width: sheet.width - 40; height: 1; color: sheet.secondaryTextColor; opacity: 0.25 }
    Repeater {
        model: [
            { key: "song-batch-create-playlist", action: "createPlaylist", text: S.unifiedFavoritesNewPlaylist,
              icon: "qrc:/Vessany/assets/images/svg/icon_library_queue_add.svg" },
            { key: "song-batch-assign-playlist", action: "assignPlaylist", text: S.addToPlaylistAction,
              icon: "qrc:/Vessany/assets/images/svg/icon_playlist_add_check.svg" },
            { key: "song-batch-favorite", action: "favorite", text: S.favoriteAction, icon: "" },
            { key: "song-batch-delete", action: "delete", text: S.message("delete", [], S.localeName),
              icon: "qrc:/Vessany/assets/images/svg/icon_delete.svg" }
        ]
        ItemDelegate {
            id: entry
            objectName: modelData.key
            readonly property color entryColor: modelData.action === "delete" ? sheet.destructive : sheet.textColor
            width: sheet.width
            height: 52
            leftPadding: 20
            focusPolicy: Qt.StrongFocus
            background: Rectangle {
                color: entry.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                border.width: entry.visualFocus ? 2 : 0
                border.color: Qt.color("#52C8FF")
            }
            contentItem: Row {
                spacing: 14
                Item {
                    width: 24; height: 24
                    anchors.verticalCenter: parent.verticalCenter
                    FavoriteStateIcon {
                        anchors.centerIn: parent
                        visible: modelData.action === "favorite"
                        size: 24
                        isFavorite: false
                        color: sheet.white ? "black" : "transparent"
                    }
                    // Delete is red everywhere; the other pictures take black on the white sheet.
                    TintedIcon {
                        objectName: "batch-entry-icon"
                        anchors.fill: parent
                        visible: modelData.icon !== ""
                        iconSource: modelData.icon
                        tint: modelData.action === "delete" || sheet.white ? entry.entryColor : "transparent"
                        sourceSize: Qt.size(48, 48)
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.text
                    textFormat: Text.PlainText
                    color: entry.entryColor
                    font.pixelSize: 15
                }
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: sheet.resolveWith(modelData.action)
        }
    }
    Rectangle { x: 20; width: sheet.width - 40; height: 1; color: sheet.secondaryTextColor; opacity: 0.25 }
    ItemDelegate {
        id: cancel
        objectName: "song-batch-cancel"
        width: sheet.width
        height: 52
        focusPolicy: Qt.StrongFocus
        background: Rectangle {
            color: cancel.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
            border.width: cancel.visualFocus ? 2 : 0
            border.color: Qt.color("#52C8FF")
        }
        contentItem: Text {
            text: S.cancel
            textFormat: Text.PlainText
            color: sheet.secondaryTextColor
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        Keys.onReturnPressed: clicked()
        onClicked: sheet.close()
    }
}
