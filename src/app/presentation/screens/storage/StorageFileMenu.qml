import QtQuick
import QtQuick.Controls
import Vessany

// The file menu of a storage listing (play, play next, details) and its
// details panel. Object names: <namePrefix>-file-menu, -menu-play,
// -menu-play-next, -menu-details, -details.
Menu {
    id: fileMenu
    property string namePrefix
    // The page the details panel is placed over.
    property Item host
    property color textColor: ThemeProvider.primaryTextColor
    // The row whose menu is open.
    property int row: -1
    signal playRequested(int row)
    signal playNextRequested(int row)

    // `item` {name, path}; `playable` shows the play actions.
    function openFor(row, item, playable, anchor, format) {
        fileMenu.row = row
        fileMenu.offersPlay = playable
        fileMenu.details.name = item.name || ""
        fileMenu.details.format = format
        fileMenu.details.path = item.path || ""
        popup(anchor, 0, anchor.height)
    }

    // Whether the row opened on offers its play actions.
    property bool offersPlay: true
    objectName: namePrefix + "-file-menu"
    Component.onCompleted: RootPopupRouteProvider.follow(fileMenu)
    MenuItem { id: menuPlay; objectName: fileMenu.namePrefix + "-menu-play"; text: S.play
               visible: fileMenu.offersPlay; height: fileMenu.offersPlay ? implicitHeight : 0
               onTriggered: fileMenu.playRequested(fileMenu.row) }
    MenuItem { id: menuPlayNext; objectName: fileMenu.namePrefix + "-menu-play-next"; text: S.playNextAction
               visible: fileMenu.offersPlay; height: fileMenu.offersPlay ? implicitHeight : 0
               onTriggered: fileMenu.playNextRequested(fileMenu.row) }
    MenuItem { objectName: fileMenu.namePrefix + "-menu-details"; text: S.viewDetail
               onTriggered: fileMenu.details.open() }

    // Held by a property, so it is no entry of the menu.
    property Popup details: Popup {
        id: details
        property string name
        property string format
        property string path
        readonly property Item host: fileMenu.host
        parent: fileMenu.host
        // Counted over the root, so Escape closes it before the page goes back.
        Component.onCompleted: RootPopupRouteProvider.follow(details)
        modal: true
        width: Math.min((host ? host.width : 480) - 32, 480)
        x: ((host ? host.width : width) - width) / 2
        y: (host ? host.height : height) - height - 24
        padding: 20
        Overlay.modal: ModalVeil {}
        background: Rectangle { radius: 16; color: ThemeProvider.isLight ? "#F4F6FA" : "#15313D" }
        contentItem: Column {
            objectName: fileMenu.namePrefix + "-details"
            spacing: 12
            Label {
                width: parent.width
                text: details.name
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
                color: fileMenu.textColor
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Repeater {
                model: [[S.labelFormat, details.format !== "" ? details.format : S.unknown],
                        [S.labelFilePath, details.path !== "" ? details.path : S.unknownPath]]
                Row {
                    required property var modelData
                    width: parent.width
                    spacing: 12
                    Label { width: 90; text: modelData[0]; color: ThemeProvider.secondaryTextColor; font.pixelSize: 14 }
                    Label { width: parent.width - 102; text: modelData[1]; textFormat: Text.PlainText
                            wrapMode: Text.WrapAnywhere; color: fileMenu.textColor; font.pixelSize: 14 }
                }
            }
        }
    }
}
