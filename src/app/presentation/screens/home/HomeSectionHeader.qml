import QtQuick
import QtQuick.Controls
import Vessany

// A home section's title; with `tappable`, "View All" at the right and the
// whole row opens the section's list, from a press or from Tab and Space/Enter.
AbstractButton {
    id: header
    property string title
    property bool tappable: false
    readonly property bool isLight: ThemeProvider.isLight

    implicitHeight: 32
    enabled: tappable
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: tappable ? title + " " + S.viewAll : title
    background: Rectangle {
        radius: 8
        color: header.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }
    contentItem: Item {
        Label {
            anchors.left: parent.left
            anchors.right: header.tappable ? viewAll.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: header.title
            horizontalAlignment: Text.AlignLeft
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
            anchors.verticalCenter: parent.verticalCenter
            text: S.viewAll
            font.pixelSize: 14
            color: header.isLight ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
        }
    }
    HoverHandler {
        enabled: header.tappable
        cursorShape: Qt.PointingHandCursor
    }
    FocusRing { }
}
