import QtQuick
import QtQuick.Controls
import Vessany

// One album of the device library as a list row or a grid cell: the cover in
// front of a vinyl disc, the album, the artist and the song count.
ItemDelegate {
    id: card
    property string album
    property string artist
    property int songCount: 0
    property string coverSource
    property bool isGridMode: false
    property bool hasLongPressAction: false
    // A ⋮ button that opens the same actions as the long press (a mouse has no long press of its own).
    property bool hasMoreAction: false
    readonly property int theme: ThemeProvider.theme
    readonly property color primaryText: theme === 1 ? "black" : "white"
    readonly property color secondaryText: theme === 1 ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property string albumShown: SongRowRules.albumText(album, LocaleProvider.localeName)
    readonly property string artistShown: SongRowRules.artistText(artist, LocaleProvider.localeName)
    readonly property string countShown: S.message("songsCountShort", [songCount], S.localeName)
    signal longPressed()
    signal moreTapped()

    // The card opens its album: a Tab stop, its ring the app's one (inside the list where it clips).
    focusPolicy: Qt.TabFocus
    padding: 0
    topPadding: isGridMode ? 0 : 12
    bottomPadding: isGridMode ? 0 : 12
    leftPadding: isGridMode ? 0 : 20
    rightPadding: isGridMode ? 0 : 16
    onPressAndHold: longPressed()
    background: Rectangle {
        radius: 8
        // With a long-press action the card shows no highlight of its own.
        color: card.down && !card.hasLongPressAction ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }

    component CoverStage: Item {
        id: stage
        property real coverSize: 50
        property string coverSource
        property string albumName
        width: coverSize * 17 / 15
        height: coverSize
        AlbumVinylDisc { anchors.right: parent.right; size: stage.coverSize }
        // Anchored, so the disc peeks out on the far side in a mirrored layout too.
        Item {
            anchors.left: parent.left
            width: stage.coverSize; height: stage.coverSize
            SharedMusicCover {
                size: stage.coverSize
                cornerRadius: 8
                title: ""
                source: stage.coverSource !== "" ? stage.coverSource
                        : "qrc:/Vessany/" + LocalDefaultArtwork.path(LocalDefaultArtwork.Album, stage.albumName)
            }
        }
    }

    contentItem: Loader {
        sourceComponent: card.isGridMode ? gridForm : listForm
    }
    Component {
        id: listForm
        Row {
            spacing: 16
            CoverStage { coverSize: 50; coverSource: card.coverSource; albumName: card.album; anchors.verticalCenter: parent.verticalCenter }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: card.availableWidth - 50 * 17 / 15 - 16 - 20 - 16 - (card.hasMoreAction ? 40 + 16 : 0)
                spacing: 4
                RowText { objectName: "album-card-title"; width: parent.width; text: card.albumShown; color: card.primaryText; font.pixelSize: 16; font.weight: Font.Medium }
                RowText { objectName: "album-card-subtitle"; width: parent.width; text: SongRowRules.joinRuns([card.artistShown, card.countShown], "  ", LocaleProvider.rightToLeft); color: card.secondaryText; font.pixelSize: 12 }
            }
            CardMoreButton {
                objectName: "album-card-more"
                visible: card.hasMoreAction
                anchors.verticalCenter: parent.verticalCenter
                tint: card.secondaryText
                onClicked: card.moreTapped()
            }
            ForwardChevron { anchors.verticalCenter: parent.verticalCenter; color: card.secondaryText; font.pixelSize: 20 }
        }
    }
    Component {
        id: gridForm
        Column {
            width: card.availableWidth
            CoverStage { coverSize: card.availableWidth * 15 / 17; coverSource: card.coverSource; albumName: card.album }
            Item { width: 1; height: 6 }
            // The texts beside the ⋮ button, when there is one.
            Item {
                width: parent.width
                height: gridTexts.height
                Column {
                    id: gridTexts
                    anchors { left: parent.left; right: parent.right; rightMargin: card.hasMoreAction ? 32 : 0 }
                    spacing: 2
                    RowText { objectName: "album-card-title"; width: parent.width; text: card.albumShown; color: card.primaryText; font.pixelSize: 14; font.weight: Font.Medium }
                    RowText { objectName: "album-card-subtitle"; width: parent.width; text: SongRowRules.joinRuns([card.artistShown, card.countShown], " \u00B7 ", LocaleProvider.rightToLeft); color: card.secondaryText; font.pixelSize: 12 }
                }
                CardMoreButton {
                    objectName: "album-card-more"
                    visible: card.hasMoreAction
                    tint: card.secondaryText
                    onClicked: card.moreTapped()
                    width: 32; height: 36
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                }
            }
        }
    }
}
