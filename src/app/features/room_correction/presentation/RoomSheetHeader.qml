import QtQuick
import QtQuick.Controls
import Vessany

// A room sheet's drag handle, title and description.
Column {
    property string title
    property string description
    width: parent ? parent.width : 0
    topPadding: 4
    bottomPadding: 12
    spacing: 8
    Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 4; radius: 2; color: Qt.rgba(0.5, 0.5, 0.5, 0.5) }
    Label {
        x: 20; width: parent.width - 40
        text: parent.title; textFormat: Text.PlainText
        color: ThemeProvider.primaryTextColor; font.pixelSize: 18; font.weight: Font.DemiBold
        wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
    }
    Label {
        x: 20; width: parent.width - 40
        visible: text !== ""
        text: parent.description; textFormat: Text.PlainText
        color: ThemeProvider.secondaryTextColor; font.pixelSize: 14; wrapMode: Text.Wrap
    }
}
