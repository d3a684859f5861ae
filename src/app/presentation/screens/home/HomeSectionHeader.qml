import QtQuick
import QtQuick.Controls
import Vessany

// A home section's title; with `tappable`, "View All" at the right and the
// whole row opens the section's list.
Item {
    id: header
    property string title
    property bool tappable: false
    // Room kept at the trailing edge for the shell's floating volume button.
    property real trailingLane: 0
    readonly property bool isLight: ThemeProvider.isLight
    signal clicked()

    implicitHeight: 32
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: tap.pressed ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }
    Label {
        anchors.left: parent.left
        anchors.right: header.tappable ? viewAll.left : parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        elide: Text.ElideRight
        font.pixelSize: 20
        font.bold: true
        lineHeight: 1.2
        color: header.isLight ? "black" : "white"
    }
    Label {
        id: viewAll
        objectName: "home-section-view-all"
        visible: header.tappable
        anchors.right: parent.right
        anchors.rightMargin: header.trailingLane
        anchors.verticalCenter: parent.verticalCenter
        text: S.viewAll
        font.pixelSize: 14
        color: header.isLight ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        enabled: header.tappable
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: header.clicked()
    }
}
