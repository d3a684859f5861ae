import QtQuick
import QtQuick.Controls
import Vessany

// One folder the device scans for music: name, status badge, song count and
// path, the options button and, while scanning, a progress strip.
ItemDelegate {
    id: card
    focusPolicy: Qt.TabFocus
    // folderName, folderPath, folderScanStatus, songCount
    property var folder: ({})
    // 0 to 100; 0 hides the strip.
    property int progress: 0
    readonly property bool white: ThemeProvider.theme === 1
    readonly property color primaryText: white ? "black" : "white"
    readonly property color secondaryText: white ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property string status: folder.folderScanStatus || ""
    readonly property string statusKey: ScanFolderRules.statusMessageKey(status)
    readonly property color statusColor: ScanFolderRules.statusColor(status)

    signal optionsTapped()

    implicitHeight: 64 + topPadding + bottomPadding
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    Accessible.name: folder.folderName || ""
    background: Rectangle {
        radius: 8
        color: card.white ? "#14000000" : "#26FFFFFF"
        clip: true
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: card.white ? Qt.rgba(0, 0, 0, 0.06) : Qt.rgba(1, 1, 1, 0.08)
            visible: card.down
        }
        // The strip along the bottom edge, inside the card's rounded corners.
        Item {
            objectName: "scan-folder-progress"
            visible: card.progress > 0
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: parent.width * ScanFolderRules.progressFraction(card.progress)
            height: 4
            clip: true
            Rectangle {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                width: parent.parent.width
                height: 16
                radius: 8
                color: Qt.color("#52C8FF")
            }
        }
    }
    contentItem: Item {
        implicitHeight: 40
        Item {
            id: icon
            width: 40; height: 40
            // Anchored, so the folder stands at the reading side in a mirrored layout.
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            Image {
                id: folderImage
                anchors.centerIn: parent
                width: 36; height: 36
                sourceSize: Qt.size(72, 72)
                source: "qrc:/Vessany/assets/images/svg/icon_folder.svg"
            }
            Text {
                anchors.centerIn: parent
                visible: folderImage.status === Image.Error
                text: "\uD83D\uDCC1"
                color: card.primaryText
                font.pixelSize: 24
            }
        }
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: more.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                width: parent.width
                spacing: 8
                Text {
                    id: name
                    horizontalAlignment: Text.AlignLeft
                    width: Math.min(implicitWidth, parent.width - badge.width - 8)
                    text: card.folder.folderName || ""
                    textFormat: Text.PlainText
                    color: card.primaryText
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    id: badge
                    objectName: "scan-folder-status"
                    readonly property string text: card.statusKey !== "" ? S.message(card.statusKey, [], S.localeName) : card.status
                    readonly property color textColor: card.statusColor
                    visible: text !== ""
                    anchors.verticalCenter: name.verticalCenter
                    width: badgeText.implicitWidth + 12
                    height: badgeText.implicitHeight + 4
                    radius: 4
                    color: Qt.rgba(card.statusColor.r, card.statusColor.g, card.statusColor.b, 0.2)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: parent.text
                        textFormat: Text.PlainText
                        color: card.statusColor
                        font.pixelSize: 10
                    }
                }
            }
            Text {
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: S.message("songsCountWithPath", [card.folder.songCount || 0, SongRowRules.leftToRight(card.folder.folderPath || "")], S.localeName)
                textFormat: Text.PlainText
                color: card.secondaryText
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        ToolButton {
            id: more
            objectName: "scan-folder-more"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 32
            padding: 6
            ToolTip.visible: hovered
            ToolTip.text: S.more
            Accessible.name: S.more
            contentItem: Text {
                text: "\u22EE"
                color: card.secondaryText
                font.pixelSize: 20
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: card.optionsTapped()
        }
    }
}
