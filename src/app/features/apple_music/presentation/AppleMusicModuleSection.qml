import QtQuick
import QtQuick.Controls
import Vessany

// A titled row of cards scrolling sideways; its header opens the whole list.
// Without cards it shows its load state: loading, its empty text, or the
// failure with a Retry that loads this lane again.
Column {
    id: section
    // The lane's key, title and record {circular, needsUserToken, more}.
    required property string rowId
    required property string title
    required property var record
    required property AppleMusicSectionController controller
    // The lane's cards (a StreamingRowModel): a call's answer, so untyped here.
    readonly property var cards: controller.lane(rowId)
    property real cardWidth: 120
    property real titleSize: 20
    objectName: "am-row-" + section.rowId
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
                text: ShellServices.uiText(section.title, S.localeName)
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
        PressArea {
            objectName: "am-row-header-" + section.rowId
            anchors.fill: header
            Accessible.name: ShellServices.uiText(section.title, S.localeName)
            enabled: section.record.more
            onClicked: section.controller.openRow(section.rowId)
        }
    }

    Item {
        width: section.width
        height: section.cardWidth + 64
        StreamingStateView {
            objectName: "am-row-load-" + section.rowId
            anchors.fill: parent
            loadState: section.cards.state
            accent: section.controller.accent
            loadingComponent: Item {
                AccentSpinner {
                    anchors.centerIn: parent
                    running: visible
                    accent: section.controller.accent
                }
            }
            emptyComponent: Item {
                Text {
                    objectName: "am-row-state-" + section.rowId
                    anchors.centerIn: parent
                    width: Math.min(section.width - 32, implicitWidth)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: ShellServices.uiText(section.cards.state.emptyText, S.localeName)
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 13
                }
            }
            failedComponent: Item {
                Column {
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        objectName: "am-row-state-" + section.rowId
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(section.width - 32, implicitWidth)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: section.cards.state.message
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 13
                    }
                    AppleMusicTextButton {
                        objectName: "am-row-retry-" + section.rowId
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: ShellServices.uiText("重试", S.localeName)
                        tint: section.controller.accent
                        onClicked: section.cards.state.retry()
                    }
                }
            }
        }
        Binding { target: section.cards.state; property: "localeName"; value: S.localeName }
        ListView {
            anchors.fill: parent
            visible: section.cards.count > 0
            orientation: ListView.Horizontal
            spacing: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: section.cards
            delegate: AppleMusicHorizontalCard {
                required index
                controller: section.controller
                row: section.rowId
                cardWidth: section.cardWidth
                artHeight: section.cardWidth
                circular: section.record.circular
            }
        }
    }
}
