import QtQuick
import QtQuick.Controls
import Vessany

// Up to six recent plays in two columns of rows 58 high: a cover marked
// while its play is pending or while it plays, the title and the artist.
Item {
    id: shelf
    objectName: "home-recent-music-shelf"
    // [left rows, right rows]; each row: key, title, artist, cover (the picture's URL), pending, selected.
    property var columns: [[], []]
    property int shelfHeight: 0
    signal rowTapped(string key)

    implicitHeight: shelfHeight
    // Built column by column, read row by row: Tab takes each row across.
    FocusReadingOrder { scope: shelf; mirrored: shelf.LayoutMirroring.enabled }
    Row {
        anchors.fill: parent
        spacing: 12
        Repeater {
            model: 2
            Column {
                id: column
                required property int index
                objectName: "home-recent-column-" + index
                width: (shelf.width - 12) / 2
                spacing: 8
                Repeater {
                    model: shelf.columns[column.index] || []
                    delegate: ItemDelegate {
                        id: row
                        required property var modelData
                        readonly property bool marked: modelData.pending || modelData.selected
                        objectName: "home-recent-song-" + modelData.key
                        width: column.width
                        height: 58
                        focusPolicy: Qt.TabFocus
                        padding: 2
                        ToolTip.visible: hovered && title.truncated
                        ToolTip.text: modelData.title
                        background: Rectangle {
                            radius: 8
                            color: row.down ? Qt.rgba(1, 1, 1, 0.08) : row.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
                        }
                        contentItem: Item {
                            // Anchored, so the cover leads in either direction and the texts follow it.
                            Rectangle {
                                id: frame
                                objectName: "home-recent-cover"
                                anchors.left: parent.left
                                width: 54
                                height: 54
                                anchors.verticalCenter: parent.verticalCenter
                                radius: 8
                                color: "transparent"
                                border.width: 1
                                border.color: "#252629"
                                SharedMusicCover {
                                    anchors.fill: parent
                                    anchors.margins: 1
                                    size: 52
                                    cornerRadius: 7
                                    title: row.modelData.title
                                    source: row.modelData.cover
                                }
                                Loader {
                                    anchors.fill: parent
                                    active: row.modelData.pending
                                    sourceComponent: SongPreparingOverlay { }
                                }
                                Rectangle {
                                    objectName: "home-recent-playing-mark"
                                    anchors.fill: parent
                                    radius: 8
                                    visible: !row.modelData.pending && row.modelData.selected
                                    color: Qt.rgba(0, 0, 0, 0.6)
                                    Label { anchors.centerIn: parent; text: "\u2581\u2583\u2585"; color: "white"; font.pixelSize: 16 }
                                }
                            }
                            Column {
                                anchors.left: frame.right
                                anchors.leftMargin: 12
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 2
                                // Both lines start at the cover, whatever their script: in a mirrored
                                // layout the leading edge is the right one.
                                Label {
                                    id: title
                                    objectName: "home-recent-title"
                                    width: parent.width
                                    text: row.modelData.title
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    font.pixelSize: 16
                                    color: row.marked ? "#52C8FF" : (ThemeProvider.isLight ? "black" : "white")
                                }
                                Label {
                                    width: parent.width
                                    text: row.modelData.artist
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    font.pixelSize: 14
                                    color: "grey"
                                }
                            }
                        }
                        onClicked: shelf.rowTapped(modelData.key)
                    }
                }
            }
        }
    }
}
