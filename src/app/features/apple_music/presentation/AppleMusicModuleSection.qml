import QtQuick
import QtQuick.Controls
import Vessany

// A titled row of cards scrolling sideways; its header opens the whole list.
Column {
    id: section
    required property var rowData
    required property AppleMusicSectionController controller
    property real cardWidth: 120
    property real titleSize: 20
    objectName: "am-row-" + rowData.key
    spacing: 10

    Item {
        width: section.width
        height: 30
        Row {
            id: header
            // Anchored, so the title starts where the row's cards start in either direction.
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            spacing: 2
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: ShellServices.uiText(section.rowData.title, S.localeName)
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: section.titleSize
                font.bold: true
            }
            AppleMusicGlyph {
                anchors.verticalCenter: parent.verticalCenter
                width: 18; height: 18
                kind: "chevron"
                tint: Qt.rgba(1, 1, 1, 0.6)
            }
        }
        MouseArea {
            objectName: "am-row-header-" + section.rowData.key
            anchors.fill: header
            enabled: section.rowData.more
            onClicked: section.controller.openRow(section.rowData.key)
        }
    }

    Item {
        width: section.width
        height: section.cardWidth + 64
        readonly property int cardCount: section.rowData.cards.length
        BusyIndicator {
            anchors.centerIn: parent
            visible: section.rowData.loading && parent.cardCount === 0
            running: visible
            palette.dark: section.controller.accent
        }
        Column {
            anchors.centerIn: parent
            spacing: 6
            visible: !section.rowData.loading && parent.cardCount === 0
            Text {
                objectName: "am-row-state-" + section.rowData.key
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(section.width - 32, implicitWidth)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: section.rowData.needsUserToken ? ShellServices.uiText("请先配置 Music-User-Token", S.localeName)
                    : section.rowData.error !== "" ? ShellServices.uiText(section.rowData.error, S.localeName)
                    : ShellServices.uiText("暂无内容", S.localeName)
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 13
            }
            AppleMusicTextButton {
                objectName: "am-row-retry-" + section.rowData.key
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !section.rowData.needsUserToken && section.rowData.error !== ""
                enabled: section.rowData.retry
                text: ShellServices.uiText("重试", S.localeName)
                tint: section.controller.accent
                onClicked: section.controller.retryRow(section.rowData.key)
            }
        }
        ListView {
            anchors.fill: parent
            visible: parent.cardCount > 0
            orientation: ListView.Horizontal
            spacing: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: section.rowData.cards
            delegate: AppleMusicHorizontalCard {
                required property var modelData
                required index
                entry: modelData
                controller: section.controller
                row: section.rowData.key
                cardWidth: section.cardWidth
                artHeight: section.cardWidth
                circular: section.rowData.circular
            }
        }
    }
}
