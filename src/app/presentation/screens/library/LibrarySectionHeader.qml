import QtQuick
import QtQuick.Controls
import Vessany

// A section's title with a chevron; a tap opens the section's whole list.
ItemDelegate {
    id: header
    property string title
    implicitHeight: 36
    // It leads on, as a link does: a Tab stop whose Space/Enter opens the list.
    focusPolicy: Qt.TabFocus
    padding: 0
    background: Item {}
    contentItem: Row {
        spacing: 4
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: header.title
            color: ThemeProvider.isLight ? "black" : "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        DacTintedIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 16; height: 16
            source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
            tint: ThemeProvider.secondaryTextColor
        }
    }
}
