import QtQuick
import QtQuick.Controls
import Vessany

// The ranking tab: the charts of the home state in five sections; official
// charts as cards with three lines, the rest as tiles.
Item {
    id: tab
    objectName: "netease-ranking-tab"
    property QtObject provider
    readonly property alias controller: controller
    signal open(string route, var properties)

    NetEaseRankingTabController {
        id: controller
        provider: tab.provider
        localeName: S.localeName
        onOpenRoute: (route, properties) => tab.open(route, properties)
    }

    BusyIndicator { anchors.centerIn: parent; visible: controller.showSpinner; running: visible }

    ListView {
        id: list
        objectName: "netease-ranking-list"
        anchors { fill: parent; leftMargin: 14; rightMargin: 14 }
        visible: !controller.showSpinner
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -originY - 70) controller.refresh()
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoomOr(102)
        readonly property real cardLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane - 14)
        model: controller.sections
        footer: Label {
            objectName: "netease-ranking-empty"
            visible: controller.emptyText.length > 0
            width: list.width
            topPadding: 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: controller.emptyText
            color: controller.emptyIsError ? "#FF7A7A" : "#8D8E91"
        }
        delegate: Column {
            id: section
            required property string rowId
            required property string title
            required property var record
            readonly property var lane: record.lane
            objectName: "netease-ranking-section-" + rowId
            width: list.width
            topPadding: 16
            spacing: 12
            NetEaseSectionHeader { objectName: "netease-ranking-header-" + section.rowId; width: parent.width; title: section.title }
            Column {
                visible: section.rowId === "official"
                width: parent.width
                spacing: 12
                Repeater {
                    model: section.rowId === "official" ? section.lane : null
                    NetEaseOfficialChartCard {
                        required property var record
                        required property int index
                        objectName: "netease-chart-official-" + index
                        // The cards end short of the volume button's lane, less the list's own inset there.
                        anchors { left: parent.left; right: parent.right; rightMargin: list.cardLane }
                        item: record
                        onClicked: controller.openChart("official", index)
                    }
                }
            }
            ListView {
                visible: section.rowId !== "official"
                width: parent.width
                height: (section.rowId !== "official") ? 146 : 0
                orientation: ListView.Horizontal
                spacing: 12
                clip: true
                model: section.rowId !== "official" ? section.lane : null
                delegate: NetEaseCoverCard {
                    required property var record
                    required property int index
                    objectName: "netease-chart-" + section.rowId + "-" + index
                    item: record
                    coverSize: 113
                    border: record.border
                    onClicked: controller.openChart(section.rowId, index)
                }
            }
        }
    }
}
