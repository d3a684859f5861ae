import QtQuick
import QtQuick.Controls
import Vessany

// The mine tab: the listener's profile, liked and recent entries, the
// player's default quality and the four collections with their counts.
Item {
    id: tab
    objectName: "netease-mine-tab"
    property QtObject provider
    readonly property alias controller: controller
    readonly property real trailingLane: Math.max(0, ShellServices.bottomChromeScopeOf(tab, tab.parent).trailingLane - 14)
    signal open(string route, var properties)

    NetEaseMineTabController {
        id: controller
        provider: tab.provider
        localeName: S.localeName
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => tab.open(route, properties)
    }

    Flickable {
        id: flick
        objectName: "netease-mine-list"
        anchors { fill: parent; leftMargin: 14; rightMargin: 14 }
        clip: true
        // The tab's own 176 for the bars below it only where the page's own bar would stand: inside
        // the shell its chrome's room, or a low window at the end shows no row.
        contentHeight: content.height + ShellServices.bottomChromeScopeOf(flick, flick.parent).listEndRoomOr(176)
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -70) controller.refresh()
        Column {
            id: content
            width: flick.width
            spacing: 14
            // ---- profile ----
            Row {
                objectName: "netease-mine-profile"
                width: parent.width
                spacing: 14
                NetEaseCardCover {
                    width: 82; height: 82
                    round: true
                    url: controller.profile.cover
                    placeholderColor: "#2A2A2A"
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 96
                    spacing: 6
                    Row {
                        spacing: 6
                        width: parent.width
                        Label {
                            objectName: "netease-mine-nickname"
                            width: Math.min(implicitWidth, parent.width - badge.width - 6)
                            text: controller.profile.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "white"
                            font.bold: true
                            font.pixelSize: 18
                        }
                        NetEaseVipBadge {
                            id: badge
                            objectName: "netease-mine-vip-badge"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: controller.profile.record.showVipBadge === true
                            assetPath: controller.profile.record.badgeAsset || ""
                            kind: controller.profile.record.badgeKind || "vip"
                            level: controller.profile.record.badgeLevel || 1
                        }
                    }
                    Label {
                        text: controller.profile.subtitle
                        textFormat: Text.PlainText
                        color: "#8D8E91"
                        font.pixelSize: 12
                    }
                }
            }
            // A failed load keeps what the tab showed; the kit's words and Retry stand under the profile, in sight.
            Column {
                width: parent.width
                spacing: 4
                visible: controller.loadState.failed || controller.loadState.signedOut
                Label {
                    objectName: "netease-mine-error"
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: controller.errorText
                    color: "#FF7A7A"
                }
                Button {
                    objectName: "netease-mine-retry"
                    text: S.retry
                    flat: true
                    palette.buttonText: "#E5484D"
                    onClicked: controller.loadState.retry()
                }
            }
            // ---- liked and recent ----
            Rectangle {
                // The trailing entry ends short of the volume button's lane.
                anchors { left: parent.left; right: parent.right; rightMargin: tab.trailingLane }
                height: 115
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.06)
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: [{ id: "liked", label: S.neteaseMineLiked, glyph: "\u2665" },
                                { id: "recent", label: S.recentPlayed, glyph: "\u25F7" }]
                        AbstractButton {
                            required property var modelData
                            objectName: "netease-mine-" + modelData.id
                            width: parent.width / 2
                            height: 115
                            onClicked: modelData.id === "liked" ? controller.openLiked() : controller.openRecent()
                            contentItem: Item {
                                Column {
                                    anchors.centerIn: parent
                                    spacing: 10
                                    Text { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.glyph; color: "#E5484D"; font.pixelSize: 28 }
                                    Label { anchors.horizontalCenter: parent.horizontalCenter; text: modelData.label; color: "white"; font.pixelSize: 14 }
                                }
                            }
                        }
                    }
                }
                Rectangle { anchors.centerIn: parent; width: 1; height: parent.height - 36; color: Qt.rgba(1, 1, 1, 0.1) }
            }
            // ---- default quality ----
            AbstractButton {
                id: qualityCard
                objectName: "netease-mine-quality"
                width: parent.width
                height: 64
                enabled: !controller.updatingQuality
                onClicked: qualitySheet.open()
                background: Rectangle { radius: 12; color: Qt.rgba(1, 1, 1, 0.06) }
                contentItem: Item {
                    NetEaseQualityMark { id: qualityMark; anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                        wire: controller.qualityIcon }
                    Label {
                        anchors { left: qualityMark.right; leftMargin: 12; right: qualityValue.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        text: S.neteasePlaybackQualityTitle
                        elide: Text.ElideRight
                        color: "white"
                        font.pixelSize: 15
                    }
                    BusyIndicator { anchors { right: chevron.left; verticalCenter: parent.verticalCenter }
                        width: 18; height: 18; visible: controller.updatingQuality; running: visible }
                    Label {
                        id: qualityValue
                        objectName: "netease-mine-quality-name"
                        visible: !controller.updatingQuality
                        anchors { right: chevron.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
                        width: Math.min(implicitWidth, parent.width * 0.4)
                        text: controller.qualityName
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignRight
                        color: "#8D8E91"
                        font.pixelSize: 13
                    }
                    ForwardChevron { id: chevron; anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                        color: "#8D8E91"; font.pixelSize: 20 }
                }
            }
            // ---- collections ----
            Rectangle {
                width: parent.width
                height: 268
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.06)
                Column {
                    anchors.fill: parent
                    Repeater {
                        model: controller.menu
                        AbstractButton {
                            required property string rowId
                            required property string title
                            required property string subtitle
                            required property int index
                            objectName: "netease-mine-menu-" + index
                            width: parent.width
                            height: 268 / 4
                            onClicked: controller.openMenu(index)
                            contentItem: Item {
                                Text { id: menuGlyph; anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                                    width: 26
                                    horizontalAlignment: Text.AlignHCenter
                                    text: rowId === "artist" ? "\u263A" : rowId === "album" ? "\u25C9" : rowId === "playlistAdd" ? "\u271A" : "\u2630"
                                    color: "#E5484D"; font.pixelSize: 20 }
                                Label { anchors { left: menuGlyph.right; leftMargin: 14; right: count.left; verticalCenter: parent.verticalCenter }
                                    text: title; elide: Text.ElideRight; color: "white"; font.pixelSize: 15 }
                                Label { id: count; objectName: "netease-mine-count-" + index; anchors { right: menuChevron.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
                                    text: subtitle; color: "#8D8E91"; font.pixelSize: 14 }
                                // Clear of the floating volume button at the trailing edge.
                                ForwardChevron { id: menuChevron; anchors { right: parent.right; rightMargin: 14 + tab.trailingLane; verticalCenter: parent.verticalCenter }
                                    color: "#8D8E91"; font.pixelSize: 20 }
                                Rectangle { visible: index < 3; anchors { left: parent.left; leftMargin: 54; right: parent.right; bottom: parent.bottom }
                                    height: 1; color: Qt.rgba(1, 1, 1, 0.06) }
                            }
                        }
                    }
                }
            }
        }
    }

    NetEaseMineQualitySheet {
        id: qualitySheet
        parent: Overlay.overlay
        options: controller.qualityOptions
        onChosen: wire => controller.chooseQuality(wire)
    }
}
