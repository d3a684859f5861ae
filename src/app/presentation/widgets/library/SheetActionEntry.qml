import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Vessany

// One entry of a song's action sheet: its icon beside its label, a ring on
// Tab, Enter presses it. The icons are drawn white: on a light sheet they
// take the entry's colour, except a picture that keeps its own (the filled heart).
ItemDelegate {
    id: entry
    property url iconSource
    property color entryColor: "white"
    // ThemeProvider.theme of the sheet (1: light).
    property int theme: 0
    property bool keepsOwnColours: false
    readonly property bool tinted: theme === 1 && !keepsOwnColours
    height: 52
    leftPadding: 20
    rightPadding: 20
    focusPolicy: Qt.StrongFocus
    background: Rectangle {
        color: entry.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        border.width: entry.visualFocus ? 2 : 0
        border.color: Qt.color("#52C8FF")
    }
    contentItem: Row {
        spacing: 14
        Item {
            objectName: "sheet-entry-icon"
            width: 24; height: 24
            anchors.verticalCenter: parent.verticalCenter
            Image {
                id: glyph
                anchors.fill: parent
                source: entry.iconSource
                sourceSize: Qt.size(48, 48)
                visible: !entry.tinted && status === Image.Ready
            }
            IconImage {
                anchors.fill: glyph
                source: glyph.source
                sourceSize: glyph.sourceSize
                color: entry.entryColor
                visible: entry.tinted && glyph.status === Image.Ready
            }
            Text {
                anchors.centerIn: parent
                visible: glyph.status === Image.Error
                text: "\u266A"
                color: entry.entryColor
                font.pixelSize: 18
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: entry.availableWidth - 38
            horizontalAlignment: Text.AlignLeft
            text: entry.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: entry.entryColor
            font.pixelSize: 15
        }
    }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
