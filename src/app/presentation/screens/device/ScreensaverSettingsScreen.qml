import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// What the player's own screen shows when idle: eight styles in a grid; the
// one in use is marked, a tap chooses and the player hears of it shortly after.
DevicesPageFrame {
    id: page
    objectName: "screensaverSettingsScreen"
    property string screenName
    pageTitle: S.screensaverSettings
    readonly property alias controller: controller
    readonly property color cyan: "#52C8FF"

    ScreensaverSettingsController {
        id: controller
        settings: DeviceSettingsProvider
    }
    Component.onCompleted: Qt.callLater(controller.start)
    Component.onDestruction: controller.leave()
    onBackRequested: { controller.leave(); navigation.back() }

    GridView {
        id: grid
        objectName: "screensaverGrid"
        // The floating buttons' lane on the side they stand (the anchors mirror with them).
        anchors { fill: parent; margins: 16; rightMargin: Math.max(16, page.trailingLane) }
        readonly property int columns: width > 760 ? 4 : 2
        cellWidth: Math.floor(width / columns)
        cellHeight: Math.round((cellWidth - 16) / 1.4) + 24
        clip: true
        model: controller.options
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: cell
            required property var modelData
            required property int index
            readonly property bool inUse: controller.highlighted === modelData.style
            width: grid.cellWidth
            height: grid.cellHeight
            AbstractButton {
                id: card
                objectName: "screensaver-" + cell.modelData.id
                property alias inUse: cell.inUse
                x: (cell.width - width) / 2
                width: cell.width - 16
                height: cell.height - 24
                focusPolicy: Qt.StrongFocus
                Accessible.name: nameText.text
                onClicked: controller.select(cell.modelData.style)
                contentItem: Column {
                    spacing: 6
                    Rectangle {
                        width: parent.width
                        height: parent.height - nameText.height - 6
                        radius: 8
                        color: "transparent"
                        border.width: 2
                        border.color: cell.inUse ? page.cyan : "transparent"
                        ScreensaverPreview {
                            anchors { fill: parent; margins: 2 }
                            styleId: cell.modelData.id
                        }
                        Rectangle {
                            objectName: "inUseTag"
                            visible: cell.inUse
                            anchors { top: parent.top; right: parent.right; margins: 2 }
                            width: tag.implicitWidth + 12; height: 20
                            radius: 6
                            color: "white"
                            Text { id: tag; anchors.centerIn: parent; text: S.screensaverInUse; color: "#0E8FC7"; font.pixelSize: 11; font.weight: Font.Medium }
                        }
                    }
                    Text {
                        id: nameText
                        width: parent.width
                        text: S.message(cell.modelData.nameKey, [], S.localeName)
                        color: cell.inUse ? page.cyan : page.textColor
                        font.pixelSize: 14
                        font.weight: cell.inUse ? Font.Medium : Font.Normal
                        elide: Text.ElideRight
                    }
                }
                FocusRing {}
            }
        }
    }
}
