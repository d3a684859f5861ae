import QtQuick
import QtQuick.Controls
import Vessany

// The breadcrumb of a storage browser: one step a folder entered, the last
// (the folder shown) highlighted and not tappable; scrolls sideways.
ListView {
    id: crumbs
    // Object names: <namePrefix>-crumb-<index>, or <crumbPrefix><index>.
    property string namePrefix
    property string crumbPrefix: namePrefix + "-crumb-"
    // The text of a step: its name, or the root's own label.
    property var labelOf: step => step.name
    property color textColor: ThemeProvider.primaryTextColor
    signal crumbTapped(int index)

    height: 36
    orientation: ListView.Horizontal
    clip: true
    onCountChanged: positionViewAtEnd()
    delegate: Row {
        required property var modelData
        required property int index
        height: crumbs.height
        spacing: 4
        DacTintedIcon {
            visible: index > 0
            anchors.verticalCenter: parent.verticalCenter
            width: 12; height: 12
            source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
            tint: ThemeProvider.secondaryTextColor
        }
        Label {
            objectName: crumbs.crumbPrefix + index
            anchors.verticalCenter: parent.verticalCenter
            readonly property bool last: index === crumbs.count - 1
            text: crumbs.labelOf(modelData)
            textFormat: Text.PlainText
            color: last ? "#52C8FF" : crumbs.textColor
            font.pixelSize: 14
            TapHandler { enabled: !parent.last; onTapped: crumbs.crumbTapped(index) }
        }
    }
}
