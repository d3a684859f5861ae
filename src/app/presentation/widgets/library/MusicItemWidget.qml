import QtQuick
import QtQuick.Controls
import Vessany

// The one row in which the library lists show a track: cover, title, tags and
// album, the heart and the more button; the current or preparing track takes
// the accent, and in multi-select mode the row becomes a check row. The texts,
// the buttons' glyphs and the press marks are drawn by the row itself
// (SongRowItem), once per change, and its buttons take their presses in C++:
// a list holds many rows, and an item and a binding per text or icon cost
// most of one.
SongRowItem {
    id: row

    signal longPressed()

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 48 + 2 * rowPadding + 20
    // The song the row shows, as a MusicModel record (a list's songRecord):
    // while it is the player's current track the row takes the accent.
    property var music: ({})
    isCurrent: MusicProvider.listTrackRevision >= 0 && MusicProvider.isMusicPlaying(music)
    // The marks over the cover while the song prepares, and while it plays.
    property Component preparingOverlay: Component { SongPreparingOverlay { cornerRadius: 8 } }
    property Component playingOverlay: null
    // A source's badge ("<colour> <glyph>", as SearchSourceIcon draws it) in the badge picture's place.
    property string badgeIcon: ""
    // A collection page's rows also veil the playing song's cover with the equaliser mark.
    property bool playingVeil: false
    theme: ThemeProvider.theme
    // The row reads from the right in a right-to-left language: cover, texts and buttons swap ends.
    mirrored: LayoutMirroring.enabled
    localeName: LocaleProvider.localeName
    onPressAndHold: longPressed()
    Accessible.role: isSelectionMode ? Accessible.CheckBox : Accessible.ListItem
    Accessible.name: title
    Accessible.checkable: isSelectionMode
    Accessible.checked: isSelected
    Accessible.onPressAction: clicked()

    // What the row keeps free at its trailing end for what floats over the list
    // (BottomChromeScope.trailingLane), less the list's own margin there: every
    // list's rows take it by themselves; a row that is not a list's delegate is told.
    readonly property Item listView: ListView.view
    property real trailingLane: listView
        ? Math.max(0, ShellServices.bottomChromeScopeOf(listView, listView.parent).trailingLane
                      - (mirrored ? listView.leftMargin : listView.rightMargin))
        : 0
    rightPadding: Math.max(12, trailingLane)
    // A list that numbers its rows shows no cover: the row's place in it (from 1) stands in the
    // cover's place, in the accent while the song plays, the preparing mark over it.
    property bool showsCover: true
    property int number: 0
    property color numberColor: ThemeProvider.secondaryTextColor
    Text {
        objectName: "song-row-number"
        x: row.coverArea.x
        y: row.coverArea.y
        width: row.coverArea.width
        height: row.coverArea.height
        visible: !row.showsCover && row.number > 0 && !row.isPreparing
        text: row.number
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 15
        color: row.isCurrent || row.isPlaying === true ? "#52C8FF" : row.numberColor
    }
    // The cover as SharedMusicCover shows it; its grey box and note are drawn by the row.
    coverPending: showsCover && cover.status !== Image.Ready
    coverFailed: showsCover && cover.status === Image.Error
    Image {
        id: cover
        objectName: "song-row-cover"
        x: row.coverArea.x
        y: row.coverArea.y
        width: row.coverArea.width
        height: row.coverArea.height
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize: Qt.size(row.coverPixels, row.coverPixels)
        source: row.showsCover ? row.coverUrl : ""
        // Only a preparing row builds its overlay and spinner, only a row with a badge its picture.
        Loader {
            anchors.fill: parent
            active: row.isPreparing
            sourceComponent: row.preparingOverlay
        }
        // A list's own mark over the playing song's cover (none by default).
        Loader {
            anchors.fill: parent
            active: row.playingOverlay !== null && row.isPlaying === true && !row.isPreparing
            sourceComponent: row.playingOverlay
        }
        Loader {
            anchors.fill: parent
            active: row.playingVeil && row.isCurrent && !row.isPreparing
            sourceComponent: Rectangle {
                objectName: "song-playing-veil"
                radius: 8
                color: "#99000000"
                Image {
                    anchors.centerIn: parent
                    width: 16; height: 12
                    sourceSize: Qt.size(32, 24)
                    source: "qrc:/Vessany/assets/images/svg/album_now_playing_equalizer.svg"
                }
            }
        }
        Loader {
            x: row.mirrored ? parent.width - width - 1 : 1
            y: parent.height - 17
            width: 16; height: 16
            active: row.badgeAsset.trim() !== ""
            sourceComponent: Image {
                objectName: "song-row-badge-picture"
                fillMode: Image.PreserveAspectFit
                // A bundled asset path ("assets/images/…"), as the lists hand it out.
                source: row.badgeAsset.startsWith("assets/") ? "qrc:/Vessany/" + row.badgeAsset : row.badgeAsset
                sourceSize: Qt.size(32, 32)
                visible: status === Image.Ready
            }
        }
        Loader {
            x: row.mirrored ? parent.width - width - 1 : 1
            y: parent.height - 17
            width: 16; height: 16
            active: row.badgeAsset.trim() === "" && row.badgeIcon !== ""
            sourceComponent: SearchSourceIcon {
                objectName: "song-row-source-badge"
                size: 16
                icon: row.badgeIcon
            }
        }
    }
    // A button just left of the more button (a search hit's play next); none by default.
    property Component extraAction: null
    // The loader holds no button in selection mode. Reading isSelectionMode here would loop:
    // the row announces a new extra width with the same signal as the selection mode.
    extraWidth: extraLoader.item ? extraLoader.item.width : 0
    Loader {
        id: extraLoader
        active: row.extraAction !== null && !row.isSelectionMode
        sourceComponent: row.extraAction
        x: row.extraArea.x
        y: row.extraArea.y + (row.extraArea.height - (item ? item.height : 0)) / 2
    }
    // The focus ring and tooltip of the button under the mouse or in focus,
    // built only while there is one.
    Loader {
        active: row.tipButton !== null
        sourceComponent: Rectangle {
            readonly property Item button: row.tipButton
            readonly property bool more: button && button.objectName === "song-row-more"
            x: button ? button.x : 0
            y: button ? button.y : 0
            width: button ? button.width : 0
            height: button ? button.height : 0
            color: "transparent"
            radius: 4
            border.width: button && button.activeFocus ? 2 : 0
            border.color: Qt.color("#52C8FF")
            ToolTip {
                visible: parent.button !== null && parent.button.containsMouse
                text: parent.more ? S.more : row.favourite ? S.unfavoriteAction : S.favoriteAction
                delay: 600
            }
        }
    }
}
