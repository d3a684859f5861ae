import QtQuick
import QtQuick.Controls
import Vessany

// One source of the storage hub: icon, title, optional subtitle and a chevron;
// the whole card is the tap target.
ItemDelegate {
    id: card
    property string iconSource
    property string title
    property string subtitle
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"

    implicitHeight: 72
    // A card leads on: a Tab stop whose Space/Enter opens it, as a press does.
    focusPolicy: Qt.TabFocus
    padding: 0
    background: Rectangle {
        radius: 12
        color: card.down ? Qt.darker(ThemeProvider.surfaceColor, 1.1) : ThemeProvider.surfaceColor
    }
    contentItem: Item {
        DacTintedIcon {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 32
            source: card.iconSource
            tint: "#52C8FF"
        }
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 14
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: card.textColor
                font.pixelSize: 16
                font.weight: Font.Medium
            }
            Label {
                width: parent.width
                visible: card.subtitle !== ""
                text: card.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: ThemeProvider.secondaryTextColor
                font.pixelSize: 12
            }
        }
        DacTintedIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 16; height: 16
            source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
            tint: ThemeProvider.secondaryTextColor
        }
    }
}
