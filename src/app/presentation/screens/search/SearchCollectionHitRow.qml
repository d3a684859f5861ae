import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// One album (kind 1) or artist (kind 2) hit of a search list.
ItemDelegate {
    id: collection
    required property var row
    property int kind: 1
    property color textColor: "white"
    property color mutedColor: "#99FFFFFF"
    property color hoverColor: "#26FFFFFF"
    height: 64
    leftPadding: 20
    rightPadding: 16
    // A hit leads on to its album or artist: a Tab stop, though a delegate takes no focus of its own.
    focusPolicy: Qt.TabFocus
    FocusRing { }
    contentItem: RowLayout {
        spacing: 12
        SharedMusicCover {
            objectName: "search-collection-cover"
            // The album's cover or the artist's photo, else the kind's default picture.
            readonly property string url: LibraryPageServices.coverUrl(collection.kind === 2 ? collection.row.singerPhoto ?? ""
                                                                                            : collection.row.coverArt ?? "")
            Layout.preferredWidth: 48; Layout.preferredHeight: 48
            size: 48
            cornerRadius: collection.kind === 2 ? 24 : 8
            title: collection.row.title
            source: url !== "" ? url : "qrc:/Vessany/" + LocalDefaultArtwork.path(collection.kind === 2 ? LocalDefaultArtwork.Artist
                                                                                                        : LocalDefaultArtwork.Album,
                                                                                   collection.row.title)
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            Label {
                width: parent.width
                text: collection.row.title
                textFormat: Text.PlainText
                color: collection.textColor
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            Label {
                width: parent.width
                visible: text.trim().length > 0
                // An artist the player gives no subtitle for carries the library's own marker.
                text: (collection.row.subtitle ?? "").length > 0 || collection.kind !== 2
                      ? ShellServices.uiText(collection.row.subtitle ?? "", S.localeName) : S.artistLabel
                textFormat: Text.PlainText
                color: "#BDBDBD"
                font.pixelSize: 14
                elide: Text.ElideRight
            }
        }
        ForwardChevron {
            color: collection.mutedColor
            font.pixelSize: 22
        }
    }
    background: Rectangle { color: collection.hovered ? collection.hoverColor : "transparent"; radius: 8 }
}
