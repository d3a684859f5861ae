import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// A library or listing page's header: back at the left, the title centred
// as the controller gives it, and, when asked, the plus at the right (a
// spinner while its request runs).
Item {
    id: header
    property real sc: 1
    property string title
    property bool showsAdd: false
    property bool busy: false
    signal backPressed()
    signal addPressed()
    height: 54 * sc

    QqMusicBackButton {
        objectName: "qq-listing-back"
        onClicked: header.backPressed()
    }
    Text {
        objectName: "qq-listing-title"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, header.width - 120)
        horizontalAlignment: Text.AlignHCenter
        text: header.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "white"
        font.pixelSize: 17 * header.sc
        font.weight: Font.DemiBold
    }
    Item {
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        visible: header.showsAdd
        width: 44
        height: 44
        BusyIndicator {
            objectName: "qq-library-creating"
            anchors.centerIn: parent
            visible: header.busy
            running: visible
            width: 24; height: 24
            Material.accent: "#00F285"
        }
        ToolButton {
            objectName: "qq-library-add"
            anchors.fill: parent
            visible: !header.busy
            contentItem: Text {
                text: "+"
                color: "white"
                font.pixelSize: 28
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: S.newPlaylist
            onClicked: header.addPressed()
        }
    }
}
