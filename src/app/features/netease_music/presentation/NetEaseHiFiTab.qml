import QtQuick
import QtQuick.Controls
import Vessany

// The hi-fi (or Dolby) tab: the zone's sections, a "for you" row with sub-tabs.
Item {
    id: tab
    objectName: isDolby ? "netease-dolby-tab" : "netease-hifi-tab"
    property bool isDolby: false
    readonly property alias controller: controller
    signal open(string route, var properties)

    NetEaseHiFiTabController {
        id: controller
        screens: NetEaseMusicScreens
        isDolby: tab.isDolby
        localeName: S.localeName
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => tab.open(route, properties)
        // songActionsRequested: the NetEase song sheet takes it once it is in the app.
    }
    Component.onCompleted: controller.load()

    BusyIndicator { anchors.centerIn: parent; visible: controller.showSpinner; running: visible }

    ListView {
        id: list
        objectName: "netease-hifi-list"
        anchors { fill: parent; leftMargin: 14; rightMargin: 14 }
        visible: !controller.showSpinner
        clip: true
        topMargin: 6
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -originY - 70) controller.load()
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoomOr(102)
        model: controller.sections
        footer: Label {
            objectName: "netease-hifi-message"
            visible: controller.message.length > 0
            width: list.width
            topPadding: 20
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: controller.message
            color: "#FF7A7A"
            font.pixelSize: 14
        }
        delegate: Column {
            id: section
            required property string rowId
            required property string title
            required property var record
            required property int index
            objectName: "netease-hifi-section-" + rowId
            width: list.width
            topPadding: index > 0 ? 20 : 0
            spacing: 12
            NetEaseSectionHeader { width: parent.width; title: section.title; more: section.record.more }
            ListView {
                objectName: "netease-guess-tabs"
                visible: section.record.kind === "guess" && controller.guessTabs.length > 0
                width: parent.width
                height: (section.record.kind === "guess" && controller.guessTabs.length > 0) ? 24 : 0
                orientation: ListView.Horizontal
                spacing: 6
                model: section.record.kind === "guess" ? controller.guessTabs : []
                delegate: AbstractButton {
                    id: guessTab
                    required property string modelData
                    required property int index
                    objectName: "netease-guess-tab-" + index
                    readonly property bool selected: index === controller.selectedGuessIndex
                    height: 24
                    width: guessLabel.implicitWidth + 16
                    onClicked: controller.selectGuessTab(index)
                    background: Rectangle { radius: 4; color: guessTab.selected ? "#26EEC170" : "transparent" }
                    contentItem: Label {
                        id: guessLabel
                        text: ShellServices.uiText(guessTab.modelData, S.localeName)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: guessTab.selected ? "#EEC170" : "#8D8E91"
                        font.pixelSize: 12
                    }
                }
            }
            ListView {
                id: row
                // A lane of cards ends short of the floating buttons' lane, on the side they stand (the anchors
                // mirror with them); the song columns keep their own.
                anchors { left: parent.left; right: parent.right
                          rightMargin: kind === "guess" ? 0 : ShellServices.bottomChromeScopeOf(row, row.parent).trailingLane }
                orientation: ListView.Horizontal
                clip: true
                readonly property string kind: section.record.kind
                spacing: kind === "albums" ? 16 : 12
                height: kind === "guess" ? 202 : kind === "albums" ? 176 : 186
                model: kind === "guess" ? Math.ceil(controller.guessCards.count / 3) : section.record.lane
                delegate: kind === "guess" ? guessColumn : kind === "albums" ? albumTile : squareTile
                // Whole song columns come to rest at the edge.
                snapMode: kind === "guess" ? ListView.SnapToItem : ListView.NoSnap
                Component {
                    id: squareTile
                    NetEaseCoverCard {
                        required property var record
                        required property int index
                        objectName: "netease-hifi-" + section.rowId + "-" + index
                        item: record
                        coverSize: 152
                        // A song's preparing ring or playing bars over its cover.
                        playingMark: (record.songId || "") !== "" ? tileMark : null
                        Component {
                            id: tileMark
                            NetEasePlaybackCoverOverlay {
                                objectName: "netease-card-mark"
                                songId: record.songId || ""
                                cornerRadius: 12
                            }
                        }
                        onClicked: controller.tapCard(section.rowId, index)
                    }
                }
                Component {
                    id: albumTile
                    AbstractButton {
                        id: album
                        required property var record
                        required property int index
                        objectName: "netease-hifi-albums-" + index
                        width: 136; height: 176
                        onClicked: controller.tapCard("albums", index)
                        contentItem: Column {
                            spacing: 8
                            Item {
                                width: 136; height: 120
                                Rectangle {  // the disc peeking out behind the cover
                                    x: 16; width: 120; height: 120; radius: 60
                                    color: "#111111"
                                    border.color: "#2A2A2A"; border.width: 6
                                    Rectangle { anchors.centerIn: parent; width: 30; height: 30; radius: 15; color: "#3A3A3C" }
                                }
                                NetEaseCardCover { width: 120; height: 120; url: album.record.coverUrl }
                            }
                            Label {
                                width: 136
                                text: album.record.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: "#DFEAF0"
                                font.pixelSize: 14
                            }
                            Label {
                                visible: album.record.albumLine.length > 0
                                width: 136
                                text: album.record.albumLine
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: "#8D8E91"
                                font.pixelSize: 14
                            }
                        }
                    }
                }
                Component {
                    id: guessColumn
                    Column {
                        id: guessGroup
                        required property int index
                        readonly property int group: index
                        width: controller.guessColumnWidth(row.width, row.count)
                        spacing: 8
                        // Whole columns to the page's edge: the cards end short of the volume button's lane
                        // where they reach into it, less the list's own inset.
                        TrailingColumnLane {
                            id: guessLane
                            view: row
                            column: guessGroup
                            lane: Math.max(0, ShellServices.bottomChromeScopeOf(row, row.parent).trailingLane - 14)
                            mirrored: row.LayoutMirroring.enabled
                        }
                        Repeater {
                            model: Math.min(3, controller.guessCards.count - guessGroup.group * 3)
                            NetEaseSongRowCard {
                                required property int index
                                // Read again whenever the sub-tab's songs are handed over, even when as many.
                                readonly property var card: controller.guessRevision >= 0
                                    ? controller.guessCards.recordAt(guessGroup.group * 3 + index) : ({})
                                objectName: "netease-hifi-guess-" + (guessGroup.group * 3 + index)
                                anchors { left: parent.left; right: parent.right; rightMargin: guessLane.clearance }
                                item: card
                                line: card.line
                                // The song's preparing ring or playing bars over its cover; its title red meanwhile.
                                active: rowMark.playback !== "idle"
                                playingMark: Component {
                                    NetEasePlaybackCoverOverlay {
                                        objectName: "netease-card-mark"
                                        songId: card.songId || ""
                                        cornerRadius: 6
                                    }
                                }
                                NetEasePlaybackMark {
                                    id: rowMark
                                    screens: NetEaseSheetScreens
                                    songId: card.songId || ""
                                }
                                onClicked: controller.tapCard("guess", guessGroup.group * 3 + index)
                                onMore: controller.openSongMore("guess", guessGroup.group * 3 + index)
                            }
                        }
                    }
                }
            }
        }
    }
}
