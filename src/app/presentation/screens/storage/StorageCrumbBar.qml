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
    // The text of a step (and its place): its name, or the root's own label.
    property var labelOf: (step, index) => step.name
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
        // A step leads back up, from a press or from Tab and Space/Enter; the last one is where the user is.
        AbstractButton {
            id: crumb
            objectName: crumbs.crumbPrefix + index
            anchors.verticalCenter: parent.verticalCenter
            readonly property bool last: index === crumbs.count - 1
            enabled: !last
            focusPolicy: Qt.TabFocus
            text: crumbs.labelOf(modelData, index)
            Accessible.role: Accessible.Link
            Accessible.name: text
            padding: 2
            background: Item { }
            contentItem: Label {
                text: crumb.text
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                color: crumb.last ? "#52C8FF" : crumbs.textColor
                font.pixelSize: 14
            }
            HoverHandler { enabled: crumb.enabled; cursorShape: Qt.PointingHandCursor }
            onClicked: crumbs.crumbTapped(index)
        }
    }
}
