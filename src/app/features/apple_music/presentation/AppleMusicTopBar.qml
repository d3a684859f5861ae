import QtQuick
import QtQuick.Controls
import Vessany

// The section's bar: back, the section's mark and name, and search or refresh.
Item {
    id: bar
    property bool showSearch: false
    property bool showRefresh: false
    property color accent: "#FF2D55"
    signal back()
    signal search()
    signal refresh()
    height: 54

    ToolButton {
        objectName: "am-back"
        anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
        width: 48; height: 48
        Accessible.name: S.back
        contentItem: AppleMusicGlyph { kind: "back"; width: 24; height: 24 }
        onClicked: bar.back()
    }
    Row {
        anchors.centerIn: parent
        spacing: 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 24; height: 24
            radius: 6
            color: bar.accent
            AppleMusicGlyph { anchors.centerIn: parent; width: 16; height: 16; kind: "note"; tint: "white" }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Apple Music"
            color: "white"
            font.pixelSize: 17
            font.bold: true
        }
    }
    ToolButton {
        objectName: bar.showSearch ? "am-search" : "am-refresh"
        anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
        width: 48; height: 48
        visible: bar.showSearch || bar.showRefresh
        contentItem: AppleMusicGlyph { kind: bar.showSearch ? "search" : "refresh"; width: 20; height: 20 }
        onClicked: bar.showSearch ? bar.search() : bar.refresh()
    }
}
