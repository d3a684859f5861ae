import QtQuick
import QtQuick.Controls
import Vessany

// The one row in which the library lists show a track: cover, title, tags and
// album, the heart and the more button; the current or preparing track takes
// the accent, and in multi-select mode the row becomes a check row. The texts
// and the press marks are drawn by the row itself (SongRowItem), once per
// change: a list holds many rows, and an item and a binding per text cost most
// of one.
SongRowItem {
    id: row

    // A plain mouse area that acts as a small button: a list holds many rows,
    // and a full ToolButton per icon (with its ripple and tooltip popup) costs
    // most of a row. The focus ring and tooltip are built only while shown.
    component RowIconButton: MouseArea {
        id: button
        property string toolTip
        signal tapped()
        activeFocusOnTab: enabled
        hoverEnabled: enabled
        cursorShape: Qt.PointingHandCursor
        Accessible.role: Accessible.Button
        Accessible.name: toolTip
        Accessible.onPressAction: if (enabled) tapped()
        Keys.onReturnPressed: tapped()
        Keys.onSpacePressed: tapped()
        onClicked: tapped()
        Loader {
            anchors.fill: parent
            active: button.activeFocus || (button.containsMouse && button.toolTip !== "")
            sourceComponent: Rectangle {
                color: "transparent"
                radius: 4
                border.width: button.activeFocus ? 2 : 0
                border.color: Qt.color("#52C8FF")
                ToolTip { visible: button.containsMouse && button.toolTip !== ""; text: button.toolTip; delay: 600 }
            }
        }
    }

    property string coverSource
    property string badgeAsset
    property bool isSelectionMode: false
    property bool isSelected: false
    property bool hasFavoriteAction: false
    property bool hasMoreAction: false
    // A button drawn just left of the more button (a search hit's play next); none by default.
    property Component extraAction: null

    readonly property color accent: Qt.color("#52C8FF")
    readonly property bool favourite: SongRowRules.isFavorite(isFavorite)
    readonly property color secondaryIcon: SongRowRules.secondaryIconColor(theme)
    property var isFavorite

    signal favoriteTapped()
    signal moreTapped()
    signal longPressed()

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 48 + 2 * rowPadding + 20
    theme: ThemeProvider.theme
    localeName: LocaleProvider.localeName
    trailingWidth: trailing.width
    onPressAndHold: longPressed()
    Accessible.role: isSelectionMode ? Accessible.CheckBox : Accessible.ListItem
    Accessible.name: title
    Accessible.checkable: isSelectionMode
    Accessible.checked: isSelected
    Accessible.onPressAction: clicked()

    // The cover as SharedMusicCover shows it; its grey box and note are drawn by the row.
    property bool coverFallback: false
    onCoverSourceChanged: coverFallback = false
    coverPending: cover.status !== Image.Ready
    coverFailed: cover.status === Image.Error
    Image {
        id: cover
        readonly property real cornerRadius: 8
        x: row.leftPadding
        y: row.rowPadding
        width: 48
        height: 48
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize: Qt.size(row.coverPixels, row.coverPixels)
        source: RoundedCoverImages.source(row.coverSource !== "" && !row.coverFallback
                                          ? row.coverSource : "qrc:/Vessany/" + LocalDefaultArtwork.songPath(row.title),
                                          cornerRadius, 48)
        onStatusChanged: if (status === Image.Error && row.coverSource !== "" && !row.coverFallback) row.coverFallback = true
        // Only a preparing row builds its overlay and spinner, only a row with a badge its picture.
        Loader {
            anchors.fill: parent
            active: row.isPreparing
            sourceComponent: SongPreparingOverlay { cornerRadius: cover.cornerRadius }
        }
        Loader {
            x: 1
            y: parent.height - 17
            width: 16; height: 16
            active: row.badgeAsset.trim() !== ""
            sourceComponent: Image {
                fillMode: Image.PreserveAspectFit
                source: row.badgeAsset
                visible: status === Image.Ready
            }
        }
    }
    // The buttons at the end, right to left: more (or the check), the extra action, then the heart.
    Item {
        id: trailing
        readonly property real centreY: row.rowPadding + (row.height - 2 * row.rowPadding - 20) / 2
        width: row.isSelectionMode ? 48 : (favoriteButton.visible ? 36 : 0) + (extraAction.item ? extraAction.width : 0) + 20
        height: 48
        x: row.width - row.rightPadding - width
        y: centreY - 24
        // Only multi-select builds the check: a list holds many rows. A press
        // on it is the row's own (a click toggles the selection).
        Loader {
            anchors.right: parent.right
            active: row.isSelectionMode
            visible: active
            sourceComponent: Item {
                objectName: "song-row-check"
                width: 48; height: 48
                Rectangle {
                    anchors.centerIn: parent
                    width: row.isSelected ? 28 : 20; height: width; radius: width / 2
                    color: row.isSelected ? row.accent : "transparent"
                    border.width: row.isSelected ? 0 : 1.5
                    border.color: row.secondaryIcon
                    Text { anchors.centerIn: parent; visible: row.isSelected; text: "\u2713"; color: "white"; font.pixelSize: 16; font.bold: true }
                }
            }
        }
        RowIconButton {
            id: favoriteButton
            objectName: "song-row-favorite"
            visible: SongRowRules.showsFavoriteButton(row.isSelectionMode, row.hasFavoriteAction)
            width: 36; height: 48
            toolTip: row.favourite ? S.unfavoriteAction : S.favoriteAction
            // FavoriteStateIcon's picture without its wrapper: a row never tints the outline.
            Image {
                readonly property real side: row.favourite ? 20 * 1.08 : 20
                x: (parent.width - 20) / 2 + 8 + (20 - side) / 2
                y: (parent.height - side) / 2
                width: side
                height: side
                sourceSize: Qt.size(side * 2, side * 2)
                source: row.favourite ? "qrc:/Vessany/assets/images/svg/icon_player_heart_filled.svg"
                                      : "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
                opacity: row.favourite ? 1 : 0.55
            }
            onTapped: row.favoriteTapped()
        }
        Loader {
            id: extraAction
            anchors.right: moreButton.left
            anchors.verticalCenter: parent.verticalCenter
            active: row.extraAction !== null && !row.isSelectionMode
            sourceComponent: row.extraAction
        }
        RowIconButton {
            id: moreButton
            objectName: "song-row-more"
            anchors.right: parent.right
            visible: SongRowRules.showsMoreButton(row.isSelectionMode)
            enabled: row.hasMoreAction
            width: 20; height: 48
            toolTip: S.more
            Text {
                anchors.fill: parent
                text: "\u22EE"
                color: row.secondaryIcon
                opacity: parent.enabled ? 1 : 0.4
                font.pixelSize: 20
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onTapped: row.moreTapped()
        }
    }
}
