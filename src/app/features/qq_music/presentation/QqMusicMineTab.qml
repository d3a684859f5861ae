import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// The mine tab: the account with its membership and the player's quality,
// the liked and recent shortcuts and the four library rows.
Item {
    id: tab
    objectName: "qq-mine-tab"
    required property Item page
    readonly property var me: page.controller.mine
    readonly property real sc: page.sc
    Component.onCompleted: Qt.callLater(() => { if (tab.page) tab.page.controller.firstLoad(5) })

    QqMusicStateView {
        anchors.fill: parent
        page: tab.page
        name: "mine"
        visible: tab.me.state !== "content"
        mode: tab.me.state === "content" ? "loading" : tab.me.state
        error: tab.me.error
        onRetry: tab.page.controller.refresh(5)
    }
    Flickable {
        id: list
        objectName: "qq-mine-list"
        anchors.fill: parent
        visible: tab.me.state === "content"
        contentHeight: Math.max(body.implicitHeight + 116 * tab.sc, height + 1)
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        Column {
            id: body
            width: Math.min(list.width - 40 * tab.sc, 720)
            x: (list.width - width) / 2
            spacing: 12 * tab.sc
            // The profile header.
            Row {
                width: parent.width
                spacing: 14 * tab.sc
                bottomPadding: 6 * tab.sc
                QqMusicCover {
                    objectName: "qq-mine-avatar"
                    width: 64 * tab.sc; height: width
                    round: true
                    source: tab.me.avatar
                    placeholder: "qrc:/Vessany/assets/images/svg/qq_music_default_artist_cover.svg"
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 80 * tab.sc
                    spacing: 6 * tab.sc
                    Text {
                        objectName: "qq-mine-name"
                        width: parent.width
                        // Beside the avatar in either direction, whatever the name's script.
                        horizontalAlignment: Text.AlignLeft
                        text: tab.me.name
                        elide: Text.ElideRight
                        color: "white"
                        font.pixelSize: 18 * tab.sc
                        font.weight: Font.DemiBold
                    }
                    Row {
                        visible: tab.me.membershipKind !== ""
                        width: parent.width
                        spacing: 8 * tab.sc
                        Rectangle {
                            id: membershipBadge
                            objectName: "qq-mine-membership"
                            readonly property string kind: tab.me.membershipKind
                            readonly property bool member: kind === "vip" || kind === "svip"
                            readonly property color tone: kind === "svip" ? "#FFD072" : "#00F285"
                            property string label: tab.me.membershipLabel
                            width: badgeRow.implicitWidth + (member ? 10 : 0)
                            height: 20 * tab.sc
                            radius: height / 2
                            color: member ? Qt.rgba(tone.r, tone.g, tone.b, 0.15) : "transparent"
                            Row {
                                id: badgeRow
                                anchors.centerIn: parent
                                spacing: 3
                                Image {
                                    visible: parent.parent.member
                                    anchors.verticalCenter: parent.verticalCenter
                                    source: parent.parent.kind === "svip" ? "qrc:/Vessany/assets/images/svg/qq_music_svip_badge.svg"
                                                                           : "qrc:/Vessany/assets/images/svg/qq_music_vip_badge.svg"
                                    sourceSize: Qt.size(14 * tab.sc, 14 * tab.sc)
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: parent.parent.label
                                    color: parent.parent.member ? parent.parent.tone : "#8D8E91"
                                    font.pixelSize: 11 * tab.sc
                                    font.bold: parent.parent.member
                                }
                            }
                        }
                        Text {
                            objectName: "qq-mine-membership-caption"
                            anchors.verticalCenter: parent.verticalCenter
                            // From the badge's width, not from x: a mirrored row places it from its width.
                            width: Math.max(0, parent.width - membershipBadge.width - parent.spacing)
                            horizontalAlignment: Text.AlignLeft
                            text: tab.me.membershipCaption
                            elide: Text.ElideRight
                            color: "#8D8E91"
                            font.pixelSize: 12 * tab.sc
                        }
                    }
                    // The player's quality: opens the sheet while it has choices.
                    Rectangle {
                        objectName: "qq-mine-quality-button"
                        // Beside the avatar: a column places it at its left, so a mirrored one turns it to the right.
                        x: LayoutMirroring.enabled ? parent.width - width : 0
                        visible: tab.me.qualityKey !== ""
                        property string title: tab.me.qualityTitle
                        width: qualityRow.implicitWidth + 20 * tab.sc
                        height: 26 * tab.sc
                        radius: 6
                        color: "transparent"
                        border.color: Qt.rgba(1, 1, 1, 0.25)
                        Row {
                            id: qualityRow
                            anchors.centerIn: parent
                            visible: !tab.me.qualityBusy
                            spacing: 4
                            Text {
                                text: parent.parent.title
                                color: QqMusicDisplay.badgeForeground(tab.me.qualityBadge)
                                font.pixelSize: 12 * tab.sc
                            }
                            Image { source: "qrc:/Vessany/assets/images/svg/qq_mine_chevron_right.svg"; sourceSize: Qt.size(12, 12); mirror: LayoutMirroring.enabled; anchors.verticalCenter: parent.verticalCenter }
                        }
                        BusyIndicator { anchors.centerIn: parent; width: 20; height: 20; visible: tab.me.qualityBusy; running: visible; Material.accent: "#00F285" }
                        PressArea {
                            enabled: !tab.me.qualityBusy && tab.me.qualityOpenable
                            onClicked: tab.page.openQualitySheet()
                        }
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 12 * tab.sc
                Repeater {
                    model: [{ key: "liked", label: S.qqMusicMineLiked, icon: "qq_mine_liked.svg" },
                            { key: "recent", label: "最近播放", icon: "qq_mine_recent.svg" }]
                    Rectangle {
                        required property var modelData
                        objectName: "qq-mine-" + modelData.key
                        width: (body.width - 12 * tab.sc) / 2
                        height: 88 * tab.sc
                        radius: 8
                        color: Qt.rgba(1, 1, 1, shortcutPress.pressed ? 0.1 : 0.06)
                        Column {
                            anchors.centerIn: parent
                            spacing: 6 * tab.sc
                            Image { anchors.horizontalCenter: parent.horizontalCenter; source: "qrc:/Vessany/assets/images/svg/" + modelData.icon; sourceSize: Qt.size(30 * tab.sc, 30 * tab.sc) }
                            Text { objectName: "qq-mine-" + modelData.key + "-label"; anchors.horizontalCenter: parent.horizontalCenter; text: tab.page.ui(modelData.label); color: "white"; font.pixelSize: 14 * tab.sc }
                        }
                        PressArea { id: shortcutPress; onClicked: tab.page.controller.openMine(modelData.key) }
                    }
                }
            }
            Repeater {
                model: [{ key: "followed", label: "关注歌手", icon: "qq_mine_followed_artists.svg" },
                        { key: "purchased", label: "已购内容", icon: "qq_mine_purchased.svg" },
                        { key: "collected", label: "我的收藏", icon: "qq_mine_collected.svg" },
                        { key: "playlists", label: "自建歌单", icon: "qq_mine_playlists.svg" }]
                Rectangle {
                    required property var modelData
                    objectName: "qq-mine-" + modelData.key
                    width: body.width
                    height: 52 * tab.sc
                    radius: 8
                    color: rowPress.pressed ? "#2200F285" : Qt.rgba(1, 1, 1, 0.04)
                    Image { id: rowIcon; anchors { left: parent.left; leftMargin: 14 * tab.sc; verticalCenter: parent.verticalCenter } source: "qrc:/Vessany/assets/images/svg/" + modelData.icon; sourceSize: Qt.size(22 * tab.sc, 22 * tab.sc) }
                    Text { anchors { left: rowIcon.right; leftMargin: 12 * tab.sc; verticalCenter: parent.verticalCenter } text: tab.page.ui(modelData.label); color: "white"; font.pixelSize: 15 * tab.sc }
                    Image { anchors { right: parent.right; rightMargin: 14 * tab.sc; verticalCenter: parent.verticalCenter } source: "qrc:/Vessany/assets/images/svg/qq_mine_chevron_right.svg"; sourceSize: Qt.size(16, 16); mirror: LayoutMirroring.enabled }
                    PressArea { id: rowPress; onClicked: tab.page.controller.openMine(modelData.key) }
                }
            }
        }
    }
    PullToRefresh {
        id: pull
        target: list
        onRefreshRequested: { refreshing = true; tab.page.controller.refresh(5) }
    }
    Connections {
        target: tab.page.controller
        function onRefreshFinished(t) { if (t === 5) pull.refreshing = false }
    }
}
