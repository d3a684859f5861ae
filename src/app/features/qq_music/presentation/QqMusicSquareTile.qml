import QtQuick
import QtQuick.Controls
import Vessany

// A cover tile: 152 units wide, the title under it and the section's extra lines.
// A button, so Tab reaches it and Enter or Space opens it as a press does.
AbstractButton {
    id: tile
    required property Item page
    required property string sectionId
    required property int itemIndex
    required property var tileItem
    property int titleLines: 2
    signal activated()
    readonly property real sc: page.sc
    objectName: "qq-tile-" + sectionId + "-" + itemIndex
    width: 152 * sc
    height: column.implicitHeight
    Accessible.name: tileItem.title
    scale: pressed ? 0.985 : 1
    Behavior on scale { NumberAnimation { duration: 100 } }

    Column {
        id: column
        width: parent.width
        spacing: 2 * tile.sc
        QqMusicCover {
            width: tile.width
            height: width
            source: tile.tileItem.cover
            Text {
                anchors { right: parent.right; bottom: parent.bottom; margins: 6 }
                visible: text !== ""
                text: tile.tileItem.popularity
                color: "white"
                style: Text.Raised
                styleColor: "#80000000"
                font.pixelSize: 11 * tile.sc
            }
        }
        Item { width: 1; height: 6 * tile.sc }
        Text {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            text: tile.tileItem.title
            maximumLineCount: tile.titleLines
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            lineHeight: 1.25
            color: "white"
            font.pixelSize: 14 * tile.sc
        }
        Repeater {
            model: tile.tileItem.lines || []
            Text {
                horizontalAlignment: Text.AlignLeft
                required property string modelData
                width: column.width
                text: modelData
                elide: Text.ElideRight
                color: "#8D8E91"
                font.pixelSize: 14 * tile.sc
            }
        }
    }
    Rectangle { anchors.fill: parent; radius: 4; color: "#2200F285"; visible: tile.pressed }
    QqMusicFocusRing {}
    onClicked: tile.activated()
}
