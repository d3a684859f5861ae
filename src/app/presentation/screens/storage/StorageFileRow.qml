import QtQuick
import QtQuick.Controls
import Vessany

// One row of a storage listing: its icon by kind, its name (highlighted while
// it plays), a "Scanned" badge, and a chevron for a folder or a menu button
// for a file.
ItemDelegate {
    id: rowItem
    required property int index
    required property string name
    required property string path
    required property bool folder
    required property bool scanned
    required property string kind
    required property bool audio
    // Object names: <namePrefix>-row-<index>, -row-title-, -file-menu-.
    property string namePrefix
    property bool playing: false
    property bool showMenu: true
    property color textColor: ThemeProvider.primaryTextColor
    signal menuRequested(Item anchor)

    objectName: namePrefix + "-row-" + index
    width: ListView.view.width
    height: 60
    padding: 0
    background: Rectangle {
        color: rowItem.down ? Qt.rgba(0.5, 0.5, 0.5, 0.15) : "transparent"
        radius: 8
    }
    contentItem: Item {
        DacTintedIcon {
            id: rowIcon
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 28; height: 28
            source: rowItem.kind === "folder" ? "qrc:/Vessany/assets/images/svg/icon_folder.svg"
                  : rowItem.kind === "music" ? "qrc:/Vessany/assets/images/svg/icon_music_library_song.svg"
                  : rowItem.kind === "photo" ? "qrc:/Vessany/assets/images/svg/icon_file_photo.svg"
                  : rowItem.kind === "text" ? "qrc:/Vessany/assets/images/svg/icon_file_text.svg"
                  : "qrc:/Vessany/assets/images/svg/icon_file_unknown.svg"
            tint: rowItem.kind === "folder" ? "#F5B94A" : rowItem.kind === "music" ? "#52C8FF"
                                                             : ThemeProvider.secondaryTextColor
        }
        Label {
            objectName: rowItem.namePrefix + "-row-title-" + rowItem.index
            anchors.left: rowIcon.right
            anchors.leftMargin: 12
            anchors.right: badge.visible ? badge.left : trailing.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: rowItem.name !== "" ? rowItem.name : (rowItem.folder ? S.unknownFolder : S.unknownFile)
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: rowItem.playing ? "#52C8FF" : rowItem.textColor
            font.pixelSize: 15
        }
        Label {
            id: badge
            visible: rowItem.scanned
            anchors.right: trailing.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: S.scanned
            color: "#52C8FF"
            font.pixelSize: 11
        }
        Item {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40
            DacTintedIcon {
                visible: rowItem.folder
                anchors.centerIn: parent
                width: 16; height: 16
                source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
                tint: ThemeProvider.secondaryTextColor
            }
            ToolButton {
                id: menuButton
                objectName: rowItem.namePrefix + "-file-menu-" + rowItem.index
                visible: !rowItem.folder && rowItem.showMenu
                anchors.fill: parent
                Accessible.name: S.more
                ToolTip.text: S.more
                onClicked: rowItem.menuRequested(menuButton)
                DacTintedIcon {
                    anchors.centerIn: parent
                    width: 20; height: 20
                    source: "qrc:/Vessany/assets/images/svg/icon_player_more.svg"
                    tint: rowItem.textColor
                }
            }
        }
    }
}
