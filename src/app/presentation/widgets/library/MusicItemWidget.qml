import QtQuick
import QtQuick.Controls
import Vessany

// The one row in which the library lists show a track: cover, title, tags and
// album, the heart and the more button; the current or preparing track takes
// the accent, and in multi-select mode the row becomes a check row.
ItemDelegate {
    id: row

    // A plain item that acts as a small button: a list holds many rows, and a
    // full ToolButton per icon (with its ripple and tooltip popup) costs most
    // of a row. The tooltip is built only while the pointer rests on it.
    component RowIconButton: Item {
        id: button
        property string toolTip
        signal tapped()
        activeFocusOnTab: enabled
        Accessible.role: Accessible.Button
        Accessible.name: toolTip
        Accessible.onPressAction: if (enabled) tapped()
        Keys.onReturnPressed: tapped()
        Keys.onSpacePressed: tapped()
        HoverHandler { id: hover; enabled: button.enabled; cursorShape: Qt.PointingHandCursor }
        TapHandler { enabled: button.enabled; onTapped: button.tapped() }
        Rectangle {
            anchors.fill: parent
            visible: button.activeFocus
            color: "transparent"
            radius: 4
            border.width: 2
            border.color: Qt.color("#52C8FF")
        }
        Loader {
            anchors.fill: parent
            active: hover.hovered && button.toolTip !== ""
            sourceComponent: Item { ToolTip { visible: true; text: button.toolTip; delay: 600 } }
        }
    }

    property string title
    property string album
    property string format
    property var isFavorite
    property string coverSource
    property string badgeText
    property string badgeAsset
    property bool isPreparing: false
    // Given true or false, it wins over `isCurrent` (the playback state's verdict).
    property var isPlaying
    property bool isCurrent: false
    property bool isSelectionMode: false
    property bool isSelected: false
    property bool hasFavoriteAction: false
    property bool hasMoreAction: false
    property real rowPadding: 8

    readonly property int theme: ThemeProvider.theme
    readonly property color accent: Qt.color("#52C8FF")
    readonly property bool accented: SongRowRules.titleAccented(isPlaying, isCurrent, isPreparing)
    readonly property bool favourite: SongRowRules.isFavorite(isFavorite)
    readonly property color secondaryIcon: SongRowRules.secondaryIconColor(theme)

    signal favoriteTapped()
    signal moreTapped()
    signal longPressed()

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 48 + 2 * rowPadding + 20
    padding: 0
    leftPadding: 20
    rightPadding: 12
    topPadding: rowPadding
    bottomPadding: rowPadding + 20
    onPressAndHold: longPressed()
    Accessible.role: isSelectionMode ? Accessible.CheckBox : Accessible.ListItem
    Accessible.name: title
    Accessible.checkable: isSelectionMode
    Accessible.checked: isSelected
    // A plain press and focus mark instead of the style's ripple, which each of many rows would build.
    background: Rectangle {
        color: row.down ? Qt.rgba(1, 1, 1, 0.08) : (row.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent")
        border.width: row.visualFocus ? 2 : 0
        border.color: row.accent
    }

    contentItem: Item {
        implicitHeight: 48
        SharedMusicCover {
            id: cover
            size: 48
            cornerRadius: 8
            title: row.title
            source: row.coverSource
            // Only a preparing row builds its overlay and spinner: a list holds many rows.
            Loader {
                anchors.fill: parent
                active: row.isPreparing
                sourceComponent: SongPreparingOverlay { cornerRadius: cover.cornerRadius }
            }
            Image {
                x: 1
                y: parent.height - 17
                width: 16; height: 16
                fillMode: Image.PreserveAspectFit
                source: row.badgeAsset.trim() !== "" ? row.badgeAsset : ""
                visible: status === Image.Ready
            }
        }
        Column {
            anchors.left: cover.right
            anchors.leftMargin: 12
            anchors.right: trailing.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                objectName: "song-row-title"
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.Medium
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.accented ? row.accent : (row.theme === 1 ? "black" : "white")
            }
            Row {
                width: parent.width
                spacing: 8
                // The tags are built only for rows that have them.
                Loader {
                    readonly property string tag: SongRowRules.badgeTag(row.badgeText)
                    active: tag !== ""
                    visible: active
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: Rectangle {
                        width: badge.implicitWidth + 8; height: badge.implicitHeight + 2
                        radius: 3
                        color: "#332E8BFF"
                        Text { id: badge; anchors.centerIn: parent; text: SongRowRules.badgeTag(row.badgeText); textFormat: Text.PlainText; color: row.accent; font.pixelSize: 10; font.weight: Font.Medium }
                    }
                }
                Rectangle {
                    objectName: "song-row-format"
                    visible: row.format !== ""
                    width: formatText.implicitWidth + 8; height: formatText.implicitHeight + 2
                    radius: 3
                    color: "transparent"
                    border.width: 1
                    border.color: "#DB9F6E"
                    anchors.verticalCenter: parent.verticalCenter
                    Text { id: formatText; anchors.centerIn: parent; text: SongRowRules.formatTag(row.format); textFormat: Text.PlainText; color: "#DB9F6E"; font.pixelSize: 10; font.weight: Font.Medium }
                }
                Text {
                    width: Math.max(0, parent.width - x)
                    text: SongRowRules.albumText(row.album, LocaleProvider.localeName)
                    textFormat: Text.PlainText
                    color: "#BDBDBD"
                    font.pixelSize: 14
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
        Row {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            // Only multi-select builds the check: a list holds many rows.
            Loader {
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
                    TapHandler { onTapped: row.clicked() }
                }
            }
            RowIconButton {
                objectName: "song-row-favorite"
                visible: SongRowRules.showsFavoriteButton(row.isSelectionMode, row.hasFavoriteAction)
                width: 36; height: 48
                toolTip: row.favourite ? S.unfavoriteAction : S.favoriteAction
                FavoriteStateIcon {
                    x: (parent.width - width) / 2 + 8
                    anchors.verticalCenter: parent.verticalCenter
                    size: 20
                    isFavorite: row.favourite
                    opacity: row.favourite ? 1 : 0.55
                }
                onTapped: row.favoriteTapped()
            }
            RowIconButton {
                objectName: "song-row-more"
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
}
