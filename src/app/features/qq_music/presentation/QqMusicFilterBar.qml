import QtQuick
import Vessany

// The chips of a browse tab, scrolling sideways; the chosen one marked.
Flickable {
    id: bar
    required property Item page
    // A row model of chips: rowId and title.
    property var filters
    property string selectedId
    property string name
    property color selectedColor: "white"
    property color markColor: "#00F285"
    property bool centred: false
    signal chosen(string filterId)
    objectName: "qq-filter-bar-" + name
    readonly property real sc: page.sc
    height: 42 * sc
    contentWidth: Math.max(width, chips.implicitWidth + 40 * sc)
    flickableDirection: Flickable.HorizontalFlick
    // Mirrored, the bar opens on its first chips, which stand at its right end.
    function showStart() { if (LayoutMirroring.enabled) contentX = Math.max(0, contentWidth - width) }
    onContentWidthChanged: showStart()
    onWidthChanged: showStart()
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    Row {
        id: chips
        // From the reading edge: a mirrored bar starts its chips at the right.
        x: bar.centred ? Math.max(20 * bar.sc, (bar.width - implicitWidth) / 2)
                       : bar.LayoutMirroring.enabled ? bar.contentWidth - implicitWidth - 20 * bar.sc : 20 * bar.sc
        height: bar.height
        spacing: 20 * bar.sc
        Repeater {
            model: bar.filters
            Item {
                id: chip
                required property string rowId
                required property string title
                readonly property bool selected: rowId === bar.selectedId
                objectName: "qq-" + bar.name + "-chip-" + rowId
                width: label.implicitWidth
                height: bar.height
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: bar.page.ui(chip.title)
                    color: chip.selected ? bar.selectedColor : "#8D8E91"
                    font.pixelSize: 15 * bar.sc
                    font.weight: chip.selected ? Font.Medium : Font.Normal
                }
                Rectangle {
                    anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 4 * bar.sc }
                    height: 3 * bar.sc
                    radius: height / 2
                    width: chip.selected ? 16 * bar.sc : 0
                    color: bar.markColor
                    Behavior on width { NumberAnimation { duration: 180 } }
                }
                PressArea {
                    onClicked: if (!chip.selected) bar.chosen(chip.rowId)
                }
            }
        }
    }
}
