import QtQuick
import QtQuick.Controls
import Vessany

// A page's hot songs in columns of three: side by side across the width when
// they fit, else scrolling sideways with the next one peeking in; the playing
// song's cover carries the playing mark.
ListView {
    id: columns
    // The songs' rows, three to a column.
    property StreamingRowModel songs: null
    // The start of the parts' object names: "<prefix>-hot-<row>", "<prefix>-hot-more".
    property string namePrefix
    signal playRequested(int row)
    signal moreRequested(int row)
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    height: 226
    orientation: ListView.Horizontal
    clip: true
    // 16 in at either end: the list starts at the right in a right-to-left window.
    leftMargin: 16
    rightMargin: 16
    spacing: 16
    // Every column is built, so Tab reads each line of rows across all of them from the leading edge.
    cacheBuffer: 2 * width
    FocusReadingOrder { scope: columns; mirrored: columns.LayoutMirroring.enabled }
    model: songs ? KugouScreenRules.songColumnCount(songs.count) : 0
    readonly property real columnWidth: KugouScreenRules.songColumnWidth(width, count)
    // The lane kept clear for the floating volume button at the page's trailing edge, which the list's is.
    readonly property real lane: ShellServices.bottomChromeScopeOf(columns, columns.parent).trailingLane
    delegate: Column {
        id: songColumn
        required property int index
        width: columns.columnWidth
        spacing: 14
        // The column keeps its width; its rows end short of the button's lane where they reach into it.
        TrailingColumnLane {
            id: songLane
            view: columns
            column: songColumn
            lane: columns.lane
            mirrored: columns.LayoutMirroring.enabled
        }
        Repeater {
            model: columns.songs
            // Each column draws its own three rows of the list.
            delegate: Loader {
                id: songSlot
                required property int index
                required property string title
                required property string cover
                required property string quality
                required property string mark
                required property var record
                active: KugouScreenRules.songColumnOf(index) === songColumn.index
                visible: active
                width: songColumn.width
                sourceComponent: FocusScope {
                    // The row as wide as its column; what takes a press keeps out of the lane.
                    objectName: columns.namePrefix + "-hot-" + songSlot.index
                    width: songColumn.width
                    height: 66
                    ItemDelegate {
                        id: songRow
                        focus: true
                        focusPolicy: Qt.TabFocus
                        readonly property int modelData: songSlot.index
                        readonly property var song: songSlot.record || ({})
                        readonly property bool preparing: songSlot.mark === "preparing"
                        readonly property bool playing: songSlot.mark === "playing"
                        // Anchored, so the lane's side mirrors with the page.
                        anchors { left: parent.left; right: parent.right; rightMargin: songLane.clearance }
                        height: 66
                        leftPadding: 0
                        background: Item {}
                        onClicked: columns.playRequested(modelData)
                        contentItem: Item {
                            SharedMusicCover {
                                id: songCover
                                // Anchored, so a right-to-left window mirrors it with the title beside it.
                                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                                size: 52
                                cornerRadius: 8
                                title: songRow.song.artLabel || songSlot.title
                                source: KugouScreenRules.isWebImage(songSlot.cover) ? songSlot.cover : ""
                            }
                            KugouPlayingCoverOverlay {
                                objectName: columns.namePrefix + "-hot-playing"
                                anchors.fill: songCover
                                radius: 8
                                visible: songRow.playing
                                size: 20
                            }
                            Rectangle {
                                objectName: columns.namePrefix + "-hot-preparing-" + songRow.modelData
                                anchors.fill: songCover
                                radius: 8
                                visible: songRow.preparing
                                color: Qt.rgba(0, 0, 0, 0.55)
                                StreamingPreparingMark {
                                    anchors.centerIn: parent
                                    color: "#E6B07A"
                                }
                            }
                            Column {
                                anchors { left: songCover.right; leftMargin: 12; right: songMore.left; verticalCenter: parent.verticalCenter }
                                spacing: 4
                                Text {
                                    objectName: columns.namePrefix + "-hot-title"
                                    width: parent.width
                                    // From the cover's side in either reading way, whatever the title's script.
                                    horizontalAlignment: Text.AlignLeft
                                    text: songSlot.title.length > 0 ? songSlot.title : "-"
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: songRow.preparing ? "#E6B07A" : songRow.playing ? "#FFD2A6" : "#F3EEE8"
                                    font.pixelSize: 15
                                }
                                Row {
                                    width: parent.width
                                    spacing: 6
                                    KugouCollectionQualityTag { id: songQualityTag; label: songSlot.quality; anchors.verticalCenter: parent.verticalCenter }
                                    Text {
                                        width: parent.width - (songQualityTag.visible ? songQualityTag.width + parent.spacing : 0)
                                        horizontalAlignment: Text.AlignLeft
                                        text: (songRow.song.singer || "").length > 0 ? songRow.song.singer : columns.ui("未知歌手")
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: Qt.rgba(1, 1, 1, 0.55)
                                        font.pixelSize: 12
                                    }
                                }
                            }
                            ToolButton {
                                id: songMore
                                objectName: columns.namePrefix + "-hot-more"
                                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                text: "\u22EE"
                                opacity: 0.38
                                palette.buttonText: "white"
                                Accessible.name: S.more
                                onClicked: columns.moreRequested(songRow.modelData)
                            }
                        }
                    }
                }
            }
        }
    }
}
