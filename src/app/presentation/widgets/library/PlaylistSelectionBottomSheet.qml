import QtQuick
import QtQuick.Controls
import Vessany

// Picks one of the device's custom playlists, for one song or a selection.
// It only lists and picks: `playlistChosen` hands the whole item back after
// the sheet closed; a dismissal hands back nothing.
AppBottomSheet {
    id: sheet
    objectName: "playlist-selection-sheet"
    required property PlaylistListSource source
    // Song mode: title and cover of the song; batch mode: the selected count.
    property string songTitle
    property string songCover
    property int selectedCount: -1
    readonly property bool batchMode: selectedCount >= 0
    signal playlistChosen(var playlist)

    function showForSong(title, cover) { songTitle = title; songCover = cover || ""; selectedCount = -1; open() }
    function showForSelection(count) { songTitle = ""; songCover = ""; selectedCount = Math.max(0, count); open() }

    onAboutToShow: controller.load()
    onResolved: (value) => sheet.playlistChosen(value)

    PlaylistSelectionController {
        id: controller
        source: sheet.source
        selectedCount: sheet.selectedCount
    }

    Row {
        x: 20
        spacing: 12
        height: 84
        SharedMusicCover {
            anchors.verticalCenter: parent.verticalCenter
            size: 60
            cornerRadius: 8
            title: sheet.batchMode ? "" : sheet.songTitle
            source: sheet.batchMode ? "qrc:/Vessany/" + LocalDefaultArtwork.path(LocalDefaultArtwork.Playlist, "")
                                    : sheet.songCover
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: sheet.width - 112
            spacing: 4
            Text { horizontalAlignment: Text.AlignLeft; width: parent.width; text: S.addToCustomPlaylist; textFormat: Text.PlainText; color: sheet.textColor; font.pixelSize: 16; font.weight: Font.Medium; elide: Text.ElideRight }
            Text {
                objectName: "playlist-selection-subtitle"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: sheet.batchMode ? S.selected + " " + S.message("songCount", [sheet.selectedCount], S.localeName) : sheet.songTitle
                textFormat: Text.PlainText
                color: sheet.secondaryTextColor
                font.pixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    Rectangle { x: 20; width: sheet.width - 40; height: 1; color: sheet.secondaryTextColor; opacity: 0.25 }

    Item {
        width: sheet.width
        height: controller.state === PlaylistSelectionController.Loading ? 72
              : controller.state === PlaylistSelectionController.List
                ? Math.min(list.count * 64, (sheet.parent ? sheet.parent.height : 800) / 2)
                : Math.min(180, (sheet.parent ? sheet.parent.height : 800) / 2)
        Row {
            anchors.centerIn: parent
            spacing: 10
            visible: controller.state === PlaylistSelectionController.Loading
            BusyIndicator { width: 24; height: 24; running: visible && sheet.opened }
            Text { text: S.loadingPlaylists; color: sheet.secondaryTextColor; font.pixelSize: 14; anchors.verticalCenter: parent.verticalCenter }
        }
        Column {
            objectName: "playlist-selection-error"
            anchors.centerIn: parent
            spacing: 10
            width: parent.width - 40
            visible: controller.state === PlaylistSelectionController.Error
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "\u26A0"; color: "#FF6B6B"; font.pixelSize: 28 }
            Text {
                objectName: "playlist-selection-error-text"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: sheet.textColor
                font.pixelSize: 14
                text: controller.errorKind === PlaylistSelectionController.Network
                      ? S.message("networkErrorWithMessage", [controller.errorText], S.localeName)
                      : controller.errorKind === PlaylistSelectionController.Default ? S.getPlaylistListFailed
                      : controller.errorText
            }
            Button {
                objectName: "playlist-selection-reload"
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.reload
                contentItem: Text { text: parent.text; color: "white"; font.pixelSize: 14; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                background: Rectangle { implicitWidth: 96; implicitHeight: 36; radius: 18; color: "#52C8FF"; border.width: parent.visualFocus ? 2 : 0; border.color: sheet.textColor }
                onClicked: controller.load()
            }
        }
        Column {
            objectName: "playlist-selection-empty"
            anchors.centerIn: parent
            spacing: 8
            visible: controller.state === PlaylistSelectionController.Empty
            Image { anchors.horizontalCenter: parent.horizontalCenter; width: 80; height: 80; source: "qrc:/Vessany/assets/images/icon_not_music.svg"; sourceSize: Qt.size(160, 160) }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: S.noPlaylistsAvailable; textFormat: Text.PlainText; color: sheet.secondaryTextColor; font.pixelSize: 14 }
        }
        ListView {
            id: list
            anchors.fill: parent
            clip: true
            visible: controller.state === PlaylistSelectionController.List
            model: controller.playlists
            boundsBehavior: Flickable.StopAtBounds
            delegate: ItemDelegate {
                id: entry
                objectName: "playlist-selection-" + modelData.playListId
                width: list.width
                height: 64
                leftPadding: 20
                background: Rectangle {
                    color: entry.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                    border.width: entry.visualFocus ? 2 : 0
                    border.color: "#52C8FF"
                }
                contentItem: Row {
                    spacing: 12
                    PlaylistCoverWidget {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 48
                        cornerRadius: 8
                        playlistName: modelData.playListName
                        coverUrls: modelData.coverUrls
                        baseUrl: sheet.source ? sheet.source.coverBaseUrl() : ""
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: entry.width - 100
                        spacing: 2
                        Text { horizontalAlignment: Text.AlignLeft; width: parent.width; text: modelData.playListName; textFormat: Text.PlainText; color: sheet.textColor; font.pixelSize: 15; elide: Text.ElideRight; maximumLineCount: 1 }
                        Text { text: S.message("songsCountShort", [modelData.songCount], S.localeName); textFormat: Text.PlainText; color: sheet.secondaryTextColor; font.pixelSize: 12 }
                    }
                }
                Keys.onReturnPressed: clicked()
                onClicked: sheet.resolveWith(controller.item(index), 0)
            }
        }
    }
}
