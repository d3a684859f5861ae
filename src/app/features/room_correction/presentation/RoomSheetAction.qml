import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// One 56-high action of a room sheet.
ItemDelegate {
    id: action
    property url iconSource
    property bool destructive: false
    readonly property color tint: destructive ? "#E5484D" : ThemeProvider.primaryTextColor
    width: parent ? parent.width : 0
    height: 56
    leftPadding: 20
    contentItem: RowLayout {
        spacing: 14
        Image { source: action.iconSource; sourceSize: Qt.size(22, 22) }
        Label { Layout.fillWidth: true; text: action.text; color: action.tint; font.pixelSize: 16 }
    }
    FocusRing {}
}
