import QtQuick
import Vessany

// The filters of a listing side by side, equally wide; wider than the view
// (56 units a filter) it scrolls sideways. Without filters an empty space
// of the same height. The chosen one is white with a green bar that grows in.
Flickable {
    id: bar
    property var filters   // a row model: rowId and title
    property string selectedId
    property real sc: 1
    signal chosen(string filterId)
    height: 40 * sc
    clip: true
    contentWidth: Math.max(width, 56 * sc * (filters ? filters.count : 0))
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    Row {
        Repeater {
            model: bar.filters
            Item {
                id: button
                required property string rowId
                required property string title
                required property int index
                readonly property bool selected: rowId === bar.selectedId
                objectName: "qq-filter-tab-" + rowId
                width: bar.contentWidth / Math.max(1, bar.filters ? bar.filters.count : 0)
                height: bar.height
                Text {
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 4 }
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: ShellServices.uiText(button.title, S.localeName)
                    textFormat: Text.PlainText
                    color: button.selected ? "white" : "#8D8E91"
                    font.pixelSize: 15 * bar.sc
                }
                Rectangle {
                    anchors { bottom: parent.bottom; bottomMargin: 4; horizontalCenter: parent.horizontalCenter }
                    width: button.selected ? 16 * bar.sc : 0
                    height: 3 * bar.sc
                    radius: height / 2
                    color: "#00F285"
                    Behavior on width { NumberAnimation { duration: 180 } }
                }
                PressArea { onClicked: bar.chosen(button.rowId) }
            }
        }
    }
}
