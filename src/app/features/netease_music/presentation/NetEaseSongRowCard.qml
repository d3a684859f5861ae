import QtQuick
import QtQuick.Controls
import Vessany

// A song as a 62-high row of a column of three: cover, title, a VIP mark and
// a second line, and a more button. `playingMark` is the slot over the cover
// for the song's preparing or playing mark; `active` turns the title red.
AbstractButton {
    id: row
    property var item: ({})
    property string line: ""
    property bool active: false
    property color tileColor: Qt.rgba(1, 1, 1, 0.1)
    property Component playingMark: null
    signal more()
    height: 62
    Accessible.name: item.title || ""

    background: Rectangle { radius: 8; color: row.tileColor }
    contentItem: Item {
        NetEaseCardCover {
            id: cover
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 54; height: 54
            radius: 6
            url: row.item.coverUrl || ""
            placeholderColor: "#2A2A2A"
            Loader { anchors.fill: parent; sourceComponent: row.playingMark }
        }
        Column {
            anchors { left: cover.right; leftMargin: 10; right: moreButton.left; verticalCenter: parent.verticalCenter }
            spacing: 5
            StreamingRowText {
                width: parent.width
                text: row.item.title || ""
                color: row.active ? "#FF3A3A" : "white"
                font.pixelSize: 15
                font.weight: Font.Medium
            }
            Row {
                width: parent.width
                spacing: 6
                Rectangle {
                    visible: row.item.vip === true
                    width: vipText.implicitWidth + 6; height: 14
                    radius: 3
                    color: "transparent"
                    border.color: "#CCFF3A3A"
                    Text { id: vipText; anchors.centerIn: parent; text: "VIP"; color: "#FF3A3A"; font.pixelSize: 9; font.weight: Font.DemiBold }
                }
                StreamingRowText {
                    width: parent.width - (row.item.vip === true ? 40 : 0)
                    text: ShellServices.uiText(row.line, S.localeName)
                    color: "#8D8E91"
                    font.pixelSize: 12
                }
            }
        }
        ToolButton {
            id: moreButton
            objectName: "netease-song-more"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: 36; height: 36
            Accessible.name: S.more
            onClicked: row.more()
            contentItem: Text { text: "\u22EE"; color: "#8D8E91"; font.pixelSize: 18; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        }
    }
}
