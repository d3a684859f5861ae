import QtQuick
import QtQuick.Controls
import Vessany

// The centred empty view. `preset` ("music", "album", "artist",
// "scanLibrary") picks the catalogue texts; otherwise title and message.
Item {
    id: view
    property string preset
    property string title
    property string message

    readonly property var _presets: ({
        music: ["noMusic", "noMusicFilesFound"],
        album: ["noAlbums", "noAlbumsFound"],
        artist: ["noArtists", "noArtistsFound"],
        scanLibrary: ["noScanLibrary", "noScanFoldersAdded"]
    })
    readonly property var _keys: _presets[preset]
    readonly property string shownTitle: ShellServices.uiText(_keys ? S.message(_keys[0], [], S.localeName) : title, S.localeName)
    readonly property string shownMessage: ShellServices.uiText(_keys ? S.message(_keys[1], [], S.localeName) : message, S.localeName)
    readonly property color contentColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color secondaryColor: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.70)

    Column {
        anchors.centerIn: parent
        width: Math.min(view.width - 48, 420)

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120
            sourceSize: Qt.size(240, 240)
            source: "qrc:/Vessany/assets/images/icon_not_music.svg"
        }
        Item { width: 1; height: 24 }
        Label {
            objectName: "emptyStateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: view.shownTitle
            font.pixelSize: 18
            font.weight: Font.Medium
            color: view.contentColor
        }
        Item { width: 1; height: 12 }
        Label {
            objectName: "emptyStateMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: view.shownMessage
            font.pixelSize: 14
            color: view.secondaryColor
        }
    }
}
