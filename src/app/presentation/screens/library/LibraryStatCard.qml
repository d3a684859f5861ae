import QtQuick
import QtQuick.Controls
import Vessany

// One count of the overview; a tap opens its tab.
ItemDelegate {
    id: card
    property string title
    property string iconName
    property string value
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    implicitHeight: 76
    // A delegate takes no focus of its own: this card opens its tab, so Tab stops on it.
    focusPolicy: Qt.TabFocus
    padding: 14
    background: Rectangle {
        radius: 12
        color: card.down ? Qt.rgba(1, 1, 1, 0.12) : (ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.05) : Qt.rgba(1, 1, 1, 0.07))
    }
    contentItem: Item {
        Column {
            anchors.left: parent.left
            anchors.right: icon.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Label {
                objectName: "statTitle"
                width: parent.width
                // Both lines start at the leading edge of the layout, whatever the label's script.
                horizontalAlignment: Text.AlignLeft
                text: card.title
                elide: Text.ElideRight
                color: ThemeProvider.secondaryTextColor
                font.pixelSize: 13
            }
            Label {
                objectName: "statValue"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: card.value
                color: card.textColor
                font.pixelSize: 22
                font.bold: true
            }
        }
        DacTintedIcon {
            id: icon
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 26; height: 26
            source: "qrc:/Vessany/assets/images/svg/" + card.iconName + ".svg"
            tint: "#52C8FF"
        }
    }
}
