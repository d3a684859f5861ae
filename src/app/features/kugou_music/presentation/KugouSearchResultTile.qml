import QtQuick
import QtQuick.Controls
import Vessany

// One entry of the Kugou search results: a result row (cover, title,
// quality icon and subtitle, "more") with its playing or preparing mark,
// or the composite tab's pill that opens a kind's tab.
Item {
    id: tile
    required property int index
    // The row's title and cover, its Kugou record, and its mark ("idle", "preparing", "playing") as the list's marks say.
    required property string title
    required property string cover
    required property var record
    required property string mark
    readonly property var row: record
    property real rowLane: 0
    signal tapped()
    signal moreTapped()
    signal moreEntryTapped(string kind)
    readonly property bool moreEntry: row.kind === "more"
    // Only a song plays: an album's id is no song's.
    readonly property bool song: row.kind === "song"
    readonly property bool playing: song && mark === "playing"
    readonly property bool preparing: song && mark === "preparing"
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    height: moreEntry ? 48 : 62

    Button {
        objectName: "kugou-search-more-entry-" + tile.index
        visible: tile.moreEntry
        anchors.centerIn: parent
        text: tile.ui(tile.title)
        palette.buttonText: Qt.rgba(1, 1, 1, 0.8)
        font.pixelSize: 13
        leftPadding: 18
        rightPadding: 18
        background: Rectangle { radius: height / 2; color: Qt.rgba(1, 1, 1, 0.08); border.color: Qt.rgba(1, 1, 1, 0.12) }
        onClicked: tile.moreEntryTapped(tile.row.moreKind)
    }

    ItemDelegate {
        id: result
        focusPolicy: Qt.TabFocus
        objectName: "kugou-search-row-" + tile.index
        visible: !tile.moreEntry
        anchors.fill: parent
        leftPadding: 16
        rightPadding: 8
        background: Rectangle { color: result.down ? Qt.rgba(1, 1, 1, 0.05) : "transparent" }
        onClicked: tile.tapped()
        contentItem: Item {
            Item {
                id: cover
                objectName: "kugou-search-row-cover"
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                width: 44; height: 44
                KugouMusicSingerAvatar {
                    anchors.fill: parent
                    visible: tile.row.kind === "singer"
                    imageUrl: tile.cover
                }
                KugouMusicGeneratedCover {
                    anchors.fill: parent
                    visible: tile.row.kind !== "singer"
                    title: tile.title
                    artLabel: tile.title
                    hasArtLabel: true
                    image: tile.row.image || ""
                    startColor: tile.row.coverColor || "#FF6C86EA"
                    endColor: "#FF15161A"
                    textColor: "#FFF7F2EB"
                    borderRadius: 7
                    labelPadding: 6
                    minLabelSize: 10
                    showDisc: true
                    showGlow: false
                }
                KugouPlayingCoverOverlay {
                    objectName: "kugou-search-row-playing"
                    anchors.fill: parent
                    radius: 7
                    visible: tile.playing
                    size: 20
                    scrimColor: "#B2000000"
                }
                Rectangle {
                    objectName: "kugou-search-row-preparing"
                    anchors.fill: parent
                    radius: 7
                    visible: tile.preparing
                    color: Qt.rgba(0, 0, 0, 0.55)
                    StreamingPreparingMark {
                        anchors.centerIn: parent
                        color: "#E6B07A"
                    }
                }
            }
            Column {
                anchors { left: cover.right; leftMargin: 12; right: more.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
                spacing: 4
                Text {
                    objectName: "kugou-search-row-title"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft  // beside the cover in either reading direction, whatever the title's script
                    text: tile.title || "-"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: tile.playing ? "#FFD2A6" : tile.preparing ? "#E6B07A" : "white"
                    font.pixelSize: 15
                    font.weight: tile.playing || tile.preparing ? Font.Bold : Font.Normal
                }
                Row {
                    width: parent.width
                    spacing: 6
                    KugouMusicQualityIcon {
                        id: tileQualityIcon
                        anchors.verticalCenter: parent.verticalCenter
                        iconSource: tile.row.qualityIcon || ""
                        iconHeight: 10
                    }
                    Text {
                        objectName: "kugou-search-row-" + tile.index + "-subtitle"
                        width: parent.width - (tileQualityIcon.visible ? tileQualityIcon.width + parent.spacing : 0)
                        horizontalAlignment: Text.AlignLeft
                        text: (tile.row.subtitleParts || []).map(part => tile.ui(part)).join(" · ")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 12
                    }
                }
            }
            ToolButton {
                id: more
                objectName: "kugou-search-row-more-" + tile.index
                anchors { right: parent.right; rightMargin: tile.rowLane; verticalCenter: parent.verticalCenter }
                text: "\u22EE"
                opacity: 0.42
                palette.buttonText: "white"
                Accessible.name: S.more
                onClicked: tile.moreTapped()
            }
        }
    }
}
